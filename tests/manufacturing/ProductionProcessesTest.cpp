// The order's state processes: which state each one accepts and the texts
// of its refusals, what a launch writes and what a failing one leaves, the
// undoing of a launch, and the reassignment of the consumption.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "manufacturing/kvProcesosOP.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// The text both failing orders stop with: the product LOOP is its own component, so its explosion
// goes one level deeper each time until it passes the limit.
const QString TooDeep = QStringLiteral(
    "Error al Explosionar Conjunto: LOOP. Se ha superado el máximo de niveles de anidamiento permitidos que son 32");

class ProductionProcessesTest : public test::DataConnectionTest<ProductionProcessesTest> {
protected:
    // The products and kits are written once and only read by the tests. SetUp here deletes no
    // orders, so each test uses order numbers of its own.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_processes"));
        test::TestDatabase &db = *s_db;
        for (const char *code : {"K", "A", "B", "C", "NEW", "LOOP", "R"})
            test::writeProductionProduct(db, {.code = QString::fromLatin1(code)});
        // Its two variant dimensions have to turn up in the consumption line that a reassignment
        // adds for it.
        test::writeProductionProduct(db, {.code = QStringLiteral("VAR"), .variantDimensions = 2});
        // K: A 2 a unit (exploding into C 4 a unit) and B 3 a unit.
        test::writeKitLine(db, {.kit = "K", .line = 1, .element = "A", .quantity = 2, .explode = 1, .unit = "KG"});
        // For an order of 10 units of K this means 20 of A, 80 of C through A (20 times 4) and 30
        // of B. The restricted mark on B has to reach both the order's copy and its consumption
        // line.
        test::writeKitLine(db, {.kit = "K", .line = 2, .element = "B", .quantity = 3, .restricted = true});
        test::writeKitLine(db, {.kit = "A", .line = 1, .element = "C", .quantity = 4});
        // LOOP holds itself.
        test::writeKitLine(db, {.kit = "LOOP", .line = 1, .element = "LOOP", .quantity = 1, .explode = 1});
        // R, reassigned: A a quarter a unit, B one, and NEW, which no line consumes.
        test::writeKitLine(db, {.kit = "R", .line = 1, .element = "A", .quantity = 0.25});
        // With the 50 units used in the reassignment these lines call for 12.5 of A, 50 of B, 100
        // of NEW and 50 of VAR.
        test::writeKitLine(db, {.kit = "R", .line = 2, .element = "B", .quantity = 1});
        test::writeKitLine(db, {.kit = "R", .line = 3, .element = "NEW", .quantity = 2, .explode = 1});
        test::writeKitLine(db, {.kit = "R", .line = 4, .element = "VAR", .quantity = 1});
    }

    void SetUp() override
    {
        // The base set-up comes first, because the process object is built on m_owner and m_conn.
        // It is a new object for each test, so an Ask handler set in one test, often holding
        // references to its locals, does not reach the next.
        test::DataConnectionTest<ProductionProcessesTest>::SetUp();
        m_procesos = new TkvProcesosOP(m_owner.get(), m_conn.get(), context());
    }

    // Company 1 is also the Empresa that the SQL texts in these tests write.
    static TfwContext context()
    {
        TfwContext c;
        c.Company = 1;
        c.User = 1;
        return c;
    }

    static QStringList rows(const QString &sql) { return test::FirstColumn(s_db->connection(), sql); }
    // Joins whatever rows it finds: an order that does not exist gives an empty text, and a number
    // found twice would show as two values, so neither can pass for a single state.
    static QString state(const QString &numero)
    {
        return rows(QStringLiteral("SELECT Estado FROM OrdenesProduccionCab WHERE Numero = '%1'").arg(numero))
            .join(u',');
    }
    // "Linea Producto Nivel CantNecesaria EsConjunto Almacen AccesoRestringido" a consumption line.
    static QStringList consumption(const QString &numero)
    {
        // One text a line keeps the expected lists readable. CantNecesaria comes with four
        // decimals, and a NULL in any of the columns would turn the whole text into NULL, which
        // reads as empty.
        return rows(QStringLiteral("SELECT Linea || ' ' || Producto || ' ' || Nivel || ' ' || CantNecesaria || ' ' ||"
                                   " EsConjunto || ' ' || Almacen || ' ' || AccesoRestringido"
                                   " FROM OrdenesProduccionCon WHERE Numero = '%1' ORDER BY Linea")
                        .arg(numero));
    }
    static QStringList components(const QString &numero)
    {
        // Components may lack a description; COALESCE writes '-' for it, as otherwise the NULL
        // would swallow the rest of the line.
        return rows(QStringLiteral("SELECT LineaComponente || ' ' || Producto || ' ' || Cantidad || ' ' ||"
                                   " COALESCE(Descripcion, '-') || ' ' || Explosionar || ' ' || AccesoRestringido"
                                   " FROM OrdenesProduccionCabComponentes WHERE Numero = '%1' ORDER BY LineaComponente")
                        .arg(numero));
    }
    static int count(const char *table, const QString &numero)
    {
        return rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Numero = '%2'").arg(QLatin1String(table), numero))
            .value(0)
            .toInt();
    }

    // Gives the text of an EStop, or an empty string when the call returns. Exceptions of other
    // types go through to the test, so a wrong kind of failure is not taken for a refusal.
    static QString stopText(const std::function<void()> &run)
    {
        try {
            run();
        } catch (const EStop &e) {
            return e.message();
        }
        return QString();
    }

    TkvProcesosOP *m_procesos = nullptr;
};

