#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

// Month layout of the calendar control: which day each cell shows, how many
// week rows a month takes and how the pixels are shared out.
namespace talvo {

// Weekday with Sunday = 1 ... Saturday = 7.
int CalendarWeekday(const QDate &date);
// The day number of column 0, row 0 less one week: cell (c, r), r >= 1,
// shows day c + offset + 7r - 7 of the month.
int CalendarOffset(int year, int month, int startOfWeek);
int CalendarCellDay(int offset, int column, int row);
// The real date of a cell (days of the neighbouring months included).
QDate CalendarCellDate(int year, int month, int startOfWeek, int column, int row);
// 5, or 6 when the sixth row still starts with a day of the month.
int CalendarWeeks(int year, int month, int startOfWeek);
// The cell showing a day of the month.
void CalendarCellOfDay(int year, int month, int startOfWeek, int day, int &column, int &row);
// Weekday index (0 = Sunday) of a column's header.
int CalendarHeaderWeekday(int startOfWeek, int column);

// Seven column widths: equal shares, the remainder one pixel each to the first columns.
std::vector<int> CalendarColumnWidths(int clientWidth, int lineWidth);
// Header height then one height per week; the remainder goes to the header.
std::vector<int> CalendarRowHeights(int clientHeight, int lineWidth, int headerHeight, int weeks);

// The view bar: the long month name capitalised, a blank and the year ("Marzo 2026").
QString CalendarViewCaption(const QDate &date);
// The years of the month and year menu: next year down to three years ago.
QList<int> CalendarMenuYears(const QDate &today);

} // namespace talvo
