// The quote and order cards offscreen: the enabling of their commands, the
// reopening of the last order, a key that names a line and the price
// question of an order opened by the duplicate.
#include <QAction>
#include <QMdiArea>
#include <QMainWindow>

#include "framework/data/fwFields.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesServices.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/ui/SalesWindows.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/ui/kvVE202.h"
#include "sales/ui/kvVE202K.h"
#include "sales/ui/kvVE202D.h"
#include "sales/ui/kvVE240.h"
#include "sales/kvVE240.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/data/fwProcess.h"
#include "sales/SalesKitComponents.h"
#include "sales/SalesPurchaseOrders.h"
#include "sales/SalesWebOrders.h"
#include "sales/ui/SalesDialogs.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "stock/ui/StockWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/Unowned.h"

namespace talvo::sales {
namespace {

// The fixture template takes a single registration function, so the windows of both areas are
// joined in this one.
void registerCardWindows()
{
    RegisterStockWindows();
    RegisterSalesWindows();
}

// Sets the line number alone and leaves the rest to the builder's defaults. Lines go in as 10000,
// 20000 and 30000, the numbers that the keys in the tests refer to.
test::FxSalesLine cardLine(int linea)
{
    test::FxSalesLine line;
    line.linea = linea;
    return line;
}

class SalesDocumentCardsTest : public test::AreaWindowTest<SalesDocumentCardsTest, registerCardWindows> {
protected:
    static void SetUpTestSuite()
    {
        // This runs once, before the first test of the suite, so the documents below are not
        // written anew for each test.
        OpenAreaDatabase(QStringLiteral("sales_document_cards"));
        test::writeCustomer(*s_db, test::FxMasterCustomer {});
        test::writeCustomer(*s_db, test::FxMasterCustomer {.code = 2});
        test::writeProduct(*s_db, test::FxProduct {});
        test::writePostingVatType(
            *s_db, QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("0"), QStringLiteral("47700000"));
        // An estado of 1 puts a document in history and 0 leaves it in editing: O1 is the
        // historical order, O2 and Q1 are open. W026000123 has the number format the web state
        // dialog takes apart.
        const struct {
            test::FxSalesKind kind;
            const char *numero;
            int estado;
        } documents[] = {{test::FxSalesKind::Order, "O1", 1}, {test::FxSalesKind::Order, "O2", 0},
            {test::FxSalesKind::Quote, "Q1", 0}, {test::FxSalesKind::Order, "W026000123", 0}};
        test::writeSupplier(*s_db, test::FxSupplier {});
        for (const auto &d : documents) {
            test::FxSalesHeader h;
            h.kind = d.kind;
            h.numero = QString::fromLatin1(d.numero);
            h.estado = d.estado;
            test::writeSalesDocument(*s_db, h, {cardLine(10000), cardLine(20000), cardLine(30000)});
        }
        // The 0 in the line's place addresses the header row, as in the NumPedido call further
        // down.
        test::setSalesDocumentColumns(
            *s_db, test::FxSalesKind::Order, QStringLiteral("O2"), 0, {{QStringLiteral("Conforme"), 1}});
        // Delivery notes carrying order numbers: customer 1's of O2 and of
        // another order, customer 2's of its own O2.
        const struct {
            const char *numero;
            int cliente;
            const char *pedido;
        } notes[] = {{"AL1", 1, "O2"}, {"AL2", 2, "O2"}, {"AL3", 1, "O9"}, {"AL4", 1, "O2"}};
        for (const auto &n : notes) {
            test::FxSalesHeader h;
            h.numero = QString::fromLatin1(n.numero);
            h.cliente = n.cliente;
            // The notes need no lines: the view is checked on their numbers, and picks them by the
            // header's customer and order number.
            test::writeSalesDocument(*s_db, h, {});
            test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, h.numero, 0,
                {{QStringLiteral("NumPedido"), QString::fromLatin1(n.pedido)}});
        }
    }

