// The dialogs around a production order offscreen at 1280x800: the order
// made from a sales order line and the card it opens, the duplicate's
// per-user values, the purchase-order dialog's sheet, its pending-orders
// button and the finder's key, the transfer with nothing to move, and the
// list of created purchase orders.
#include <QPointer>
#include <QPushButton>

#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "manufacturing/kvPR516PC.h"
#include "manufacturing/ui/ManufacturingArea.h"
#include "manufacturing/ui/OrderDialogs.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/RecordedWindowOpens.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

using manufacturing::TkvPR516Lista;
using manufacturing::TkvPR516PC;
using manufacturing::TkvPR550D;
using manufacturing::TkvPR550T;
using manufacturing::TkvVE202OP;

// The kit, suppliers, purchase order and sales order are written once for the suite; only the
// production orders are rebuilt for each test. Each dialog is driven through its data sheet: nodes
// are set or read by name, Execute runs the dialog, and the result is read from the database, the
// scripted boxes or the recorded window openings.
class OrderDialogsTest : public test::AreaWindowTest<OrderDialogsTest, manufacturing::RegisterArea> {
protected:
    using Base = test::AreaWindowTest<OrderDialogsTest, manufacturing::RegisterArea>;
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("production_order_dialogs_ui"));
        test::writeProductionKit(*s_db, {.code = QStringLiteral("KIT"), .components = {{.element = "A"}}});
        // Two suppliers are needed because the purchase-order test starts from 40 and must end on
        // 50, the one PCX belongs to.
        test::writeSupplier(*s_db, {.code = 40, .name = QStringLiteral("Ultimo SL")});
        test::writeSupplier(*s_db, {.code = 50, .name = QStringLiteral("Otro SA")});
        test::writePurchaseDocument(
            *s_db, {.kind = test::FxPurchaseKind::Order, .numero = QStringLiteral("PCX"), .proveedor = 50}, {});
        test::FxSalesHeader h;
        h.kind = test::FxSalesKind::Order;
        h.numero = QStringLiteral("PV1");
        test::FxSalesLine kit;
        kit.linea = 10000;
        kit.producto = QStringLiteral("KIT");
        kit.unidades = QStringLiteral("3");
        // A copy of the first line with another line number and zero units, so the missing units
        // are the one difference that can explain a refusal.
        test::FxSalesLine none = kit;
        none.linea = 20000;
        none.unidades = QStringLiteral("0");
        test::writeSalesDocument(*s_db, h, {kit, none});
    }
    void SetUp() override
    {
        Base::SetUp();
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .state = 1});
    }
    static TfwDataSheetNode *node(reports::TfwModuleOptionsForm *w, const char *name)
    {
        // Looks a node up by its internal name, which differs from the caption on screen:
        // "PedidoCompra" is shown as "Pedido Compra".
        return w->DataSheet()->FindNode(QString::fromLatin1(name));
    }
    static QStringList captions(reports::TfwModuleOptionsForm *w)
    {
        // Captions are collected in row order, so comparing the list checks the order of the rows
        // as well as their presence.
        QStringList out;
        for (int row = 0; row < w->DataSheet()->RowCount(); ++row)
            out << w->DataSheet()->RowNode(row)->GetCaption();
        return out;
    }
    static QString linked(int linea)
    {
        // Gives the production order linked to a sales line. COALESCE turns a NULL link into empty
        // text and value(0) does the same for a line that does not exist, so both read as not
        // linked. The filter is on Linea alone, which needs line numbers that are unique among the
        // sales documents of the suite.
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT COALESCE(NumeroOP, '') FROM DocumentosVentasLin WHERE Linea = %1").arg(linea))
            .value(0);
    }
};

TEST_F(OrderDialogsTest, ASalesLineBecomesAnOrderShownInItsCard)
{
    // One recorder covers both halves of the test, so the second half can show that no further
    // window was opened.
    test::RecordedWindowOpens opens;
    auto *w = open<TkvVE202OP>(
        QStringLiteral("TkvVE202OP"), QVariantList {QStringLiteral("PV1"), 10000, QStringLiteral("Central")});
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Crear Orden de Producción"));
    EXPECT_EQ(captions(w), (QStringList {QStringLiteral("Fecha OP"), QStringLiteral("Almacen")}));
    EXPECT_EQ(node(w, "Almacen")->GetValue().toString(), QStringLiteral("Central"));
    w->Execute();
    // The number is created during Execute and not known beforehand, so it is read back from the
    // sales line and then looked for in the opened card's key.
    const QString numero = linked(10000);
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(opens.opened, QStringList {QStringLiteral("TkvPR550=") + numero});
    test::settle();

    // A line without units: the box, no order, no card.
    w = open<TkvVE202OP>(
        QStringLiteral("TkvVE202OP"), QVariantList {QStringLiteral("PV1"), 20000, QStringLiteral("Central")});
    boxes.answer(TfwScriptedMessages::enter());
    w->Execute();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("No hay Conjuntos Pendientes de Producir para esta OP")});
    EXPECT_EQ(linked(20000), QString());
    // Still the one card of the first half.
    EXPECT_EQ(opens.opened.size(), 1);
    test::settle();
}

