// Production planning of pending sales on PostgreSQL: the figures of each
// kit (stock, open sales orders, minimum, launched and planned production,
// pending consumption), which products are listed, the red columns, the
// warehouse and date conditions, and the windows its lines open.
#include <gtest/gtest.h>

#include <QHash>

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwSession.h"
#include "manufacturing/kvPR580.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/manufacturing/planning/PlanningLines.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

using manufacturing::TPlanningWindow;
using manufacturing::TqrPendientePlanificar;

// The date filter the windows get, in the program's date format.
QString untilText()
{
    // The text depends on the format settings in force when it is called, so it must run after
    // SetUp has installed the Spanish ones. The date is the one the command test puts in
    // FechaCalculo.
    return QStringLiteral("<=") + DateToStr(QDate(2026, 3, 10));
}

// Empty and zero figures alike, as numbers.
QString num(const QString &text)
{
    return QString::number(text.toDouble());
}

// The viewer's current line on the product's line.
void selectLine(reports::TLineReport &report, const QString &product)
{
    // The cursor of this view is what the report's commands take as the selected line, so the
    // search works by moving it and leaves it where it stops.
    dataset::MemTable *view = report.LineView();
    if (!view->Active())
        view->Open();
    dataset::Field *code = report.FindLineField(QStringLiteral("Productos_Codigo"));
    ASSERT_NE(code, nullptr);
    // Returning on the match leaves the cursor on that line; running to the end means the product
    // is not listed. The assertions here end only this helper, so the calling test goes on after a
    // failure.
    for (view->First(); !view->Eof(); view->Next())
        if (code->AsString() == product)
            return;
    FAIL() << "no line of " << product.toStdString();
}

quint8 redStyleOf(reports::TLineReport &report, const QString &name)
{
    // Style numbers are compared as they are. A column that is not in the report gives 0xFF, which
    // matches neither of the styles expected, so a renamed column fails the test.
    for (int i = 0; i < report.ColumnCount(); ++i)
        if (report.GetColumn(i)->Name == name)
            return report.GetColumn(i)->RedStyle;
    return 0xFF;
}

void writeStock(test::TestDatabase &db, const QString &product, const QString &warehouse, int units)
{
    // The sign of units goes into Tipo and the amount is stored positive: -4 writes Tipo 1 with 4
    // in both Unidades and Cantidad, while 10 writes Tipo 0 with 10. Each arg call fills the
    // lowest markers left, so the calls must keep the order type, product and warehouse, units.
    db.exec(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades,"
                           " Cantidad) VALUES (1, '2026-01-05', %1, 0, '%2', '%3', %4, %4)")
                .arg(units < 0 ? 1 : 0)
                .arg(product, warehouse)
                .arg(std::abs(units)));
}

void writeMinimum(test::TestDatabase &db, const QString &product, const QString &warehouse, int minimum)
{
    // A second call for the same product and warehouse replaces the minimum instead of failing on
    // the key. %3 stands in both the insert and the update, and one arg call fills both.
    db.exec(QStringLiteral("INSERT INTO ProductosStocks (Empresa, Producto, Almacen, StockMinimo) VALUES (1, '%1',"
                           " '%2', %3) ON CONFLICT (Empresa, Producto, Almacen) DO UPDATE SET StockMinimo = %3")
                .arg(product, warehouse)
                .arg(minimum));
}

void writeSalesOrder(test::TestDatabase &db, const QString &numero, const QString &product, const QString &units,
    const QString &warehouse = QStringLiteral("Central"), int estado = 0)
{
    // Each call makes an order with a single line, so orders for one product add up only when
    // their numbers differ. State 0 is an open order; the listing test passes 1 for a closed one.
    test::writeSalesDocument(db,
        {.kind = test::FxSalesKind::Order, .numero = numero, .estado = estado, .almacen = warehouse},
        {{.linea = 1, .producto = product, .unidades = units}});
}

