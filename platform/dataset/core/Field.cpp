/*
 * Moves a column's value between the data set, typed C++ values and the text a user reads or
 * types. The methods here keep no copy of the value: Value and OldValue ask the host by index, and
 * the typed getters convert what comes back. Writing runs the other way, from setText through its
 * handler or SetText to parseText, then to setValue, which hands the result to the host. parseText
 * and convert call each other: convert sends text for non-text types to parseText, and parseText
 * sends whole numbers back for the range check. Free functions label names, check type
 * compatibility, create fields, measure text and order values.
 */
#include "platform/dataset/core/Field.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <QScopedValueRollback>
#include <cmath>
#include <limits>

#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/FieldTexts.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"

namespace talvo::dataset {

QString fieldTypeName(FieldType type)
{
    // There is no default case, so a compiler with switch warnings on points out a new enumerator
    // that has no name here. A number outside the enumeration drops out of the switch and gives an
    // empty string.
    switch (type) {
    case FieldType::Unknown:
        return QStringLiteral("Unknown");
    case FieldType::String:
        return QStringLiteral("String");
    case FieldType::Smallint:
        return QStringLiteral("SmallInt");
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::Word:
        return QStringLiteral("Word");
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::Float:
        return QStringLiteral("Float");
    case FieldType::Currency:
        return QStringLiteral("Currency");
    case FieldType::BCD:
        return QStringLiteral("BCD");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::Time:
        return QStringLiteral("Time");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Memo:
        return QStringLiteral("Memo");
    case FieldType::Largeint:
        return QStringLiteral("LargeInt");
    case FieldType::Blob:
        return QStringLiteral("Blob");
    case FieldType::AutoInc:
        return QStringLiteral("AutoInc");
    }
    return QString();
}

namespace {

// Groups of types whose values can stand in for one another. Compatibility, numeric checks and
// default alignment are decided on the family, so a new type must be placed in familyOf to take
// part in them.
enum class Family { Text, Whole, Real, Moment, Bool, Binary, None };

Family familyOf(FieldType t)
{
    switch (t) {
    case FieldType::String:
    case FieldType::Memo:
        return Family::Text;
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::Largeint:
    case FieldType::AutoInc:
        return Family::Whole;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return Family::Real;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return Family::Moment;
    case FieldType::Boolean:
        return Family::Bool;
    case FieldType::Blob:
        return Family::Binary;
    case FieldType::Unknown:
        break;
    }
    return Family::None;
}

} // namespace

// Gives the accented Spanish word for a few known column names, and any other name unchanged. The
// whole name must match, in any case: "CODIGO" gives "Código", while "CodigoPostal" comes back as
// it is.
QString NameLabel(const QString &name)
{
    // Column names keep the database's unaccented spelling; what a user reads
    // is the word.
    static const struct {
        QLatin1StringView name;
        const char *label;
    } labels[] = {{QLatin1StringView("Codigo"), "Código"}, {QLatin1StringView("Direccion"), "Dirección"},
        {QLatin1StringView("Telefono"), "Teléfono"}, {QLatin1StringView("Pais"), "País"},
        {QLatin1StringView("Almacen"), "Almacén"}, {QLatin1StringView("Albaran"), "Albarán"},
        {QLatin1StringView("Dias"), "Días"}};
    for (const auto &l : labels)
        if (name.compare(l.name, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(l.label);
    return name;
}

// Takes the limits from the caller so that the message names the range of the type that was
// refused.
QString outOfRangeText(qint64 value, const QString &fieldName, qint64 lowest, qint64 highest)
{
    return QStringLiteral("%1 no es un valor válido para el campo '%2'. Los valores permitidos van de %3 a %4")
        .arg(value)
        .arg(fieldName)
        .arg(lowest)
        .arg(highest);
}

namespace {

// A typed or stored text the field cannot take, said in the user's words;
// `what` names the kind of value with its article and adjective.
DatabaseError conversionError(const QString &text, const char *what)
{
    // Both texts go in through one arg call, which fills the placeholders in a single pass. With
    // two chained calls, a "%2" typed by the user would itself be replaced. The error is returned,
    // not thrown, so callers write the throw themselves.
    return DatabaseError(QStringLiteral("'%1' no es %2").arg(text, QString::fromUtf8(what)));
}

// Tries the date format of the settings first, then two fixed formats, so "2024-03-05" can be read
// whatever the settings say. On failure it returns an invalid date and sets ok to false; the
// message is left to the caller.
QDate parseDate(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    QDate d;
    if (TryStrToDate(t, &d)) {
        *ok = true;
        return d;
    }
    for (const char *fmt : {"d/M/yyyy", "yyyy-MM-dd"}) {
        d = QDate::fromString(t, QLatin1String(fmt));
        if (d.isValid()) {
            *ok = true;
            return d;
        }
    }
    *ok = false;
    return QDate();
}

// Numbers typed with either separator.
bool textToFloat(const QString &text, double *out)
{
    // The text is first read as typed, so one that is valid under the current settings keeps that
    // reading. The separators are swapped only after this fails.
    if (TryStrToFloat(text, out))
        return true;
    QString t = text;
    const QChar dec = formatSettings().decimalSeparator;
    // Turns the other separator into the configured one: with a decimal comma, "3.5" is retried as
    // "3,5".
    t.replace(dec == u',' ? u'.' : u',', dec);
    return TryStrToFloat(t, out);
}

QString floatToText(double v)
{
    return FloatToStr(v);
}

QString currencyToText(const Currency &c)
{
    return CurrToStr(c);
}

QTime parseTime(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    // QTime::fromString must match the whole text, so each form needs its own format: "14:30"
    // fails the first and is read by the second.
    for (const char *fmt : {"H:mm:ss", "H:mm", "H:mm:ss.zzz"}) {
        const QTime tm = QTime::fromString(t, QLatin1String(fmt));
        if (tm.isValid()) {
            *ok = true;
            return tm;
        }
    }
    *ok = false;
    return QTime();
}

} // namespace

// Tells whether a field declared with one type can work on a column of another. The test is
// symmetric and works by family, so Date against DateTime passes, and so does Boolean against
// Smallint, but Boolean against Float does not.
bool fieldTypesCompatible(FieldType declared, FieldType actual)
{
    if (declared == actual)
        return true;
    const Family a = familyOf(declared);
    const Family b = familyOf(actual);
    if (a == b)
        return true;
    // Integers stored in a real column (numeric(5,0)) and the reverse.
    if ((a == Family::Whole && b == Family::Real) || (a == Family::Real && b == Family::Whole))
        return true;
    // Flags kept in smallint columns.
    if ((a == Family::Bool && b == Family::Whole) || (a == Family::Whole && b == Family::Bool))
        return true;
    // Long texts read as blobs and the reverse.
    if ((a == Family::Text && b == Family::Binary) || (a == Family::Binary && b == Family::Text))
        return true;
    return false;
}

Field::Field(FieldType type, QObject *owner)
    : QObject(owner)
    , m_type(type)
{
}

Field::~Field()
{
    // The host must drop its pointer to this field before the field's memory goes away.
    if (m_host)
        m_host->removeField(this);
}

DataSet *Field::LookupDataSet() const
{
    // The raw data set pointer is handed out only while the guard is set; otherwise the caller
    // gets null, as if no lookup data set had been assigned.
    return m_lookupGuard ? m_lookupDataSet : nullptr;
}

void Field::setLookupDataSet(FieldHost *ds)
{
    // Guard and pointer are taken from the same host and must change together, since LookupDataSet
    // answers from the pair. Passing null clears both.
    m_lookupGuard = ds ? ds->hostObject() : nullptr;
    m_lookupDataSet = ds ? ds->hostDataSet() : nullptr;
}

void Field::setKind(FieldKind kind)
{
    // The kind may change only while the host is inactive. A field without a host can change it at
    // any time.
    if (m_host && m_host->m_state != DataSetState::Inactive)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    m_kind = kind;
}

void Field::setFieldName(const QString &name)
{
    m_fieldName = name;
    // What the data set found by the old name is found by the new one.
    if (m_host)
        if (DataSet *ds = m_host->hostDataSet())
            ++ds->m_fieldsVersion;
    // The object name follows the field name only while it is empty, so a later rename, or an
    // object name set by hand, leaves it as it was.
    if (objectName().isEmpty())
        setObjectName(name);
}

// Moves the field from one host to another, or detaches it when given null. Giving it its present
// host does nothing, even if that host is open.
void Field::setDataSet(FieldHost *ds)
{
    if (ds == m_host)
        return;
    // Both hosts are checked before anything is changed, so when this throws the field is still
    // attached where it was.
    if ((m_host && m_host->m_state != DataSetState::Inactive) || (ds && ds->m_state != DataSetState::Inactive))
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    // Leaving the old host comes first, so that the field is never listed in two hosts at once.
    if (m_host)
        m_host->removeField(this);
    if (ds)
        ds->addField(this);
}

int Field::Index() const
{
    // A detached field answers -1 whatever index it held before.
    return m_host ? m_index : -1;
}

int Field::DisplayWidth() const
{
    // A negative width means that none was set; zero counts as a width chosen explicitly.
    if (m_displayWidth >= 0)
        return m_displayWidth;
    switch (m_type) {
    case FieldType::String:
        // A text column is as wide as its declared size; the other types use fixed widths, counted
        // in characters.
        return m_size;
    case FieldType::Smallint:
        return 6;
    case FieldType::Word:
        return 5;
    case FieldType::Integer:
    case FieldType::AutoInc:
        return 11;
    case FieldType::Largeint:
        return 15;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return 10;
    case FieldType::Date:
    case FieldType::Time:
        return 10;
    case FieldType::DateTime:
        return 18;
    case FieldType::Boolean:
        return 5;
    default:
        return 10;
    }
}

Alignment Field::Alignment() const
{
    if (m_alignmentSet)
        return m_alignment;
    // Without an explicit alignment, numbers go right and everything else goes left, dates and
    // Booleans included. The enumeration needs its full name here because inside the class
    // Alignment means this method.
    return IsNumeric() ? talvo::dataset::Alignment::Right : talvo::dataset::Alignment::Left;
}

bool Field::IsNumeric() const
{
    const Family f = familyOf(m_type);
    return f == Family::Whole || f == Family::Real;
}

// A list of valid characters wins over a list of invalid ones, which is then not looked at. With
// both empty, every character is accepted.
bool Field::IsValidChar(QChar c) const
{
    if (!m_validChars.isEmpty())
        return m_validChars.contains(c);
    if (!m_invalidChars.isEmpty())
        return !m_invalidChars.contains(c);
    return true;
}

QVariant Field::Value() const
{
    // An invalid QVariant stands both for a null value and for having no open data set to read
    // from. The typed getters turn it into zero, false or an empty value, so code that must tell
    // null from zero has to look at Value itself.
    if (!m_host || m_host->m_state == DataSetState::Inactive)
        return QVariant();
    return m_host->fieldValue(Index());
}

QString Field::FitText(const QString &text) const
{
    // Only String fields are cut, and by characters, not UTF-16 units. Memo text and text for
    // other types pass whole.
    return m_type == FieldType::String ? cutToCharacters(text, m_size) : text;
}

QVariant Field::OldValue() const
{
    if (!m_host || m_host->m_state == DataSetState::Inactive)
        return QVariant();
    return m_host->fieldOldValue(Index());
}

void Field::setValue(const QVariant &value)
{
    // Reading a detached field gives an empty value, but writing to one throws, so that the value
    // is not silently lost. No conversion or CanModify check is made here; the host receives the
    // value as given.
    if (!m_host)
        throw DatabaseError(QStringLiteral("Field '%1' has no dataset").arg(m_fieldName));
    m_host->setFieldValue(this, value);
}

// Turns a value of any accepted type into the one this field type works with, or throws
// DatabaseError in the user's words. Null input becomes an invalid QVariant for every type.
QVariant Field::convert(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int tid = value.metaType().id();
    const bool isCurrency = value.metaType() == QMetaType::fromType<Currency>();
    // Text for a non-text field is handed over here, so the cases below for numbers, dates and
    // Booleans do not meet a QString. This cannot loop: parseText calls back only with a
    // qlonglong.
    if (tid == QMetaType::QString && m_type != FieldType::String && m_type != FieldType::Memo)
        return parseText(value.toString());
    switch (m_type) {
    case FieldType::String:
    case FieldType::Memo:
        if (isCurrency)
            return currencyToText(value.value<Currency>());
        if (tid == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        return plainText(value);
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::Largeint:
    case FieldType::AutoInc: {
        qint64 v = 0;
        if (isCurrency) {
            const Currency c = value.value<Currency>();
            // raw() counts units of 1/Scale, so a remainder means there are decimals: 12 is
            // accepted and 12.5 is refused instead of being rounded.
            if (c.raw() % Currency::Scale != 0)
                throw conversionError(currencyToText(c), "un número entero válido");
            v = c.raw() / Currency::Scale;
        } else if (tid == QMetaType::Double || tid == QMetaType::Float) {
            const double d = value.toDouble();
            // Accepts 3.0 and refuses 3.5, infinities and NaN. The 9.2e18 bound lies just under
            // the largest qint64, which keeps the cast below defined.
            if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.2e18)
                throw conversionError(floatToText(d), "un número entero válido");
            v = qint64(d);
        } else if (tid == QMetaType::Bool) {
            v = value.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            v = value.toLongLong(&ok);
            if (!ok)
                throw conversionError(value.toString(), "un número entero válido");
        }
        qint64 lo = std::numeric_limits<qint64>::min();
        qint64 hi = std::numeric_limits<qint64>::max();
        // Largeint and AutoInc keep the full 64-bit range set above; the three smaller types
        // narrow it.
        if (m_type == FieldType::Smallint) {
            lo = -32768;
            hi = 32767;
        } else if (m_type == FieldType::Word) {
            lo = 0;
            hi = 65535;
        } else if (m_type == FieldType::Integer) {
            lo = std::numeric_limits<qint32>::min();
            hi = std::numeric_limits<qint32>::max();
        }
        // The check is made on 64 bits, before the value is narrowed to int. For a Smallint, 40000
        // is refused with a message giving -32768 and 32767 as limits.
        if (v < lo || v > hi)
            throw DatabaseError(outOfRangeText(v, DisplayName(), lo, hi));
        // The stored type depends on the field type: these two give a qlonglong and the smaller
        // ones an int, which holds even the largest Word, 65535.
        if (m_type == FieldType::Largeint || m_type == FieldType::AutoInc)
            return QVariant::fromValue<qlonglong>(v);
        return QVariant(int(v));
    }
    case FieldType::Boolean:
        if (tid == QMetaType::Bool)
            return value;
        // Any number other than zero counts as true. A Currency is left out on purpose of this
        // test and falls through to the error.
        if (value.canConvert<qlonglong>() && !isCurrency)
            return QVariant(value.toLongLong() != 0);
        throw conversionError(value.toString(), "un valor lógico válido");
    case FieldType::Float: {
        if (isCurrency)
            return QVariant(value.value<Currency>().toDouble());
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            throw conversionError(value.toString(), "un número válido");
        return QVariant(d);
    }
    case FieldType::Currency:
    case FieldType::BCD: {
        if (isCurrency)
            return value;
        if (tid == QMetaType::Double || tid == QMetaType::Float)
            return QVariant::fromValue(Currency::fromDouble(value.toDouble()));
        bool ok = false;
        const qint64 n = value.toLongLong(&ok);
        // A bool also converts to a whole number, 0 or 1, so it has to be turned away explicitly
        // to keep it from becoming an amount.
        if (ok && tid != QMetaType::Bool)
            return QVariant::fromValue(Currency::fromInt(n));
        throw conversionError(value.toString(), "un número válido");
    }
    case FieldType::Date:
        if (tid == QMetaType::QDate)
            return value;
        // The time of day is dropped here, and the Time case drops the date. A date given to a
        // DateTime field gets midnight, but a date given to a Time field is an error.
        if (tid == QMetaType::QDateTime)
            return value.toDateTime().date();
        throw conversionError(value.toString(), "una fecha válida");
    case FieldType::Time:
        if (tid == QMetaType::QTime)
            return value;
        if (tid == QMetaType::QDateTime)
            return value.toDateTime().time();
        throw conversionError(value.toString(), "una hora válida");
    case FieldType::DateTime:
        if (tid == QMetaType::QDateTime)
            return value;
        if (tid == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        throw conversionError(value.toString(), "una fecha y hora válida");
    case FieldType::Blob:
        if (tid == QMetaType::QByteArray)
            return value;
        return value.toString().toUtf8();
    case FieldType::Unknown:
        break;
    }
    return value;
}

// Reads what a user typed, or a stored text, according to the field type. It uses only the type
// and the display values, never the host, so it also works on a detached field.
QVariant Field::parseText(const QString &text) const
{
    const QString t = text.trimmed();
    switch (m_type) {
    case FieldType::String:
    case FieldType::Memo:
        // Text fields return the text untrimmed, so spaces at either end survive.
        return text;
    case FieldType::Blob:
        return text.toUtf8();
    default:
        break;
    }
    // Blank text clears a field of any remaining type, as it becomes an invalid QVariant and not
    // zero or false. Text and blob fields have already returned, so for them an empty text stays
    // an empty text.
    if (t.isEmpty())
        return QVariant();
    switch (m_type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::Largeint:
    case FieldType::AutoInc: {
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        if (!ok)
            throw conversionError(t, "un número entero válido");
        // The detour through convert applies the range check and gives the stored type, so typed
        // numbers obey the same limits as assigned ones.
        return convert(QVariant::fromValue<qlonglong>(v));
    }
    case FieldType::Boolean: {
        // The display values are a pair, true first: with "Sí;No", "sí" gives true and "NO" gives
        // false. The words true and false are accepted too. If half of the pair is missing,
        // value() gives an empty text, which cannot match because t is not empty here.
        const QStringList dv = m_displayValues.split(QLatin1Char(';'));
        if (t.compare(dv.value(0), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(dv.value(1), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        throw conversionError(t, "un valor lógico válido");
    }
    case FieldType::Float: {
        double d = 0;
        if (!textToFloat(t, &d))
            throw conversionError(t, "un número válido");
        return d;
    }
    case FieldType::Currency:
    case FieldType::BCD: {
        Currency c;
        if (!Currency::tryParse(t, &c))
            throw conversionError(t, "un número válido");
        return QVariant::fromValue(c);
    }
    case FieldType::Date: {
        bool ok = false;
        QDate d = parseDate(t, &ok);
        if (!ok) {
            // A full ISO date and time is also accepted for a date field, and its time is dropped:
            // "2024-03-05T10:30" gives 5 March 2024.
            const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
            if (!dt.isValid())
                throw conversionError(t, "una fecha válida");
            d = dt.date();
        }
        return d;
    }
    case FieldType::Time: {
        bool ok = false;
        const QTime tm = parseTime(t, &ok);
        if (!ok)
            throw conversionError(t, "una hora válida");
        return tm;
    }
    case FieldType::DateTime: {
        QDateTime dt;
        if (TryStrToDateTime(t, &dt))
            return dt;
        dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (dt.isValid())
            return dt;
        // Last attempt, splitting at the first space so that date and time may each use any form
        // their own parser knows. "5/3/2024 14:30" splits into "5/3/2024" and "14:30"; a date
        // alone gets midnight, but a time that cannot be read fails the whole text.
        const QString datePart = t.section(QLatin1Char(' '), 0, 0);
        const QString timePart = t.section(QLatin1Char(' '), 1).trimmed();
        bool ok = false;
        const QDate d = parseDate(datePart, &ok);
        if (!ok)
            throw conversionError(t, "una fecha y hora válida");
        QTime tm(0, 0);
        if (!timePart.isEmpty()) {
            tm = parseTime(timePart, &ok);
            if (!ok)
                throw conversionError(t, "una fecha y hora válida");
        }
        return QDateTime(d, tm);
    }
    default:
        break;
    }
    return text;
}

// Text of a value without the field's display or edit format. The choice follows the type the
// value really has, not the declared field type, so it also serves columns that arrive in another
// type.
QString Field::plainText(const QVariant &v) const
{
    if (!v.isValid())
        return QString();
    // Currency is tested ahead of the switch because a custom type gets its id at run time and
    // cannot be a case label.
    if (v.metaType() == QMetaType::fromType<Currency>())
        return currencyToText(v.value<Currency>());
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return floatToText(v.toDouble());
    case QMetaType::Bool: {
        const QStringList dv = m_displayValues.split(QLatin1Char(';'));
        return v.toBool() ? dv.value(0) : dv.value(1);
    }
    case QMetaType::QDate:
        return DateToStr(v.toDate());
    case QMetaType::QTime:
        // FormatDateTime takes a date with the time, so the time is paired with a fixed day.
        return FormatDateTime(formatSettings().longTimeFormat, QDateTime(QDate(2000, 1, 1), v.toTime()));
    case QMetaType::QDateTime:
        return DateTimeToStr(v.toDateTime());
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString Field::AsString() const
{
    return plainText(Value());
}

void Field::setAsString(const QString &text)
{
    setValue(parseText(text));
}

// Rounds where convert would refuse: a stored 2.5 reads as 3 and -2.5 as -3, both for Currency and
// for double. Null gives 0, while a text that is not a whole number throws.
int Field::AsInteger() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return int(v.value<Currency>().roundHalfAwayFromZero(0).raw() / Currency::Scale);
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        if (!ok)
            throw conversionError(v.toString(), "un número entero válido");
        return n;
    }
    if (v.metaType().id() == QMetaType::Double)
        return int(std::lround(v.toDouble()));
    return v.toInt();
}

qint64 Field::AsLargeInt() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().roundHalfAwayFromZero(0).raw() / Currency::Scale;
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw conversionError(v.toString(), "un número entero válido");
        return n;
    }
    return v.toLongLong();
}

double Field::AsFloat() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    if (v.metaType().id() == QMetaType::QString) {
        double d = 0;
        if (!textToFloat(v.toString(), &d))
            throw conversionError(v.toString(), "un número válido");
        return d;
    }
    // QVariant has no conversion from a date to a number and would quietly give 0, so dates are
    // refused with an error.
    if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
        throw conversionError(AsString(), "un número válido");
    return v.toDouble();
}

Currency Field::AsCurrency() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return Currency();
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    if (v.metaType().id() == QMetaType::QString) {
        Currency c;
        if (!Currency::tryParse(v.toString(), &c))
            throw conversionError(v.toString(), "un número válido");
        return c;
    }
    // Doubles need their own conversion to keep their decimals; the last line is for whole numbers
    // and would lose them.
    if (v.metaType().id() == QMetaType::Double)
        return Currency::fromDouble(v.toDouble());
    return Currency::fromInt(v.toLongLong());
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return QDateTime();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A time alone still needs a day to form a QDateTime, and it is always this one. Code that
        // reads such a value should use only its time part.
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString: {
        // A detached DateTimeField lends its parsing rules, since this field may be of another
        // type. Blank text gives an invalid date and time, and unreadable text throws.
        const DateTimeField probe;
        return probe.parseText(v.toString()).toDateTime();
    }
    default:
        throw conversionError(AsString(), "una fecha y hora válida");
    }
}

bool Field::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return false;
    if (v.metaType().id() == QMetaType::QString) {
        // The text is matched by the rules of a BooleanField, with that probe's display values and
        // not this field's. Blank text gives false; any other unknown word throws.
        const BooleanField probe;
        return probe.parseText(v.toString()).toBool();
    }
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().raw() != 0;
    return v.toBool();
}

