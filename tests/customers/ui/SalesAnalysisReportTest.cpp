// The sales analyses offscreen on a database: two periods of delivery notes
// (March 2024 and March 2023) in two currencies, a return, free units and a
// customer and a product that no longer exist, against figures computed by
// hand.
#include <gtest/gtest.h>

#include <QImage>

#include "customers/SalesConsumption.h"
#include "customers/SalesDaysSince.h"
#include "customers/SalesHistory.h"
#include "customers/SalesPeriodStatistics.h"
#include "customers/SalesStatistics.h"
#include "customers/ui/kvVE031.h"
#include "customers/ui/kvVE508.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "framework/util/fwClass.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/customers/ui/CustomerWindowTest.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/SalesAnalysisBuilders.h"
#include "tests/support/data/ConnectionBuilders.h"

namespace talvo::customers {
namespace {

const QString kMarch2024 = QStringLiteral("01/03/2024..31/03/2024");
const QString kMarch2023 = QStringLiteral("01/03/2023..31/03/2023");

class SalesAnalysisReportTest : public test::CustomerWindowTest<SalesAnalysisReportTest> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("sales_analysis")); }
    void SetUp() override
    {
        test::CustomerWindowTest<SalesAnalysisReportTest>::SetUp();
        setMarginKind(2);
        test::clearSalesNotes(*s_db);
        s_db->clearTables({QStringLiteral("Clientes"), QStringLiteral("Productos")});
        test::writeNamedCustomer(*s_db, 1);
        test::writeNamedCustomer(*s_db, 2);
        test::writeNamedCustomer(*s_db, 3); // never bought
        for (const char *code : {"P1", "P2", "P3"}) {
            test::FxProduct p;
            p.code = QLatin1String(code);
            p.name = QStringLiteral("Producto ") + QLatin1String(code);
            test::writeProduct(*s_db, p);
        }
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool modal) {
            opened << Opened {className, key, modal};
            return QVariant();
        });
    }
    void TearDown() override
    {
        SetModuleWindowOpener(m_previousOpener);
        test::CustomerWindowTest<SalesAnalysisReportTest>::TearDown();
    }
    void setMarginKind(int kind)
    {
        test::FxMasterCompany company;
        company.parameters
            = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("TipoCalculoMArgen=%1").arg(kind)};
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }
    // March 2024: customer 1 buys 10 P1 (2 of them free) for 100 with 10 of
    // discounts at cost 6, and 5 P2 for 200 at a rate of 1.1 (220) at cost
    // 20 plus 10 of freight; customer 2 returns 2 P1 (-20, cost -12);
    // customer 9, since deleted, buys P9, since deleted, for 30.
    // March 2023: customer 1 buys 4 P1 for 50 at cost 5.
    static void writeTwoPeriods()
    {
        using test::FxAnalysisLine;
        test::writeAnalysisNote(*s_db,
            {.numero = QStringLiteral("A1"),
                .fecha = QDate(2024, 3, 5),
                .cliente = 1,
                .lines = {FxAnalysisLine {.producto = QStringLiteral("P1"),
                    .unidades = QStringLiteral("10"),
                    .cantAFacturar = QStringLiteral("8"),
                    .importe = QStringLiteral("100"),
                    .importeDtos = QStringLiteral("10"),
                    .precioCosteDL = QStringLiteral("6")}}});
        test::writeAnalysisNote(*s_db,
            {.numero = QStringLiteral("A2"),
                .fecha = QDate(2024, 3, 10),
                .cliente = 1,
                .cotizacion = 1.1,
                .lines = {FxAnalysisLine {.producto = QStringLiteral("P2"),
                    .unidades = QStringLiteral("5"),
                    .importe = QStringLiteral("200"),
                    .precioCosteDL = QStringLiteral("20"),
                    .costePortes = QStringLiteral("10")}}});
        test::writeAnalysisNote(*s_db,
            {.numero = QStringLiteral("A3"),
                .fecha = QDate(2024, 3, 15),
                .cliente = 2,
                .lines = {FxAnalysisLine {.producto = QStringLiteral("P1"),
                    .unidades = QStringLiteral("-2"),
                    .importe = QStringLiteral("-20"),
                    .precioCosteDL = QStringLiteral("6")}}});
        test::writeAnalysisNote(*s_db,
            {.numero = QStringLiteral("A4"),
                .fecha = QDate(2024, 3, 20),
                .cliente = 9,
                .lines = {FxAnalysisLine {.producto = QStringLiteral("P9"), .importe = QStringLiteral("30")}}});
        test::writeAnalysisNote(*s_db,
            {.numero = QStringLiteral("B1"),
                .fecha = QDate(2023, 3, 7),
                .cliente = 1,
                .lines = {FxAnalysisLine {.producto = QStringLiteral("P1"),
                    .unidades = QStringLiteral("4"),
                    .importe = QStringLiteral("50"),
                    .precioCosteDL = QStringLiteral("5")}}});
    }
    static void view(reports::TfwQueryLineReport &r, const QString &table, const QStringList &columns)
    {
        r.DesignColumns()->clear();
        r.DesignColumns()->Add(QStringLiteral("Codigo"), table);
        for (const QString &c : columns)
            r.DesignColumns()->Add(c)->Total = true;
        r.GetOrder().Clear();
        r.GetOrder().Add(table, QStringLiteral("Codigo"));
    }
    static void setOption(reports::TfwQueryLineReport &r, const char *name, const QVariant &value)
    {
        TfwInputField *f = r.Options()->FindField(QLatin1String(name));
        ASSERT_TRUE(f) << name;
        f->SetValue(value);
    }
    static QStringList run(reports::TfwQueryLineReport &r)
    {
        test::ScreenViewer viewer;
        r.Run();
        EXPECT_EQ(viewer.shown, 1);
        return r.LineReport() ? test::screenRows(*r.LineReport()) : QStringList();
    }

    struct Opened {
        QString className;
        QVariant key;
        bool modal = false;
    };
    QList<Opened> opened;
    TfwModuleWindowOpener m_previousOpener;
};

