/*
 * Keeps process parameters as raw text and turns that text into typed values or SQL fragments on
 * request. Nothing is converted when Expression is filled: each conversion reads it anew, so a bad
 * text surfaces only when a script asks for that type, and ParamType has no influence here. The
 * SQL date methods all end in SQLDateTimeLiteral, which gives them one common format. The
 * collection owns its items and hands out bare pointers to them.
 */
#include "customisation/host/uTALVOProcessClasses.h"

#include "framework/data/fwFilterParser.h"
#include "framework/util/fwUtils.h"
#include "platform/core/Convert.h"

namespace talvo {

namespace {

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

QString quote(const QString &text)
{
    // Doubling each inner apostrophe keeps it from ending the literal: O'Brien becomes 'O''Brien'.
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QDateTime ZeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString SQLDateTimeLiteral(const QDateTime &value)
{
    const QDateTime v = value.isValid() ? value : ZeroDateTime();
    const QDate d = v.date();
    const QTime t = v.time();
    // Minutes right after the hours; the milliseconds are always written as 000.
    const QString text = QStringLiteral("%1-%2-%3 %4:%5:%6:000")
                             .arg(d.year(), 4, 10, QLatin1Char('0'))
                             .arg(twoDigits(d.month()), twoDigits(d.day()), twoDigits(t.hour()), twoDigits(t.minute()),
                                 twoDigits(t.second()));
    return QStringLiteral("CONVERT(DATETIME, ") + quote(text) + QStringLiteral(", 102)");
}

bool TextIsTrue(const QString &text)
{
    // The text is lowercased before the lookup, so a word added here must be in lower case or it
    // never matches.
    static const QStringList yes {
        QStringLiteral("si"), QStringLiteral("sí"), QStringLiteral("s"), QStringLiteral("true"), QStringLiteral("1")};
    return yes.contains(text.trimmed().toLower());
}

TProcessParam::TProcessParam(TProcessParamsCollection *collection)
    : m_collection(collection)
{
}

QString TProcessParam::DisplayName() const
{
    return DisplayLabel.isEmpty() ? Name : DisplayLabel;
}

void TProcessParam::Assign(const TProcessParam &source)
{
    // m_collection is not copied, so the target stays in its own collection.
    Name = source.Name;
    ParamType = source.ParamType;
    DisplayLabel = source.DisplayLabel;
    EnumeratedText = source.EnumeratedText;
    Expression = source.Expression;
    Required = source.Required;
}

QDateTime TProcessParam::AsDateTime() const
{
    if (blank(Expression))
        return ZeroDateTime();
    const QDateTime value = ParseUserDate(Expression.trimmed());
    if (!value.isValid())
        throw ConvertError(QStringLiteral("'%1' no es una fecha válida").arg(Expression));
    return value;
}

int TProcessParam::AsInteger() const
{
    if (blank(Expression))
        return 0;
    bool ok = false;
    // toInt also fails on decimals and on values beyond int: 12.5 and 3000000000 raise
    // ConvertError, while 42 with blanks around it gives 42.
    const int value = Expression.trimmed().toInt(&ok);
    if (!ok)
        throw ConvertError(QStringLiteral("'%1' no es un valor entero válido").arg(Expression.trimmed()));
    return value;
}

double TProcessParam::AsFloat() const
{
    if (blank(Expression))
        return 0;
    return StrToFloat(Expression.trimmed());
}

bool TProcessParam::AsBoolean() const
{
    // No text raises an error here; one outside the accepted list, such as "2", simply counts as
    // false.
    return TextIsTrue(Expression);
}

quint8 TProcessParam::AsSQLBoolean() const
{
    return AsBoolean() ? 1 : 0;
}

QString TProcessParam::AsQuotedStr() const
{
    return quote(Expression);
}

QString TProcessParam::AsSQLDateTime() const
{
    return SQLDateTimeLiteral(AsDateTime());
}

QString TProcessParam::AsSQLDateRange() const
{
    // A blank gives an empty string with no BETWEEN, so the caller has to drop the whole
    // condition.
    if (blank(Expression))
        return QString();
    QDate from;
    QDate to;
    ParseDateRangeText(ResolvePeriodName(Expression), from, to);
    auto day = [](const QDate &d) { return d.isValid() ? QDateTime(d, QTime(0, 0)) : ZeroDateTime(); };
    return QStringLiteral("BETWEEN ") + SQLDateTimeLiteral(day(from)) + QStringLiteral(" AND ")
        + SQLDateTimeLiteral(day(to));
}

TProcessParam *TProcessParamsCollection::Add()
{
    // Each item has its own allocation, so pointers returned earlier survive the vector growing;
    // they end with Clear or the collection.
    m_items.push_back(std::make_unique<TProcessParam>(this));
    return m_items.back().get();
}

TProcessParam *TProcessParamsCollection::FindByName(const QString &name) const
{
    // Items fresh from Add have an empty Name, and without this check an empty search would return
    // one of them.
    if (name.isEmpty())
        return nullptr;
    for (const auto &item : m_items) {
        if (item->Name.compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    }
    return nullptr;
}

int TProcessParamsCollection::IndexOf(const TProcessParam *item) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == item)
            return int(i);
    }
    return -1;
}

TProcessParam *TProcessParamsCollection::Items(int index) const
{
    // The check precedes the cast to an unsigned index, so the -1 that IndexOf gives for a
    // stranger raises EListError too.
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("Índice de lista fuera de límites (%1)").arg(index));
    return m_items[std::size_t(index)].get();
}

} // namespace talvo
