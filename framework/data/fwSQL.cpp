/*
 * Builds SQL Server text: bracketed names, date and number literals, date conditions and whole
 * SELECT statements. The date conditions are put together from the date literals, and their upper
 * limit runs to the end of its day. TfwSQLQueryConstructor collects each clause in a string of its
 * own through addPart, so clauses may be added in any order, and GetSelectText sets them out in
 * the order SQL requires. Field expressions and clause texts are inserted as given; only SqlName
 * brackets an identifier.
 */
#include "framework/data/fwSQL.h"

#include <cmath>
#include <stdexcept>

namespace talvo {

namespace {

// Day 0 of the platform's date numbers.
const QDate kDayZero(1899, 12, 30);

QDate orDayZero(const QDate &d)
{
    // An invalid QDate has 0 for year, month and day, which datePart would write as "0000-00-00".
    return d.isValid() ? d : kDayZero;
}

QString datePart(const QDate &d)
{
    // Fixed widths, independent of the locale: 5 March 2024 gives "2024-03-05".
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString timePart(const QTime &t)
{
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

// 14:07:09 and 5 ms on that day gives '2024-03-05 14:07:09:05'; 250 ms would end in ":250".
QString literal102(const QDate &d, const QTime &t)
{
    // The part after the third colon is milliseconds, at least two digits.
    return QStringLiteral("CONVERT(DATETIME, '") + datePart(d) + QLatin1Char(' ') + timePart(t) + QLatin1Char(':')
        + QStringLiteral("%1").arg(t.msec(), 2, 10, QLatin1Char('0')) + QStringLiteral("', 102)");
}

// A day is "not given" when it is day 0 (or null).
bool isDayZero(const QDate &d)
{
    return !d.isValid() || d == kDayZero;
}

} // namespace

// Always between brackets, each "]" doubled: no name (stored in a view,
// imported from a file) can end the identifier and go on as SQL.
QString SqlName(const QString &name)
{
    // "a]b" becomes "[a]]b]", which the server reads back as a]b.
    QString inner = name;
    inner.replace(u']', QStringLiteral("]]"));
    return u'[' + inner + u']';
}

QString SqlDateTimeLiteral(const QDateTime &value)
{
    // A null value gives day 0 at midnight, '1899-12-30 00:00:00:00'; a date that is still valid
    // is kept.
    if (!value.isValid())
        return literal102(orDayZero(value.date()), QTime(0, 0));
    return literal102(value.date(), value.time());
}

QString SqlDateTimeLiteral(const QDate &value)
{
    return literal102(orDayZero(value), QTime(0, 0));
}

QString SqlEndOfDayLiteral(const QDate &value)
{
    // After a point the digits are a fraction of a second, so .99 means 990 ms; after a colon, as
    // in literal102, they would mean 99 ms.
    return QStringLiteral("CONVERT(DATETIME, '") + datePart(orDayZero(value)) + QStringLiteral(" 23:59:59.99', 102)");
}

QString SqlEndOfDayLiteral(const QDateTime &value)
{
    return SqlEndOfDayLiteral(value.date());
}

QString SqlDateTimeLiteralNoMs(const QDateTime &value)
{
    const QDate d = orDayZero(value.date());
    // Milliseconds are cut, not rounded: 10:20:30.900 gives "10:20:30".
    const QTime t = value.isValid() ? value.time() : QTime(0, 0);
    return QStringLiteral("CONVERT(DATETIME, '") + datePart(d) + QLatin1Char(' ') + timePart(t)
        + QStringLiteral("', 120)");
}

QString SqlBetween(const QString &fieldExpr, const QDateTime &fromDate, const QDate &toDate)
{
    // The lower limit keeps its time of day, whereas the overload with two QDates starts at
    // midnight.
    return fieldExpr + QStringLiteral(" BETWEEN ") + SqlDateTimeLiteral(fromDate) + QStringLiteral(" AND ")
        + SqlEndOfDayLiteral(toDate);
}

QString SqlBetween(const QString &fieldExpr, const QDate &fromDate, const QDate &toDate)
{
    return fieldExpr + QStringLiteral(" BETWEEN ") + SqlDateTimeLiteral(fromDate) + QStringLiteral(" AND ")
        + SqlEndOfDayLiteral(toDate);
}

QString SqlDateRangeCondition(const QString &fieldExpr, const QDate &fromDate, const QDate &toDate)
{
    const bool fromZero = isDayZero(fromDate);
    const bool toZero = isDayZero(toDate);
    // Dates before day 0 count as given ("negative day numbers"): a BETWEEN.
    const bool toPositive = !toZero && toDate > kDayZero;
    const bool fromPositive = !fromZero && fromDate > kDayZero;
    // No start and an end of 31 March 2024 gives one "<=" against the end of that day, so the
    // whole of the 31st is included.
    if (fromZero && toPositive)
        return fieldExpr + QStringLiteral(" <= ") + SqlEndOfDayLiteral(toDate);
    if (fromPositive && toZero)
        return fieldExpr + QStringLiteral(" >= ") + SqlDateTimeLiteral(fromDate);
    // Reached when both days are given, when neither is, or when a day before day 0 stands beside
    // one not given. With neither, the range is day 0 itself, from 00:00 to 23:59:59.99.
    return SqlBetween(fieldExpr, fromDate, toDate);
}

QString SqlFloatLiteral(double value)
{
    // Infinity and NaN would come out as "inf" and "nan", which are not SQL numbers.
    if (!std::isfinite(value))
        throw std::invalid_argument("SqlFloatLiteral: the value is not a finite number");
    // QString::number never uses the locale: the decimal separator is always a point.
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // Exponent as the general format writes it: "1E20", "1.5E-7".
        QString mantissa = text.left(e);
        // "1.5e-07" splits into "1.5" and "-07" and ends as "1.5E-7"; "1e+20" loses its plus and
        // ends as "1E20".
        QString exponent = text.mid(e + 1);
        bool negative = exponent.startsWith(QLatin1Char('-'));
        if (negative || exponent.startsWith(QLatin1Char('+')))
            exponent.remove(0, 1);
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        text = mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    return text;
}

void TfwSQLQueryConstructor::Clear()
{
    m_top = 0;
    m_select.clear();
    m_from.clear();
    m_where.clear();
    m_group.clear();
    m_having.clear();
    m_order.clear();
}

void TfwSQLQueryConstructor::addPart(QString &part, const QString &text, const QString &separator)
{
    // Blank texts are skipped, so a caller can pass an optional condition that is empty without
    // leaving a stray separator. The first text stored gets the indent and no separator.
    if (text.trimmed().isEmpty())
        return;
    if (part.trimmed().isEmpty())
        part = QStringLiteral("    ") + text;
    else
        part += separator + text;
}

void TfwSQLQueryConstructor::AddSelect(const QString &text)
{
    addPart(m_select, text, QStringLiteral(", "));
}

void TfwSQLQueryConstructor::AddFrom(const QString &text)
{
    addPart(m_from, text, QStringLiteral(", "));
}

void TfwSQLQueryConstructor::AddWhere(const QString &text, const QString &conjunction)
{
    // "A = 1", then "B = 2" with OR, gives "A = 1 OR B = 2"; the first text's conjunction is
    // dropped. No parentheses are added, so a text with an OR of its own must bring them.
    addPart(m_where, text, QLatin1Char(' ') + conjunction + QLatin1Char(' '));
}

void TfwSQLQueryConstructor::AddGroupBy(const QString &text)
{
    addPart(m_group, text, QStringLiteral(", "));
}

void TfwSQLQueryConstructor::AddHaving(const QString &text)
{
    // Joined by a blank alone: a second text brings its own AND or OR.
    addPart(m_having, text, QStringLiteral(" "));
}

void TfwSQLQueryConstructor::AddOrderBy(const QString &text)
{
    addPart(m_order, text, QStringLiteral(", "));
}

QString TfwSQLQueryConstructor::GetSelectText() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString s = QStringLiteral("SELECT");
    if (m_distinct)
        s += QStringLiteral(" Distinct ");
    // 0 means no limit. TOP comes after Distinct, as the server's syntax requires.
    if (m_top != 0)
        s += QStringLiteral(" TOP ") + QString::number(m_top);
    s += crlf;
    s += (m_select.isEmpty() ? QStringLiteral("*") : m_select) + crlf;
    s += QStringLiteral("FROM") + crlf + m_from + crlf;
    // A clause without text loses its keyword too, since a bare WHERE is a syntax error. addPart
    // never stores a blank text, so isEmpty is test enough.
    if (!m_where.isEmpty())
        s += QStringLiteral("WHERE") + crlf + m_where + crlf;
    if (!m_group.isEmpty())
        s += QStringLiteral("GROUP BY") + crlf + m_group + crlf;
    if (!m_having.isEmpty())
        s += QStringLiteral("HAVING") + crlf + m_having + crlf;
    if (!m_order.isEmpty())
        s += QStringLiteral("ORDER BY") + crlf + m_order + crlf;
    return s;
}

} // namespace talvo
