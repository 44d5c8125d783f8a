// The delivery-note listings on PostgreSQL: local-currency amounts, margins
// and average net prices per line and from the level's sums; the lot-cost
// lists' cost and their quantities in units; the cash list's per-line VAT
// rounding and the amount collected for each note.
#include "customers/DeliveryNoteListings.h"

#include <optional>

#include <gtest/gtest.h>

#include "customers/ui/DeliveryNoteListingWindows.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatSettings.h"
#include "reports/ReportEngine.h"
#include "reports/ui/fwModLRep.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/DeliveryNoteListingBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/RecordedWindowOpens.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::customers {
namespace {

using test::FxSalesKind;

const QString kHeaders = QStringLiteral("AlbaranesVentasCab");
const QString kLines = QStringLiteral("AlbaranesVentasLin");

class DeliveryNoteListingsTest
    : public test::AreaWindowTest<DeliveryNoteListingsTest, RegisterDeliveryNoteListingWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("customers_delivery_note_listings")); }
    void SetUp() override
    {
        test::AreaWindowTest<DeliveryNoteListingsTest, RegisterDeliveryNoteListingWindows>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        useMarginKind(1);
        s_db->clearTables({QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab"),
            QStringLiteral("FacturasVentas"), QStringLiteral("ProductosLotesCostesManuales"),
            QStringLiteral("_ModulesUser")});
        m_opens.emplace();
    }
    void TearDown() override
    {
        m_opens.reset();
        test::AreaWindowTest<DeliveryNoteListingsTest, RegisterDeliveryNoteListingWindows>::TearDown();
    }
    // The company's margin kind (1 over cost, 2 over the sale).
    void useMarginKind(int kind)
    {
        test::FxMasterCompany company;
        company.parameters
            = {QStringLiteral("AlmacenCentral=Central"), QStringLiteral("TipoCalculoMArgen=%1").arg(kind)};
        test::writeCompany(*s_db, company);
        ReloadCompanySettings(m_conn.get());
    }
    // Replaces the report's view: columns as "Table.Field" or a calculated
    // name, a trailing "+" totals the column.
    static void view(reports::TfwQueryLineReport &report, const QStringList &columns)
    {
        test::setViewColumns(report, columns);
    }
    // The note's line with the given columns set after it is written.
    void line(const QString &numero, int linea, const QVariantMap &columns)
    {
        test::setSalesDocumentColumns(*s_db, FxSalesKind::DeliveryNote, numero, linea, columns);
    }
    static QStringList run(reports::TfwQueryLineReport &report)
    {
        report.Run();
        if (!report.LineReport())
            return {QStringLiteral("<no report>")};
        return test::screenRows(*report.LineReport());
    }

    test::ScreenViewer m_viewer;
    std::optional<test::RecordedWindowOpens> m_opens;
};

// A note in a foreign currency (rate 2) with a sold line and a gift line.
TEST_F(DeliveryNoteListingsTest, LineListConvertsAmountsAndAveragesPrices)
{
    test::writeSalesDocument(*s_db, {.numero = QStringLiteral("A1"), .cotizacion = 2},
        {{.linea = 1,
             .cantidad = QStringLiteral("4"),
             .importe = QStringLiteral("100"),
             .importeCoste = QStringLiteral("60")},
            {.linea = 2,
                .cantidad = QStringLiteral("2"),
                .cantAFacturar = QStringLiteral("0"),
                .importe = QStringLiteral("0"),
                .importeCoste = QStringLiteral("20")}});
    line(QStringLiteral("A1"), 1, {{QStringLiteral("CostePortes"), QStringLiteral("10")}});
    kvVE320::TqrAlbaranesVentas report(m_conn.get(), SessionContext());
    view(report,
        {QStringLiteral("AlbaranesVentasLin.Linea"), QStringLiteral("_ImporteDL+"),
            QStringLiteral("_Importe Coste DL+"), QStringLiteral("_BenefBrutoDL+"), QStringLiteral("_Margen+"),
            QStringLiteral("_MargenSobreVenta+"), QStringLiteral("_PrecioNeto+"), QStringLiteral("_PrecioNeto2+")});
    report.GetOrder().Add(kLines, QStringLiteral("Linea"));
    // Line 1: 100 × 2 = 200 against a cost of 60 + 10; its prices stay in
    // the note's currency (100 / 4). Line 2 is given away: nothing to
    // invoice gives a price of 0. The totals' margins and prices come from
    // the sums: 110 over a cost of 90, 200 over 4 and over 6 units.
    EXPECT_EQ(run(report),
        (QStringList {QStringLiteral("1|200|70|130|185,7143|65|25|25"), QStringLiteral("2|0|20|-20|-100|0|0|0"),
            QStringLiteral("B:TOTALES (2)||200|90|110|122,2222|55|50|33,3333")}));

    report.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("A1"), 2});
    report.DoDrillDown(nullptr, nullptr, QVariant());
    EXPECT_EQ(m_opens->opened, QStringList {QStringLiteral("TkvVE302=A1,2")});
}

