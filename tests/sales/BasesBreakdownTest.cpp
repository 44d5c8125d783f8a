// The VAT groups of a stored quote, order or delivery note read back from the
// totals summaries into the document totals.
#include <gtest/gtest.h>

#include "framework/data/fwSession.h"
#include "documents/TotalesFra.h"
#include "sales/kvFacturarVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

using testsupport::C;

// Each test writes documents into the emptied sales tables, runs one breakdown class over them and
// checks the totals it fills. The figures in expectTotals are worked out from lines(), so the two
// must change together.
class BasesBreakdownTest : public test::DataConnectionTest<BasesBreakdownTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_bases_breakdown")); }
    void SetUp() override
    {
        test::DataConnectionTest<BasesBreakdownTest>::SetUp();
        CurrentCompany = 1;
        // P1 is written for two kinds and two companies, so rows left by an earlier test would add
        // to the groups.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab;"
                                  " DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab"));
    }

    // Two lines at 21 % and one at 10 % with surcharge, outlays and cost.
    static QList<test::FxSalesLine> lines()
    {
        test::FxSalesLine a;
        a.linea = 10000;
        a.importe = QStringLiteral("100");
        a.importeConIVA = QStringLiteral("121");
        a.importeSuplidos = QStringLiteral("5");
        a.importeCoste = QStringLiteral("60");
        // b copies a, VAT type and rates included, so both fall in one group of base 100 + 50 =
        // 150.
        test::FxSalesLine b = a;
        b.linea = 20000;
        b.importe = QStringLiteral("50");
        b.importeConIVA = QStringLiteral("60.5");
        b.importeSuplidos = QStringLiteral("0");
        b.importeCoste = QStringLiteral("20");
        test::FxSalesLine c = a;
        c.linea = 30000;
        c.tipoIVA = QStringLiteral("REDUCIDO");
        c.iva = QStringLiteral("10");
        c.re = QStringLiteral("1.4");
        c.importe = QStringLiteral("200");
        // 200 + 10 % VAT (20) + 1.4 % surcharge (2.8) = 222.8.
        c.importeConIVA = QStringLiteral("222.8");
        c.importeSuplidos = QStringLiteral("0");
        c.importeCoste = QStringLiteral("150");
        return {a, b, c};
    }

    static void expectTotals(TTotalesFra &totals)
    {
        // ASSERT_EQ leaves this helper and not the test, so the caller goes on after a wrong
        // count.
        ASSERT_EQ(totals.Bases.Count(), 2);
        // Net 100 + 50 + 200, gross 121 + 60.5 + 222.8, outlays 5 from the first line alone, cost
        // 60 + 20 + 150.
        EXPECT_EQ(totals.NetAmount, C("350"));
        EXPECT_EQ(totals.GrossAmount, C("404.3"));
        EXPECT_EQ(totals.OutlaysAmount, C("5"));
        EXPECT_EQ(totals.CostAmount, C("230"));
        // Groups are numbered in the order read, whatever the VAT type.
        QStringList seen;
        for (int i = 0; i < totals.Bases.Count(); ++i) {
            const TBaseIVA &g = totals.Bases.GetItem(i);
            EXPECT_EQ(g.Codigo, QString::number(i + 1));
            seen << QStringLiteral("%1/%2/%3/%4/%5")
                        .arg(g.PorcIVA.toString(2), g.PorcRE.toString(2), g.Base.toString(2), g.CuotaIVA.toString(2),
                            g.CuotaRE.toString(2));
        }
        // Sorted as text because the order in which the groups are read is left open; the codes
        // were checked before it.
        seen.sort();
        // Each entry gives VAT rate, surcharge rate, base, VAT amount and surcharge amount. 150 at
        // 21 % gives 31.50.
        EXPECT_EQ(seen,
            QStringList(
                {QStringLiteral("10.00/1.40/200.00/20.00/2.80"), QStringLiteral("21.00/0.00/150.00/31.50/0.00")}));
        // The total adds the outlays to the gross amount: 404.3 + 5.
        EXPECT_EQ(totals.GetTotal(), C("409.3"));
    }
};

TEST_F(BasesBreakdownTest, QuoteGroupsOfTheCompanyAndKindOnly)
{
    test::FxSalesHeader quote;
    quote.kind = test::FxSalesKind::Quote;
    quote.numero = QStringLiteral("P1");
    test::writeSalesDocument(*s_db, quote, lines());
    // The order of the same number and the quote of another company stay out.
    test::FxSalesHeader order = quote;
    order.kind = test::FxSalesKind::Order;
    test::writeSalesDocument(*s_db, order, {lines().first()});
    test::FxSalesHeader other = quote;
    other.company = 2;
    test::writeSalesDocument(*s_db, other, {lines().first()});

    kvFacturarVentas::TkvDesglosarBasesDocumentosVentas bases(nullptr, nullptr);
    TTotalesFra totals;
    // The third argument is the document kind, 1 for a quote and 2 for an order.
    bases.Calculate(1, QStringLiteral("P1"), 1, totals);
    expectTotals(totals);

    // Run again on the prepared query for the order, into fresh totals.
    TTotalesFra orderTotals;
    bases.Calculate(1, QStringLiteral("P1"), 2, orderTotals);
    EXPECT_EQ(orderTotals.Bases.Count(), 1);
    // One line was written for the order, so a larger amount would mean that the quote's rows came
    // along.
    EXPECT_EQ(orderTotals.NetAmount, C("100"));

    TTotalesFra otherTotals;
    bases.Calculate(2, QStringLiteral("P1"), 1, otherTotals);
    EXPECT_EQ(otherTotals.NetAmount, C("100"));
}

TEST_F(BasesBreakdownTest, DeliveryNoteGroupsAndAnUnknownNote)
{
    test::FxSalesHeader note;
    note.numero = QStringLiteral("A7");
    test::writeSalesDocument(*s_db, note, lines());

    kvFacturarVentas::TkvDesglosarBasesAlbaran bases(nullptr, nullptr);
    TTotalesFra totals;
    bases.Calculate(1, QStringLiteral("A7"), totals);
    expectTotals(totals);

    TTotalesFra none;
    // An unknown number raises nothing: the totals stay as constructed, with no groups and a total
    // of 0.
    bases.Calculate(1, QStringLiteral("A8"), none);
    EXPECT_EQ(none.Bases.Count(), 0);
    EXPECT_EQ(none.GetTotal(), C("0"));
}

} // namespace
} // namespace talvo
