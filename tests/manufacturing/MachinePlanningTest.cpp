// Machine planning without a window: durations as text, the plan header's
// rules and numbering, and the lines' re-timing, insertion, swaps, order
// checks, incidences and colours.
#include "manufacturing/kvPR576L.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "manufacturing/PlanningDurations.h"
#include "manufacturing/dmProduccionMaquinas.h"
#include "manufacturing/kvPR576.h"
#include "manufacturing/kvPR576I.h"
#include "manufacturing/kvPR576LI.h"
#include "framework/data/fwDBQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/Convert.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ProductionBuilders.h"

namespace talvo {
namespace {

// Common start of the plans. Five days from here end on 6 March at 07:59, a minute short of the
// same hour.
const QDateTime kPlanStart(QDate(2026, 3, 1), QTime(8, 0));

// Planning times are fractions of a day: a quarter of an hour is 0.25 / 24, about 0.0104.
double hours(double h)
{
    return h / 24;
}

// A time on the plan's first day.
QDateTime at(int hour, int minute = 0)
{
    return QDateTime(kPlanStart.date(), QTime(hour, minute));
}

TEST(PlanningDurationsTest, HoursBecomeWholeMinutesAndShowAsDaysAndTime)
{
    struct Case {
        double hours;
        const char *shown;
    };
    // From 24 hours on, whole days are split off, so 30 hours show as 1 day and 6 hours. Zero
    // shows as an empty text and not as 00:00.
    const Case cases[] = {
        {2.5, "02:30"},
        {1.999, "02:00"}, // 59.94 minutes round up to the next hour
        {30, "1 d 06:00"},
        {36, "1 d 12:00"},
        {47.5, "1 d 23:30"},
        {0.0125, "00:01"}, // 0.75 minutes
        {1.375, "01:22"}, // 22.5 minutes: a half goes to the even neighbour
        {0.625, "00:38"}, // 37.5 minutes
        {0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hours);
        EXPECT_EQ(FormatDuration(HoursToDuration(c.hours)), QString::fromUtf8(c.shown));
    }
}

TEST(PlanningDurationsTest, TypedDurationsAreReadWithOrWithoutDays)
{
    struct Case {
        const char *typed;
        double days;
        const char *shown;
    };
    // The day letter may be in either case and the blanks around it may be missing. The text shown
    // is normalised: hours get two digits and a zero day count is dropped.
    const Case cases[] = {
        {"2 d 3:30", 2 + 3.5 / 24, "2 d 03:30"},
        {" 2D03:30 ", 2 + 3.5 / 24, "2 d 03:30"},
        {"03:30", 3.5 / 24, "03:30"},
        {"0 d 0:45", 0.75 / 24, "00:45"},
        {"", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const double days = ParseDuration(QString::fromUtf8(c.typed));
        // A value such as 3.5 / 24 has no exact binary form, so the comparison needs a tolerance.
        EXPECT_NEAR(days, c.days, 1e-12);
        EXPECT_EQ(FormatDuration(days), QString::fromUtf8(c.shown));
    }
    EXPECT_NEAR(ParseDuration(QStringLiteral("2 d 3:30")), 2.1458333, 1e-7);
    // Refused are plain words, a day count that is no number, days without a time, an hour of 25
    // and a minute of 75.
    for (const char *bad : {"tres horas", "x d 3:30", "2 d", "2 d 25:00", "3:75"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseDuration(QString::fromUtf8(bad)), ConvertError);
    }
}

// Fixture for the planning tests. Orders, work centre, operation and incidence type are shared by
// the suite, while plans and machines are reset before each test. Most tests build a plan through
// newPlan() or examplePlan(), act on its lines, and compare what timing() or column() reads back
// from the database.
class MachinePlanningTest : public test::DataConnectionTest<MachinePlanningTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("machine_planning"));
        test::writeWorkCentre(*s_db, QStringLiteral("C1"), QStringLiteral("A1"));
        test::writePlanOperation(*s_db, {});
        test::writeIncidenceType(*s_db, QStringLiteral("AVERIA"), QStringLiteral("Avería"));
        // The quantities give round times at M1's 10 units an hour: 20 take 2:00, 10 take 1:00 and
        // 5 take 0:30, before the set-up time of 0:15. OPC has state 2 and is the order refused as
        // closed.
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .quantity = "20", .state = 1});
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP2"), .quantity = "10", .state = 1});
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP3"), .quantity = "5", .state = 1});
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OPC"), .quantity = "5", .state = 2});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // Several tests read the line table without naming a plan, so they rely on the lines going
        // away with their header. With no plan left, numbering starts at 1 again.
        s_db->exec(QStringLiteral("DELETE FROM ProduccionPlanificacionMaquinasCab; DELETE FROM ProduccionMaquinas"));
        test::writeMachine(*s_db, {});
        // No output per hour and no set-up time, for the case where a duration cannot be worked
        // out from the quantity.
        test::writeMachine(*s_db, {.code = "M2", .name = "Cortadora", .perHour = 0, .setUpHours = 0});
    }

    // Returns the first column of each row as text. A query that fails marks the test as failed
    // and yields an empty list.
    QStringList column(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // A plan header with its rules and lines, as the card holds them.
    struct Plan {
        // Plain pointers: the rules and lines are created with m_owner as their owner, so a Plan
        // can be copied and dropped without freeing anything.
        TdcProduccionPlanificacionMaquinasCab *header;
        TMachinePlanHeader *rules;
        TMachinePlanLines *lines;
    };
    // Builds the three objects without opening a row. The rules are attached to the header before
    // it is opened, so that they act on the row appended later.
    Plan openPlan()
    {
        auto *header = create<TdcProduccionPlanificacionMaquinasCab>(QStringLiteral("Plan"));
        auto *rules = new TMachinePlanHeader(m_owner.get(), header);
        // A fixed clock, with seconds and milliseconds set so that a test can see them cut off.
        rules->Now = [] { return QDateTime(QDate(2026, 2, 27), QTime(16, 45, 31, 250)); };
        auto *lines = new TMachinePlanLines(m_owner.get(), header);
        return {header, rules, lines};
    }
    // A new plan of `machine` from kPlanStart, posted.
    Plan newPlan(const QString &machine = QStringLiteral("M1"))
    {
        Plan p = openPlan();
        p.header->OpenAndAppend();
        p.header->CodMaquina->setAsString(machine);
        // Start and days together give the end, so FechaFin is not set here.
        p.header->FechaInicio->setAsDateTime(kPlanStart);
        p.header->DiasAPlanificar->setAsInteger(5);
        p.header->Post();
        // The plan takes its number when it is posted, so its lines are selected after that.
        p.lines->SelectLines();
        return p;
    }
    // Appends one line: kind 1 is a production order, kind 2 an operation. The kind is set before
    // the code because it decides what the code refers to. The post also gives the line its times.
    static void addLine(const Plan &p, int kind, const QString &code)
    {
        TdcProduccionPlanificacionMaquinasLin *l = p.lines->Lines();
        l->Append();
        l->TipoLinea->setAsInteger(kind);
        l->Codigo->setAsString(code);
        l->Post();
    }
    // The example plan: two orders of 2:00 and 1:00 with 0:15 set-up each,
    // then an operation of 0:30.
    Plan examplePlan()
    {
        // Starting at 08:00, the three lines end at 10:15, 11:30 and 12:00, 4:00 in all. Most
        // expected timings below are changes to these figures.
        Plan p = newPlan();
        addLine(p, 1, QStringLiteral("OP1"));
        addLine(p, 1, QStringLiteral("OP2"));
        addLine(p, 2, QStringLiteral("LIMPIEZA"));
        return p;
    }
    // Each line of the plan as "Linea Codigo start-end accumulated".
    QStringList timing(int plan)
    {
        // Reads the saved rows and not the grid, so a re-timing that was not written would show.
        // The accumulated time is a fraction of a day, which the interval turns into a time:
        // 0.09375 becomes 02:15.
        return column(QStringLiteral(
            "SELECT Linea || ' ' || Codigo || ' ' || to_char(FechaInicio, 'HH24:MI') || '-'"
            " || to_char(FechaFinPrevista, 'HH24:MI') || ' ' || to_char(TiempoAcumulado * interval '1 day', 'HH24:MI')"
            " FROM ProduccionPlanificacionMaquinasLin WHERE Numero = %1 ORDER BY Linea")
                          .arg(plan));
    }
    // Moves the grid to a line. The result is false when the plan has no such line, which is why
    // callers assert it before acting on the current row.
    static bool locate(const Plan &p, int linea)
    {
        return p.lines->Lines()->DataSet()->Locate(QStringLiteral("Linea"), linea);
    }
    // Returns the message of an EStop raised by the action, or an empty string when it ran
    // through. Other exceptions pass on and fail the test.
    static QString stopOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const EStop &e) {
            return e.message();
        }
        return QString();
    }
};

