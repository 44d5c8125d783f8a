// The bank reconciliation card offscreen: both views laid out side by side
// on the bank of its key, Ctrl + clicks in the grids turned into a match
// proposal, F10 writing the pairs, a pair write that fails shown as an
// error, and the entry window's searches.
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwGrids.h"
#include "masterdata/dmBancos.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "accounting/ui/kvLDG521.h"
#include "accounting/ui/kvLDG521D.h"
#include "tests/support/data/ConnectionBuilders.h"
#include "tests/support/BankStatementBuilders.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/TreasuryServices.h"
#include "treasury/BankReconciliation.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvLDG550.h"
#include "treasury/ui/kvLDG550M.h"

namespace talvo {
namespace {

using treasury::TkvLDG550;

// Drives the card and the entry window as a user would, with mouse events, actions and modal
// dialogs, and then checks the pairs and entries in the database. Windows that run modally block
// the test, so whatever must happen inside them is scheduled beforehand with the polling helpers.
class BankReconciliationWindowTest
    : public test::AreaWindowTest<BankReconciliationWindowTest, treasury::RegisterTreasuryWindows> {
protected:
    static void SetUpTestSuite()
    {
        // The entry card and the duplicate dialog the entry window opens.
        RegisterEntryWindows();
        OpenAreaDatabase(QStringLiteral("tr_bankrec_windows"));
    }
    void SetUp() override
    {
        test::AreaWindowTest<BankReconciliationWindowTest, treasury::RegisterTreasuryWindows>::SetUp();
        // Statement lines and entries are cleared for each test, because both the match proposals
        // and the search for models look at whatever the tables hold.
        test::clearStatementLines(*s_db);
        test::clearJournalEntries(*s_db);
        // The entries written by these tests are all of 2026, so that fiscal year has to exist.
        test::writeFiscalYear(*s_db, test::FxFiscalYear {.year = 2026});
        test::writeSmallChart(*s_db);
        test::writeBank(*s_db, test::FxBank {});
    }
    void TearDown() override
    {
        // The hook sits in a shared service table and would otherwise fire in the tests that
        // follow.
        TreasuryServices::Replace(&TTreasuryServices::beforePairPost, nullptr, "beforePairPost");
        test::AreaWindowTest<BankReconciliationWindowTest, treasury::RegisterTreasuryWindows>::TearDown();
    }

    // Writes an entry with a single line, on the bank's ledger account. There is no counterpart
    // because the matching here needs just the bank's line, which gets line number 1.
    static void journal(int number, const QDate &date, const QString &sign, const QString &amount)
    {
        test::FxJournalEntry entry;
        entry.year = 2026;
        entry.number = number;
        entry.date = date;
        entry.month = date.month();
        entry.lines = {{QStringLiteral("57200001"), sign, amount}};
        test::writeJournalEntry(*s_db, entry);
    }

    // A bank charge "D" of 12.50 with the codes 04 and 123 (or `commonCode`).
    static int fee(const QDate &date, const QString &conceptText, const QString &commonCode = QStringLiteral("04"))
    {
        // Returns the number of the new statement line, which is the key the entry window is
        // opened with.
        return test::writeStatementLine(*s_db,
            {.date = date,
                .sign = QStringLiteral("D"),
                .amount = QStringLiteral("12.5"),
                .conceptText = conceptText,
                .commonCode = commonCode});
    }
    // A fee of 5 February reconciled with the bank line (1) of entry 1,
    // whose line 2 is its counterpart; its NumOperacion.
    static int reconciledFee(const QString &conceptText)
    {
        const int model = fee(QDate(2026, 2, 5), conceptText);
        test::FxJournalEntry entry;
        entry.year = 2026;
        entry.number = 1;
        entry.date = QDate(2026, 2, 5);
        entry.month = 2;
        // The signs mirror each other: the bank's "D" for the fee stands against an "H" on the
        // bank's account in the ledger. The second line balances the entry and is what a copy can
        // take over.
        entry.lines = {{QStringLiteral("57200001"), QStringLiteral("H"), QStringLiteral("12.5")},
            {QStringLiteral("40000001"), QStringLiteral("D"), QStringLiteral("12.5")}};
        test::writeJournalEntry(*s_db, entry);
        // A pair names the statement line and then the journal line by year, entry and line
        // number, here 2026, 1, 1. This link is what makes the old fee a model for a new one.
        test::writeReconciliationPair(*s_db, model, 2026, 1, 1);
        return model;
    }

    // A Ctrl + click (or a plain one) on a grid row, as the mouse gives it.
    static void click(TfwDBGrid *grid, int row, bool ctrl)
    {
        // Column 1 only serves to find a spot inside the row; the row is what gets selected.
        const QModelIndex index = grid->model()->index(row, 1);
        const QPoint at = grid->visualRect(index).center();
        const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        // visualRect gives viewport coordinates, so the events go to the viewport and not to the
        // grid itself.
        QMouseEvent press(
            QEvent::MouseButtonPress, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(grid->viewport(), &press);
        // On a release the button is already up, hence NoButton as the state while LeftButton
        // still names the one that changed.
        QMouseEvent release(
            QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, mods);
        QCoreApplication::sendEvent(grid->viewport(), &release);
        // Lets queued work finish, so a caller can check the selection right after the click.
        test::settle();
    }

    // Closes the first module window of class W that shows, with `result`;
    // the names of the windows closed so.
    template<class W> static std::shared_ptr<QStringList> closeWhenShown(QObject *context, int result)
    {
        // Shared with the timer's handler, as the list is filled after this function has returned.
        // The caller reads it when the modal call is over.
        auto closed = std::make_shared<QStringList>();
        // Start the poll before opening the modal window: the test is then stuck in that call, and
        // the timer still fires from the window's own event loop. It ends with `context` at the
        // latest.
        auto *poll = new QTimer(context);
        auto ticks = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, context, [closed, poll, ticks, result] {
            // 2400 ticks of 5 ms are about 12 seconds. After that, each form still in a modal loop
            // is cancelled, so the test fails on its checks instead of hanging.
            if (++*ticks > 2400) {
                // Never wait for ever: whatever still runs modally goes.
                poll->stop();
                for (QWidget *widget : QApplication::allWidgets())
                    if (auto *form = qobject_cast<TfwModuleForm *>(widget); form && form->ModalLoop())
                        form->CloseWithResult(mrCancel);
                return;
            }
            for (QWidget *widget : QApplication::allWidgets()) {
                auto *w = qobject_cast<W *>(widget);
                if (!w || !w->isVisible())
                    continue;
                // The first time the window is seen its name is noted and it is asked to close. If
                // a later tick still finds it visible, the close was held up and the window is
                // freed.
                if (closed->isEmpty()) {
                    *closed << QString::fromLatin1(W::staticMetaObject.className());
                    w->SetModalResult(result);
                    w->CloseWithResult(result);
                } else {
                    // A card that will not close on its own (a question
                    // answered with Esc) is freed.
                    poll->stop();
                    w->Free();
                }
                // Closing may destroy widgets, and the list being walked was taken before that, so
                // the loop is left at once.
                return;
            }
            // Reached when no W is visible. Before the first sighting the poll goes on; afterwards
            // the window has gone and the work is done.
            if (!closed->isEmpty())
                poll->stop();
        });
        poll->start(5);
        return closed;
    }

    // Presses "Aceptar" of the first duplicate dialog that shows.
    static void acceptDuplicateWhenShown(QObject *context)
    {
        auto *poll = new QTimer(context);
        QObject::connect(poll, &QTimer::timeout, context, [poll] {
            for (QWidget *widget : QApplication::allWidgets())
                if (auto *dialog = qobject_cast<TkvLDG521D *>(widget); dialog && dialog->isVisible()) {
                    // Stopped before the click, because the click can open the next modal window,
                    // and the timer would go on firing inside it.
                    poll->stop();
                    if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("btnOk")))
                        ok->click();
                    return;
                }
        });
        poll->start(5);
    }

