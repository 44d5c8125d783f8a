/*
 * Turns a memory table into an XML data packet and back. One table of type names serves both
 * directions: loading searches it by fieldtype and SUBTYPE, saving by field type. Loading collects
 * the packet as text, converts the values, and then closes the table, rebuilds its structure and
 * puts the rows straight into the store, past Insert and Post and their events. Saving first
 * settles a pending edit and then writes the stored rows field by field. Packets that cannot be
 * read and texts that are too long are raised as DatabaseError.
 */
#include "platform/dataset/client/ClientDataSet.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/core/Currency.h"
#include "platform/core/PrivateFile.h"
#include "platform/dataset/core/DatabaseError.h"

namespace talvo::dataset {

namespace {

// Pairs the packet's type names with a field type. A null subType matches whatever SUBTYPE the
// packet gives, so an entry with a subType must stand before the one without it for the same
// fieldType.
struct PacketType {
    const char *fieldType;
    const char *subType;
    FieldType type;
};

// Write order matters: the first entry of a type is what is written.
const PacketType packetTypes[] = {
    {"string", nullptr, FieldType::String},
    {"string.uni", nullptr, FieldType::String},
    {"i2", nullptr, FieldType::Smallint},
    {"i4", "Autoinc", FieldType::AutoInc},
    {"i4", nullptr, FieldType::Integer},
    {"ui2", nullptr, FieldType::Word},
    {"i8", nullptr, FieldType::Largeint},
    {"boolean", nullptr, FieldType::Boolean},
    {"r8", "Money", FieldType::Currency},
    {"r8", nullptr, FieldType::Float},
    {"fixed", nullptr, FieldType::BCD},
    {"fixedFMT", nullptr, FieldType::BCD},
    {"date", nullptr, FieldType::Date},
    {"time", nullptr, FieldType::Time},
    {"dateTime", nullptr, FieldType::DateTime},
    {"bin.hex", "Text", FieldType::Memo},
    {"bin.hex", "WideText", FieldType::Memo},
    {"bin.hex", "Binary", FieldType::Blob},
    {"bin.hex", nullptr, FieldType::Blob},
};

// Takes the first entry of the type: Memo is written as bin.hex with SUBTYPE Text and BCD as
// fixed, although WideText and fixedFMT are read as well.
const PacketType *packetTypeOf(FieldType t)
{
    for (const PacketType &p : packetTypes)
        if (p.type == t)
            return &p;
    return nullptr;
}

// Scans from the top: r8 with SUBTYPE Money stops at Currency, while r8 with another SUBTYPE or
// none goes on to Float. Unknown when no entry fits, which LoadFromXml refuses.
FieldType fieldTypeOf(const QString &fieldType, const QString &subType)
{
    for (const PacketType &p : packetTypes) {
        if (fieldType != QLatin1String(p.fieldType))
            continue;
        if (!p.subType || subType == QLatin1String(p.subType))
            return p.type;
    }
    return FieldType::Unknown;
}

// The fewest digits that read back as the same double, so 0.1 is written as 0.1 and not with 17
// digits.
QString shortestText(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Four decimals without the trailing zeros: 12.5000 becomes 12.5. The point stops the loop, so
// 100.0000 ends as 100 and not as 1.
QString currencyText(const Currency &c)
{
    QString s = c.toString(4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

// Expects a value that is not null, as SaveToXml leaves nulls out beforehand. Dates and times take
// the form fromPacket tries first: 5 March 2024 at 14:07:09.250 becomes 20240305T14:07:09250.
QString toPacket(const QVariant &v, FieldType type)
{
    switch (type) {
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Float:
        return shortestText(v.toDouble());
    case FieldType::Currency:
    case FieldType::BCD:
        return currencyText(v.value<Currency>());
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:sszzz"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyyMMdd'T'HH:mm:sszzz"));
    // The content is base64 although the packet calls the type bin.hex; fromPacket decodes it the
    // same way.
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray().toBase64());
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::Largeint:
    case FieldType::AutoInc:
        return QString::number(v.toLongLong());
    default:
        return v.toString();
    }
}

// Empty optional = the text is not a value of that type.
std::optional<QVariant> fromPacket(const QString &s, FieldType type)
{
    bool ok = true;
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return QVariant(s);
    case FieldType::Boolean:
        if (s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (s.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        return std::nullopt;
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word: {
        const int n = s.toInt(&ok);
        return ok ? std::optional<QVariant>(n) : std::nullopt;
    }
    case FieldType::Largeint:
    case FieldType::AutoInc: {
        const qlonglong n = s.toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant::fromValue(n)) : std::nullopt;
    }
    case FieldType::Float: {
        const double d = s.toDouble(&ok);
        return ok ? std::optional<QVariant>(d) : std::nullopt;
    }
    case FieldType::Currency:
    case FieldType::BCD: {
        Currency c;
        // The packet always uses a point.
        if (s.contains(QLatin1Char(',')) || !Currency::tryParse(s, &c))
            return std::nullopt;
        return QVariant::fromValue(c);
    }
    case FieldType::Date: {
        const QDate d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
        return d.isValid() ? std::optional<QVariant>(d) : std::nullopt;
    }
    case FieldType::Time: {
        // Milliseconds follow the seconds with nothing between them: 14:07:09250 is 9 seconds and
        // 250 ms. A text without them, such as 14:07:09, fails this format and is read by the next
        // one.
        QTime t = QTime::fromString(s, QStringLiteral("HH:mm:sszzz"));
        if (!t.isValid())
            t = QTime::fromString(s, QStringLiteral("HH:mm:ss"));
        return t.isValid() ? std::optional<QVariant>(t) : std::nullopt;
    }
    case FieldType::DateTime: {
        QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyyMMdd'T'HH:mm:sszzz"));
        if (!dt.isValid())
            dt = QDateTime::fromString(s, QStringLiteral("yyyyMMdd'T'HH:mm:ss"));
        // A date alone counts as its midnight: 20240305 becomes 5 March 2024 at 00:00.
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
        return dt.isValid() ? std::optional<QVariant>(dt) : std::nullopt;
    }
    case FieldType::Blob: {
        // Without this option Qt skips characters that are not base64 and returns whatever is
        // left; with it such a text is refused.
        const auto r = QByteArray::fromBase64Encoding(s.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        return r ? std::optional<QVariant>(r.decoded) : std::nullopt;
    }
    case FieldType::Unknown:
        break;
    }
    return std::nullopt;
}

// A FIELD element as read. width is a length in characters for text, but the number of decimals
// for BCD.
struct PacketField {
    QString name;
    FieldType type = FieldType::Unknown;
    int width = 0;
    bool required = false;
};

} // namespace

ClientDataSet::ClientDataSet(QObject *parent)
    : MemTable(parent)
{
}

// The base destructor does not call Close, so it is done here, while this class is still whole.
ClientDataSet::~ClientDataSet()
{
    Close();
}

// Open does nothing on a table that is already open, so without Close first the old structure
// would stay.
void ClientDataSet::CreateDataSet()
{
    Close();
    Open();
}

void ClientDataSet::LoadFromFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("No se puede abrir el fichero %1: %2").arg(fileName, f.errorString()));
    LoadFromXml(f.readAll(), fileName);
}