TEST_F(MachinePlanningTest, HeaderProposesItsStartAndKeepsEndAndDaysInStep)
{
    Plan p = openPlan();
    // Without plans: now, to the minute.
    EXPECT_EQ(p.rules->ProposeStart(), QDateTime(QDate(2026, 2, 27), QTime(16, 45)));

    p.header->OpenAndAppend();
    p.header->CodMaquina->setAsString(QStringLiteral("M1"));
    p.header->FechaInicio->setAsDateTime(kPlanStart);
    p.header->DiasAPlanificar->setAsInteger(5);
    // 1 March 08:00 plus five days is 6 March 08:00, less one minute.
    EXPECT_EQ(p.header->FechaFin->AsDateTime(), QDateTime(QDate(2026, 3, 6), QTime(7, 59)));
    // Setting the end works the days out again, even with the value it already had. From 1 March
    // 08:00 to 6 March 07:59 there are 4 whole days and 23:59, hence 4. Were the end then derived
    // from those 4 days, it would fall back to 5 March.
    p.header->FechaFin->setAsDateTime(QDateTime(QDate(2026, 3, 6), QTime(7, 59)));
    EXPECT_EQ(p.header->DiasAPlanificar->AsInteger(), 4);
    // The end typed stays as typed: the days do not move it back.
    EXPECT_EQ(p.header->FechaFin->AsDateTime(), QDateTime(QDate(2026, 3, 6), QTime(7, 59)));

    // The machine fills in its description, output, set-up time and centre,
    // and the centre its warehouse.
    EXPECT_EQ(p.header->DescripcionMaquina->AsString(), QStringLiteral("Prensa"));
    EXPECT_DOUBLE_EQ(p.header->UnidadesHora->AsFloat(), 10);
    // The set-up time arrives as a fraction of a day, although the machine states it in hours.
    EXPECT_NEAR(p.header->MargenTiempo->AsFloat(), hours(0.25), 1e-12);
    EXPECT_EQ(p.header->Centro->AsString(), QStringLiteral("C1"));
    EXPECT_EQ(p.header->Almacen->AsString(), QStringLiteral("A1"));
    // An unknown centre is refused as soon as it is set, not at the post, and the header can still
    // be posted afterwards.
    EXPECT_THROW(p.header->Centro->setAsString(QStringLiteral("NOEXISTE")), EfwDCRecordNotFound);
    p.header->Post();

    // The next plan starts a minute after the latest end.
    Plan q = openPlan();
    // 07:59 plus a minute gives 08:00. The clock still says 27 February, so once a plan exists its
    // end counts and not the current time.
    EXPECT_EQ(q.rules->ProposeStart(), QDateTime(QDate(2026, 3, 6), QTime(8, 0)));
    q.header->OpenAndAppend();
    // The proposal is written into the new row when it is appended.
    EXPECT_EQ(q.header->FechaInicio->AsDateTime(), QDateTime(QDate(2026, 3, 6), QTime(8, 0)));
    q.header->Cancel();
}

