/*
 * Does the date and pixel arithmetic of a month grid without keeping any state. One number per
 * month, the offset, links days and cells: the functions from cell to day, from day to cell and
 * for the count of weeks all start from it. Row 0 is the header, so days begin in row 1.
 */
#include "framework/forms/core/fwCalendarRules.h"

#include <algorithm>

#include "framework/util/fwUtilsTexts.h"
#include "platform/core/FormatSettings.h"

namespace talvo {

int CalendarWeekday(const QDate &date)
{
    return date.dayOfWeek() % 7 + 1; // Qt: Monday 1 ... Sunday 7
}

int CalendarOffset(int year, int month, int startOfWeek)
{
    const int d = CalendarWeekday(QDate(year, month, 1));
    // Adding 7 before the second remainder keeps the result in 0 to 6 when d is less than
    // startOfWeek.
    const int a = ((d - startOfWeek) % 7 + 7) % 7;
    // A value of 1 puts day 1 in column 0. A value of 0 means the last column, hence -5: March
    // 2026 with weeks from Monday has d = 1 and offset -5, so cell (6, 1) shows 1.
    return a == 0 ? -5 : 2 - a;
}

int CalendarCellDay(int offset, int column, int row)
{
    return column + offset + 7 * row - 7;
}

QDate CalendarCellDate(int year, int month, int startOfWeek, int column, int row)
{
    const int n = CalendarCellDay(CalendarOffset(year, month, startOfWeek), column, row);
    // Numbers below 1 or past the month's end run into its neighbours: -5 in March 2026 gives 23
    // February.
    return QDate(year, month, 1).addDays(n - 1);
}

int CalendarWeeks(int year, int month, int startOfWeek)
{
    const int firstOfSixth = CalendarCellDay(CalendarOffset(year, month, startOfWeek), 0, 6);
    return firstOfSixth <= QDate(year, month, 1).daysInMonth() ? 6 : 5;
}

void CalendarCellOfDay(int year, int month, int startOfWeek, int day, int &column, int &row)
{
    // Not negative for a real day, as the offset is at most 1.
    const int index = day - CalendarOffset(year, month, startOfWeek); // column + 7 * (row - 1)
    column = index % 7;
    row = index / 7 + 1;
}

int CalendarHeaderWeekday(int startOfWeek, int column)
{
    return ((startOfWeek + column) % 7 + 7) % 7;
}

std::vector<int> CalendarColumnWidths(int clientWidth, int lineWidth)
{
    const int usable = std::max(0, clientWidth - 6 * lineWidth);
    std::vector<int> widths(7, usable / 7);
    for (int i = 0; i < usable % 7; ++i)
        ++widths[size_t(i)];
    return widths;
}

std::vector<int> CalendarRowHeights(int clientHeight, int lineWidth, int headerHeight, int weeks)
{
    // The divisor `weeks` must not be 0; CalendarWeeks gives 5 or 6.
    const int usable = std::max(0, clientHeight - weeks * lineWidth - headerHeight);
    std::vector<int> heights(size_t(weeks) + 1, usable / weeks);
    heights[0] = headerHeight + usable % weeks;
    return heights;
}

QString CalendarViewCaption(const QDate &date)
{
    return CapitalizeFirst(formatSettings().longMonthNames.value(date.month() - 1)) + QStringLiteral(" ")
        + QString::number(date.year());
}

QList<int> CalendarMenuYears(const QDate &today)
{
    QList<int> years;
    for (int y = today.year() + 1; y >= today.year() - 3; --y)
        years << y;
    return years;
}

} // namespace talvo