TEST_F(ProductionProcessesTest, EachProcessAcceptsOnlyItsStateAndRefusesWithItsText)
{
    // The numeric value is what the failure message prints: 0 is Launch and 3 is UndoClose.
    enum Op { Launch, Close, UndoLaunch, UndoClose };
    struct Case {
        Op op;
        int from;
        const char *refusal; // after the number; null: goes through
        int to;
    };
    // Each of the four processes meets each of the three states: 0 not launched, 1 launched, 2
    // closed. Only one state lets a process through, and where there is a refusal the expected
    // state is the one it started from.
    const Case cases[] = {
        {Launch, 0, nullptr, 1},
        {Launch, 1, ": Esta Orden ya esta lanzada", 1},
        {Launch, 2, ": Esta Orden esta Cerrada", 2},
        {Close, 0, ": Esta Orden no esta Lanzada", 0},
        {Close, 1, nullptr, 2},
        {Close, 2, ": Esta Orden ya esta cerrada", 2},
        {UndoLaunch, 0, ": Esta Orden no esta Lanzada", 0},
        {UndoLaunch, 1, nullptr, 0},
        {UndoLaunch, 2, ": No es posible retroceder una OP Cerrada", 2},
        {UndoClose, 0, ": No es posible retroceder esta OP porque no esta Cerrada", 0},
        {UndoClose, 1, ": No es posible retroceder esta OP porque no esta Cerrada", 1},
        {UndoClose, 2, nullptr, 1},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString numero = QStringLiteral("ST%1").arg(++n);
        // The state is written straight into a new order, ST1 to ST12, so a case does not depend
        // on another process having worked before it.
        test::writeProductionOrder(*s_db, {.number = numero, .kit = "K", .quantity = "10", .state = c.from});
        // A marker row: whether it is gone afterwards tells if the process did its work or stopped
        // before changing anything.
        s_db->exec(QStringLiteral("INSERT INTO OrdenesProduccionExp (Empresa, Numero) VALUES (1, '%1')").arg(numero));
        const QString text = stopText([&] {
            switch (c.op) {
            case Launch:
                m_procesos->Launch(numero);
                break;
            case Close:
                m_procesos->Close(numero);
                break;
            case UndoLaunch:
                m_procesos->UndoLaunch(numero);
                break;
            case UndoClose:
                m_procesos->UndoClose(numero);
                break;
            }
        });
        const QString why = QStringLiteral("op %1 from %2").arg(int(c.op)).arg(c.from);
        // The refusals begin with the order's number, so the second case expects "ST2: Esta Orden
        // ya esta lanzada".
        EXPECT_EQ(text, c.refusal ? numero + QString::fromUtf8(c.refusal) : QString()) << why.toStdString();
        EXPECT_EQ(state(numero), QString::number(c.to)) << why.toStdString();
        // Every process that goes through empties the order's Exp rows; a refusal changes nothing.
        EXPECT_EQ(count("OrdenesProduccionExp", numero), c.refusal ? 1 : 0) << why.toStdString();
    }
    // A number that is not there is not a refusal with a text but an error of its own type, from
    // looking up the order.
    EXPECT_THROW(m_procesos->Launch(QStringLiteral("NOEXISTE")), EfwDCRecordNotFound);
}

