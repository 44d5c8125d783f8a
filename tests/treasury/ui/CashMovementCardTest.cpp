// The collection and payment cards offscreen: bills settled with cash and
// card lines (change given back, too little or too much tendered, one
// account only), the desk's first count, the account and limit rules of the
// grids, the numbers given back, a posting desk's entry and bills (and a bill
// changed meanwhile), the bill finder, the movement search by kind and the
// printout's copies.
#include <QAction>
#include <QLineEdit>

#include "framework/data/fwExceptions.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/CashDeskBuilders.h"
#include "tests/support/CashMovementBuilders.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/RecordedWindowOpens.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/CashDeskPosting.h"
#include "treasury/CashSettlement.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"
#include "treasury/kvCaja.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvCA644.h"
#include "treasury/ui/kvCX010.h"
#include "treasury/ui/kvCX015.h"

namespace talvo {
namespace {

// The fiscal year, the first count and the entries of these tests take their year from here.
const int kMovementYear = QDate::currentDate().year();

// Fixture of the collection and payment card tests. A typical test writes bills, opens a card,
// saves a movement to get its number, adds bill lines and payment lines, registers, and then
// compares the stored rows.
class CashMovementCardTest : public test::AreaWindowTest<CashMovementCardTest, treasury::RegisterTreasuryWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_cash_movement_card")); }
    void SetUp() override
    {
        test::AreaWindowTest<CashMovementCardTest, treasury::RegisterTreasuryWindows>::SetUp();
        test::clearCashDesks(*s_db);
        // Bills are emptied along with the ledger and the counters, so bill numbers can be reused
        // and movement numbers start at 000000001.
        s_db->clearTables(
            {QStringLiteral("Efectos"), QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
                QStringLiteral("LDGEjercicios"), QStringLiteral("Contadores"), QStringLiteral("_Modules")});
        test::writeSmallChart(*s_db);
        std::vector<test::FxAccount> accounts;
        // The 43 accounts are the ones a collection expects and 40000001 is the one a payment
        // expects. 57000001 is the desk's cash account and 57201001 the card method's.
        for (const char *code : {"570", "5700", "57000001", "57201001", "43000001", "43000002", "40000001"})
            accounts.push_back({.code = QLatin1String(code), .title = QStringLiteral("Cuenta ") + QLatin1String(code)});
        test::writeAccounts(*s_db, accounts);
        test::writeFiscalYear(*s_db, {.year = kMovementYear, .entryCounter = 0});
        test::writeCashDesk(*s_db, {});
        test::writeCashMethod(*s_db, QStringLiteral("EFECTIVO"), kFormaPagoEfectivo);
        test::writeCashMethod(*s_db, QStringLiteral("TARJETA"), kFormaPagoTarjeta, QStringLiteral("57201001"));
    }

    static void firstCount()
    {
        // A registered count from the start of the year; a new movement cannot take the desk
        // without one.
        test::writeCashCount(
            *s_db, {.numero = QStringLiteral("A0"), .at = QDateTime(QDate(kMovementYear, 1, 1), QTime(9, 0))});
    }

    // Writes an open bill with document F-number. Side 0 is a bill to collect and 1 a bill to pay;
    // a bill to pay needs its account passed too, since the default is a customer's.
    static void bill(int number, const char *amount, const char *account = "43000001", int side = 0)
    {
        test::FxBill row;
        row.number = number;
        row.side = side;
        row.document = QStringLiteral("F-%1").arg(number);
        row.account = QLatin1String(account);
        row.name = QStringLiteral("Cliente %1").arg(number);
        row.amount = QLatin1String(amount);
        test::writeBill(*s_db, row);
    }

    // A new movement of the card with a comment, saved (and so numbered).
    static QString newMovement(TkvCX010 *card)
    {
        // The append proposes the only desk, so a comment is enough to save. The bill and payment
        // lines are added after this, once the movement has its number.
        card->AppendMainRecord();
        card->Movimiento()->Comentario->setAsString(QStringLiteral("Mostrador"));
        card->SaveChanges();
        return card->Movimiento()->Numero->AsString();
    }

    // AddBillLine stores its line with the bill's whole pending amount; a test that settles less
    // edits the line afterwards.
    static void addBills(TkvCX010 *card, std::initializer_list<int> bills)
    {
        for (int efecto : bills)
            card->DocumentsWindow()->AddBillLine(efecto);
    }