// Warehouses and products are written once and shared by the whole suite, while stock, minimums,
// sales and production orders are emptied before each test. A test may therefore rely on the
// master data but must write all its own figures, and must not change the master data.
class PendingPlanningTest : public test::DataConnectionTest<PendingPlanningTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("pending_planning"));
        test::TestDatabase &db = *s_db;
        // Without a code the builder writes Central, so the group NORTE holds Central and Fabrica.
        // Tienda belongs to no group and Cerrado is inactive, which gives the tests one warehouse
        // outside the group and one whose figures must not count.
        test::writeWarehouse(db, {.group = QStringLiteral("NORTE")});
        test::writeWarehouse(db,
            {.code = QStringLiteral("Fabrica"), .name = QStringLiteral("Fabrica"), .group = QStringLiteral("NORTE")});
        test::writeWarehouse(db, {.code = QStringLiteral("Tienda"), .name = QStringLiteral("Tienda")});
        test::writeWarehouse(
            db, {.code = QStringLiteral("Cerrado"), .name = QStringLiteral("Cerrado"), .active = false});
        // Having a component is what makes these products kits. N is written without any, so that
        // it can show that sales and a minimum alone do not list a product.
        for (const char *kit : {"K1", "K2", "K0", "KI", "KS", "K3", "KD"})
            test::writeProductionKit(db, {.code = QString::fromLatin1(kit), .components = {{.element = "C"}}});
        test::writeProductionProduct(db, {.code = QStringLiteral("N")});
    }

    void SetUp() override
    {
        // The base goes first because m_conn is read on the next line. The session connection is a
        // global, so it has to point at this test's connection before a report runs.
        test::DataConnectionTest<PendingPlanningTest>::SetUp();
        SessionConnection = m_conn.get();
        setFormatSettings(FormatSettings::spanish());
        // The database outlives the single test, so a movement or order left behind would add to
        // the figures of the next one.
        s_db->clearTables({QStringLiteral("Movimientos"), QStringLiteral("ProductosStocks"),
            QStringLiteral("DocumentosVentasCab"), QStringLiteral("DocumentosVentasLin")});
        test::clearProductionOrders(*s_db);
        // The opener records each request and creates no window. It returns false, and RunCommand
        // is still expected to report success. The lambda captures this fixture, so it must not
        // stay installed after the test ends.
        m_previous = manufacturing::SetPlanningWindowOpener([this](const TPlanningWindow &w) {
            opened << w;
            return false;
        });
    }
    void TearDown() override
    {
        // The previous opener is put back while the fixture still exists, and the session
        // connection is cleared before the base tears down, so neither global is left pointing at
        // something of this test.
        manufacturing::SetPlanningWindowOpener(m_previous);
        SessionConnection = nullptr;
        test::DataConnectionTest<PendingPlanningTest>::TearDown();
    }

    static TfwContext context()
    {
        TfwContext c;
        // Company 1 is also the one written by the raw inserts of stock and minimums; with another
        // number here the report would not find those rows.
        c.Company = 1;
        c.User = 1;
        return c;
    }

    // Each call gives a new report with its own options and columns, so cases in a loop do not
    // inherit each other's choices. It is created with m_owner as its owner, and the tests do not
    // delete it.
    TqrPendientePlanificar *makeReport() { return new TqrPendientePlanificar(m_conn.get(), context(), m_owner.get()); }

    test::PlanningLines run(TqrPendientePlanificar &report)
    {
        report.Run();
        // A run that leaves no line report counts as a run without lines, so callers can look up
        // kits without a null check.
        return report.LineReport() ? test::planningLines(*report.LineReport()) : test::PlanningLines();
    }

    // The standard figures of the first case.
    void writeShortage()
    {
        // These give K1 a virtual stock of 10 - 25 = -15, and reaching the minimum of 5 takes 15 +
        // 5 = 20 to plan. Later tests expect 15 and 20, so changing a number here changes them
        // too.
        writeStock(*s_db, QStringLiteral("K1"), QStringLiteral("Central"), 10);
        writeSalesOrder(*s_db, QStringLiteral("PV1"), QStringLiteral("K1"), QStringLiteral("25"));
        writeMinimum(*s_db, QStringLiteral("K1"), QStringLiteral("Central"), 5);
    }

    test::ScreenViewer m_viewer;
    // Requests are kept in the order they came. Tests that run several commands either clear the
    // list between them or count on the index.
    QList<TPlanningWindow> opened;
    manufacturing::TPlanningWindowOpener m_previous;
};

