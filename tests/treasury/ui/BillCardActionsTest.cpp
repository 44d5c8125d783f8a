// The bill card's actions offscreen: settling a payable and a receivable,
// the bank asked again, re-opening, defaulting, the question before a
// settled or remitted bill is changed and a ledger refusal that leaves
// everything as it was.
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwModuleOpener.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/DeferredSteps.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/BillRoutines.h"
#include "treasury/dmEfectos.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvCA401.h"

namespace talvo {
namespace {

// Runs the step and returns the text of the MessageError that stopped it, or an empty string when
// it ran to its end. Other exceptions pass through and fail the test.
QString cardStop(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

// An invalid QTime makes this midnight of the current day. It is read once at start, so written
// and expected dates agree, and a moment later today compares greater.
const QDateTime kToday(QDate::currentDate(), QTime());

class BillCardActionsTest : public test::AreaWindowTest<BillCardActionsTest, treasury::RegisterTreasuryWindows> {
protected:
    // One database for the suite. Bills, journal and banks are emptied in SetUp because the tests
    // count all the entries there are.
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_bill_card_actions")); }
    void SetUp() override
    {
        test::AreaWindowTest<BillCardActionsTest, treasury::RegisterTreasuryWindows>::SetUp();
        s_db->clearTables({QStringLiteral("Efectos"), QStringLiteral("LDGAsientosLin"),
            QStringLiteral("LDGAsientosCab"), QStringLiteral("LDGEjercicios"), QStringLiteral("Bancos")});
        test::writeSmallChart(*s_db);
        // Adds two account branches level by level, from the short group code down to the
        // eight-digit account. 62600001 is the expense account the default dialog proposes later.
        for (const char *code : {"6", "62", "626", "6260", "62600001", "431", "4310", "43100001"})
            test::writeAccount(*s_db, 1, QString::fromLatin1(code), QStringLiteral("Cuenta"));
        // The year of today's date must exist for the settlements to be posted, and its counter at
        // 0 lets the tests expect entry numbers above 0.
        test::writeFiscalYear(*s_db, {.year = kToday.date().year(), .entryCounter = 0});
        // The bank the dialogs are answered with as B1.
        test::writeBank(*s_db, {});
        // Notes each window instead of opening it. A key that is a list is joined with slashes, so
        // year 2026 and entry 7 give "TkvLDG521 2026/7", while a plain key is written as it is.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            QStringList parts;
            for (const QVariant &v : key.toList())
                parts << v.toString();
            opened << className + u' ' + (parts.isEmpty() ? key.toString() : parts.join(u'/'));
            return QVariant();
        });
    }
    void TearDown() override
    {
        // The function captured this fixture, so the previous one returns before the fixture goes
        // away.
        SetModuleWindowOpener(m_previousOpener);
        test::AreaWindowTest<BillCardActionsTest, treasury::RegisterTreasuryWindows>::TearDown();
    }

    // The side chooses the registered window name, TkvCA601 for 0 and TkvCA401 otherwise. Both are
    // handled through the same C++ class.
    TkvCA401 *card(int side, int number)
    {
        return open<TkvCA401>(side == 0 ? QStringLiteral("TkvCA601") : QStringLiteral("TkvCA401"), number);
    }
    void close(TkvCA401 *w)
    {
        // Some tests leave the bill in Edit on purpose. The edit is dropped first so that the card
        // closes with nothing pending.
        if (w->Bills()->State() != dataset::DataSetState::Browse)
            w->Bills()->Cancel();
        w->CloseModule();
        test::settle();
    }
    // Bank and date are captured by value, because the returned function runs later, when the
    // dialog is up and the arguments are long gone.
    static std::function<void(TkvCA401D *)> settleWith(const QString &bank, const QDateTime &date)
    {
        return [bank, date](TkvCA401D *d) {
            d->SetBanco(bank);
            d->SetFechaPago(date);
            d->Execute();
        };
    }

