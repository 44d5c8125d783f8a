// The payment window and the options window offscreen: the desk's caption
// and methods, the amounts typed, the tiles and the keypad, what F4 accepts
// or refuses, a cancelled payment; the options' nodes and their values
// stored on OK.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "framework/forms/ui/fwDataSheet.h"
#include "pos/PosServices.h"
#include "pos/kvVE302E.h"
#include "pos/ui/PosArea.h"
#include "pos/ui/PosProgramPorts.h"
#include "pos/ui/kvTP304.h"
#include "pos/ui/kvVE302FS.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/shell/app/UserGestures.h"
#include "tests/support/CurrencyLiteral.h"

namespace talvo::pos {
namespace {

using testsupport::C;

// A method's position in this list is the index the tests pass to AmountEdit, PaymentTileClick and
// Entry: 0 is EFECTIVO, 1 is TARJETA. AmountEdit(2) therefore has no method behind it.
const QList<sales::TSalesPaymentMethod> kMethods = {
    {QStringLiteral("EFECTIVO"), QStringLiteral("Efectivo"), 0},
    {QStringLiteral("TARJETA"), QStringLiteral("Tarjeta"), 1},
};

class PaymentWindowTest : public test::AreaWindowTest<PaymentWindowTest, RegisterArea> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("pos_payment_ui")); }
    void SetUp() override
    {
        test::AreaWindowTest<PaymentWindowTest, RegisterArea>::SetUp();
        // The options test stores values per user; emptying the table before each test lets every
        // one start from the defaults.
        s_db->clearTables({QStringLiteral("_ModulesUser")});
    }

    // Opens the window on a split built by the desk's own SplitFor, so the starting amounts are
    // those of a real payment. The desk gets no window runner because nothing here calls
    // CollectPayment.
    TkvTP304 *window(Currency total)
    {
        auto *w = open<TkvTP304>(QStringLiteral("TkvTP304"));
        TPaymentSplit split = TPosCashDesk(ProgramPosSession(), nullptr).SplitFor(kMethods, total);
        w->Prepare(split);
        test::settle();
        return w;
    }
    // Replaces the amount through key events rather than setText, so the field's own key handling
    // runs, such as "." becoming ",". Backspace on the selection empties the field first.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        test::settle();
    }
};

TEST_F(PaymentWindowTest, TypedTiledAndKeyedAmountsAndWhatF4Accepts)
{
    // QPointer turns null when the window is deleted, which is how the test tells a refused F4
    // (still set) from an accepted one (null).
    QPointer<TkvTP304> w = window(C("25.50"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("C A J A"));
    EXPECT_EQ(w->TotalLabel()->text(), QStringLiteral("25,50"));
    EXPECT_EQ(w->SaldoLabel()->text(), QStringLiteral("0,00"));
    // The whole total starts on the first method, which leaves a balance of 0,00.
    EXPECT_EQ(w->AmountEdit(0)->text(), QStringLiteral("25,50"));
    EXPECT_EQ(w->ActiveField(), 0);
    EXPECT_TRUE(w->AmountEdit(1)->isEnabled());
    EXPECT_FALSE(w->AmountEdit(2)->isEnabled());

    // The cash tendered: a "." typed is the decimal comma; the change shows.
    retype(w->AmountEdit(0), QStringLiteral("30.5"));
    EXPECT_EQ(w->AmountEdit(0)->text(), QStringLiteral("30,5"));
    // The balance is the total less the amounts typed: 25,50 - 30,50 = -5,00, negative when there
    // is change to give.
    EXPECT_EQ(w->SaldoLabel()->text(), QStringLiteral("-5,00"));

    // The card tile takes the whole payment; 30 on the card alone is refused.
    retype(w->AmountEdit(0), QStringLiteral("25,50"));
    w->PaymentTileClick(1);
    EXPECT_EQ(w->AmountEdit(0)->text(), QString());
    EXPECT_EQ(w->AmountEdit(1)->text(), QStringLiteral("25,50"));
    EXPECT_EQ(w->ActiveField(), 1);
    retype(w->AmountEdit(1), QStringLiteral("30"));
    QTest::keyClick(w, Qt::Key_F4);
    test::settle();
    // ASSERT, not EXPECT, because the steps below dereference the window.
    ASSERT_TRUE(w);
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("Importes Incorrectos")});

    // The keypad clears the card and keys 25,50; F4 then closes with OK.
    w->KeypadClick(QStringLiteral("C"));
    // The keypad is given no field: its keys go to the active one, which is 1 since the tile
    // click.
    for (const char *key : {"2", "5", ",", "5", "0"})
        w->KeypadClick(QLatin1String(key));
    EXPECT_EQ(w->AmountEdit(1)->text(), QStringLiteral("25,50"));
    EXPECT_EQ(w->SaldoLabel()->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->Split().Entry(1).Importe, C("25.50"));
    QTest::keyClick(w, Qt::Key_F4);
    test::settle();
    EXPECT_FALSE(w);
}