TEST_F(PendingPlanningTest, VirtualStockAndQuantityToPlanOfEachKit)
{
    writeShortage();
    // K2 is the case with enough stock: 40 - 25 = 15 is above the minimum of 5, so the quantity to
    // plan is 0 and not the negative 5 - 15.
    writeStock(*s_db, QStringLiteral("K2"), QStringLiteral("Central"), 40);
    writeSalesOrder(*s_db, QStringLiteral("PV2"), QStringLiteral("K2"), QStringLiteral("25"));
    writeMinimum(*s_db, QStringLiteral("K2"), QStringLiteral("Central"), 5);
    // Launched: 6 to come in, of which 2 produced; planned 4; 3 of K3's
    // components still to consume count against the component, not the kit.
    test::writeProductionOrder(*s_db, {.number = "L1", .kit = "K3", .quantity = "6", .state = 1});
    // Only the part not yet produced is expected to come in: 6 - 2 = 4. With the planned 4 and
    // sales of 20, K3 ends at 2 + 4 + 4 - 20 = -10, and having no minimum it needs 10.
    test::writeOutputLine(*s_db, "L1", {.product = "K3", .needed = "6", .produced = "2", .date = "2026-03-02"});
    test::writeConsumptionLine(*s_db, "L1", {.product = "C", .needed = "3", .consumed = "0"});
    test::writeProductionOrder(*s_db, {.number = "P1", .kit = "K3", .quantity = "4"});
    writeSalesOrder(*s_db, QStringLiteral("PV3"), QStringLiteral("K3"), QStringLiteral("20"));

    TqrPendientePlanificar *report = makeReport();
    const test::PlanningLines lines = run(*report);

    const struct {
        const char *kit;
        const char *stock, *sales, *minimum, *planned, *in, *out, *virtualStock, *toPlan;
    } cases[] = {
        {"K1", "10", "25", "5", "0", "0", "0", "-15", "20"},
        {"K2", "40", "25", "5", "0", "0", "0", "15", "0"},
        // The 2 produced are stock already.
        {"K3", "2", "20", "0", "4", "4", "0", "-10", "10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kit);
        // An unlisted kit gives an empty hash, whose columns would all pass through num as "0" and
        // agree with the zeros expected. The assertion after this stops that.
        const QHash<QString, QString> line = lines.value(QLatin1String(c.kit));
        ASSERT_FALSE(line.isEmpty());
        EXPECT_EQ(num(line.value("STOCK_ACTUAL")), QLatin1String(c.stock));
        EXPECT_EQ(num(line.value("UnidadesPedidos")), QLatin1String(c.sales));
        EXPECT_EQ(num(line.value("StockMinimo")), QLatin1String(c.minimum));
        EXPECT_EQ(num(line.value("CantPlanificada")), QLatin1String(c.planned));
        EXPECT_EQ(num(line.value("StockPrevistoEntradaDeProduccion")), QLatin1String(c.in));
        EXPECT_EQ(num(line.value("StockPrevistoConsumoDeProduccion")), QLatin1String(c.out));
        EXPECT_EQ(num(line.value("STOCK_VIRTUAL")), QLatin1String(c.virtualStock));
        EXPECT_EQ(num(line.value("Faltas")), QLatin1String(c.toPlan));
    }
    // The two stock columns share one red style and the quantity to plan has another. The test
    // fixes the style set on each column, not the colour painted.
    EXPECT_EQ(redStyleOf(*report->LineReport(), QStringLiteral("STOCK_ACTUAL")), 1);
    EXPECT_EQ(redStyleOf(*report->LineReport(), QStringLiteral("STOCK_VIRTUAL")), 1);
    EXPECT_EQ(redStyleOf(*report->LineReport(), QStringLiteral("Faltas")), 2);
}

TEST_F(PendingPlanningTest, ListsOnlyKitsWithAFigure)
{
    // A product that is no kit, with sales and a minimum.
    writeSalesOrder(*s_db, QStringLiteral("PVN"), QStringLiteral("N"), QStringLiteral("5"));
    // With its order of 5 and this minimum, N has the same kinds of figure that list K1, so only
    // its lack of components can keep it out.
    writeMinimum(*s_db, QStringLiteral("N"), QStringLiteral("Central"), 3);
    // A kit whose only figure is a minimum of 0, and one whose minimum is in
    // an inactive warehouse.
    writeMinimum(*s_db, QStringLiteral("K0"), QStringLiteral("Central"), 0);
    // The minimum is well above zero, so KI would be listed if the inactive warehouse were
    // counted.
    writeMinimum(*s_db, QStringLiteral("KI"), QStringLiteral("Cerrado"), 10);
    // Simulated orders, launched and planned; a closed sales order.
    test::writeProductionOrder(*s_db, {.number = "SIMULADA0001", .kit = "KS", .quantity = "8", .state = 1, .kind = 1});
    // Output and consumption lines are written too, because each feeds a figure of its own:
    // without the exclusion of simulated orders KS would show 8 to come in and K0 would show 5 to
    // be consumed.
    test::writeOutputLine(*s_db, "SIMULADA0001", {.product = "KS", .needed = "8"});
    test::writeConsumptionLine(*s_db, "SIMULADA0001", {.product = "K0", .needed = "5"});
    test::writeProductionOrder(*s_db, {.number = "SIMULADA0002", .kit = "KS", .quantity = "8", .kind = 1});
    writeSalesOrder(*s_db, QStringLiteral("PVC"), QStringLiteral("KD"), QStringLiteral("5"), "Central", 1);
    // With its only order closed, KD is left with 7 in stock and nothing else. It must stay out,
    // so stock alone does not list a kit.
    writeStock(*s_db, QStringLiteral("KD"), QStringLiteral("Central"), 7);

    // Comparing the keys with an empty list, and not just the count, makes a failure print the
    // kits that were listed.
    EXPECT_EQ(run(*makeReport()).keys(), QStringList());
}

TEST_F(PendingPlanningTest, WarehouseChoiceAndDateLimitEveryDatedFigure)
{
    // The amounts differ so that each total shows which warehouses went in: 10 + 3 is the group
    // NORTE, 10 + 100 is Central with Tienda, and 113 is all three.
    writeStock(*s_db, QStringLiteral("K1"), QStringLiteral("Central"), 10);
    writeStock(*s_db, QStringLiteral("K1"), QStringLiteral("Fabrica"), 3);
    writeStock(*s_db, QStringLiteral("K1"), QStringLiteral("Tienda"), 100);
    writeSalesOrder(*s_db, QStringLiteral("PV1"), QStringLiteral("K1"), QStringLiteral("25"));
    writeSalesOrder(*s_db, QStringLiteral("PV2"), QStringLiteral("K1"), QStringLiteral("7"), QStringLiteral("Tienda"));
    writeSalesOrder(*s_db, QStringLiteral("PV3"), QStringLiteral("K1"), QStringLiteral("2"), QStringLiteral("Fabrica"));
    // PV1 is delivered at 17:30 on the limit day, so a comparison with midnight of that day would
    // lose its 25. The other two orders fall on the day after and must drop out.
    s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET FechaEntrega = CASE Numero WHEN 'PV1'"
                              " THEN timestamp '2026-03-10 17:30' ELSE timestamp '2026-03-11' END"));
    // Both orders are written without a warehouse and count under Central, so they give 4 + 9 = 13
    // for the choices that include it, only 4 up to 10 March, and nothing for Fabrica.
    test::writeProductionOrder(*s_db, {.number = "P1", .kit = "K1", .quantity = "4", .date = "2026-03-10"});
    test::writeProductionOrder(*s_db, {.number = "P2", .kit = "K1", .quantity = "9", .date = "2026-03-12"});

    // An empty warehouse or a null date means no limit. The last row combines both: PV3, delivered
    // on the limit day itself, gives 2, while P1 is within the date but in another warehouse, so
    // planned is 0.
    const struct {
        const char *warehouse;
        QDate until;
        const char *stock, *sales, *planned;
    } cases[] = {
        {"", {}, "113", "34", "13"},
        {"Grupo: NORTE", {}, "13", "27", "13"},
        {"Central|Tienda", {}, "110", "32", "13"},
        {"", QDate(2026, 3, 10), "113", "25", "4"},
        {"Fabrica", QDate(2026, 3, 11), "3", "2", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.warehouse) + " " + c.until.toString().toStdString());
        TqrPendientePlanificar *report = makeReport();
        report->Options()->FindField(QStringLiteral("Almacen"))->SetValue(QString::fromUtf8(c.warehouse));
        report->Options()->FindField(QStringLiteral("FechaCalculo"))->SetValue(c.until);
        const QHash<QString, QString> line = run(*report).value(QStringLiteral("K1"));
        EXPECT_EQ(num(line.value("STOCK_ACTUAL")), QLatin1String(c.stock));
        EXPECT_EQ(num(line.value("UnidadesPedidos")), QLatin1String(c.sales));
        EXPECT_EQ(num(line.value("CantPlanificada")), QLatin1String(c.planned));
    }
}

