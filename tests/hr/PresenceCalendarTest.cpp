// The presence calendar's colour rule and the mass absence change on
// PostgreSQL: working days only, existing rows keep their present hours,
// the shifts and half hours of "Horas" capped at the day, all or nothing.
#include "framework/data/fwExceptions.h"
#include "hr/PresenceCalendar.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/PresenceBuilders.h"

namespace talvo::hr {
namespace {

// Hours are written as text with a decimal point, so 7.5 reaches Currency without a double in
// between and can be compared exactly.
Currency calendarHours(const char *text)
{
    return Currency::parse(QLatin1String(text));
}

// The texts follow the order scheduled, present, absent; the reason keeps its default until a test
// sets it.
TPresenceDayRow dayRow(const char *scheduled, const char *present, const char *absent)
{
    TPresenceDayRow row;
    row.scheduled = calendarHours(scheduled);
    row.present = calendarHours(present);
    row.absent = calendarHours(absent);
    return row;
}

TEST(PresenceCalendarCells, ColourOfEachKindOfDay)
{
    // Today is an argument of PresenceDayCell, so the cases do not depend on the clock.
    const QDate today(2026, 3, 11);
    const QColor green(0xD2, 0xFF, 0xD2), yellow(0xFF, 0xFF, 0x80), orange(0xFF, 0xD9, 0xB3), red(255, 0, 0);
    THorariosDia working;
    working.Encontrado = true;
    working.Tipo = dkLaboral;
    THorariosDia nonWorking = working;
    nonWorking.Tipo = dkNoLaboral;
    // 7 present and 1 absent account for the 8 scheduled hours; without the absent hour, one stays
    // open.
    const TPresenceDayRow complete = dayRow("8", "7", "1");
    const TPresenceDayRow shortDay = dayRow("8", "7", "0");
    // The date counts as well as the hours: the same complete row is green up to today and orange
    // tomorrow. Without a row, yesterday is yellow but today stays uncoloured. An invalid QColor()
    // means that the cell leaves that colour unset.
    const struct {
        const char *name;
        THorariosDia day;
        std::optional<TPresenceDayRow> row;
        QDate date;
        QColor background, number;
    } cases[] {
        {"past, complete", working, complete, today.addDays(-1), green, Qt::black},
        {"today, complete", working, complete, today, green, Qt::black},
        {"past, short", working, shortDay, today.addDays(-1), yellow, Qt::black},
        {"future with a row", working, complete, today.addDays(1), orange, Qt::black},
        {"past without a row", working, std::nullopt, today.addDays(-1), yellow, QColor()},
        {"today without a row", working, std::nullopt, today, QColor(), QColor()},
        {"non-working without a row", nonWorking, std::nullopt, today.addDays(-1), QColor(), red},
    };
    for (const auto &c : cases) {
        const TPresenceDayCell cell = PresenceDayCell(c.day, c.row, c.date, today);
        EXPECT_EQ(cell.background, c.background) << c.name;
        EXPECT_EQ(cell.dayNumber, c.number) << c.name;
    }
    TPresenceDayRow reason = dayRow("8", "0", "8");
    reason.reason = QStringLiteral(" MED ");
    EXPECT_EQ(PresenceDayCell(working, reason, today, today).text, QStringLiteral("MED"));
    // The table above holds its days by value, so this change does not reach its cases.
    nonWorking.DescripcionFiesta = QStringLiteral("Reyes");
    const TPresenceDayCell holiday = PresenceDayCell(nonWorking, std::nullopt, today, today);
    EXPECT_EQ(holiday.holiday, QStringLiteral("Reyes"));
    EXPECT_EQ(holiday.holidayColor, red);
}

TEST(MassAbsenceHours, ItemsShiftsAndTheCap)
{
    const QStringList items = MassAbsenceHoursItems();
    // One whole-day item, two shifts and fourteen half-hour steps make 17. From item 3 on the
    // hours are (item - 2) / 2, so item 9 is 3:30 and item 16 is 7:00. The assertion stops the
    // test before at(16) could run past a shorter list.
    ASSERT_EQ(items.size(), 17);
    EXPECT_EQ(items.at(1), QStringLiteral("1ª Jornada"));
    EXPECT_EQ(items.at(3), QStringLiteral("0:30 Horas"));
    EXPECT_EQ(items.at(16), QStringLiteral("7:00 Horas"));
    // The shifts last 4 and 3.5 hours, which add up to the day's 7.5.
    THorariosDia split;
    split.HoraEntrada1 = {9, 0};
    split.HoraSalida1 = {13, 0};
    split.HoraEntrada2 = {15, 0};
    split.HoraSalida2 = {18, 30};
    split.TotalHoras = calendarHours("7.5");
    // The second shift's times keep their defaults, and item 2 must then give 0 hours.
    THorariosDia morning;
    morning.HoraEntrada1 = {9, 0};
    morning.HoraSalida1 = {13, 0};
    morning.TotalHoras = calendarHours("4");
    const struct {
        const char *name;
        const THorariosDia &day;
        int item;
        const char *hours;
    } cases[] {{"whole day", split, 0, "7.5"}, {"first shift", split, 1, "4"}, {"second shift", split, 2, "3.5"},
        {"empty second shift", morning, 2, "0"}, {"0:30", split, 3, "0.5"}, {"3:30", split, 9, "3.5"},
        {"7:00 on 7.5", split, 16, "7"}, {"7:00 on 4 is capped", morning, 16, "4"}};
    for (const auto &c : cases)
        EXPECT_EQ(MassAbsenceHours(c.item, c.day), calendarHours(c.hours)) << c.name;
}

class MassAbsenceTest : public test::DataConnectionTest<MassAbsenceTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("hr_mass_absence")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // The database is shared by the whole suite, so each test first clears what the one before
        // it left.
        test::clearPersonnel(*s_db);
        test::writeWorkWeek(*s_db);
        test::writeAbsenceReason(*s_db, {});
        for (int code : {1, 2, 3})
            test::writeEmployee(*s_db, {.code = code, .schedule = QStringLiteral("GEN")});
    }
    // The hours argument is an index into MassAbsenceHoursItems, not a number of hours: 0 is the
    // whole day, 2 the second shift and 16 is 7:00.
    void apply(const QList<int> &employees, int hours, const QString &comment = QStringLiteral("Cita"))
    {
        TMassAbsenceWriter writer(m_conn.get(), SessionContext());
        writer.Apply(employees,
            {.reason = QStringLiteral("MED"),
                .from = QDate(2026, 3, 2),
                .to = QDate(2026, 3, 8),
                .hours = hours,
                .comment = comment});
    }
};

