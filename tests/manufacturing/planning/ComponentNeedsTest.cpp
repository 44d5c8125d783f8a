// Component needs of launched production orders on PostgreSQL: pending
// consumption summed per order, the shortage and its cost, "Solo Faltas",
// the report of one order, planned orders counted through simulated copies
// (once), the simulated orders removed on every way out, and the purchase
// order that covers a line.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwSession.h"
#include "manufacturing/kvPR583.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/MemTable.h"
#include "shell/core/fwBDScript.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/manufacturing/planning/PlanningLines.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

using manufacturing::TPlanningWindow;
using manufacturing::TqrNecesidadesProduccionComponentes;

// What the report says of its progress, a line a call.
class RecordedProgress final : public TfwScriptProgress {
public:
    void Begin() override { calls << QStringLiteral("begin"); }
    void SetPhase(const QString &phase) override { calls << phase; }
    void End() override { calls << QStringLiteral("end"); }
    QStringList calls;
};

// A report whose query fails once it is open.
class FailingNeedsReport final : public TqrNecesidadesProduccionComponentes {
public:
    using TqrNecesidadesProduccionComponentes::TqrNecesidadesProduccionComponentes;
    // The query has to see the simulated copies, so they already exist when this throws: Run has
    // to remove them while EStop passes through to its caller.
    void DoAfterOpenQuery(TfwQueryMaker *) override { throw EStop(QStringLiteral("sin conexión")); }
};

