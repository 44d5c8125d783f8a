// The day an employee's or a centre's schedule gives on a date (periods,
// status, holidays, the caches), the small time routines and the presence
// arithmetic on a day's punches: worked hours, punctuality and overtime.
#include <QDate>
#include <QDateTime>

#include "hr/WorkSchedule.h"
#include "hr/dmPersonal.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::hr {
namespace {

// Prints a time with a colon so a failed expectation shows readable text. Values outside the clock
// are printed as they stand, which lets the loose parser be checked with 25:75.
QString hm(THourMinute t)
{
    return HourMinuteToText(t, QStringLiteral(":"));
}

// ---- time routines (no database)

TEST(WorkScheduleTimes, LooseAndStrictTextsAndClockConversions)
{
    EXPECT_EQ(hm(HHMMToHourMinuteLoose(QStringLiteral("2575"))), QStringLiteral("25:75"));
    EXPECT_EQ(hm(HHMMToHourMinuteLoose(QStringLiteral("0805"))), QStringLiteral("08:05"));
    // Wrong lengths, a colon and a letter each give the empty time; 08:5 has four characters and
    // still fails, since one of them is not a digit.
    for (const char *bad : {"", "805", "08:5", "08a5", "12345"})
        EXPECT_TRUE(IsEmptyTime(HHMMToHourMinuteLoose(QLatin1String(bad)))) << bad;
    EXPECT_EQ(HourMinuteToText({8, 5}, QStringLiteral(".")), QStringLiteral("08.05"));
    // The minute part is scaled from sixtieths to hundredths and the hour is kept: 45 * 100 / 60 =
    // 75, and the next line goes back with 75 * 60 / 100 = 45.
    EXPECT_EQ(hm(MinutesToHundredths({8, 45})), QStringLiteral("08:75"));
    EXPECT_EQ(hm(HundredthsToMinutes({8, 75})), QStringLiteral("08:45"));
    EXPECT_EQ(hm(MinutesToHundredths({8, 30})), QStringLiteral("08:50"));
}

TEST(WorkScheduleTimes, MinutesBetweenTakesEachSideAsAnUnsignedWord)
{
    // The second argument is subtracted from the first. Only the sides are unsigned; the
    // difference keeps its sign, so seven minutes the other way are -7 and not 65529.
    EXPECT_EQ(MinutesBetween({9, 7}, {9, 0}), 7);
    EXPECT_EQ(MinutesBetween({9, 0}, {9, 7}), -7);
    // 1100 hours wrap the 16-bit word: 66000 minutes become 464.
    EXPECT_EQ(MinutesBetween({1100, 0}, {0, 0}), 464);
}

TEST(WorkScheduleTimes, AllowedUnjustifiedHoursRoundsHalfToEvenAndNeedsAFoundDay)
{
    THorariosDia day;
    day.MargenEntrada = 10;
    // Encontrado is still false here, so the margin of 10 is ignored and the result is zero.
    EXPECT_EQ(AllowedUnjustifiedHours(day), Currency());
    day.Encontrado = true;
    // The margin in minutes becomes hours with four decimals: 10 / 60 = 0.16666... gives 0.1667,
    // and 30 / 60 below is exactly 0.5.
    EXPECT_EQ(AllowedUnjustifiedHours(day), Currency::parse(QStringLiteral("0.1667")));
    day.MargenEntrada = 30;
    EXPECT_EQ(AllowedUnjustifiedHours(day), Currency::parse(QStringLiteral("0.5")));
    // This check reads the times and not Encontrado: the day is marked found and still counts as
    // having none, until a single exit, here the second one, is set.
    EXPECT_TRUE(DayHasNoTimes(day));
    day.HoraSalida2 = {19, 0};
    EXPECT_FALSE(DayHasNoTimes(day));
}

// ---- database

const QString kCode = QStringLiteral("GEN");

// Each test starts from the same three GEN periods and adds its own employees, holidays and
// punches. The default punch date, 2026-03-02, is a Monday inside the period that starts in
// January 2026.
class WorkScheduleTest : public test::DataConnectionTest<WorkScheduleTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("hr_schedule")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearPersonnel(*s_db);
        // GEN: from 2026 Monday to Friday 09:00-17:00 (8 h); an older period
        // 08:00-15:00 (7 h); a newer one from June 10:00-14:00 (4 h).
        test::writeWorkWeek(*s_db, kCode);
        // The older and the June period have a row for Monday alone, so the dates tested in them,
        // 2025-03-03 and 2026-06-01, have to be Mondays.
        test::writeSchedule(*s_db,
            {.code = kCode,
                .from = QStringLiteral("2025-01-01"),
                .days = {{.day = 1,
                    .in1 = QStringLiteral("0800"),
                    .out1 = QStringLiteral("1500"),
                    .hours = QStringLiteral("7")}}});
        test::writeSchedule(*s_db,
            {.code = kCode,
                .from = QStringLiteral("2026-06-01"),
                .days = {{.day = 1,
                    .in1 = QStringLiteral("1000"),
                    .out1 = QStringLiteral("1400"),
                    .hours = QStringLiteral("4")}}});
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    void exec(const QString &sql, const QVariantList &values)
    {
        testsupport::QueryRowsWith(s_db->connection(), sql, values);
    }
    // Every call makes a resolver with empty caches, handed to m_owner. A test that checks what
    // the caches hold has to keep one pointer and go on using it.
    TqpGetHorarios *resolver() { return new TqpGetHorarios(m_owner.get(), m_conn.get(), SessionContext()); }
    THorariosDia dayOf(int employee, const QString &date)
    {
        THorariosDia day;
        resolver()->GetDay(employee, day, QDate::fromString(date, Qt::ISODate));
        return day;
    }
    // GEN as its only schedule: Mondays 09:00-13:00 and 15:00-19:00 of that
    // kind, with that first pause.
    void splitMonday(int kind, const QString &pause)
    {
        exec(QStringLiteral("DELETE FROM RHHorariosCab"), {});
        // The first entry and the start of the period are not given here and come from the
        // builder's defaults. The two spans of four hours make an 8 hour Monday.
        test::writeSchedule(*s_db,
            {.code = kCode,
                .days = {{.day = 1,
                    .kind = kind,
                    .out1 = QStringLiteral("1300"),
                    .in2 = QStringLiteral("1500"),
                    .out2 = QStringLiteral("1900"),
                    .pause1 = pause}}});
    }
    void setMargins(int punctuality, int courtesy, int minimum, int blocks)
    {
        // Changes every GEN period at once. MargenEntrada is fixed at 10, different from the
        // punctuality margins the tests pass, so a routine reading the wrong margin would give
        // another result. Call it before dayOf, as a day already read keeps its old margins.
        exec(QStringLiteral("UPDATE RHHorariosCab SET MargenEntrada = 10, MargenPuntualidad = ?,"
                            " MargenExtraCortesia = ?, MargenExtraCalculo = ?, MargenExtraTramos = ?"
                            " WHERE Codigo = ?"),
            {punctuality, courtesy, minimum, blocks, kCode});
    }
    // The punches of employee 1 on `day`, as the presence routines take them.
    TdcRHMarcajes *punchesOf(const QString &day)
    {
        auto *punches = create<TdcRHMarcajes>();
        // Selects by FechaJornada, the day the work belongs to, and not by the date of the punch,
        // so an exit after midnight can be part of the day before. Sorting by Fecha before Hora
        // keeps that exit behind its entry: by hour alone 06:20 would come ahead of 22:00.
        punches->SelectWhere(QStringList {QStringLiteral("Empleado"), QStringLiteral("FechaJornada")}, 0,
            QStringLiteral("Fecha, Hora"),
            QVariantList {1, QDateTime(QDate::fromString(day, Qt::ISODate), QTime(0, 0))},
            QStringList {QStringLiteral("="), QStringLiteral("=")});
        return punches;
    }
    // Operation 0 is an entry and 1 an exit.
    void punch(const QString &time, int operation, const QString &date = QStringLiteral("2026-03-02"))
    {
        test::writePunch(*s_db, {.date = date, .time = time, .operation = operation});
    }
};

