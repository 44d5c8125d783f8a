// The kit listings: the cost breakdown written as text and compared with its
// golden files (components, the kit's values on its summary line, totals
// only, the special tax, the restricted rows), its drill-down and a missing
// kit; the component allergens and the merged allergens of nested kits.
#include "framework/data/fwContext.h"
#include "framework/data/fwQuery.h"
#include "products/kvPR120.h"
#include "products/kvPR121.h"
#include "products/kvPR122.h"
#include "tests/products/reports/ListingTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductListingBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::products {
namespace {

// Runs the kit cost breakdown and the two allergen listings on the suite's shared database and
// compares what comes out: the text file with a golden file, the screen rows with short lists, the
// opened windows with the calls recorded in opened. SetUpTestSuite writes just the company, so a
// test that needs products writes its own fixture before it runs a report. Company settings and
// the restricted-area right are set before the run they are meant for. Reports made with new are
// handed m_owner and are not deleted here.
class KitListingsTest : public test::ListingTest<KitListingsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("products_kit_listings"));
        test::writeCompany(*s_db, {});
    }

    // Grouped by kit: the line, the component's costs and amounts, the
    // margin and the kit's values, all totalled.
    TqrConjuntosEscandallo *breakdown()
    {
        auto *r = new TqrConjuntosEscandallo(m_conn.get(), SessionContext(), m_owner.get());
        // Emptied first, so that the view holds exactly the columns added below, in this order;
        // the golden files depend on both.
        r->DesignColumns()->clear();
        for (const char *f : {"Conjunto", "Elemento", "Cantidad"})
            r->DesignColumns()->Add(QLatin1String(f), QStringLiteral("ProductosConjuntos"));
        // All of these are totalled except _CosteNeto and _CosteUltimo, for which the last
        // argument comes out false. QByteArray(f) makes that a comparison of text; comparing the
        // bare pointers would compare addresses.
        for (const char *f : {"_CosteNeto", "_CosteUltimo", "_ValorCosteNeto", "_ValorCosteUltimo", "_ValorVenta",
                 "_MargenCosteNeto", "_ConjuntoCosteNeto", "DiferenciaCosteNeto", "_ConjuntoUltimoCoste",
                 "DiferenciaUltimoCoste", "_ConjuntoTarifaVentaConIVA"})
            test::addCalculatedColumn(
                *r, QLatin1String(f), QByteArray(f) != "_CosteNeto" && QByteArray(f) != "_CosteUltimo");
        r->GroupBy()->Add(QStringLiteral("ProductosConjuntos"), QStringLiteral("Conjunto"));
        return r;
    }
};

// The golden files pin the layout as well as the figures, so a changed column, caption or number
// format in breakdown() or publishListingCompany() shows up here too.
TEST_F(KitListingsTest, CostBreakdownByKitMatchesItsGoldenFiles)
{
    const struct {
        const char *name;
        bool ipvAsCost;
        bool totalsOnly;
        const char *golden;
    } cases[] = {
        // K1's components cost what it does, K2's 0.5 more; C2 has no last
        // cost and takes its net cost.
        {"by kit", false, false, "EscandalloPorConjunto.txt"},
        {"totals only", false, true, "EscandalloSoloTotales.txt"},
        // C1's special tax of 0.1 counts: K1's components cost 0.2 more.
        {"special tax as cost", true, false, "EscandalloConIPV.txt"},
    };
    // Written once for all the cases: they differ in a company setting and a report flag, not in
    // the data.
    test::writeKitCostFixture(*s_db);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Publishes the full set of settings on each pass, so the special tax of one case does not
        // carry over into the next. The fields not named keep their defaults, margin kind 1 and
        // two decimals.
        test::publishListingCompany({.ipvAsCost = c.ipvAsCost});
        TqrConjuntosEscandallo *report = breakdown();
        report->SetSoloTotales(c.totalsOnly);
        const QString text = textRun(*report);
        // A file that cannot be opened gives a marker text instead. The markers of textRun and
        // golden differ, so two missing files do not pass as equal.
        EXPECT_EQ(text, golden(QLatin1String(c.golden)));
    }
}