    // Opens a card the way a caller does: create it, fill its link, show it, then let pending
    // events run. Key and mode have to be on the link before ShowModule, as the opening works from
    // them. With no key the card picks the document itself, which the reopening test relies on.
    TkvSalesDocumentCard *card(const char *className, const QVariant &key = {}, const QString &mode = {})
    {
        // The cast is unchecked, so className must name a window derived from
        // TkvSalesDocumentCard.
        auto *w = static_cast<TkvSalesDocumentCard *>(CreateModule(QString::fromLatin1(className)));
        if (key.isValid())
            w->Link()->KeyValue = key;
        if (!mode.isEmpty())
            w->Link()->SetMode(mode);
        m_main->activateWindow();
        w->ShowModule();
        test::settle();
        // The window's first activation, as the user's click gives it.
        if (w->SubWindow() && MainMdiArea()->activeSubWindow() != w->SubWindow())
            MainMdiArea()->setActiveSubWindow(w->SubWindow());
        test::settle();
        return w;
    }

    // A caption that matches no command records a failure of its own besides returning false.
    // Without that, an EXPECT_FALSE on a misspelt caption would pass for the wrong reason.
    static bool enabled(TkvSalesDocumentCard *w, const char *caption)
    {
        // Captions carry accented letters, as in "Insertar Línea", so they are decoded as UTF-8
        // and not as Latin-1.
        QAction *action = w->Command(QString::fromUtf8(caption));
        EXPECT_TRUE(action) << caption;
        return action && action->isEnabled();
    }

