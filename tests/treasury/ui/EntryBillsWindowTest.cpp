// The bills of a journal entry line's account offscreen: the defaults a new
// bill takes from the line and its account, and cancelling or uncancelling
// the current bill.
#include <QAction>
#include <QPointer>

#include "accounting/EntryEditing.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/dmEfectos.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvLDG521E.h"

namespace talvo {
namespace {

using treasury::TkvLDG521E;

// Fixture with two pending bills and one cancelled bill on a customer account. Efectos is emptied
// and refilled before each test, so the cancelling done in one test does not alter the counts in
// another.
class EntryBillsWindowTest
    : public test::AreaWindowTest<EntryBillsWindowTest, talvo::treasury::RegisterTreasuryWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_entry_bills")); }
    void SetUp() override
    {
        AreaWindowTest::SetUp();
        s_db->clearTables({QStringLiteral("Efectos")});
        // The bank account and SWIFT code are set here because a new bill is expected to copy them
        // from its account.
        test::writeBillAccount(*s_db,
            {.account = QStringLiteral("43000001"),
                .title = QStringLiteral("Cliente Uno"),
                .bankAccount = QStringLiteral("ES7620770024003102575766"),
                .swift = QStringLiteral("CAHMESMMXXX")});
        test::writeBill(*s_db, {.number = 1, .document = QStringLiteral("F-1")});
        test::writeBill(*s_db, {.number = 2, .document = QStringLiteral("F-2"), .dueDate = QDate(2026, 5, 1)});
        test::writeBill(
            *s_db, {.number = 3, .document = QStringLiteral("F-3"), .cancelled = 1, .cancelledOn = QDate(2026, 2, 1)});
    }
    // The QPointer turns null if the window is destroyed, so a test can check it instead of
    // holding a dangling pointer. The account passed to open is the one whose bills are listed.
    QPointer<TkvLDG521E> openBills()
    {
        auto *w = open<TkvLDG521E>(QStringLiteral("TkvLDG521E"), QStringLiteral("43000001"));
        return w;
    }
};

TEST_F(EntryBillsWindowTest, FilterAndNewBillDefaults)
{
    QPointer<TkvLDG521E> w = openBills();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Efectos Pendientes de"));
    EXPECT_EQ(w->Bills()->DataSet()->RecordCount(), 2);
    // Mode 0 lists the pending bills, 1 and 2; mode 1 lists the cancelled one, 3. The caption
    // follows the mode.
    w->SetFilterMode(1);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Efectos Cancelados de"));
    EXPECT_EQ(w->Bills()->DataSet()->RecordCount(), 1);
    w->SetFilterMode(0);

    // These stand for the values of the entry line and must be set before NewRow, which fills the
    // new bill from them.
    w->Documento = QStringLiteral("A-7");
    w->Fecha = QDate(2026, 6, 3);
    w->Importe = Currency::parse(QStringLiteral("55.5"));
    w->NewRow();
    TdcEfectos *b = w->Bills();
    EXPECT_EQ(b->Cartera->AsInteger(), 0); // a customer account
    EXPECT_EQ(b->Cuenta->AsString(), QStringLiteral("43000001"));
    EXPECT_EQ(b->CCC->AsString(), QStringLiteral("ES7620770024003102575766"));
    EXPECT_EQ(b->Swift->AsString(), QStringLiteral("CAHMESMMXXX"));
    EXPECT_EQ(b->Documento->AsString(), QStringLiteral("A-7"));
    EXPECT_EQ(b->FechaFra->AsDateTime().date(), QDate(2026, 6, 3));
    EXPECT_EQ(b->ImportePdte->AsCurrency(), Currency::parse(QStringLiteral("55.5")));
    // Drops the new row without posting it, so the window closes with no edit pending.
    b->DataSet()->Cancel();
    w->close();
}

TEST_F(EntryBillsWindowTest, CancelAsksAndUncancelAsksToReopen)
{
    QPointer<TkvLDG521E> w = openBills();
    ASSERT_FALSE(w.isNull());
    // ToggleCancelled acts on the current row, so the position is fixed first.
    w->Bills()->DataSet()->First(); // bill 1
    // The answer is queued before the call because the question is asked inside it. Answering No
    // must leave the bill untouched.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->ToggleCancelled();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("¿Cancelar Efecto?")});
    // The settlement text is joined with "|" and starts with the cancelled flag: "0|" is still
    // pending, "1|" is cancelled.
    EXPECT_TRUE(test::billSettlement(*s_db, 1, 1).startsWith(QStringLiteral("0|")));

    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->ToggleCancelled();
    EXPECT_TRUE(test::billSettlement(*s_db, 1, 1).startsWith(QStringLiteral("1|")));
    EXPECT_TRUE(test::billSettlement(*s_db, 1, 1).endsWith(QStringLiteral("|1")));
    EXPECT_EQ(w->Bills()->Numero->AsInteger(), 2); // the list goes on from the next bill

    // A cancelled bill is set back to pending.
    w->SetFilterMode(1);
    boxes.answer(TfwScriptedMessages::option(1)); // "Si"
    // Reopening asks through an option box, recorded apart from the plain questions. Counting from
    // here proves that this call asked exactly once.
    const int before = boxes.optionRequests.size();
    w->ToggleCancelled();
    EXPECT_EQ(boxes.optionRequests.size(), before + 1);
    EXPECT_TRUE(
        boxes.optionRequests.last().message.contains(QStringLiteral("¿Desea volverlo ha dejar como Pendiente?")));
    w->close();
}

TEST_F(EntryBillsWindowTest, EntryEditorHooksAreInstalled)
{
    // Checks just that both hooks hold a function; neither is called, so no window opens.
    EXPECT_TRUE(bool(EntryBillSelectionWindow()));
    EXPECT_TRUE(bool(EntryAccountBillsWindow()));
}

} // namespace
} // namespace talvo
