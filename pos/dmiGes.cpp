/*
 * Turns device CSV files into lists of documents and receipts. Both LoadFromFile methods hand
 * readGesFile a callback and the highest field position they need; it walks the file, wraps each
 * line that is not blank in a GesLine, and the callback picks fields by position and appends to
 * the list. Documents take two passes, headers first, because a line finds its header by id. Items
 * is cleared at the start and filled as lines are read, so after an EStop it still holds what was
 * read before the bad line.
 */
#include "pos/dmiGes.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwTxtFil.h"
#include "framework/util/fwUtilsNumbers.h"

namespace talvo::pos {

namespace {

// One line of a device file split at ";", with the conversions by kind.
class GesLine {
public:
    // `highest` is the last position the callback will read, so the line must split into at least
    // highest + 1 fields: with 54, a line of 54 fields stops with "(54/55)". The getters rely on
    // this check, as they call at() without testing the range.
    GesLine(const QString &path, int line, const QString &text, int highest)
        : m_path(path)
        , m_line(line)
    {
        SplitDelimitedLine(text, m_fields, QLatin1Char(';'));
        if (m_fields.size() <= highest)
            throw EStop(where() + QStringLiteral(": faltan campos (") + QString::number(m_fields.size()) + u'/'
                + QString::number(highest + 1) + u')');
    }

    // An empty field stops the reading too, since toInt fails on it. The position in the message
    // counts from 0.
    int Int(int pos) const
    {
        bool ok = false;
        const int value = m_fields.at(pos).trimmed().toInt(&ok);
        if (!ok)
            throw EStop(where() + QStringLiteral(": '") + m_fields.at(pos)
                + QStringLiteral("' no es un número entero (campo ") + QString::number(pos) + u')');
        return value;
    }
    int Int0(int pos) const { return StrToIntOrZero(m_fields.at(pos).trimmed()); }
    QString Text(int pos) const { return m_fields.at(pos); }
    // Unlike Int, an unreadable date does not stop the reading; the caller gets a null QDate and
    // has to test for it.
    QDate Date(int pos) const
    {
        QDate date;
        return ParseDateByFormat(m_fields.at(pos).trimmed(), QStringLiteral("dd/mm/yyy"), &date) ? date : QDate();
    }
    // "." before the decimals; any other character but digits and a sign
    // at either end is left out; unreadable gives 0.
    Currency Amount(int pos) const
    {
        Currency value;
        return Currency::tryParse(cleanNumber(m_fields.at(pos)), &value) ? value : Currency();
    }
    double Float(int pos) const { return cleanNumber(m_fields.at(pos)).toDouble(); }
    bool Flag(int pos) const { return StrToIntOrZero(m_fields.at(pos).trimmed()) != 0; }

private:
    // The sign is looked for at both ends before the loop drops it, then put in front: "1,234.50-"
    // becomes "-1234.50". Text without a digit, such as "-" or ".", gives "0".
    static QString cleanNumber(const QString &text)
    {
        const QString t = text.trimmed();
        const bool negative = t.startsWith(u'-') || t.endsWith(u'-');
        QString out;
        bool point = false;
        for (const QChar ch : t) {
            if (ch.isDigit())
                out += ch;
            else if (ch == u'.' && !point) {
                out += ch;
                point = true;
            }
        }
        if (out.isEmpty() || out == QLatin1String("."))
            return QStringLiteral("0");
        return negative ? u'-' + out : out;
    }
    QString where() const
    {
        return QStringLiteral("Archivo: ") + QDir::toNativeSeparators(m_path) + QStringLiteral(" Linea: ")
            + QString::number(m_line);
    }

    QString m_path;
    int m_line;
    QStringList m_fields;
};

void readGesFile(
    const QString &path, int highest, const TiGesStatus &status, const std::function<void(const GesLine &)> &each)
{
    TfwTextFile text;
    text.FileName = path;
    text.Mode = TfwTextFile::fmRead;
    text.Open();
    int line = 0;
    for (; !text.Eof(); text.Next()) {
        // Counted before the blank-line test, so the number in an error message is the line's real
        // place in the file.
        ++line;
        if (status)
            status(QStringLiteral("Importando Fichero: ") + QDir::toNativeSeparators(path) + QStringLiteral(". Linea: ")
                + QString::number(line));
        if (text.TextLine.trimmed().isEmpty())
            continue;
        each(GesLine(path, line, text.TextLine, highest));
    }
    text.Close();
}

// Lineas.csv beside `path`, whatever its letter case; the usual name when
// there is none (its reading then fails as a missing file).
QString linesFileBeside(const QString &path)
{
    const QDir folder = QFileInfo(path).dir();
    // The name is returned as the folder spells it, which matters where file names are
    // case-sensitive.
    for (const QString &entry : folder.entryList(QDir::Files))
        if (entry.compare(QLatin1String("Lineas.csv"), Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return folder.filePath(QStringLiteral("Lineas.csv"));
}

} // namespace

void TiGesDocumentos::LoadFromFile(const QString &path, const TiGesStatus &status)
{
    Items.clear();
    readGesFile(path, 54, status, [this](const GesLine &l) {
        TiGesDocumento document;
        TiGesCabecera &c = document.Cabecera;
        c.Id = l.Int(0);
        c.Tipo = l.Text(1);
        c.Presupuesto = l.Flag(2);
        c.NumDoc = l.Int(4);
        c.Fecha = l.Date(5);
        c.Cliente = l.Int(7);
        // The value is not kept; the call remains for its check, so a field 8 that is not a whole
        // number stops the reading. Fields 13 and 14 of the lines file are treated the same way.
        l.Int(8);
        c.SuReferencia = l.Text(9);
        c.Vendedor = l.Text(16);
        c.FormaPago = l.Text(18);
        c.ImporteCobrado = l.Amount(50);
        c.Comentario = l.Text(52);
        c.EnvCodigo = l.Text(54).trimmed();
        Items << document;
    });
    // With no headers there is nothing to attach lines to, so a missing lines file is no error
    // then.
    if (Items.isEmpty())
        return;
    readGesFile(linesFileBeside(path), 17, status, [this](const GesLine &l) {
        TiGesLinea linea;
        linea.Documento = l.Int(0);
        linea.Producto = l.Text(2);
        linea.Descripcion = l.Text(3);
        linea.Cantidad = l.Float(4);
        linea.Precio = l.Amount(5);
        linea.DtoLinea1 = l.Amount(9);
        linea.Importe = l.Amount(12);
        l.Int(13);
        l.Int(14);
        linea.Memo = l.Text(17);
        // The search does not end at the first match: headers sharing an id each get the line, and
        // a line whose id has no header is dropped.
        for (TiGesDocumento &document : Items)
            if (document.Cabecera.Id == linea.Documento)
                document.Cabecera.Lineas << linea;
    });
}

void TiGesRecibos::LoadFromFile(const QString &path, const TiGesStatus &status)
{
    Items.clear();
    // Needs seven fields, 0 to 6; positions 3 and 4 are not read.
    readGesFile(path, 6, status, [this](const GesLine &l) {
        TiGesRecibo recibo;
        recibo.Cliente = l.Int(0);
        recibo.Documento = l.Text(1);
        recibo.NumeroVto = l.Int(2);
        recibo.FechaCobro = l.Date(5);
        recibo.Importe = l.Amount(6);
        Items << recibo;
    });
}

} // namespace talvo::pos