// Builds the formatted text, for display or for editing. It does not consult OnGetText;
// DisplayText and Text decide between the two, so a change here has no effect on fields with a
// handler.
void Field::GetText(QString &text, bool displayText) const
{
    const QVariant v = Value();
    if (!v.isValid()) {
        text.clear();
        return;
    }
    // Editing uses the edit format and falls back to the display format when there is none.
    // Display never uses the edit format.
    const QString fmt = (displayText || m_editFormat.isEmpty()) ? m_displayFormat : m_editFormat;
    switch (m_type) {
    case FieldType::Float:
        text = fmt.isEmpty() ? floatToText(v.toDouble()) : FormatFloat(fmt, v.toDouble());
        return;
    case FieldType::Currency:
    case FieldType::BCD:
        text = fmt.isEmpty() ? currencyToText(v.value<Currency>()) : FormatCurr(fmt, v.value<Currency>());
        return;
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::Largeint:
    case FieldType::AutoInc:
        text = fmt.isEmpty() ? QString::number(v.toLongLong()) : FormatFloat(fmt, double(v.toLongLong()));
        return;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        // Dates do not follow the fallback above: the display format serves only for display, and
        // the text to edit comes from plainText in the general settings' format.
        if (displayText && !m_displayFormat.isEmpty()) {
            text = FormatDateTime(m_displayFormat, AsDateTime());
            return;
        }
        text = plainText(v);
        return;
    case FieldType::Memo:
        text = displayText ? QStringLiteral("(MEMO)") : v.toString();
        if (displayText && !v.toString().isEmpty())
            text = v.toString();
        return;
    case FieldType::Blob:
        // Binary content is never turned into text: a marker is displayed, and the text to edit is
        // empty.
        text = displayText ? QStringLiteral("(BLOB)") : QString();
        return;
    default:
        text = plainText(v);
        return;
    }
}