TEST_F(MachinePlanningTest, NewPlansAreNumberedAfterTheHighest)
{
    Plan first = newPlan();
    EXPECT_EQ(first.header->Numero->AsInteger(), 1);
    // Company 1 has the numbers 1, 2 and 7, so the next is 8: the gap is not filled, and number 30
    // of company 2 does not count.
    s_db->exec(QStringLiteral("DELETE FROM ProduccionPlanificacionMaquinasCab;"
                              " INSERT INTO ProduccionPlanificacionMaquinasCab (Empresa, Numero) VALUES (1, 1), (1, 2),"
                              " (1, 7), (2, 30)"));
    Plan next = newPlan();
    EXPECT_EQ(next.header->Numero->AsInteger(), 8);
    // The number read back is the row's: it is edited by it.
    next.header->Edit();
    next.header->Titulo->setAsString(QStringLiteral("Semana 10"));
    next.header->Post();
    // The title must have reached row 8, which shows that the edit found the row by its new
    // number.
    EXPECT_EQ(column(QStringLiteral("SELECT Titulo FROM ProduccionPlanificacionMaquinasCab WHERE Numero = 8")),
        QStringList {QStringLiteral("Semana 10")});
}

// Eight users save a new plan at once, each in a transaction of its own:
// each waits for the one before and takes the next number.
TEST_F(MachinePlanningTest, PlansSavedAtOnceGetConsecutiveNumbers)
{
    // Session values and context are taken on the main thread and copied into the workers. A Qt
    // SQL connection may be used only in the thread that created it, so each worker opens its own.
    const TfwSessionValues snapshot = Session().Snapshot();
    const TfwContext context = SessionContext();
    constexpr int kUsers = 8;
    // Holds the workers back until all eight have filled in their plan, so that the posts really
    // compete.
    std::latch ready(kUsers);
    std::vector<std::thread> users;
    // Sized before the threads start: each worker writes its own element, so no lock is needed and
    // nothing is moved in memory.
    std::vector<QString> errors(kUsers);
    for (int i = 0; i < kUsers; ++i) {
        users.emplace_back([snapshot, context, i, &ready, &errors] {
            // An exception leaving a thread function would end the whole program, so it is kept as
            // text and checked after the join.
            try {
                TfwConnection connection(snapshot);
                connection.Open();
                // Declared after the connection and therefore destroyed before it.
                QObject owner;
                auto *plan = TfwDataComponent::Create<TdcProduccionPlanificacionMaquinasCab>(
                    &owner, QStringLiteral("Plan"), &connection, context);
                plan->OpenAndAppend();
                // No TMachinePlanHeader is attached here, so the fields it would fill in from the
                // machine and the days are set by hand.
                plan->Centro->setAsString(QStringLiteral("C1"));
                plan->CodMaquina->setAsString(QStringLiteral("M1"));
                plan->DescripcionMaquina->setAsString(QStringLiteral("Prensa"));
                plan->UnidadesHora->setAsFloat(10);
                plan->MargenTiempo->setAsFloat(0);
                plan->DiasAPlanificar->setAsInteger(1);
                plan->FechaInicio->setAsDateTime(kPlanStart);
                plan->FechaFin->setAsDateTime(kPlanStart.addDays(1));
                ready.arrive_and_wait();
                TfwTransaction transaction(connection);
                plan->Post();
                transaction.Commit();
            } catch (const std::exception &e) {
                errors[i] = QString::fromUtf8(e.what());
            }
        });
    }
    // The errors may be read only after the join; until then the workers may still write them.
    for (std::thread &t : users)
        t.join();
    for (const QString &e : errors)
        EXPECT_EQ(e, QString());
    EXPECT_EQ(column(QStringLiteral("SELECT string_agg(Numero::text, ',' ORDER BY Numero)"
                                    " FROM ProduccionPlanificacionMaquinasCab")),
        QStringList {QStringLiteral("1,2,3,4,5,6,7,8")});
}