// Reads the elements as text, converts them, rebuilds the structure and fills the rows, in that
// order. A packet that fails in the first two steps leaves the table with the rows it had.
void ClientDataSet::LoadFromXml(const QByteArray &xml, const QString &sourceName)
{
    const QString source = sourceName.isEmpty() ? QStringLiteral("(datos)") : sourceName;
    auto fail = [&](const QString &what) -> DatabaseError {
        return DatabaseError(QStringLiteral("Fichero de datos %1 incorrecto: %2").arg(source, what));
    };
    QXmlStreamReader r(xml);
    QList<PacketField> packetFields;
    QList<QList<std::optional<QString>>> rows;
    bool inRowData = false;
    bool sawPacket = false;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = r.name();
        const QXmlStreamAttributes attrs = r.attributes();
        if (name == u"DATAPACKET") {
            sawPacket = true;
        } else if (name == u"FIELD") {
            PacketField f;
            f.name = attrs.value(QLatin1String("attrname")).toString();
            const QString ft = attrs.value(QLatin1String("fieldtype")).toString();
            f.type = fieldTypeOf(ft, attrs.value(QLatin1String("SUBTYPE")).toString());
            if (f.name.isEmpty() || f.type == FieldType::Unknown)
                throw fail(QStringLiteral("el campo \"%1\" es de tipo desconocido (%2)").arg(f.name, ft));
            f.width = attrs.value(QLatin1String("WIDTH")).toInt();
            // The width is halved here, so WIDTH 40 allows 20 characters and a text of 21 is
            // refused below.
            if (ft == QLatin1String("string.uni"))
                f.width /= 2;
            // Replaces the WIDTH read above: the size of a BCD field is its number of decimals.
            if (f.type == FieldType::BCD)
                f.width = attrs.value(QLatin1String("DECIMALS")).toInt();
            f.required = attrs.value(QLatin1String("required")) == QLatin1String("true");
            packetFields << f;
        } else if (name == u"ROWDATA") {
            inRowData = true;
        } else if (name == u"ROW" && inRowData) {
            QList<std::optional<QString>> row;
            // Each row is cut into the fields read so far, so the FIELD elements must come before
            // the rows. Attributes that no FIELD names are passed over.
            for (const PacketField &f : std::as_const(packetFields)) {
                if (attrs.hasAttribute(f.name))
                    row << attrs.value(f.name).toString();
                else
                    row << std::nullopt;
            }
            rows << row;
        }
    }
    // atEnd is also true once the reader has met an error, so a broken document ends the loop like
    // a complete one and is told apart here.
    if (r.hasError())
        throw fail(QStringLiteral("%1 (línea %2)").arg(r.errorString()).arg(r.lineNumber()));
    if (!sawPacket)
        throw fail(QStringLiteral("no es un paquete de datos"));

    // Convert and check every value before touching the table.
    std::vector<QList<QVariant>> values;
    values.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        QList<QVariant> row;
        for (int c = 0; c < packetFields.size(); ++c) {
            const PacketField &f = packetFields[c];
            const std::optional<QString> &text = rows[i][c];
            if (!text) {
                row << QVariant();
                continue;
            }
            const std::optional<QVariant> v = fromPacket(*text, f.type);
            if (!v)
                throw fail(QStringLiteral("valor \"%1\" no válido para el campo \"%2\" en la fila %3")
                               .arg(*text, f.name)
                               .arg(i + 1));
            // Width 0 sets no limit. The length counts UTF-16 units, so a character outside the
            // basic plane takes two.
            if (f.type == FieldType::String && f.width > 0 && text->size() > f.width)
                throw fail(QStringLiteral("el valor del campo \"%1\" en la fila %2 tiene %3 caracteres y su longitud "
                                          "es %4")
                               .arg(f.name)
                               .arg(i + 1)
                               .arg(text->size())
                               .arg(f.width));
            row << *v;
        }
        values.push_back(row);
    }

    Close();
    // This test must follow Close, which releases the fields the data set made for itself at an
    // earlier opening. Fields still here are persistent and keep their own structure; otherwise
    // the packet defines it.
    if (Fields().isEmpty()) {
        clearFieldDefs();
        for (const PacketField &f : std::as_const(packetFields))
            addFieldDef(f.name, f.type, f.width, f.required);
    }
    Open();
    // Persistent fields take the packet's columns by name.
    QList<int> columnOf;
    // Entry i of columnOf is the packet column of field i, or -1 when the packet has none and the
    // field is not filled. If several packet columns match the name, the last one counts.
    for (Field *fld : Fields()) {
        int col = -1;
        for (int c = 0; c < packetFields.size(); ++c)
            if (packetFields[c].name.compare(fld->FieldName(), Qt::CaseInsensitive) == 0)
                col = c;
        if (col >= 0 && !fieldTypesCompatible(fld->DataType(), packetFields[col].type))
            throw fail(
                QStringLiteral("el campo \"%1\" es %2 en el fichero y %3 en el programa")
                    .arg(fld->FieldName(), fieldTypeName(packetFields[col].type), fieldTypeName(fld->DataType())));
        if (col >= 0 && fld->DataType() == FieldType::String && fld->Size() > 0
            && packetFields[col].width > fld->Size())
            for (int i = 0; i < int(values.size()); ++i)
                if (values[i][col].toString().size() > fld->Size())
                    throw fail(QStringLiteral("el valor del campo \"%1\" en la fila %2 excede su longitud (%3)")
                                   .arg(fld->FieldName())
                                   .arg(i + 1)
                                   .arg(fld->Size()));
        columnOf << col;
    }
    // Keeps listeners quiet while the rows are added; the outermost EnableControls then sends a
    // single refresh.
    DisableControls();
    try {
        for (const QList<QVariant> &v : values) {
            RowPtr row = store()->newRow(FieldCount());
            // Calculated and lookup fields take nothing from the packet, even when it has a column
            // of their name.
            for (int i = 0; i < FieldCount(); ++i)
                if (columnOf[i] >= 0 && Fields()[i]->Kind() == FieldKind::Data)
                    row->setValue(i, Fields()[i]->convert(v[columnOf[i]]));
            store()->rows.push_back(row);
        }
    } catch (...) {
        // A table with only part of its rows must not stay open.
        EnableControls();
        Close();
        throw;
    }
    // The new rows are in the store but not yet in the visible order; this brings them in through
    // the filter and the sort.
    rebuildOrder();
    resetPositionToFirst();
    EnableControls();
}

