/*
 * Keeps typed fields as formatted text, reads and writes them as the lines of a text file, and
 * converts between variants and text. A TfwRecord owns its fields: SetLine cuts a line into pieces
 * and passes them to SetAsString, which normalises each one by the field's type and format, while
 * GetLine joins the stored texts again. A field's value lives only as that text, so the typed
 * getters parse it on each call. Field dates and ParseDateByFormat share one reader driven by the
 * format's order. The rest covers field filters and a module list searched by code.
 */
#include "framework/util/fwClass.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include "framework/util/fwException.h"
#include "framework/util/fwUtils.h"
#include "platform/core/Convert.h"
#include "platform/core/Currency.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/FormatSettings.h"

namespace talvo {
namespace {

// Integer of a text, 0 when it is not one.
qint64 intOrZero(const QString &text)
{
    // The whole text must be an integer apart from surrounding spaces: " 12 " gives 12, while
    // "12.5" and "12abc" give 0.
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

enum class DateOrder { DMY, YMD, MDY };

// The first D, E, Y or M in the format decides, in either case, with E counting as a year.
// "dd/mm/yyyy" gives DMY and "yyyymmdd" YMD; a format with none of these letters, an empty one
// included, gives MDY.
DateOrder dateOrder(const QString &format)
{
    for (const QChar c : format) {
        switch (c.toUpper().unicode()) {
        case u'D':
            return DateOrder::DMY;
        case u'E':
        case u'Y':
            return DateOrder::YMD;
        case u'M':
            return DateOrder::MDY;
        default:
            break;
        }
    }
    return DateOrder::MDY;
}

// A date in the order the format gives; null when it does not read.
QDate readDateByFormat(const QString &text, const QString &format)
{
    const DateOrder order = dateOrder(format);
    // A slash anywhere in the text takes precedence over a dash. The separator comes from the
    // text, not the format, so "31-12-2024" reads under "dd/mm/yyyy".
    const QChar sep = text.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('-');
    int year = 0, month = 0, day = 0;
    if (text.contains(sep)) {
        qsizetype pos = 0;
        // Reads one number at pos, after skipping leading spaces, and moves pos past it. It stops
        // after 4 digits, so a longer run leaves digits where a separator is expected.
        auto number = [&](int *out) {
            while (pos < text.size() && text[pos] == QLatin1Char(' '))
                ++pos;
            const qsizetype start = pos;
            while (pos < text.size() && pos - start < 4 && text[pos].isDigit())
                ++pos;
            if (pos == start)
                return false;
            *out = text.mid(start, pos - start).toInt();
            return true;
        };
        auto separator = [&] {
            if (pos < text.size() && text[pos] == sep) {
                ++pos;
                return true;
            }
            return false;
        };
        int n[3] = {0, 0, 0};
        if (!number(&n[0]) || !separator() || !number(&n[1]))
            return {};
        // The third number is optional, but a separator with nothing after it makes the text
        // unreadable. Whatever follows the third number is ignored, so "31/12/2024 10:30" still
        // gives its date.
        if (separator()) {
            if (!number(&n[2]))
                return {};
            switch (order) {
            case DateOrder::MDY:
                month = n[0], day = n[1], year = n[2];
                break;
            case DateOrder::DMY:
                day = n[0], month = n[1], year = n[2];
                break;
            case DateOrder::YMD:
                year = n[0], month = n[1], day = n[2];
                break;
            }
        } else {
            // Two numbers take the current year. Year-first formats read them as month and day, as
            // MDY does: "12/31" is 31 December.
            year = QDate::currentDate().year();
            if (order == DateOrder::DMY)
                day = n[0], month = n[1];
            else
                month = n[0], day = n[1];
        }
    } else {
        // Without a separator the parts sit at fixed positions: under DMY "31122024" splits into
        // 31, 12 and 2024. A part that is missing or not a number becomes 0, which makes the date
        // invalid if it is the day or month.
        auto part = [&](int start, int length) { return text.mid(start, length).trimmed().toInt(); };
        switch (order) {
        case DateOrder::MDY:
            month = part(0, 2), day = part(2, 2), year = part(4, 4);
            break;
        case DateOrder::DMY:
            day = part(0, 2), month = part(2, 2), year = part(4, 4);
            break;
        case DateOrder::YMD:
            // Only a format that starts with four Y reads a four-digit year, as in "20241231";
            // otherwise "241231" is expected.
            if (format.startsWith(QLatin1String("YYYY"), Qt::CaseInsensitive))
                year = part(0, 4), month = part(4, 2), day = part(6, 2);
            else
                year = part(0, 2), month = part(2, 2), day = part(4, 2);
            break;
        }
    }
    // Two-digit years fall between 1930 and 2029: 29 becomes 2029 and 30 becomes 1930. A year read
    // as 0 becomes 2000.
    if (year < 100)
        year += year >= 30 ? 1900 : 2000;
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

} // namespace

// ---------------------------------------------------------------------------
// TfwRecordField

TfwRecordField::TfwRecordField(const TfwRecord *record)
    : m_record(record)
{
}

void TfwRecordField::SetName(const QString &name)
{
    if (name == m_name)
        return;
    const QString trimmed = name.trimmed();
    // An empty name is allowed, since DetectFields makes nameless fields. A rejected name leaves
    // the old one in place.
    if (!trimmed.isEmpty() && !IsValidIdent(trimmed))
        throw EfwException(name + QLatin1String(": Invalid FieldName in") + ClassName() + QLatin1Char('.'));
    m_name = trimmed;
}

void TfwRecordField::SetFormat(const QString &format)
{
    if (format.isEmpty())
        return;
    // The check depends on FieldType, so the type has to be set before the format. String fields
    // take no format at all.
    if (FieldType == ftString || FieldType > ftDateTime)
        throw EfwException(
            m_name + QLatin1String(": Format not valid for this Field in") + ClassName() + QLatin1Char('.'));
    m_format = format;
}

QChar TfwRecordField::decimalChar() const
{
    return m_record ? m_record->DecimalChar : QChar();
}

void TfwRecordField::store(const QString &text)
{
    // A Length of 0 means no limit; otherwise text beyond Length is cut without an error.
    m_value = Length > 0 ? text.left(Length) : text;
}

QString TfwRecordField::GetAsString() const
{
    // The replacement needs an owning record that has a decimal character; without one the stored
    // text is returned as it is.
    if ((FieldType == ftFloat || FieldType == ftCurrency) && !decimalChar().isNull()) {
        QString s = m_value;
        return s.replace(decimalChar(), formatSettings().decimalSeparator);
    }
    return m_value;
}

void TfwRecordField::SetAsString(const QString &text)
{
    // Cleared first because the date case may store nothing: an unreadable date leaves the field
    // empty, not with its old value.
    m_value.clear();
    // Turns the record's decimal character into the program's separator before parsing: with a
    // comma in the file and a point here, "12,5" becomes "12.5".
    auto localNumber = [&] {
        QString s = text;
        if (!decimalChar().isNull())
            s.replace(decimalChar(), formatSettings().decimalSeparator);
        return s;
    };
    switch (FieldType) {
    case ftString:
        store(text);
        break;
    case ftInteger:
        store(FormatFloat(m_format, static_cast<double>(intOrZero(text))));
        break;
    case ftFloat:
        store(FormatFloat(m_format, CleanStrToFloat(localNumber())));
        break;
    case ftCurrency:
        store(FormatCurr(m_format, CleanStrToCurr(localNumber())));
        break;
    case ftDateTime: {
        const QDate date = readDateByFormat(text, m_format);
        if (date.isValid())
            store(FormatDateTime(m_format, QDateTime(date, QTime(0, 0))));
        break;
    }
    case ftBoolean:
        // Normalised to one digit: "5" is kept as "1", and text that is not an integer as "0".
        store(intOrZero(text) != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    default:
        store(text.trimmed());
        break;
    }
}

QVariant TfwRecordField::GetAsVariant() const
{
    switch (FieldType) {
    case ftInteger:
        return QVariant(static_cast<int>(intOrZero(m_value)));
    case ftFloat:
        return QVariant(CleanStrToFloat(m_value));
    case ftCurrency:
        return QVariant::fromValue(CleanStrToCurr(m_value));
    case ftDateTime: {
        const QDate date = readDateByFormat(m_value, m_format);
        // An unreadable or empty date still gives a variant of date-time type, holding a null
        // value.
        return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant(QDateTime());
    }
    case ftBoolean:
        return QVariant(intOrZero(m_value) != 0);
    default:
        return QVariant(GetAsString());
    }
}

int TfwRecordField::GetAsInteger() const
{
    return static_cast<int>(intOrZero(m_value));
}

QDateTime TfwRecordField::GetAsDateTime() const
{
    const QDate date = readDateByFormat(m_value.trimmed(), m_format);
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

void TfwRecordField::SetAsVariant(const QVariant &value)
{
    // No value empties the field, unlike a failed conversion, which ends as "0" below.
    if (!value.isValid() || value.isNull()) {
        m_value.clear();
        return;
    }
    const bool isText = value.typeId() == QMetaType::QString;
    // Shared by the typed cases: each one stores only while it is true, and the check after the
    // switch handles failure for all of them.
    bool ok = true;
    switch (FieldType) {
    case ftInteger: {
        const qint64 v = value.toLongLong(&ok);
        if (ok)
            store(FormatFloat(m_format, static_cast<double>(v)));
        break;
    }
    case ftFloat: {
        double v = 0;
        // Text is parsed apart because QVariant's own conversion to double accepts only a point as
        // the decimal mark.
        if (isText)
            ok = TryStrToFloat(value.toString(), &v);
        else if (value.metaType() == QMetaType::fromType<Currency>())
            v = value.value<Currency>().toDouble();
        else
            v = value.toDouble(&ok);
        if (ok)
            store(FormatFloat(m_format, v));
        break;
    }
    case ftCurrency: {
        Currency c;
        // Taken over directly, so a currency amount does not pass through a double and lose
        // exactness.
        if (value.metaType() == QMetaType::fromType<Currency>()) {
            c = value.value<Currency>();
        } else if (isText) {
            double v = 0;
            ok = TryStrToFloat(value.toString(), &v);
            c = Currency::fromDouble(v);
        } else {
            const double v = value.toDouble(&ok);
            c = Currency::fromDouble(v);
        }
        if (ok)
            store(FormatCurr(m_format, c));
        break;
    }
    case ftDateTime: {
        QDateTime dt;
        // Text given here is not read by the field's format, as SetAsString would do, but by the
        // general date-time conversion.
        if (isText)
            ok = TryStrToDateTime(value.toString(), &dt);
        else if (value.typeId() == QMetaType::QDate)
            dt = QDateTime(value.toDate(), QTime(0, 0));
        else
            dt = value.toDateTime();
        ok = ok && dt.isValid();
        if (ok)
            m_value = FormatDateTime(m_format, dt); // stored whole
        break;
    }
    case ftBoolean:
        if (value.typeId() == QMetaType::Bool) {
            store(value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (isText) {
            const QString t = value.toString().trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                store(QStringLiteral("1"));
            else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                store(QStringLiteral("0"));
            else {
                const qint64 v = t.toLongLong(&ok);
                if (ok)
                    store(v != 0 ? QStringLiteral("1") : QStringLiteral("0"));
            }
        } else {
            const qint64 v = value.toLongLong(&ok);
            if (ok)
                store(v != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        }
        break;
    default:
        // Other types go through text and SetAsString's rules. The return skips the "0" fallback,
        // as SetAsString has already settled the value. A list's items would be joined with
        // nothing between them.
        SetAsString(VariantToText(value, QString()));
        return;
    }
    if (!ok)
        m_value = QStringLiteral("0"); // the value did not convert
}

QString TfwRecordField::GetDisplayName() const
{
    return m_name.isEmpty() ? ClassName() : m_name;
}

// ---------------------------------------------------------------------------
// TfwRecord

TfwRecordField *TfwRecord::AddField(
    const QString &name, unsigned char fieldType, quint16 length, const QString &format, const QVariant &defaultValue)
{
    // Built apart, so that a rejected name or format leaves no half-made field.
    auto field = std::make_unique<TfwRecordField>(this);
    // The order matters: SetFormat checks the type, and the default value is formatted with the
    // format and cut to the length, so it comes last.
    field->SetName(name);
    field->FieldType = fieldType;
    field->Length = length;
    if (!format.isEmpty())
        field->SetFormat(format);
    if (defaultValue.isValid())
        field->SetAsVariant(defaultValue);
    m_fields.push_back(std::move(field));
    // The record keeps ownership. The pointer survives later additions, since each field is its
    // own heap object, but not DetectFields, which drops them all.
    return m_fields.back().get();
}

// Ignores case and returns the first match. It raises an exception instead of returning null,
// which is why GetFieldValue and SetFieldValue use the result unchecked.
TfwRecordField *TfwRecord::FieldByName(const QString &name) const
{
    for (const auto &f : m_fields) {
        if (f->Name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    throw EfwException(name + QLatin1String(": Field not found in ") + Name + QLatin1Char('.'));
}

QVariant TfwRecord::GetFieldValue(const QString &name) const
{
    return FieldByName(name)->GetAsVariant();
}

void TfwRecord::SetFieldValue(const QString &name, const QVariant &value)
{
    FieldByName(name)->SetAsVariant(value);
}

void TfwRecord::ClearValues()
{
    for (const auto &f : m_fields)
        f->Clear();
}

QString TfwRecord::GetLine() const
{
    QString line;
    switch (RecordType) {
    case rtDelimited:
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (i > 0)
                line += Separator;
            // Values go out as stored, with no padding or quoting, so a separator inside a value
            // would read back as an extra column.
            line += m_fields[i]->Value();
        }
        break;
    case rtFixed:
    case rtDelimitedFixed:
        for (size_t i = 0; i < m_fields.size(); ++i) {
            const auto &f = m_fields[i];
            // A field without a length has no width to fill and takes no part in the line; SetLine
            // skips it for fixed records too.
            if (f->Length == 0)
                continue;
            if (RecordType == rtDelimitedFixed && i > 0)
                line += Separator;
            // Cut and padded to the exact width: "ab" in a field of 5 becomes "ab" and three
            // spaces.
            line += f->Value().left(f->Length).leftJustified(f->Length, QLatin1Char(' '));
        }
        break;
    default:
        break;
    }
    return line;
}

void TfwRecord::DetectFields(const QString &line)
{
    // Existing fields go first, even when the line then yields none, so pointers from AddField or
    // FieldByName must not be kept across this call.
    m_fields.clear();
    // A line without the separator has no columns to tell apart.
    if (line.isEmpty() || Separator.isEmpty() || !line.contains(Separator.at(0)))
        return;
    // One more column than separators: "a;b;c" has 2 and gives 3 string fields, unnamed and of
    // unlimited length.
    const qsizetype count = line.count(Separator.at(0)) + 1;
    for (qsizetype i = 0; i < count; ++i)
        AddField(QString(), TfwRecordField::ftString, 0);
}

void TfwRecord::SetLine(const QString &text)
{
    ClearValues();
    if (text.isEmpty())
        return;
    switch (RecordType) {
    case rtFixed: {
        qsizetype pos = 0;
        for (const auto &f : m_fields) {
            if (f->Length == 0)
                continue;
            // Past the end of a short line this passes empty text, which a number field turns into
            // a formatted 0, not into an empty value.
            f->SetAsString(text.mid(pos, f->Length));
            pos += f->Length;
        }
        break;
    }
    case rtDelimited:
    case rtDelimitedFixed: {
        // Splitting uses the whole separator, and without one the full text goes to the first
        // field.
        const QStringList pieces = Separator.isEmpty() ? QStringList {text} : text.split(Separator);
        // Surplus pieces are dropped, and fields without a piece stay empty from ClearValues.
        for (qsizetype i = 0; i < pieces.size() && i < qsizetype(m_fields.size()); ++i) {
            // An empty piece leaves the field empty; passing it on would turn a number into a
            // formatted 0.
            if (!pieces[i].isEmpty())
                m_fields[size_t(i)]->SetAsString(pieces[i]);
        }
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Filters and the module catalogue

TfwFieldFilters::TfwFieldFilters(QObject *parent)
    : FormCollectionOf<TfwFieldFilter>(parent)
{
}

TfwFieldFilter *TfwFieldFilters::Add(const QString &tableName, const QString &fieldName, const QString &expression)
{
    auto *f = add();
    f->TableName = tableName;
    f->FieldName = fieldName;
    f->Expression = expression;
    return f;
}

// Changes only a to z, whatever the locale: "año" becomes "AñO". Codes are stored and searched
// through this same function, so both sides match.
QString AsciiUpper(const QString &text)
{
    QString s = text;
    for (QChar &c : s) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return s;
}

TfwModule *TfwModulesCollection::Add(unsigned char level, const QString &code, const QString &caption, bool restricted,
    bool permitted, bool spare, bool visible)
{
    auto m = std::make_unique<TfwModule>();
    m->Level = level;
    m->Code = AsciiUpper(code);
    m->Caption = caption;
    m->Restricted = restricted;
    m->Permitted = permitted;
    m->Spare = spare;
    m->Visible = visible;
    // Duplicate codes are not refused; FindByCode returns the one added first.
    m_items.push_back(std::move(m));
    return m_items.back().get();
}

TfwModule *TfwModulesCollection::FindByCode(const QString &code) const
{
    const QString upper = AsciiUpper(code);
    for (const auto &m : m_items) {
        if (m->Code == upper)
            return m.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Conversions

namespace {

QString scalarText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // Tested outside the switch because Currency is not a built-in Qt type with a constant id to
    // use as a case label.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return CurrToStr(v.value<Currency>());
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(v.toDouble());
    case QMetaType::QDate:
        return DateToStr(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight counts as a date without a time, so a real 00:00 is not shown.
        return dt.time() == QTime(0, 0) ? DateToStr(dt.date()) : DateTimeToStr(dt);
    }
    default:
        return v.toString();
    }
}

} // namespace

QString VariantToText(const QVariant &value, const QString &separator)
{
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        QStringList parts;
        for (const QVariant &v : value.toList())
            parts << scalarText(v);
        return parts.join(separator);
    }
    return scalarText(value);
}

bool ParseDateByFormat(const QString &text, const QString &format, QDate *date)
{
    *date = readDateByFormat(text.trimmed(), format);
    // On failure the caller's date has already been overwritten with a null one.
    return date->isValid();
}

QVariant TextToVariant(const QString &text, QChar separator)
{
    if (text.isEmpty())
        return QVariant();
    // Text without the separator stays a plain string with its spaces; only list pieces are
    // trimmed. With a semicolon, " a" stays " a" while "a; b" gives "a" and "b". Pieces stay
    // strings, so the types VariantToText started from are not restored.
    if (!text.contains(separator))
        return QVariant(text);
    QVariantList list;
    for (const QString &piece : text.split(separator))
        list << QVariant(piece.trimmed());
    return QVariant(list);
}

QString ComponentToText(const QObject *component)
{
    return writeFormText(component);
}

void TextToComponent(const QString &text, QObject *instance)
{
    readFormText(text, instance);
}

} // namespace talvo