TEST_F(MachinePlanningTest, LinesRunBackToBackAndFollowARealEnd)
{
    Plan p = examplePlan();
    const int plan = p.header->Numero->AsInteger();
    // Each line starts where the one before ends. The accumulated times add up 2:15, 1:15 and
    // 0:30.
    EXPECT_EQ(timing(plan),
        (QStringList {QStringLiteral("10000 OP1 08:00-10:15 02:15"), QStringLiteral("20000 OP2 10:15-11:30 03:30"),
            QStringLiteral("30000 LIMPIEZA 11:30-12:00 04:00")}));
    // The order's kit, description and quantity came with it.
    EXPECT_EQ(column(QStringLiteral("SELECT CodProducto || ' ' || Descripcion || ' ' || Cant"
                                    " FROM ProduccionPlanificacionMaquinasLin WHERE Linea = 10000")),
        QStringList {QStringLiteral("KIT Conjunto KIT 20")});

    ASSERT_TRUE(locate(p, 10000));
    p.lines->Lines()->Edit();
    // A real end at 09:00 gives a real time of 1:00, counted from the line's start at 08:00.
    p.lines->Lines()->FechaFinReal->setAsDateTime(at(9));
    EXPECT_NEAR(p.lines->Lines()->TiempoReal->AsFloat(), hours(1), 1e-9);
    p.lines->Lines()->Post();
    // The finished line keeps its planned end of 10:15, but the next one starts at its real end.
    // The accumulated time also uses the real 1:00: with 1:15 it makes 2:15, and with 0:30 more
    // 2:45.
    EXPECT_EQ(timing(plan),
        (QStringList {QStringLiteral("10000 OP1 08:00-10:15 01:00"), QStringLiteral("20000 OP2 09:00-10:15 02:15"),
            QStringLiteral("30000 LIMPIEZA 10:15-10:45 02:45")}));
    // The grid shows the re-timed rows.
    ASSERT_TRUE(locate(p, 30000));
    EXPECT_EQ(p.lines->Lines()->FechaInicio->AsDateTime(), at(10, 15));
    EXPECT_EQ(p.lines->Lines()->TiempoAcumulado->DisplayText(), QStringLiteral("02:45"));

    // A finished line cannot be deleted; deleting another re-times the rest.
    ASSERT_TRUE(locate(p, 10000));
    // The real end set above is what makes the line finished.
    EXPECT_EQ(stopOf([&] { p.lines->Lines()->Delete(); }),
        QStringLiteral("No es posible realizar esta acción en una línea Finalizada"));
    ASSERT_TRUE(locate(p, 20000));
    p.lines->Lines()->Delete();
    // The remaining lines keep their numbers. LIMPIEZA now follows the real end at 09:00, and 1:00
    // plus 0:30 gives 1:30.
    EXPECT_EQ(timing(plan),
        (QStringList {
            QStringLiteral("10000 OP1 08:00-10:15 01:00"), QStringLiteral("30000 LIMPIEZA 09:00-09:30 01:30")}));
}

TEST_F(MachinePlanningTest, AMachineWithoutOutputPerHourGivesOrdersNoPlannedTime)
{
    Plan p = newPlan(QStringLiteral("M2"));
    addLine(p, 1, QStringLiteral("OP1"));
    // Twenty units at zero an hour must give a time of zero and not a division by zero, so the
    // line ends where it starts.
    EXPECT_EQ(column(QStringLiteral("SELECT TiempoPrevisto || ' ' || to_char(FechaFinPrevista, 'HH24:MI')"
                                    " FROM ProduccionPlanificacionMaquinasLin")),
        QStringList {QStringLiteral("0 08:00")});
}

