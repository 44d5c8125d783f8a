// The cash movement card and the count card offscreen: a manual movement
// registered through its embedded lines (balanced or refused), a desk without
// its first count or with lines refusing the movement, the close question and
// the numbers it gives back; a count numbered, filled with the euro
// denominations, counted and registered with its questions, its method and
// open-movement refusals; the desk card's account checks and a desk's users.
#include <QAction>
#include <QLabel>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/CashDeskBuilders.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/dmCajas.h"
#include "treasury/dmCajasMovimientos.h"
#include "treasury/ui/TreasuryWindows.h"
#include "treasury/ui/kvCX001.h"
#include "treasury/ui/kvCX002.h"
#include "treasury/ui/kvCX013.h"
#include "treasury/ui/kvCX020.h"
#include "treasury/ui/kvCX030.h"

namespace talvo {
namespace {

// Fixed once at program start, so the fiscal year, the first count's date and the expected entry
// rows of a test share one year.
const int kYear = QDate::currentDate().year();

// Fixture of the cash movement, count and desk card tests. Each test starts with one desk, two
// payment methods, an open fiscal year and no counts or movements; a test that needs a movement
// calls firstCount() first, because a desk without a registered count is refused.
class CashDeskCardsTest : public test::AreaWindowTest<CashDeskCardsTest, treasury::RegisterTreasuryWindows> {
protected:
    // One database serves the whole suite, so rows outlive a test and SetUp has to empty what
    // earlier tests wrote.
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("tr_cash_desk_cards")); }
    // The base SetUp runs before anything touches s_db. Clearing comes next and writing last, so
    // the rows below are the complete starting state of the desk and ledger tables.
    void SetUp() override
    {
        test::AreaWindowTest<CashDeskCardsTest, treasury::RegisterTreasuryWindows>::SetUp();
        test::clearCashDesks(*s_db);
        // Emptying the counters and entries makes numbering start again: tests expect the first
        // movement to be 000000001 and the first entry to be number 1.
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("Contadores"), QStringLiteral("_Modules")});
        test::writeSmallChart(*s_db);
        std::vector<test::FxAccount> accounts;
        // 57000001 is the desk's cash account, 57000002 takes count differences and 57201001
        // belongs to the card method. 57000009 is left out on purpose:
        // TheDeskCardChecksItsAccounts needs an account that does not exist.
        for (const char *code :
            {"570", "5700", "57000001", "57000002", "57201001", "6", "62", "629", "6291", "62910000"})
            accounts.push_back({.code = QLatin1String(code), .title = QStringLiteral("Cuenta ") + QLatin1String(code)});
        test::writeAccounts(*s_db, accounts);
        // With the entry counter at 0, the first entry posted in a test gets number 1, which is
        // the number the entry checks ask for.
        test::writeFiscalYear(*s_db, {.year = kYear, .entryCounter = 0});
        // The builder's defaults give desk C1 with cash account 57000001. While it is the sole
        // desk, a new movement or count takes it without being told.
        test::writeCashDesk(*s_db, {});
        // The cash method has no account of its own, so its lines post to the desk's cash account;
        // the card method brings 57201001.
        test::writeCashMethod(*s_db, QStringLiteral("EFECTIVO"), kFormaPagoEfectivo);
        test::writeCashMethod(*s_db, QStringLiteral("TARJETA"), kFormaPagoTarjeta, QStringLiteral("57201001"));
    }

    // The desk's first count, registered long ago.
    static void firstCount()
    {
        // Without this row, putting C1 on a movement raises the initial count question and leaves
        // the desk empty. January 1 keeps it inside the open fiscal year.
        test::writeCashCount(*s_db, {.numero = QStringLiteral("A0"), .at = QDateTime(QDate(kYear, 1, 1), QTime(9, 0))});
    }

    // A new movement of the card, with its description, saved.
    static void newMovement(TkvCX013 *card, const QString &descripcion)
    {
        // The append proposes the desk, which is why just the description is filled in here. That
        // needs a single desk with a registered count. Saving gives the movement its number and
        // makes it ready to take lines.
        card->AppendMainRecord();
        card->Movimiento()->DescripcionOperacion->setAsString(descripcion);
        card->SaveChanges();
    }

    // Adds one payment line to the saved movement. A sign of 0 is money coming in and 1 is money
    // going out; the amount is text with a decimal point, such as "50".
    static void addLine(TkvCX013 *card, const char *method, int sign, const char *amount)
    {
        TdcCajasMovimientosFormasPago *lines = card->LinesWindow()->Lines();
        lines->Append();
        lines->FormaPago->setAsString(QLatin1String(method));
        lines->TipoOperacion->setAsInteger(sign);
        lines->Importe->setAsCurrency(Currency::parse(QLatin1String(amount)));
        lines->Post();
    }

    // Closes the card; its question answered `anular` when it asks one.
    void close(TfwModuleDBForm *card, int anular)
    {
        // The answer is queued before closing because the question comes up while the card closes,
        // when the test cannot step in. CancelChanges first drops any edit in progress, such as
        // the empty movement a card starts after registering.
        boxes.answer(TfwScriptedMessages::result(anular));
        card->CancelChanges();
        card->CloseModule();
        test::settle();
    }

    // Runs a step and returns the text of the MessageError that stopped it, or an empty string
    // when it ran through. Other exceptions, EAbort among them where a step aborts silently, are
    // left to the caller.
    static QString stopOf(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }
};

