#include <gtest/gtest.h>

#include "framework/forms/core/fwCalendarRules.h"
#include "platform/core/FormatSettings.h"

using namespace talvo;

TEST(CalendarLayout, FirstDayCellAndWeekRowsPerMonth)
{
    struct Case {
        int year, month, startOfWeek;
        int firstColumn; // column of day 1 in row 1
        int weeks;
    };
    const Case cases[] = {
        {2026, 6, 1, 0, 5}, // 1 June 2026 is a Monday: first cell with Monday first
        {2026, 6, 0, 1, 5},
        {2026, 3, 1, 6, 6}, // 1 March 2026 is a Sunday: last cell of the first row, 31 days need a sixth row
        {2026, 3, 0, 0, 5}, {2026, 2, 0, 0, 5}, // non-leap February from the first column: still five rows
        {2021, 2, 1, 0, 5}, {2026, 8, 1, 5, 6}, // Saturday 1st, 31 days
        {2026, 8, 0, 6, 6}, {2026, 11, 1, 6, 6}, // Sunday 1st, 30 days
        {2024, 2, 1, 3, 5}, // leap February from Thursday
    };
    for (const Case &c : cases) {
        int column = -1;
        int row = -1;
        CalendarCellOfDay(c.year, c.month, c.startOfWeek, 1, column, row);
        EXPECT_EQ(column, c.firstColumn) << c.year << "-" << c.month << " sow " << c.startOfWeek;
        EXPECT_EQ(row, 1) << c.year << "-" << c.month;
        EXPECT_EQ(CalendarWeeks(c.year, c.month, c.startOfWeek), c.weeks) << c.year << "-" << c.month;
        EXPECT_EQ(CalendarCellDate(c.year, c.month, c.startOfWeek, column, row), QDate(c.year, c.month, 1));
    }
}

TEST(CalendarLayout, NeighbouringMonthsFillTheFirstAndLastRows)
{
    // March 2026, Monday first: the first row starts on Monday 23 February.
    EXPECT_EQ(CalendarCellDate(2026, 3, 1, 0, 1), QDate(2026, 2, 23));
    EXPECT_EQ(CalendarCellDate(2026, 3, 1, 6, 6), QDate(2026, 4, 5));
    EXPECT_EQ(CalendarOffset(2026, 3, 1), -5);
    EXPECT_EQ(CalendarHeaderWeekday(1, 6), 0); // Sunday last
    EXPECT_EQ(CalendarHeaderWeekday(0, 0), 0);
}

TEST(CalendarLayout, RemainderPixelsGoToTheFirstColumnsAndTheHeader)
{
    EXPECT_EQ(CalendarColumnWidths(6 + 7 * 30 + 3, 1), std::vector<int>({31, 31, 31, 30, 30, 30, 30}));
    EXPECT_EQ(CalendarRowHeights(15 + 5 + 5 * 40 + 4, 1, 15, 5), std::vector<int>({19, 40, 40, 40, 40, 40}));
    EXPECT_EQ(CalendarRowHeights(15 + 6 + 6 * 20, 1, 15, 6), std::vector<int>({15, 20, 20, 20, 20, 20, 20}));
}

TEST(CalendarMenus, ViewCaptionAndYears)
{
    setFormatSettings(FormatSettings::spanish());
    EXPECT_EQ(CalendarViewCaption(QDate(2026, 3, 5)), "Marzo 2026");
    EXPECT_EQ(CalendarViewCaption(QDate(2026, 9, 1)), "Septiembre 2026");
    EXPECT_EQ(CalendarMenuYears(QDate(2026, 6, 1)), QList<int>({2027, 2026, 2025, 2024, 2023}));
}
