// Simulated orders: which planned orders are copied and how, their launch
// and removal, the orders of another run, and the audit switch, which only
// this program turns off.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "manufacturing/kvPlanificacionesSimularOP.h"
#include "shell/core/fwBDScript.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// The header table and the dependants that simulatedRows() searches, so that lines left behind
// without their header are found as well.
const QStringList ProductionTables {QStringLiteral("OrdenesProduccionCab"),
    QStringLiteral("OrdenesProduccionCabComponentes"), QStringLiteral("OrdenesProduccionCon"),
    QStringLiteral("OrdenesProduccionEnt"), QStringLiteral("OrdenesProduccionExp")};

// What the simulation reports to its progress window, a line a call.
class RecordedProgress final : public TfwScriptProgress {
public:
    void SetTask(const QString &task) override { calls << QStringLiteral("task ") + task; }
    void SetPhase(const QString &phase) override { calls << QStringLiteral("phase ") + phase; }
    void BeginProgress(int count) override
    {
        calls << QStringLiteral("begin %1").arg(count);
        // Called in the middle of the run, once for each BeginProgress, which lets a test look at
        // the state while the simulation is working.
        if (onBegin)
            onBegin();
    }
    void StepProgress() override { calls << QStringLiteral("step"); }

    QStringList calls;
    std::function<void()> onBegin;
};

// Runs the simulation as user "ana" of centre "NORTE" over planned orders that each test writes.
// The products and kits are shared by the suite, while the orders are cleared before each test.
class ProductionSimulationTest : public test::DataConnectionTest<ProductionSimulationTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_simulation"));
        for (const char *code : {"K", "A", "LOOP"})
            test::writeProductionProduct(*s_db, {.code = QString::fromLatin1(code)});
        // One K takes two A, so an order for 5 K needs 10 A.
        test::writeKitLine(*s_db, {.kit = "K", .line = 1, .element = "A", .quantity = 2});
        // A kit that contains itself and is to be exploded. Its order can be copied but not
        // launched, which gives the audit test a run that fails halfway.
        test::writeKitLine(*s_db, {.kit = "LOOP", .line = 1, .element = "LOOP", .quantity = 1, .explode = 1});
    }

    void SetUp() override
    {
        test::DataConnectionTest<ProductionSimulationTest>::SetUp();
        // Clears the orders of all companies. The dependants go with their headers, so the table
        // list above is not needed here.
        s_db->exec(QStringLiteral("DELETE FROM OrdenesProduccionCab"));
        m_simulation = new TPlanificacionesSimularOP(m_owner.get(), m_conn.get(), context(),
            {.Login = QStringLiteral("ana"), .Centro = QStringLiteral("NORTE")});
        // The simulation only gets a pointer to this member, which keeps the calls for the checks.
        m_simulation->Progress = &m_progress;
    }

    static TfwContext context()
    {
        TfwContext c;
        c.Company = 1;
        c.User = 1;
        return c;
    }

    static QStringList rows(const QString &sql) { return test::FirstColumn(s_db->connection(), sql); }
    static QStringList simulatedRows()
    {
        QStringList out;
        for (const QString &table : ProductionTables)
            for (const QString &row :
                rows(QStringLiteral("SELECT Numero FROM %1 WHERE left(Numero, 8) = 'SIMULADA'").arg(table)))
                out << table + u' ' + row;
        return out;
    }

    RecordedProgress m_progress;
    TPlanificacionesSimularOP *m_simulation = nullptr;
};

