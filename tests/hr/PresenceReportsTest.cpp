// The presence, punch, overtime and absence reports on PostgreSQL: the punch
// column, the absence time, the incidents of a month against its golden
// export, the period refusals, the overtime arithmetic and prices, the
// absences report's reason columns and percentages, and the restricted-area
// gate of the salaried overtime report.
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "hr/OvertimeReports.h"
#include "hr/PresenceReports.h"
#include "reports/ReportEngineWriters.h"
#include "shell/core/ShellServices.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/PresenceBuilders.h"

namespace talvo::hr {
namespace {

// The reports' figures are decimal texts too, which keeps values such as 1.3333 exact to the four
// decimals compared here.
Currency reportHours(const char *text)
{
    return Currency::parse(QLatin1String(text));
}

// ---- without a database

TEST(PresenceReportTexts, PunchColumnAndAbsenceTime)
{
    // The two leading blanks are part of the column even without punches. In each mark true is an
    // entry, shown as E, and false an exit, shown as S.
    EXPECT_EQ(PunchMarksText({}), QStringLiteral("  "));
    EXPECT_EQ(PunchMarksText({{true, {8, 0}}, {false, {13, 0}}}), QStringLiteral("  E(08:00); S(13:00)"));
    // The decimal hours become hours, minutes and seconds, rounded to the second: 0.0083 x 3600 =
    // 29.88 gives 30 seconds. A negative value carries one sign in front of the whole time.
    const struct {
        const char *hours, *text;
    } cases[] {
        {"1.5", "1:30:00"}, {"0", "0:00:00"}, {"0.0083", "0:00:30"}, {"10.25", "10:15:00"}, {"-0.5", "-0:30:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(AbsenceTimeText(reportHours(c.hours)), QLatin1String(c.text)) << c.hours;
}

TEST(PresenceReportTexts, PeriodsMustBeBoundedAtBothEnds)
{
    // The text for an empty period is the caller's own, and a period of blanks counts as empty.
    // The messages for an open end or reversed dates come from BoundedPeriod.
    const QString blank = QStringLiteral("Falta el periodo");
    const struct {
        const char *period, *message;
    } refused[] {{"", "Falta el periodo"}, {"  ", "Falta el periodo"},
        {"01/02/2026..", "El periodo debe tener fecha inicial y final."},
        {"..28/02/2026", "El periodo debe tener fecha inicial y final."},
        {"28/02/2026..01/02/2026", "La fecha final del periodo es anterior a la inicial."}};
    for (const auto &c : refused) {
        try {
            // Reaching the next line means that the period was accepted, which is the failure
            // here.
            BoundedPeriod(QLatin1String(c.period), blank);
            ADD_FAILURE() << c.period;
        } catch (const EStop &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message)) << c.period;
        }
    }
    const auto [from, to] = BoundedPeriod(QStringLiteral("01/02/2026..28/02/2026"), blank);
    EXPECT_EQ(from, QDate(2026, 2, 1));
    EXPECT_EQ(to, QDate(2026, 2, 28));
}

TEST(PresenceReportTexts, IncidenceTextOfADay)
{
    THorariosDia day;
    day.Encontrado = true;
    day.Horario = QStringLiteral("GEN");
    day.Tipo = dkLaboral;
    // The margin is in minutes: 30 are the 0.5 hours that the case within the margin leaves
    // without a reason.
    day.MargenEntrada = 30;
    // An invalid QVariant for the scheduled hours means that the day has no presence row. A
    // missing schedule is reported first, row or no row. After that the sum and the reason are
    // judged apart: 6 + 1 falls short of 8 and also lacks a reason, so both texts appear, joined
    // by a semicolon.
    const struct {
        const char *name;
        const char *schedule;
        QVariant scheduled;
        const char *present, *absent, *reason, *text;
    } cases[] {
        {"no schedule", "", QVariant(), "0", "0", "", "Sin horario"},
        {"no schedule, a row", "", QVariant(8), "8", "0", "", "Sin horario"},
        {"no row", "GEN", QVariant(), "0", "0", "", "Dia sin registrar"},
        {"complete", "GEN", QVariant(8), "8", "0", "", ""},
        {"8/6/2 without reason", "GEN", QVariant(8), "6", "2", "", "No hay Motivo Ausencia"},
        {"8/6/2 with reason", "GEN", QVariant(8), "6", "2", "MED", ""},
        {"8/6/1 without reason", "GEN", QVariant(8), "6", "1", "",
            "Horas Ausencia Incompletas; No hay Motivo Ausencia"},
        {"within the margin", "GEN", QVariant(8), "7.5", "0.5", "", ""},
        {"short, no absence", "GEN", QVariant(8), "6", "0", "", "Horas Ausencia Incompletas"},
    };
    for (const auto &c : cases) {
        // Only the schedule changes from case to case; the kind of day and the margin stay as set
        // above.
        day.Horario = QLatin1String(c.schedule);
        EXPECT_EQ(kvPE302::IncidenceText(
                      day, c.scheduled, reportHours(c.present), reportHours(c.absent), QLatin1String(c.reason)),
            QLatin1String(c.text))
            << c.name;
    }
}

TEST(OvertimeArithmetic, ComputableHoursPricesAndAmounts)
{
    // Minimum and blocks are minutes. 1.75 hours are 105 minutes, which hold three blocks of 30,
    // so 1.5 counts. 0.4 hours are 24 minutes, below the minimum, and give 0, while exactly 30
    // minutes count. Blocks of 0 mean no rounding. 1.3333 hours are 79.998 minutes, just short of
    // a fourth block of 20, so 1 hour remains.
    const struct {
        const char *hours;
        int minimum, blocks;
        const char *computable;
    } cases[] {{"1.75", 30, 30, "1.5"}, {"0.4", 30, 30, "0"}, {"1.75", 30, 0, "1.75"}, {"0.5", 30, 30, "0.5"},
        {"1.5", 0, 30, "1.5"}, {"1.3333", 0, 20, "1"}, {"2", 0, 45, "1.5"}, {"0", 0, 0, "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(kvPE303::ComputableOvertime(reportHours(c.hours), c.minimum, c.blocks), reportHours(c.computable))
            << c.hours << " " << c.minimum << " " << c.blocks;

    // Kind 1 takes the holiday price and kind 2 the non-working one; when that price is zero the
    // ordinary 12 applies instead. Kind 3 has no price even though all three are given.
    const Currency ordinary = reportHours("12"), holiday = reportHours("15"), nonWorking = reportHours("18");
    const struct {
        int kind;
        Currency holiday, nonWorking, price;
    } prices[] {{0, holiday, nonWorking, ordinary}, {1, holiday, nonWorking, holiday},
        {1, Currency(), nonWorking, ordinary}, {2, holiday, nonWorking, nonWorking}, {2, holiday, Currency(), ordinary},
        {3, holiday, nonWorking, Currency()}};
    for (const auto &p : prices)
        EXPECT_EQ(kvPE303::OvertimePrice(p.kind, ordinary, p.holiday, p.nonWorking), p.price) << p.kind;

    // 1.3333 x 12.35 = 16.466255, rounded to two decimals.
    EXPECT_EQ(kvPE303::OvertimeAmount(reportHours("1.3333"), reportHours("12.35")), reportHours("16.47"));
    EXPECT_EQ(kvPE303::OvertimeAmount(reportHours("1.5"), Currency()), Currency());
}

TEST(AbsencePercentages, OnEitherBaseAndOnAZeroBase)
{
    // The absence is the sum of both sorts, 6 + 4 = 10 hours, and 150 present plus 10 absent make
    // the 160 scheduled.
    const kvPE305::TAbsenceSums sums {.scheduled = reportHours("160"),
        .present = reportHours("150"),
        .overtime = reportHours("8"),
        .unforeseen = reportHours("6"),
        .foreseen = reportHours("4")};
    // With true the base is the scheduled hours: 10 / 160 = 6.25 %. Presence without foreseen
    // absences counts those hours as present, (150 + 4) / 160 = 96.25 %.
    const kvPE305::TAbsencePercentages onScheduled = kvPE305::AbsencePercentages(sums, true);
    EXPECT_EQ(onScheduled.absence, reportHours("6.25"));
    EXPECT_EQ(onScheduled.unforeseen, reportHours("3.75"));
    EXPECT_EQ(onScheduled.foreseen, reportHours("2.5"));
    EXPECT_EQ(onScheduled.overtime, reportHours("5"));
    EXPECT_EQ(onScheduled.presence, reportHours("93.75"));
    EXPECT_EQ(onScheduled.presenceWithoutForeseen, reportHours("96.25"));
    // With false the absence is measured against the hours present, 10 / 150 = 6.6667 %. Overtime
    // stays on the scheduled hours: 8 / 160 = 5 %, where 150 would give 5.3333 %.
    const kvPE305::TAbsencePercentages onPresent = kvPE305::AbsencePercentages(sums, false);
    EXPECT_EQ(onPresent.absence, reportHours("6.6667"));
    EXPECT_EQ(onPresent.overtime, reportHours("5"));

    // All sums are zero, so there is nothing to divide by, and each percentage must come out as
    // zero.
    const kvPE305::TAbsencePercentages none = kvPE305::AbsencePercentages({}, true);
    for (const Currency &p :
        {none.absence, none.unforeseen, none.foreseen, none.overtime, none.presence, none.presenceWithoutForeseen})
        EXPECT_EQ(p, Currency());
}

// ---- database

class PresenceReportsTest : public test::DataConnectionTest<PresenceReportsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("hr_presence_reports")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearPersonnel(*s_db);
    }

    // Runs a report with just the given columns and returns its lines as texts with the values
    // separated by bars. A column is written as Table.Field, or as a bare name for one without a
    // table.
    template<class Report> QStringList screen(Report &report, const QStringList &columns)
    {
        // Drops the report's own layout, and also the columns of an earlier call when the same
        // report is run again.
        report.DesignColumns()->clear();
        for (const QString &c : columns) {
            // Add takes the field first and the table second, the reverse of the written order,
            // hence the two halves are swapped below.
            const qsizetype dot = c.indexOf(u'.');
            if (dot < 0)
                report.DesignColumns()->Add(c)->Width = 60;
            else
                report.DesignColumns()->Add(c.mid(dot + 1), c.left(dot))->Width = 60;
        }
        // Declared before Run and alive until the rows have been read.
        test::ScreenViewer viewer;
        report.Run();
        return test::screenRows(*report.LineReport());
    }
    // The name has to be one of the report's options, since the field found is used directly.
    static void setOption(reports::TfwQueryLineReport &report, const char *name, const QVariant &value)
    {
        report.Options()->FindField(QLatin1String(name))->SetValue(value);
    }
};

// A Monday-to-Friday employee without presence rows, one without schedule
// and one with days of 8/6/2 and 8/6/1 without reason and a punched day,
// over February 2026.
TEST_F(PresenceReportsTest, IncidentsOfAMonthMatchTheGoldenExport)
{
    test::writeWorkWeek(*s_db);
    // With a margin of 30 minutes, the missing or unexplained hours of 1 and 2 below stay well
    // outside it.
    setScheduleEntryMargin(*s_db, QStringLiteral("GEN"), 30);
    test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("Ana"), .schedule = QStringLiteral("GEN")});
    test::writeEmployee(*s_db, {.code = 2, .name = QStringLiteral("Blas")});
    test::writeEmployee(*s_db, {.code = 3, .name = QStringLiteral("Carmen"), .schedule = QStringLiteral("GEN")});
    test::writePresenceDay(*s_db, {.employee = 3, .date = QStringLiteral("2026-02-02"), .present = "6", .absent = "2"});
    test::writePresenceDay(*s_db, {.employee = 3, .date = QStringLiteral("2026-02-03"), .present = "6", .absent = "1"});
    // A day with the builder's default hours; its two punches, 0900 and 1700, fill the punch
    // column.
    test::writePresenceDay(*s_db, {.employee = 3, .date = QStringLiteral("2026-02-04")});
    test::writePunch(*s_db, {.employee = 3, .date = QStringLiteral("2026-02-04"), .time = QStringLiteral("0900")});
    test::writePunch(
        *s_db, {.employee = 3, .date = QStringLiteral("2026-02-04"), .time = QStringLiteral("1700"), .operation = 1});