// Kits and product costs are written once for the suite; orders, movements and stock minimums are
// cleared before each test. A test must not change a kit or a cost that another one reads.
class ComponentNeedsTest : public test::DataConnectionTest<ComponentNeedsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("component_needs"));
        test::TestDatabase &db = *s_db;
        test::writeWarehouse(db, {});
        // K holds the plain components C1 and C2. S is a component of K2 and also a kit of its own
        // made of two D, which lets one planned order cover a need and cause a new one.
        test::writeProductionKit(db, {.code = "K", .components = {{.element = "C1"}, {.element = "C2"}}});
        test::writeProductionKit(db, {.code = "S", .components = {{.element = "D", .quantity = "2"}}});
        test::writeProductionKit(db, {.code = "K2", .components = {{.element = "S"}}});
        test::writeProductionProduct(db, {.code = QStringLiteral("C3")});
        // The two costs differ so that a result shows which one was used: a shortage of 11 costs
        // 27.5 at UltimoCoste and would cost 22 at CosteNeto.
        db.exec(QStringLiteral("UPDATE Productos SET UltimoCoste = 2.5, CosteNeto = 2 WHERE Codigo = 'C2'"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<ComponentNeedsTest>::SetUp();
        SessionConnection = m_conn.get();
        setFormatSettings(FormatSettings::spanish());
        s_db->clearTables({QStringLiteral("Movimientos"), QStringLiteral("ProductosStocks")});
        test::clearProductionOrders(*s_db);
        // The opener is shared beyond this object and the lambda holds the fixture, so the
        // previous one is kept for TearDown to put back. Left in place, it would call into a
        // fixture that no longer exists. No window opens: the request is recorded and the answer
        // comes from accept.
        m_previous = manufacturing::SetPlanningWindowOpener([this](const TPlanningWindow &w) {
            opened << w;
            return accept;
        });
    }
    void TearDown() override
    {
        manufacturing::SetPlanningWindowOpener(m_previous);
        SessionConnection = nullptr;
        test::DataConnectionTest<ComponentNeedsTest>::TearDown();
    }

    // The type parameter lets a test put in a subclass such as FailingNeedsReport. The report gets
    // m_owner as its last argument and no test deletes it.
    template<class Report = TqrNecesidadesProduccionComponentes> Report *makeReport()
    {
        TfwContext c;
        c.Company = 1;
        c.User = 1;
        auto *report = new Report(
            m_conn.get(), c, {.Login = QStringLiteral("ana"), .Centro = QStringLiteral("NORTE")}, m_owner.get());
        report->Progress = &m_progress;
        return report;
    }

    static test::PlanningLines run(TqrNecesidadesProduccionComponentes &report)
    {
        report.Run();
        return report.LineReport() ? test::planningLines(*report.LineReport()) : test::PlanningLines();
    }

    // State 1 marks the order as launched; an order written without a state, such as PS, stays at
    // Estado 0 and counts as planned.
    static void launched(const char *numero, const char *kit, const QList<test::FxConsumptionLine> &lines)
    {
        test::writeProductionOrder(*s_db, {.number = numero, .kit = kit, .state = 1});
        for (const test::FxConsumptionLine &l : lines)
            test::writeConsumptionLine(*s_db, numero, l);
    }

    static void stock(const char *product, int units)
    {
        s_db->exec(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen,"
                                  " Unidades, Cantidad) VALUES (1, '2026-01-05', 0, 0, '%1', 'Central', %2, %2)")
                       .arg(QLatin1String(product))
                       .arg(units));
    }

    static void minimum(const char *product, int units)
    {
        // A second call for the same product replaces the minimum, whereas a second call to
        // stock() adds another movement.
        s_db->exec(QStringLiteral("INSERT INTO ProductosStocks (Empresa, Producto, Almacen, StockMinimo)"
                                  " VALUES (1, '%1', 'Central', %2) ON CONFLICT (Empresa, Producto, Almacen)"
                                  " DO UPDATE SET StockMinimo = %2")
                       .arg(QLatin1String(product))
                       .arg(units));
    }

    static QStringList simulated()
    {
        // Either mark is enough to find a leftover, the order type or the prefix of the number, so
        // an empty list means that no simulated order header stayed behind.
        return test::FirstColumn(s_db->connection(),
            QStringLiteral("SELECT Numero FROM OrdenesProduccionCab WHERE Tipo = 1 OR left(Numero, 8) = 'SIMULADA'"));
    }

    // Two orders of 10 each, one took 12, the other 4; stock 5, minimum 10
    // and 6 to take; stock 30, minimum 10 and 6 to take.
    void writeNeeds()
    {
        // Consumed beyond the need: 10 - 12 counts as 0 pending, so it must not lower what A2
        // still has to take.
        launched("A1", "K", {{.line = 10000, .product = "C1", .needed = "10", .consumed = "12", .date = "2026-03-02"}});
        launched("A2", "K", {{.line = 10000, .product = "C1", .needed = "10", .consumed = "4", .date = "2026-03-02"}});
        launched("A3", "K",
            {{.line = 10000, .product = "C2", .needed = "6"}, {.line = 20000, .product = "C3", .needed = "6"}});
        stock("C2", 5);
        minimum("C2", 10);
        stock("C3", 30);
        minimum("C3", 10);
    }

    RecordedProgress m_progress;
    test::ScreenViewer m_viewer;
    QList<TPlanningWindow> opened;
    bool accept = false;
    manufacturing::TPlanningWindowOpener m_previous;
};

