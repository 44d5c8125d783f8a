// The hours worked on an order and the machine-planning tables: the hours'
// total and check, their numbering under two sessions, the plan lines'
// checks and planned end, and the lookups of active masters.
#include "manufacturing/dmProduccionMaquinas.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <optional>
#include <thread>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ProductionBuilders.h"

namespace talvo {
namespace {

// Local time, so toString(Qt::ISODate) writes it without a zone suffix in the SQL texts. The plan
// times below are offsets from it, which keeps the expected dates easy to work out by hand.
const QDateTime kStart(QDate(2026, 3, 2), QTime(8, 0));

// Works in whole seconds, so fractions and negative offsets are fine: 2.5 gives 9000 seconds,
// 10:30 the same day, and -0.5 gives 07:30, before the start.
QDateTime hoursAfterStart(double hours)
{
    return kStart.addSecs(qint64(hours * 3600));
}

class ProductionPlanningTablesTest : public test::DataConnectionTest<ProductionPlanningTablesTest> {
protected:
    // Runs once for the suite. SetUp does not delete plan header 7 or the orders OP1 and OP2, so
    // the tests share them, and one that changed them for good would be seen by the tests after
    // it.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_planning"),
            QStringLiteral("INSERT INTO ProduccionPlanificacionMaquinasCab (Empresa, Numero) VALUES (1, 7)"));
        for (const char *number : {"OP1", "OP2"})
            test::writeProductionOrder(*s_db, {.number = QString::fromLatin1(number)});
    }
    // Empties the hours, machines, incidence kinds and plan lines before each test. The numbering
    // tests need this: they expect the first row of hours of an order to get number 1.
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        s_db->exec(
            QStringLiteral("DELETE FROM OrdenesProduccionHoras; DELETE FROM ProduccionMaquinas;"
                           " DELETE FROM ProduccionIncidencias; DELETE FROM ProduccionPlanificacionMaquinasLin"));
    }

    // Gives the first column as text, a NULL as an empty string. A query that fails is reported
    // with its SQL and gives an empty list, so the comparison that follows fails too.
    QStringList column(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // A plan line of plan 7 starting at kStart, with its incidences
    // (planned end and real end in hours after kStart; no real end: open).
    struct Incidence {
        double plannedEnd;
        // Without a value writeLine stores NULL in FechaFinReal, and that NULL is what makes the
        // incidence count as open.
        std::optional<double> realEnd = {};
    };
    // Writes with plain SQL, past the component and its checks. The line starts as kind 1 with
    // quantity 1 and its planned end equal to its start. NumeroIncidencias is not written here, so
    // a test that needs the count sets it on the component.
    void writeLine(int linea, const QList<Incidence> &incidences = {})
    {
        s_db->exec(QStringLiteral("INSERT INTO ProduccionPlanificacionMaquinasLin (Empresa, Numero, Linea, TipoLinea,"
                                  " Cant, TiempoPrevisto, MargenTiempo, FechaInicio, FechaFinPrevista)"
                                  " VALUES (1, 7, %1, 1, 1, 0, 0, '%2', '%2')")
                       .arg(linea)
                       .arg(kStart.toString(Qt::ISODate)));
        // Incidences are numbered from 1 in list order, which makes the first one NumIncidencia 1
        // in a key. In the text below, the single arg calls fill %1 and %2 first, and the last
        // call then fills %3, %4 and %5 in one pass.
        int n = 0;
        for (const Incidence &i : incidences)
            s_db->exec(QStringLiteral("INSERT INTO ProduccionPlanificacionMaquinasLinIncidencias (Empresa, Numero,"
                                      " Linea, NumIncidencia, CodIncidencia, Descripcion, FechaInicio, TiempoPrevisto,"
                                      " FechaFinPrevista, FechaFinReal) VALUES (1, 7, %1, %2, 'AVERIA', 'Avería',"
                                      " '%3', 0, '%4', %5)")
                           .arg(linea)
                           .arg(++n)
                           .arg(kStart.toString(Qt::ISODate), hoursAfterStart(i.plannedEnd).toString(Qt::ISODate),
                               i.realEnd ? QStringLiteral("'%1'").arg(hoursAfterStart(*i.realEnd).toString(Qt::ISODate))
                                         : QStringLiteral("NULL")));
    }

    // Each call makes a new component on the row as stored, so edits pending in one component do
    // not reach the next. The key is plan number and line; the company is not passed.
    TdcProduccionPlanificacionMaquinasLin *line(int linea)
    {
        auto *dc = create<TdcProduccionPlanificacionMaquinasLin>();
        EXPECT_TRUE(dc->SelectByPK(QVariantList {7, linea}));
        return dc;
    }

    // The refusal of posting the component's row; empty when it posted.
    static QString postRefusal(TfwDataComponent &dc)
    {
        // Cancel takes the component out of its edit after a refusal, so the caller can append or
        // edit again with it. An exception other than EfwDCError is not caught and fails the test.
        try {
            dc.Post();
            return QString();
        } catch (const EfwDCError &e) {
            dc.Cancel();
            return e.message();
        }
    }
};