    // Settles the card's bill through F9 with bank B1 and today's date.
    void settle(TkvCA401 *w)
    {
        // The object has to stay alive until SettleOrReopen returns, since the dialog is opened
        // and answered inside that call.
        const auto answering = test::answerModals<TkvCA401D>({settleWith(QStringLiteral("B1"), kToday)});
        w->SettleOrReopen();
    }
    // Edit through the card: false when it was refused.
    static bool edit(TkvCA401 *w)
    {
        // A refusal may come as an exception or simply leave the dataset out of Edit. Both are
        // reported as false.
        try {
            w->Bills()->Edit();
        } catch (...) {
            return false;
        }
        return w->Bills()->State() == dataset::DataSetState::Edit;
    }

    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

// Two cards on one bill: the one still showing it pending is refused with
// the message, writes nothing and then shows the bill as it is.
TEST_F(BillCardActionsTest, TwoCardsSettleOneBillOnce)
{
    test::writeBill(*s_db, {.number = 1, .side = 0, .invoiceDate = kToday.date(), .dueDate = kToday.date()});
    TkvCA401 *first = card(0, 1);
    // Opened before the first card settles, so it holds the bill as pending when its own turn
    // comes.
    TkvCA401 *second = card(0, 1);
    settle(first);
    QString stop;
    {
        const auto answering = test::answerModals<TkvCA401D>({settleWith(QStringLiteral("B1"), kToday)});
        // The refusal leaves SettleOrReopen as an exception, and cardStop turns it into the text
        // compared below.
        stop = cardStop([second] { second->SettleOrReopen(); });
    }
    EXPECT_EQ(stop, BillChangedText());
    EXPECT_EQ(test::entryStates(*s_db).size(), 1);
    // The second card did not settle anything, so a 1 here can only come from reading the stored
    // bill again.
    EXPECT_EQ(second->Bills()->Cancelado->AsInteger(), 1);
    EXPECT_EQ(second->Bills()->State(), dataset::DataSetState::Browse);
    // The flag must be down after a refused action as well, not only after one that succeeded.
    EXPECT_FALSE(second->Operating());
    close(second);
    close(first);
}

// A settled bill with its entry only points to the entry; F9 again on the
// same bill never settles it twice.
TEST_F(BillCardActionsTest, SettledBillWithEntryOffersTheEntry)
{
    test::writeBill(*s_db, {.number = 1, .side = 0, .invoiceDate = kToday.date(), .dueDate = kToday.date()});
    TkvCA401 *w = card(0, 1);
    settle(w);
    const int entry = test::readBill(*s_db, 1, 1).value("CancelacionAsientoNumero").toInt();
    // Settling already opened the entry once. Emptying the list leaves only what the two questions
    // open.
    opened.clear();
    // One answer for each F9: Enter accepts and opens the entry, Escape declines and opens
    // nothing. That gives two questions but a single opened window.
    boxes.answer({TfwScriptedMessages::enter(), TfwScriptedMessages::escape()});
    w->SettleOrReopen();
    w->SettleOrReopen();
    EXPECT_EQ(boxes.texts(),
        QStringList(2,
            QStringLiteral("Efecto Cobrado/Pagado. Si desea Anular el Cobro o el Pago del efecto debera "
                           "borrar el asiento vinculado. ¿Desea ver el Asiento?")));
    EXPECT_EQ(opened, QStringList({QStringLiteral("TkvLDG521 %1/%2").arg(kToday.date().year()).arg(entry)}));
    EXPECT_EQ(test::entryStates(*s_db).size(), 1);
    close(w);
}

// F9 on a settled bill without entry nor remittance leaves it pending, once
// the user says "Si".
TEST_F(BillCardActionsTest, ReopenAfterTheQuestion)
{
    // Option 0 keeps the bill settled (Cancelado 1), option 1 makes it pending again (0).
    const struct {
        int option;
        int cancelado;
    } cases[] = {{0, 1}, {1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        // Written afresh for each case, so both start from a settled bill. It names no ledger
        // entry, which is why the card offers to re-open it instead of showing an entry.
        test::writeBill(*s_db,
            {.number = 1,
                .side = 1,
                .document = QStringLiteral("P-1"),
                .cancelled = 1,
                .cancelledOn = QDate(2026, 5, 1),
                .state = 3});
        // Requests pile up over the cases, and the count of 1 below is meant for each case alone.
        boxes.optionRequests.clear();
        boxes.answer(TfwScriptedMessages::option(c.option));
        TkvCA401 *w = card(1, 1);
        w->SettleOrReopen();
        ASSERT_EQ(boxes.optionRequests.size(), 1);
        EXPECT_EQ(boxes.optionRequests.at(0).message,
            QStringLiteral("Efecto Contabilizado y Cancelado ¿Desea volverlo ha dejar como Pendiente?"));
        const QVariantMap row = test::readBill(*s_db, 1, 1);
        EXPECT_EQ(row.value("Cancelado").toInt(), c.cancelado);
        // Flag and date go together: the settling date is empty exactly when the bill is pending.
        EXPECT_EQ(row.value("FechaCancel").isNull(), c.cancelado == 0);
        // The action's text follows the new state, so the card must have refreshed itself after
        // the change.
        EXPECT_EQ(w->SettleAction()->text(),
            c.cancelado == 1 ? QStringLiteral("Descancelar") : QStringLiteral("Pagar / Cancelar"));
        close(w);
    }
}

// Changing a remitted or settled bill asks first ("No" preselected); a
// pending one does not.
TEST_F(BillCardActionsTest, ChangingAPostedOrRemittedBillAsksFirst)
{
    // State 2 brings up the wording for a remitted bill, while state 3 with the settled flag
    // brings up the other one.
    test::writeBill(*s_db, {.number = 1, .side = 0, .document = QStringLiteral("R-1"), .state = 2});
    test::writeBill(*s_db,
        {.number = 2,
            .side = 0,
            .document = QStringLiteral("C-2"),
            .cancelled = 1,
            .cancelledOn = QDate(2026, 5, 1),
            .state = 3});
    test::writeBill(*s_db, {.number = 3, .side = 0, .document = QStringLiteral("P-3")});
    // The option is the scripted answer, 0 for "No" and 1 for "Si". With -1 no answer is queued
    // and no question may appear.
    const struct {
        int number;
        int option;
        const char *message;
        bool edits;
    } cases[] = {
        {1, 0, "Efecto Remesado ¿Desea Modificarlo?", false},
        {2, 1, "Efecto Contabilizado y Cancelado ¿Desea Modificarlo?", true},
        {3, -1, "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        boxes.optionRequests.clear();
        if (c.option >= 0)
            boxes.answer(TfwScriptedMessages::option(c.option));
        TkvCA401 *w = card(0, c.number);
        // Whether the edit begins depends on the answer alone: bill 1 is refused by "No", bill 2
        // goes into Edit by "Si".
        EXPECT_EQ(edit(w), c.edits);
        if (c.option < 0) {
            EXPECT_TRUE(boxes.optionRequests.isEmpty());
        } else {
            ASSERT_EQ(boxes.optionRequests.size(), 1);
            const TfwOptionsRequest &asked = boxes.optionRequests.at(0);
            EXPECT_EQ(asked.message, QString::fromUtf8(c.message));
            // The caption names the document and not the bill number, so bill 2 is asked about as
            // "Efecto : C-2".
            EXPECT_EQ(asked.caption, QStringLiteral("Efecto : ") + w->Bills()->Documento->AsString());
            EXPECT_EQ(asked.options, QStringList({"No", "Si"}));
        }
        close(w);
    }
}

// "Impagado" on a collected receivable posts the default and leaves the
// re-opened bill current in the card. The bill's number is far above the
// ones the server gives.
TEST_F(BillCardActionsTest, DefaultLeavesTheNewBillCurrent)
{
    test::writeBill(*s_db, {.number = 900001, .side = 0, .invoiceDate = kToday.date(), .dueDate = kToday.date()});
    TkvCA401 *w = card(0, 900001);
    // The default applies to a collected bill, so it is settled first. That is also what enables
    // the action checked next.
    settle(w);
    ASSERT_TRUE(w->DefaultAction()->isEnabled());
    // Drops the entry window opened by the settlement, so that only the one of the default is left
    // to compare.
    opened.clear();
    {
        // Two answers for one command: the first leaves the bank empty, which brings the message
        // and the dialog again, and the second fills everything in.
        const auto answering = test::answerModals<TkvCA401I>({[](TkvCA401I *d) {
                                                                  d->SetBanco(QString());
                                                                  d->Execute();
                                                              },
            [](TkvCA401I *d) {
                // Checked before anything is set, so this is the account the dialog proposes by
                // itself.
                EXPECT_EQ(d->GetCuentaGastos(), QStringLiteral("62600001"));
                d->SetBanco(QStringLiteral("B1"));
                d->SetFecha(kToday);
                d->SetGastos(Currency::parse(QStringLiteral("6")));
                d->Execute();
            }});
        w->DefaultCurrentBill();
    }
    EXPECT_EQ(boxes.texts(), QStringList({"Debe indicar un \"Banco\" si desea Contabilizar el Efecto"}));
    const QVariantMap old = test::readBill(*s_db, 1, 900001);
    // The two bills point at each other: the old one names its replacement here, and the new one
    // names 900001 in ImpagoAnteriorEfecto.
    const int replacement = old.value("ImpagoNuevoEfecto").toInt();
    // A 0 would mean that no new bill was linked, and the comparisons with the card below would
    // have no meaning.
    ASSERT_GT(replacement, 0);
    EXPECT_NE(replacement, 900001);
    EXPECT_EQ(old.value("Situacion").toInt(), 1);
    // Built from the entry number stored in the old bill, so the window shown and the link kept
    // have to agree.
    EXPECT_EQ(opened,
        QStringList({QStringLiteral("TkvLDG521 %1/%2")
                         .arg(kToday.date().year())
                         .arg(old.value("ImpagoAsientoNumero").toInt())}));
    EXPECT_EQ(w->Bills()->Numero->AsInteger(), replacement);
    EXPECT_EQ(w->Bills()->CALEstado->AsString(), QStringLiteral("IMPAGADO Pendiente"));
    EXPECT_EQ(w->Bills()->ImpagoAnteriorEfecto->AsInteger(), 900001);
    // The current bill is now the pending replacement, and a pending bill cannot be defaulted.
    EXPECT_FALSE(w->DefaultAction()->isEnabled());
    close(w);
}

TEST_F(BillCardActionsTest, SettlePayableAndReceivable)
{
    // Side 1 is the payable with a supplier account, side 0 the receivable with a customer
    // account.
    const struct {
        int side;
        const char *account;
    } cases[] = {{1, "40000001"}, {0, "43000001"}};
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.side);
        // Each case gets its own bill, 1 and then 2, so the second never meets the row settled by
        // the first.
        ++number;
        test::writeBill(*s_db,
            {.number = number,
                .side = c.side,
                .document = QStringLiteral("D-%1").arg(number),
                .account = QString::fromLatin1(c.account),
                .invoiceDate = kToday.date(),
                .dueDate = kToday.date()});
        opened.clear();
        TkvCA401 *w = card(c.side, number);
        // Made anew in each round and released at its end, so every dialog has exactly its own
        // answer waiting.
        const auto answering = test::answerModals<TkvCA401D>({settleWith(QStringLiteral("B1"), kToday)});
        w->SettleOrReopen();
        const QVariantMap row = test::readBill(*s_db, 1, number);
        EXPECT_EQ(row.value("Cancelado").toInt(), 1);
        EXPECT_EQ(row.value("Estado").toInt(), 3);
        EXPECT_EQ(row.value("Banco").toString(), QStringLiteral("B1"));
        EXPECT_EQ(row.value("FechaCobroPago").toDateTime(), kToday);
        // The dialog's date is midnight. A collection keeps it, while a payment takes the current
        // time, for example 10:30 of the same day, and so compares greater.
        if (c.side == 0)
            EXPECT_EQ(row.value("FechaCancel").toDateTime(), kToday) << "a collection is dated by the dialog";
        else
            EXPECT_GT(row.value("FechaCancel").toDateTime(), kToday) << "a payment is dated now";
        const int entry = row.value("CancelacionAsientoNumero").toInt();
        EXPECT_GT(entry, 0);
        // The entry is shown right after settling, under the same number that the bill keeps.
        EXPECT_EQ(opened, QStringList({QStringLiteral("TkvLDG521 %1/%2").arg(kToday.date().year()).arg(entry)}));
        EXPECT_EQ(w->SettleAction()->text(), QStringLiteral("Descancelar"));
        EXPECT_FALSE(w->Operating());
        EXPECT_TRUE(boxes.optionRequests.isEmpty()) << "the card's own changes ask nothing";
        close(w);
    }
    // Nothing is cleared between the rounds, so one entry for each of the two bills must be there
    // at the end.
    EXPECT_EQ(test::entryStates(*s_db).size(), 2);
}

// An empty bank is asked again; cancelling then writes nothing.
TEST_F(BillCardActionsTest, EmptyBankAsksAgain)
{
    test::writeBill(*s_db, {.number = 1, .side = 0, .invoiceDate = kToday.date(), .dueDate = kToday.date()});
    TkvCA401 *w = card(0, 1);
    // The first answer accepts without a bank, the second belongs to the dialog that comes back
    // and cancels it.
    const auto answering = test::answerModals<TkvCA401D>(
        {settleWith(QString(), kToday), [](TkvCA401D *d) { d->CloseWithResult(mrCancel); }});
    w->SettleOrReopen();
    // One text only: the cancelled second dialog adds no message of its own.
    EXPECT_EQ(boxes.texts(), QStringList({"Debe indicar un \"Banco\" para Contabilizar el Efecto"}));
    EXPECT_EQ(test::readBill(*s_db, 1, 900001).value("Cancelado").toInt(), 0);
    // Neither the refused first try nor the cancelled second one may have reached the journal.
    EXPECT_TRUE(test::entryStates(*s_db).isEmpty());
    close(w);
}

// The ledger refuses a date outside every fiscal year: the bill and the
// journal stay as they were, and the card shows the stored bill.
TEST_F(BillCardActionsTest, LedgerRefusalLeavesEverythingAsItWas)
{
    test::writeBill(*s_db, {.number = 1, .side = 1, .account = QStringLiteral("40000001")});
    TkvCA401 *w = card(1, 1);
    const auto answering
        = test::answerModals<TkvCA401D>({settleWith(QStringLiteral("B1"), QDateTime(QDate(2031, 3, 1), QTime()))});
    // Only some text is required, since the wording belongs to the ledger and not to the card.
    EXPECT_FALSE(cardStop([w] { w->SettleOrReopen(); }).isEmpty());
    const QVariantMap row = test::readBill(*s_db, 1, 900001);
    EXPECT_EQ(row.value("Cancelado").toInt(), 0);
    EXPECT_TRUE(row.value("Banco").toString().isEmpty());
    // Nothing of the refused entry may remain in the journal.
    EXPECT_TRUE(test::entryStates(*s_db).isEmpty());
    EXPECT_EQ(w->Bills()->Cancelado->AsInteger(), 0);
    // The card must not stay in Edit with the values of the failed settlement.
    EXPECT_EQ(w->Bills()->State(), dataset::DataSetState::Browse);
    // Checked after an exception on purpose: a flag left up would outlast the action that set it.
    EXPECT_FALSE(w->Operating());
    close(w);
}

} // namespace
} // namespace talvo