struct DayCase {
    const char *name;
    test::FxEmployee employee;
    const char *date;
    bool found;
    int kind;
    const char *entry; // HoraEntrada1
    const char *hours; // TotalHoras
};

// Every date in the table except the Sunday has a day row in its period, so the other misses come
// from the status or the contract. A status takes effect on its own date: with 2026-03-10 the 9th
// still has its schedule and the 10th has none.
TEST_F(WorkScheduleTest, EmployeeDayByPeriodStatusAndContract)
{
    const QString gen = kCode;
    const DayCase cases[] = {
        {"in force", {.schedule = gen}, "2026-03-02", true, 0, "09:00", "8.0000"},
        {"older period before the newest", {.schedule = gen}, "2025-03-03", true, 0, "08:00", "7.0000"},
        {"newest period once started", {.schedule = gen}, "2026-06-01", true, 0, "10:00", "4.0000"},
        {"no day row on Sunday", {.schedule = gen}, "2026-03-01", false, 2, "00:00", "0.0000"},
        {"left on the 10th, the 9th", {.status = 2, .schedule = gen, .since = QStringLiteral("2026-03-10")},
            "2026-03-09", true, 0, "09:00", "8.0000"},
        {"left on the 10th, the 10th", {.status = 2, .schedule = gen, .since = QStringLiteral("2026-03-10")},
            "2026-03-10", false, 2, "00:00", "0.0000"},
        {"inactive since the 3rd", {.status = 1, .schedule = gen, .since = QStringLiteral("2026-03-03")}, "2026-03-04",
            false, 2, "00:00", "0.0000"},
        {"contract after the date", {.schedule = gen, .contract = QStringLiteral("2026-03-03")}, "2026-03-02", false, 2,
            "00:00", "0.0000"},
    };
    for (const DayCase &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM RHEmpleados"), {});
        test::writeEmployee(*s_db, c.employee);
        const THorariosDia day = dayOf(1, QLatin1String(c.date));
        EXPECT_EQ(day.Encontrado, c.found);
        EXPECT_EQ(day.Tipo, c.kind);
        // Horario names the employee's schedule even when the day is not found; HorarioAplicado is
        // filled only when a period gave the day.
        EXPECT_EQ(day.Horario, gen);
        EXPECT_EQ(day.HorarioAplicado, c.found ? gen : QString());
        EXPECT_EQ(hm(day.HoraEntrada1), QLatin1String(c.entry));
        EXPECT_EQ(day.TotalHoras.toString(), QLatin1String(c.hours));
    }
}