TEST_F(ProductionProcessesTest, LaunchCopiesTheKitIntoAnOrderWithoutComponentsAndWritesItsLines)
{
    test::writeProductionOrder(
        *s_db, {.number = "L1", .kit = "K", .warehouse = "Fabrica", .quantity = "10", .lot = "LOTE1"});
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCab SET FechaCaducidad = '2027-01-31' WHERE Numero = 'L1';"
                              "INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Producto)"
                              " VALUES (1, 'L1', 90000, 'VIEJA')"));
    // The order has no components yet, so the launch first copies those of K and then explodes the
    // copy.
    m_procesos->Launch(QStringLiteral("L1"));

    // Quantities are still for one unit here; names, the explode mark and the restricted mark come
    // along from the kit.
    EXPECT_EQ(components(QStringLiteral("L1")), (QStringList {"1 A 2 Nombre A 1 0", "2 B 3 Nombre B 0 1"}));
    // Lines go up by 10000 and each component is followed by its own: A needs 2 x 10 = 20 at level
    // 1, C below it 4 x 20 = 80 at level 2, then B 3 x 10 = 30. EsConjunto is S for A alone, the
    // one that was exploded.
    EXPECT_EQ(consumption(QStringLiteral("L1")),
        (QStringList {
            "10000 A 1 20.0000 S Fabrica 0", "20000 C 2 80.0000 N Fabrica 0", "30000 B 1 30.0000 N Fabrica 1"}));
    // A single output line for the kit itself, with the full quantity of the order; the order's
    // lot becomes NumeroSerie.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea || ' ' || Producto || ' ' || Descripcion || ' ' || Almacen || ' ' ||"
                                  " CantidadNecesaria || ' ' || UnidadesNecesarias || ' ' || NumeroSerie || ' ' ||"
                                  " CAST(FechaCaducidad AS date) FROM OrdenesProduccionEnt WHERE Numero = 'L1'")),
        (QStringList {"100000 K Conjunto K Fabrica 10.0000 10.0000 LOTE1 2027-01-31"}));
    EXPECT_EQ(state(QStringLiteral("L1")), QStringLiteral("1"));
    // The lines a new consumption line starts with.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT CantPorEnvase || ' ' || COALESCE(CantConsumida, -1) || ' ' ||"
                                  " COALESCE(Precio, -1) || ' ' || (Fecha IS NULL) FROM OrdenesProduccionCon"
                                  " WHERE Numero = 'L1'")),
        (QStringList {"1 -1 -1 true"}));
}

TEST_F(ProductionProcessesTest, LaunchExplodesTheComponentsAsTheOrderEditedThem)
{
    test::writeProductionOrder(*s_db, {.number = "L2", .kit = "K", .quantity = "10"});
    // One row of its own is enough to keep the kit's definition out: A does not appear at all, and
    // B counts 5 a unit instead of the kit's 3.
    test::writeOrderComponent(*s_db, QStringLiteral("L2"), {.line = 5, .product = "B", .quantity = 5});
    m_procesos->Launch(QStringLiteral("L2"));
    EXPECT_EQ(components(QStringLiteral("L2")), (QStringList {"5 B 5 - 0 0"}));
    // 5 x 10 = 50. The restricted mark is 0, as on the order's own row, although the kit's line
    // for B has it set.
    EXPECT_EQ(consumption(QStringLiteral("L2")), (QStringList {"10000 B 1 50.0000 N Central 0"}));

    // Without a kit only its own rows, and an output line without product.
    test::writeProductionOrder(*s_db, {.number = "L3", .kit = "", .quantity = "10"});
    // An order's own component is exploded as a kit's would be: A needs 10, and C below it 4 x 10
    // = 40.
    test::writeOrderComponent(*s_db, QStringLiteral("L3"), {.line = 1, .product = "A", .quantity = 1, .explode = 1});
    m_procesos->Launch(QStringLiteral("L3"));
    EXPECT_EQ(consumption(QStringLiteral("L3")),
        (QStringList {"10000 A 1 10.0000 S Central 0", "20000 C 2 40.0000 N Central 0"}));
    // With no kit there is nothing to name, but the output line is still written, with a NULL
    // product.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea || ' ' || COALESCE(Producto, '-') FROM OrdenesProduccionEnt"
                                  " WHERE Numero = 'L3'")),
        (QStringList {"100000 -"}));
}