    // Counts over the message texts gathered so far in the test, not since the last call. A later
    // opening that asks nothing therefore leaves the number as it was.
    int priceQuestions() const
    {
        int n = 0;
        // The comparison adds 1 for an equal text and 0 otherwise; the whole text has to match.
        for (const QString &text : boxes.texts())
            n += text == QStringLiteral("¿Desea actualizar los precios en las líneas?");
        return n;
    }
};

TEST_F(SalesDocumentCardsTest, HistoricalOrderKeepsRollBackOnly)
{
    TkvSalesDocumentCard *w = card("TkvVE202", QVariantList {sdkOrder, QStringLiteral("O1")});
    EXPECT_EQ(w->Controller()->Cab->Numero->AsString(), QStringLiteral("O1"));
    EXPECT_TRUE(enabled(w, "Retroceder..."));
    for (const char *caption : {"Insertar Línea", "Subir Línea", "Bajar Línea", "Importar de otro Pedido...",
             "Pegar desde Excel...", "Crear Albarán...", "Crear Pedido Compra", "Crear Orden Producción",
             "Calculo Necesidades", "Pasar a Histórico..."})
        EXPECT_FALSE(enabled(w, caption)) << caption;
    EXPECT_TRUE(enabled(w, "Componentes Conjunto"));
    EXPECT_FALSE(enabled(w, "Ver Presupuesto Origen"));
    // The number's own box is told apart (typing another number moves there).
    w->FocusField(w->Controller()->Cab->Numero);
    test::settle();
    EXPECT_TRUE(w->HasFocus(w->Controller()->Cab->Numero));
    EXPECT_FALSE(w->HasFocus(w->Controller()->Cab->Fecha));
    w->CloseModule();
}

TEST_F(SalesDocumentCardsTest, QuoteInEditingHasNoDeliveryNotesView)
{
    TkvSalesDocumentCard *w = card("TkvVE102", QVariantList {sdkQuote, QStringLiteral("Q1")});
    EXPECT_FALSE(enabled(w, "Ver Albaranes"));
    EXPECT_TRUE(enabled(w, "Convertir a Pedido..."));
    EXPECT_FALSE(w->Controller()->Lin->NumeroOP->Visible());
    EXPECT_FALSE(w->Controller()->Lin->PedidoCompraNumero->Visible());
    // The answer is queued before the trigger, because the command puts its question while
    // trigger() is still running.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->Command(QStringLiteral("Pasar a Histórico..."))->trigger();
    test::settle();
    // The quote goes from state 0 to 1 here and back to 0 below, and "Ver Albaranes" follows it:
    // off, on, off. The second round also leaves Q1 in editing again.
    EXPECT_EQ(w->Controller()->Cab->Estado->AsInteger(), 1);
    EXPECT_TRUE(enabled(w, "Ver Albaranes"));
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->Command(QStringLiteral("Retroceder..."))->trigger();
    test::settle();
    EXPECT_FALSE(enabled(w, "Ver Albaranes"));
    w->CloseModule();
}

TEST_F(SalesDocumentCardsTest, ReopensTheLastOrderAndLandsOnTheKeysLine)
{
    // The third element of the key is the line. 20000 is the second of three, so a card that
    // ignored the key and stayed on its first line, 10000, would fail.
    TkvSalesDocumentCard *w = card("TkvVE202", QVariantList {sdkOrder, QStringLiteral("O2"), 20000});
    EXPECT_EQ(w->Controller()->Lin->Linea->AsInteger(), 20000);
    w->CloseModule();
    test::settle();
    // No key this time: O2 can only come from what was remembered of the card just closed.
    w = card("TkvVE202");
    EXPECT_EQ(w->Controller()->Cab->Numero->AsString(), QStringLiteral("O2"));
    w->CloseModule();
}

TEST_F(SalesDocumentCardsTest, PriceQuestionOnlyForTheDuplicatesOpening)
{
    TkvSalesDocumentCard *w = card("TkvVE202", QVariantList {sdkOrder, QStringLiteral("O2")});
    EXPECT_EQ(priceQuestions(), 0);
    w->CloseModule();
    // Queued for the next opening only; the plain opening above must raise no price question.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    w = card("TkvVE202", QVariantList {sdkOrder, QStringLiteral("O2")}, QStringLiteral("RecalcularTarifas"));
    EXPECT_EQ(priceQuestions(), 1);
    w->CloseModule();
    // The quote card never asks.
    w = card("TkvVE102", QVariantList {sdkQuote, QStringLiteral("Q1")}, QStringLiteral("RecalcularTarifas"));
    // Still 1, the question of the order's opening: the count runs on through the test, so the
    // quote has added none.
    EXPECT_EQ(priceQuestions(), 1);
    w->CloseModule();
}

TEST_F(SalesDocumentCardsTest, OrderDeliveryNotesOfItsCustomerOnly)
{
    auto *w = open<TkvVE202K>(QStringLiteral("TkvVE202K"), QVariantList {sdkOrder, QStringLiteral("O2")});
    // Two conditions are at work. AL2 carries the number O2 but belongs to customer 2, and AL3 is
    // customer 1's but names O9, so dropping either condition would let one of them in.
    EXPECT_EQ(test::ColumnValues(w->DeliveryNotes()->DataSet(), QStringLiteral("Numero")),
        (QStringList {QStringLiteral("AL1"), QStringLiteral("AL4")}));
    EXPECT_EQ(w->EditMode(), 1);
    w->CloseModule();
}

class RecordingLines final : public IPurchaseOrderLines {
public:
    QString AddOrderLine(const TPurchaseOrderLineRequest &request, const TdcDocumentosVentasLin &) override
    {
        // Only the purchase order number of each request is kept, since the test is about how that
        // number passes from one line to the next.
        requests << request.Pedido;
        // The same number for each call, so the test can recognise it in the requests that follow
        // the first.
        return QStringLiteral("PN1");
    }
    QStringList requests;
};

TEST_F(SalesDocumentCardsTest, PurchaseOrderForAllLines)
{
    RecordingLines lines;
    const std::shared_ptr<IPurchaseOrderLines> previous = SalesServices::Replace(
        &TSalesServices::purchaseOrderLines, test::Unowned<IPurchaseOrderLines>(&lines), "purchaseOrderLines");
    auto *w = open<TkvVE202OPC>(
        QStringLiteral("TkvVE202OPC"), QVariantList {QStringLiteral("O2"), 20000, QStringLiteral("P001")});
    w->DataSheet()->FindNode(QStringLiteral("LineaPedido"))->SetValue(QStringLiteral("Todas las Líneas"));
    w->DataSheet()->FindNode(QStringLiteral("Proveedor"))->SetValue(QStringLiteral("1 Proveedor de Pruebas"));
    EXPECT_EQ(w->DataSheet()->FindNode(QStringLiteral("PedidoCompra"))->GetValue().toString(), QStringLiteral("NUEVO"));
    w->Execute();
    EXPECT_EQ(w->PurchaseOrder(), QStringLiteral("PN1"));
    // The first request has an empty number, for "NUEVO". The answer PN1 is then carried into the
    // second and third, so the three lines land in one purchase order instead of three.
    EXPECT_EQ(lines.requests, (QStringList {QString(), QStringLiteral("PN1"), QStringLiteral("PN1")}));
    test::settle();
    SalesServices::Replace(&TSalesServices::purchaseOrderLines, previous, "purchaseOrderLines");
}

class FakePlatform final : public IYlosPlatform {
public:
    // Finds one order only, under the key ":26:123". The dialog is opened on W026000123, so it
    // must have taken 26 and 123 out of that number before it asks here.
    bool Locate(const QString &can, int numped, int eje, TYlosWebOrder &order) override
    {
        if (FormatYlosOrderKey(can, numped, eje) != QStringLiteral(":26:123"))
            return false;
        order = stored;
        return true;
    }
    // Replaces the stored order whole and ignores the key, so a field the dialog failed to carry
    // over would be lost and show up in the checks.
    void WriteState(const QString &, int, int, const TYlosWebOrder &order) override { stored = order; }
    void UpdateOrderState(const QString &, int, const QString &) override { }
    TYlosWebOrder stored {.Estado = 9, .Situacion = QStringLiteral("Recibido")};
};

TEST_F(SalesDocumentCardsTest, WebStateDialogRefusesSpecialAndStoresAChange)
{
    FakePlatform platform;
    const std::shared_ptr<IYlosPlatform> previous = SalesServices::Replace(
        &TSalesServices::ylosPlatform, test::Unowned<IYlosPlatform>(&platform), "ylosPlatform");
    auto *w = open<TkvVE202Y>(QStringLiteral("TkvVE202Y"), QVariantList {0, QStringLiteral("W026000123")});
    TfwDataSheetNode *estado = w->DataSheet()->FindNode(QStringLiteral("NuevoEstado"));
    // The platform's stored 9 comes up as 6 in the box. Executing with that value untouched is
    // refused with EStop; after a change to 4 the same call goes through.
    EXPECT_EQ(estado->AsInteger(), 6);
    EXPECT_THROW(w->Execute(), EStop);
    estado->SetValue(4);
    w->Execute();
    EXPECT_EQ(platform.stored.Estado, 4);
    // The dialog changed the state alone; the text read by Locate has to come back unchanged in
    // WriteState.
    EXPECT_EQ(platform.stored.Situacion, QStringLiteral("Recibido"));
    test::settle();
    SalesServices::Replace(&TSalesServices::ylosPlatform, previous, "ylosPlatform");
}

TEST_F(SalesDocumentCardsTest, KitWindowOffersTheCopyAndHandsBackTheTotals)
{
    test::writeKit(*s_db, 1, QStringLiteral("KIT"), QStringLiteral("3"), QStringLiteral("P001"), QStringLiteral("2"));
    test::FxSalesHeader h;
    h.kind = test::FxSalesKind::Order;
    h.numero = QStringLiteral("OK1");
    test::FxSalesLine l = cardLine(10000);
    l.producto = QStringLiteral("KIT");
    test::writeSalesDocument(*s_db, h, {l});
    // Queued before the window is opened, because the question about copying the kit's components
    // comes up during the opening.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    auto *w = open<TkvVE202D>(QStringLiteral("TkvVE202D"), QVariantList {sdkOrder, QStringLiteral("OK1"), 10000, true});
    EXPECT_TRUE(boxes.texts().contains(QStringLiteral("¿Desea copiar los componentes del conjunto: KIT?")));
    EXPECT_EQ(test::ColumnValues(w->Kit()->Componentes->DataSet(), QStringLiteral("Producto")),
        QStringList {QStringLiteral("P001")});
    ASSERT_TRUE(w->CanClose());
    TKitSummary summary;
    // An ASSERT, so that the component count is not checked on a summary that was never filled.
    // The result is read while the window still exists; closing comes last.
    ASSERT_TRUE(TKitSummary::FromVariant(w->Link()->ResultValue, summary));
    EXPECT_EQ(summary.Componentes, 1);
    w->CloseModule();
}

TEST_F(SalesDocumentCardsTest, CopyWindowRefusesAnEmptyDateAndCopiesTheOrders)
{
    auto *w = open<TkvVE240>(QStringLiteral("TkvVE240"));
    // A try block and not EXPECT_THROW, because the message is checked too. ADD_FAILURE is reached
    // only when BeforeQuery lets the empty date pass.
    try {
        w->BeforeQuery();
        ADD_FAILURE();
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nueva Fecha Pedidos: No se puede quedar sin rellenar"));
    }
    // The field takes the word "Hoy" as well as a date, and NewOrdersDate turns it into today's
    // date. A fixed date replaces it before the copy.
    w->Options()->FindField(QStringLiteral("FechaPedidos"))->SetValue(QStringLiteral("Hoy"));
    EXPECT_EQ(w->NewOrdersDate(), QDate::currentDate());
    w->Options()->FindField(QStringLiteral("FechaPedidos"))->SetValue(QDate(2026, 6, 1));
    w->Options()->FindField(QStringLiteral("ActualizarTarifas"))->SetValue(false);
    ASSERT_TRUE(w->CopyOrders({QStringLiteral("O2")}));
    // One order was asked for, so one row comes back; its "2" is the document kind of an order.
    EXPECT_EQ(test::ColumnValues(w->Resultado(), QStringLiteral("TipoDoc")), QStringList {QStringLiteral("2")});
    ASSERT_EQ(w->Resultado()->RecordCount(), 1);
    // Taken as a copy, because the result set belongs to the window closed below while the number
    // is still needed for the import.
    const QString made = w->Resultado()->FieldByName(QStringLiteral("NumPedido"))->AsString();
    EXPECT_FALSE(made.isEmpty());
    w->CloseModule();
    test::settle();

    // The lines of the copy appended to Q1 through the import window.
    auto *import = open<TkvVE202L>(QStringLiteral("TkvVE202L"), QVariantList {QStringLiteral("O1"), sdkOrder, 1});
    // The window's key names the receiving order, O1, and the argument names the order the lines
    // come from.
    EXPECT_TRUE(import->ImportFrom(made));
    import->CloseModule();
    // The pointer declared here has the same name as the fixture's method and hides it, hence the
    // this->.
    auto *card = this->card("TkvVE202", QVariantList {sdkOrder, QStringLiteral("O1")});
    // O1's own three lines plus the three that the copy took over from O2.
    EXPECT_EQ(card->Controller()->Lin->DataSet()->RecordCount(), 6);
    card->CloseModule();
}

TEST_F(SalesDocumentCardsTest, CopyWindowOpenedToPickHandsBackTheRowsKey)
{
    auto *w = open<TkvVE240>(QStringLiteral("TkvVE240"));
    w->Link()->SetMode(QStringLiteral("LOOKUP"));
    // Without a date the query would be refused, as the previous test shows, and there would be no
    // row to pick.
    w->Options()->FindField(QStringLiteral("FechaPedidos"))->SetValue(QDate(2026, 6, 1));
    w->Run();
    test::settle();
    w->ShowDetail();
    // The window closes with its result and goes once events run: read it first.
    const QString kind = w->Link()->ResultKind();
    // Copied into locals before the events run, since w must not be used after that; this is also
    // why no CloseModule follows.
    const QVariantList key = w->Link()->ResultValue.toList();
    test::settle();
    EXPECT_EQ(kind, QStringLiteral("PK"));
    ASSERT_EQ(key.size(), 2);
    // The key is the pair of document kind and number, the same form the order card is opened
    // with.
    EXPECT_EQ(key.value(0).toInt(), int(sdkOrder));
    EXPECT_FALSE(key.value(1).toString().isEmpty());
}

TEST_F(SalesDocumentCardsTest, DuplicateIntoAnotherCompanySaysWhereItWent)
{
    // Customer, product and warehouse are kept per company. They are written again for company 2
    // under their default codes, so the order's references have a match there.
    test::writeCompany(*s_db, test::FxMasterCompany {.id = 2, .name = QStringLiteral("Empresa Dos")});
    test::writeCustomer(*s_db, test::FxMasterCustomer {.company = 2});
    test::writeProduct(*s_db, test::FxProduct {.company = 2});
    test::writeWarehouse(*s_db, test::FxWarehouse {.company = 2});
    auto *w = open<TkvVE202DU>(QStringLiteral("TkvVE202DU"), QVariantList {sdkOrder, QStringLiteral("O2")});
    w->DataSheet()->FindNode(QStringLiteral("EmpresaDestino"))->SetValue(2);
    w->Execute();
    EXPECT_FALSE(w->NewNumber().isEmpty());
    // The expected text is built from the number the window reports, so message and window must
    // agree on it. When the text is not found, the messages that did come up are printed.
    EXPECT_TRUE(boxes.texts().contains(
        QStringLiteral("Se ha creado el Documento: ") + w->NewNumber() + QStringLiteral(" en la Empresa: 2")))
        << boxes.texts().join(u'|').toStdString();
    test::settle();
}

} // namespace
} // namespace talvo::sales