TEST_F(WorkScheduleTest, UnknownEmployeeLeavesTheDayReset)
{
    const THorariosDia day = dayOf(44, QStringLiteral("2026-03-02"));
    EXPECT_FALSE(day.Encontrado);
    EXPECT_EQ(day.Tipo, 2);
    EXPECT_TRUE(day.Horario.isEmpty());
}

TEST_F(WorkScheduleTest, EndedPeriodAndPeriodWithoutDaysAreSkipped)
{
    const QString fin = QStringLiteral("FIN");
    test::writeSchedule(*s_db,
        {.code = fin, .from = QStringLiteral("2025-01-01"), .days = {{.day = 1, .in1 = QStringLiteral("0800")}}});
    test::writeSchedule(*s_db,
        {.code = fin,
            .from = QStringLiteral("2026-01-01"),
            .to = QStringLiteral("2026-02-28"),
            .days = {{.day = 1, .in1 = QStringLiteral("0700")}}});
    // A newer period with no days at all never matches.
    test::writeSchedule(*s_db, {.code = fin, .from = QStringLiteral("2026-03-01")});
    // The lower-case code still finds FIN.
    test::writeEmployee(*s_db, {.schedule = QStringLiteral("fin")});
    TqpGetHorarios *r = resolver();
    THorariosDia day;
    r->GetDay(1, day, QDate(2026, 2, 2));
    EXPECT_EQ(hm(day.HoraEntrada1), QStringLiteral("07:00"));
    // The March period has no days and the January one ended on 28 February, so the search falls
    // back to the open period of 2025 and its 08:00.
    r->GetDay(1, day, QDate(2026, 3, 2));
    EXPECT_TRUE(day.Encontrado);
    EXPECT_EQ(hm(day.HoraEntrada1), QStringLiteral("08:00"));
}

TEST_F(WorkScheduleTest, DayTimesMarginsAndPauses)
{
    splitMonday(1, QStringLiteral("0030"));
    setMargins(5, 5, 30, 15);
    test::writeEmployee(*s_db, {.schedule = kCode});
    const THorariosDia day = dayOf(1, QStringLiteral("2026-03-02"));
    EXPECT_EQ(day.Tipo, 1);
    EXPECT_EQ(day.NumMarcajes, 4);
    EXPECT_EQ(hm(day.HoraSalida2), QStringLiteral("19:00"));
    EXPECT_EQ(day.MinutosPausa1, 30);
    EXPECT_EQ(day.MinutosPausa2, 0);
    EXPECT_EQ(day.MargenEntrada, 10);
    EXPECT_EQ(day.MargenPuntualidad, 5);
    EXPECT_TRUE(day.CalcularHorasExtras);
    EXPECT_EQ(day.MargenExtraCortesia, 5);
    EXPECT_EQ(day.MargenExtraCalculo, 30);
    EXPECT_EQ(day.MargenExtraTramos, 15);
}

