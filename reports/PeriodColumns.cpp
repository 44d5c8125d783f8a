/*
 * Turns dates into text keys such as "2024/ 3" for a day, week, month, quarter or year, and turns
 * keys back into titles and date ranges. The same blank-padded form is built in SQL and in code,
 * so keys from the database can be compared with keys made here, and sorting them as text puts
 * them in time order. The last functions prepare a query grouped by line and period and then read
 * its rows line by line.
 */
#include "reports/PeriodColumns.h"

#include <QStringList>
#include <algorithm>

#include "framework/data/fwFilterParser.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwUtilsDates.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/core/FormatSettings.h"

namespace talvo::reports {

namespace {

// Year, part and day of a key, 0 where a piece is no number.
struct PeriodKeyParts {
    int year = 0;
    // Month, week or quarter, depending on the interval; 0 for a yearly key.
    int part = 0;
    int day = 0;
};

PeriodKeyParts partsOf(const QString &key)
{
    // Missing pieces read as empty text and become 0, and trimming removes the padding: "2024/ 3"
    // gives 2024, 3, 0.
    const QStringList pieces = key.split(u'/');
    const auto number = [&pieces](int i) { return pieces.value(i).trimmed().toInt(); };
    return {number(0), number(1), number(2)};
}

QString periodShortMonth(int month)
{
    // A month outside the list gives an empty name.
    return formatSettings().shortMonthNames.value(month - 1);
}

QString periodDotted(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yy"));
}

} // namespace

QString PeriodExpression(TPeriodInterval interval, const QString &date)
{
    // Str pads with blanks on the left, so March 2024 by months is "2024/ 3". A yearly key keeps
    // its slash: "2024/".
    const QString year = QStringLiteral("Str(DATEPART (yy , %1 ), 4) + '/'").arg(date);
    switch (interval) {
    case TPeriodInterval::Days:
        return year + QStringLiteral(" + Str(DATEPART ( mm , %1 ), 2) + '/' + Str(DATEPART ( dd , %1 ), 2)").arg(date);
    case TPeriodInterval::Weeks:
        return year + QStringLiteral(" + Str(DATEPART ( wk , %1 ), 2)").arg(date);
    case TPeriodInterval::Months:
        return year + QStringLiteral(" + Str(DATEPART ( mm , %1 ), 2)").arg(date);
    case TPeriodInterval::Quarters:
        return year + QStringLiteral(" + Str(DATEPART ( qq , %1 ), 2)").arg(date);
    case TPeriodInterval::Years:
        break;
    }
    return year;
}

// Rebuilds the key from its numbers, so "2024/3" and "2024/ 3" name the same column.
QString PeriodColumnName(const QString &key, TPeriodInterval interval)
{
    const PeriodKeyParts p = partsOf(key);
    if (interval == TPeriodInterval::Years)
        return QString::number(p.year) + u'/';
    QString name = QString::number(p.year) + u'/' + QString::asprintf("%2d", p.part);
    if (interval == TPeriodInterval::Days)
        name += u'/' + QString::asprintf("%2d", p.day);
    return name;
}

QString PeriodTitle(const QString &key, TPeriodInterval interval)
{
    const PeriodKeyParts p = partsOf(key);
    const QString year = QString::number(p.year);
    switch (interval) {
    case TPeriodInterval::Days: {
        const QDate date(p.year, p.part, p.day);
        if (!date.isValid())
            return PeriodColumnName(key, interval);
        // QDate numbers Monday 1 to Sunday 7, while the list of names starts at Sunday; the
        // remainder turns 7 into 0.
        return formatSettings().longDayNames.value(date.dayOfWeek() % 7) + u'\n' + periodDotted(date);
    }
    case TPeriodInterval::Weeks: {
        const QDate monday = MondayOfWeek(p.year, p.part);
        return periodDotted(monday) + u' ' + periodDotted(monday.addDays(6));
    }
    case TPeriodInterval::Months:
        return p.part >= 1 && p.part <= 12 ? year + u'\n' + periodShortMonth(p.part) : QString();
    case TPeriodInterval::Quarters:
        if (p.part < 1 || p.part > 4)
            return year + u'\n';
        // Quarter 2 runs from month 2 * 3 - 2 = 4 to month 6.
        return year + u'\n' + periodShortMonth(p.part * 3 - 2) + u'-' + periodShortMonth(p.part * 3);
    case TPeriodInterval::Years:
        break;
    }
    return year;
}

// On false the two dates may be invalid or half set, so the result has to be tested before they
// are used.
bool PeriodDateRange(const QString &key, TPeriodInterval interval, QDate &from, QDate &to)
{
    const PeriodKeyParts p = partsOf(key);
    switch (interval) {
    case TPeriodInterval::Days:
        from = to = QDate(p.year, p.part, p.day);
        break;
    case TPeriodInterval::Weeks:
        from = MondayOfWeek(p.year, p.part);
        to = from.addDays(6);
        break;
    case TPeriodInterval::Months:
        from = QDate(p.year, p.part, 1);
        // The month is validated through its first day before its last day is asked for.
        to = from.isValid() ? LastDayOfMonth(p.year, p.part) : QDate();
        break;
    case TPeriodInterval::Quarters:
        from = p.part >= 1 && p.part <= 4 ? QDate(p.year, p.part * 3 - 2, 1) : QDate();
        to = from.isValid() ? LastDayOfMonth(p.year, p.part * 3) : QDate();
        break;
    case TPeriodInterval::Years:
        from = QDate(p.year, 1, 1);
        to = QDate(p.year, 12, 31);
        break;
    }
    // A year that is no number reads as 0, and QDate accepts negative years, so the year is tested
    // too.
    return from.isValid() && to.isValid() && p.year > 0;
}

QString PeriodKeyOfDate(const QDate &date, TPeriodInterval interval)
{
    const QString year = QString::number(date.year()) + u'/';
    // The same width of two as Str in PeriodExpression; without the padding, keys would not match
    // those from the database.
    const auto two = [](int n) { return QString::asprintf("%2d", n); };
    switch (interval) {
    case TPeriodInterval::Days:
        return year + two(date.month()) + u'/' + two(date.day());
    case TPeriodInterval::Weeks:
        return year + two(MondayWeekOfYear(date));
    case TPeriodInterval::Months:
        return year + two(date.month());
    case TPeriodInterval::Quarters:
        // May gives (5 - 1) / 3 + 1 = 2.
        return year + two((date.month() - 1) / 3 + 1);
    case TPeriodInterval::Years:
        break;
    }
    return year;
}

// Without ranges the keys all count as current. With them a period belongs to a range even if the
// range covers part of it: one starting on 15 March takes in the whole of "2024/ 3" by months.
TPeriodKeyLists SplitPeriodKeys(const QStringList &keys, TPeriodInterval interval, bool ranged, const QDate &from,
    const QDate &to, const QDate &compFrom, const QDate &compTo)
{
    TPeriodKeyLists out;
    if (!ranged) {
        out.current = keys;
    } else {
        const QString fromA = PeriodKeyOfDate(from, interval);
        const QString toA = PeriodKeyOfDate(to, interval);
        const QString fromB = PeriodKeyOfDate(compFrom, interval);
        const QString toB = PeriodKeyOfDate(compTo, interval);
        for (const QString &key : keys) {
            // Text comparison works because a blank sorts before digits: "2024/ 9" comes before
            // "2024/10". The two tests are independent, so overlapping ranges put a key in both
            // lists.
            if (key >= fromA && key <= toA)
                out.current << key;
            if (key >= fromB && key <= toB)
                out.comparison << key;
        }
    }
    for (QStringList *list : {&out.current, &out.comparison}) {
        // Sorting first is needed because unique drops only neighbouring duplicates.
        std::sort(list->begin(), list->end());
        list->erase(std::unique(list->begin(), list->end()), list->end());
    }
    return out;
}

QDate PeriodYearBefore(const QDate &date)
{
    // QDate moves 29 February to 28 February of a common year.
    return date.isValid() && date.year() > 1900 ? date.addYears(-1) : QDate();
}

QString PeriodKeyYearBefore(const QString &key)
{
    const qsizetype slash = key.indexOf(u'/');
    if (slash < 0)
        return key;
    // Everything from the slash on is kept, padding included: "2024/ 3" becomes "2023/ 3".
    return QString::number(key.left(slash).trimmed().toInt() - 1) + key.mid(slash);
}

bool TPeriodRanges::Ranged() const
{
    // Depends on the comparison dates alone, and both ends must be set.
    return compFrom.isValid() && compTo.isValid();
}

TPeriodRanges PeriodRangesOf(const QString &periodo, bool comparing)
{
    TPeriodRanges out;
    if (periodo.trimmed().isEmpty())
        return out;
    out.filter = ResolvePeriodName(periodo.trimmed());
    ParseDateRangeText(out.filter, out.from, out.to);
    if (comparing) {
        // An open end stays open in the comparison: its date is invalid and is written as nothing
        // beside the dots, after the bar that separates the two ranges.
        out.compFrom = PeriodYearBefore(out.from);
        out.compTo = PeriodYearBefore(out.to);
        out.filter += u'|' + (out.compFrom.isValid() ? DateToStr(out.compFrom) : QString()) + QStringLiteral("..")
            + (out.compTo.isValid() ? DateToStr(out.compTo) : QString());
    }
    return out;
}

void GroupPeriodRowsByLine(TfwQueryMaker &maker, const TfwQueryCols &viewGroups, const QString &keyTable,
    const QString &keyField, const QString &periodName, const QString &periodExpression, TfwQueryOrder &viewOrder)
{
    // SQL wants the plain selected columns in the grouping, so they are added after the view's
    // groups, the line key and the period; groupBy skips those already there.
    maker.Group().Clear();
    const auto groupBy = [&maker](const QString &table, const QString &field) {
        if (!maker.Group().Find(table, field))
            maker.Group().Add(table, field);
    };
    for (const auto &g : viewGroups)
        groupBy(g->TableName, g->FieldName);
    groupBy(keyTable, keyField);
    maker.Group().AddExpression(periodName, periodExpression);
    for (const auto &c : maker.Cols()) {
        // Aggregates are not grouped, the period is already grouped by its expression, and other
        // expressions have no table column to group by.
        if (c->Aggregate || c->FieldName == periodName || c->ColType() == qcExpression)
            continue;
        groupBy(c->TableName, c->FieldName);
    }
    // The view's own order is handed to the caller before it is cleared.
    viewOrder.Assign(maker.Order());
    maker.Order().Clear();
    // Ordering by groups, key and period keeps the rows of a line together, as FoldLineRows needs.
    for (const auto &g : viewGroups)
        maker.Order().Add(g->TableName, g->FieldName);
    maker.Order().Add(keyTable, keyField);
    maker.Order().Add(QString(), periodName);
}

// Starts at the current row and passes on period and value until the key changes or the rows end.
// If a field is missing, nothing is read and the cursor stays put.
void FoldLineRows(dataset::DataSet &rows, const QString &keyField, const QString &key, const QString &periodField,
    const QString &valueField, const std::function<void(const QString &period, const Currency &value)> &add)
{
    dataset::Field *k = rows.FindField(keyField);
    dataset::Field *period = rows.FindField(periodField);
    dataset::Field *value = rows.FindField(valueField);
    if (!k || !period || !value)
        return;
    while (!rows.Eof()) {
        if (k->AsString() != key) {
            // The next line starts at this row.
            rows.Prior();
            // Stepping back leaves the cursor on the row before the new line, so a caller that
            // then moves forward lands on its first row instead of skipping it.
            return;
        }
        add(period->AsString(), value->AsCurrency());
        rows.Next();
    }
}

} // namespace talvo::reports