TEST_F(MachinePlanningTest, OrderCodesAreCheckedAgainstClosedOrdersAndTheMachinesPlans)
{
    // This plan holds OP1 on M1, and the duplicate case below must name its number.
    Plan m1 = newPlan();
    addLine(m1, 1, QStringLiteral("OP1"));
    const int first = m1.header->Numero->AsInteger();
    struct Case {
        const char *machine;
        const char *code;
        const char *refusal;
    };
    // OP1 is refused for a second plan of M1 but accepted on M2: an order may be planned once for
    // each machine. An empty refusal means that the line posts.
    const Case cases[] = {
        {"M1", "OPC", "OP Cerrada"},
        {"M1", "OP1", "La OP: OP1 ya esta planificada para esta máquina en la planificación con Nº: %1"},
        {"M2", "OP1", ""},
        {"M1", "OP2", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.machine) + " " + c.code);
        Plan p = newPlan(QString::fromUtf8(c.machine));
        TdcProduccionPlanificacionMaquinasLin *l = p.lines->Lines();
        l->Append();
        l->TipoLinea->setAsInteger(1);
        QString refusal = QString::fromUtf8(c.refusal);
        // One of the texts has a place for the number; Qt prints a warning when arg() finds none
        // to fill.
        if (refusal.contains(u'%'))
            refusal = refusal.arg(first);
        // The code and the post run in one action, so the refusal may come from either step.
        EXPECT_EQ(stopOf([&] {
            l->Codigo->setAsString(QString::fromUtf8(c.code));
            l->Post();
        }),
            refusal);
        // A refused line is still being edited and is dropped before the next case; an accepted
        // one has been posted.
        if (l->IsEditing())
            l->Cancel();
    }
    // The line itself is not its own duplicate: it posts again.
    ASSERT_TRUE(locate(m1, 10000));
    m1.lines->Lines()->Edit();
    // Setting the code and posting are tried separately, because the check for duplicates must
    // leave out the line's own row in both.
    EXPECT_NO_THROW(m1.lines->Lines()->Codigo->setAsString(QStringLiteral("OP1")));
    EXPECT_NO_THROW(m1.lines->Lines()->Post());
}

TEST_F(MachinePlanningTest, InsertedLineStartsWhereTheLineAboveEnds)
{
    Plan p = examplePlan();
    const int plan = p.header->Numero->AsInteger();
    ASSERT_TRUE(locate(p, 20000));
    // The new line goes above the current one and takes the number halfway: between 10000 and
    // 20000 that is 15000. It can be located at once and is then filled in by an ordinary edit.
    p.lines->InsertLine();
    ASSERT_TRUE(locate(p, 15000));
    p.lines->Lines()->Edit();
    p.lines->Lines()->TipoLinea->setAsInteger(1);
    p.lines->Lines()->Codigo->setAsString(QStringLiteral("OP3"));
    p.lines->Lines()->Post();
    // OP3 needs 0:30 for its 5 units plus 0:15 set-up, so it ends at 11:00 and the lines below
    // move down by 45 minutes.
    EXPECT_EQ(timing(plan),
        (QStringList {QStringLiteral("10000 OP1 08:00-10:15 02:15"), QStringLiteral("15000 OP3 10:15-11:00 03:00"),
            QStringLiteral("20000 OP2 11:00-12:15 04:15"), QStringLiteral("30000 LIMPIEZA 12:15-12:45 04:45")}));
}

TEST_F(MachinePlanningTest, SwapsExchangeNeighboursAndAlwaysReTime)
{
    Plan p = examplePlan();
    const int plan = p.header->Numero->AsInteger();
    const QStringList example {QStringLiteral("10000 OP1 08:00-10:15 02:15"),
        QStringLiteral("20000 OP2 10:15-11:30 03:30"), QStringLiteral("30000 LIMPIEZA 11:30-12:00 04:00")};
    // A stale start somebody else left is put right by any move.
    const auto spoil = [&] {
        // Written straight to the table, so the plan's objects do not know of the change.
        s_db->exec(QStringLiteral("UPDATE ProduccionPlanificacionMaquinasLin SET FechaInicio = '2026-03-01 13:00',"
                                  " TiempoAcumulado = 0 WHERE Linea = 30000"));
    };

    spoil();
    ASSERT_TRUE(locate(p, 10000));
    p.lines->MoveLineUp();
    EXPECT_EQ(timing(plan), example);
    EXPECT_EQ(p.lines->Lines()->Linea->AsInteger(), 10000);

    spoil();
    ASSERT_TRUE(locate(p, 30000));
    // The same at the other end: the last line has nowhere to go, and the plan is still re-timed.
    p.lines->MoveLineDown();
    EXPECT_EQ(timing(plan), example);

    ASSERT_TRUE(locate(p, 30000));
    p.lines->MoveLineUp();
    // The lines exchange their numbers, and 10000, 20000 and 30000 remain in use. LIMPIEZA now
    // runs from 10:15 for 0:30, and OP2 follows for 1:15 until 12:00.
    EXPECT_EQ(timing(plan),
        (QStringList {QStringLiteral("10000 OP1 08:00-10:15 02:15"), QStringLiteral("20000 LIMPIEZA 10:15-10:45 02:45"),
            QStringLiteral("30000 OP2 10:45-12:00 04:00")}));
    // The grid stays on the moved line, under its new number.
    EXPECT_EQ(p.lines->Lines()->Linea->AsInteger(), 20000);
    EXPECT_EQ(p.lines->Lines()->Codigo->AsString(), QStringLiteral("LIMPIEZA"));
}