// The lot-cost lists price the quantity at the line's cost price and add
// the manual cost of the line's lot; the unit list turns quantities into
// units by the quantity per unit of measure.
TEST_F(DeliveryNoteListingsTest, LotCostListsInQuantitiesAndUnits)
{
    test::writeSalesDocument(*s_db, {.numero = QStringLiteral("A1")},
        {{.linea = 1,
             .unidades = QStringLiteral("36"),
             .cantidad = QStringLiteral("3"),
             .cantAFacturar = QStringLiteral("2"),
             .importe = QStringLiteral("40"),
             .importeCoste = QStringLiteral("999")},
            {.linea = 2,
                .unidades = QStringLiteral("5"),
                .cantAFacturar = QStringLiteral("4"),
                .importe = QStringLiteral("20")}});
    line(QStringLiteral("A1"), 1,
        {{QStringLiteral("CantPorUnidadMedida"), QStringLiteral("12")},
            {QStringLiteral("PrecioCosteDL"), QStringLiteral("6")},
            {QStringLiteral("CostePortes"), QStringLiteral("1")}, {QStringLiteral("NumeroSerie"), QStringLiteral("L1")},
            {QStringLiteral("FechaCaducidad"), QDate(2025, 6, 30).startOfDay()}});
    // Line 2's lot has no manual cost row.
    line(QStringLiteral("A1"), 2,
        {{QStringLiteral("CantPorUnidadMedida"), QStringLiteral("0")},
            {QStringLiteral("PrecioCosteDL"), QStringLiteral("2")},
            {QStringLiteral("NumeroSerie"), QStringLiteral("L2")},
            {QStringLiteral("FechaCaducidad"), QDate(2025, 6, 30).startOfDay()}});
    test::writeManualLotCost(*s_db, {.coste = QStringLiteral("0.5")});

    const QStringList columns {QStringLiteral("AlbaranesVentasLin.Linea"), QStringLiteral("_Importe Coste DL+"),
        QStringLiteral("UnidadesFacturadas+"), QStringLiteral("UnidadesSinFacturar+"),
        QStringLiteral("ValorUnidadesVendidas+"), QStringLiteral("ValorUnidadesFacturadas+"),
        QStringLiteral("ValorUnidadesSinFacturar+"), QStringLiteral("_CosteVentaUnidad+")};
    // Cost: 3 × 6 + 1 and 5 × 2, whatever the stored line cost says.
    // Quantities: line 1 invoices 2 of 3 (one given away), its lot costing
    // 0.5; in units 2 × 12 = 24 invoiced and 12 given, valued over its 36
    // units: 18 sold, (36 − 12) × 0.5 invoiced, 6 given. Line 2 counts
    // quantities as units (no measure) and has no cost values (shown as 0,
    // as the engine shows an empty number); its sold value is missing, so
    // the total spreads 18 over 28 units.
    struct Case {
        const char *name;
        std::function<std::unique_ptr<TqrDeliveryNoteLines>()> make;
        QStringList rows;
    };
    const Case cases[] = {
        {"quantities", [this] { return std::make_unique<kvVE323::TqrAlbaranesVentas>(m_conn.get(), SessionContext()); },
            {QStringLiteral("1|19|2|1|1,5|1|0,5|0,75"), QStringLiteral("2|10|4|1|0|0|0|0"),
                QStringLiteral("B:TOTALES (2)||29|6|2|1,5|1|0,5|0,25")}},
        {"units", [this] { return std::make_unique<kvVE323E::TqrAlbaranesVentas>(m_conn.get(), SessionContext()); },
            {QStringLiteral("1|19|24|12|18|12|6|0,75"), QStringLiteral("2|10|4|1|0|0|0|0"),
                QStringLiteral("B:TOTALES (2)||29|28|13|18|12|6|0,6429")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TqrDeliveryNoteLines> report = c.make();
        view(*report, columns);
        report->GetOrder().Add(kLines, QStringLiteral("Linea"));
        EXPECT_EQ(run(*report), c.rows);
    }

    // A view without the invoiced units or the sold value still runs; the
    // cost per unit is then 0 at every level.
    kvVE323E::TqrAlbaranesVentas report(m_conn.get(), SessionContext());
    view(report,
        {QStringLiteral("AlbaranesVentasLin.Linea"), QStringLiteral("UnidadesFacturadas+"),
            QStringLiteral("_CosteVentaUnidad+")});
    report.GetOrder().Add(kLines, QStringLiteral("Linea"));
    EXPECT_EQ(run(report),
        (QStringList {QStringLiteral("1|24|0"), QStringLiteral("2|4|0"), QStringLiteral("B:TOTALES (2)||28|0")}));
    report.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("A1")});
    EXPECT_EQ(m_opens->opened, QStringList {QStringLiteral("TkvVE302=A1")});
}