    kvPE302::TqrEmpleados report(SessionContext());
    setOption(report, "PeriodoActual", QStringLiteral("01/02/2026..28/02/2026"));
    // The directory and the export in it disappear when the test ends.
    QTemporaryDir dir;
    // The text file output relies on these writers, so they are installed before the report runs.
    reports::InstallLineReportWriters();
    report.Output = reports::TfwLineReportOutput::lroTextFile;
    report.ExportFileName = dir.filePath(QStringLiteral("incidencias.txt"));
    report.Run();
    // The golden file is looked up under the source directory named by the environment. If the
    // variable is not set the file is not found, and the assertion ends the test there.
    QFile golden(qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/hr/data/IncidenciasFebrero.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QFile written(report.ExportFileName);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, and neither file is opened in text mode, so the
    // comparison covers every byte, line endings included.
    EXPECT_EQ(QString::fromLatin1(written.readAll()), QString::fromLatin1(golden.readAll()));
}

TEST_F(PresenceReportsTest, IncidentsOnlyAndOpenPeriodsRefusedBeforeAnyQuery)
{
    test::writeWorkWeek(*s_db);
    test::writeEmployee(*s_db, {.code = 3, .name = QStringLiteral("Carmen"), .schedule = QStringLiteral("GEN")});
    // Monday to Friday of the first week, all with the default hours and so without incidents.
    for (const char *d : {"2026-02-02", "2026-02-03", "2026-02-04", "2026-02-05", "2026-02-06"})
        test::writePresenceDay(*s_db, {.employee = 3, .date = QLatin1String(d)});
    // Monday the 9th has 5 hours present and no absence to explain the rest. Tuesday the 10th gets
    // no row at all. These are the two incidents expected in a period that ends on the 10th; the
    // weekend days bring none.
    test::writePresenceDay(*s_db, {.employee = 3, .date = QStringLiteral("2026-02-09"), .present = "5"});
    kvPE302::TqrEmpleados report(SessionContext());
    setOption(report, "PeriodoActual", QStringLiteral("01/02/2026..10/02/2026"));
    setOption(report, "SoloIncidencias", true);
    EXPECT_EQ(screen(report, {QStringLiteral("RHEmpleados.Codigo"), QStringLiteral("_Incidencias")}),
        (QStringList {QStringLiteral("3|Horas Ausencia Incompletas"), QStringLiteral("3|Dia sin registrar")}));

    // The refusal has to come before the database is touched: after the exception the query either
    // does not exist or is not active. The first half of the condition guards the second against a
    // null query.
    for (const char *period : {"", "01/02/2026.."}) {
        kvPE302::TqrEmpleados open(SessionContext());
        setOption(open, "PeriodoActual", QLatin1String(period));
        EXPECT_THROW(open.Run(), EStop) << period;
        EXPECT_FALSE(open.Maker()->QueryData() && open.Maker()->QueryData()->Active()) << period;
    }
}

TEST_F(PresenceReportsTest, AbsencesListShowsTheAbsenceTimeOfDaysWithAbsences)
{
    test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("Ana")});
    // 1.5 hours absent are shown both as a number with a decimal comma and as the time 1:30:00.
    test::writePresenceDay(*s_db, {.date = QStringLiteral("2026-03-02"), .present = "6.5", .absent = "1.5"});
    // A day without absence, which must not appear in the list.
    test::writePresenceDay(*s_db, {.date = QStringLiteral("2026-03-03")});
    test::writePunch(*s_db, {.date = QStringLiteral("2026-03-02"), .time = QStringLiteral("0800")});
    test::writePunch(*s_db, {.date = QStringLiteral("2026-03-02"), .time = QStringLiteral("1300"), .operation = 1});
    kvPE011::TqrReport report(SessionContext());
    // The last column is the week of the year: 2 March 2026 falls in ISO week 10.
    EXPECT_EQ(screen(report,
                  {QStringLiteral("RHPresencia.HorasAusencia"), QStringLiteral("_TiempoAusencia"),
                      QStringLiteral("_Marcajes"), QStringLiteral("SemanaPresencia")}),
        (QStringList {QStringLiteral("1,5|1:30:00|  E(08:00); S(13:00)|10")}));
}