    // Finds an action by its exact text, which is also the case for "Siguiente >>"; gives null if
    // there is none.
    static QAction *action(QWidget *w, const QString &caption)
    {
        for (QAction *a : w->findChildren<QAction *>())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
};

TEST_F(BankReconciliationWindowTest, ClicksProposeAMatchAndF10WritesThePairs)
{
    // Neither line equals the journal amount alone; only 100 + 50 = 150 does, so the proposal must
    // come from the sum of the selection.
    const int a = test::writeStatementLine(*s_db, {.date = QDate(2026, 3, 5), .amount = QStringLiteral("100")});
    const int b = test::writeStatementLine(*s_db, {.date = QDate(2026, 3, 5), .amount = QStringLiteral("50")});
    journal(1, QDate(2026, 3, 6), QStringLiteral("D"), QStringLiteral("150"));
    auto *card = open<TkvLDG550>(QStringLiteral("TkvLDG550"), QStringLiteral("B1"));
    ASSERT_NE(card->BankView(), nullptr);
    ASSERT_NE(card->LedgerView(), nullptr);
    ASSERT_EQ(card->BankView()->Rows()->RecordCount(), 2);
    ASSERT_EQ(card->LedgerView()->Rows()->RecordCount(), 1);

    // 100 + 50 selected on the bank side propose the 150 journal line.
    click(card->BankView()->Grid(), 0, true);
    // Ctrl keeps the first line selected and adds this one.
    click(card->BankView()->Grid(), 1, true);
    EXPECT_EQ(card->Reconciliation()->BankView().Selection().size(), 2);
    // The journal line was not clicked: the reconciliation proposed row 0 itself, and the grid
    // check that follows shows that the proposal reached the screen.
    EXPECT_EQ(card->Reconciliation()->LedgerView().Selection(), QList<int> {0});
    EXPECT_EQ(card->LedgerView()->Grid()->SelectedRows()->Count(), 1);

    QAction *manual = action(card, QStringLiteral("Manual"));
    ASSERT_NE(manual, nullptr);
    EXPECT_EQ(manual->shortcut(), QKeySequence(QStringLiteral("F10")));
    manual->trigger();
    test::settle();
    EXPECT_EQ(test::reconciliationPairs(*s_db),
        (QStringList {QStringLiteral("%1|2026|1|1").arg(a), QStringLiteral("%1|2026|1|1").arg(b)}));
    // Once written, the pairs leave no selection behind that a second F10 could act on.
    EXPECT_EQ(card->BankView()->Grid()->SelectedRows()->Count(), 0);
    EXPECT_TRUE(boxes.messages.isEmpty());

    // A plain click on a reconciled line shows nothing selected; a Ctrl +
    // click selects its whole group.
    click(card->BankView()->Grid(), 0, true);
    // One click on row 0 now brings in the other bank line and the shared journal line, because
    // the pairs tie all three together.
    EXPECT_EQ(card->Reconciliation()->BankView().Selection().size(), 2);
    EXPECT_EQ(card->Reconciliation()->LedgerView().Selection().size(), 1);
    card->Free();
}

TEST_F(BankReconciliationWindowTest, AFailedPairWriteIsShownAsAnError)
{
    const int a = test::writeStatementLine(*s_db, {.date = QDate(2026, 3, 5), .amount = QStringLiteral("100")});
    journal(1, QDate(2026, 3, 5), QStringLiteral("D"), QStringLiteral("100"));
    auto *card = open<TkvLDG550>(QStringLiteral("TkvLDG550"), QStringLiteral("B1"));
    // Just before the card posts its pair, the hook writes the same pair over the same connection,
    // so the card's own write fails as a duplicate.
    TreasuryServices::Replace(
        &TTreasuryServices::beforePairPost,
        [a](TfwConnection &connection, int) { test::writeReconciliationPairOn(connection, a, 2026, 1, 1); },
        "beforePairPost");
    click(card->BankView()->Grid(), 0, true);
    // Without a proposed journal line there would be no pair to write, and the failure would never
    // be reached.
    ASSERT_EQ(card->Reconciliation()->LedgerView().Selection().size(), 1);
    // The answer is queued first, since the error box is raised inside ReconcileManual.
    boxes.answer(TfwScriptedMessages::enter());
    card->ReconcileManual();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().type, mtError);
    // The hook's own pair is gone too: it was written on the card's connection, and the failed
    // post took it back along with the rest.
    EXPECT_TRUE(test::reconciliationPairs(*s_db).isEmpty());
    card->Free();
}