TEST_F(ComponentNeedsTest, NeedsShortageAndItsCostPerComponent)
{
    writeNeeds();
    TqrNecesidadesProduccionComponentes *report = makeReport();
    const test::PlanningLines lines = run(*report);
    // Virtual stock is stock less pending exits, and the shortage is the minimum less virtual
    // stock. C2: 5 - 6 = -1, then 10 + 1 = 11, at 2.5 each 27.5; its need of 6 costs 15. C1 has no
    // stock of its own and the 16 consumed have already left it, so -16 - 6 = -22 and, with no
    // minimum, 22 are short.
    const struct {
        const char *product;
        const char *needed, *consumed, *out, *virtualStock, *shortage, *shortageCost, *needsCost;
    } cases[] = {
        // Pending per order first: 10 - 4, not 20 - 16.
        {"C1", "20", "16", "6", "-22", "22", "0", "0"},
        {"C2", "6", "0", "6", "-1", "11", "27.5", "15"},
        {"C3", "6", "0", "6", "24", "", "", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.product);
        const QHash<QString, QString> line = lines.value(QLatin1String(c.product));
        EXPECT_EQ(line.value("CANT_NECESARIA"), QLatin1String(c.needed));
        EXPECT_EQ(line.value("CANT_CONSUMIDA"), QLatin1String(c.consumed));
        EXPECT_EQ(line.value("_PdteSalirProduccion"), QLatin1String(c.out));
        EXPECT_EQ(line.value("_StockVirtual"), QLatin1String(c.virtualStock));
        EXPECT_EQ(line.value("_Faltas"), QLatin1String(c.shortage));
        // A shortage of a product without a cost gives 0 (C1); no shortage at all gives an empty
        // text (C3).
        EXPECT_EQ(line.value("_CosteFaltasUC"), QLatin1String(c.shortageCost));
        EXPECT_EQ(line.value("_CosteNecesidadUC"), QLatin1String(c.needsCost));
    }
    // K is what the orders make, not something they consume, so it gets no line.
    EXPECT_FALSE(lines.contains(QStringLiteral("K")));
    for (const auto &[column, red] :
        {std::pair {"_StockVirtual", 1}, std::pair {"_Faltas", 2}, std::pair {"STOCK_ACTUAL", 1}})
        for (int i = 0; i < report->LineReport()->ColumnCount(); ++i)
            if (report->LineReport()->GetColumn(i)->Name == QLatin1String(column)) {
                EXPECT_EQ(report->LineReport()->GetColumn(i)->RedStyle, red) << column;
            }

    report->Options()->FindField(QStringLiteral("SoloFaltas"))->SetValue(true);
    EXPECT_EQ(QSet<QString>(run(*report).keyBegin(), run(*report).keyEnd()), (QSet<QString> {"C1", "C2"}));
}

TEST_F(ComponentNeedsTest, OneOrderListsOnlyItsComponentsAgainstAllDocuments)
{
    writeNeeds();
    TqrNecesidadesProduccionComponentes *report = makeReport();
    report->SetOrderMode(true);
    report->SetNumeroOP(QStringLiteral("A3"));
    const test::PlanningLines lines = run(*report);
    EXPECT_EQ(QSet<QString>(lines.keyBegin(), lines.keyEnd()), (QSet<QString> {"C2", "C3"}));
    // The same 11 as in the report of all orders: stock and minimum still count, 10 - (5 - 6).
    EXPECT_EQ(lines.value("C2").value("_Faltas"), QStringLiteral("11"));
}

// The planned order may raise the stock of S as planned quantity or as the pending entry of its
// simulated copy, never as both. In each round the virtual stock is 0 - 5 + 5 = 0; counting the
// order twice would give 5.
TEST_F(ComponentNeedsTest, APlannedSubAssemblyCountsOnceThroughItsSimulatedCopy)
{
    launched("A4", "K2", {{.line = 10000, .product = "S", .needed = "5"}});
    test::writeProductionOrder(*s_db, {.number = "PS", .kit = "S", .quantity = "5"});
    for (bool include : {false, true}) {
        SCOPED_TRACE(include);
        m_progress.calls.clear();
        TqrNecesidadesProduccionComponentes *report = makeReport();
        report->Options()->FindField(QStringLiteral("IncluirPlanificados"))->SetValue(include);
        const test::PlanningLines lines = run(*report);
        const QHash<QString, QString> s = lines.value(QStringLiteral("S"));
        EXPECT_EQ(s.value("CantPlanificada"), include ? QString("0") : QString("5"));
        EXPECT_EQ(s.value("_PdteEntrarProduccion"), include ? QString("5") : QString("0"));
        EXPECT_EQ(s.value("_StockVirtual"), QString("0"));
        // The copy's own components are needs while it exists.
        EXPECT_EQ(lines.value(QStringLiteral("D")).value("CANT_NECESARIA"), include ? QString("10") : QString());
        // The report has read its lines by now, so the copy may be gone although D's need of 5 x 2
        // = 10 came from it.
        EXPECT_EQ(simulated(), QStringList());
        const QStringList phases {
            "begin", "Generando OP Simuladas de Planificaciones", "Lanzando OP Simuladas de Planificaciones", "end"};
        EXPECT_EQ(m_progress.calls, include ? phases : QStringList());
    }
}