TEST_F(MachinePlanningTest, RefusedOrFailingSwapsLeaveBothLinesAsTheyWere)
{
    Plan p = examplePlan();
    const int plan = p.header->Numero->AsInteger();
    const QString codes = QStringLiteral("SELECT string_agg(Linea || ' ' || Codigo, ', ' ORDER BY Linea)"
                                         " FROM ProduccionPlanificacionMaquinasLin WHERE Numero = %1")
                              .arg(plan);
    const QStringList before {QStringLiteral("10000 OP1, 20000 OP2, 30000 LIMPIEZA")};
    ASSERT_TRUE(locate(p, 10000));
    p.lines->Lines()->Edit();
    p.lines->Lines()->FechaFinReal->setAsDateTime(at(9));
    p.lines->Lines()->Post();

    const QString finishedText = QStringLiteral("No es posible realizar esta acción en una línea Finalizada");
    ASSERT_TRUE(locate(p, 10000));
    EXPECT_EQ(stopOf([&] { p.lines->MoveLineDown(); }), finishedText);
    ASSERT_TRUE(locate(p, 20000));
    EXPECT_EQ(stopOf([&] { p.lines->MoveLineUp(); }), finishedText);
    EXPECT_EQ(column(codes), before);
    // The refused move still re-timed the plan and kept the grid on the line.
    EXPECT_EQ(p.lines->Lines()->Linea->AsInteger(), 20000);
    // The flag must be reset when a move is refused too, or the plan would seem to be moving for
    // good.
    EXPECT_FALSE(p.lines->Moving());

    // The database refuses the last step of the swap.
    s_db->exec(QStringLiteral("CREATE FUNCTION test_refuse_swap() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                              " IF OLD.Linea < 0 THEN RAISE EXCEPTION 'swap refused'; END IF; RETURN NEW; END $$;"
                              " CREATE TRIGGER test_refuse_swap BEFORE UPDATE ON ProduccionPlanificacionMaquinasLin"
                              " FOR EACH ROW EXECUTE FUNCTION test_refuse_swap()"));
    ASSERT_TRUE(locate(p, 20000));
    // Both lines are open, so the swap begins. The trigger refuses an update of a row with a
    // negative number, the one a line holds in the middle of the swap, so the earlier steps have
    // already run and must be undone.
    EXPECT_ANY_THROW(p.lines->MoveLineDown());
    // Removed before the results are checked, since the trigger sits in the database shared by the
    // suite and would break later swaps.
    s_db->exec(QStringLiteral("DROP TRIGGER test_refuse_swap ON ProduccionPlanificacionMaquinasLin;"
                              " DROP FUNCTION test_refuse_swap()"));
    EXPECT_EQ(column(codes), before);
    EXPECT_FALSE(p.lines->Moving());
    // After the failure the grid is back on the line the move started from.
    EXPECT_EQ(p.lines->Lines()->Linea->AsInteger(), 20000);
}

TEST_F(MachinePlanningTest, AnOpenIncidenceMovesThePlannedEndAndBlocksFinishing)
{
    Plan p = examplePlan();
    const int plan = p.header->Numero->AsInteger();
    // Inserted without a real end, so the incidence is open. Its 3.0 / 24 is three hours as a
    // fraction of a day.
    s_db->exec(QStringLiteral("INSERT INTO ProduccionPlanificacionMaquinasLinIncidencias (Empresa, Numero, Linea,"
                              " NumIncidencia, CodIncidencia, Descripcion, FechaInicio, TiempoPrevisto,"
                              " FechaFinPrevista) VALUES (1, %1, 10000, 1, 'AVERIA', 'Avería', '2026-03-01 09:00',"
                              " 3.0 / 24, '2026-03-01 12:00')")
                   .arg(plan));
    ASSERT_TRUE(locate(p, 10000));
    // The row was written directly to the table, so the line learns of its incidence only through
    // this recount, which also re-times the plan.
    p.lines->RecountIncidences();
    EXPECT_EQ(p.lines->Lines()->NumeroIncidencias->AsInteger(), 1);
    EXPECT_EQ(p.lines->Lines()->TiempoIncidencias->DisplayText(), QStringLiteral("03:00"));
    // The three hours move the planned end from 10:15 to 13:15 and push the later lines down. They
    // do not enter the accumulated time, which stays at 02:15.
    EXPECT_EQ(timing(plan),
        (QStringList {QStringLiteral("10000 OP1 08:00-13:15 02:15"), QStringLiteral("20000 OP2 13:15-14:30 03:30"),
            QStringLiteral("30000 LIMPIEZA 14:30-15:00 04:00")}));

    ASSERT_TRUE(locate(p, 10000));
    p.lines->Lines()->Edit();
    p.lines->Lines()->FechaFinReal->setAsDateTime(at(13));
    // The real end can be entered, but the post is refused while the incidence is open.
    EXPECT_THROW(p.lines->Lines()->Post(), EfwDCError);
    p.lines->Lines()->Cancel();
}