TEST_F(ProductionSimulationTest, CopiesThePlannedOrdersWithKitAndQuantityAndLaunchesThem)
{
    // Only PL1 and PL2 qualify. PL3 has no kit, PL4 has quantity zero, PL5 is no longer in the
    // planned state and PL6 belongs to company 2.
    test::writeProductionOrder(*s_db, {.number = "PL1", .kit = "K", .quantity = "5"});
    test::writeProductionOrder(*s_db, {.number = "PL2", .kit = "K", .quantity = "3"});
    test::writeProductionOrder(*s_db, {.number = "PL3", .kit = "", .quantity = "4"});
    test::writeProductionOrder(*s_db, {.number = "PL4", .kit = "K", .quantity = "0"});
    test::writeProductionOrder(*s_db, {.number = "PL5", .kit = "K", .quantity = "2", .state = 1});
    test::writeProductionOrder(*s_db, {.company = 2, .number = "PL6", .kit = "K", .quantity = "2"});
    m_simulation->CreateSimulated();

    EXPECT_EQ(m_simulation->Count(), 2);
    // Documento keeps the number of the order copied and LibreTexto3 the login of the user who
    // runs the simulation. Estado is 1 because the copies are launched as well.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT Numero || ' ' || Documento || ' ' || Tipo || ' ' || Estado || ' ' || Bloqueada || ' ' ||"
                  " Cantidad || ' ' || Unidades || ' ' || Serie || ' ' || Centro || ' ' || LibreTexto3 || ' ' ||"
                  " AlmacenProduccion FROM OrdenesProduccionCab WHERE Tipo = 1 ORDER BY Numero")),
        (QStringList {"SIMULADA0001 PL1 1 1 1 5.0000 5.0000 0 NORTE ana Central",
            "SIMULADA0002 PL2 1 1 1 3.0000 3.0000 0 NORTE ana Central"}));
    // The launch works out the needs from the kit: 5 x 2 = 10 and 3 x 2 = 6 of A.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || ' ' || Producto || ' ' || CantNecesaria FROM OrdenesProduccionCon"
                                  " WHERE left(Numero, 8) = 'SIMULADA' ORDER BY Numero")),
        (QStringList {"SIMULADA0001 A 10.0000", "SIMULADA0002 A 6.0000"}));
    // There are two passes of two orders each. The copying steps before it names the planned
    // order, and the launch names the simulated order before it steps.
    EXPECT_EQ(m_progress.calls,
        (QStringList {"begin 2", "step", "task PL1", "step", "task PL2", "begin 2",
            "phase Lanzando OP Simuladas de Planificaciones", "task SIMULADA0001", "step", "task SIMULADA0002",
            "step"}));

    m_simulation->DeleteSimulated();
    EXPECT_EQ(simulatedRows(), QStringList());
    // The planned orders come through with their states untouched: PL1 is still 0 after being
    // copied and launched as a simulation.
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado FROM OrdenesProduccionCab WHERE Numero IN ('PL1', 'PL5')"
                                  " ORDER BY Numero")),
        (QStringList {"0", "1"}));
}

TEST_F(ProductionSimulationTest, TakesOnlyTheWarehousesAndDatesAsked)
{
    test::writeProductionOrder(*s_db, {.number = "W1", .kit = "K", .warehouse = "Central", .date = "2026-03-02"});
    test::writeProductionOrder(*s_db, {.number = "W2", .kit = "K", .warehouse = "Fabrica", .date = "2026-03-02"});
    test::writeProductionOrder(*s_db, {.number = "W3", .kit = "K", .warehouse = "Fabrica", .date = "2026-03-03"});
    // Gives W2 a time of day, so the date filter has to match the whole day and not just midnight.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET Fecha = '2026-03-02 17:30' WHERE Numero = 'W2'"));
    // The bar separates the warehouses. W1 falls out by its warehouse and W3 by its date; "Otro"
    // has no orders and does no harm.
    m_simulation->AlmacenFilter = QStringLiteral("Fabrica|Otro");
    m_simulation->Fecha = QDate(2026, 3, 2);
    m_simulation->CreateSimulated();
    EXPECT_EQ(rows(QStringLiteral("SELECT Documento FROM OrdenesProduccionCab WHERE Tipo = 1")), QStringList {"W2"});
    m_simulation->DeleteSimulated();
}

TEST_F(ProductionSimulationTest, LeavesAKindOneOrderThatIsNoSimulation)
{
    test::writeProductionOrder(*s_db, {.number = "PL1", .kit = "K"});
    m_simulation->CreateSimulated();
    // Written after the run, because a kind 1 order that is no simulation would have stopped
    // CreateSimulated. The deletion has to tell the two apart by more than their kind.
    test::writeProductionOrder(*s_db, {.number = "MANUAL1", .kit = "K", .kind = 1});
    m_simulation->DeleteSimulated();
    EXPECT_EQ(simulatedRows(), QStringList());
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM OrdenesProduccionCab WHERE Tipo = 1")),
        QStringList {QStringLiteral("MANUAL1")});
}