TEST_F(ProductionProcessesTest, AFailingLaunchLeavesTheOrderAsItWas)
{
    // LF1 copies LOOP's definition before the explosion fails; LF2 keeps
    // its own component and the lines of an earlier launch.
    test::writeProductionOrder(*s_db, {.number = "LF1", .kit = "LOOP", .quantity = "10"});
    // Two orders because they fail at different points: LF1 has no components, so its copy is
    // already written when the explosion stops, while LF2 goes straight to the explosion.
    test::writeProductionOrder(*s_db, {.number = "LF2", .kit = "LOOP", .quantity = "10"});
    test::writeOrderComponent(
        *s_db, QStringLiteral("LF2"), {.line = 1, .product = "LOOP", .quantity = 1, .explode = 1});
    // One row in each table a launch clears or writes. If the failed launch kept any part of its
    // work, one of the counts would no longer be 1.
    s_db->exec(QStringLiteral(
        "INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Producto) VALUES (1, 'LF2', 10000, 'A');"
        "INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Almacen) VALUES (1, 'LF2', 100000, 'Central');"
        "INSERT INTO OrdenesProduccionExp (Empresa, Numero) VALUES (1, 'LF2')"));
    // Used after both rounds of failures; the text passed in tells which round a failing
    // expectation belongs to.
    const auto unchanged = [&](const char *why) {
        EXPECT_EQ(state(QStringLiteral("LF1")), QStringLiteral("0")) << why;
        // Zero although the copy of the kit was made before the failure, so the copy has to belong
        // to the same unit of work as the explosion.
        EXPECT_EQ(count("OrdenesProduccionCabComponentes", QStringLiteral("LF1")), 0) << why;
        EXPECT_EQ(state(QStringLiteral("LF2")), QStringLiteral("0")) << why;
        EXPECT_EQ(count("OrdenesProduccionCabComponentes", QStringLiteral("LF2")), 1) << why;
        EXPECT_EQ(count("OrdenesProduccionCon", QStringLiteral("LF2")), 1) << why;
        EXPECT_EQ(count("OrdenesProduccionEnt", QStringLiteral("LF2")), 1) << why;
        EXPECT_EQ(count("OrdenesProduccionExp", QStringLiteral("LF2")), 1) << why;
    };
    for (const char *numero : {"LF1", "LF2"})
        EXPECT_EQ(stopText([&] { m_procesos->Launch(QString::fromLatin1(numero)); }), TooDeep) << numero;
    unchanged("own transaction");

    // Inside the caller's transaction on the same connection: the launch
    // undoes its own work only, and the caller still commits its own.
    test::writeProductionOrder(*s_db, {.number = "LOK", .kit = "K", .quantity = "10"});
    {
        // Everything in this block runs on m_conn, the connection the process object works with,
        // so the launches take place inside this transaction.
        TfwTransaction caller(*m_conn);
        TfwQuery own;
        own.SetDBConnection(m_conn.get());
        own.SetSQLText(QStringLiteral("UPDATE OrdenesProduccionCab SET Comentario = 'del llamador' WHERE Empresa = 1"
                                      " AND Numero = 'LOK'"));
        // The caller's own change, made before the failing launch. It must survive when that
        // launch undoes its work.
        own.ExecSQL();
        EXPECT_EQ(stopText([&] { m_procesos->Launch(QStringLiteral("LF2")); }), TooDeep);
        // The failed launch must not have ended the caller's transaction; the launch of LOK next
        // shows that the transaction can still be worked in.
        EXPECT_TRUE(m_conn->InTransaction());
        m_procesos->Launch(QStringLiteral("LOK"));
        EXPECT_TRUE(m_conn->InTransaction());
        // Makes both the comment and the launch of LOK permanent, which the reads after the block
        // confirm.
        caller.Commit();
    }
    unchanged("caller's transaction");
    EXPECT_EQ(rows(QStringLiteral("SELECT Comentario FROM OrdenesProduccionCab WHERE Numero = 'LOK'")),
        QStringList {QStringLiteral("del llamador")});
    EXPECT_EQ(state(QStringLiteral("LOK")), QStringLiteral("1"));

    // A launch in a transaction its caller undoes is undone with it.
    test::writeProductionOrder(*s_db, {.number = "LUNDO", .kit = "K", .quantity = "10"});
    {
        // There is no Commit in this block: leaving the scope undoes the transaction, and with it
        // a launch that had itself succeeded.
        TfwTransaction caller(*m_conn);
        m_procesos->Launch(QStringLiteral("LUNDO"));
    }
    EXPECT_EQ(state(QStringLiteral("LUNDO")), QStringLiteral("0"));
    EXPECT_EQ(count("OrdenesProduccionCon", QStringLiteral("LUNDO")), 0);
}