// Monday 2 to Sunday 8 March 2026: five working days; Wednesday had a row.
TEST_F(MassAbsenceTest, AWeekWritesItsWorkingDaysAndKeepsExistingPresentHours)
{
    test::writePresenceDay(*s_db, {.date = QStringLiteral("2026-03-04"), .present = "5", .absent = "3"});
    int steps = 0;
    QStringList tasks;
    TMassAbsenceWriter writer(m_conn.get(), SessionContext());
    writer.task = [&tasks](const QString &alias) { tasks << alias; };
    writer.step = [&steps] { ++steps; };
    // Item 6 stands for (6 - 2) / 2 = 2 hours. A new day of 8 hours gets 6 present and 2 absent.
    // Wednesday keeps its 5 present hours while its 3 absent hours become 2, so its figures add up
    // to 7.
    writer.Apply({1},
        {.reason = QStringLiteral("MED"),
            .from = QDate(2026, 3, 2),
            .to = QDate(2026, 3, 8),
            .hours = 6,
            .comment = QStringLiteral("Cita")});
    EXPECT_EQ(test::presenceRows(*s_db),
        (QStringList {QStringLiteral("1|2026-03-02|0|8.00|6.00|2.00|0.00|MED|Cita"),
            QStringLiteral("1|2026-03-03|0|8.00|6.00|2.00|0.00|MED|Cita"),
            QStringLiteral("1|2026-03-04|0|8.00|5.00|2.00|0.00|MED|Cita"),
            QStringLiteral("1|2026-03-05|0|8.00|6.00|2.00|0.00|MED|Cita"),
            QStringLiteral("1|2026-03-06|0|8.00|6.00|2.00|0.00|MED|Cita")}));
    EXPECT_EQ(tasks, QStringList {QStringLiteral("Ana ")});
    // The step is counted per employee, not per day: five days written, one step.
    EXPECT_EQ(steps, 1);
}

TEST_F(MassAbsenceTest, ShiftsAndHalfHoursOnShortDays)
{
    // Employee 2 works mornings of 4 hours with no second shift.
    test::writeSchedule(*s_db,
        {.code = QStringLiteral("MAN"),
            .days = {{.day = 1, .out1 = QStringLiteral("1300"), .hours = QStringLiteral("4")}}});
    // MAN has a day row for Monday only, so the same week now yields a single row for this
    // employee.
    s_db->exec(QStringLiteral("UPDATE RHEmpleados SET Horario = 'MAN' WHERE Codigo = 2"));
    // With no second shift the absence is 0 hours, yet the day is still written, with its 4 hours
    // present and the reason set.
    apply({2}, 2, QString());
    EXPECT_EQ(test::presenceRows(*s_db), QStringList {QStringLiteral("2|2026-03-02|0|4.00|4.00|0.00|0.00|MED|")});
    // An existing row would keep its 4 present hours, so it has to go before the next change can
    // show 0.
    s_db->exec(QStringLiteral("DELETE FROM RHPresencia"));
    // Item 16 asks for 7 hours and is capped at the 4 of the day, which leaves nothing present.
    apply({2}, 16);
    EXPECT_EQ(test::presenceRows(*s_db), QStringList {QStringLiteral("2|2026-03-02|0|4.00|0.00|4.00|0.00|MED|Cita")});
}

// The third employee does not exist: the two before it keep nothing.
TEST_F(MassAbsenceTest, AFailureLeavesNothingWritten)
{
    // Employee 99 comes last on purpose of the order: 1 and 2 are valid and precede the failure.
    EXPECT_THROW(apply({1, 2, 99}, 0), std::exception);
    EXPECT_TRUE(test::presenceRows(*s_db).isEmpty());
    // The same connection must still work after the failure. Three employees with five working
    // days each give 15 rows.
    apply({1, 2, 3}, 0);
    EXPECT_EQ(test::presenceRows(*s_db).size(), 15);
}

} // namespace
} // namespace talvo::hr