TEST_F(KitListingsTest, KitSubQueryTakesTheSpecialTaxOnlyAsACost)
{
    // The text is compared to the letter, with its double blanks and the tab before WHERE. The two
    // discounts apply one after the other and the surcharges come on top: a cost of 10 with TCDto1
    // 10 and TCDto2 20 gives 10 - 1 = 9, then 9 - 1.8 = 7.2, plus TCRecargo1 and TCRecargo2.
    EXPECT_EQ(KitCostSubQuery(3, false),
        "SELECT Empresa, Codigo, Nombre, Categoria, Atributo1, Atributo2, Atributo3,  Atributo4, Estatus, Referencia, "
        "Alias, CosteNeto=((TCCosteEstandard-(TCCosteEstandard*TCDto1/100))-((TCCosteEstandard-(TCCosteEstandard*"
        "TCDto1/100))*TCDto2/100)+TCRecargo1+TCRecargo2),  UltimoCoste, TVTarifaVenta, LibreClave1, LibreClave2, "
        "AccesoRestringido  FROM Productos\tWHERE Empresa = 3");
    // With the flag set, IPV is added after the closing bracket, so the discounts do not reduce
    // it.
    EXPECT_TRUE(KitCostSubQuery(1, true).contains(QStringLiteral("+TCRecargo2)+(IPV), ")));
    // The allergen query has the same column list but takes CosteNeto as stored, without the cost
    // formula.
    EXPECT_EQ(KitAllergenSubQuery(2),
        "SELECT Empresa, Codigo, Nombre, Categoria, Atributo1, Atributo2, Atributo3,  Atributo4, Estatus, Referencia, "
        "Alias, CosteNeto, UltimoCoste, TVTarifaVenta, LibreClave1, LibreClave2, AccesoRestringido  FROM "
        "Productos\tWHERE Empresa = 2");
}

// Three places can hide a line: the kit, the line itself and its component. In the first case K1
// is restricted as well, yet its lines show because the right is there.
TEST_F(KitListingsTest, RestrictedKitsLinesAndComponentsStayOutWithoutTheRight)
{
    test::writeKitCostFixture(*s_db, true);
    const struct {
        const char *name;
        bool right;
        bool kitRestricted;
        QStringList lines;
    } cases[] = {
        {"with the right", true, true, {"K1|C1", "K1|C2", "K2|C3", "K2|C4"}},
        // K2 keeps no line: C3 is restricted and so is its line of C4.
        {"kit allowed", false, false, {"K1|C1", "K1|C2"}},
        {"kit restricted", false, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The reader installed by SetUp looks at this member when it is asked, so setting it
        // before the run is enough.
        right = c.right;
        // Set on each pass, also to false, because the database keeps the value from the case
        // before.
        test::setProductRestricted(*s_db, QStringLiteral("K1"), c.kitRestricted);
        auto *report = new TqrConjuntosEscandallo(m_conn.get(), SessionContext(), m_owner.get());
        report->DesignColumns()->clear();
        for (const char *f : {"Conjunto", "Elemento"})
            report->DesignColumns()->Add(QLatin1String(f), QStringLiteral("ProductosConjuntos"));
        QStringList lines = rows(*report);
        // Rows that screenRows starts with "B:" are left out of the comparison; what remains reads
        // "Conjunto|Elemento".
        lines.removeIf([](const QString &row) { return row.startsWith(QStringLiteral("B:")); });
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(KitListingsTest, AKitMissingFromTheProductsStopsItsPriceWithVat)
{
    test::writeKitCostFixture(*s_db);
    // Only the product goes. K2's lines stay in ProductosConjuntos, so the run still reaches a kit
    // whose product it cannot find.
    s_db->exec(QStringLiteral("DELETE FROM Productos WHERE Codigo = 'K2'"));
    TqrConjuntosEscandallo *report = breakdown();
    // Caught by hand because the message matters, not just the type. Reaching ADD_FAILURE means
    // that the run ended without an error; the message is checked by its beginning alone.
    try {
        textRun(*report);
        ADD_FAILURE() << "the run went on";
    } catch (const MessageError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("La clave \"K2\" no existe en la tabla")))
            << e.message().toStdString();
    }
}

// Needs neither a fixture nor a run, since the key is passed straight to DoDrillDown. The
// breakdown gets a list and its first value, K1, names the kit to open; the 10000 after it does
// not show in the recorded call.
TEST_F(KitListingsTest, DrillDownsOpenTheKitAndTheComponent)
{
    TqrConjuntosEscandallo breakdownReport(m_conn.get(), SessionContext(), m_owner.get());
    breakdownReport.DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("K1"), 10000});
    TqrConjuntosAlergenos allergens(m_conn.get(), SessionContext(), m_owner.get());
    allergens.DoDrillDown(nullptr, nullptr, QStringLiteral("C2"));
    // An empty key opens nothing: three calls leave two entries in opened.
    allergens.DoDrillDown(nullptr, nullptr, QVariant());
    EXPECT_EQ(opened, QStringList({"TkvPR101=K1", "TkvPR002=C2"}));
}