TEST_F(ProductionProcessesTest, UndoLaunchIsRefusedWhileQuantitiesAreRecorded)
{
    test::writeProductionOrder(*s_db, {.number = "U1", .kit = "K", .quantity = "10"});
    m_procesos->Launch(QStringLiteral("U1"));
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCon SET CantConsumida = 0.5, Fecha = now()"
                              " WHERE Numero = 'U1' AND Linea = 20000"));
    EXPECT_EQ(stopText([&] { m_procesos->UndoLaunch(QStringLiteral("U1")); }),
        QStringLiteral("No es posible Retroceder una OP Si hay líneas asignadas en Consumo."));
    // Consumption goes back to 0, so that only the output line is left to refuse, with its own
    // text. The dates stay set.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCon SET CantConsumida = 0 WHERE Numero = 'U1';"
                              "UPDATE OrdenesProduccionEnt SET Cantidad = 2, Unidades = 2, Fecha = now()"
                              " WHERE Numero = 'U1'"));
    EXPECT_EQ(stopText([&] { m_procesos->UndoLaunch(QStringLiteral("U1")); }),
        QStringLiteral("No es posible Retroceder una OP Si hay líneas asignadas en Entradas"));
    // After two refusals the three lines of the launch, A, C and B, are still there.
    EXPECT_EQ(count("OrdenesProduccionCon", QStringLiteral("U1")), 3);
    EXPECT_EQ(state(QStringLiteral("U1")), QStringLiteral("1"));

    // Now all the quantities are 0 while the dates remain, and the undo goes through: quantities
    // hold it back, dates do not.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionEnt SET Cantidad = 0, Unidades = 0 WHERE Numero = 'U1'"));
    m_procesos->UndoLaunch(QStringLiteral("U1"));
    EXPECT_EQ(state(QStringLiteral("U1")), QStringLiteral("0"));
    EXPECT_EQ(count("OrdenesProduccionCon", QStringLiteral("U1")), 0);
    EXPECT_EQ(count("OrdenesProduccionEnt", QStringLiteral("U1")), 0);
    // The order keeps its copy of the kit.
    EXPECT_EQ(count("OrdenesProduccionCabComponentes", QStringLiteral("U1")), 2);
}

