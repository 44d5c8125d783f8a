// The credit listing on PostgreSQL over fixture bills, delivery notes and
// orders: the lines of each "Mostrar" choice with the hand-computed figures,
// the customers whose figures are never read, the red rules, and the
// discount listings that list only customers with such terms.
#include "customers/CustomerCreditListing.h"
#include "customers/CustomerDiscountListings.h"

#include <optional>

#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatSettings.h"
#include "reports/ReportEngine.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CustomerChildBuilders.h"
#include "tests/support/CustomerTermsBuilders.h"
#include "tests/support/LineReportScreen.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/RecordedWindowOpens.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo::customers {
namespace {

class CustomerCreditListingTest : public test::DataConnectionTest<CustomerCreditListingTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("customers_credit_listing"));
        s_db->clearTables({QStringLiteral("Efectos"), QStringLiteral("AlbaranesVentasLin"),
            QStringLiteral("AlbaranesVentasCab"), QStringLiteral("DocumentosVentasLin"),
            QStringLiteral("DocumentosVentasCab"), QStringLiteral("Clientes")});
        test::clearCustomerTerms(*s_db);
        test::writeCompany(*s_db, test::FxMasterCompany {});
        // Customer, credit limit: 1 owes a bit of everything, 2 more than its
        // limit, 3 and 4 have no limit (3 with a delivery note to invoice),
        // 5 owes nothing; -6 is a prospect.
        for (const auto &[code, limit] : {std::pair {1, "1000"}, std::pair {2, "200"}, std::pair {3, "0"},
                 std::pair {4, "0"}, std::pair {5, "500"}, std::pair {-6, "100"}}) {
            test::FxMasterCustomer c;
            c.code = code;
            c.name = QStringLiteral("Cliente %1").arg(code);
            c.account = QStringLiteral("4300000%1").arg(qAbs(code));
            test::writeCustomer(*s_db, c);
            test::setCustomerCreditLimit(*s_db, code, QLatin1String(limit));
        }
        int number = 0;
        for (const auto &[situation, amount] :
            {std::pair {0, "100"}, std::pair {1, "50"}, std::pair {2, "30"}, std::pair {3, "20"}})
            test::writeBill(*s_db,
                {.number = ++number,
                    .account = QStringLiteral("43000001"),
                    .amount = QLatin1String(amount),
                    .situation = situation});
        // A collected bill and a payable one count nowhere.
        test::writeBill(*s_db, {.number = ++number, .account = QStringLiteral("43000001"), .cancelled = 1});
        test::writeBill(*s_db, {.number = ++number, .side = 1, .account = QStringLiteral("43000001")});
        // Customer 6's bill: a prospect is never listed.
        test::writeBill(*s_db, {.number = ++number, .account = QStringLiteral("43000006"), .situation = 1});

        const auto note = [](const char *numero, int cliente, int estado, const char *withVat, const char *outlays) {
            test::writeSalesDocument(*s_db, {.numero = QLatin1String(numero), .estado = estado, .cliente = cliente},
                {{.importeConIVA = QLatin1String(withVat), .importeSuplidos = QLatin1String(outlays)}});
        };
        note("A1", 1, 0, "121", "5");
        note("A2", 1, 2, "999", "0"); // invoiced
        note("A3", 2, 1, "363", "0");
        note("A4", 3, 0, "60.5", "0");
        note("A5", 6, 0, "10", "0");
        test::writeSalesDocument(*s_db,
            {.kind = test::FxSalesKind::Order, .numero = QStringLiteral("P1"), .cliente = 1},
            {{.cantAEnviar = QStringLiteral("2"), .importeConIVA = QStringLiteral("242")}});
    }
    void SetUp() override
    {
        test::DataConnectionTest<CustomerCreditListingTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        ReloadCompanySettings(m_conn.get());
        m_opens.emplace();
    }
    void TearDown() override
    {
        m_opens.reset();
        ClearCompanySettings();
        test::DataConnectionTest<CustomerCreditListingTest>::TearDown();
    }

    test::ScreenViewer m_viewer;
    std::optional<test::RecordedWindowOpens> m_opens;
};

const reports::TLineReportCol *columnTitled(reports::TLineReport &engine, const QString &title)
{
    for (int i = 0; i < engine.ColumnCount(); ++i)
        if (engine.GetColumn(i)->Title().Caption() == title)
            return engine.GetColumn(i);
    return nullptr;
}