// ---- the movement card

TEST_F(CashDeskCardsTest, AManualMovementRegistersWhenItsLinesBalance)
{
    firstCount();
    const QString unbalanced = QStringLiteral("TRASPASO: No cuadra. \r\n\r\nEn este tipo de procesos sin cuenta de "
                                              "contrapartida, tiene que haber al menos una línea con ingreo y otra "
                                              "línea con reintegro");
    // Sign 0 adds to the money in and 1 to the money out. 30 + 20 in against 50 out balances and
    // registers; 50 in against 40 out has a line of both signs and still gets the same refusal, so
    // the sums must agree too.
    const struct {
        const char *name;
        std::vector<std::tuple<const char *, int, const char *>> lines;
        bool registers;
    } cases[] = {
        {"50 in, 50 out", {{"EFECTIVO", 0, "50"}, {"TARJETA", 1, "50"}}, true},
        {"30 + 20 in, 50 out", {{"EFECTIVO", 0, "30"}, {"CHEQUE", 0, "20"}, {"TARJETA", 1, "50"}}, true},
        {"50 in, 40 out", {{"EFECTIVO", 0, "50"}, {"TARJETA", 1, "40"}}, false},
    };
    // This method is not in SetUp. It shares account 57201001 with the card method, so the second
    // case mixes two methods on the incoming side.
    test::writeCashMethod(*s_db, QStringLiteral("CHEQUE"), kFormaPagoCheque, QStringLiteral("57201001"));
    // Counts across the cases: movements are not cleared between them and a refused one stays, so
    // the cases get numbers 1, 2 and 3.
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *card = open<TkvCX013>(QStringLiteral("TkvCX013"));
        ASSERT_NE(card->LinesWindow(), nullptr);
        newMovement(card, QStringLiteral("TRASPASO"));
        const QString numero = card->Movimiento()->Numero->AsString();
        // Pads to nine digits in base 10, so the first case expects 000000001. The increment
        // happens here, once per case.
        EXPECT_EQ(numero, QStringLiteral("%1").arg(++number, 9, 10, QLatin1Char('0')));
        // The only desk is proposed, with its cash account.
        EXPECT_EQ(card->Movimiento()->Caja->AsString(), QStringLiteral("C1"));
        EXPECT_EQ(card->Movimiento()->CuentaCaja->AsString(), QStringLiteral("57000001"));
        for (const auto &[method, sign, amount] : c.lines)
            addLine(card, method, sign, amount);
        // Drops whatever was shown while filling the card, so the checks below see just the
        // messages of the registration.
        boxes.messages.clear();
        card->RegisterAction()->trigger();
        const bool registered = c.registers;
        const QStringList movements = test::cashMovementRows(*s_db);
        ASSERT_FALSE(movements.isEmpty());
        // Earlier cases left their rows too, so the row is picked by its number. value(0) gives an
        // empty string when nothing matches, which makes the checks below fail instead of reading
        // past the list.
        const QString row = movements.filter(numero).value(0);
        if (registered) {
            EXPECT_TRUE(boxes.messages.isEmpty()) << boxes.texts().join(u'|').toStdString();
            // The fields are number, kind, state, desk, count, description and ledger entry. Kind
            // 2 is a manual movement, state 1 means registered, and the count field is empty
            // because no count made it.
            EXPECT_TRUE(row.startsWith(numero + QStringLiteral("|2|1|C1||TRASPASO|"))) << row.toStdString();
            EXPECT_FALSE(row.endsWith(QStringLiteral("|0"))) << "posted";
            // The card is ready for the next movement.
            EXPECT_EQ(card->Movimiento()->State(), dataset::DataSetState::Insert);
        } else {
            EXPECT_EQ(boxes.texts(), QStringList {unbalanced});
            // A refused movement stays stored as it was saved: state 0 and entry 0, so it can be
            // corrected and registered later.
            EXPECT_EQ(row, numero + QStringLiteral("|2|0|C1||TRASPASO|0"));
        }
        // No keeps the refused movement and its number. After a successful registration, closing
        // merely drops the blank movement that follows it.
        close(card, mrNo);
    }
    // Each registered movement posted its lines, debit in and credit out.
    EXPECT_EQ(test::entryLineRows(*s_db, 1, kYear, 1),
        QStringList({"10000|57000001||D|50.00|TRASPASO|C1||", "20000|57201001||H|50.00|TRASPASO|C1||"}));
}