TEST_F(MachinePlanningTest, PickedOrdersBecomeLinesAndReplacingOneIsAsked)
{
    Plan p = newPlan();
    const int plan = p.header->Numero->AsInteger();
    // The picked orders come as one text separated by '|'. Blanks around a code are trimmed and
    // empty entries skipped, so this adds two lines. The flag is false to add and true to replace
    // the current line.
    EXPECT_TRUE(p.lines->AddProductionOrders(QStringLiteral("OP1| OP2 ||"), false));
    EXPECT_EQ(column(QStringLiteral("SELECT string_agg(Linea || ' ' || TipoLinea || ' ' || Codigo, ', '"
                                    " ORDER BY Linea) FROM ProduccionPlanificacionMaquinasLin")),
        QStringList {QStringLiteral("10000 1 OP1, 20000 1 OP2")});

    QStringList asked;
    int answer = 0;
    // Stands in for the question to the user. It reads answer by reference, so the test can change
    // the reply between calls: 0 declines, 1 accepts.
    p.lines->Ask = [&](const TfwRuleNote &note) {
        asked << note.Text;
        return answer;
    };
    ASSERT_TRUE(locate(p, 20000));
    // The call returns true although the question was answered with 0. A list without a single
    // code, as tried further down, returns false.
    EXPECT_TRUE(p.lines->AddProductionOrders(QStringLiteral("OP3"), true));
    EXPECT_EQ(asked, QStringList {QStringLiteral("¿Desea sustituir la OP actual: OP2 por esta: OP3?")});
    answer = 1;
    ASSERT_TRUE(locate(p, 20000));
    p.lines->AddProductionOrders(QStringLiteral("OP3"), true);
    EXPECT_EQ(timing(plan),
        (QStringList {QStringLiteral("10000 OP1 08:00-10:15 02:15"), QStringLiteral("20000 OP3 10:15-11:00 03:00")}));
    EXPECT_FALSE(p.lines->AddProductionOrders(QStringLiteral(" | "), false));

    QStringList filters;
    // The picker's filters follow from the plan: orders dated from its first to its last day, 1 to
    // 6 March, and of its centre. State and blocking are given as the words shown to the user.
    for (const TPlanOrderFilter &f : p.lines->ProductionOrderFilters())
        filters << f.Table + u'.' + f.Field + u' ' + f.Value;
    EXPECT_EQ(filters,
        (QStringList {QStringLiteral("OrdenesProduccionCab.Fecha >=01-03-2026&<=06-03-2026"),
            QStringLiteral("OrdenesProduccionCab.Estado Lanzada"), QStringLiteral("OrdenesProduccionCab.Centro C1"),
            QStringLiteral("OrdenesProduccionCab.Bloqueada No")}));
}

// Choice 0 keeps the orders that are on no plan, 1 those that are on one, and 2 sets no condition.
// The subquery is limited to the company given and to lines of kind 1, since operations share the
// same code column. The text is compared exactly, including the double blank before IN.
TEST(MachinePlanOrderPickerTest, StatusChoicesNarrowTheOrdersByTheirPlans)
{
    EXPECT_EQ(PlanOrderStatusCondition(0, 3),
        QStringLiteral("OrdenesProduccionCab.Numero NOT IN (SELECT Codigo FROM ProduccionPlanificacionMaquinasLin"
                       " WHERE Empresa = 3 AND TipoLinea = 1)"));
    EXPECT_EQ(PlanOrderStatusCondition(1, 3),
        QStringLiteral("OrdenesProduccionCab.Numero  IN (SELECT Codigo FROM ProduccionPlanificacionMaquinasLin"
                       " WHERE Empresa = 3 AND TipoLinea = 1)"));
    EXPECT_EQ(PlanOrderStatusCondition(2, 3), QString());
}

TEST_F(MachinePlanningTest, LineColoursFollowTheirEndsAndThePlan)
{
    Plan p = examplePlan();
    // The plan ends 06-03 07:59; the last line is moved past it.
    s_db->exec(QStringLiteral("UPDATE ProduccionPlanificacionMaquinasLin SET FechaFinPrevista = '2026-03-06 09:00'"
                              " WHERE Linea = 30000; UPDATE ProduccionPlanificacionMaquinasLin"
                              " SET FechaFinReal = '2026-03-01 10:00' WHERE Linea = 10000"));
    // The rows were changed directly in the table, so they are read again before the colours are
    // asked for.
    p.lines->ReselectLines();
    struct Case {
        int linea;
        QDateTime now;
        TPlanLineColour colour;
    };
    const Case cases[] = {
        {10000, at(7), TPlanLineColour::Finished},
        {30000, at(7), TPlanLineColour::BeyondPlan},
        {20000, at(12), TPlanLineColour::Overdue},
        {20000, at(11), TPlanLineColour::Default},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.linea);
        ASSERT_TRUE(locate(p, c.linea));
        // The time is passed in, so the result does not depend on the clock of the machine running
        // the test.
        EXPECT_EQ(p.lines->LineColour(c.now), c.colour);
    }
}