// Customer, sales A and B, "% Desv. Ventas", cost A and B, margin A and B.
// Customer 9 has no row and is left out; customer 2 sold only now (100).
// The total band's margin is that of the summed sales and cost (142 / 300),
// not a sum or average of the lines' margins.
TEST_F(SalesAnalysisReportTest, CustomerStatisticsAgainstTheYearBefore)
{
    writeTwoPeriods();
    TqrEstadisticasClientes r(SessionContext());
    view(r, QStringLiteral("Clientes"),
        {"_VentasA", "_VentasB", "_DesvVentas", "_CosteA", "_CosteB", "_MargenA", "_MargenB"});
    setOption(r, "PeriodoActual", kMarch2024);
    setOption(r, "PeriodoAnterior", kMarch2023);
    EXPECT_EQ(run(r),
        (QStringList {QStringLiteral("1|320|50|540|170|20|46,875|60"), QStringLiteral("2|-20|0|100|-12|0|-40|0"),
            QStringLiteral("B:TOTALES (2)||300|50|500|158|20|47,3333|60")}));
}

// Product, sales A and B, units A and B, "Cantidad Sin Cargo", "Unidades
// Sin Cargo", "% Desv. Importe", "Margen". The deleted P9 keeps its line
// with an empty code; with "Solo con Movimiento" off P3, never sold, is
// listed with zero figures and a margin of 0.
TEST_F(SalesAnalysisReportTest, ProductStatisticsAgainstTheYearBefore)
{
    writeTwoPeriods();
    TqrEstadisticasProductos r(SessionContext());
    view(r, QStringLiteral("Productos"),
        {"_VentasA", "_VentasB", "_UnidadesA", "_UnidadesB", "_CantidadSCA", "_UnidadesSCA", "_DesvVentas",
            "_MargenA"});
    setOption(r, "PeriodoActual", kMarch2024);
    setOption(r, "PeriodoAnterior", kMarch2023);
    EXPECT_EQ(run(r),
        (QStringList {QStringLiteral("|30|0|1|0|0|0|100|100"), QStringLiteral("P1|80|50|8|4|2|2|60|40"),
            QStringLiteral("P2|220|0|5|0|0|0|100|50"), QStringLiteral("B:TOTALES (3)||330|50|14|4|2|2|560|52,1212")}));
    setOption(r, "SoloConMov", false);
    const QStringList all = run(r);
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all[3], QStringLiteral("P3|0|0|0|0|0|0|0|0"));
}

// Without a comparison period the (B) columns and the deviation stay empty.
TEST_F(SalesAnalysisReportTest, WithoutAComparisonTheBColumnsStayEmpty)
{
    writeTwoPeriods();
    TqrEstadisticasClientes r(SessionContext());
    view(r, QStringLiteral("Clientes"), {"_VentasA", "_VentasB", "_DesvVentas", "_MargenB"});
    setOption(r, "PeriodoActual", kMarch2024);
    EXPECT_EQ(run(r),
        (QStringList {
            QStringLiteral("1|320|||"), QStringLiteral("2|-20|||"), QStringLiteral("B:TOTALES (2)||300|||")}));
    EXPECT_FALSE(r.Comparing());
    EXPECT_FALSE(r.StatisticsText().contains(QStringLiteral("UNION")));
}