TEST_F(KitListingsTest, ComponentAllergensOfEachLine)
{
    test::writeKitAllergenFixture(*s_db);
    auto *report = new TqrConjuntosAlergenos(m_conn.get(), SessionContext(), m_owner.get());
    report->DesignColumns()->clear();
    for (const char *f : {"Conjunto", "Elemento"})
        report->DesignColumns()->Add(QLatin1String(f), QStringLiteral("ProductosConjuntos"));
    report->DesignColumns()->Add(QStringLiteral("Nombre"), kKitTable);
    test::addCalculatedColumn(*report, QStringLiteral("_Alergenos"));
    // The bar separates alternatives, so both KB and KN come through the filter.
    report->Filters()->Add(QStringLiteral("ProductosConjuntos"), QStringLiteral("Conjunto"))->Expression
        = QStringLiteral("KB|KN");
    QStringList lines = rows(*report);
    lines.removeIf([](const QString &row) { return row.startsWith(QStringLiteral("B:")); });
    // CN has no allergens: its line still appears, and the row ends in a bare bar.
    EXPECT_EQ(lines, QStringList({"KB|CG|Bocadillo|G, M", "KN|CN|Agua|"}));
}

// X and Y are different starting points that must give the same three codes in the same order, so
// the result may not depend on where the walk enters the cycle. A walk that did not notice a kit
// it had already met would never return.
TEST_F(KitListingsTest, KitAllergensMergeNestedKitsAndEndOnACycle)
{
    test::writeKitAllergenFixture(*s_db);
    const struct {
        const char *kit;
        const char *allergens;
    } cases[] = {
        {"KA", "G, M"},
        {"X", "AX, AY, AZ"},
        {"Y", "AX, AY, AZ"},
        {"KN", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kit);
        EXPECT_EQ(AllergenText(KitAllergens(*m_conn, 1, QLatin1String(c.kit))), QLatin1String(c.allergens));
    }
}

TEST_F(KitListingsTest, AllergenListingShowsKitsOnly)
{
    test::writeKitAllergenFixture(*s_db);
    const struct {
        bool onlyWithAllergens;
        QStringList rows;
    } cases[] = {
        // SOLO has allergens but no lines; CG and the others are no kits.
        {false, {"KA|G, M", "KB|G, M", "KN|", "X|AX, AY, AZ", "Y|AX, AY, AZ", "Z|AX, AY, AZ"}},
        {true, {"KA|G, M", "KB|G, M", "X|AX, AY, AZ", "Y|AX, AY, AZ", "Z|AX, AY, AZ"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.onlyWithAllergens);
        auto *report = new kvPR122::TqrProductos(m_conn.get(), SessionContext(), m_owner.get());
        report->DesignColumns()->clear();
        report->DesignColumns()->Add(QStringLiteral("Codigo"), QStringLiteral("Productos"));
        test::addCalculatedColumn(*report, QStringLiteral("_Alergenos"));
        // Set before the run. It removes KN, the one kit in the first list whose allergen text is
        // empty.
        report->SetSoloConAlergenos(c.onlyWithAllergens);
        QStringList lines = rows(*report);
        lines.removeIf([](const QString &row) { return row.startsWith(QStringLiteral("B:")); });
        EXPECT_EQ(lines, c.rows);
    }
}

} // namespace
} // namespace talvo::products