TEST_F(ProductionProcessesTest, UndoLaunchOfAnOrderInAMachinePlanAsksFirst)
{
    // Also used on its own here, to pin down the answers of the lookup: -1 for a blank number, 0
    // for an order in no plan, otherwise the number of the plan.
    TkvOPPlanificadaEnMaquina plan(nullptr, m_conn.get());
    test::writeProductionOrder(*s_db, {.number = "M1", .kit = "K", .quantity = "10"});
    EXPECT_EQ(plan.GetPlanningNumber(1, QStringLiteral("  ")), -1);
    EXPECT_EQ(plan.GetPlanningNumber(1, QStringLiteral("M1")), 0);
    test::writeMachinePlanLine(*s_db, 12, QStringLiteral("M1"));
    EXPECT_EQ(plan.GetPlanningNumber(1, QStringLiteral("M1")), 12);
    // The same order number asked for in company 2 is not found, so the lookup keeps to the
    // company it is given.
    EXPECT_EQ(plan.GetPlanningNumber(2, QStringLiteral("M1")), 0);

    m_procesos->Launch(QStringLiteral("M1"));
    QList<TfwRuleNote> asked;
    int answer = 0;
    // Keeps the question for the checks below and answers with the current value of answer, where
    // 0 means no and 1 means yes.
    m_procesos->Ask = [&](const TfwRuleNote &note) {
        asked << note;
        return answer;
    };
    // A no ends in EAbort and not in an EStop with a text: the user has just made the choice, so
    // there is nothing to tell.
    EXPECT_THROW(m_procesos->UndoLaunch(QStringLiteral("M1")), EAbort);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Kind, TfwRuleKind::Question);
    // A plain yes or no question: it brings no button texts of its own, and its default answer is
    // 1.
    EXPECT_TRUE(asked[0].Options.isEmpty());
    EXPECT_EQ(asked[0].DefaultAnswer, 1);
    EXPECT_EQ(asked[0].Text,
        QStringLiteral(
            "La OP: M1 esta planificada en maquinas con el número: 12\r\n¿Confirma que desea retrocederla?"));
    // The question comes before any change, so after a no both the state and the lines are as the
    // launch left them.
    EXPECT_EQ(state(QStringLiteral("M1")), QStringLiteral("1"));
    EXPECT_EQ(count("OrdenesProduccionCon", QStringLiteral("M1")), 3);

    // Without anyone to ask it does not go on either.
    m_procesos->Ask = nullptr;
    // An empty Ask counts as a no, which keeps a run without a user from undoing a planned order
    // unnoticed.
    EXPECT_THROW(m_procesos->UndoLaunch(QStringLiteral("M1")), EAbort);
    EXPECT_EQ(state(QStringLiteral("M1")), QStringLiteral("1"));

    answer = 1;
    m_procesos->Ask = [&](const TfwRuleNote &) { return answer; };
    m_procesos->UndoLaunch(QStringLiteral("M1"));
    EXPECT_EQ(state(QStringLiteral("M1")), QStringLiteral("0"));
}

// Takes over the products, kits and helpers of the base fixture. SetUpTestSuite is inherited, so
// gtest runs it again for this suite.
class ProductionReassignTest : public ProductionProcessesTest {
protected:
    // A launched order of kit R with the lines 10000 A, 20000 B and 30000 C
    // below B.
    static void writeLaunched(const QString &numero)
    {
        // Written as launched without calling Launch, so the lines and quantities are known
        // exactly. R also has NEW and VAR, which get no line here and are the ones a reassignment
        // has to add.
        test::writeProductionOrder(
            *s_db, {.number = numero, .kit = "R", .warehouse = "Fabrica", .quantity = "10", .state = 1});
        s_db->exec(QStringLiteral(
            "INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Producto, Nivel, CantNecesaria, CantProceso,"
            " Almacen) VALUES (1, '%1', 10000, 'A', 1, 2.5, 2.5, 'Fabrica'), (1, '%1', 20000, 'B', 1, 10, 10, "
            "'Fabrica'),"
            " (1, '%1', 30000, 'C', 2, 7, 7, 'Fabrica')")
                       .arg(numero));
    }
    // Shows CantProceso next to CantNecesaria, since a reassignment has to change the two
    // together.
    static QStringList reassigned(const QString &numero)
    {
        return rows(QStringLiteral("SELECT Linea || ' ' || Producto || ' ' || Nivel || ' ' || CantNecesaria || ' ' ||"
                                   " CantProceso || ' ' || Almacen FROM OrdenesProduccionCon WHERE Numero = '%1'"
                                   " ORDER BY Linea")
                        .arg(numero));
    }
};