TEST_F(PresenceReportsTest, PresenceHistoryGivesPresentMinusScheduled)
{
    test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("Ana")});
    // 9.5 hours present against a scheduled day of 8 give the 1.5 of the first column.
    test::writePresenceDay(*s_db, {.date = QStringLiteral("2026-03-02"), .present = "9.5", .overtime = "1.5"});
    kvPE301::TqrReport report(SessionContext());
    const QStringList rows = screen(report,
        {QStringLiteral("HorasPresencia_menos_HorasJornada"), QStringLiteral("AnyPresencia"),
            QStringLiteral("TrimestrePresencia")});
    // Guards the at(0) calls that follow.
    ASSERT_EQ(rows.size(), 1);
    // Only the start and the end of the line are compared, which leaves the number of decimals of
    // the difference open.
    EXPECT_TRUE(rows.at(0).startsWith(QStringLiteral("1,5"))) << rows.at(0).toStdString();
    EXPECT_TRUE(rows.at(0).endsWith(QStringLiteral("|2026|1"))) << rows.at(0).toStdString();
}

TEST_F(PresenceReportsTest, SalariedOvertimeAsksForTheRestrictedAreaFirst)
{
    test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("Ana")});
    // The non-working price is zero, so the Saturday below has to fall back on the ordinary 10.
    test::writeOvertimePrices(*s_db, {.ordinary = "10", .nonWorking = "0"});
    test::writePresenceDay(*s_db,
        {.date = QStringLiteral("2026-03-07"), .kind = 2, .scheduled = "0", .present = "1.75", .overtime = "1.75"});
    test::writePresenceDay(
        *s_db, {.date = QStringLiteral("2026-03-08"), .kind = 3, .scheduled = "0", .present = "2", .overtime = "2"});
    // Both lambdas capture these by reference, so the test can grant the right later on and count
    // how often the authorisation was requested.
    bool holds = false;
    int asked = 0;
    // Replace returns the service that was in place; both are kept for the end of the test, as the
    // services are shared with other tests.
    const auto reader = ShellServices::Replace(
        &TShellServices::restrictedAreaRightReader, [&holds] { return holds; }, "test");
    const auto authoriser = ShellServices::Replace(
        &TShellServices::restrictedAreaAuthoriser,
        [&asked] {
            ++asked;
            return false;
        },
        "test");
    {
        kvPE303::TqrReport report(SessionContext());
        // Without the right the authoriser is asked once, and its refusal ends the run with
        // EAbort.
        EXPECT_THROW(report.Run(), EAbort);
        EXPECT_EQ(asked, 1);
    }
    // The reader looks at this variable on each call, so the right is now held without replacing
    // the service again.
    holds = true;
    kvPE303::TqrReport report(SessionContext());
    // With a minimum and blocks of 30 minutes, 1.75 hours count as 1.5, and 1.5 x 10 = 15. The day
    // of kind 3 keeps its 2 hours but has no price, so its amount is 0.
    setOption(report, "MinutosMinimos", 30);
    setOption(report, "Tramos", 30);
    EXPECT_EQ(screen(report,
                  {QStringLiteral("RHPresencia.Tipo"), QStringLiteral("_HorasExtrasComputables"),
                      QStringLiteral("_PrecioHoraExtra"), QStringLiteral("_ImporteHorasExtras")}),
        (QStringList {QStringLiteral("2|1,5|10|15"), QStringLiteral("3|2|0|0")}));
    // Still 1: holding the right is enough, and nobody was asked in the second run.
    EXPECT_EQ(asked, 1);
    ShellServices::Replace(&TShellServices::restrictedAreaRightReader, reader, "test");
    ShellServices::Replace(&TShellServices::restrictedAreaAuthoriser, authoriser, "test");
}