// firstCount() is left out here, which is the condition under test: C1 exists but has never been
// counted.
TEST_F(CashDeskCardsTest, ADeskWithoutItsFirstCountTakesNoMovement)
{
    const QString question = QStringLiteral("Antes de poder realizar movimientos en la caja de \"C1\" primero debe "
                                            "efectuar el Arqueo Inicial. ¿Desea realizar el Arqueo Inicial ahora?");
    auto *card = open<TkvCX013>(QStringLiteral("TkvCX013"));
    // Queued ahead because the append itself proposes C1 and so raises the question. Answering No
    // lets the append go on, with the desk left empty.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    card->AppendMainRecord();
    EXPECT_EQ(boxes.texts(), QStringList {question});
    EXPECT_TRUE(card->Movimiento()->Caja->AsString().isEmpty());
    card->Movimiento()->DescripcionOperacion->setAsString(QStringLiteral("AJUSTE"));
    // The description is filled in, so the empty desk is what stops the save, and no movement row
    // is written.
    EXPECT_TRUE(stopOf([card] { card->SaveChanges(); }).contains(QStringLiteral("No puede quedarse sin rellenar.")));
    EXPECT_TRUE(test::cashMovementRows(*s_db).isEmpty());

    // Yes opens the count card on a new count of the desk.
    boxes.messages.clear();
    boxes.answer(TfwScriptedMessages::result(mrYes));
    // Assigning the desk by hand raises the same question as the proposal did. Yes leads to a
    // count instead, so the assignment is aborted and the desk stays empty.
    EXPECT_THROW(card->Movimiento()->Caja->setAsString(QStringLiteral("C1")), EAbort);
    EXPECT_EQ(boxes.texts(), QStringList {question});
    EXPECT_TRUE(card->Movimiento()->Caja->AsString().isEmpty());
    // The fields are number, desk, state, method, ledger balance, counted total, difference and
    // entry. The new count is already stored, but unregistered and with all its figures at 0.
    EXPECT_EQ(test::cashCountRows(*s_db), QStringList {"000000001|C1|0|EFECTIVO|0|0|0|0"});
    EXPECT_TRUE(test::cashMovementRows(*s_db).isEmpty());
    card->CancelChanges();
}