TEST_F(WorkScheduleTest, HolidaysOfTheCentreOrOfEveryCentreTheLastWins)
{
    test::writeEmployee(*s_db, {.schedule = kCode, .centre = QStringLiteral("C1")});
    test::writeHoliday(*s_db, {.date = QStringLiteral("2026-03-02"), .centre = QStringLiteral("C2")});
    test::writeHoliday(*s_db, {.date = QStringLiteral("2026-03-16"), .description = QStringLiteral("Fiesta")});
    test::writeHoliday(*s_db, {.date = QStringLiteral("2026-03-23"), .description = QStringLiteral("Todos")});
    // Both holidays of the 23rd apply to an employee of C1: one has no centre and so holds for
    // all, the other matches c1 without regard to case. The one written later gives the kind and
    // the text.
    test::writeHoliday(*s_db,
        {.date = QStringLiteral("2026-03-23"),
            .centre = QStringLiteral("c1"),
            .description = QStringLiteral("Local"),
            .kind = 1});
    TqpGetHorarios *r = resolver();
    THorariosDia day;
    r->GetDay(1, day, QDate(2026, 3, 2));
    EXPECT_EQ(day.Tipo, 0);
    EXPECT_TRUE(day.DescripcionFiesta.isEmpty());
    EXPECT_EQ(day.TotalHoras.toString(), QStringLiteral("8.0000"));

    r->GetDay(1, day, QDate(2026, 3, 16));
    EXPECT_TRUE(day.Encontrado);
    EXPECT_EQ(day.Tipo, 2);
    // A holiday of kind 2 sets the hours to zero but leaves the schedule's times in place.
    EXPECT_EQ(day.TotalHoras, Currency());
    EXPECT_EQ(day.DescripcionFiesta, QStringLiteral("Fiesta"));
    EXPECT_EQ(hm(day.HoraEntrada1), QStringLiteral("09:00"));
    EXPECT_EQ(hm(day.HoraSalida1), QStringLiteral("17:00"));

    r->GetDay(1, day, QDate(2026, 3, 23));
    EXPECT_EQ(day.Tipo, 1);
    EXPECT_EQ(day.DescripcionFiesta, QStringLiteral("Local"));

    // A holiday on a day with no schedule still makes the day found.
    r->GetDay(1, day, QDate(2026, 3, 22));
    EXPECT_FALSE(day.Encontrado);
    test::writeHoliday(*s_db, {.date = QStringLiteral("2026-03-22")});
    // The resolver already read the holidays of 2026, so without the reset the new one would not
    // be seen.
    r->ResetCache();
    r->GetDay(1, day, QDate(2026, 3, 22));
    EXPECT_TRUE(day.Encontrado);
    EXPECT_EQ(day.DescripcionFiesta, QStringLiteral("Reyes"));
}

TEST_F(WorkScheduleTest, CachesHoldUntilResetAndFollowTheYear)
{
    test::writeEmployee(*s_db, {.schedule = kCode});
    TqpGetHorarios *r = resolver();
    THorariosDia day;
    r->GetDay(1, day, QDate(2026, 3, 2));
    // The stored times and holidays change behind the resolver's back; the same day must still
    // come out as 09:00 and kind 0.
    exec(QStringLiteral("UPDATE RHHorariosLinDia SET HoraEntrada1 = '0930' WHERE DesdeFecha = '2026-01-01'"), {});
    test::writeHoliday(*s_db, {.date = QStringLiteral("2026-03-02")});
    test::writeHoliday(*s_db, {.date = QStringLiteral("2027-03-01")});
    r->GetDay(1, day, QDate(2026, 3, 2));
    EXPECT_EQ(hm(day.HoraEntrada1), QStringLiteral("09:00"));
    EXPECT_EQ(day.Tipo, 0);
    // Another year reads that year's holidays.
    r->GetDay(1, day, QDate(2027, 3, 1));
    EXPECT_EQ(day.DescripcionFiesta, QStringLiteral("Reyes"));
    r->ResetCache();
    r->GetDay(1, day, QDate(2026, 3, 2));
    EXPECT_EQ(hm(day.HoraEntrada1), QStringLiteral("09:30"));
    EXPECT_EQ(day.Tipo, 2);
}