TEST_F(ComponentNeedsTest, SimulatedOrdersGoAlsoWhenTheRunFails)
{
    test::writeProductionOrder(*s_db, {.number = "PS", .kit = "S", .quantity = "5"});
    auto *report = makeReport<FailingNeedsReport>();
    report->Options()->FindField(QStringLiteral("IncluirPlanificados"))->SetValue(true);
    EXPECT_THROW(report->Run(), EStop);
    EXPECT_EQ(simulated(), QStringList());
    // One row with state 0: the copy is gone, and launching it did not launch PS itself.
    EXPECT_EQ(test::FirstColumn(s_db->connection(), QStringLiteral("SELECT Estado FROM OrdenesProduccionCab")),
        QStringList {"0"});
}

TEST_F(ComponentNeedsTest, ADeliveryDateAfterTheCalculationStopsBeforeAnySimulation)
{
    test::writeProductionOrder(*s_db, {.number = "PS", .kit = "S", .quantity = "5"});
    TqrNecesidadesProduccionComponentes *report = makeReport();
    TfwInputField *fecha = report->Options()->FindField(QStringLiteral("FechaCalculo"));
    TfwInputField *entrega = report->Options()->FindField(QStringLiteral("FechaEntregaPC"));
    // Changing the calculation date moves the delivery date along.
    fecha->SetValue(QDate(2026, 3, 10));
    // The test calls the change handler itself. The later delivery date is set only after that,
    // because the handler would overwrite it.
    fecha->OnChange(*fecha);
    EXPECT_EQ(entrega->GetValue().toDate(), QDate(2026, 3, 10));
    entrega->SetValue(QDate(2026, 3, 11));
    // Gives the last check its meaning: without this option the progress stays empty in a good run
    // too.
    report->Options()->FindField(QStringLiteral("IncluirPlanificados"))->SetValue(true);
    try {
        report->Run();
        ADD_FAILURE() << "no stop";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("La Fecha de Entrega no puede ser superior a la Fecha del Calculo de Necesidades"));
    }
    // No begin recorded means that the dates are checked before any simulated order is made, so
    // there is nothing to remove.
    EXPECT_EQ(m_progress.calls, QStringList());
}

TEST_F(ComponentNeedsTest, APurchaseOrderForTheLineShowsItCovered)
{
    writeNeeds();
    TqrNecesidadesProduccionComponentes *report = makeReport();
    run(*report);
    dataset::MemTable *view = report->LineReport()->LineView();
    view->Open();
    dataset::Field *code = report->LineReport()->FindLineField(QStringLiteral("Productos_Codigo"));
    // The commands work on the current line of the view, so the loop stops on C2 and the assert
    // below catches a walk past the end.
    for (view->First(); !view->Eof() && code->AsString() != QStringLiteral("C2"); view->Next()) { }
    ASSERT_FALSE(view->Eof());
    report->DoDrillDown(nullptr, nullptr, QStringLiteral("C2"));
    // Refused first: the line must keep 11 short and -1 in virtual stock, and the accepted round
    // starts from there. The other way round, the first pass would already have set both to 0 and
    // no 11 would be left to order.
    for (bool ok : {false, true}) {
        accept = ok;
        opened.clear();
        ASSERT_TRUE(report->RunCommand(QStringLiteral("Crear Pedido Compra")));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].ClassName, QStringLiteral("TkvPR516PC"));
        EXPECT_EQ(opened[0].Setting(QStringLiteral("SetProducto")).toString(), QStringLiteral("C2"));
        EXPECT_EQ(opened[0].Setting(QStringLiteral("Cantidad")).value<Currency>().toDouble(), 11);
        Currency faltas, virtualStock;
        report->LineValue(QStringLiteral("_Faltas"), faltas);
        report->LineValue(QStringLiteral("_StockVirtual"), virtualStock);
        EXPECT_EQ(faltas.toDouble(), ok ? 0 : 11);
        EXPECT_EQ(virtualStock.toDouble(), ok ? 0 : -1);
    }
    // A covered line plans nothing more.
    opened.clear();
    // Planificar takes its quantity from the line as the accepted purchase order left it, so it
    // asks for 0 and not 11.
    report->RunCommand(QStringLiteral("Planificar"));
    EXPECT_EQ(opened.value(0).NewRowValue(QStringLiteral("Cantidad")).value<Currency>().toDouble(), 0);
}

} // namespace
} // namespace talvo
