#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace talvo {

// A name as it is written into SQL: bracketed when it holds a blank.
QString SqlName(const QString &name);

// SQL Server literals for the statements the data layer writes by hand.
// A null date or date-time stands for day 0 (30 December 1899), the value the
// callers use for "no date".
QString SqlDateTimeLiteral(const QDateTime &value);
QString SqlDateTimeLiteral(const QDate &value); // midnight of that day
// The inclusive upper bound of a day: " 23:59:59.99" (990 ms after 23:59:59).
QString SqlEndOfDayLiteral(const QDate &value);
QString SqlEndOfDayLiteral(const QDateTime &value); // the time of day is ignored
QString SqlDateTimeLiteralNoMs(const QDateTime &value);
QString SqlBetween(const QString &fieldExpr, const QDateTime &fromDate, const QDate &toDate);
QString SqlBetween(const QString &fieldExpr, const QDate &fromDate, const QDate &toDate);
// Half-open when only one end is given; a BETWEEN otherwise (also when both
// are day 0, or before it).
QString SqlDateRangeCondition(const QString &fieldExpr, const QDate &fromDate, const QDate &toDate);
// Shortest text of the value (15 significant digits) with a point, whatever
// the locale. Throws std::invalid_argument for infinities and NaN, which have
// no SQL literal.
QString SqlFloatLiteral(double value);

// Keeps the clauses of one SELECT apart and joins them in a fixed layout:
// every keyword on a line of its own, every body on the next line indented by
// four blanks, CR LF line ends.
class TfwSQLQueryConstructor final {
public:
    TfwSQLQueryConstructor() = default;

    void Clear();
    void AddSelect(const QString &text);
    void AddFrom(const QString &text);
    void AddWhere(const QString &text, const QString &conjunction);
    void AddGroupBy(const QString &text);
    void AddHaving(const QString &text);
    void AddOrderBy(const QString &text);

    int Top() const { return m_top; }
    void SetTop(int top) { m_top = top; }
    bool Distinct() const { return m_distinct; }
    void SetDistinct(bool distinct) { m_distinct = distinct; }

    QString GetSelectText() const;

private:
    static void addPart(QString &part, const QString &text, const QString &separator);

    QString m_select;
    QString m_from;
    QString m_where;
    QString m_group;
    QString m_having;
    QString m_order;
    int m_top = 0;
    bool m_distinct = false;
};

} // namespace talvo