// The first window saves values and is freed, the second must load them. Consumption and company
// come back, the date does not.
TEST_F(OrderDialogsTest, TheDuplicateKeepsConsumptionAndCompanyPerUserAndOpensTheCopy)
{
    auto *w = open<TkvPR550D>(QStringLiteral("TkvPR550D"), QStringLiteral("OP1"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Duplicar Orden de Producción"));
    EXPECT_EQ(captions(w),
        (QStringList {
            QStringLiteral("Nueva Fecha"), QStringLiteral("Incluir Consumo"), QStringLiteral("Empresa Destino")}));
    node(w, "IncluirConsumo")->SetValue(true);
    node(w, "EmpresaDestino")->SetValue(2);
    // A date well in the past, so that finding today's date in the next window proves the date was
    // not taken from the saved values.
    node(w, "Fecha")->SetValue(QDate(2020, 1, 1));
    w->SaveUserData();
    w->Free();
    test::settle();

    w = open<TkvPR550D>(QStringLiteral("TkvPR550D"), QStringLiteral("OP1"));
    EXPECT_TRUE(node(w, "IncluirConsumo")->GetValue().toBool());
    EXPECT_EQ(node(w, "EmpresaDestino")->AsInteger(), 2);
    EXPECT_EQ(node(w, "Fecha")->GetValue().toDate(), QDate::currentDate());
    // Planned copy in the same company: its card opens.
    node(w, "IncluirConsumo")->SetValue(false);
    // Both nodes came back with the saved values, true and 2, and have to be reset before the copy
    // is made.
    node(w, "EmpresaDestino")->SetValue(0);
    test::RecordedWindowOpens opens;
    w->Execute();
    // SetUp leaves OP1 as the only order, so the one other row is the copy.
    const QString copy = testsupport::QueryRows(
        s_db->connection(), QStringLiteral("SELECT Numero FROM OrdenesProduccionCab WHERE Numero <> 'OP1'"))
                             .value(0);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_EQ(opens.opened, QStringList {QStringLiteral("TkvPR550=") + copy});
    test::settle();
}

TEST_F(OrderDialogsTest, ThePurchaseOrderSheetAndTheFindersKey)
{
    // Created directly, without an order passed in, so the checks that follow see the dialog's
    // starting values. The cast gives null when the registered class is another one, and the
    // ASSERT stops there.
    QPointer<TkvPR516PC> w = qobject_cast<TkvPR516PC *>(CreateModule(QStringLiteral("TkvPR516PC")));
    ASSERT_TRUE(w);
    EXPECT_EQ(captions(w),
        (QStringList {QStringLiteral("Cantidad"), QStringLiteral("Número O.P."), QStringLiteral("Proveedor"),
            QStringLiteral("Pedido Compra"), QStringLiteral("Almacén")}));
    EXPECT_EQ(w->btnUser()->text(), QStringLiteral("Pedidos Pendientes"));
    // Checked before a node is touched: on a new dialog the button is there but disabled.
    EXPECT_FALSE(w->btnUser()->isEnabled());
    EXPECT_EQ(node(w, "PedidoCompra")->GetValue().toString(), QStringLiteral("NUEVO"));

    node(w, "Proveedor")->SetValue(QStringLiteral("40 Ultimo SL"));
    // The text is in the form the finder hands over, a key of two parts joined by a semicolon. The
    // node must keep only the order number, "PCX", and the supplier must change from 40 to 50 to
    // match that order. Setting supplier 40 first is what makes the change visible.
    node(w, "PedidoCompra")->SetText(QStringLiteral("2;PCX"));
    EXPECT_EQ(node(w, "PedidoCompra")->GetValue().toString(), QStringLiteral("PCX"));
    EXPECT_EQ(node(w, "Proveedor")->GetValue().toString(), QStringLiteral("50 Otro SA"));
    w->Free();
    test::settle();
}

TEST_F(OrderDialogsTest, ATransferWithNothingPendingSaysSo)
{
    test::RecordedWindowOpens opens;
    // This test adds no consumption lines to OP1, so the dialog finds nothing to transfer.
    auto *w = open<TkvPR550T>(QStringLiteral("TkvPR550T"), QStringLiteral("OP1"));
    EXPECT_EQ(captions(w),
        (QStringList {QStringLiteral("Fecha Traspaso"), QStringLiteral("Almacen Origen"),
            QStringLiteral("Almacen Destino"), QStringLiteral("Nivel")}));
    EXPECT_EQ(node(w, "Nivel")->AsInteger(), 1);
    boxes.answer(TfwScriptedMessages::enter());
    w->Execute();
    EXPECT_EQ(boxes.texts(), QStringList {QStringLiteral("No hay líneas pendientes en consumo para crear Traspasos")});
    // After the message no transfer card may open.
    EXPECT_TRUE(opens.opened.isEmpty());
    test::settle();
}

TEST_F(OrderDialogsTest, TheCreatedOrdersListOpensTheOrderOfItsRow)
{
    // The list lives in memory and is handed to the window as its data, so no purchase order
    // C000007 has to exist in the database.
    auto *list = TfwMemoryDataComponent::Create<TdcListaPedidos>(m_owner.get());
    list->AddOrder(40, QStringLiteral("C000007"));
    auto *w = open<TkvPR516Lista>(QStringLiteral("TkvPR516Lista"), {}, list);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Pedidos Creados"));
    EXPECT_EQ(w->Grid()->FixedColor(), TColor(14540253));
    EXPECT_EQ(w->Grid()->Color(), TColor(15329769));
    // Recording starts after the list itself is open, so the one expected entry is the card opened
    // by SelectRow. Its key carries the number of the row added above.
    test::RecordedWindowOpens opens;
    w->SelectRow();
    EXPECT_EQ(opens.opened, QStringList {QStringLiteral("TkvPV202=2,C000007")});
    w->Free();
    test::settle();
}

} // namespace
} // namespace talvo
