// The work-order listing on PostgreSQL: the cost of each line (loaded
// products for a work order's product lines, the line's own cost
// otherwise), gross profit and margin per line and from the level's sums,
// "Solo Totales", the header filters repeated in the loaded-cost table,
// the drill-down to the card of the class, and the windows that bind it.
#include "workorders/kvOT010.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwClass.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/core/FormatSettings.h"
#include "reports/ReportEngine.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/RecordedWindowOpens.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "workorders/ui/WorkordersArea.h"
#include "workorders/ui/kvOT010.h"
#include "workorders/ui/kvOT025.h"
#include "workorders/ui/kvOT025H.h"

namespace talvo::workorders {
namespace {

const QString kHeaders = QStringLiteral("OTOrdenCab");
const QString kLines = QStringLiteral("OTOrdenLin");

class WorkOrderListingTest : public test::AreaWindowTest<WorkOrderListingTest, RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("workorders_listing")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        setFormatSettings(FormatSettings::spanish());
        test::clearWorkshop(*s_db);
        useMarginKind(2);
    }
    void useMarginKind(int kind)
    {
        test::FxMasterCompany company;
        company.parameters
            = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("TipoCalculoMArgen=%1").arg(kind)};
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }
    // The report's columns: "Table.Field" or a computed name; "+" totals it.
    static void view(reports::TfwQueryLineReport &report, const QStringList &columns)
    {
        test::setViewColumns(report, columns);
        report.GetOrder().Add(kHeaders, QStringLiteral("Numero"));
        report.GetOrder().Add(kLines, QStringLiteral("Linea"));
    }
    static QStringList run(reports::TfwQueryLineReport &report)
    {
        report.Run();
        if (!report.LineReport())
            return {QStringLiteral("<no report>")};
        return test::screenRows(*report.LineReport());
    }
    static QStringList standardView()
    {
        return {QStringLiteral("OTOrdenCab.Numero"), QStringLiteral("OTOrdenLin.Linea"),
            QStringLiteral("OTOrdenLin.Importe+"), QStringLiteral("_ImporteCoste+"), QStringLiteral("_BenefBruto+"),
            QStringLiteral("_Margen+")};
    }
    // A work order A1 with an operation of 100 costing 50, a product line of
    // 300 whose loadings cost 120 + 180 (its own cost, 999, is not the
    // listing's) and a product line of 40 with nothing loaded.
    void writeOrders()
    {
        line(2, "A1", 0, 1, "100", "50");
        line(2, "A1", 1, 2, "300", "999");
        line(2, "A1", 1, 3, "40", "7");
        test::writeLoading(*s_db, {.number = QStringLiteral("A1"), .line = 2, .cost = QStringLiteral("120")});
        test::writeLoading(*s_db,
            {.number = QStringLiteral("A1"),
                .line = 2,
                .at = QStringLiteral("2026-03-03 11:00:00"),
                .cost = QStringLiteral("180")});
        line(1, "A1", 1, 2, "300", "200");
    }
    // A line of amount `importe` whose own cost is `importeCoste`, its
    // document written with the first.
    void line(int clase, const char *numero, int kind, int linea, const char *importe, const char *importeCoste)
    {
        const test::FxWorkOrder order {.clase = clase, .number = QLatin1String(numero)};
        if (test::countWorkOrderHeaders(*s_db, clase, order.number) == 0)
            test::writeWorkOrder(*s_db, order);
        test::writeWorkOrderLine(*s_db, order, {.kind = kind, .line = linea, .amount = QLatin1String(importe)});
        test::setWorkOrderLineColumns(
            *s_db, clase, order.number, kind, linea, {{QStringLiteral("ImporteCoste"), QLatin1String(importeCoste)}});
    }

    test::ScreenViewer m_viewer;
};