// CheckBrowseMode posts a changed record and cancels an untouched one, so the packet holds settled
// rows. They come from the store and not from the visible order, so rows hidden by a filter are
// written too.
QByteArray ClientDataSet::SaveToXml()
{
    checkActive();
    CheckBrowseMode();
    QList<Field *> fields;
    for (Field *f : Fields())
        if (f->Kind() == FieldKind::Data)
            fields << f;
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeCharacters(QStringLiteral("\n"));
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    for (Field *f : std::as_const(fields)) {
        const PacketType *p = packetTypeOf(f->DataType());
        // An empty element needs no writeEndElement; the attributes written next still belong to
        // it.
        w.writeEmptyElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), f->FieldName());
        w.writeAttribute(QStringLiteral("fieldtype"), QString::fromLatin1(p->fieldType));
        if (p->subType)
            w.writeAttribute(QStringLiteral("SUBTYPE"), QString::fromLatin1(p->subType));
        if (f->DataType() == FieldType::String)
            w.writeAttribute(QStringLiteral("WIDTH"), QString::number(f->Size()));
        // The size goes into DECIMALS, which is what LoadFromXml takes back as the size; a size of
        // 0 is written as 4. The WIDTH beside it is not used when a BCD field is read.
        if (f->DataType() == FieldType::BCD) {
            w.writeAttribute(QStringLiteral("DECIMALS"), QString::number(f->Size() > 0 ? f->Size() : 4));
            w.writeAttribute(QStringLiteral("WIDTH"), QStringLiteral("19"));
        }
        if (f->Required())
            w.writeAttribute(QStringLiteral("required"), QStringLiteral("true"));
    }
    // Closes FIELDS, so that PARAMS stands beside it inside METADATA.
    w.writeEndElement();
    w.writeEmptyElement(QStringLiteral("PARAMS"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("ROWDATA"));
    int rowNo = 0;
    for (const RowPtr &row : store()->rows) {
        ++rowNo;
        w.writeEmptyElement(QStringLiteral("ROW"));
        for (Field *f : std::as_const(fields)) {
            const QVariant v = row->value(f->Index());
            // Leaves out nulls only: an empty text is a valid value and is written as an empty
            // attribute.
            if (!v.isValid())
                continue;
            const QString text = toPacket(v, f->DataType());
            // Refuses what LoadFromXml would refuse later: with size 10, a text of 11 characters
            // ends the save and no packet is returned.
            if (f->DataType() == FieldType::String && f->Size() > 0 && text.size() > f->Size())
                throw DatabaseError(QStringLiteral("El valor del campo \"%1\" en la fila %2 tiene %3 caracteres y su "
                                                   "longitud es %4")
                                        .arg(f->FieldName())
                                        .arg(rowNo)
                                        .arg(text.size())
                                        .arg(f->Size()));
            w.writeAttribute(f->FieldName(), text);
        }
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// The packet is complete in memory before the file is touched, so an error in SaveToXml leaves the
// earlier file as it was.
void ClientDataSet::SaveToFile(const QString &fileName)
{
    // Rows are business data: the file is its owner's only.
    const QString failure = writePrivateFile(fileName, SaveToXml());
    if (!failure.isEmpty())
        throw DatabaseError(QStringLiteral("No se puede escribir el fichero %1: %2").arg(fileName, failure));
}

} // namespace talvo::dataset