TEST_F(CashDeskCardsTest, TheDeskOfAMovementWithLinesStays)
{
    firstCount();
    test::writeCashDesk(*s_db, {.code = QStringLiteral("C2")});
    // C2 gets a registered count as well, so that the refusal further down can come from the lines
    // and not from a missing first count.
    test::writeCashCount(*s_db, {.numero = QStringLiteral("B0"), .desk = QStringLiteral("C2")});
    auto *card = open<TkvCX013>(QStringLiteral("TkvCX013"));
    // Two desks: none is proposed.
    card->AppendMainRecord();
    EXPECT_TRUE(card->Movimiento()->Caja->AsString().isEmpty());
    // With two desks the user has to choose, so C1 is set before saving; the save needs a desk.
    card->Movimiento()->Caja->setAsString(QStringLiteral("C1"));
    card->Movimiento()->DescripcionOperacion->setAsString(QStringLiteral("AJUSTE"));
    card->SaveChanges();
    addLine(card, "EFECTIVO", 0, "10");
    // Saving left the movement out of edit state, and a field can be assigned only while its
    // record is being edited.
    card->Movimiento()->Edit();
    EXPECT_EQ(stopOf([card] { card->Movimiento()->Caja->setAsString(QStringLiteral("C2")); }),
        QStringLiteral("No es posible modificar la caja una vez se han introducido líneas. Borre las líneas para "
                       "poder cambiar la caja"));
    // The refusal comes during the assignment and the field keeps its old value, so line and
    // movement still name the same desk.
    EXPECT_EQ(card->Movimiento()->Caja->AsString(), QStringLiteral("C1"));
    card->CancelChanges();
    // A desk whose users are listed refuses everybody else.
    test::writeCashDeskUser(*s_db, QStringLiteral("C2"), 99);
    // C2 had no listed users until now and so was open to all. Listing user 99 alone shuts out the
    // session's user. This movement has no lines, so the rule tested above cannot be the one that
    // answers.
    card->AppendMainRecord();
    EXPECT_TRUE(stopOf([card] {
        card->Movimiento()->Caja->setAsString(QStringLiteral("C2"));
    }).contains(QStringLiteral(" no tiene permiso para operar con la caja: C2")));
    card->CancelChanges();
}

TEST_F(CashDeskCardsTest, ClosingOnAnOpenMovementOffersToCancelIt)
{
    firstCount();
    auto *card = open<TkvCX013>(QStringLiteral("TkvCX013"));
    newMovement(card, QStringLiteral("UNO"));
    newMovement(card, QStringLiteral("DOS"));
    // The line goes to movement 000000002, the one the card is on. Deleting that movement later
    // must take this line with it.
    addLine(card, "EFECTIVO", 0, "5");
    close(card, mrNo);
    EXPECT_EQ(boxes.texts().last(),
        QStringLiteral("El movimiento de caja no ha sido registrado. ¿Desea anular este movimiento?"));
    EXPECT_EQ(test::cashMovementRows(*s_db).size(), 2);
    // Answering No keeps both movements, so the counter stays at the last number handed out.
    EXPECT_EQ(test::cashCounterLastUsed(*s_db, kContadorCaja), QStringLiteral("000000002"));

    // An older movement goes without giving its number back.
    card = open<TkvCX013>(QStringLiteral("TkvCX013"), QStringLiteral("000000001"));
    // Movement 1 is deleted while 2 still exists. Stepping the counter back here would hand out
    // 000000002 a second time, so it must not move.
    close(card, mrYes);
    EXPECT_EQ(test::cashMovementRows(*s_db).size(), 1);
    EXPECT_EQ(test::cashCounterLastUsed(*s_db, kContadorCaja), QStringLiteral("000000002"));
    // The newest goes with its lines and gives its number back.
    card = open<TkvCX013>(QStringLiteral("TkvCX013"), QStringLiteral("000000002"));
    close(card, mrYes);
    EXPECT_TRUE(test::cashMovementRows(*s_db).isEmpty());
    EXPECT_TRUE(test::cashLineRows(*s_db).isEmpty());
    // The counter goes from 2 to 1 although movement 1 is gone as well: the deletion gives back
    // its own number and does not look for the highest number left.
    EXPECT_EQ(test::cashCounterLastUsed(*s_db, kContadorCaja), QStringLiteral("000000001"));
}

// ---- the count card