// What each note collected: nothing while in "Edición", else its own
// amount, else its invoice's.
TEST_F(DeliveryNoteListingsTest, CashListCollectedAmountsAndPerLineVat)
{
    useMarginKind(2);
    const test::FxSalesLine small {.importe = QStringLiteral("0.03")};
    test::writeSalesDocument(*s_db, {.numero = QStringLiteral("E0"), .estado = 0}, {{.importe = QStringLiteral("50")}});
    test::setSalesDocumentColumns(*s_db, FxSalesKind::DeliveryNote, QStringLiteral("E0"), 0,
        {{QStringLiteral("ImporteCobrado"), QStringLiteral("50")}});
    // 0.03 at 21% is 0.0063: each such line adds 0.01, not their sum's 0.01.
    test::FxSalesLine second = small;
    second.linea = 2;
    test::writeSalesDocument(*s_db, {.numero = QStringLiteral("E1"), .estado = 1, .cotizacion = 2},
        {small, second,
            {.linea = 3,
                .cantidad = QStringLiteral("2"),
                .re = QStringLiteral("5.2"),
                .importe = QStringLiteral("10")}});
    test::setSalesDocumentColumns(*s_db, FxSalesKind::DeliveryNote, QStringLiteral("E1"), 0,
        {{QStringLiteral("ImporteCobrado"), QStringLiteral("30")}});
    line(QStringLiteral("E1"), 3, {{QStringLiteral("PrecioCosteDL"), QStringLiteral("3")}});
    test::writeSalesDocument(*s_db, {.numero = QStringLiteral("E2"), .estado = 2}, {{.importe = QStringLiteral("80")}});
    test::setSalesDocumentColumns(*s_db, FxSalesKind::DeliveryNote, QStringLiteral("E2"), 0,
        {{QStringLiteral("NumFactura"), QStringLiteral("F1")}});
    line(QStringLiteral("E2"), 1, {{QStringLiteral("PrecioCosteDL"), QStringLiteral("100")}});
    test::writeSalesInvoice(*s_db, {.numero = QStringLiteral("F1")});
    test::setSalesInvoiceColumns(
        *s_db, QStringLiteral("F1"), {{QStringLiteral("ImporteCobrado"), QStringLiteral("80")}});
    // Invoiced in an invoice that is not there: nothing collected.
    test::writeSalesDocument(*s_db, {.numero = QStringLiteral("E3"), .estado = 2}, {{.importe = QStringLiteral("5")}});
    test::setSalesDocumentColumns(*s_db, FxSalesKind::DeliveryNote, QStringLiteral("E3"), 0,
        {{QStringLiteral("NumFactura"), QStringLiteral("F9")}});

    kvVE321::TqrAlbaranesVentas report(m_conn.get(), SessionContext());
    EXPECT_TRUE(report.SoloCobrados());
    view(report,
        {QStringLiteral("AlbaranesVentasCab.Numero"), QStringLiteral("_Importe+"), QStringLiteral("_CuotaIVA+"),
            QStringLiteral("_ImporteConIVA+"), QStringLiteral("_ImporteCobrado+"), QStringLiteral("_ImporteDL+"),
            QStringLiteral("_CosteDL+"), QStringLiteral("_BenefBrutoDL+"), QStringLiteral("_Margen+")});
    report.GetOrder().Add(kHeaders, QStringLiteral("Numero"));
    // E1: 0.01 + 0.01 + 2.10 VAT and 0.52 surcharge; 10.06 × 2 = 20.12
    // against a cost of 2 × 3. E2 takes its invoice's 80 and sells below
    // its cost of 100. The total margin is that of the sums: 100.12 − 106.
    EXPECT_EQ(run(report),
        (QStringList {QStringLiteral("E1|10,06|2,64|12,7|30|20,12|6|14,12|70,1789"),
            QStringLiteral("E2|80|16,8|96,8|80|80|100|-20|-25"),
            QStringLiteral("B:TOTALES (2)||90,06|19,44|109,5|110|100,12|106|-5,88|-5,873")}));

    report.SetSoloCobrados(false);
    QStringList collected;
    for (const QString &row : run(report))
        collected << row.section(u'|', 0, 0) + u'=' + row.section(u'|', -5, -5);
    EXPECT_EQ(collected,
        (QStringList {QStringLiteral("E0=0"), QStringLiteral("E1=30"), QStringLiteral("E2=80"), QStringLiteral("E3=0"),
            QStringLiteral("B:TOTALES (4)=110")}));
}

