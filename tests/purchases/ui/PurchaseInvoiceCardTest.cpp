// The purchase invoice card and its VAT window offscreen: the edit question
// once per invoice, a posted invoice's observations, the VAT rows' sum in
// the header, the closing question of a card the invoicing opened, and the
// delete refused without the restricted-area right.
#include <gtest/gtest.h>

#include <QAction>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/dmFacturasCompras.h"
#include "purchases/ui/PurchasesArea.h"
#include "purchases/ui/kvPV402.h"
#include "shell/core/RestrictedArea.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/PurchaseBuilders.h"
#include "shell/core/ShellServices.h"

namespace talvo::purchases {
namespace {

// Runs the step and hands back the text of the MessageError it throws, or an empty string when it
// ends normally. An exception of an unrelated type is not caught here, so it leaves the helper and
// fails the test instead of passing as "no message".
QString stopOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QString();
}

// Compared in full with the recorded boxes, both for edits made on the card itself and for edits
// made through the VAT window.
const QString kEditQuestion = QStringLiteral("¿Esta seguro que desea modificar esta Factura?");

class PurchaseInvoiceCardTest : public test::AreaWindowTest<PurchaseInvoiceCardTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<PurchaseInvoiceCardTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("purchases_invoice_card")); }
    void SetUp() override
    {
        Base::SetUp();
        s_db->clearTables({QStringLiteral("_ModulesUser"), QStringLiteral("FacturasCompras")});
        // The reader looks at holdsRight at the moment it is called, so a test can change the
        // right halfway through. It captures this fixture object, which lives for one test only.
        ShellServices::Replace(
            &TShellServices::restrictedAreaRightReader, [this] { return holdsRight; }, "restrictedAreaRightReader");
    }
    void TearDown() override
    {
        // The replaced reader points into this fixture object, so it has to be gone before the
        // object is destroyed; otherwise a later call would read freed memory.
        ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
        Base::TearDown();
    }
    // Writes an invoice whose supplier number is derived from its own, FC000001 giving P-FC000001.
    // The loops below call it again with the same number and another state, so the writer has to
    // accept an invoice that is already stored.
    void invoice(const char *numero, int estado, const char *importeIVA = "0")
    {
        test::FxPurchaseInvoice fx;
        fx.numero = QString::fromLatin1(numero);
        fx.estado = estado;
        fx.fraProveedor = QStringLiteral("P-") + fx.numero;
        fx.importeIVA = QString::fromLatin1(importeIVA);
        test::writePurchaseInvoice(*s_db, fx);
    }
    TkvPV402 *card(const QString &numero) { return open<TkvPV402>(QStringLiteral("TkvPV402"), numero); }
    // Reads the database and not the card's dataset, so an edit that was not posted does not show.
    // The column may be an SQL expression, and an empty result for Numero is how the tests tell
    // that the invoice is gone.
    QString stored(const QString &column, const QString &numero)
    {
        return test::purchaseInvoiceColumn(*s_db, numero, column);
    }
    // Cancel drops an edit that is still open before the window goes. The pointer must not be used
    // after this call.
    void close(TkvPV402 *w)
    {
        w->Invoices()->DataSet()->Cancel();
        w->Free();
        test::settle();
    }

    // Starts as true in each test because GoogleTest builds a new fixture object every time.
    bool holdsRight = true;
};