void Field::SetText(const QString &text)
{
    setAsString(text);
}

QString Field::DisplayText() const
{
    QString text;
    // A handler replaces the default text completely; it starts from an empty string, and what it
    // leaves there is the result. The cast is needed because the handler takes a field it may
    // change.
    if (OnGetText)
        OnGetText(const_cast<Field &>(*this), text, true);
    else
        GetText(text, true);
    return text;
}

QString Field::Text() const
{
    QString text;
    if (OnGetText)
        OnGetText(const_cast<Field &>(*this), text, false);
    else
        GetText(text, false);
    return text;
}

void Field::setText(const QString &text)
{
    // m_typing is true for the whole call, handler included, and marks the value as typed by the
    // user. The rollback restores the earlier value even when the parsing throws, so a refused
    // text does not leave the mark on.
    const QScopedValueRollback<bool> typing(m_typing, true);
    if (OnSetText)
        OnSetText(*this, text);
    else
        SetText(text);
}

bool Field::CanModify() const
{
    if (m_readOnly || !m_host)
        return false;
    // Lookup fields are never written directly, and calculated ones only while the host is
    // computing them. Data fields leave the answer to the host.
    if (m_kind == FieldKind::Lookup)
        return false;
    if (m_kind == FieldKind::Calculated)
        return m_host->m_state == DataSetState::CalcFields;
    return m_host->CanModify();
}