TEST_F(WorkScheduleTest, CentreDayByItsWorkshopScheduleWithoutStatus)
{
    exec(QStringLiteral("INSERT INTO RHCentros (Empresa, Codigo, Descripcion, HorarioTaller) VALUES (1, ?, ?, ?)"),
        {QStringLiteral("C1"), QStringLiteral("Taller"), kCode});
    test::writeHoliday(*s_db, {.date = QStringLiteral("2026-03-16"), .centre = QStringLiteral("C2")});
    test::writeHoliday(*s_db, {.date = QStringLiteral("2026-03-23"), .centre = QStringLiteral("C1")});
    auto *r = new TqpGetHorariosCentro(m_owner.get(), m_conn.get(), SessionContext());
    THorariosDia day;
    r->GetDay(QStringLiteral("c1"), day, QDate(2026, 3, 16));
    EXPECT_TRUE(day.Encontrado);
    EXPECT_EQ(day.Horario, kCode);
    EXPECT_EQ(day.HorarioAplicado, kCode);
    EXPECT_EQ(day.Tipo, 0);
    r->GetDay(QStringLiteral("C1"), day, QDate(2026, 3, 23));
    EXPECT_EQ(day.Tipo, 2);
    EXPECT_EQ(day.TotalHoras, Currency());
    // The day still holds the result for C1, so this also shows that GetDay clears it when the
    // centre does not exist.
    r->GetDay(QStringLiteral("C9"), day, QDate(2026, 3, 23));
    EXPECT_FALSE(day.Encontrado);
    EXPECT_TRUE(day.Horario.isEmpty());
}

// ---- punch routines

TEST_F(WorkScheduleTest, WorkedHoursPairEntriesWithExits)
{
    punch(QStringLiteral("0900"), 0);
    punch(QStringLiteral("1300"), 1);
    // A second exit with no entry open adds nothing: 09:00 to 13:00 counts and 14:00 is ignored.
    punch(QStringLiteral("1400"), 1);
    TdcRHMarcajes *punches = punchesOf(QStringLiteral("2026-03-02"));
    EXPECT_EQ(WorkedHoursFromPunches(*punches).toString(), QStringLiteral("4.0000"));

    // A span past midnight counts its day; 20 minutes give four decimals.
    test::clearPersonnel(*s_db);
    punch(QStringLiteral("2200"), 0);
    punch(QStringLiteral("0620"), 1, QStringLiteral("2026-03-03"));
    // The exit still belongs to the 3rd, so the entry has no pair and gives zero. With both moved
    // to the 2nd, 22:00 to 06:20 is 8 h 20 min = 8.3333.
    EXPECT_EQ(WorkedHoursFromPunches(*punchesOf(QStringLiteral("2026-03-02"))), Currency());
    exec(QStringLiteral("UPDATE RHMarcajes SET FechaJornada = '2026-03-02'"), {});
    EXPECT_EQ(WorkedHoursFromPunches(*punchesOf(QStringLiteral("2026-03-02"))).toString(), QStringLiteral("8.3333"));
}