TEST_F(PendingPlanningTest, AWarehouseTextTheParserRefusesStopsTheRun)
{
    writeShortage();
    TqrPendientePlanificar *report = makeReport();
    // The list separator is "|"; the "<" between two existing names makes the text unreadable as a
    // choice. EStop must come out of Run, so the report does not carry on with all warehouses.
    report->Options()->FindField(QStringLiteral("Almacen"))->SetValue(QStringLiteral("Central<Tienda"));
    EXPECT_THROW(report->Run(), EStop);
}

TEST_F(PendingPlanningTest, PlanningALineOpensTheOrderCardWithTheQuantityShown)
{
    writeShortage();
    // The quantity follows the columns on show: 20 when Faltas is there, the missing 15 when only
    // the virtual stock of -15 is, and 0 when the design has neither.
    const struct {
        const char *name;
        QStringList columns;
        double quantity;
    } cases[] = {
        {"both columns", {"STOCK_VIRTUAL", "Faltas"}, 20},
        {"virtual stock only", {"STOCK_VIRTUAL"}, 15},
        {"neither", {"STOCK_ACTUAL"}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        TqrPendientePlanificar *report = makeReport();
        report->DesignColumns()->clear();
        // The product code stays in every design because selectLine finds the line by that column.
        report->DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Productos"));
        for (const QString &column : c.columns)
            report->DesignColumns()->Add(column);
        run(*report);
        selectLine(*report->LineReport(), QStringLiteral("K1"));
        report->DoDrillDown(nullptr, nullptr, QStringLiteral("K1"));
        ASSERT_TRUE(report->RunCommand(QStringLiteral("Planificar / Crear OP")));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].ClassName, QStringLiteral("TkvPR550"));
        EXPECT_TRUE(opened[0].Insert);
        EXPECT_TRUE(opened[0].Modal);
        EXPECT_EQ(opened[0].NewRowValue(QStringLiteral("CodConjunto")).toString(), QStringLiteral("K1"));
        // The quantity travels as Currency inside the variant, so it is taken out as that type
        // before it is compared as a double.
        EXPECT_DOUBLE_EQ(opened[0].NewRowValue(QStringLiteral("Cantidad")).value<Currency>().toDouble(), c.quantity);
    }
}