// The listing's day of each line, as the program's dialect writes it, and a
// line that opens its plan's card.
TEST_F(MachinePlanningTest, PlanListingShowsEachLinesDayAndOpensItsPlan)
{
    Plan p = examplePlan();
    s_db->exec(QStringLiteral("UPDATE ProduccionPlanificacionMaquinasLin SET FechaInicio = '2026-03-02 23:30'"
                              " WHERE Linea = 30000"));
    TfwQuery days(m_owner.get());
    days.SetDBConnection(m_conn.get());
    // The statement uses SQL Server's CONVERT, although the database is PostgreSQL, so it goes
    // through TfwQuery and not through a plain QSqlQuery. The inner conversion cuts the time off:
    // 2 March 23:30 becomes 2 March 00:00.
    days.SetSQLText(
        QStringLiteral("SELECT CONVERT(datetime, CONVERT(date, ProduccionPlanificacionMaquinasLin.FechaInicio))"
                       " AS Dia FROM ProduccionPlanificacionMaquinasLin ORDER BY Linea"));
    days.Open();
    QStringList shown;
    for (days.First(); !days.Eof(); days.Next())
        shown << days.FieldByName(QStringLiteral("Dia"))->AsDateTime().toString(Qt::ISODate);
    EXPECT_EQ(shown,
        (QStringList {QStringLiteral("2026-03-01T00:00:00"), QStringLiteral("2026-03-01T00:00:00"),
            QStringLiteral("2026-03-02T00:00:00")}));

    QStringList opened;
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool) {
              // Records the window class and the first value of its key and opens nothing.
              opened << className + u' ' + KeyValues(key).value(0).toString();
              return QVariant();
          });
    TqrPlanificacionMaquinas report(m_conn.get(), SessionContext());
    // The key holds plan and line, but the plan's number is what reaches the card. The empty key
    // on the next line must open nothing.
    report.DoDrillDown(nullptr, nullptr, QVariantList {p.header->Numero->AsInteger(), 20000});
    report.DoDrillDown(nullptr, nullptr, QVariant());
    // The opener is shared by the whole program and the one set here refers to a local list, so
    // the previous one is put back before the test ends.
    SetModuleWindowOpener(previous);
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvPR576 ") + p.header->Numero->AsString()});
}

TEST_F(MachinePlanningTest, IncidencesKeepTheirTimesInStepAndStartWithinTheirLine)
{
    Plan p = examplePlan();
    const int plan = p.header->Numero->AsInteger();
    ASSERT_TRUE(locate(p, 20000));
    auto *rules = new TMachinePlanLineIncidences(m_owner.get(), p.lines->Lines());
    // The seconds are there to be cut: the new incidence is expected to start at 10:40 sharp.
    rules->Now = [] { return QDateTime(QDate(2026, 3, 1), QTime(10, 40, 12, 500)); };
    rules->SelectIncidences();
    TdcProduccionPlanificacionMaquinasLinIncidencias *i = rules->Incidences();
    i->Append();
    EXPECT_EQ(i->FechaInicio->AsDateTime(), at(10, 40));
    EXPECT_EQ(i->NumIncidencia->AsInteger(), 1);
    EXPECT_THROW(i->CodIncidencia->setAsString(QStringLiteral("NOEXISTE")), EfwDCRecordNotFound);
    i->CodIncidencia->setAsString(QStringLiteral("AVERIA"));
    EXPECT_EQ(i->Descripcion->AsString(), QStringLiteral("Avería"));
    // Set as typed text, so it passes through the reading of durations. From 10:40, 1:30 gives an
    // end at 12:10.
    i->TiempoPrevisto->setText(QStringLiteral("1:30"));
    EXPECT_EQ(i->FechaFinPrevista->AsDateTime(), at(12, 10));
    // The other direction: an end at 12:40 makes the planned time 2:00.
    i->FechaFinPrevista->setAsDateTime(at(12, 40));
    EXPECT_EQ(i->TiempoPrevisto->DisplayText(), QStringLiteral("02:00"));
    // The line starts at 10:15: an incidence from 10:00 is refused.
    i->FechaInicio->setAsDateTime(at(10));
    // A plain try block instead of EXPECT_THROW, because the message is checked too; it must name
    // the plan.
    try {
        i->Post();
        ADD_FAILURE() << "an incidence before its line posted";
    } catch (const EfwDCError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Fecha Inicio: El valor de este campo no puede ser inferior al campo Fecha Inicio de la"
                           " Línea Origen (Número: %1)")
                .arg(plan));
    }
    // The refused row is still being edited, so correcting its start is enough. The planned time
    // of 2:00 is kept and the end follows to 12:30, as the saved row shows.
    i->FechaInicio->setAsDateTime(at(10, 30));
    i->Post();
    i->Append();
    // Incidences are numbered within their line, the next one after the highest.
    EXPECT_EQ(i->NumIncidencia->AsInteger(), 2);
    // The second incidence is dropped, so one row is left to compare.
    i->Cancel();
    EXPECT_EQ(column(QStringLiteral("SELECT NumIncidencia || ' ' || to_char(FechaInicio, 'HH24:MI') || '-'"
                                    " || to_char(FechaFinPrevista, 'HH24:MI')"
                                    " FROM ProduccionPlanificacionMaquinasLinIncidencias")),
        QStringList {QStringLiteral("1 10:30-12:30")});
}

} // namespace
} // namespace talvo