TEST_F(CashDeskCardsTest, AFirstCountStartsFromTheLedgerAndPostsItsDifference)
{
    // Puts 300 on the debit side of the desk's cash account, the balance the first count has to
    // start from. The other side goes to a customer account to balance the entry.
    test::FxJournalEntry opening;
    opening.year = kYear;
    opening.number = 1;
    opening.date = QDate(kYear, 1, 2);
    opening.lines = {{QStringLiteral("57000001"), QStringLiteral("D"), QStringLiteral("300")},
        {QStringLiteral("43000001"), QStringLiteral("H"), QStringLiteral("300")}};
    test::writeJournalEntry(*s_db, opening);
    // The opening entry was written directly as number 1, so the counter is moved to 1 and the
    // count's own entry becomes number 2.
    test::writeFiscalYear(*s_db, {.year = kYear, .entryCounter = 1});

    auto *card = open<TkvCX030>(QStringLiteral("TkvCX030"));
    ASSERT_NE(card->LinesWindow(), nullptr);
    card->NewCount();
    // NewCount stores the count at once, with the single desk and the cash method proposed; no
    // separate save is needed.
    EXPECT_EQ(test::cashCountRows(*s_db), QStringList {"000000001|C1|0|EFECTIVO|0|0|0|0"});
    const QStringList lines = test::cashCountLineRows(*s_db, QStringLiteral("000000001"));
    // The euro has eight coins, from 0.01 to 2, and seven notes, from 5 to 500, which makes 15
    // lines. The value is the second field of a row and the lines run upwards.
    EXPECT_EQ(lines.size(), 15);
    EXPECT_EQ(lines.value(0).section(u'|', 1, 1), QStringLiteral("0.01"));
    EXPECT_EQ(lines.value(14).section(u'|', 1, 1), QStringLiteral("500"));
    // Reads a figure from the card's variables and formats it with two decimals, so it can be
    // compared as text.
    const auto variable = [card](const char *name) {
        return card->Variables()->FieldByName(QLatin1String(name))->AsCurrency().toString(2);
    };
    EXPECT_EQ(variable("SaldoCuenta"), QStringLiteral("300.00"));

    TdcCajasMovimientosCierreLineas *grid = card->LinesWindow()->Lines();
    // One note of 200 and six of 20 give 200 + 120 = 320. The lines already exist, so each value
    // is looked up from the top of the grid and its quantity edited.
    for (const auto &[value, quantity] : {std::pair {"200", 1}, std::pair {"20", 6}})
        for (grid->First(); !grid->Eof(); grid->Next())
            if (grid->Valor->AsCurrency() == Currency::parse(QLatin1String(value))) {
                grid->Edit();
                grid->Cant->setAsCurrency(Currency::fromInt(quantity));
                grid->Post();
                // A denomination has one line, so the scan ends at its match.
                break;
            }
    EXPECT_EQ(variable("TotalCaja"), QStringLiteral("320.00"));
    // Counted total less ledger balance: 320 - 300 = 20, a surplus. Both figures follow from
    // posting the lines, before anything is registered.
    EXPECT_EQ(variable("Diferencia"), QStringLiteral("20.00"));
    // Lines are neither added nor removed by hand.
    EXPECT_THROW(grid->Append(), EAbort);
    EXPECT_THROW(grid->Delete(), EAbort);

    boxes.messages.clear();
    // Two answers in the order of the questions: first the registration, then the difference,
    // which is asked about because it is not zero.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
    // Registering ends by showing a TkvCX020 window modally. The handler is set up before the
    // trigger and closes that window, since the test cannot go on while it is open.
    const auto report = test::answerModals<TkvCX020>({[](TkvCX020 *w) { w->CloseModule(); }});
    card->RegisterAction()->trigger();
    EXPECT_EQ(boxes.texts(),
        QStringList(
            {"¿Confirma el Registro del Arqueo?", "ATENCIÓN: La caja esta descuadrada! ¿Confirma la diferencia?"}));
    // State 1, balance 300, counted 320, difference 20 and entry 2, the number after the opening
    // entry.
    EXPECT_EQ(test::cashCountRows(*s_db), QStringList {"000000001|C1|1|EFECTIVO|300|320|20|2"});
    // A surplus debits the cash account and credits the difference account with 20, which brings
    // the ledger to the 320 counted.
    EXPECT_EQ(test::entryLineRows(*s_db, 1, kYear, 2),
        QStringList({"10000|57000001||D|20.00|Diferencias en Arqueo Caja |000000001||",
            "20000|57000002||H|20.00|Diferencias en Arqueo Caja |000000001||"}));
    // Registering a count also writes two registered movements: kind 3 carries the number of the
    // count, kind 4 has none. Both show entry 0, as the entry number is held by the count itself.
    EXPECT_EQ(test::cashMovementRows(*s_db),
        QStringList({"000000001|3|1|C1|000000001|ARQUEO|0", "000000002|4|1|C1||ARQUEO ANTERIOR|0"}));
    // The fields are movement, method, sign, amount and account. The difference of 20 goes on the
    // first movement; the second gets a line of 0, there being no earlier count in this test.
    EXPECT_EQ(test::cashLineRows(*s_db),
        QStringList({"000000001|EFECTIVO|0|20|57000001", "000000002|EFECTIVO|0|0|57000001"}));
    // A registered count is fixed: its lines refuse a new quantity.
    EXPECT_FALSE(card->RegisterAction()->isEnabled());
    EXPECT_TRUE(card->PrintMovementsAction()->isEnabled());
    // Moves to an existing line, so the abort that follows is due to the registered count and not
    // to the lack of a record.
    grid->First();
    EXPECT_THROW(grid->Edit(), EAbort);
}

