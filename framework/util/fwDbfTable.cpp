/*
 * Loads a whole dBase file into memory and hands out its cells as text. Open must succeed first:
 * it checks the header and fills the columns, offsets, record length and encoding from which
 * Deleted and Value work out byte positions. Rows flagged as deleted are still counted and
 * readable, so callers have to ask Deleted about them.
 */
#include "framework/util/fwDbfTable.h"

#include <QFile>
#include <QStringDecoder>

namespace talvo {

namespace {

constexpr int kDbfDescriptorSize = 32;

// The lowest byte comes first in the file, so the loop runs from the last one down: bytes 10 01
// (hex) give 0x0110, or 272. The caller ensures that the range lies inside data.
quint32 dbfLittleEndian(const QByteArray &data, int position, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(data.at(position + i));
    return value;
}

[[noreturn]] void dbfRefuse(const QString &fileName, const QString &why)
{
    throw EfwDbfError(QStringLiteral("El fichero %1 no es una tabla dBase válida: %2").arg(fileName, why));
}

} // namespace

void TfwDbfTable::Open(const QString &fileName)
{
    m_fields.clear();
    m_offsets.clear();
    m_rowCount = 0;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EfwDbfError(QStringLiteral("No se puede abrir el fichero: ") + fileName);
    m_data = file.readAll();
    const qint64 size = m_data.size();
    if (size < kDbfDescriptorSize + 1)
        dbfRefuse(fileName, QStringLiteral("la cabecera está incompleta"));
    const quint32 rows = dbfLittleEndian(m_data, 4, 4);
    m_headerLength = int(dbfLittleEndian(m_data, 8, 2));
    m_recordLength = int(dbfLittleEndian(m_data, 10, 2));
    const quint8 driver = quint8(m_data.at(29));
    m_encoding = driver == 0x02 ? QStringLiteral("IBM850") : QStringLiteral("windows-1252");
    if (m_headerLength <= kDbfDescriptorSize || m_headerLength > size || m_recordLength < 1)
        dbfRefuse(fileName, QStringLiteral("la cabecera no cabe en el fichero"));

    int offset = 1; // the deletion flag
    // Stops at the carriage return that closes the column list, or when no full descriptor fits in
    // the header. The header is already known to fit in the file, so these reads stay inside
    // m_data.
    for (int p = kDbfDescriptorSize; p + kDbfDescriptorSize <= m_headerLength && m_data.at(p) != '\r';
         p += kDbfDescriptorSize) {
        TfwDbfField field;
        const QByteArray name = m_data.mid(p, 11);
        const qsizetype end = name.indexOf('\0');
        field.Name = QString::fromLatin1(end < 0 ? name : name.left(end)).trimmed();
        field.Type = char(QChar::fromLatin1(m_data.at(p + 11)).toUpper().toLatin1());
        field.Length = quint8(m_data.at(p + 16));
        field.Decimals = quint8(m_data.at(p + 17));
        m_fields.push_back(field);
        m_offsets.push_back(offset);
        // Columns of length 10 and 5 start at 1 and 11 and need a record of at least 16 bytes.
        offset += field.Length;
    }
    if (m_fields.empty())
        dbfRefuse(fileName, QStringLiteral("no tiene columnas"));
    if (offset > m_recordLength)
        dbfRefuse(fileName, QStringLiteral("las columnas no caben en el registro"));
    // A file cut short (or a header claiming more rows) is refused whole: the
    // rows it does hold could be any part of the table.
    if (qint64(m_headerLength) + qint64(rows) * m_recordLength > size)
        dbfRefuse(fileName, QStringLiteral("declara %1 registros y contiene menos").arg(rows));
    // Set last, so a refused file reports no rows.
    m_rowCount = int(rows);
}

int TfwDbfTable::FieldIndex(const QString &name) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

bool TfwDbfTable::Deleted(int row) const
{
    // The flag is the record's first byte. The row is not compared with the row count here; the
    // caller keeps it in range.
    return m_data.at(m_headerLength + qsizetype(row) * m_recordLength) == '*';
}

QString TfwDbfTable::Value(int row, int field) const
{
    const TfwDbfField &f = m_fields.at(std::size_t(field));
    const QByteArray bytes
        = m_data.mid(m_headerLength + qsizetype(row) * m_recordLength + m_offsets.at(std::size_t(field)), f.Length);
    if (f.Type == 'C') {
        QStringDecoder decoder(m_encoding.toLatin1().constData());
        QString text = decoder(bytes);
        // Character columns lose only their trailing padding, as leading blanks may be part of the
        // value. The other types are trimmed on both sides and returned as the raw text stored.
        while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar(0)))
            text.chop(1);
        return text;
    }
    return QString::fromLatin1(bytes).trimmed();
}

} // namespace talvo
