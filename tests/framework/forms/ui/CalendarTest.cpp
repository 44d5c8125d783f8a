/*
 * Drives a calendar widget through its setters and through simulated mouse clicks, and checks the
 * selected date, the layout of the weeks and the events fired. Each test starts on 15 April 2026
 * with Spanish format settings. Row 0 of the grid is the header, so the days begin in row 1.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "framework/forms/ui/fwCalendar.h"
#include "platform/core/FormatSettings.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;

namespace {

class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setFormatSettings(FormatSettings::spanish());
        cal.resize(7 * 40 + 6, 15 + 6 * 30 + 6);
        cal.SetCalendarDate(QDate(2026, 4, 15));
        // Attached after the starting date is set, so the counter begins at zero for the test's
        // own changes.
        cal.OnChange = [this](TfwCalendar *) { ++changes; };
    }
    // Sends a press and a release straight to the widget at the middle of the cell. The release
    // reports no button as still held, as a real one does.
    void click(int column, int row)
    {
        const QPoint at = cal.CellRect(column, row).center();
        QMouseEvent press(
            QEvent::MouseButtonPress, at, cal.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&cal, &press);
        QMouseEvent release(
            QEvent::MouseButtonRelease, at, cal.mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&cal, &release);
    }

    TfwCalendar cal;
    int changes = 0;
};

} // namespace

TEST_F(CalendarTest, OutOfRangeAndEqualPartsAreIgnored)
{
    cal.SetMonth(13);
    cal.SetMonth(0);
    cal.SetDay(31); // April has 30 days
    cal.SetDay(15);
    cal.SetYear(0);
    EXPECT_EQ(cal.CalendarDate(), QDate(2026, 4, 15));
    EXPECT_EQ(changes, 0);
    // Refused and unchanged values leave the flag alone; the first accepted day, 30, clears it.
    EXPECT_TRUE(cal.UseCurrentDate);
    cal.SetDay(30);
    EXPECT_EQ(cal.CalendarDate(), QDate(2026, 4, 30));
    EXPECT_EQ(changes, 2); // the date change, then once more
    EXPECT_FALSE(cal.UseCurrentDate);
}

TEST_F(CalendarTest, MonthsMoveToTheFirstDayAndANullDateIsToday)
{
    cal.SetCalendarDate(QDate(2026, 1, 31));
    cal.NextMonth();
    EXPECT_EQ(cal.CalendarDate(), QDate(2026, 2, 1));
    EXPECT_EQ(cal.Weeks(), 5);
    cal.PrevMonth();
    EXPECT_EQ(cal.CalendarDate(), QDate(2026, 1, 1));
    cal.SetCalendarDate(QDate());
    EXPECT_EQ(cal.CalendarDate(), QDate::currentDate());
}

TEST_F(CalendarTest, HeaderNamesFollowTheStartOfWeek)
{
    cal.SetStartOfWeek(1);
    EXPECT_EQ(cal.HeaderText(0), formatSettings().shortDayNames.at(1));
    EXPECT_EQ(cal.HeaderText(6), formatSettings().shortDayNames.at(0));
    cal.SetLongDayNames(true);
    EXPECT_EQ(cal.HeaderText(0), formatSettings().longDayNames.at(1));
    // 1 March 2026 is a Sunday. In a week that starts on Monday it stands alone in the last column
    // of row 1, and the remaining 30 days need five more rows, which makes six.
    cal.SetCalendarDate(QDate(2026, 3, 1));
    EXPECT_EQ(cal.Weeks(), 6);
    EXPECT_EQ(cal.CellDate(6, 1), QDate(2026, 3, 1));
}

TEST_F(CalendarTest, ASecondClickOnTheSelectedDayFiresCellDown)
{
    QWidget host;
    cal.setParent(&host);
    host.show();
    host.activateWindow();
    talvo::test::settle();
    int downs = 0;
    cal.OnCellDown = [&](TfwCalendar *, int, int, const QRect &) { ++downs; };
    int column = 0;
    int row = 0;
    cal.SelectedCell(column, row);
    // Moves to the neighbouring column but stays inside the row, whose columns run from 0 to 6.
    // The first click on another day only selects it.
    click(column + 1 > 6 ? column - 1 : column + 1, row); // another day: selects it
    EXPECT_EQ(downs, 0);
    EXPECT_NE(cal.CalendarDate(), QDate(2026, 4, 15));
    cal.SelectedCell(column, row);
    click(column, row);
    EXPECT_EQ(downs, 1);
    // The calendar is a member of the fixture, not allocated on the heap. A parent widget deletes
    // its children, so it has to be detached before the host goes out of scope.
    cal.setParent(nullptr);
}

TEST_F(CalendarTest, ReadOnlyRefusesTheUsersSelection)
{
    cal.ReadOnly = true;
    // The first cell of the first week cannot be the 15th, so an accepted click would show as a
    // changed date.
    click(0, 1);
    EXPECT_EQ(cal.CalendarDate(), QDate(2026, 4, 15));
}