    // A new line proposes the amount left to settle, so the amount is set last and replaces the
    // proposal.
    static void pay(TkvCX010 *card, const char *method, const char *amount)
    {
        TdcCajasMovimientosFormasPago *lines = card->PaymentsWindow()->Lines();
        lines->Append();
        lines->FormaPago->setAsString(QLatin1String(method));
        lines->Importe->setAsCurrency(Currency::parse(QLatin1String(amount)));
        lines->Post();
    }

    // Returns just the messages of this registration. An empty list means nothing was asked or
    // refused.
    QStringList registerCard(TkvCX010 *card)
    {
        boxes.messages.clear();
        card->RegisterAction()->trigger();
        return boxes.texts();
    }

    // Reads one of the card's running figures, such as Cambio, as text with two decimals.
    static QString variable(TkvCX010 *card, const char *name)
    {
        return card->Variables()->FieldByName(QLatin1String(name))->AsCurrency().toString(2);
    }

    // Answers the question about an unregistered movement: mrYes deletes it, mrNo keeps it. The
    // answer is queued first because the question comes up during the close.
    void close(TfwModuleDBForm *card, int anular)
    {
        boxes.answer(TfwScriptedMessages::result(anular));
        card->CancelChanges();
        card->CloseModule();
        test::settle();
    }

    // Tells three endings apart: a refusal gives its text, a silent abort gives "<abort>", and a
    // step that ran through gives an empty string.
    static QString stopOf(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const MessageError &e) {
            return e.message();
        } catch (const EAbort &) {
            return QStringLiteral("<abort>");
        }
        return QString();
    }