// A command works on the selected line: a line drilled into before gives
// neither its kit nor its quantity to the order of another line.
TEST_F(PendingPlanningTest, PlanningTakesTheKitOfTheSelectedLineNotOfTheLastDrilled)
{
    writeShortage();
    // K2 is short by 9 - 2 = 7 and K1 by 20, so a quantity left over from the drilled line would
    // show at once.
    writeStock(*s_db, QStringLiteral("K2"), QStringLiteral("Central"), 2);
    writeSalesOrder(*s_db, QStringLiteral("PV2"), QStringLiteral("K2"), QStringLiteral("9"));
    TqrPendientePlanificar *report = makeReport();
    run(*report);
    selectLine(*report->LineReport(), QStringLiteral("K2"));
    report->DoDrillDown(nullptr, nullptr, QStringLiteral("K2"));
    selectLine(*report->LineReport(), QStringLiteral("K1"));
    ASSERT_TRUE(report->RunCommand(QStringLiteral("Planificar / Crear OP")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].NewRowValue(QStringLiteral("CodConjunto")).toString(), QStringLiteral("K1"));
    EXPECT_DOUBLE_EQ(opened[0].NewRowValue(QStringLiteral("Cantidad")).value<Currency>().toDouble(), 20);
    // The detail behind a figure follows the selection too.
    selectLine(*report->LineReport(), QStringLiteral("K2"));
    ASSERT_TRUE(report->RunCommand(QStringLiteral("Pendiente Servir")));
    // The list is not cleared here, so the order card stays at index 0 and the sales window is the
    // second entry.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(
        opened[1].FilterText(QStringLiteral("DocumentosVentasLin"), QStringLiteral("Producto")), QStringLiteral("K2"));
}