TEST_F(CashDeskCardsTest, ACountsGridTakesOnlyTheQuantities)
{
    auto *card = open<TkvCX030>(QStringLiteral("TkvCX030"));
    ASSERT_NE(card->LinesWindow(), nullptr);
    card->NewCount();
    TfwDBGrid *grid = card->LinesWindow()->Grid();
    ASSERT_EQ(grid->model()->rowCount(), 15);
    QStringList editable;
    // The first row stands for the grid, and the same index is used for the model's column and the
    // grid's column. Comparing the complete list fails both when Cant is locked and when another
    // column opens up.
    for (int c = 0; c < grid->Columns().count(); ++c)
        if (grid->model()->flags(grid->model()->index(0, c)) & Qt::ItemIsEditable)
            editable << grid->Columns().item(c)->FieldName();
    EXPECT_EQ(editable, QStringList {QStringLiteral("Cant")});
}

TEST_F(CashDeskCardsTest, ACountRefusesANonCashMethodAndAnOpenMovement)
{
    firstCount();
    auto *card = open<TkvCX030>(QStringLiteral("TkvCX030"));
    card->NewCount();
    TdcCajasMovimientosCierre *count = card->Arqueo();
    // The new count is already stored, so it must be put in edit state before its method can be
    // changed.
    count->Edit();
    EXPECT_TRUE(
        stopOf([count] { count->FormaPago->setAsString(QStringLiteral("TARJETA")); })
            .contains(QStringLiteral("TARJETA No es posible efectuar el Arqueo con esta Forma de Pago. Seleccione "
                                     "otra forma de pago de tipo Efectivo")));
    // The method kept is the one NewCount proposed; the refusal left the field as it was.
    EXPECT_EQ(count->FormaPago->AsString(), QStringLiteral("EFECTIVO"));
    card->CancelChanges();

    // M1 is written directly, unregistered, once the count exists. The count could therefore be
    // started, and it is the registration that has to find the open movement.
    test::writeCashMovement(*s_db, {.numero = QStringLiteral("M1"), .state = 0, .lines = {}});
    boxes.messages.clear();
    boxes.answer(TfwScriptedMessages::result(mrNo));
    card->RegisterAction()->trigger();
    EXPECT_EQ(boxes.texts(),
        QStringList {"No es posible continuar con el arqueo de la caja \"C1\" porque tiene el movimiento: M1 "
                     "pendiente de registrar. ¿Desea ver el movimiento?"});
    // No leaves the count stored and unregistered. It comes first in the list because 000000001
    // sorts ahead of A0.
    EXPECT_EQ(test::cashCountRows(*s_db).first(), QStringLiteral("000000001|C1|0|EFECTIVO|0|0|0|0"));

    // With the count open, the movement card refuses the desk and offers it.
    auto *movement = open<TkvCX013>(QStringLiteral("TkvCX013"));
    boxes.messages.clear();
    boxes.answer(TfwScriptedMessages::result(mrNo));
    // The append proposes C1, which is what runs the check. M1 is still open as well, but the
    // message names the open count.
    movement->AppendMainRecord();
    EXPECT_EQ(boxes.texts(),
        QStringList {"No es posible continuar con este movimiento de la caja \"C1\" porque tiene el Arqueo: "
                     "000000001 pendiente de registrar. ¿Desea ver el Arqueo?"});
    movement->CancelChanges();
}

