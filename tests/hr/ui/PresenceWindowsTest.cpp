// The presence calendar offscreen at 1280x800, its colours read back from a
// grab; the day action opening the presence card with the day's key; the
// mass absence change's refusals and its run over the ticked employees.
#include <QImage>
#include <QPixmap>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwCalendar.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/dmPersonal.h"
#include "hr/ui/HrArea.h"
#include "hr/ui/kvPE009.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/PresenceBuilders.h"

namespace talvo::hr {
namespace {

// Drives the presence calendar and the mass absence change against one database, with the message
// boxes answered by script. The fixture leaves employee 1 on schedule GEN with a work week, and
// each test adds the presence days, reasons or employees it needs. The calendar test asks the
// widget where a date is drawn and reads pixels of a grab there. The mass change test ticks
// employees, fills in the options and compares the boxes raised and the rows written.
class PresenceWindowsTest : public test::AreaWindowTest<PresenceWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<PresenceWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("hr_presence_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        // The database is opened once for the suite, so rows of an earlier test would still be
        // there, and the row count at the end of the mass change would be wrong.
        test::clearPersonnel(*s_db);
        test::writeWorkWeek(*s_db);
        test::writeEmployee(*s_db, {.code = 1, .schedule = QStringLiteral("GEN")});
    }
    // The grabbed calendar and the rectangle of `date` in it.
    static QRect cellOf(TfwCalendar *calendar, const QDate &date)
    {
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 7; ++column)
                if (calendar->CellDate(column, row) == date)
                    return calendar->CellRect(column, row);
        // For a date not on show the null rectangle makes fillOf read at (-4, -4), outside the
        // image, which gives an invalid colour.
        return {};
    }
    // The fill low in the cell, below any text.
    static QColor fillOf(const QImage &image, const QRect &cell)
    {
        return image.pixelColor(cell.left() + cell.width() - 4, cell.bottom() - 3);
    }
    static bool hasRedText(const QImage &image, const QRect &cell)
    {
        // Scans the 21 by 16 pixels at the cell's top left. The limits let smoothed glyph edges
        // count as red but none of the fills compared below: the light green has red 210, but its
        // green is 255.
        for (int y = cell.top(); y < cell.top() + 16; ++y)
            for (int x = cell.left(); x < cell.left() + 21; ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 90 && c.blue() < 90)
                    return true;
            }
        return false;
    }
};

TEST_F(PresenceWindowsTest, CalendarPaintsEachDayByItsPresence)
{
    // March 2026 is in the past: Monday 2 complete, Tuesday 3 short, Wednesday
    // 4 without record, Saturday 7 not a working day.
    test::writePresenceDay(*s_db, {.date = QStringLiteral("2026-03-02"), .present = "7", .absent = "1"});
    test::writePresenceDay(*s_db, {.date = QStringLiteral("2026-03-03"), .present = "7"});
    // Two months ahead stays in the future whenever the test runs. addMonths falls back to the
    // last day of a shorter month, so 31 December gives the end of February.
    const QDate future = QDate::currentDate().addMonths(2);
    test::writePresenceDay(*s_db, {.date = future.toString(Qt::ISODate)});
    auto *w = open<TkvPE009>(QStringLiteral("TkvPE009"), 1);
    w->resize(1000, 700);
    w->SetCalendarDate(QDate(2026, 3, 10));
    TfwCalendar *calendar = w->Calendar();
    QImage image = calendar->grab().toImage();
    EXPECT_EQ(fillOf(image, cellOf(calendar, QDate(2026, 3, 2))), QColor(0xD2, 0xFF, 0xD2));
    EXPECT_EQ(fillOf(image, cellOf(calendar, QDate(2026, 3, 3))), QColor(0xFF, 0xFF, 0x80));
    // A past working day without a record gets the same yellow as a short one.
    EXPECT_EQ(fillOf(image, cellOf(calendar, QDate(2026, 3, 4))), QColor(0xFF, 0xFF, 0x80));
    const QRect saturday = cellOf(calendar, QDate(2026, 3, 7));
    // Saturday has no record either, so a fill other than yellow shows that a day off is not taken
    // for a missing one.
    EXPECT_NE(fillOf(image, saturday), QColor(0xFF, 0xFF, 0x80));
    EXPECT_TRUE(hasRedText(image, saturday));
    EXPECT_FALSE(hasRedText(image, cellOf(calendar, QDate(2026, 3, 4))));

    w->SetCalendarDate(future);
    // The earlier grab still shows March, so the calendar is grabbed again before the new cell is
    // read.
    image = calendar->grab().toImage();
    EXPECT_EQ(fillOf(image, cellOf(calendar, future)), QColor(0xFF, 0xD9, 0xB3));
}

// Two employees ticked; the refusals stop before the question, the answer
// No writes nothing and Yes writes the working days of both.
TEST_F(PresenceWindowsTest, MassChangeRefusesBeforeAskingThenWritesTheTickedEmployees)
{
    test::writeEmployee(*s_db, {.code = 2, .name = QStringLiteral("Blas"), .schedule = QStringLiteral("GEN")});
    test::writeAbsenceReason(*s_db, {});
    auto *w = open<TkvPE040>(QStringLiteral("TkvPE040"));
    w->Run();
    w->SelectAll();
    ASSERT_EQ(w->SelectedEmployees(), (QList<int> {1, 2}));
    const auto set = [w](const char *reason, const char *period) {
        w->Options()->FindField(QStringLiteral("Motivo"))->SetValue(QString::fromUtf8(reason));
        w->Options()->FindField(QStringLiteral("Periodo"))->SetValue(QString::fromUtf8(period));
        w->Options()->FindField(QStringLiteral("Horas"))->SetValue(6);
    };
    // The first case has no period at all, the second a start without an end. The reason and the
    // hours are filled in both, so the period is what stops them.
    const struct {
        const char *reason, *period, *message;
    } refused[] {{"MED", "", "Debe Indicar el Periodo de la Ausencia"},
        {"MED", "02/03/2026..", "El periodo debe tener fecha inicial y final."}};
    for (const auto &c : refused) {
        set(c.reason, c.period);
        try {
            w->Finish();
            ADD_FAILURE() << c.period;
        } catch (const EStop &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message)) << c.period;
        }
        // The boxes add up over the loop, so an empty list also covers the cases before.
        EXPECT_TRUE(boxes.messages.isEmpty()) << c.period;
    }
    set("MED", "02/03/2026..08/03/2026");
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->Finish();
    ASSERT_EQ(boxes.texts(), QStringList {QStringLiteral("¿Confirma el Cambio Masivo?")});
    EXPECT_TRUE(test::presenceRows(*s_db).isEmpty());

    w->Run();
    w->SelectAll();
    set("MED", "02/03/2026..08/03/2026");
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->Finish();
    EXPECT_EQ(boxes.texts().constLast(), QStringLiteral("Proceso Finalizado."));
    // Two employees by five working days, Monday 2 to Friday 6. Saturday 7 and Sunday 8 are in the
    // period but give no row.
    EXPECT_EQ(test::presenceRows(*s_db).size(), 10);
}

} // namespace
} // namespace talvo::hr