TEST_F(PresenceReportsTest, TariffOvertimeJoinsTheCategoryTariffOfTheDayKind)
{
    test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("Ana")});
    // The category has a tariff of 10 for kind 0 and 16 for kind 2. The tariff rows are inserted
    // without column names, so they depend on the order of the table's columns.
    s_db->exec(QStringLiteral("UPDATE RHEmpleados SET Categoria = 'OF1';"
                              " INSERT INTO RHCategorias (Empresa, Codigo, Descripcion) VALUES (1, 'OF1', 'Oficial');"
                              " INSERT INTO RHCategoriasTarifas VALUES (1, 'OF1', 0, 10), (1, 'OF1', 2, 16)"));
    test::writePresenceDay(*s_db, {.date = QStringLiteral("2026-03-02"), .present = "9.25", .overtime = "1.25"});
    test::writePresenceDay(
        *s_db, {.date = QStringLiteral("2026-03-07"), .kind = 2, .scheduled = "0", .present = "2", .overtime = "2"});
    // A day without overtime, which SoloComputables keeps out of the report. The other two give
    // 1.25 x 10 = 12.5 and 2 x 16 = 32, each at the tariff of its kind.
    test::writePresenceDay(*s_db, {.date = QStringLiteral("2026-03-09")});
    kvPE330::TqrReport report(SessionContext());
    setOption(report, "SoloComputables", true);
    EXPECT_EQ(screen(report, {QStringLiteral("RHPresencia.Tipo"), QStringLiteral("_ImporteHorasExtras")}),
        (QStringList {QStringLiteral("0|12,5"), QStringLiteral("2|32")}));
}

