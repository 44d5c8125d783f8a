// The financial planning: bank balances and a blank line first, then open
// bills and periodic rows by date, side and number, with the running
// balance; the periodic list's first use and its edit round trip.
#include "shell/core/CompanyParameters.h"
#include "framework/data/fwContext.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "tests/treasury/reports/PortfolioReportFixture.h"
#include "treasury/kvCA428.h"
#include "treasury/kvCA428P.h"

namespace talvo {
namespace {

using treasury::kvCA428::TQueryReport;

// A "Saldo Cuenta" row on the supplier (a credit balance), a fixed payment
// and a fixed receipt.
const QString kPeriodicList = QStringLiteral(
    "{\"DataSet\": ["
    "{\"Tipo\": \"0\", \"Cuenta\": \"40000001\", \"Descripcion\": \"Proveedor\", \"PagoCobro\": \"0\", "
    "\"Liquidacion\": "
    "\"0\", \"Fecha\": \"2026-06-20 00:00:00\"},"
    "{\"Tipo\": \"1\", \"Descripcion\": \"Alquiler\", \"PagoCobro\": \"1\", \"Importe\": \"200\", \"Liquidacion\": "
    "\"0\", \"Fecha\": \"2026-06-10 00:00:00\"},"
    "{\"Tipo\": \"1\", \"Descripcion\": \"Subvención\", \"PagoCobro\": \"2\", \"Importe\": \"30\", \"Liquidacion\": "
    "\"0\", \"Fecha\": \"2026-06-15 00:00:00\"}]}");

// Runs the planning report against one database filled once for the whole suite. The tests only
// read those rows; what varies is the periodic list given to planning() and the options set on the
// report.
class FinancialPlanningTest : public test::PortfolioReportTest<FinancialPlanningTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("tr_planificacion"));
        // Empties the tables the report draws on, since the tests compare complete row lists and
        // any other bill or entry would shift the balances.
        s_db->exec(QStringLiteral("DELETE FROM Efectos; DELETE FROM LDGEjercicios; DELETE FROM LDGAsientosCab;"
                                  " DELETE FROM LDGAsientosLin; DELETE FROM LDGCuentas"));
        test::writeCompany(*s_db, {});
        test::writeFiscalYear(*s_db, {.year = 2026});
        test::writeSmallChart(*s_db);
        // One entry feeds two rows of the report: the bank's debit of 1,000 is the opening
        // balance, and the supplier's credit of 1,000 is what the "Saldo Cuenta" row brings in as
        // -1,000.
        test::writeJournalEntry(*s_db,
            {.year = 2026,
                .number = 1,
                .date = QDate(2026, 1, 10),
                .lines = {{"57200001", "D", "1000"}, {"40000001", "H", "1000"}}});
        // Side 0 is money to receive, on the customer account, and raises the balance; side 1 is
        // money to pay, on the supplier account, and lowers it. Bill 4 is in no expected list, and
        // bill 5 appears only with IncluirImpagados.
        const struct {
            int number, side;
            const char *amount;
            QDate due;
            int cancelled, situation;
        } bills[] = {
            {1, 0, "100", {2026, 6, 10}, 0, 0}, {2, 1, "100", {2026, 6, 10}, 0, 0}, {3, 0, "50", {2026, 6, 1}, 0, 0},
            {4, 0, "70", {2026, 6, 2}, 1, 0}, // settled
            {5, 0, "500", {2026, 6, 5}, 0, 1}, // defaulted
        };
        for (const auto &b : bills) {
            test::FxBill row;
            row.number = b.number;
            row.side = b.side;
            row.account = b.side == 0 ? QStringLiteral("43000001") : QStringLiteral("40000001");
            row.name = QStringLiteral("Efecto %1").arg(b.number);
            row.amount = QLatin1String(b.amount);
            row.dueDate = b.due;
            row.cancelled = b.cancelled;
            row.situation = b.situation;
            test::writeBill(*s_db, row);
        }
    }
    void SetUp() override
    {
        test::PortfolioReportTest<FinancialPlanningTest>::SetUp();
        // The company settings are read through the test's connection, so this follows the base
        // SetUp. TearDown goes the opposite way and clears them before the base closes down.
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::PortfolioReportTest<FinancialPlanningTest>::TearDown();
    }
    // Creates a report with the given periodic list, owned by m_owner, so tests do not delete it.
    // An empty list stands for a first use.
    TQueryReport *planning(const QString &list)
    {
        auto *r = new TQueryReport(SessionContext(), m_conn.get(), &m_owner);
        r->PeriodicText = list;
        return r;
    }

    QObject m_owner;
};