TEST_F(ProductionPlanningTablesTest, HoursTotalFollowsTheTimesAndAnEndBeforeTheStartIsRefused)
{
    struct Case {
        int start;
        int end;
        double total;
        const char *refusal;
    };
    // Times are integers read as hours and minutes: 800 is 08:00 and 1730 is 17:30, nine and a
    // half hours apart. 800 to 820 is 20 minutes, a third of an hour, kept to four decimals as
    // 0.3333. 800 to 700 crosses midnight and gives 23.
    const Case cases[] = {
        {800, 1730, 9.5, ""},
        {800, 820, 0.3333, ""},
        // The total counts an earlier end as the next day's, but the row may not end before it starts.
        {800, 700, 23, "Hora Fin: El valor de este campo no puede ser inferior al campo Hora Inicio"},
    };
    // One component serves all the cases: the refused row is cancelled in postRefusal, and the
    // dataset stays open for the next Append.
    auto *hours = create<TdcOrdenesProduccionHoras>();
    hours->SelectAll();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.end);
        hours->Append();
        hours->Numero->setAsString(QStringLiteral("OP1"));
        hours->Fecha->setAsDateTime(kStart);
        // Two workers do not double the hours: the first case still expects 9.5, not 19.
        hours->NumeroOperarios->setAsFloat(2);
        hours->HoraInicio->setAsInteger(c.start);
        hours->HoraFin->setAsInteger(c.end);
        // Read before Post, so the total has to follow from setting the two times, not from saving
        // the row.
        EXPECT_DOUBLE_EQ(hours->TotalHoras->AsFloat(), c.total);
        // An accepted case has an empty refusal, which equals the null string postRefusal returns,
        // since QString compares the two as equal.
        EXPECT_EQ(postRefusal(*hours), QString::fromUtf8(c.refusal));
    }
    // Two rows for three cases: the refused one left nothing behind, and the accepted ones took
    // the numbers 1 and 2.
    EXPECT_EQ(column(QStringLiteral("SELECT Contador || ' ' || TotalHoras FROM OrdenesProduccionHoras"
                                    " ORDER BY Contador")),
        (QStringList {QStringLiteral("1 9.5"), QStringLiteral("2 0.3333")}));
}

// The number the database gives a row of hours reaches the component, so the
// row just added is edited, posted again and deleted as it stands.
TEST_F(ProductionPlanningTablesTest, HoursJustAddedAreEditedAndDeletedByTheirNumber)
{
    auto *hours = create<TdcOrdenesProduccionHoras>();
    hours->SelectAll();
    // Adds two hours of work, 08:00 to 10:00, and returns Contador as the component holds it after
    // Post. No reload comes between, so a number that stayed in the database alone would show up
    // here.
    const auto add = [&](const char *order) {
        hours->Append();
        hours->Numero->setAsString(QString::fromLatin1(order));
        hours->Fecha->setAsDateTime(kStart);
        hours->NumeroOperarios->setAsFloat(1);
        hours->HoraInicio->setAsInteger(800);
        hours->HoraFin->setAsInteger(1000);
        hours->Post();
        return hours->Contador->AsInteger();
    };
    // Numbers run within each order: OP2 begins at 1 again although OP1 already has a row, and the
    // next row of OP1 gets 2.
    EXPECT_EQ(add("OP1"), 1);
    EXPECT_EQ(add("OP2"), 1);
    EXPECT_EQ(add("OP1"), 2);
    // The current row is the last one posted, number 2 of OP1. Its end moves to 11:30, so its
    // total goes from 2 to 3.5 while the other two rows keep theirs.
    hours->Edit();
    hours->HoraFin->setAsInteger(1130);
    EXPECT_NO_THROW(hours->Post());
    const QString rows = QStringLiteral(
        "SELECT Numero || '/' || Contador || ' ' || TotalHoras FROM OrdenesProduccionHoras ORDER BY Numero, Contador");
    EXPECT_EQ(column(rows),
        (QStringList {QStringLiteral("OP1/1 2"), QStringLiteral("OP1/2 3.5"), QStringLiteral("OP2/1 2")}));
    // Deletes the same current row, found by the number it was given on posting; row 1 of OP1 and
    // the row of OP2 have to stay.
    EXPECT_NO_THROW(hours->Delete());
    EXPECT_EQ(column(rows), (QStringList {QStringLiteral("OP1/1 2"), QStringLiteral("OP2/1 2")}));
}