// Any number of reasons gets its column; the line's figures gather every row
// of the employee.
TEST_F(PresenceReportsTest, AbsencesReportGivesEveryReasonAColumnAndThePercentages)
{
    // The codes are padded to three digits, M001 to M300, so their order as text is also their
    // numeric order, which the column positions checked below rely on. Only M002 has kind 1, the
    // foreseen sort.
    for (int i = 1; i <= 300; ++i)
        test::writeAbsenceReason(*s_db,
            {.code = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')),
                .description = QStringLiteral("Motivo %1").arg(i),
                .kind = i == 2 ? 1 : 0});
    test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("Ana")});
    test::writeEmployee(*s_db, {.code = 2, .name = QStringLiteral("Blas")});
    // Ana: 160 scheduled, 150 present, 6 imprevisible (M001) and 4 previsible (M002).
    test::writePresenceDay(*s_db, {.date = QStringLiteral("2026-03-02"), .scheduled = "150", .present = "150"});
    // The scheduled hours are spread over three days, 150 + 6 + 4 = 160, so the percentages come
    // out right only if all the rows of the employee are added up.
    test::writePresenceDay(*s_db,
        {.date = QStringLiteral("2026-03-03"), .scheduled = "6", .present = "0", .absent = "6", .reason = "M001"});
    test::writePresenceDay(*s_db,
        {.date = QStringLiteral("2026-03-04"), .scheduled = "4", .present = "0", .absent = "4", .reason = "M002"});
    // Nothing scheduled and nothing present: the zero base, this time through the whole report.
    test::writePresenceDay(
        *s_db, {.employee = 2, .date = QStringLiteral("2026-03-02"), .scheduled = "0", .present = "0"});

    kvPE305::TqrReport report(SessionContext());
    const QStringList rows = screen(report,
        {QStringLiteral("RHEmpleados.Codigo"), QStringLiteral("_PorcHorasAusencia"), QStringLiteral("_PorcPresencia"),
            QStringLiteral("_PorcPresenciaSinPrevisibles")});
    // One entry for each of the 300 reasons and a last one for absences without a reason, each
    // with its own column.
    EXPECT_EQ(report.Entries().size(), 301);
    EXPECT_EQ(report.Entries().constLast().description, QStringLiteral("(Sin Motivo)"));
    EXPECT_EQ(report.FixedColumns()->Count(), 301);
    // Positions start at 0, so 299 is the three-hundredth reason.
    EXPECT_EQ(report.FixedColumns()->GetItem(299)->Title()->GetCaption(), QStringLiteral("Hrs. Motivo 300"));
    ASSERT_GE(rows.size(), 2);
    // The line holds the four requested columns first and then the reason columns, so the figures
    // of M001 and M002 are at positions 4 and 5.
    const QStringList ana = rows.at(0).split(u'|');
    EXPECT_EQ(ana.mid(0, 4),
        (QStringList {QStringLiteral("1"), QStringLiteral("6,25"), QStringLiteral("93,75"), QStringLiteral("96,25")}));
    // The reason columns follow: M001 6, M002 4, the others empty.
    EXPECT_EQ(ana.value(4), QStringLiteral("6"));
    EXPECT_EQ(ana.value(5), QStringLiteral("4"));
    EXPECT_EQ(rows.at(1).split(u'|').mid(0, 4),
        (QStringList {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));

    // 0 changes the base to the hours present, and 10 / 150 gives 6.6667. The same report object
    // runs a second time, so sums left over from the first run would show here.
    setOption(report, "BaseCalculo", 0);
    EXPECT_EQ(screen(report, {QStringLiteral("RHEmpleados.Codigo"), QStringLiteral("_PorcHorasAusencia")})
                  .value(0)
                  .split(u'|')
                  .mid(0, 2),
        (QStringList {QStringLiteral("1"), QStringLiteral("6,6667")}));
}