TEST_F(WorkScheduleTest, PunctualityAgainstTheMarginPostsOnlyChanges)
{
    test::writeEmployee(*s_db, {.schedule = kCode});
    punch(QStringLiteral("0907"), 0);
    punch(QStringLiteral("1700"), 1);
    // A punch at 09:07 is 7 minutes late: beyond a margin of 5, and within one of 7, so the limit
    // itself is punctual. The second case also turns the stored mark from 0 back to 1.
    struct {
        int margin;
        int unpunctual;
        const char *marks;
    } const cases[] = {{5, 1, "0|1"}, {7, 0, "1|1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.margin);
        setMargins(c.margin, 0, 0, 0);
        const THorariosDia day = dayOf(1, QStringLiteral("2026-03-02"));
        TdcRHMarcajes *punches = punchesOf(QStringLiteral("2026-03-02"));
        EXPECT_EQ(EvaluatePunctuality(*punches, day), c.unpunctual);
        EXPECT_EQ(rows(QStringLiteral("SELECT string_agg(Puntual::text, '|' ORDER BY Hora) FROM RHMarcajes")),
            QStringList {QLatin1String(c.marks)});
    }
    // An unchanged mark is not written again.
    exec(QStringLiteral("UPDATE RHMarcajes SET Actualizado = NULL"), {});
    const THorariosDia day = dayOf(1, QStringLiteral("2026-03-02"));
    EXPECT_EQ(EvaluatePunctuality(*punchesOf(QStringLiteral("2026-03-02")), day), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM RHMarcajes WHERE Actualizado IS NOT NULL")),
        QStringList {QStringLiteral("0")});
    // A day not found judges nothing.
    EXPECT_EQ(EvaluatePunctuality(*punchesOf(QStringLiteral("2026-03-02")), THorariosDia()), 0);
}

TEST_F(WorkScheduleTest, PunctualityWithAPauseLooksAtTheFourthAndFifthPunch)
{
    splitMonday(0, QStringLiteral("0015"));
    setMargins(0, 0, 0, 0);
    test::writeEmployee(*s_db, {.schedule = kCode});
    // Entry, a pause out and back, lunch out early, back late, out on time.
    punch(QStringLiteral("0900"), 0);
    punch(QStringLiteral("1030"), 1);
    punch(QStringLiteral("1045"), 0);
    punch(QStringLiteral("1250"), 1);
    punch(QStringLiteral("1510"), 0);
    punch(QStringLiteral("1900"), 1);
    const THorariosDia day = dayOf(1, QStringLiteral("2026-03-02"));
    // The pause takes the second and third punches, so lunch is judged on the fourth and fifth:
    // 12:50 is before 13:00 and 15:10 after 15:00, which makes two. MargenEntrada, still 10, does
    // not excuse them.
    EXPECT_EQ(EvaluatePunctuality(*punchesOf(QStringLiteral("2026-03-02")), day), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT string_agg(Puntual::text, '|' ORDER BY Hora) FROM RHMarcajes")),
        QStringList {QStringLiteral("1|1|1|0|0|1")});
}

TEST_F(WorkScheduleTest, OvertimeByCourtesyMinimumAndBlocks)
{
    splitMonday(0, QString());
    test::writeEmployee(*s_db, {.schedule = kCode});
    punch(QStringLiteral("0850"), 0);
    punch(QStringLiteral("1300"), 1);
    punch(QStringLiteral("1500"), 0);
    punch(QStringLiteral("1930"), 1);
    const Currency eight = Currency::fromInt(8);
    // 08:50 to 13:00 is 4 h 10 min and 15:00 to 19:30 is 4 h 30 min: 8 h 40 min, or 8.6667.
    const Currency worked = Currency::parse(QStringLiteral("8.6667"));
    // The deviations are 10 minutes at the entry and 30 at the exit, 40 together. Blocks of 15
    // keep two whole ones, 30 minutes = 0.5; a minimum of 41 is not reached; blocks of 0 keep the
    // 40 minutes = 0.6667. A courtesy of 30 covers both, since a deviation equal to it is still
    // within.
    struct {
        const char *name;
        int courtesy, minimum, blocks;
        const char *hours;
    } const cases[] = {
        {"blocks of 15 from 40 minutes", 5, 30, 15, "0.5000"},
        {"below the minimum", 5, 41, 15, "0.0000"},
        {"minute by minute", 5, 30, 0, "0.6667"},
        {"courtesy above both deviations", 30, 0, 0, "0.0000"},
        {"no courtesy: the whole excess", 0, 0, 0, "0.6667"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setMargins(0, c.courtesy, c.minimum, c.blocks);
        const THorariosDia day = dayOf(1, QStringLiteral("2026-03-02"));
        EXPECT_EQ(OvertimeHours(*punchesOf(QStringLiteral("2026-03-02")), day, eight, worked).toString(),
            QLatin1String(c.hours));
    }
    setMargins(0, 5, 30, 15);
    THorariosDia day = dayOf(1, QStringLiteral("2026-03-02"));
    TdcRHMarcajes *punches = punchesOf(QStringLiteral("2026-03-02"));
    // Fewer hours worked than due give zero, not a negative amount.
    EXPECT_EQ(OvertimeHours(*punches, day, worked, eight), Currency());
    // A day not found has no margins to apply, so the plain difference 8.6667 - 8 comes back;
    // clearing CalcularHorasExtras on a found day stops overtime altogether.
    EXPECT_EQ(OvertimeHours(*punches, THorariosDia(), eight, worked).toString(), QStringLiteral("0.6667"));
    day.CalcularHorasExtras = false;
    EXPECT_EQ(OvertimeHours(*punches, day, eight, worked), Currency());
}

} // namespace
} // namespace talvo::hr