// The count card's Find: the finder as its selection dialog loads the
// chosen count; a registered count refuses its deletion.
TEST_F(CashDeskCardsTest, TheFinderChoosesACountForTheCard)
{
    firstCount();
    // A1 is unregistered and A0 registered, so moving from one to the other shows the card
    // switching from an editable count to a fixed one.
    test::writeCashCount(*s_db, {.numero = QStringLiteral("A1"), .state = 0});
    auto *card = open<TkvCX030>(QStringLiteral("TkvCX030"), QStringLiteral("A1"));
    EXPECT_EQ(card->Arqueo()->Numero->AsString(), QStringLiteral("A1"));
    {
        // Find shows the finder modally, so the search is scripted in this handler: run the query,
        // move to A0, then choose that row. A failed ASSERT in here leaves the handler, not the
        // test.
        const auto finder = test::answerModals<TkvCX031>({[](TkvCX031 *f) {
            f->RunQuery();
            dataset::DataSet *rows = f->RunMaker()->QueryData();
            ASSERT_NE(rows, nullptr);
            ASSERT_TRUE(rows->Locate(QStringLiteral("Numero"), QStringLiteral("A0")));
            f->RowChosen();
        }});
        card->Find();
    }
    EXPECT_EQ(card->Arqueo()->Numero->AsString(), QStringLiteral("A0"));
    EXPECT_FALSE(card->RegisterAction()->isEnabled());
    // The card reached A0 through the finder, not by opening on it, and still applies the lock of
    // a registered count.
    EXPECT_THROW(card->Arqueo()->Edit(), EAbort);
    EXPECT_EQ(
        card->MessageLabel()->text().trimmed(), QStringLiteral("No es posible modificar/borrar un Arqueo Registrado"));
    EXPECT_EQ(test::cashCountRows(*s_db).size(), 2);
}

// ---- the desk card and its users

TEST_F(CashDeskCardsTest, TheDeskCardChecksItsAccounts)
{
    auto *card = open<TkvCX001>(QStringLiteral("TkvCX001"), QStringLiteral("C1"));
    TdcCajas *desk = card->Caja();
    ASSERT_FALSE(desk->IsEmpty());
    desk->Edit();
    // SetUp writes no account 57000009. Assigning it is accepted; the check comes with the save
    // and names the account in its message.
    desk->CuentaDiferencias->setAsString(QStringLiteral("57000009"));
    const QString refusal = stopOf([card] { card->SaveChanges(); });
    EXPECT_TRUE(refusal.contains(QStringLiteral("57000009"))) << refusal.toStdString();
    // A blank description is confirmed or the save abandoned.
    desk->CuentaDiferencias->setAsString(QStringLiteral("57000002"));
    desk->Descripcion->Clear();
    // Cancel aborts the Post but leaves the desk in edit state with its values, so the second Post
    // below can go on without editing again.
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    EXPECT_THROW(desk->Post(), EAbort);
    boxes.answer(TfwScriptedMessages::result(mrOk));
    desk->Post();
    // A row holds the code and the cash account. Neither the refused save nor the abandoned one
    // changed them.
    EXPECT_EQ(test::cashDeskMasterRows(*s_db, QStringLiteral("Cajas")), QStringList {"C1|57000001"});
}

TEST_F(CashDeskCardsTest, TheUsersOfADeskFollowIt)
{
    test::writeCashDesk(*s_db, {.code = QStringLiteral("C2")});
    // The desks get different numbers of users, one for C1 and two for C2, so a record count is
    // enough to tell whose users are shown.
    test::writeCashDeskUser(*s_db, QStringLiteral("C1"), 3);
    test::writeCashDeskUser(*s_db, QStringLiteral("C2"), 4);
    test::writeCashDeskUser(*s_db, QStringLiteral("C2"), 5);
    auto *users = open<TkvCX003>(QStringLiteral("TkvCX003"), QStringLiteral("C2"));
    TdcCajasUsuarios *rows = users->Users();
    EXPECT_EQ(rows->DataSet()->RecordCount(), 2);
    // Record 0 is C1. Moving the desk must requery the users, and the count goes from 2 to 1.
    users->GoToRecord(0);
    EXPECT_EQ(users->Desk()->Codigo->AsString(), QStringLiteral("C1"));
    EXPECT_EQ(rows->DataSet()->RecordCount(), 1);
    EXPECT_EQ(rows->Usuario->AsInteger(), 3);
    users->CloseModule();
    test::settle();

    // The desk grid opens them on its own desk.
    auto *grid = open<TkvCX002>(QStringLiteral("TkvCX002"));
    // The last desk in the grid is C2. A window that ignored the current row and opened on the
    // first desk would show C1:1 instead.
    grid->Component()->Last();
    QString shown;
    // The window exists just while OpenDeskUsers runs, so its desk and user count are copied out
    // before it is closed.
    const auto answering = test::answerModals<TkvCX003>({[&shown](TkvCX003 *w) {
        shown = w->Desk()->Codigo->AsString() + u':' + QString::number(w->Users()->DataSet()->RecordCount());
        w->CloseModule();
    }});
    grid->OpenDeskUsers();
    EXPECT_EQ(shown, QStringLiteral("C2:2"));
}

} // namespace
} // namespace talvo