TEST_F(PurchaseInvoiceCardTest, OpensEmptyWithoutAnInvoice)
{
    TkvPV402 *w = open<TkvPV402>(QStringLiteral("TkvPV402"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Factura Compras"));
    EXPECT_TRUE(w->Invoices()->IsEmpty());
    EXPECT_FALSE(w->PostAction()->isEnabled());
    EXPECT_TRUE(boxes.messages.isEmpty());
    close(w);
}

TEST_F(PurchaseInvoiceCardTest, PostingOfferedForInvoicedAndEditedOnly)
{
    // The action is offered for states 1 and 2 only. The neighbours 0 and 3 are in the table so
    // that a condition such as "from 1 upwards" would fail.
    const struct {
        int estado;
        bool postable;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.estado);
        invoice("FC000001", c.estado);
        TkvPV402 *w = card(QStringLiteral("FC000001"));
        EXPECT_EQ(w->PostAction()->isEnabled(), c.postable);
        // The card has to go before the next round rewrites the same invoice under it.
        close(w);
    }
}

TEST_F(PurchaseInvoiceCardTest, EditQuestionComesOncePerInvoice)
{
    invoice("FC000001", 1);
    invoice("FC000002", 1);
    TkvPV402 *w = card(QStringLiteral("FC000001"));
    TdcFacturasCompras *inv = w->Invoices();
    dataset::DataSet *ds = inv->DataSet();
    // One answer is scripted for two edits of the same invoice. The list of boxes checked after
    // the second Post shows that the second Edit did not ask again.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    ds->Edit();
    inv->Nombre->setAsString(QStringLiteral("Primero"));
    ds->Post();
    ds->Edit();
    inv->FraProveedor->setAsString(QStringLiteral("X-1"));
    ds->Post();
    EXPECT_EQ(boxes.texts(), QStringList({kEditQuestion}));
    // The concatenation checks both edits with one read: the name from the first Post and the
    // supplier number from the second.
    EXPECT_EQ(stored(QStringLiteral("Nombre || '|' || FraProveedor"), QStringLiteral("FC000001")),
        QStringLiteral("Primero|X-1"));

    // Another invoice asks again; No leaves it untouched, silently.
    inv->SelectByPK(QStringLiteral("FC000002"));
    boxes.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_THROW(ds->Edit(), EAbort);
    EXPECT_EQ(ds->State(), dataset::DataSetState::Browse);
    // The list has grown over the whole test: the first entry belongs to FC000001, the second to
    // FC000002.
    EXPECT_EQ(boxes.texts(), QStringList({kEditQuestion, kEditQuestion}));
    close(w);
}

TEST_F(PurchaseInvoiceCardTest, PostedInvoiceRefusesEditsButTakesObservations)
{
    invoice("FC000001", 3);
    TkvPV402 *w = card(QStringLiteral("FC000001"));
    // State 3 stops the edit with an error text, not with the Yes/No question, so no answer is
    // scripted.
    EXPECT_EQ(stopOf([w] { w->Invoices()->DataSet()->Edit(); }),
        QStringLiteral("No es psoible modificar facturas contabilizadas."));
    // The observations go in although Edit on the same dataset has just been refused. The text is
    // in the database right after this call, without a Post by the test, and the state stays 3.
    w->SetObservations(QStringLiteral("Revisada"));
    EXPECT_TRUE(boxes.messages.isEmpty());
    EXPECT_EQ(stored(QStringLiteral("Observaciones"), QStringLiteral("FC000001")), QStringLiteral("Revisada"));
    EXPECT_EQ(stored(QStringLiteral("Estado"), QStringLiteral("FC000001")), QStringLiteral("3"));
    close(w);
}

TEST_F(PurchaseInvoiceCardTest, ChangedVatRowFollowsIntoTheHeader)
{
    // The header's 31 is the sum of the two rows below, 21 and 10. Lowering the first row to 20
    // must therefore bring the header to 30.
    invoice("FC000001", 1, "31");
    test::writePurchaseInvoiceVat(*s_db, {.numero = QStringLiteral("FC000001"), .cuotaIVA = QStringLiteral("21")});
    test::writePurchaseInvoiceVat(*s_db,
        {.numero = QStringLiteral("FC000001"),
            .tipo = QStringLiteral("REDUCIDO"),
            .porcIVA = QStringLiteral("10"),
            .cuotaIVA = QStringLiteral("10")});
    TkvPV402 *w = card(QStringLiteral("FC000001"));
    // The card's own invoice dataset is passed in, so both windows work on one header. That is why
    // the card's question guards the VAT rows and why the new sum is visible in the card without
    // reopening it.
    auto *vat = open<TkvPV403>(QStringLiteral("TkvPV403"), QStringLiteral("FC000001"), w->Invoices());
    EXPECT_EQ(vat->ModuleCaption(), QStringLiteral("IVA"));
    TdcFacturasComprasIVA *rows = vat->Rows();
    // GENERAL sorts before REDUCIDO, so the window stands on the row of 21, and that is the one
    // edited below.
    EXPECT_EQ(rows->Tipo->AsString(), QStringLiteral("GENERAL")) << "rows in Tipo order";
    boxes.answer(TfwScriptedMessages::result(mrYes));
    rows->DataSet()->Edit();
    rows->CuotaIVA->setAsCurrency(Currency::parse(QStringLiteral("20")));
    rows->DataSet()->Post();
    EXPECT_EQ(boxes.texts(), QStringList({kEditQuestion})) << "the card's guard applies to the VAT rows";
    // Compared as a number, so the way the database writes its decimals does not matter.
    EXPECT_EQ(stored(QStringLiteral("ImporteIVA"), QStringLiteral("FC000001")).toDouble(), 30.0);
    EXPECT_EQ(w->Invoices()->ImporteIVA->AsCurrency(), Currency::parse(QStringLiteral("30")));
    // The VAT window uses the card's dataset and therefore goes first.
    vat->Free();
    test::settle();
    close(w);
}

TEST_F(PurchaseInvoiceCardTest, ClosingAsksToPostOnlyCardsOfTheInvoicing)
{
    // The question needs both conditions: the caller value "Facturando" and a state that can still
    // be posted. The third case breaks the second condition, the last case the first.
    const struct {
        const char *caller;
        int estado;
        bool asks;
    } cases[] = {{"Facturando", 1, true}, {"Facturando", 2, true}, {"Facturando", 3, false}, {"", 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(QString::fromLatin1(c.caller) + QString::number(c.estado)).toStdString());
        invoice("FC000001", c.estado);
        TkvPV402 *w = card(QStringLiteral("FC000001"));
        w->Link()->CallerValue = QString::fromLatin1(c.caller);
        // Leaves only what CanClose shows in the list compared below.
        boxes.messages.clear();
        if (c.asks)
            boxes.answer(TfwScriptedMessages::result(mrNo));
        // Answering No declines the posting but does not keep the card open.
        EXPECT_TRUE(w->CanClose());
        EXPECT_EQ(
            boxes.texts(), c.asks ? QStringList({QStringLiteral("¿Desea Contabilizar esta Factura?")}) : QStringList());
        close(w);
    }
}

TEST_F(PurchaseInvoiceCardTest, RollBackClosesWithoutThePostingQuestion)
{
    invoice("FC000001", 1);
    TkvPV402 *w = card(QStringLiteral("FC000001"));
    // With this caller value and state 1 an ordinary close would ask whether to post. The list
    // below holds only the roll-back's own two boxes, so that question was skipped.
    w->Link()->CallerValue = QStringLiteral("Facturando");
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->RollBackInvoice();
    test::settle();
    EXPECT_EQ(boxes.texts(),
        QStringList({QStringLiteral("¿Seguro que desea retroceder la factura?"),
            QStringLiteral("Retroceso Finalizado Correctamente")}));
    // The card is not touched again, not even to close it, because the roll-back has already
    // closed it.
    EXPECT_TRUE(stored(QStringLiteral("Numero"), QStringLiteral("FC000001")).isEmpty());
}

TEST_F(PurchaseInvoiceCardTest, DeleteNeedsTheRightAndARolledBackInvoice)
{
    const QString noRight = PurchaseInvoiceDeleteRightText();
    // Set before the card opens, because the state of the delete action is checked as soon as the
    // card is there.
    holdsRight = false;
    invoice("FC000001", 0);
    TkvPV402 *w = card(QStringLiteral("FC000001"));
    EXPECT_FALSE(w->DeleteAction()->isEnabled());
    EXPECT_EQ(stopOf([w] { w->DeleteInvoice(); }), noRight) << "refused also when called directly";
    // The dataset refuses by itself, so a delete that goes round the card's action and method
    // meets the same text.
    EXPECT_EQ(stopOf([w] { w->Invoices()->DataSet()->Delete(); }), noRight);
    EXPECT_EQ(stored(QStringLiteral("Numero"), QStringLiteral("FC000001")), QStringLiteral("FC000001"));
    close(w);

    holdsRight = true;
    invoice("FC000002", 1);
    w = card(QStringLiteral("FC000002"));
    // The action follows the right and not the state: it is enabled for an invoice in state 1, and
    // the state is checked only when the delete runs.
    EXPECT_TRUE(w->DeleteAction()->isEnabled());
    EXPECT_THROW(w->DeleteInvoice(), EAbort);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("Solo es posible borrar facturas que estan retrocedidas.")}));
    EXPECT_FALSE(stored(QStringLiteral("Numero"), QStringLiteral("FC000002")).isEmpty());
    close(w);

    boxes.messages.clear();
    // FC000001 is still there from the refused attempts above. It is in state 0 and the right is
    // now held, so only the confirmation is left.
    w = card(QStringLiteral("FC000001"));
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->DeleteInvoice();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("¿Seguro que desea borrar la factura?")}));
    EXPECT_TRUE(stored(QStringLiteral("Numero"), QStringLiteral("FC000001")).isEmpty());
    // Unlike the roll-back, the delete leaves the card open, so the test closes it.
    close(w);
}

} // namespace
} // namespace talvo::purchases