// Counts code points: a surrogate pair is two UTF-16 units but one character, so "a" followed by
// an emoji has size 3 and counts 2. An unpaired surrogate counts as one.
qsizetype characterCount(const QString &text)
{
    qsizetype n = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) {
            --n;
            // Skips the low half, so that the next round starts after the pair.
            ++i;
        }
    return n;
}

// Keeps at most size characters, in the same measure as characterCount. A size of zero or less
// means no limit.
QString cutToCharacters(const QString &text, int size)
{
    // A text no longer in UTF-16 units than the size fits in characters too.
    if (size <= 0 || text.size() <= size)
        return text;
    qsizetype end = 0;
    // Each round moves past one character, two units for a pair, so the cut never splits one. For
    // "a", an emoji and "b" with size 2, end goes 0, 1, 3 and the result keeps "a" and the whole
    // emoji.
    for (int n = 0; n < size && end < text.size(); ++n)
        end += end + 1 < text.size() && text.at(end).isHighSurrogate() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

// Creates the class that matches the type, with the given owner. The new field belongs to no data
// set until setDataSet is called.
Field *createField(FieldType type, QObject *owner)
{
    switch (type) {
    case FieldType::String:
        return new StringField(owner);
    case FieldType::Smallint:
        return new SmallintField(owner);
    case FieldType::Integer:
        return new IntegerField(owner);
    case FieldType::Word:
        return new WordField(owner);
    case FieldType::Boolean:
        return new BooleanField(owner);
    case FieldType::Float:
        return new FloatField(owner);
    case FieldType::Currency:
        return new CurrencyField(owner);
    case FieldType::BCD:
        return new BCDField(owner);
    case FieldType::Date:
        return new DateField(owner);
    case FieldType::Time:
        return new TimeField(owner);
    case FieldType::DateTime:
        return new DateTimeField(owner);
    case FieldType::Memo:
        return new MemoField(owner);
    case FieldType::Largeint:
        return new LargeintField(owner);
    case FieldType::Blob:
        return new BlobField(owner);
    case FieldType::AutoInc:
        return new AutoIncField(owner);
    case FieldType::Unknown:
        break;
    }
    // Unknown, or a number outside the enumeration, still gives a usable object of the base class,
    // so the result is never null.
    return new Field(type, owner);
}

// Building a collator is costly, so each thread makes its pair once, on first use, and keeps it
// until it ends. QCollator objects must not be shared between threads without locking, so do not
// pass the reference to another thread.
const QCollator &textCollator(bool caseInsensitive)
{
    // Spanish order ("á" beside "a", "ñ" after "n"), as the database sorts.
    thread_local const QCollator collators[2] = {
        [] {
            QCollator c(QLocale(QLocale::Spanish, QLocale::Spain));
            c.setCaseSensitivity(Qt::CaseSensitive);
            return c;
        }(),
        [] {
            QCollator c(QLocale(QLocale::Spanish, QLocale::Spain));
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }(),
    };
    return collators[caseInsensitive ? 1 : 0];
}

// Negative, zero or positive, as a sort expects. With case respected, zero means the two texts are
// identical; without it, texts the collator finds equal, such as "Ana" and "ANA", give zero.
int compareText(const QString &a, const QString &b, bool caseInsensitive)
{
    if (!caseInsensitive && a == b)
        return 0;
    const int c = textCollator(caseInsensitive).compare(a, b);
    if (c != 0 || caseInsensitive)
        return c;
    // Texts the collation cannot tell apart still differ when compared exactly.
    return QString::compare(a, b);
}

// Orders two values of possibly different types. Nulls come before everything else and equal each
// other, which keeps the order consistent when a column has gaps.
int compareValues(const QVariant &a, const QVariant &b, bool caseInsensitive)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const QMetaType cur = QMetaType::fromType<Currency>();
    // One Currency is enough to compare both sides as Currency, so an amount of 10.5 equals a
    // double 10.5 without going through binary fractions on both sides.
    if (a.metaType() == cur || b.metaType() == cur) {
        auto asCur = [&](const QVariant &v) {
            if (v.metaType() == cur)
                return v.value<Currency>();
            if (v.metaType().id() == QMetaType::Double)
                return Currency::fromDouble(v.toDouble());
            if (v.metaType().id() == QMetaType::QString) {
                Currency c;
                Currency::tryParse(v.toString(), &c);
                return c;
            }
            return Currency::fromInt(v.toLongLong());
        };
        const Currency x = asCur(a);
        const Currency y = asCur(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const int ta = a.metaType().id();
    const int tb = b.metaType().id();
    if (ta == QMetaType::QString || tb == QMetaType::QString) {
        // Only two texts are collated here. A text against another type goes on to
        // QVariant::compare, which cannot order them, and ends in the text comparison at the
        // bottom.
        if (ta == tb)
            return compareText(a.toString(), b.toString(), caseInsensitive);
    }
    // Handles equal types and mixed numbers, so an int 5 comes before a double 5.5. Types with no
    // common order give Unordered, which none of the three tests below catches.
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    if (o == QPartialOrdering::Equivalent)
        return 0;
    // Mixed types: compare as text.
    return compareText(a.toString(), b.toString(), caseInsensitive);
}

} // namespace talvo::dataset