TEST_F(PendingPlanningTest, CommandsComeInMenuOrderAndOpenTheirWindows)
{
    TqrPendientePlanificar *report = makeReport();
    QStringList captions;
    // Separators become "-", and a star marks the commands that can run without a selected line,
    // so the one comparison covers order, grouping and that flag.
    for (const manufacturing::TPlanningCommand &c : report->Commands())
        captions << (c.IsSeparator() ? QStringLiteral("-") : c.Caption + (c.WithoutLine ? "*" : ""));
    EXPECT_EQ(captions,
        (QStringList {"Calcular Necesidades Componentes*", "-", "Detalle por Dia", "-", "Planificar / Crear OP",
            "Planificaciones", "-", "Pendiente Servir", "-", "Previsto Entrar de Producción",
            "Previsto Salir para Producción", "-", "Movimientos Periodo", "-", "Stock Actual", "Ficha Producto"}));

    report->Options()->FindField(QStringLiteral("Almacen"))->SetValue(QStringLiteral("Grupo: NORTE"));
    report->Options()->FindField(QStringLiteral("FechaCalculo"))->SetValue(QDate(2026, 3, 10));
    // This turns the group into the list Central|Fabrica. The report is not run in this test, so
    // the call is made here, before the commands build their filters.
    report->ExpandWarehouse();
    // Without a run there are no lines to select, so the product of the commands comes from this
    // drill-down.
    report->DoDrillDown(nullptr, nullptr, QStringLiteral("K1"));
    // Filters are compared as a list, so their order counts as well. Most windows get the expanded
    // warehouses, but the period movements keep the group as typed. The component needs window
    // gets an empty product, as it does not work on a line, and the product card gets its product
    // as a key instead.
    const struct {
        const char *command;
        const char *window;
        QList<QStringList> filters;
    } cases[] = {
        {"Pendiente Servir", "TkvPR002P",
            {{"DocumentosVentasLin", "Producto", "K1"}, {"DocumentosVentasCab", "Estado", "Edición"},
                {"DocumentosVentasLin", "FechaEntrega", untilText()},
                {"DocumentosVentasLin", "Almacen", "Central|Fabrica"}}},
        {"Planificaciones", "TkvPR581DD",
            {{"OrdenesProduccionCab", "CodConjunto", "K1"}, {"OrdenesProduccionCab", "Estado", "Planificada"},
                {"OrdenesProduccionCab", "FechaFinalizacionPrevista", untilText()},
                {"OrdenesProduccionCab", "AlmacenProduccion", "Central|Fabrica"}}},
        {"Previsto Entrar de Producción", "TkvPR581DD",
            {{"OrdenesProduccionCab", "CodConjunto", "K1"}, {"OrdenesProduccionCab", "Estado", "Lanzada"},
                {"OrdenesProduccionCab", "FechaFinalizacionPrevista", untilText()},
                {"OrdenesProduccionCab", "AlmacenProduccion", "Central|Fabrica"}}},
        {"Previsto Salir para Producción", "TkvPR582DD",
            {{"OrdenesProduccionCon", "Producto", "K1"}, {"OrdenesProduccionCon", "Almacen", "Central|Fabrica"},
                {"OrdenesProduccionCab", "Fecha", untilText()}, {"OrdenesProduccionCab", "Estado", "Lanzada"}}},
        {"Stock Actual", "TkvPR374DrillDown", {{"Productos", "Codigo", "K1"}}},
        {"Detalle por Dia", "TkvPR580D", {{"Productos", "Codigo", "K1"}}},
        {"Movimientos Periodo", "TkvPR586DD",
            {{"Productos", "Codigo", "K1"}, {"ProductosStocks", "Almacen", "Grupo: NORTE"}}},
        {"Calcular Necesidades Componentes", "TkvPR583", {{"Productos", "Codigo", ""}}},
        {"Ficha Producto", "TkvPR002", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        opened.clear();
        ASSERT_TRUE(report->RunCommand(QString::fromUtf8(c.command)));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0].ClassName, QLatin1String(c.window));
        EXPECT_EQ(opened[0].FieldFilters, c.filters);
        EXPECT_FALSE(opened[0].Modal);
    }
    opened.clear();
    report->RunCommand(QStringLiteral("Ficha Producto"));
    // value(0) gives an empty window when nothing was opened, so a command that failed shows up as
    // a wrong key and not as an index out of range.
    EXPECT_EQ(opened.value(0).Key.toString(), QStringLiteral("K1"));
    opened.clear();
    report->RunCommand(QStringLiteral("Stock Actual"));
    EXPECT_EQ(opened.value(0).Setting(QStringLiteral("SetAlmacen")).toString(), QStringLiteral("Central|Fabrica"));
    opened.clear();
    report->RunCommand(QStringLiteral("Calcular Necesidades Componentes"));
    // This window takes its dates as formatted text, while the detail by day below takes a real
    // date. Both keep the group name, unlike the stock window, which gets the expanded list.
    EXPECT_EQ(opened.value(0).Setting(QStringLiteral("SetFechaCalculo")).toString(), DateToStr(QDate(2026, 3, 10)));
    EXPECT_EQ(opened.value(0).Setting(QStringLiteral("SetFechaEntregaPC")).toString(), DateToStr(QDate(2026, 3, 10)));
    EXPECT_EQ(opened.value(0).Setting(QStringLiteral("SetAlmacen")).toString(), QStringLiteral("Grupo: NORTE"));
    opened.clear();
    report->RunCommand(QStringLiteral("Detalle por Dia"));
    EXPECT_EQ(opened.value(0).Setting(QStringLiteral("FechaCalculo")).toDate(), QDate(2026, 3, 10));
    EXPECT_EQ(opened.value(0).Setting(QStringLiteral("Almacen")).toString(), QStringLiteral("Grupo: NORTE"));
}

} // namespace
} // namespace talvo