TEST_F(FinancialPlanningTest, ListsBalancesBillsAndPeriodicRowsWithTheRunningBalance)
{
    // The last column carries each amount forward: 1,000 + 50 + 100 - 100 - 200 + 30 - 1,000 =
    // -120. On 10 June the receipt comes before the payments, and the bill to pay before the rent.
    // The supplier's row moves the balance without filling the receipt or payment column.
    TQueryReport *r = planning(kPeriodicList);
    // Date, account, name, amount, receipt, payment, balance.
    EXPECT_EQ(shownRows(*r),
        QStringList({
            "|57200001|Cuenta 57200001|1.000,00|||1.000,00",
            "||| |||1.000,00",
            "01-06-2026|43000001|Efecto 3|50,00|50,00||1.050,00",
            "10-06-2026|43000001|Efecto 1|100,00|100,00||1.150,00",
            "10-06-2026|40000001|Efecto 2|-100,00||100,00|1.050,00",
            "10-06-2026||Alquiler|-200,00||200,00|850,00",
            "15-06-2026||Subvención|30,00|30,00||880,00",
            "20-06-2026|40000001|Proveedor|-1.000,00|||-120,00",
        }));

    // With no bank accounts the balance starts from zero: 50 from bill 3, then 500 from the
    // defaulted bill 5, gives 550. The seven rows are four bills and three periodic rows.
    r->Options()->FindField(QStringLiteral("IncluirImpagados"))->SetValue(true);
    r->Options()->FindField(QStringLiteral("CuentasBancos"))->SetValue(QString());
    const QStringList rows = shownRows(*r);
    ASSERT_EQ(rows.size(), 7); // no balances, no blank line, the defaulted bill
    EXPECT_EQ(rows.value(1), "05-06-2026|43000001|Efecto 5|500,00|500,00||550,00");
}

// A total on the balance column shows the last balance, -120, and not the sum of the column, which
// would be 6,860. The count of 8 includes the blank line after the bank balances.
TEST_F(FinancialPlanningTest, TotalBandsShowTheBalanceReached)
{
    TQueryReport *r = planning(kPeriodicList);
    for (int i = 0; i < r->DesignColumns()->Count(); ++i)
        if (r->DesignColumns()->GetItem(i)->FieldName == QStringLiteral("_Saldo"))
            r->DesignColumns()->GetItem(i)->Total = true;
    r->Options()->FindField(QStringLiteral("SoloTotales"))->SetValue(true);
    EXPECT_EQ(shownRows(*r), QStringList({"B:TOTALES (8)|||||||-120,00"}));
}

// The key of a line is a list of side and number, and the side chooses the window: 1 opens
// TkvCA401 and 0 opens TkvCA601. A key with an empty side, or one that is not a list, opens
// nothing.
TEST_F(FinancialPlanningTest, OnlyBillLinesOpenACard)
{
    TQueryReport *r = planning(kPeriodicList);
    r->DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("1"), QStringLiteral("2")});
    r->DoDrillDown(nullptr, nullptr, QVariantList {QStringLiteral("0"), QStringLiteral("3")});
    r->DoDrillDown(nullptr, nullptr, QVariantList {QString(), QStringLiteral("4")}); // a periodic row
    r->DoDrillDown(nullptr, nullptr, QVariant(QStringLiteral("1")));
    // Four calls, two windows. The size is asserted first because the next lines index the list.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].className + u'=' + opened[0].key.toString(), "TkvCA401=2");
    EXPECT_EQ(opened[1].className + u'=' + opened[1].key.toString(), "TkvCA601=3");
}

TEST_F(FinancialPlanningTest, FirstUseListsTheDefaultsAndEditingStoresTheRows)
{
    TQueryReport *r = planning(QString());
    QStringList defaults;
    // Default rows are recognised by their four-digit accounts; the bank and the bills use eight
    // digits. They are sorted afterwards so that the check does not depend on the report's own
    // order.
    for (const QString &row : shownRows(*r))
        if (row.section(u'|', 1, 1).size() == 4)
            defaults << row.section(u'|', 1, 1);
    defaults.sort();
    EXPECT_EQ(defaults, QStringList({"4650", "4720", "4751", "4760", "4770"}));

    int seen = 0;
    // The callback works on the list as a data set, and the report turns it back into PeriodicText
    // once the edit ends. The count is taken before the append, so it shows the five defaults were
    // offered for editing.
    r->EditPeriodicItems([&seen](TdcPeriodicos &list) {
        seen = list.RecordCount();
        list.DataSet()->Append();
        list.Tipo->setAsInteger(TdcPeriodicos::tpImporteFijo);
        list.Descripcion->setAsString(QStringLiteral("Nóminas"));
        list.PagoCobro->setAsInteger(TdcPeriodicos::pcPago);
        list.Importe->setAsCurrency(Currency::fromInt(900));
        list.Fecha->setAsDateTime(QDateTime(QDate(2026, 7, 1), QTime(0, 0)));
        // Append opens a new record and Post completes it; the fields have to be set between the
        // two.
        list.DataSet()->Post();
    });
    EXPECT_EQ(seen, 5);
    EXPECT_TRUE(r->PeriodicText.contains(QStringLiteral("\"Descripcion\": \"Nóminas\"")))
        << r->PeriodicText.toStdString();

    // A stored text that is no list leaves the defaults; the run goes on.
    r->PeriodicText = QStringLiteral("{ roto");
    // The broken text replaced the edited list, so the added row is gone too: bank balance and
    // blank line, three open bills, five defaults.
    EXPECT_EQ(shownRows(*r).size(), 2 + 3 + 5);
}

} // namespace
} // namespace talvo