TEST_F(ProductionReassignTest, ReassignsTheFirstLevelAndAddsTheMissingComponents)
{
    writeLaunched(QStringLiteral("RA1"));
    QList<TfwRuleNote> asked;
    // The answer is an index into the question's options, so 0 is the yes here, unlike in the
    // question about a planned order, where 0 refuses.
    m_procesos->Ask = [&](const TfwRuleNote &note) {
        asked << note;
        return 0;
    };
    // The quantity is passed in and differs from the order's 10. For 50 units A goes from 2.5 to
    // 12.5 and B from 10 to 50. C keeps its 7, being at level 2, and NEW and VAR are added with
    // 100 and 50.
    m_procesos->ReassignConsumption(QStringLiteral("RA1"), Currency::fromInt(50));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].Caption, QStringLiteral("Reasignación de consumos"));
    EXPECT_EQ(
        asked[0].Text, QStringLiteral("La orden de producción ya está lanzada.\r\n¿Quiere reasignar los consumos?"));
    EXPECT_EQ(asked[0].Options, (QStringList {QStringLiteral("&Si, Reasignar"), QStringLiteral("&No")}));
    EXPECT_EQ(asked[0].DefaultAnswer, 0);
    // The new lines follow the last one, in the order's warehouse.
    EXPECT_EQ(reassigned(QStringLiteral("RA1")),
        (QStringList {"10000 A 1 12.5000 12.5000 Fabrica", "20000 B 1 50.0000 50.0000 Fabrica",
            "30000 C 2 7.0000 7.0000 Fabrica", "40000 NEW 1 100.0000 100.0000 Fabrica",
            "50000 VAR 1 50.0000 50.0000 Fabrica"}));
    // Only the two added lines. Name, explode mark and variant dimensions come from the component
    // and its product, and the date is today's.
    EXPECT_EQ(rows(QStringLiteral("SELECT Descripcion || ' ' || EsConjunto || ' ' || Explosionar || ' ' ||"
                                  " DimVariantes || ' ' || CAST(Fecha AS date) FROM OrdenesProduccionCon"
                                  " WHERE Numero = 'RA1' AND Linea >= 40000 ORDER BY Linea")),
        (QStringList {QStringLiteral("Nombre NEW N 1 0 ") + QDate::currentDate().toString(Qt::ISODate),
            QStringLiteral("Nombre VAR N 0 2 ") + QDate::currentDate().toString(Qt::ISODate)}));
}

TEST_F(ProductionReassignTest, ChangesNothingWhenNotConfirmedOrWhenALineFails)
{
    writeLaunched(QStringLiteral("RA2"));
    const QStringList before = reassigned(QStringLiteral("RA2"));
    // 1 is the "&No" option and -1 is no option at all; anything but the first option has to leave
    // the lines alone.
    for (const int answer : {1, -1}) {
        m_procesos->Ask = [answer](const TfwRuleNote &) { return answer; };
        EXPECT_THROW(m_procesos->ReassignConsumption(QStringLiteral("RA2"), Currency::fromInt(50)), EAbort) << answer;
    }
    // With nobody to ask, the reassignment stops as a no would.
    m_procesos->Ask = nullptr;
    EXPECT_THROW(m_procesos->ReassignConsumption(QStringLiteral("RA2"), Currency::fromInt(50)), EAbort);
    EXPECT_EQ(reassigned(QStringLiteral("RA2")), before);

    // B's line cannot be posted (a negative price): A's change, made
    // before, goes too, and NEW gets no line.
    s_db->exec(QStringLiteral("UPDATE OrdenesProduccionCon SET Precio = -1 WHERE Numero = 'RA2' AND Producto = 'B'"));
    // Confirmed this time, so the exception can only come from the work on the lines themselves.
    m_procesos->Ask = [](const TfwRuleNote &) { return 0; };
    EXPECT_ANY_THROW(m_procesos->ReassignConsumption(QStringLiteral("RA2"), Currency::fromInt(50)));
    // Precio is not among the columns compared, so the price set by hand does not disturb the
    // comparison. A back at 2.5 shows that the lines change together or not at all.
    EXPECT_EQ(reassigned(QStringLiteral("RA2")), before);
}

} // namespace
} // namespace talvo