TEST_F(BankReconciliationWindowTest, AnUnknownTypedCodeKeepsTheBank)
{
    auto *card = open<TkvLDG550>(QStringLiteral("TkvLDG550"), QStringLiteral("B1"));
    boxes.answer(TfwScriptedMessages::enter());
    // The data set is put in edit state first, as it is when a user types over the code.
    card->Banks()->DataSet()->Edit();
    card->TypedCode(QStringLiteral("ZZ"));
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().text, QStringLiteral("Banco Inexistente: ZZ"));
    // The message is not enough; the reconciliation must still work on B1 after the rejected code.
    EXPECT_EQ(card->Reconciliation()->Bank(), QStringLiteral("B1"));
    card->Free();
}

TEST_F(BankReconciliationWindowTest, EntryWindowListsTheModelsOfItsLine)
{
    // The model shares its concept text and codes with the new line and differs in date, February
    // against March.
    const int model = reconciledFee(QStringLiteral("COMISION MANTENIMIENTO"));
    const int line = fee(QDate(2026, 3, 5), QStringLiteral("COMISION MANTENIMIENTO"));
    auto *w = open<treasury::TkvLDG550M>(QStringLiteral("TkvLDG550M"), line);
    // Step 1 already finds something, so the window stays open with a list instead of going on to
    // a new entry.
    EXPECT_EQ(w->FoundStep(), 1);
    dataset::DataSet *rows = w->GetGridDataSet();
    // One row: the new line is not reconciled and does not offer itself as a model.
    ASSERT_EQ(rows->RecordCount(), 1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("NumOperacion"))->AsInteger(), model);
    // The grid joins bank and ledger data, so the labels have to say which side a column comes
    // from.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ConceptoOperacion"))->DisplayLabel(), QStringLiteral("Concepto Banco"));
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Importe"))->DisplayLabel(), QStringLiteral("Importe Contable"));
    w->Free();
}