TEST_F(PaymentWindowTest, LimitWarnsOnLeavingTheFieldAndKeepsTheFocus)
{
    auto *w = open<TkvTP304>(QStringLiteral("TkvTP304"));
    TPaymentSplit split;
    // Loaded by hand because kMethods sets no limit. The card's 100 lies below the total of 150,
    // so the whole payment on the card exceeds it.
    split.Load({{.Codigo = QStringLiteral("EFECTIVO"), .Tipo = 0},
                   {.Codigo = QStringLiteral("TARJETA"),
                       .Descripcion = QStringLiteral("Tarjeta"),
                       .Tipo = 1,
                       .Limite = C("100")}},
        C("150"));
    w->Prepare(split);
    test::settle();
    w->PaymentTileClick(1);
    EXPECT_EQ(w->AmountEdit(1)->text(), QStringLiteral("150,00"));
    // Tab moves the focus only in an active window, so without this the limit check on leaving the
    // field would not be reached.
    ASSERT_TRUE(test::ensureActive(w->AmountEdit(1)));
    QTest::keyClick(w->AmountEdit(1), Qt::Key_Tab);
    test::settle();
    // The list holds exactly one text: the tile put 150,00 in the field without a warning, and
    // leaving the field gave a single one.
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("El límite para Tarjeta es de 100")});
    EXPECT_TRUE(w->AmountEdit(1)->hasFocus());
    EXPECT_EQ(w->ActiveField(), 1);
    w->CloseModule();
}

TEST_F(PaymentWindowTest, DeskCollectsThroughTheWindowOrNotAtAll)
{
    TPosCashDesk desk(ProgramPosSession(), &RunPaymentWindow);
    QList<Currency> amounts;
    {
        // The answer is set up before CollectPayment, which does not return until the modal window
        // closes. The inner block ends the helper's life before the next answer is installed.
        const auto modals = test::answerModals<TkvTP304>({[](TkvTP304 *w) {
            EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Caja: CENTRAL"));
            w->PaymentTileClick(1);
            w->ActionClick(QStringLiteral("Ok"));
        }});
        EXPECT_TRUE(desk.CollectPayment(QStringLiteral("Caja: CENTRAL"), kMethods, C("12"), amounts));
    }
    // One amount for each method, in the order of kMethods: the tile moved the 12 to the card, so
    // the cash stays at zero.
    EXPECT_EQ(amounts, QList<Currency>({Currency(), C("12")}));
    {
        const auto modals = test::answerModals<TkvTP304>({[](TkvTP304 *w) { w->ActionClick(QStringLiteral("Esc")); }});
        EXPECT_FALSE(desk.CollectPayment(QStringLiteral("Caja: CENTRAL"), kMethods, C("12"), amounts));
    }
}

TEST_F(PaymentWindowTest, OptionsShowTheSettingsAndStoreThemOnOk)
{
    // Set before the settings are built: it is the company they are loaded and read back under,
    // and also the default display message expected below.
    CurrentCompanyName = QStringLiteral("Tienda");
    TVE302E settings(CurrentCompanyName);
    // Proves that the lambda ran; its expectations would otherwise be skipped unnoticed if no
    // window opened.
    bool shown = false;
    {
        const auto modals = test::answerModals<TkvVE302FS>({[&shown](TkvVE302FS *w) {
            shown = true;
            EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Opciones TPV"));
            TfwDataSheet *sheet = w->DataSheet();
            EXPECT_EQ(sheet->FindNode(QStringLiteral("FormatoImpresion"))->GetValue().toString(),
                QStringLiteral("Estandard"));
            EXPECT_EQ(sheet->FindNode(QStringLiteral("MensajeVisor"))->GetValue().toString(), QStringLiteral("Tienda"));
            EXPECT_EQ(sheet->FindNode(QStringLiteral("ModoRapido"))->GetCaption(),
                QStringLiteral("Después de Introducir la Cantidad ir Siguiente Línia"));
            sheet->FindNode(QStringLiteral("Caja"))->SetValue(QStringLiteral("TIENDA"));
            sheet->FindNode(QStringLiteral("CopiasTicket"))->SetValue(3);
            sheet->FindNode(QStringLiteral("VisorActivo"))->SetValue(true);
            // Until this call the new values are only in the sheet's nodes; Execute accepts them
            // and closes the window.
            w->Execute();
        }});
        EXPECT_TRUE(EditOptions(settings));
    }
    EXPECT_TRUE(shown);
    // A new object loads from the store, so these checks do not merely see what the dialog left in
    // `settings`.
    const TVE302E back(CurrentCompanyName);
    EXPECT_EQ(back.Values.Caja, QStringLiteral("TIENDA"));
    EXPECT_EQ(back.Values.CopiasTicket, 3);
    // The node was given true; the setting is a number and comes back as 1.
    EXPECT_EQ(back.Values.VisorActivo, 1);
    EXPECT_EQ(back.Values.FormatoImpresion, QStringLiteral("Estandard"));
}

} // namespace
} // namespace talvo::pos