// Each window opens on its own report class.
TEST_F(DeliveryNoteListingsTest, WindowsOpenWithTheirReports)
{
    const auto isLines = [](reports::TfwQueryLineReport *r, TqrDeliveryNoteLines::Kind kind) {
        auto *lines = qobject_cast<TqrDeliveryNoteLines *>(r);
        return lines && lines->ListingKind() == kind;
    };
    using K = TqrDeliveryNoteLines::Kind;
    struct Case {
        const char *className;
        const char *caption;
        std::function<bool(reports::TfwQueryLineReport *)> isItsReport;
    };
    const Case cases[] = {
        {"TkvVE320", "Listado Albaranes Ventas", [&](auto *r) { return isLines(r, K::Lines); }},
        {"TkvVE321", "Listado de Caja",
            [](auto *r) { return qobject_cast<kvVE321::TqrAlbaranesVentas *>(r) != nullptr; }},
        {"TkvVE323", "Listado Albaranes Ventas (con Coste Lotes)", [&](auto *r) { return isLines(r, K::LotCost); }},
        {"TkvVE323E", "Listado Albaranes Ventas (con Coste Lotes)",
            [&](auto *r) { return isLines(r, K::LotCostUnits); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.className);
        auto *w = open<reports::TfwModuleLinesReport>(QLatin1String(c.className));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(c.isItsReport(w->Report()));
        w->Free();
        test::settle();
    }
}

} // namespace
} // namespace talvo::customers