TEST_F(PresenceReportsTest, AbsencesReportWithoutReasonsHasNoReasonColumns)
{
    test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("Ana")});
    // 2 hours absent, but no reason exists in the table. The report then has no entries, not even
    // the one for absences without a reason, and its absence total stays 0.
    test::writePresenceDay(*s_db, {.date = QStringLiteral("2026-03-02"), .present = "6", .absent = "2"});
    kvPE305::TqrReport report(SessionContext());
    EXPECT_EQ(screen(report,
                  {QStringLiteral("RHEmpleados.Codigo"), QStringLiteral("_TotalHorasAusencia"),
                      QStringLiteral("_PorcHorasAusencia")}),
        (QStringList {QStringLiteral("1|0|0")}));
    EXPECT_TRUE(report.Entries().isEmpty());
    EXPECT_EQ(report.FixedColumns()->Count(), 0);
}

// What a double click opens: the presence card on (employee, day) from the
// presence reports and from a punch its working day; the detail report on
// the employee and the absences report's date filter.
TEST_F(PresenceReportsTest, DrillDownsHandTheirKeysToTheWindowsTheyOpen)
{
    QStringList opened;
    // Takes the place of the function that opens windows and notes each call as one text: class,
    // modal or free, then the key. The former opener is returned and kept.
    const auto previous = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool modal) {
        QStringList parts {className, modal ? QStringLiteral("modal") : QStringLiteral("free")};
        // Two forms of key arrive here. A map carries field filters, each noted as table, field
        // and expression joined by points; anything else is read as a list of key values.
        if (key.typeId() == QMetaType::QVariantMap) {
            for (const QVariant &f : key.toMap().value(QStringLiteral("FieldFilters")).toList())
                parts << f.toStringList().join(u'.');
        } else {
            // Dates are noted without their time, which keeps the expected texts short.
            for (const QVariant &v : KeyValues(key))
                parts << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().date().toString(Qt::ISODate)
                                                             : v.toString());
        }
        opened << parts.join(u'|');
        return QVariant();
    });
    const QDateTime monday(QDate(2026, 3, 2), QTime(0, 0));
    const QDateTime sunday(QDate(2026, 3, 1), QTime(0, 0));
    kvPE301::TqrReport history(SessionContext());
    // The key values are the employee and then the day, the order in which the card receives them.
    history.DoDrillDown(nullptr, nullptr, QVariantList {7, monday});
    kvPE302::TqrEmpleados incidents(SessionContext());
    incidents.DoDrillDown(nullptr, nullptr, QVariantList {7, monday});
    // A punch after midnight belongs to the working day before.
    kvPE304::TqrReport punches(SessionContext());
    // The keys are employee, punch date, time and working day. The card must open on the last one,
    // Sunday the 1st, and not on the Monday on which the punch was made.
    punches.DoDrillDown(nullptr, nullptr, QVariantList {7, monday, QStringLiteral("0130"), sunday});
    kvPE305::TqrReport absences(SessionContext());
    // The line's key holds only the employee, so the period has to travel from the report's own
    // filter to the detail report; it arrives as the same expression.
    absences.Filters()->Add(QStringLiteral("RHPresencia"), QStringLiteral("Fecha"))->Expression
        = QStringLiteral("01/03/2026..31/03/2026");
    absences.DoDrillDown(nullptr, nullptr, QVariantList {7});
    // Put back before the comparison, so a failed check cannot leave the recorder installed with a
    // reference to a local list.
    SetModuleWindowOpener(previous);
    EXPECT_EQ(opened,
        (QStringList {QStringLiteral("TkvPE101|free|7|2026-03-02"), QStringLiteral("TkvPE101|free|7|2026-03-02"),
            QStringLiteral("TkvPE101|free|7|2026-03-01"),
            QStringLiteral("TkvPE301D|free|RHPresencia.Empleado.7|RHPresencia.Fecha.01/03/2026..31/03/2026")}));
}

} // namespace
} // namespace talvo::hr