// The statistics' own figures offered to the view designer as they are, with
// their labels; chosen beside a report column they give the same figures,
// summed at the totals (the consumption's "Ventas" keeps the default view's
// setting: no total). March 2024 against March 2023.
TEST_F(SalesAnalysisReportTest, TheRawFiguresAreOfferedToTheViewDesigner)
{
    using reports::design::TChosenColumn;
    writeTwoPeriods();
    const struct {
        const char *report;
        std::function<std::unique_ptr<reports::TfwQueryLineReport>()> make;
        const char *periodA;
        const char *periodB;
        QStringList offered;
        QList<TChosenColumn> view;
        QStringList orderBy; // by code
        QStringList rows;
    } cases[] = {
        {"TqrAnalisisConsumos", [] { return std::make_unique<TqrAnalisisConsumos>(SessionContext()); }, "PeriodoA",
            "PeriodoB",
            {"CAL_CANTIDAD=Cantidad", "CAL_CANTIDAD_FACTURADA=Cantidad Facturada", "CAL_UNIDADES=Unidades",
                "CAL_IMPORTE_NETO_DL=Importe Ventas", "CAL_COSTE_DL=Importe Coste", "CAL_BENEFICIO_DL=Beneficio"},
            {{TChosenColumn::SourceField, "Clientes", "Nombre"}, {TChosenColumn::SourceField, "Productos", "Codigo"},
                {TChosenColumn::Expression, "#ESTAD_A", "CAL_UNIDADES"},
                {TChosenColumn::Expression, "#ESTAD_A", "CAL_IMPORTE_NETO_DL"},
                {TChosenColumn::Expression, "#ESTAD_A", "CAL_BENEFICIO_DL"},
                {TChosenColumn::Calculated, "", "_VentasA"}},
            {"Clientes", "Productos"},
            {"||1|30|30|30", "Cliente 1|P1|10|100|40|100", "Cliente 1|P2|5|220|110|220", "Cliente 2|P1|-2|-20|-8|-20",
                "B:TOTALES (4)|||14|330|172|"}},
        {"TqrEstadisticasClientes", [] { return std::make_unique<TqrEstadisticasClientes>(SessionContext()); },
            "PeriodoActual", "PeriodoAnterior",
            {"CAL_IMPORTE_NETO_DL=Ventas", "CAL_COSTE_DL=Coste", "CAL_BENEFICIO_DL=Beneficio"},
            {{TChosenColumn::SourceField, "Clientes", "Codigo"},
                {TChosenColumn::Expression, "#ESTAD_A", "CAL_IMPORTE_NETO_DL"},
                {TChosenColumn::Expression, "#ESTAD_A", "CAL_COSTE_DL"},
                {TChosenColumn::Expression, "#ESTAD_A", "CAL_BENEFICIO_DL"},
                {TChosenColumn::Calculated, "", "_VentasA"}, {TChosenColumn::Calculated, "", "_MargenA"}},
            {"Clientes"},
            {"1|320|170|150|320|46,875", "2|-20|-12|-8|-20|-40", "B:TOTALES (2)||300|158|142|300|47,3333"}},
        {"TqrEstadisticasProductos", [] { return std::make_unique<TqrEstadisticasProductos>(SessionContext()); },
            "PeriodoActual", "PeriodoAnterior",
            {"CAL_UNIDADES=Unidades", "CAL_CANTIDAD=Cantidad", "CAL_CANTIDAD_FACTURADA=Cantidad Facturada",
                "CAL_IMPORTE_NETO_DL=Importe", "CAL_COSTE_DL=Coste", "CAL_BENEFICIO_DL=Beneficio"},
            {{TChosenColumn::SourceField, "Productos", "Codigo"},
                {TChosenColumn::Expression, "#ESTAD_A", "CAL_CANTIDAD"},
                {TChosenColumn::Expression, "#ESTAD_A", "CAL_CANTIDAD_FACTURADA"},
                {TChosenColumn::Expression, "#ESTAD_A", "CAL_BENEFICIO_DL"},
                {TChosenColumn::Calculated, "", "_UnidadesA"}},
            {"Productos"}, {"|1|1|30|1", "P1|8|6|32|8", "P2|5|5|110|5", "B:TOTALES (3)||14|12|172|14"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        const std::unique_ptr<reports::TfwQueryLineReport> r = c.make();
        QStringList offered;
        for (const auto &e : *r->ExpressionColumns()) {
            EXPECT_EQ(e->TableName, QStringLiteral("#ESTAD_A"));
            offered << e->FieldName + u'=' + e->DisplayLabel();
        }
        EXPECT_EQ(offered, c.offered);
        reports::design::RebuildDesignColumns(*r, c.view);
        ASSERT_EQ(r->DesignColumns()->Count(), c.view.size());
        r->GetOrder().Clear();
        for (const QString &table : c.orderBy)
            r->GetOrder().Add(table, QStringLiteral("Codigo"));
        setOption(*r, c.periodA, kMarch2024);
        setOption(*r, c.periodB, kMarch2023);
        EXPECT_EQ(run(*r), c.rows);
    }
}

// Note, "Importe (DL)", "Benef. Bruto (DL)", "% Margen" of customer 1's
// lines: the note at a rate of 1.1 is converted; the product history leaves
// the freight (10) out of the cost. The total margins are those of the
// summed sale and cost (180 / 370, 190 / 370).
TEST_F(SalesAnalysisReportTest, HistoriesByCustomerAndByProduct)
{
    writeTwoPeriods();
    const auto historyView = [](reports::TfwQueryLineReport &r) {
        r.DesignColumns()->clear();
        r.DesignColumns()->Add(QStringLiteral("Numero"), QStringLiteral("AlbaranesVentasCab"));
        for (const char *c : {"_ImporteDL", "_BenefBrutoDL", "_Margen"})
            r.DesignColumns()->Add(QLatin1String(c))->Total = true;
        r.Filters()->Add(QStringLiteral("AlbaranesVentasCab"), QStringLiteral("VenCliente"))->Expression
            = QStringLiteral("1");
    };
    kvVE031::TqrLineReport customer(SessionContext());
    historyView(customer);
    EXPECT_EQ(run(customer),
        (QStringList {QStringLiteral("B1|50|30|60"), QStringLiteral("A1|100|40|40"), QStringLiteral("A2|220|110|50"),
            QStringLiteral("B:TOTALES (3)||370|180|48,6486")}));
    kvPR033::TqrLineReport product(SessionContext());
    historyView(product);
    product.GetOrder().Add(QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Fecha"));
    EXPECT_EQ(run(product),
        (QStringList {QStringLiteral("B1|50|30|60"), QStringLiteral("A1|100|40|40"),
            QStringLiteral("A2|220|120|54,5455"), QStringLiteral("B:TOTALES (3)||370|190|51,3514")}));
}

// The customer history opened on a customer code holds the five preset
// filters, the empty ones too; a map key brings its period and filters.
TEST_F(SalesAnalysisReportTest, TheCustomerHistoryTakesItsPresetFilters)
{
    auto *w = open<TkvVE002H>(QStringLiteral("TkvVE002H"), QStringLiteral("7"));
    ASSERT_TRUE(w);
    QStringList presets;
    for (int i = 0; i < w->FieldFilters()->Count(); ++i) {
        const TfwFieldFilter *f = w->FieldFilters()->GetItem(i);
        presets << f->TableName + u'.' + f->FieldName + u'=' + f->Expression;
    }
    EXPECT_EQ(presets,
        (QStringList {QStringLiteral("AlbaranesVentasCab.VenCliente=7"), QStringLiteral("AlbaranesVentasCab.Fecha="),
            QStringLiteral("AlbaranesVentasLin.Producto="), QStringLiteral("AlbaranesVentasCab.Numero="),
            QStringLiteral("AlbaranesVentasCab.Proyecto=")}));
    TSalesHistoryKey key;
    key.Producto = QStringLiteral("P1");
    key.Periodo = kMarch2023;
    key.FieldFilters << QStringList {
        QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Serie"), QStringLiteral("B")};
    auto *product = open<TkvPR002V>(QStringLiteral("TkvPR002V"), key.ToVariant());
    ASSERT_TRUE(product);
    presets.clear();
    for (int i = 0; i < product->FieldFilters()->Count(); ++i) {
        const TfwFieldFilter *f = product->FieldFilters()->GetItem(i);
        presets << f->TableName + u'.' + f->FieldName + u'=' + f->Expression;
    }
    EXPECT_EQ(presets,
        (QStringList {QStringLiteral("AlbaranesVentasCab.VenCliente="),
            QStringLiteral("AlbaranesVentasCab.Fecha=") + kMarch2023, QStringLiteral("AlbaranesVentasLin.Producto=P1"),
            QStringLiteral("AlbaranesVentasCab.Serie=B")}));
}

// Customer's name, product, sales A and B, "% Desv. Importe", units A and B,
// "% Desv. Unidades".
class ConsumptionTest : public SalesAnalysisReportTest {
protected:
    static void consumptionView(TqrAnalisisConsumos &r)
    {
        r.DesignColumns()->clear();
        r.DesignColumns()->Add(QStringLiteral("Nombre"), QStringLiteral("Clientes"));
        r.DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Productos"));
        for (const char *c : {"_VentasA", "_VentasB", "_DesvVentas", "_UnidadesA", "_UnidadesB", "_DesvUnidades"})
            r.DesignColumns()->Add(QLatin1String(c))->Total = true;
        r.GetOrder().Clear();
        r.GetOrder().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
        r.GetOrder().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
    }
};

// The same period twice: every B equals its A and the deviations are 0. The
// deleted customer's row (customer 9, product 9) prints with empty codes.
TEST_F(ConsumptionTest, TheSamePeriodTwiceGivesNoDeviation)
{
    writeTwoPeriods();
    TqrAnalisisConsumos r(SessionContext());
    consumptionView(r);
    setOption(r, "PeriodoA", kMarch2024);
    setOption(r, "PeriodoB", kMarch2024);
    EXPECT_EQ(run(r),
        (QStringList {QStringLiteral("||30|30|0|1|1|0"), QStringLiteral("Cliente 1|P1|100|100|0|10|10|0"),
            QStringLiteral("Cliente 1|P2|220|220|0|5|5|0"), QStringLiteral("Cliente 2|P1|-20|-20|0|-2|-2|0"),
            QStringLiteral("B:TOTALES (4)|||330|330|0|14|14|0")}));
    // A line's drill-down key is its pair: the customer's code and the
    // product's, each its own column (the view shows the product's first).
    ASSERT_TRUE(r.LineReport());
    EXPECT_EQ(r.LineReport()->DrillDownSettings.Fields.toLower(), QStringLiteral("codigo_1;codigo"));
}

// "Solo Abonos" counts only the lines with negative units, in both periods;
// the comparison base is 0, so the deviations are 100.
TEST_F(ConsumptionTest, OnlyReturnsCountNegativeUnits)
{
    writeTwoPeriods();
    TqrAnalisisConsumos r(SessionContext());
    consumptionView(r);
    setOption(r, "PeriodoA", kMarch2024);
    setOption(r, "PeriodoB", kMarch2023);
    setOption(r, "SoloAbonos", true);
    EXPECT_EQ(run(r),
        (QStringList {
            QStringLiteral("Cliente 2|P1|-20|0|100|-2|0|100"), QStringLiteral("B:TOTALES (1)|||-20|0|100|-2|0|100")}));
}

// A product typed in the sheet narrows the statistics before they are
// summed: the totals are P1's alone (80 against 50: 60 %).
TEST_F(ConsumptionTest, AProductFilterNarrowsTheTotals)
{
    writeTwoPeriods();
    TqrAnalisisConsumos r(SessionContext());
    consumptionView(r);
    setOption(r, "PeriodoA", kMarch2024);
    setOption(r, "PeriodoB", kMarch2023);
    r.Filters()->Find(QStringLiteral("Productos"), QStringLiteral("Codigo"))->Expression = QStringLiteral("P1");
    EXPECT_EQ(run(r),
        (QStringList {QStringLiteral("Cliente 1|P1|100|50|100|10|4|150"),
            QStringLiteral("Cliente 2|P1|-20|0|100|-2|0|100"), QStringLiteral("B:TOTALES (2)|||80|50|60|8|4|100")}));
}

// A click on a line opens the customer history on the pair, the comparison
// period for a column ending in "B", and the centre, project and series.
TEST_F(ConsumptionTest, ADrillDownOpensTheHistoryOfThePair)
{
    TqrAnalisisConsumos r(SessionContext());
    setOption(r, "PeriodoA", kMarch2024);
    setOption(r, "PeriodoB", kMarch2023);
    setOption(r, "Centro", QStringLiteral("Central"));
    reports::TLineReport engine;
    reports::TLineReportCol &ventasB = engine.AddColumn();
    ventasB.Name = QStringLiteral("_VentasB");
    r.DoDrillDown(&ventasB, nullptr, QVariantList {1, QStringLiteral("P1")});
    r.DoDrillDown(nullptr, nullptr, 2);
    r.ProductFirst = true;
    r.DoDrillDown(nullptr, nullptr, QVariantList {1, QStringLiteral("P1")});
    ASSERT_EQ(opened.size(), 3);
    const TSalesHistoryKey first = TSalesHistoryKey::FromVariant(opened[0].key, false);
    EXPECT_EQ(opened[0].className, QStringLiteral("TkvVE002H"));
    EXPECT_TRUE(opened[0].modal);
    EXPECT_EQ(first.Cliente, QStringLiteral("1"));
    EXPECT_EQ(first.Producto, QStringLiteral("P1"));
    EXPECT_EQ(first.Periodo, kMarch2023);
    EXPECT_EQ(first.FieldFilters,
        (QList<QStringList> {
            {QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Centro"), QStringLiteral("Central")},
            {QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Proyecto"), QString()},
            {QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Serie"), QString()}}));
    const TSalesHistoryKey single = TSalesHistoryKey::FromVariant(opened[1].key, false);
    EXPECT_EQ(single.Cliente, QStringLiteral("2"));
    EXPECT_EQ(single.Producto, QStringLiteral("NULO"));
    EXPECT_EQ(single.Periodo, kMarch2024);
    EXPECT_EQ(opened[2].className, QStringLiteral("TkvPR002V"));
}

class PeriodStatisticsTest : public SalesAnalysisReportTest {
protected:
    // One note of `fecha` with one line of P1.
    static void sale(const QString &numero, const QDate &fecha, const char *unidades, const char *importe = "10")
    {
        test::FxAnalysisLine line {.unidades = QLatin1String(unidades), .importe = QLatin1String(importe)};
        test::writeAnalysisNote(*s_db, {.numero = numero, .fecha = fecha, .lines = {line}});
    }
    static void periodView(TqrSalesByPeriodBase &r, int intervalo, const QString &periodo)
    {
        setOption(r, "IntervaloPeriodos", intervalo);
        setOption(r, "PeriodoActual", periodo);
        r.DesignColumns()->clear();
        r.DesignColumns()->Add(QStringLiteral("Producto"), QStringLiteral("AlbaranesVentasLin"));
        r.DesignColumns()->Add(QStringLiteral("_TotalUnidades"))->Total = true;
    }
};

// One date in each interval: its label (a blank before a single digit) and
// the title of its column (weeks from Monday to Sunday).
TEST_F(PeriodStatisticsTest, LabelsAndTitlesOfEachInterval)
{
    const QDate day(2024, 3, 6); // a Wednesday
    const struct {
        reports::TPeriodInterval interval;
        const char *label;
        const char *title;
    } cases[] = {
        {reports::TPeriodInterval::Days, "2024/ 3/ 6", "miércoles\n06.03.24"},
        {reports::TPeriodInterval::Weeks, "2024/10", "04.03.24 10.03.24"},
        {reports::TPeriodInterval::Months, "2024/ 3", "2024\nmar"},
        {reports::TPeriodInterval::Quarters, "2024/ 1", "2024\nene-mar"},
        {reports::TPeriodInterval::Years, "2024/", "2024"},
    };
    for (const auto &c : cases) {
        const QString label = SalesPeriodLabel(day, c.interval);
        EXPECT_EQ(label, QLatin1String(c.label));
        EXPECT_EQ(reports::PeriodTitle(label, c.interval), QString::fromUtf8(c.title)) << c.label;
    }
    EXPECT_EQ(SalesComparisonDate(QDate(2024, 2, 29)), QDate(2023, 2, 28));
    EXPECT_EQ(SalesComparisonDate(QDate()), QDate());
}

// Months of March and April 2024 against the same months of 2023; the
// session connection keeps its own week setting (Sunday first: 2 January
// 2023, a Monday, is still in week 1).
TEST_F(PeriodStatisticsTest, MonthsAgainstTheYearBefore)
{
    sale(QStringLiteral("N1"), QDate(2023, 3, 10), "4");
    sale(QStringLiteral("N2"), QDate(2024, 3, 2), "6");
    sale(QStringLiteral("N3"), QDate(2024, 4, 20), "2");
    sale(QStringLiteral("N4"), QDate(2024, 6, 1), "99"); // outside the range
    kvVE505::TqrEstadistica r(SessionContext());
    periodView(r, 2, QStringLiteral("01/03/2024..30/04/2024"));
    // Product, "Total", "(Ant) Total", "% Desvio", each month and the same
    // month a year before.
    EXPECT_EQ(
        run(r), (QStringList {QStringLiteral("P1|8|4|100|6|4|2|0"), QStringLiteral("B:TOTALES (1)||8|4|100|6|4|2|0")}));
    EXPECT_EQ(r.PeriodLabels(), (QStringList {QStringLiteral("2024/ 3"), QStringLiteral("2024/ 4")}));
    EXPECT_EQ(r.ComparisonLabels(), QStringList {QStringLiteral("2023/ 3")});
    EXPECT_EQ(test::connectionWeekOfDate(*m_conn, 2023, 1, 2), 1);
}

// "Comparativo" with an empty period: every period is current, the
// comparison shows 0 and "% Desvio" 100.
TEST_F(PeriodStatisticsTest, AComparisonWithoutAPeriodPutsEverythingInTheCurrentList)
{
    sale(QStringLiteral("N1"), QDate(2023, 3, 10), "4");
    sale(QStringLiteral("N2"), QDate(2024, 3, 2), "6");
    kvVE505::TqrEstadistica r(SessionContext());
    periodView(r, 2, QString());
    EXPECT_EQ(run(r),
        (QStringList {QStringLiteral("P1|10|0|100|4|0|6|0"), QStringLiteral("B:TOTALES (1)||10|0|100|4|0|6|0")}));
    EXPECT_TRUE(r.ComparisonLabels().isEmpty());
}

TEST_F(PeriodStatisticsTest, MoreThan159PeriodsGive159Columns)
{
    int n = 0;
    for (QDate d(2025, 1, 1); d < QDate(2025, 7, 1); d = d.addDays(1))
        sale(QStringLiteral("D%1").arg(++n), d, "1");
    kvVE505::TqrEstadistica r(SessionContext());
    setOption(r, "Comparativo", 0);
    periodView(r, 0, QString());
    const QStringList rows = run(r);
    ASSERT_EQ(r.PeriodLabels().size(), TqrSalesByPeriodBase::MaxPeriods);
    EXPECT_EQ(r.PeriodLabels().last(), QStringLiteral("2025/ 6/ 8"));
    EXPECT_EQ(r.FixedColumns()->Count(), TqrSalesByPeriodBase::MaxPeriods);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.first().startsWith(QStringLiteral("P1|159|")));
}

// Sales 200 and returns -50 in a month: 25 %; a month with returns only: 0.
TEST_F(PeriodStatisticsTest, ReturnsAndTheirPercentage)
{
    sale(QStringLiteral("N1"), QDate(2024, 3, 2), "200");
    sale(QStringLiteral("N2"), QDate(2024, 3, 9), "-50");
    sale(QStringLiteral("N3"), QDate(2024, 4, 9), "-5");
    kvVE507::TqrEstadistica r(SessionContext());
    periodView(r, 2, QString());
    // Product, sales total, returns total, percentage, then each month's
    // sales, returns and percentage.
    EXPECT_EQ(run(r),
        (QStringList {QStringLiteral("P1|200|-55|27,5|200|-50|25|0|-5|0"),
            QStringLiteral("B:TOTALES (1)||200|-55|27,5|200|-50|25|0|-5|0")}));
    EXPECT_EQ(ReturnsPercent(Currency::fromInt(200), Currency::fromInt(-50)), Currency::fromInt(25));
    EXPECT_EQ(ReturnsPercent(Currency(), Currency::fromInt(-5)), Currency());
}

// A click on a month column opens the product history on that month, with
// the report's other filters; the customer mode opens the customer history.
TEST_F(PeriodStatisticsTest, ADrillDownOnAMonthOpensItsHistory)
{
    sale(QStringLiteral("N1"), QDate(2024, 3, 2), "6");
    kvVE505::TqrEstadistica r(SessionContext());
    periodView(r, 2, QStringLiteral("01/01/2024..31/12/2024"));
    r.Filters()->Add(QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Serie"))->Expression = QStringLiteral("A");
    run(r);
    reports::TLineReport engine;
    reports::TLineReportCol &march = engine.AddColumn();
    march.Name = QStringLiteral("2024/ 3");
    r.DoDrillDown(&march, nullptr, QStringLiteral("P1"));
    r.SetByCustomer(true);
    r.DoDrillDown(nullptr, nullptr, QStringLiteral("x"));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].className, QStringLiteral("TkvPR002V"));
    EXPECT_TRUE(opened[0].modal);
    const TSalesHistoryKey month = TSalesHistoryKey::FromVariant(opened[0].key, true);
    EXPECT_EQ(month.Producto, QStringLiteral("P1"));
    EXPECT_EQ(month.Periodo, QStringLiteral("01-03-2024..31-03-2024"));
    const QList<QStringList> serie {
        {QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Serie"), QStringLiteral("A")}};
    EXPECT_EQ(month.FieldFilters, serie);
    const TSalesHistoryKey customer = TSalesHistoryKey::FromVariant(opened[1].key, false);
    EXPECT_EQ(opened[1].className, QStringLiteral("TkvVE002H"));
    EXPECT_EQ(customer.Cliente, QStringLiteral("0"));
    EXPECT_EQ(customer.Periodo, QStringLiteral("01-01-2024..31-12-2024"));
}

// Customer, first and last sale, days: today 0 and yesterday 1 by the
// server's date; with "Solo con Movimiento" off customer 3, who never
// bought, is listed with empty dates and days.
TEST_F(SalesAnalysisReportTest, DaysSinceTheLastSale)
{
    const QDate today = QDate::currentDate();
    test::writeAnalysisNote(*s_db, {.numero = QStringLiteral("T1"), .fecha = today.addDays(-10), .cliente = 1});
    test::writeAnalysisNote(*s_db, {.numero = QStringLiteral("T2"), .fecha = today, .cliente = 1});
    test::writeAnalysisNote(*s_db, {.numero = QStringLiteral("T3"), .fecha = today.addDays(-1), .cliente = 2});
    const auto day = [](const QDate &d) { return d.toString(QStringLiteral("dd-MM-yyyy")); };
    kvVE511::TqrEstadisticasClientes r(SessionContext());
    r.DesignColumns()->clear();
    r.DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Clientes"));
    for (const char *c : {"PrimeraVenta", "UltimaVenta", "DiasSinComprar"})
        r.DesignColumns()->Add(QLatin1String(c));
    r.GetOrder().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
    const QStringList moving = run(r);
    ASSERT_EQ(moving.size(), 2);
    EXPECT_TRUE(moving[0].startsWith(QStringLiteral("1|") + day(today.addDays(-10)))) << moving[0].toStdString();
    EXPECT_TRUE(moving[0].endsWith(u'|' + day(today) + QStringLiteral("|0"))) << moving[0].toStdString();
    EXPECT_TRUE(moving[1].endsWith(QStringLiteral("|1"))) << moving[1].toStdString();
    setOption(r, "SoloConMov", false);
    const QStringList all = run(r);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[2], QStringLiteral("3|||"));
}

// A customer who bought products of two categories gets one line for each,
// with that category's dates; the drill-down filters the category with "*".
TEST_F(SalesAnalysisReportTest, DaysSinceByCategoryGiveOneLinePerCategory)
{
    test::setProductCategory(*s_db, QStringLiteral("P1"), QStringLiteral("FRUTA"));
    test::setProductCategory(*s_db, QStringLiteral("P2"), QStringLiteral("VERDURA"));
    using test::FxAnalysisLine;
    test::writeAnalysisNote(*s_db,
        {.numero = QStringLiteral("C1"),
            .fecha = QDate(2024, 3, 5),
            .lines
            = {FxAnalysisLine {.producto = QStringLiteral("P1")}, FxAnalysisLine {.producto = QStringLiteral("P2")}}});
    test::writeAnalysisNote(*s_db,
        {.numero = QStringLiteral("C2"),
            .fecha = QDate(2024, 4, 5),
            .lines = {FxAnalysisLine {.producto = QStringLiteral("P1")}}});
    kvVE512::TqrEstadisticasClientes r(SessionContext());
    r.DesignColumns()->clear();
    r.DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Clientes"));
    for (const char *c : {"Categoria", "PrimeraVenta", "UltimaVenta"})
        r.DesignColumns()->Add(QLatin1String(c));
    r.GetOrder().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
    r.GetOrder().Add(QStringLiteral("ProductosCategorias"), QStringLiteral("Codigo"));
    EXPECT_EQ(run(r),
        (QStringList {
            QStringLiteral("1|FRUTA|05-03-2024|05-04-2024"), QStringLiteral("1|VERDURA|05-03-2024|05-03-2024")}));
    r.DoDrillDown(nullptr, nullptr, QVariantList {1, QStringLiteral("FRUTA")});
    ASSERT_EQ(opened.size(), 1);
    const TSalesHistoryKey key = TSalesHistoryKey::FromVariant(opened[0].key, false);
    EXPECT_EQ(key.Cliente, QStringLiteral("1"));
    const QList<QStringList> category {
        {QStringLiteral("Productos"), QStringLiteral("Categoria"), QStringLiteral("FRUTA*")}};
    EXPECT_EQ(key.FieldFilters, category);
}

// The selector opened as the document editors open it: the document's codes
// ("P1|P2|P1|") held once, the customer preset; products of the customer by
// quantity, never the deleted P9. "Conforme" answers "PK" for one selected
// row and "MS" for several; none selected is refused and the window stays.
TEST_F(SalesAnalysisReportTest, TheSelectorOfConsumedProducts)
{
    writeTwoPeriods();
    using test::FxAnalysisLine;
    test::writeAnalysisNote(*s_db,
        {.numero = QStringLiteral("D1"),
            .fecha = QDate(2024, 5, 5),
            .cliente = 1,
            .lines = {FxAnalysisLine {.producto = QStringLiteral("P3")},
                FxAnalysisLine {.producto = QStringLiteral("P9"), .unidades = QStringLiteral("50")}}});
    const QVariantMap input {{QStringLiteral("Filter"), QVariantMap {{QStringLiteral("Clientes.Codigo"), 1}}},
        {QStringLiteral("Key"), QStringLiteral("P1|P2|P1|")}};
    auto *w = open<TkvVE508>(QStringLiteral("TkvVE508"), input);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->DocumentProducts(), (QStringList {QStringLiteral("P1"), QStringLiteral("P2")}));
    EXPECT_EQ(w->CustomerFilter(), QStringLiteral("1"));
    dataset::DataSet *rows = w->Result();
    ASSERT_TRUE(rows);
    QStringList codes;
    for (rows->First(); !rows->Eof(); rows->Next())
        codes << rows->FieldByName(QStringLiteral("Codigo"))->AsString();
    // P1 14 (10 now, 4 the year before), P2 5, P3 1.
    EXPECT_EQ(codes, (QStringList {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3")}));

    try {
        w->Accept();
        ADD_FAILURE() << "nothing selected was accepted";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Debe seleccionar al menos un Producto"));
    }
    TfwBookmarkList *selected = w->Grid()->SelectedRows();
    ASSERT_TRUE(rows->Locate(QStringLiteral("Codigo"), QStringLiteral("P2")));
    selected->setCurrentRowSelected(true);
    w->Accept();
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("PK"));
    EXPECT_EQ(w->Link()->ResultValue.toString(), QStringLiteral("P2"));
    for (const char *code : {"P3", "P1"}) {
        ASSERT_TRUE(rows->Locate(QStringLiteral("Codigo"), QLatin1String(code)));
        selected->setCurrentRowSelected(true);
    }
    w->Accept();
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("MS"));
    EXPECT_EQ(w->Link()->ResultValue.toString(), QStringLiteral("P2|P3|P1"));
}

class ConsumedProductsSelectorTest : public SalesAnalysisReportTest {
protected:
    // Customer 1 bought P1 (14), P2 (5) and P3 (1): the rows in that order.
    TkvVE508 *openSelector(const QString &documentProducts)
    {
        writeTwoPeriods();
        test::writeAnalysisNote(*s_db,
            {.numero = QStringLiteral("D1"),
                .fecha = QDate(2024, 5, 5),
                .cliente = 1,
                .lines = {test::FxAnalysisLine {.producto = QStringLiteral("P3")}}});
        const QVariantMap input {{QStringLiteral("Filter"), QVariantMap {{QStringLiteral("Clientes.Codigo"), 1}}},
            {QStringLiteral("Key"), documentProducts}};
        return open<TkvVE508>(QStringLiteral("TkvVE508"), input);
    }
    // The row (0-based) of the product; the result stays on it.
    static int rowOf(TkvVE508 *w, const QString &code)
    {
        dataset::DataSet *rows = w->Result();
        int row = 0;
        for (rows->First(); !rows->Eof(); rows->Next(), ++row)
            if (rows->FieldByName(QStringLiteral("Codigo"))->AsString() == code)
                return row;
        ADD_FAILURE() << "no row of " << code.toStdString();
        return -1;
    }
    static void toggle(TkvVE508 *w, const QString &code, bool selected = true)
    {
        ASSERT_GE(rowOf(w, code), 0);
        w->Grid()->SelectedRows()->setCurrentRowSelected(selected);
    }
    // The darkest pixel inside the cells of `row` is the colour of its text.
    static QColor inkOfRow(TkvVE508 *w, int row)
    {
        TfwDBGrid *grid = w->Grid();
        const QImage image = grid->viewport()->grab().toImage();
        QColor darkest(Qt::white);
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            const QRect cell
                = grid->visualRect(grid->model()->index(row, column)).adjusted(2, 2, -2, -2) & image.rect();
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    if (image.pixelColor(x, y).lightness() < darkest.lightness())
                        darkest = image.pixelColor(x, y);
        }
        return darkest;
    }
};

// The editor adds one line per key of "MS" in that order: rows picked 3, 1,
// 2 come back 3, 1, 2, and a row dropped and picked again counts from then.
TEST_F(ConsumedProductsSelectorTest, SeveralRowsComeBackInTheOrderTheyWereSelected)
{
    TkvVE508 *w = openSelector(QString());
    ASSERT_TRUE(w && w->Result());
    for (const char *code : {"P3", "P1", "P2"})
        toggle(w, QLatin1String(code));
    w->Accept();
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("MS"));
    EXPECT_EQ(w->Link()->ResultValue.toString(), QStringLiteral("P3|P1|P2"));

    toggle(w, QStringLiteral("P1"), false);
    toggle(w, QStringLiteral("P1"));
    w->Accept();
    EXPECT_EQ(w->Link()->ResultValue.toString(), QStringLiteral("P3|P2|P1"));
}

// Products already on the document are drawn in grey, the others in the
// grid's own black.
TEST_F(ConsumedProductsSelectorTest, ProductsAlreadyOnTheDocumentAreGrey)
{
    TkvVE508 *w = openSelector(QStringLiteral("P1|P3|"));
    ASSERT_TRUE(w && w->Result());
    w->Result()->First();
    test::settle();
    const QColor grey(Qt::gray);
    for (const char *code : {"P1", "P2", "P3"}) {
        SCOPED_TRACE(code);
        const int row = rowOf(w, QLatin1String(code));
        ASSERT_GE(row, 0);
        const QColor ink = inkOfRow(w, row);
        if (QLatin1String(code) == QLatin1String("P2")) {
            EXPECT_LT(ink.lightness(), 60);
        } else {
            EXPECT_GE(ink.lightness(), grey.lightness() - 8);
            EXPECT_LT(ink.lightness(), 250); // the row shows text
        }
    }
}

} // namespace
} // namespace talvo::customers