    // Empties what a case of a table wrote.
    static void clearMovements()
    {
        // Desks, methods and counts stay, so the first count of the test still holds for the next
        // case. With the counters emptied, that case gets 000000001 again.
        s_db->clearTables({QStringLiteral("CajasMovimientos"), QStringLiteral("CajasMovimientosDocumentos"),
            QStringLiteral("CajasMovimientosFormasPago"), QStringLiteral("Efectos"), QStringLiteral("Contadores"),
            QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab")});
        test::writeFiscalYear(*s_db, {.year = kMovementYear, .entryCounter = 0});
    }
};

// ---- settling bills

TEST_F(CashMovementCardTest, CashTenderedAgainstTwoBills)
{
    firstCount();
    const QString shortText = CashSettlementShortText();
    // The bills add up to 40 + 60 = 100. With 120 tendered the change is 20 and the stored line is
    // cut to 100, what the desk really keeps; with 80 the change is -20, the registration is
    // refused and the line stays at 80.
    const struct {
        const char *tendered;
        const char *cambio;
        bool registers;
        const char *line; // the cash line as stored afterwards
    } cases[] = {
        {"100", "0.00", true, "100"},
        {"120", "20.00", true, "100"}, // the change goes back to the customer
        {"80", "-20.00", false, "80"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tendered);
        test::writeFiscalYear(*s_db, {.year = kMovementYear, .entryCounter = 0});
        bill(1, "40");
        bill(2, "60");
        auto *card = open<TkvCX011>(QStringLiteral("TkvCX011"));
        ASSERT_NE(card->DocumentsWindow(), nullptr);
        ASSERT_NE(card->PaymentsWindow(), nullptr);
        const QString numero = newMovement(card);
        EXPECT_EQ(numero, QStringLiteral("000000001"));
        // The cash account comes from the proposed desk, and the cash line checked below is stored
        // with it.
        EXPECT_EQ(card->Movimiento()->CuentaCaja->AsString(), QStringLiteral("57000001"));
        addBills(card, {1, 2});
        pay(card, "EFECTIVO", c.tendered);
        EXPECT_EQ(variable(card, "ImporteTotal"), QStringLiteral("100.00"));
        EXPECT_EQ(variable(card, "Cambio"), QLatin1String(c.cambio));
        const QStringList texts = registerCard(card);
        const QString line
            = numero + QStringLiteral("|EFECTIVO|0|") + QLatin1String(c.line) + QStringLiteral("|57000001");
        // Checked for refused cases too: the line is reduced by a registration that goes through,
        // not while it is being typed.
        EXPECT_EQ(test::cashLineRows(*s_db), QStringList {line});
        if (c.registers) {
            EXPECT_TRUE(texts.isEmpty()) << texts.join(u'|').toStdString();
            EXPECT_TRUE(test::cashMovementRows(*s_db).value(0).startsWith(numero + QStringLiteral("|0|1|C1|")));
            // Both bills are settled in full: the amounts stay at 40 and 60, and the last two
            // fields go from 0 and 0 to 1 and 3.
            EXPECT_EQ(test::billPendingRows(*s_db), QStringList({"1|40|1|3", "2|60|1|3"}));
            // The card goes on with the next movement.
            EXPECT_EQ(card->Movimiento()->State(), dataset::DataSetState::Insert);
        } else {
            EXPECT_EQ(texts, QStringList {shortText});
            // Kind 0 is a collection and state 0 unregistered: the refused movement is still there
            // to be completed.
            EXPECT_TRUE(test::cashMovementRows(*s_db).value(0).startsWith(numero + QStringLiteral("|0|0|C1|")));
            EXPECT_EQ(test::billPendingRows(*s_db), QStringList({"1|40|0|0", "2|60|0|0"}));
        }
        close(card, mrNo);
        clearMovements();
    }
}

TEST_F(CashMovementCardTest, RegistrationRefusals)
{
    firstCount();
    // Each case fills the movement in a way that breaks one rule and names the text expected. The
    // bills are 40 and 60 on one account and 50 on another.
    const struct {
        const char *name;
        std::function<void(TkvCX010 *)> fill;
        QString text;
    } cases[] = {
        {"cash 60 and card 60 for 100",
            [](TkvCX010 *card) {
                // 60 + 60 = 120 against 100. The same 120 tendered entirely in cash gives 20 back,
                // but with a card line in the payment it is refused.
                addBills(card, {1, 2});
                pay(card, "EFECTIVO", "60");
                pay(card, "TARJETA", "60");
            },
            CashSettlementOverText()},
        {"bills of two accounts",
            [](TkvCX010 *card) {
                // 40 + 50 = 90 is paid exactly, so the two different accounts are the one thing
                // wrong.
                addBills(card, {1, 3});
                pay(card, "EFECTIVO", "90");
            },
            CashSettlementAccountsText()},
        {"no documents", [](TkvCX010 *card) { pay(card, "EFECTIVO", "10"); }, CashSettlementNoLinesText()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bill(1, "40");
        bill(2, "60");
        bill(3, "50", "43000002");
        auto *card = open<TkvCX011>(QStringLiteral("TkvCX011"));
        const QString numero = newMovement(card);
        c.fill(card);
        // Taken before registering, so the comparison afterwards shows that a refusal leaves the
        // payment lines as they were.
        const QStringList lines = test::cashLineRows(*s_db);
        EXPECT_EQ(registerCard(card), QStringList {c.text});
        EXPECT_TRUE(test::cashMovementRows(*s_db).value(0).startsWith(numero + QStringLiteral("|0|0|")));
        EXPECT_EQ(test::cashLineRows(*s_db), lines);
        EXPECT_EQ(test::billPendingRows(*s_db), QStringList({"1|40|0|0", "2|60|0|0", "3|50|0|0"}));
        close(card, mrNo);
        clearMovements();
    }
}

TEST_F(CashMovementCardTest, ADeskWithoutARegisteredCountAsksAndWritesNothing)
{
    auto *card = open<TkvCX011>(QStringLiteral("TkvCX011"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    // The append proposes C1 and so raises the question; No leaves the movement without a desk.
    // Neither a movement nor a count is written.
    card->AppendMainRecord();
    EXPECT_EQ(boxes.texts(), QStringList {CashDeskNoFirstCountText(QStringLiteral("C1"))});
    EXPECT_TRUE(card->Movimiento()->Caja->AsString().isEmpty());
    card->CancelChanges();
    EXPECT_TRUE(test::cashMovementRows(*s_db).isEmpty());
    EXPECT_TRUE(test::cashCountRows(*s_db).isEmpty()) << "none but the fixture's";
}

TEST_F(CashMovementCardTest, AnAccountOutsideTheKindsGroupIsConfirmed)
{
    firstCount();
    // The card's kind decides which account group passes unasked: 43 for a collection, 40 for a
    // payment. An account outside it is a question and not a refusal, so Yes keeps it.
    const struct {
        const char *card;
        int tipo;
        const char *account;
        const char *kind; // the kind named by the question; empty: no question
        int answer;
        bool kept;
    } cases[] = {
        {"TkvCX011", kMovimientoCobro, "40000001", "Cobro", mrNo, false},
        {"TkvCX011", kMovimientoCobro, "40000001", "Cobro", mrYes, true},
        {"TkvCX011", kMovimientoCobro, "43000001", "", 0, true},
        {"TkvCX012", kMovimientoPago, "43000001", "Pago", mrNo, false},
        {"TkvCX012", kMovimientoPago, "40000001", "", 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.card) + " " + c.account);
        auto *card = open<TkvCX010>(QLatin1String(c.card));
        newMovement(card);
        TdcCajasMovimientosDocumentos *lines = card->DocumentsWindow()->Lines();
        lines->Append();
        boxes.messages.clear();
        // An answer is queued just for the cases that ask, so none is left over for the question
        // of the close.
        if (c.answer != 0)
            boxes.answer(TfwScriptedMessages::result(c.answer));
        // No aborts the assignment, and stopOf absorbs that. Its result is not used, because the
        // field's value below shows what happened.
        stopOf([lines, &c] { lines->Cuenta->setAsString(QLatin1String(c.account)); });
        const QString kind = QLatin1String(c.kind);
        EXPECT_EQ(boxes.texts(),
            kind.isEmpty() ? QStringList() : QStringList {CashAccountGroupQuestion(QLatin1String(c.account), c.tipo)});
        if (!kind.isEmpty()) {
            EXPECT_TRUE(boxes.texts().value(0).contains(QStringLiteral(" previsto para ") + kind + u'.'));
        }
        EXPECT_EQ(lines->Cuenta->AsString(), c.kept ? QLatin1String(c.account) : QString());
        // An account that is kept also fills in the name, from the title SetUp gave it.
        if (c.kept) {
            EXPECT_EQ(lines->Nombre->AsString(), QStringLiteral("Cuenta ") + QLatin1String(c.account));
        }
        // The line was never posted and is dropped; closing with Yes then deletes the movement, so
        // nothing is left for the next case.
        lines->Cancel();
        close(card, mrYes);
    }
}

TEST_F(CashMovementCardTest, BillsAndLimitsTheGridsRefuse)
{
    firstCount();
    bill(1, "40");
    // Side 1 is a bill to pay, which a collection card must not take.
    bill(2, "30", "40000001", 1);
    test::FxBill cancelled;
    cancelled.number = 3;
    cancelled.cancelled = 1;
    test::writeBill(*s_db, cancelled);
    test::setCashMethodLimit(*s_db, QStringLiteral("EFECTIVO"), QStringLiteral("50"));
    auto *card = open<TkvCX011>(QStringLiteral("TkvCX011"));
    const QString numero = newMovement(card);
    TkvCX010D *documents = card->DocumentsWindow();
    EXPECT_EQ(stopOf([documents] { documents->AddBillLine(2); }), CashBillWrongSideText());
    // The refused bill leaves a new line pending. It is cancelled so the next bill starts on its
    // own line.
    documents->Lines()->Cancel();
    EXPECT_EQ(stopOf([documents] { documents->AddBillLine(3); }), CashBillCancelledText());
    documents->Lines()->Cancel();
    documents->AddBillLine(1);
    // More than the bill has pending is refused.
    documents->Lines()->Edit();
    // One more than the 40 pending. The assignment is accepted and the limit is checked by the
    // Post.
    documents->Lines()->ImporteALiquidar->setAsCurrency(Currency::parse(QStringLiteral("41")));
    EXPECT_EQ(stopOf([documents] { documents->Lines()->Post(); }),
        QStringLiteral("Importe a Liquidar no puede ser superior a Importe Pdte."));
    documents->Lines()->Cancel();
    // The line still settles 40 of 40: cancelling the edit brought back the stored amount, and the
    // two refused bills left no line.
    EXPECT_EQ(test::cashDocumentRows(*s_db), QStringList {numero + QStringLiteral("|10000|1|1|F-1|43000001|40|40")});

    // The cash method takes up to its limit.
    TdcCajasMovimientosFormasPago *lines = card->PaymentsWindow()->Lines();
    lines->Append();
    lines->FormaPago->setAsString(QStringLiteral("EFECTIVO"));
    // A new line proposes what is left to settle.
    EXPECT_EQ(lines->Importe->AsCurrency().toString(2), QStringLiteral("40.00"));
    lines->Importe->setAsCurrency(Currency::parse(QStringLiteral("80")));
    EXPECT_TRUE(stopOf([lines] { lines->Post(); }).startsWith(QStringLiteral("El límite para EFECTIVO es de 50")));
    // The refused line is still being entered, so correcting its amount is enough. 50 is exactly
    // the limit and passes, even though just 40 is due.
    lines->Importe->setAsCurrency(Currency::parse(QStringLiteral("50")));
    lines->Post();
    EXPECT_EQ(test::cashLineRows(*s_db), QStringList {numero + QStringLiteral("|EFECTIVO|0|50|57000001")});
    close(card, mrYes);
}

TEST_F(CashMovementCardTest, DeletingTheNewestMovementGivesItsNumberBack)
{
    firstCount();
    bill(1, "40");
    auto *card = open<TkvCX011>(QStringLiteral("TkvCX011"));
    newMovement(card);
    newMovement(card);
    // The bill goes on the second movement, so deleting that one has a document line to take
    // along.
    addBills(card, {1});
    close(card, mrNo);
    EXPECT_EQ(test::cashCounterLastUsed(*s_db, kContadorCaja), QStringLiteral("000000002"));
    card = open<TkvCX011>(QStringLiteral("TkvCX011"), QStringLiteral("000000001"));
    close(card, mrYes);
    // Movement 2 still exists, so deleting movement 1 leaves the counter alone.
    EXPECT_EQ(test::cashCounterLastUsed(*s_db, kContadorCaja), QStringLiteral("000000002"));
    card = open<TkvCX011>(QStringLiteral("TkvCX011"), QStringLiteral("000000002"));
    close(card, mrYes);
    EXPECT_TRUE(test::cashMovementRows(*s_db).isEmpty());
    EXPECT_TRUE(test::cashDocumentRows(*s_db).isEmpty());
    // The newest movement takes its line with it and the counter steps from 2 to 1.
    EXPECT_EQ(test::cashCounterLastUsed(*s_db, kContadorCaja), QStringLiteral("000000001"));
}

TEST_F(CashMovementCardTest, APostingDeskWritesTheEntryAndSettlesTheBills)
{
    firstCount();
    bill(1, "100");
    bill(2, "100");
    auto *card = open<TkvCX011>(QStringLiteral("TkvCX011"));
    const QString numero = newMovement(card);
    addBills(card, {1, 2});
    TdcCajasMovimientosDocumentos *documents = card->DocumentsWindow()->Lines();
    // The last line is that of bill 2. It is lowered to 30 of its 100, which leaves 100 + 30 = 130
    // to pay.
    documents->Last();
    documents->Edit();
    documents->ImporteALiquidar->setAsCurrency(Currency::parse(QStringLiteral("30")));
    documents->Post();
    pay(card, "EFECTIVO", "130");
    EXPECT_TRUE(registerCard(card).isEmpty());
    // Bill 1 is settled. Bill 2 keeps 100 - 30 = 70 pending and stays open, with its last two
    // fields still at 0.
    EXPECT_EQ(test::billPendingRows(*s_db), QStringList({"1|100|1|3", "2|70|0|0"}));
    // The movement posts a single entry for both bills.
    EXPECT_EQ(test::journalEntryCount(*s_db), 1);
    const QString row = test::cashMovementRows(*s_db).value(0);
    EXPECT_TRUE(row.startsWith(numero + QStringLiteral("|0|1|C1|"))) << row.toStdString();
    EXPECT_FALSE(row.endsWith(QStringLiteral("|0"))) << "the entry's number is kept";
    close(card, mrYes);

    // A bill another session changed meanwhile stops the registration.
    bill(3, "50");
    card = open<TkvCX011>(QStringLiteral("TkvCX011"));
    const QString second = newMovement(card);
    addBills(card, {3});
    pay(card, "EFECTIVO", "50");
    // Changes the bill behind the card's back: its line was added with 50 pending, and the table
    // now says 45.
    test::changeBillPending(*s_db, 3, QStringLiteral("45"));
    EXPECT_EQ(registerCard(card), QStringList {CashBillChangedText()});
    // Still the entry of the first movement. The registration stopped before leaving an entry, a
    // registered movement or a changed bill behind.
    EXPECT_EQ(test::journalEntryCount(*s_db), 1);
    EXPECT_TRUE(test::cashMovementRows(*s_db).filter(second).value(0).startsWith(second + QStringLiteral("|0|0|")));
    EXPECT_EQ(test::billPendingRows(*s_db).value(2), QStringLiteral("3|45|0|0"));
    close(card, mrYes);
}

// ---- the bill finder, the search and the printout

TEST_F(CashMovementCardTest, TheBillFinderOffersOneSidesOpenBills)
{
    bill(1, "12.5");
    bill(2, "40", "43000002");
    bill(3, "12.5", "40000001", 1);
    test::FxBill remitted;
    // Bill 4 has the same amount as bill 1 but is in a remittance, so it must be missing from both
    // the full list and the search by amount.
    remitted.number = 4;
    remitted.amount = QStringLiteral("12.5");
    remitted.remittance = QStringLiteral("R-1");
    test::writeBill(*s_db, remitted);
    // TkvCA644C lists bills to collect and TkvCA644P bills to pay. The text may be an amount, with
    // a comma or a point, or an account; text with quotes and SQL in it is searched for literally
    // and finds nothing.
    const struct {
        const char *finder;
        const char *text;
        QStringList documents;
    } cases[] = {
        {"TkvCA644C", "", {"F-1", "F-2"}},
        {"TkvCA644C", "12,5", {"F-1"}},
        {"TkvCA644C", "43000002", {"F-2"}},
        {"TkvCA644C", "x'; DELETE FROM Efectos --", {}},
        {"TkvCA644P", "12.5", {"F-3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.finder) + " " + c.text);
        auto *w = open<TkvCA644>(QLatin1String(c.finder));
        w->SearchEdit()->setText(QString::fromUtf8(c.text));
        w->Search();
        // A search may leave no result set, which counts as an empty list.
        QStringList documents
            = w->Result() ? test::ColumnValues(w->Result(), QStringLiteral("Documento")) : QStringList();
        // Sorted because the test is about which bills are found, not their order.
        documents.sort();
        EXPECT_EQ(documents, c.documents);
        w->Free();
    }
    // All four bills remain after the searches, including the one whose text contained a DELETE.
    EXPECT_EQ(test::billPendingRows(*s_db).size(), 4);
}

TEST_F(CashMovementCardTest, TheSearchKeepsToItsKindAndOpensEachMovementsCard)
{
    // One movement of each kind, 0 to 3. The one of kind 3 also gets a count number, because its
    // row opens a count and not a movement.
    for (const auto &[numero, kind] : {std::pair {"000000001", 0}, std::pair {"000000002", 1},
             std::pair {"000000003", 2}, std::pair {"000000004", 3}})
        test::writeCashMovement(*s_db,
            {.numero = QLatin1String(numero), .kind = kind, .count = kind == 3 ? QStringLiteral("A7") : QString()});
    // From the collection card: collections only.
    auto *lookup = open<TkvCX015>(QStringLiteral("TkvCX015"), kMovimientoCobro);
    lookup->BuildQuery();
    EXPECT_EQ(test::ColumnValues(lookup->RunMaker()->QueryData(), QStringLiteral("Numero")), QStringList {"000000001"});
    lookup->Free();
    // From the menu: every kind, each row opening its own card.
    auto *search = open<TkvCX015>(QStringLiteral("TkvCX015"));
    search->BuildQuery();
    TfwQuery *rows = search->RunMaker()->QueryData();
    EXPECT_EQ(rows->RecordCount(), 4);
    // Records the windows requested as name=key, so the whole list can be compared once the rows
    // have been chosen.
    test::RecordedWindowOpens opens;
    for (rows->First(); !rows->Eof(); rows->Next())
        search->RowChosen();
    // The rows come newest first. Kind 3 opens the count card on count A7 and not on its own
    // number; the others open the card of their kind on the movement's number.
    EXPECT_EQ(
        opens.opened, QStringList({"TkvCX030=A7", "TkvCX013=000000003", "TkvCX012=000000002", "TkvCX011=000000001"}));
    search->Free();
}

} // namespace
} // namespace talvo