// 100 at cost 50 and 300 at cost 300 give 12,5 % over the sale on their
// total line, not the mean of the lines' margins; a product line without
// loadings costs 0 (margin 100); another margin kind gives 0 everywhere.
TEST_F(WorkOrderListingTest, CostAndMarginOfLinesAndTotals)
{
    writeOrders();
    const struct {
        int kind;
        bool totalsOnly;
        QStringList rows;
    } cases[] = {
        {2, false, {"A1|1|100|50|50|50", "A1|2|300|300|0|0", "A1|3|40|0|40|100", "B:TOTALES (3)|||440|350|90|20,4545"}},
        {1, false, {"A1|1|100|50|50|100", "A1|2|300|300|0|0", "A1|3|40|0|40|0", "B:TOTALES (3)|||440|350|90|25,7143"}},
        {3, false, {"A1|1|100|50|50|0", "A1|2|300|300|0|0", "A1|3|40|0|40|0", "B:TOTALES (3)|||440|350|90|0"}},
        {2, true, {"B:TOTALES (3)|||440|350|90|20,4545"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        useMarginKind(c.kind);
        kvOT010::TqrOTOrden report(m_conn.get(), SessionContext());
        view(report, standardView());
        report.SetSoloTotales(c.totalsOnly);
        EXPECT_EQ(run(report), c.rows);
    }

    // Lines 1 and 2 alone: 400 over a cost of 350 is 12,5 %.
    kvOT010::TqrOTOrden report(m_conn.get(), SessionContext());
    view(report, standardView());
    report.Filters()->Add(kLines, QStringLiteral("Linea"))->Expression = QStringLiteral("1..2");
    EXPECT_EQ(run(report).last(), QStringLiteral("B:TOTALES (2)|||400|350|50|12,5"));
}

// A quote's lines cost what they say, loadings or not.
TEST_F(WorkOrderListingTest, QuotesCostTheirOwnLineCost)
{
    writeOrders();
    kvOT010::TqrOTOrden report(m_conn.get(), SessionContext());
    report.SetClass(1);
    view(report, standardView());
    EXPECT_EQ(run(report), (QStringList {"A1|2|300|200|100|33,3333", "B:TOTALES (1)|||300|200|100|33,3333"}));
}

// The header filters narrow the loaded-cost table too; a filter text the
// parser refuses stops the listing with its message.
TEST_F(WorkOrderListingTest, HeaderFiltersReachTheLoadedCost)
{
    writeOrders();
    line(2, "B2", 1, 2, "10", "0");
    test::writeLoading(*s_db, {.number = QStringLiteral("B2"), .line = 2, .cost = QStringLiteral("4")});
    TfwQueryFilters filters;
    filters.Add(kHeaders, QStringLiteral("Numero"))->Expression = QStringLiteral("B2");
    filters.Add(kHeaders, QStringLiteral("VenCliente"))->Expression = QStringLiteral("7");
    filters.Add(kHeaders, QStringLiteral("Estado"))->Expression = QStringLiteral("0");
    const QString sub = LoadedProductsCostSubQuery(1, 2, filters);
    EXPECT_TRUE(sub.contains(QStringLiteral("OTOrdenCab.Numero")));
    EXPECT_TRUE(sub.contains(QStringLiteral("OTOrdenCab.VenCliente")));
    EXPECT_FALSE(sub.contains(QStringLiteral("OTOrdenCab.Estado")));

    kvOT010::TqrOTOrden report(m_conn.get(), SessionContext());
    view(report, standardView());
    report.Filters()->Add(kHeaders, QStringLiteral("Numero"))->Expression = QStringLiteral("B2");
    EXPECT_EQ(run(report), (QStringList {"B2|2|10|4|6|60", "B:TOTALES (1)|||10|4|6|60"}));

    kvOT010::TqrOTOrden refused(m_conn.get(), SessionContext());
    view(refused, standardView());
    refused.Filters()->Add(kHeaders, QStringLiteral("Fecha"))->Expression = QStringLiteral("no es fecha");
    EXPECT_THROW(refused.Run(), EfwException);
}

// The operation's start without its time of day is a column of its own.
TEST_F(WorkOrderListingTest, OperationStartWithoutTime)
{
    line(2, "A1", 0, 1, "100", "50");
    test::setWorkOrderLineColumns(*s_db, 2, QStringLiteral("A1"), 0, 1,
        {{QStringLiteral("FechaInicioOperacion"), QDateTime(QDate(2026, 3, 4), QTime(10, 30))}});
    kvOT010::TqrOTOrden report(m_conn.get(), SessionContext());
    view(report, {QStringLiteral("OTOrdenCab.Numero"), QStringLiteral("FechaInicioOperacionSinHora")});
    const QStringList rows = run(report);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.first().startsWith(QStringLiteral("A1|04-03-2026"))) << rows.first().toStdString();
    EXPECT_FALSE(rows.first().contains(QStringLiteral("10:30"))) << rows.first().toStdString();
}

// A row opens the card of the listed class on its document.
TEST_F(WorkOrderListingTest, DrillDownOpensTheCardOfTheClass)
{
    test::RecordedWindowOpens opens;
    for (int clase : {0, 1, 2}) {
        kvOT010::TqrOTOrden report(m_conn.get(), SessionContext());
        report.SetClass(clase);
        report.DoDrillDown(nullptr, nullptr, QVariantList {clase, QStringLiteral("A1")});
        report.DoDrillDown(nullptr, nullptr, QVariant());
    }
    EXPECT_EQ(opens.opened, (QStringList {"TkvOT005=0,A1", "TkvOT015=1,A1", "TkvOT002=2,A1"}));
}

// The listing windows: captions, the class they bind, and views kept apart
// by window class.
TEST_F(WorkOrderListingTest, WindowsBindTheWorkOrderListing)
{
    const struct {
        const char *className;
        const char *caption;
    } cases[] = {
        {"TkvOT010", "Listado Ordenes de Trabajo"},
        {"TkvOT010Directo", "Listado Ordenes de Trabajo"},
        {"TkvOT010Totales", "Totales Orden de Trabajo"},
        {"TkvOT025", "Histórico de Ordenes de Trabajo"},
        {"TkvOT025H", "Histórico de Ordenes de Trabajo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.className);
        auto *w = open<reports::TfwModuleLinesReport>(QLatin1String(c.className));
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        auto *listing = qobject_cast<kvOT010::TqrOTOrden *>(w->Report());
        ASSERT_NE(listing, nullptr);
        EXPECT_EQ(listing->Clase(), 2);
        w->Free();
    }
}

// The list the purchase cards open: the open work orders whose product
// lines use that product in that warehouse.
TEST_F(WorkOrderListingTest, PendingListOfAPurchaseLine)
{
    const struct {
        const char *number;
        int state;
        int kind;
        const char *code;
        const char *warehouse;
    } lines[] = {
        {"A1", 0, 1, "P1", "Central"}, {"B2", 1, 1, "P1", "Central"}, // closed
        {"C3", 0, 1, "P1", "Otro"}, {"D4", 0, 1, "P2", "Central"}, {"E5", 0, 0, "P1", "Central"}, // an operation
    };
    for (const auto &l : lines)
        test::writeWorkOrder(*s_db,
            {.number = QLatin1String(l.number),
                .state = l.state,
                .lines = {{.kind = l.kind,
                    .line = 1,
                    .code = QLatin1String(l.code),
                    .warehouse = QLatin1String(l.warehouse)}}});
    auto *w = static_cast<reports::TfwModuleLinesReport *>(CreateModule(QStringLiteral("TkvOT010Directo")));
    TfwFieldFilters *presets = PresetFiltersOf(w);
    presets->Add(kHeaders, QStringLiteral("Estado"), QStringLiteral("0"));
    presets->Add(kLines, QStringLiteral("TipoLinea"), QStringLiteral("1"));
    presets->Add(kLines, QStringLiteral("Codigo"), QStringLiteral("P1"));
    presets->Add(kLines, QStringLiteral("Almacen"), QStringLiteral("Central"));
    w->ShowModule();
    test::settle();
    w->StartButton()->click();
    test::settle();
    EXPECT_FALSE(w->Running());
    ASSERT_NE(w->Report()->LineReport(), nullptr);
    QStringList numbers;
    for (const QString &row : test::screenRows(*w->Report()->LineReport()))
        if (!row.startsWith(QStringLiteral("B:")))
            numbers << row.section(u'|', 0, 0);
    EXPECT_EQ(numbers, QStringList {QStringLiteral("A1")});
    w->Free();
}

} // namespace
} // namespace talvo::workorders