TEST_F(ProductionPlanningTablesTest, HoursWithoutATimeShowMidnight)
{
    auto *hours = create<TdcOrdenesProduccionHoras>();
    hours->SelectAll();
    // No time has been set on the new row yet, and the display text still has the form of an hour
    // instead of being blank.
    hours->Append();
    EXPECT_EQ(hours->HoraFin->DisplayText(), QStringLiteral("00:00"));
    hours->HoraFin->setAsInteger(1730);
    EXPECT_EQ(hours->HoraFin->DisplayText(), QStringLiteral("17:30"));
    // The row has no order number and was only needed for its display texts, so it is dropped
    // without posting.
    hours->Cancel();
}

// Two sessions add hours to one order, each in a transaction of its own:
// the second waits for the first's lock on the order and takes the next number.
TEST_F(ProductionPlanningTablesTest, TwoSessionsAddingHoursToOneOrderGetDistinctNumbers)
{
    // Takes connection and context as parameters so that both threads can run it, each on its own
    // connection. The owner is a local object, built on the stack of the thread that runs the
    // call. The lambda neither opens nor commits a transaction; that is left to the caller.
    const auto addHours = [](TfwConnection &connection, const TfwContext &context) {
        QObject owner;
        auto *hours = TfwDataComponent::Create<TdcOrdenesProduccionHoras>(
            &owner, QStringLiteral("Horas"), &connection, context);
        hours->OpenAndAppend();
        hours->Numero->setAsString(QStringLiteral("OP2"));
        hours->Fecha->setAsDateTime(kStart);
        hours->NumeroOperarios->setAsFloat(1);
        hours->HoraInicio->setAsInteger(800);
        hours->HoraFin->setAsInteger(900);
        hours->Post();
    };
    // Both are read here, in the test's thread, and captured by value, so the second thread opens
    // its connection from copies and does not call Session() itself.
    const TfwSessionValues snapshot = Session().Snapshot();
    const TfwContext context = SessionContext();

    // The row is added but not committed, so this session keeps its lock on the order while the
    // second one tries to add its own.
    TfwTransaction first(*m_conn);
    addHours(*m_conn, context);
    // The polling loop reads these two while the other thread writes them, hence atomics; 0 in
    // backend means the second session has not connected yet. The plain QString error is read only
    // after join.
    std::atomic<int> backend {0};
    std::atomic<bool> done {false};
    QString error;
    std::thread second([snapshot, context, addHours, &backend, &done, &error] {
        // An exception leaving a thread function ends the whole program, so it is turned into text
        // here and compared after the join.
        try {
            TfwConnection connection(snapshot);
            connection.Open();
            // The server process id names this session in pg_locks. It has to be stored before
            // addHours, because the thread then blocks there and could no longer tell it.
            backend = connection.ADOConnection().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
            TfwTransaction transaction(connection);
            addHours(connection, context);
            transaction.Commit();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        // Set after a failure as well, so the polling loop ends even if the second session did not
        // get as far as the lock.
        done = true;
    });
    // Until the second session waits for the lock the first one holds.
    bool waiting = false;
    QSqlQuery q(s_db->connection());
    // Two ways out: the lock wait was seen, or the second session finished without one. In the
    // second case waiting stays false and the expectation after the loop fails, instead of the
    // test hanging.
    while (!waiting && !done) {
        QThread::msleep(20);
        // The order of the conditions matters: nothing is asked before the process id is known,
        // and the count is read only after a query that ran. A lock that is not granted is one the
        // session is waiting for.
        waiting = backend != 0
            && q.exec(
                QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = %1 AND NOT granted").arg(backend.load()))
            && q.next() && q.value(0).toInt() > 0;
    }
    // EXPECT and not ASSERT: an early return here would destroy a thread that has not been joined,
    // which terminates the program.
    EXPECT_TRUE(waiting);
    // Has to come before the join. The second session is waiting for this transaction's lock, so
    // joining first would leave the two waiting for each other.
    first.Commit();
    second.join();
    EXPECT_EQ(error, QString());
    EXPECT_EQ(column(QStringLiteral("SELECT Contador FROM OrdenesProduccionHoras WHERE Numero = 'OP2'"
                                    " ORDER BY Contador")),
        (QStringList {QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(ProductionPlanningTablesTest, PlanLineChecksInTheirOrder)
{
    writeLine(1);
    writeLine(2, {{.plannedEnd = 5}});
    writeLine(3, {{.plannedEnd = 5, .realEnd = 4}});
    // The defaults describe a line that posts: kind 1, quantity 5, planned end two hours after the
    // start, no real end. A case names just the values it departs in, so its refusal can be traced
    // to them.
    struct Case {
        const char *name;
        int linea = 1;
        int tipo = 1;
        double cant = 5;
        double plannedEnd = 2; // hours after the start
        std::optional<double> realEnd = {};
        int reset = 0;
        int incidencias = 0;
        const char *refusal = "";
    };
    // The quantity rule hangs on the kind: 1 needs more than 0, 2 needs exactly 0, and 0 takes
    // even -3. In "the dates before the quantity" the default 5 would break the rule for kind 2 as
    // well, so getting the date's text shows which check runs first.
    const Case cases[] = {
        {.name = "a sound order line"},
        {.name = "planned end before the start",
            .plannedEnd = -1,
            .refusal = "Fecha Fin Prevista: El valor de este campo no puede ser inferior al campo Fecha Inicio"
                       " (Número: 7)"},
        {.name = "the dates before the quantity",
            .tipo = 2,
            .plannedEnd = -1,
            .refusal = "Fecha Fin Prevista: El valor de este campo no puede ser inferior al campo Fecha Inicio"
                       " (Número: 7)"},
        {.name = "real end before the start",
            .realEnd = -0.5,
            .refusal = "Fecha Fin Real: El valor de este campo no puede ser inferior al campo Fecha Inicio"
                       " (Número: 7)"},
        {.name = "operation with a quantity",
            .tipo = 2,
            .cant = 0.5,
            .refusal = "Cant.: El valor debe ser 0 (Número: 7)"},
        {.name = "operation without one", .tipo = 2, .cant = 0},
        {.name = "order without a quantity",
            .cant = 0,
            .refusal = "Cant.: Su valor es inferior al permitido (Número: 7)"},
        {.name = "blank kind with any quantity", .tipo = 0, .cant = -3},
        {.name = "reset on an order",
            .reset = 1,
            .refusal = "Reset Tiempo Acumulado: No es posible realizar el Reset en una OP (Número: 7)"},
        {.name = "reset on an operation", .tipo = 2, .cant = 0, .reset = 1},
        {.name = "finished with an open incidence",
            .linea = 2,
            .realEnd = 3,
            .incidencias = 1,
            .refusal = "Fecha Fin Real: No es posible finalizar esta línia porque tiene incidencias abiertas"
                       " (Número: 7)"},
        {.name = "finished with its incidences closed", .linea = 3, .realEnd = 3, .incidencias = 1},
        {.name = "open incidence, line not finished", .linea = 2, .incidencias = 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that pass are really posted and several share a line, so every field the checks
        // look at is set again below and no case leans on what an earlier one stored.
        auto *dc = line(c.linea);
        dc->Edit();
        dc->TipoLinea->setAsInteger(c.tipo);
        dc->Cant->setAsFloat(c.cant);
        dc->FechaInicio->setAsDateTime(kStart);
        dc->FechaFinPrevista->setAsDateTime(hoursAfterStart(c.plannedEnd));
        if (c.realEnd)
            dc->FechaFinReal->setAsDateTime(hoursAfterStart(*c.realEnd));
        else
            dc->FechaFinReal->Clear();
        dc->ResetTiempoAcumulado->setAsInteger(c.reset);
        dc->NumeroIncidencias->setAsInteger(c.incidencias);
        EXPECT_EQ(postRefusal(*dc), QString::fromUtf8(c.refusal));
    }
}

// A line with one closed and one open incidence: its planned end moves to
// the open one's while it is not finished.
TEST_F(ProductionPlanningTablesTest, PlannedEndWaitsForTheOpenIncidenceUntilTheLineIsFinished)
{
    // The closed incidence has the latest planned end, 10 hours, and must be passed over. Of the
    // two still open, ending after 5 and 1 hours, the later one counts.
    writeLine(1, {{.plannedEnd = 10, .realEnd = 1}, {.plannedEnd = 5}, {.plannedEnd = 1}});
    writeLine(2, {{.plannedEnd = 10, .realEnd = 1}});
    EXPECT_FALSE(line(2)->LatestOpenIncidenceEnd().isValid());

    auto *dc = line(1);
    EXPECT_EQ(dc->LatestOpenIncidenceEnd(), hoursAfterStart(5));
    dc->Edit();
    // Times are stored in days, hence the division by 24: two hours planned and half an hour of
    // margin put the line's own end at 10:30.
    dc->TiempoPrevisto->setAsFloat(2.0 / 24);
    dc->MargenTiempo->setAsFloat(0.5 / 24);
    dc->TiempoIncidencias->setAsFloat(0);
    dc->NumeroIncidencias->setAsInteger(3);
    dc->CalcFechaFinPrevista();
    // The open incidence ends at 13:00, after the line's own 10:30, so the planned end moves
    // there.
    EXPECT_EQ(dc->FechaFinPrevista->AsDateTime(), hoursAfterStart(5));
    // Without incidences counted on the line the open one is not looked at.
    dc->NumeroIncidencias->setAsInteger(0);
    // With a count of 0 the calculation falls back to start plus 2 hours plus 0.5, that is 10:30,
    // although the open incidences are still in their table.
    dc->CalcFechaFinPrevista();
    EXPECT_EQ(dc->FechaFinPrevista->AsDateTime(), hoursAfterStart(2.5));

    // The count is back at 3, so the real end alone now keeps the open incidence out of the
    // planned end.
    dc->NumeroIncidencias->setAsInteger(3);
    dc->FechaFinReal->setAsDateTime(hoursAfterStart(3));
    dc->CalcFechaFinPrevista();
    EXPECT_EQ(dc->FechaFinPrevista->AsDateTime(), hoursAfterStart(2.5));
    // Real end less start: three hours, 0.125 of a day, shown as a clock time.
    dc->CalcTiempoReal();
    EXPECT_DOUBLE_EQ(dc->TiempoReal->AsFloat(), 3.0 / 24);
    EXPECT_EQ(dc->TiempoReal->DisplayText(), QStringLiteral("03:00:00"));
    // The calculation ignores open incidences on a finished line, but posting does not: a real end
    // with incidences still open is refused.
    EXPECT_EQ(postRefusal(*dc),
        QStringLiteral("Fecha Fin Real: No es posible finalizar esta línia porque tiene incidencias abiertas"
                       " (Número: 7)"));
}

TEST_F(ProductionPlanningTablesTest, IncidenceTimesAndEndsFollowEachOther)
{
    writeLine(1, {{.plannedEnd = 1}});
    auto *dc = create<TdcProduccionPlanificacionMaquinasLinIncidencias>();
    // The key is plan, line and incidence. ASSERT stops the test here, since the rest would have
    // no row to work on.
    ASSERT_TRUE(dc->SelectByPK(QVariantList {7, 1, 1}));
    dc->Edit();
    // The two calculations are inverse to each other. An end 36 hours after the start gives 1.5
    // days; a time of 0.25 days then puts the end six hours after the start, at 14:00.
    dc->FechaFinPrevista->setAsDateTime(hoursAfterStart(36));
    dc->CalcTiempoPrevisto();
    EXPECT_DOUBLE_EQ(dc->TiempoPrevisto->AsFloat(), 1.5);
    dc->TiempoPrevisto->setAsFloat(0.25);
    dc->CalcFechaFinPrevista();
    EXPECT_EQ(dc->FechaFinPrevista->AsDateTime(), hoursAfterStart(6));
    dc->FechaFinReal->setAsDateTime(hoursAfterStart(4));
    dc->CalcTiempoReal();
    EXPECT_DOUBLE_EQ(dc->TiempoReal->AsFloat(), 4.0 / 24);
    // Without a real end the real time goes back to NULL, not to zero, so an open incidence
    // differs from one closed the moment it began.
    dc->FechaFinReal->Clear();
    dc->CalcTiempoReal();
    EXPECT_TRUE(dc->TiempoReal->IsNull());
    // The same rule as for plan lines, but the message here ends without the plan number.
    dc->FechaFinPrevista->setAsDateTime(hoursAfterStart(-1));
    EXPECT_EQ(postRefusal(*dc),
        QStringLiteral("Fecha Fin Prevista: El valor de este campo no puede ser inferior al campo Fecha Inicio"));
}

TEST_F(ProductionPlanningTablesTest, PlanHeaderEndBeforeItsStartIsRefused)
{
    auto *dc = create<TdcProduccionPlanificacionMaquinasCab>();
    // Works on the header shared by the suite. The post is refused, so the stored row does not
    // change for the other tests.
    ASSERT_TRUE(dc->SelectByPK(7));
    dc->Edit();
    dc->FechaInicio->setAsDateTime(kStart);
    dc->FechaFin->setAsDateTime(hoursAfterStart(-24));
    EXPECT_EQ(postRefusal(*dc),
        QStringLiteral("Fecha Fin: El valor de este campo no puede ser inferior al campo Fecha Inicio"));
}

TEST_F(ProductionPlanningTablesTest, NewMastersTakeTheirDefaultsAndStamps)
{
    // Only code and description are given; the other values read back at the end come from the
    // component or the database.
    auto *machines = create<TdcProduccionMaquinas>();
    machines->OpenAndAppend();
    machines->Codigo->setAsString(QStringLiteral("M1"));
    machines->Descripcion->setAsString(QStringLiteral("Prensa"));
    machines->Post();
    auto *operations = create<TdcProduccionOperaciones>();
    operations->OpenAndAppend();
    // The defaults are there right after the append, before any post: a share of 100, no supplier
    // as NULL, and a preparation time shown as zero. The row is then cancelled.
    EXPECT_EQ(operations->PorcDedicacionOperario->AsInteger(), 100);
    EXPECT_TRUE(operations->CodProveedor->IsNull());
    EXPECT_EQ(operations->TiempoPreparacion->DisplayText(), QStringLiteral("00:00:00"));
    operations->Cancel();
    // In PostgreSQL a NULL anywhere in a || chain makes the whole text NULL, so this also shows
    // that none of the columns was left empty. The two stamps of a new row have to be equal.
    EXPECT_EQ(column(QStringLiteral("SELECT Estatus || ' ' || UnidadesHora || ' ' || MargenTiempo || ' '"
                                    " || (FechaCreado = FechaActualizado) || ' ' || (Operador IS NOT NULL)"
                                    " FROM ProduccionMaquinas")),
        QStringList {QStringLiteral("0 0 0 true true")});
}

TEST_F(ProductionPlanningTablesTest, MachineAndIncidenceListsHideWithdrawnRows)
{
    // M2 has Estatus 1 and M4 belongs to company 2, so neither may be listed. M3 is inserted
    // before M1 to show that the list comes ordered by code and not as inserted.
    s_db->exec(QStringLiteral(
        "INSERT INTO ProduccionMaquinas (Empresa, Codigo, Estatus) VALUES (1, 'M3', 0), (1, 'M2', 1), (1, 'M1', 0),"
        " (2, 'M4', 0);"
        "INSERT INTO ProduccionIncidencias (Empresa, Codigo, Estatus) VALUES (1, 'PARO', 0), (1, 'AVERIA', 1)"));
    // The company is set before the list is prepared and opened; with company 1 that leaves M1 and
    // M3.
    TluProduccionMaquinas machines;
    machines.SetCompany(1);
    machines.PrepareList();
    ASSERT_TRUE(machines.OpenList());
    EXPECT_EQ(test::ColumnValues(machines.Component()->DataSet(), QStringLiteral("Codigo")),
        (QStringList {QStringLiteral("M1"), QStringLiteral("M3")}));
    EXPECT_EQ(machines.EditModule(), QStringLiteral("TkvPR570"));
    // The same filter on the other master: AVERIA has Estatus 1, which leaves PARO alone.
    TluProduccionIncidencias incidences;
    incidences.SetCompany(1);
    incidences.PrepareList();
    ASSERT_TRUE(incidences.OpenList());
    EXPECT_EQ(test::ColumnValues(incidences.Component()->DataSet(), QStringLiteral("Codigo")),
        QStringList {QStringLiteral("PARO")});
}

} // namespace
} // namespace talvo