TEST_F(ProductionSimulationTest, OrdersOfAnotherRunAreWaitedForOrDeleted)
{
    test::writeProductionOrder(*s_db, {.number = "PL1", .kit = "K"});
    // Another user's run left SIMULADA0001 launched.
    test::writeProductionOrder(*s_db, {.number = "SIMULADA0001", .kit = "K", .state = 1, .kind = 1});
    // LibreTexto3 holds the user whose run it was, and the question quotes that name. The rows in
    // the two dependant tables make the leftover look launched, so its deletion later has
    // something to take along.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET LibreTexto3 = 'luis' WHERE Numero = 'SIMULADA0001';"
                              "INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Producto, CantNecesaria)"
                              " VALUES (1, 'SIMULADA0001', 10000, 'A', 20);"
                              "INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Almacen, CantidadNecesaria)"
                              " VALUES (1, 'SIMULADA0001', 100000, 'Central', 10)"));

    QList<TfwRuleNote> asked;
    int answer = 0;
    m_simulation->Ask = [&](const TfwRuleNote &note) {
        asked << note;
        return answer;
    };
    // Answer 0 is the first option, to wait, and -1 stands for no option chosen. Both end the run
    // and leave the other user's order alone.
    for (const int wait : {0, -1}) {
        answer = wait;
        EXPECT_THROW(m_simulation->CreateSimulated(), EAbort) << wait;
    }
    m_simulation->Ask = nullptr;
    // With nobody to ask, the run ends in the same way instead of deleting. It adds no note, so
    // two are expected below.
    EXPECT_THROW(m_simulation->CreateSimulated(), EAbort);
    EXPECT_EQ(m_simulation->Count(), 0);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Numero FROM OrdenesProduccionCab WHERE Tipo = 1")), QStringList {"SIMULADA0001"});
    ASSERT_EQ(asked.size(), 2);
    const TfwRuleNote &note = asked[0];
    EXPECT_EQ(note.Caption, QStringLiteral("Incidencia al crear OP's Simuladas"));
    EXPECT_EQ(note.Look, TfwRuleLook::Caution);
    EXPECT_EQ(note.Text,
        QStringLiteral("ATENCION: Ya Existen Ordenes de Producción Simuladas\r\n\r\nLas OP's simuladas se generan "
                       "automaticamente en el momento que se realiza un informe de calculo de necesidades. Una vez "
                       "finalizado el informe, estas OP's se borran automaticamente. ¿Que desea hacer?"));
    // The position in this list is the answer that Ask returns, so 1 deletes and goes on. The
    // default is 0, the option that destroys nothing.
    EXPECT_EQ(note.Options,
        (QStringList {QStringLiteral("Esperar a que el usuario \"luis\" termine"),
            QStringLiteral("Borrar OP's Simuladas y Continuar")}));
    EXPECT_EQ(note.Descriptions.value(1),
        QStringLiteral(
            "Solo usuar esta opción cuando el usuario \"luis\" no este realizando el calculo de necesidades"));
    EXPECT_EQ(note.DefaultAnswer, 0);

    // Deleting them: the leftover goes, launched lines and all, and the run goes on.
    answer = 1;
    m_simulation->Ask = [&](const TfwRuleNote &) { return answer; };
    m_simulation->CreateSimulated();
    // The number is the same as the leftover's, but the order is now a copy of PL1 made by ana, so
    // the numbering started again from 0001.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero || ' ' || Documento || ' ' || LibreTexto3 FROM OrdenesProduccionCab"
                                  " WHERE Tipo = 1")),
        QStringList {"SIMULADA0001 PL1 ana"});
    m_simulation->DeleteSimulated();
    EXPECT_EQ(simulatedRows(), QStringList());

    // A kind 1 order that is no simulation ends the run where it is found.
    test::writeProductionOrder(*s_db, {.number = "MANUAL1", .kit = "K", .kind = 1});
    // Ask still answers 1 here, yet MANUAL1 is not deleted: that answer covers simulated orders
    // only. No copy of PL1 is left either.
    EXPECT_THROW(m_simulation->CreateSimulated(), EAbort);
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM OrdenesProduccionCab WHERE Tipo = 1")), QStringList {"MANUAL1"});
}

TEST_F(ProductionSimulationTest, SwitchesOffTheAuditOfThisProgramOnly)
{
    // Both switches start on, the database's here and the program's in the next line, so the run
    // has something to turn off and back on.
    s_db->exec(QStringLiteral("UPDATE _Properties SET AuditDataChanges = 1"));
    AuditDataChanges = true;
    test::writeProductionOrder(*s_db, {.number = "PL1", .kit = "K"});
    test::writeProductionOrder(*s_db, {.number = "PL2", .kit = "LOOP"});
    // While it runs the program's switch is off and the database's, which
    // every other program reads, stays on.
    QStringList during;
    // Each entry reads "program database". The function runs at the start of the copying and again
    // at the start of the launch, hence the two entries expected.
    m_progress.onBegin = [&] {
        during << QStringLiteral("%1 %2")
                      .arg(AuditDataChanges() ? 1 : 0)
                      .arg(rows(QStringLiteral("SELECT AuditDataChanges FROM _Properties")).join(u','));
    };
    // PL2's copy fails in its launch: the switch is back on all the same.
    EXPECT_THROW(m_simulation->CreateSimulated(), EStop);
    EXPECT_EQ(during, (QStringList {"0 1", "0 1"}));
    EXPECT_TRUE(AuditDataChanges());

    // The failed run leaves its copies behind, so the deletion is still needed. It has to leave
    // the program's switch on too.
    m_simulation->DeleteSimulated();
    EXPECT_TRUE(AuditDataChanges());
    EXPECT_EQ(simulatedRows(), QStringList());
    // The switch belongs to the whole program and would stay on for the tests that follow.
    AuditDataChanges = false;
}

} // namespace
} // namespace talvo
