// Many bills at once: the searches of the default search and the bulk
// wizards, and the loops that settle or delete the chosen bills one by one.
#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/BillBulk.h"
#include "treasury/dmEfectos.h"

namespace talvo {
namespace {

// Each test writes known bills straight into the test database, then runs a search or a bulk
// action for company 1 and checks the names, the count or the rows left behind. Setup empties the
// bill table before every test, so numbers can be reused and whole lists compared exactly.
class BillBulkTest : public test::DataConnectionTest<BillBulkTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_bill_bulk")); }

    void SetUp() override
    {
        test::DataConnectionTest<BillBulkTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Efectos"));
        // The company row has to exist before its settings are reloaded. CurrentCompany is then
        // the company that search() hands to both of its query makers.
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
        CurrentCompany = 1;
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<BillBulkTest>::TearDown();
    }

    // The row is taken by value so its document name can be filled in here: number 5 becomes F5.
    // The company is not part of the name, so a bill of company 2 leaking into a result would show
    // up as F7.
    void bill(test::FxBill row)
    {
        row.document = QStringLiteral("F%1").arg(row.number);
        test::writeBill(*s_db, row);
    }

    // One query maker describes the source, column and order, and the other holds the connection
    // and receives the finished query. Ordering by Numero gives the lists a fixed sequence that
    // the tests can compare.
    QStringList search(TBillSearch kind)
    {
        auto *bills = create<TdcEfectos>();
        auto *design = new TfwQueryMaker(CurrentCompany, m_owner.get());
        design->Sources().Add(bills, QStringLiteral("Efectos"));
        design->Cols().Add(QStringLiteral("Efectos"), QStringLiteral("Documento"));
        design->Order().Add(QStringLiteral("Efectos"), QStringLiteral("Numero"));
        auto *run = new TfwQueryMaker(CurrentCompany, m_owner.get());
        run->SetConnection(m_conn.get());
        BuildBillSearch(*run, *design, *bills, kind);
        return test::ColumnValues(run->GetQuery(), QStringLiteral("Documento"));
    }
};

// The default search offers only settled receivables that no bill has
// replaced yet; the wizards see both sides, split by settlement.
TEST_F(BillBulkTest, SearchesKeepTheirFixedFilters)
{
    // Only F1 meets every condition of the default search. F2 is unsettled, F3 is on the other
    // side, F4 has been replaced and F7 belongs to company 2.
    bill({.number = 1, .side = 0, .cancelled = 1, .cancelledOn = QDate(2026, 5, 1)});
    bill({.number = 2, .side = 0});
    bill({.number = 3, .side = 1, .cancelled = 1, .cancelledOn = QDate(2026, 5, 1)});
    bill({.number = 4, .side = 0, .cancelled = 1, .cancelledOn = QDate(2026, 5, 1), .replacedBy = 5});
    bill({.number = 5, .side = 0, .situation = 1});
    bill({.number = 6, .side = 1});
    bill({.company = 2, .number = 7, .side = 0, .cancelled = 1, .cancelledOn = QDate(2026, 5, 1)});

    EXPECT_EQ(search(TBillSearch::Defaultable), QStringList({"F1"}));
    // F5 shows that the situation does not matter here, and F6 that both sides are included.
    EXPECT_EQ(search(TBillSearch::Pending), QStringList({"F2", "F5", "F6"}));
    EXPECT_EQ(search(TBillSearch::Settled), QStringList({"F1", "F3", "F4"}));
}

TEST_F(BillBulkTest, CancellingSettlesEachFoundPendingBillWithoutEntry)
{
    for (int number : {1, 2, 3})
        bill({.number = number, .side = number == 2 ? 1 : 0});
    bill({.number = 4, .side = 0, .cancelled = 1, .cancelledOn = QDate(2026, 5, 1)});
    auto *bills = create<TdcEfectos>();
    QList<int> heard;
    // The list is out of order on purpose. 3 is settled, 99 does not exist, 1 is settled, 4 was
    // settled before and 2 is settled, which gives a count of 3 and callbacks in list order.
    const int count
        = RunBillBulk(*bills, 1, {3, 99, 1, 4, 2}, TBillBulkAction::Cancel, [&heard](int number) { heard << number; });

    EXPECT_EQ(count, 3);
    EXPECT_EQ(heard, QList<int>({3, 1, 2})) << "gone and already settled bills are passed over";
    EXPECT_EQ(BillBulkDoneText(TBillBulkAction::Cancel, count), QStringLiteral("3 Efectos Cancelados"));
    for (int number : {1, 2, 3}) {
        SCOPED_TRACE(number);
        const QVariantMap row = test::readBill(*s_db, 1, number);
        EXPECT_EQ(row.value("Cancelado").toInt(), 1);
        EXPECT_TRUE(row.value("FechaCancel").toDateTime().isValid());
        // A null also reads as 0 here, so this accepts either form of no entry.
        EXPECT_EQ(row.value("CancelacionAsientoNumero").toInt(), 0);
        EXPECT_EQ(row.value("Estado").toInt(), 0) << "nothing else changes";
    }
    EXPECT_EQ(test::readBill(*s_db, 1, 4).value("FechaCancel").toDate(), QDate(2026, 5, 1))
        << "a bill settled meanwhile keeps its own date";
}

TEST_F(BillBulkTest, DeletingRemovesOnlyBillsStillSettled)
{
    for (int number : {1, 2, 3})
        bill({.number = number, .side = 0, .cancelled = 1, .cancelledOn = QDate(2026, 5, 1)});
    bill({.number = 4, .side = 1}); // re-opened by someone since the search
    bill({.company = 2, .number = 1, .side = 0, .cancelled = 1, .cancelledOn = QDate(2026, 5, 1)});
    auto *bills = create<TdcEfectos>();
    // Bills 1 and 3 go, 4 is open again and 77 does not exist, so the count is 2. Bill 2 is
    // settled but not in the list, so it stays: the list decides, not the table.
    const int count = RunBillBulk(*bills, 1, {1, 4, 3, 77}, TBillBulkAction::Delete);

    EXPECT_EQ(count, 2);
    EXPECT_EQ(BillBulkDoneText(TBillBulkAction::Delete, count), QStringLiteral("2 Efectos Borrados"));
    EXPECT_EQ(test::billNumbers(*s_db, 1), QList<int>({2, 4}));
    EXPECT_EQ(test::billNumbers(*s_db, 2), QList<int>({1})) << "another company's bill of that number stays";
}

} // namespace
} // namespace talvo
