// "Cancelar Efectos" and "Borrar Efectos Cancelados" offscreen: the rows
// each offers, the confirmation that is never remembered, the counts and
// the bill card of a row.
#include <QPushButton>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwModuleOpener.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvCA701.h"
#include "treasury/ui/kvCA702.h"

namespace talvo {
namespace {

class BillBulkWindowsTest : public test::AreaWindowTest<BillBulkWindowsTest, treasury::RegisterTreasuryWindows> {
protected:
    // Opened once for the suite. The bills are written again before each test, since one test
    // settles them and another deletes them.
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_bill_bulk_windows")); }
    void SetUp() override
    {
        test::AreaWindowTest<BillBulkWindowsTest, treasury::RegisterTreasuryWindows>::SetUp();
        s_db->clearTables({QStringLiteral("Efectos")});
        const QDate settled(2026, 5, 1);
        // Bills 1, 2 and 5 are pending and 3 and 4 settled, with both sides in each group, so a
        // window that filtered by side or ignored the settled flag would offer a different list.
        test::writeBill(*s_db, {.number = 1, .side = 0});
        test::writeBill(*s_db, {.number = 2, .side = 1});
        test::writeBill(*s_db, {.number = 3, .side = 0, .cancelled = 1, .cancelledOn = settled});
        test::writeBill(*s_db, {.number = 4, .side = 1, .cancelled = 1, .cancelledOn = settled});
        test::writeBill(*s_db, {.number = 5, .side = 0});
        // Replaces the function that opens windows, so a card is noted as "class key" instead of
        // being opened. The previous function is kept for TearDown.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            opened << className + u' ' + key.toString();
            return QVariant();
        });
    }
    void TearDown() override
    {
        // The installed function holds this fixture's pointer, so it has to be taken out before
        // the fixture is destroyed.
        SetModuleWindowOpener(m_previousOpener);
        test::AreaWindowTest<BillBulkWindowsTest, treasury::RegisterTreasuryWindows>::TearDown();
    }

    // Opens the wizard and leaves the filter page with its default values, which brings up the
    // rows to choose from.
    template<class W> W *run(const char *className)
    {
        W *w = open<W>(QString::fromLatin1(className));
        w->NextButton()->click();
        test::settle();
        return w;
    }
    // Read from the query behind the rows page, so it tells what the wizard offers before anything
    // is ticked.
    QStringList numbers(TkvBillBulkWizard *w)
    {
        return test::ColumnValues(w->RunMaker()->GetQuery(), QStringLiteral("Numero"));
    }
    // Every row ticked, the options page with "Confirma" as given, "Finalizar".
    void finish(TkvBillBulkWizard *w, bool confirm)
    {
        // The order follows the pages: rows are ticked first, "Siguiente" leads to the options,
        // and only then is "Confirma" set and the run started.
        w->SelectAll();
        w->NextButton()->click();
        test::settle();
        w->FinishSheet()->FindNode(QStringLiteral("Confirma"))->SetValue(confirm);
        w->FinishButton()->click();
        test::settle();
    }

    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(BillBulkWindowsTest, CancelSettlesTheChosenPendingBillsOfBothSides)
{
    TkvCA702 *w = run<TkvCA702>("TkvCA702");
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Cancelar Efectos"));
    EXPECT_EQ(numbers(w), QStringList({"1", "2", "5"}));

    // The run without confirmation must leave bill 1 pending and stay silent.
    finish(w, false);
    EXPECT_TRUE(boxes.messages.isEmpty()) << "not confirmed: nothing happens";
    EXPECT_EQ(test::readBill(*s_db, 1, 1).value("Cancelado").toInt(), 0);

    // The unconfirmed run did not leave the options page, so one step back returns to the rows,
    // from where finish() can start again.
    w->PriorButton()->click();
    test::settle();
    finish(w, true);
    EXPECT_EQ(boxes.texts(), QStringList({"3 Efectos Cancelados"}));
    // After a run that did its work the wizard is back at its first page, unlike the unconfirmed
    // one.
    EXPECT_EQ(w->CurrentPage(), TfwWizardPage::Filters);
    for (int number : {1, 2, 5}) {
        SCOPED_TRACE(number);
        const QVariantMap row = test::readBill(*s_db, 1, number);
        EXPECT_EQ(row.value("Cancelado").toInt(), 1);
        EXPECT_TRUE(row.value("FechaCancel").toDateTime().isValid());
        // Bulk settling sets flag and date but links no ledger entry. An empty column reads as 0
        // here too.
        EXPECT_EQ(row.value("CancelacionAsientoNumero").toInt(), 0);
    }
    w->CloseModule();
    test::settle();
}

TEST_F(BillBulkWindowsTest, DeleteRemovesTheChosenSettledBills)
{
    TkvCA701 *w = run<TkvCA701>("TkvCA701");
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Borrar Efectos Cancelados"));
    EXPECT_EQ(numbers(w), QStringList({"3", "4"}));
    finish(w, true);
    EXPECT_EQ(boxes.texts(), QStringList({"2 Efectos Borrados"}));
    // The pending bills survive although every offered row was ticked, because they were never
    // among the rows.
    EXPECT_EQ(test::billNumbers(*s_db), QList<int>({1, 2, 5}));
    w->CloseModule();
    test::settle();
}

// The confirmation is off again whenever the user's values come back,
// however the last run ended.
TEST_F(BillBulkWindowsTest, ConfirmationIsNeverRemembered)
{
    TkvCA702 *w = run<TkvCA702>("TkvCA702");
    // A confirmed run leaves the value on, which is the state that must not come back later.
    finish(w, true);
    EXPECT_TRUE(w->Confirmed()) << "the run's own value";
    w->RestoreUserValues();
    EXPECT_FALSE(w->Confirmed());
    // Switched on again just before closing, so a window that saved it on closing would be caught
    // by the next opening.
    w->SetConfirmed(true);
    w->CloseModule();
    test::settle();

    TkvCA702 *again = open<TkvCA702>(QStringLiteral("TkvCA702"));
    EXPECT_FALSE(again->Confirmed());
    again->CloseModule();
    test::settle();
}

TEST_F(BillBulkWindowsTest, DetailOpensTheCardOfTheRowsSide)
{
    TkvCA702 *w = run<TkvCA702>("TkvCA702");
    // Record numbers start at 1. Row 1 is bill 1 of side 0 and opens TkvCA601, row 2 is bill 2 of
    // side 1 and opens TkvCA401.
    for (int row : {1, 2}) {
        w->RunMaker()->GetQuery()->setRecNo(row);
        w->DetailButton()->click();
        test::settle();
    }
    EXPECT_EQ(opened, QStringList({"TkvCA601 1", "TkvCA401 2"}));
    w->CloseModule();
    test::settle();
}

} // namespace
} // namespace talvo