TEST_F(BankReconciliationWindowTest, WithoutModelsTheEntryWindowPostsTheLineAndClosesWithOk)
{
    // No reconciled fee is written here, so there is no model to offer and the window goes
    // straight to the entry card.
    const int line = fee(QDate(2026, 3, 5), QStringLiteral("COMISION"), QStringLiteral("17"));
    const test::DeferredContext context = test::NewDeferredContext();
    // Must be in place before ShowModuleModal, which does not return until the entry card has been
    // closed.
    const auto closed = closeWhenShown<TkvLDG521>(context.get(), mrOk);
    // Created by hand instead of through open(), because the test needs the result of the modal
    // call and has to set the key and the account before the window shows.
    auto *w = static_cast<treasury::TkvLDG550M *>(CreateModule(QStringLiteral("TkvLDG550M")));
    w->Link()->KeyValue = line;
    w->BankAccount = QStringLiteral("57200001");
    // The window may be gone when the modal call returns; the guarded pointer turns null in that
    // case and the Free at the end is skipped.
    QPointer<treasury::TkvLDG550M> window(w);
    const int result = w->ShowModuleModal();
    // If it fails, the texts of the message boxes say what stopped the posting.
    EXPECT_EQ(result, mrOk) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(*closed, QStringList {QStringLiteral("talvo::TkvLDG521")});
    const QStringList numbers = test::journalEntryNumbers(*s_db, 2026);
    ASSERT_EQ(numbers.size(), 1);
    const QStringList lines = test::journalEntryLines(*s_db, 2026, numbers.first().toInt());
    ASSERT_EQ(lines.size(), 1);
    // The statement's "D" of 12.5 becomes an "H" of 12.50 on the bank's account. The card is
    // accepted as it opens, so the entry holds just this line.
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("|57200001|H|12.50"))) << lines.first().toStdString();
    if (window)
        window->Free();
}

TEST_F(BankReconciliationWindowTest, CancellingTheDuplicateDialogCreatesNothing)
{
    reconciledFee(QStringLiteral("COMISION"));
    const int line = fee(QDate(2026, 3, 5), QStringLiteral("COMISION"));
    auto *w = open<treasury::TkvLDG550M>(QStringLiteral("TkvLDG550M"), line);
    // The model must be listed first, as "Siguiente >>" then offers to duplicate its entry.
    ASSERT_EQ(w->FoundStep(), 1);
    const test::DeferredContext context = test::NewDeferredContext();
    const auto closed = closeWhenShown<TkvLDG521D>(context.get(), mrCancel);
    QAction *next = action(w, QStringLiteral("Siguiente >>"));
    ASSERT_NE(next, nullptr);
    next->trigger();
    test::settle();
    EXPECT_EQ(*closed, QStringList {QStringLiteral("talvo::TkvLDG521D")});
    // Cancelling leads back to the list, so the user can pick again; the only entry is still
    // number 1, the model's.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(test::journalEntryNumbers(*s_db, 2026), QStringList {QStringLiteral("1")});
    w->Free();
}

TEST_F(BankReconciliationWindowTest, CreatingFromAModelCopiesItsEntryOnTheLinesDate)
{
    reconciledFee(QStringLiteral("COMISION"));
    const int line = fee(QDate(2026, 3, 5), QStringLiteral("COMISION"));
    auto *w = open<treasury::TkvLDG550M>(QStringLiteral("TkvLDG550M"), line);
    ASSERT_EQ(w->FoundStep(), 1);
    const test::DeferredContext context = test::NewDeferredContext();
    // Two polls wait for two windows in a row: this one accepts the duplicate dialog, and the next
    // closes the entry card that opens on the copy.
    acceptDuplicateWhenShown(context.get());
    const auto closed = closeWhenShown<TkvLDG521>(context.get(), mrOk);
    action(w, QStringLiteral("Siguiente >>"))->trigger();
    // The trigger ran both modal windows to their end, so the result is already set here.
    EXPECT_EQ(w->ModalResult(), mrOk) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(*closed, QStringList {QStringLiteral("talvo::TkvLDG521")});
    const QStringList numbers = test::journalEntryNumbers(*s_db, 2026);
    ASSERT_EQ(numbers.size(), 2);
    // The copy takes over both lines with their accounts, signs and amounts, including the
    // counterpart 40000001, which the bank line alone could not supply.
    EXPECT_EQ(test::journalEntryLines(*s_db, 2026, numbers.last().toInt()),
        (QStringList {QStringLiteral("1|57200001|H|12.50"), QStringLiteral("2|40000001|D|12.50")}));
    test::settle();
}

} // namespace
} // namespace talvo