TEST_F(CustomerCreditListingTest, MostrarChoosesTheLinesWithTheirFigures)
{
    // Código|Nombre|Límite|Pdte. Facturar|Pdte. Cobrar|Pdte. Servir|Impagados|Circulante|Abonos|A Cuenta|
    // Consumido|Disponible.
    // 1: 1000 − 100 − 50 − (121 + 5) − 242 − 30 + 20 = 472 left, 528 consumed.
    const QString c1 = QStringLiteral("1|Cliente 1|1000|126|100|242|50|0|30|20|528|472");
    // 2: 200 − 363 = −163, over its limit.
    const QString c2 = QStringLiteral("2|Cliente 2|200|363|0|0|0|0|0|0|363|-163");
    // 3: no limit, no credit shown; the whole exposure is consumed.
    const QString c3 = QStringLiteral("3|Cliente 3|0|60,5|0|0|0|0|0|0|60,5|");
    const QString c4 = QStringLiteral("4|Cliente 4|0|0|0|0|0|0|0|0|0|");
    const QString c5 = QStringLiteral("5|Cliente 5|500|0|0|0|0|0|0|0|0|500");
    const struct {
        TCreditShow show;
        QStringList lines;
        int read; // customers whose figures were queried
    } cases[] = {
        {TCreditShow::All, {c1, c2, c3, c4, c5}, 5},
        {TCreditShow::Exceeded, {c2}, 3},
        {TCreditShow::Consumed, {c1, c2, c3}, 5},
        {TCreditShow::Limited, {c1, c2, c5}, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.show));
        kvVE024::TqrClientes report(m_conn.get(), SessionContext());
        report.SetShow(c.show);
        report.GetOrder().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
        report.Run();
        ASSERT_NE(report.LineReport(), nullptr);
        QStringList lines = test::screenRows(*report.LineReport());
        ASSERT_FALSE(lines.isEmpty());
        lines.removeLast(); // the totals
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(report.CustomersRead(), c.read);
    }
}

TEST_F(CustomerCreditListingTest, TotalsRedRulesAndDrillDown)
{
    kvVE024::TqrClientes report(m_conn.get(), SessionContext());
    // The window opens on "Solo con Límite de Crédito".
    EXPECT_EQ(report.Show(), TCreditShow::Limited);
    report.GetOrder().Add(QStringLiteral("Clientes"), QStringLiteral("Codigo"));
    report.Run();
    ASSERT_NE(report.LineReport(), nullptr);
    const QStringList lines = test::screenRows(*report.LineReport());
    // The engine's sums of customers 1, 2 and 5 (the limit is not totalled).
    EXPECT_EQ(lines.value(3), QStringLiteral("B:TOTALES (3)||||489|100|242|50|0|30|20|891|809"));
    const reports::TLineReportCol *unpaid = columnTitled(*report.LineReport(), QStringLiteral("Impagados Pdtes."));
    const reports::TLineReportCol *available = columnTitled(*report.LineReport(), QStringLiteral("Crédito Disponible"));
    ASSERT_NE(unpaid, nullptr);
    ASSERT_NE(available, nullptr);
    // Customer 1's unpaid bill shows red (not zero); customer 2's negative credit too.
    EXPECT_EQ(unpaid->RedStyle, 2);
    EXPECT_EQ(available->RedStyle, 1);

    report.DoDrillDown(nullptr, nullptr, QVariantList {2});
    report.DoDrillDown(nullptr, nullptr, QVariant());
    EXPECT_EQ(m_opens->opened, QStringList {QStringLiteral("TkvVE002=2")});
}

// Only customers with special prices or category discounts are listed,
// never prospects; a line opens the customer's prices or discounts.
TEST_F(CustomerCreditListingTest, DiscountListingsListCustomersWithTerms)
{
    test::writeProduct(*s_db, {.code = QStringLiteral("P1"), .name = QStringLiteral("Tornillo")});
    test::writeCustomerPrice(*s_db, {.customer = 2, .product = QStringLiteral("P1"), .price = QStringLiteral("9.5")});
    test::writeCustomerPrice(*s_db, {.customer = -6, .product = QStringLiteral("P1")});
    test::writeProductCategory(*s_db, QStringLiteral("CAT"), QStringLiteral("Ferretería"));
    test::writeCustomerDiscount(*s_db, {.customer = 5, .category = QStringLiteral("CAT"), .dto1 = QStringLiteral("7")});
    test::writeCustomerDiscount(*s_db, {.customer = -6, .category = QStringLiteral("CAT")});

    kvVE022::TqrLineReport prices(m_conn.get(), SessionContext());
    prices.Run();
    ASSERT_NE(prices.LineReport(), nullptr);
    EXPECT_EQ(test::screenRows(*prices.LineReport()).value(0), QStringLiteral("2|Cliente 2|P1|Tornillo|9,5|0|0|0||"));
    EXPECT_EQ(test::screenRows(*prices.LineReport()).size(), 1);
    prices.DoDrillDown(nullptr, nullptr, QVariantList {2});

    kvVE023::TqrLineReport discounts(m_conn.get(), SessionContext());
    discounts.Run();
    ASSERT_NE(discounts.LineReport(), nullptr);
    EXPECT_EQ(test::screenRows(*discounts.LineReport()).value(0), QStringLiteral("5|Cliente 5|CAT|Ferretería|7|0|0||"));
    EXPECT_EQ(test::screenRows(*discounts.LineReport()).size(), 1);
    discounts.DoDrillDown(nullptr, nullptr, QVariantList {5});
    EXPECT_EQ(m_opens->opened, (QStringList {QStringLiteral("TkvVE007=2"), QStringLiteral("TkvVE009=5")}));
}

} // namespace
} // namespace talvo::customers
