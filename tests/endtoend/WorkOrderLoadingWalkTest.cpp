// The windows a work order's product line opens, walked from the menu of a
// new installation at 1280x800: the order's number typed into its card, then
// in the embedded "Productos" grid the button of the loaded quantity opens
// "Productos Cargados OT", where a loading typed with its quantity takes the
// units out of stock; the button of the purchase order opens "Crear Pedido
// de Compra", whose "Aceptar" orders the line's pending units from the
// product's usual supplier and leaves the order's number on the line. The
// order, the product, its stock and the supplier are written on the test's
// connection, as no window of the first start makes them.
#include <QTest>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/endtoend/WorkOrderWalk.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/WorkshopBuilders.h"
#include "workorders/ProductLines.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/ui/kvOT002.h"
#include "workorders/ui/kvOT002CP.h"
#include "workorders/ui/kvOT002P.h"
#include "workorders/ui/kvOT002PC.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using workorders::TkvOT002;
using workorders::TkvOT002CP;
using workorders::TkvOT002P;
using workorders::TkvOT002PC;

// Both tests start from the same stored order and differ in the cell button they press.
// openOrderProducts() fills m_card and m_products, plain pointers to windows of the program, so
// they are of use only while the card is open.
class WorkOrderLoadingWalkTest : public WorkOrderCardWalk {
protected:
    void SetUp() override
    {
        WorkOrderCardWalk::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the database is used.
        if (HasFatalFailure())
            return;
        writeOrderMasters();
        // MIN over no rows still yields a row, with a null, hence the check for an empty text. The
        // same code then goes into the stock, the order, its line and the expected results, which
        // keeps them in agreement.
        m_warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
        ASSERT_FALSE(m_warehouse.isEmpty());
        exec(QStringLiteral("INSERT INTO Proveedores (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, TipoNIF,"
                            " TTelefono3, AplicarIPV) SELECT 1, 7, 'Recambios Turia', MIN(Codigo), 0, 0, 1, 6, 0"
                            " FROM FormasPago WHERE Empresa = 1"));
        // PreveedorHabitual 7 is the supplier inserted just above; the purchase test expects the
        // dialog to propose it.
        exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase, Estatus,"
                            " Bloqueado, DimVariantes, GrupoContable, PreveedorHabitual) VALUES (1, 'FIL',"
                            " 'Filtro de aceite', 'MP', 'UD', 0, 0, 0, 'TALLER', 7)"));
        // One UD is one unit, so Unidades and Cantidad come out equal in the rows checked later.
        exec(QStringLiteral("INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad) VALUES"
                            " (1, 'FIL', 'UD', 1)"));
        exec(QStringLiteral("INSERT INTO ProductosStocks (Empresa, Producto, Almacen) VALUES (1, 'FIL', '%1')")
                 .arg(m_warehouse));
        // Five units enter the warehouse 30 days ago, ahead of the loading and enough for it: the
        // test takes out 3. This movement has Origen 0, which keeps it out of the test's query on
        // Origen 8.
        exec(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades,"
                            " Cantidad) VALUES (1, CURRENT_DATE - 30, 0, 0, 'FIL', '%1', 5, 5)")
                 .arg(m_warehouse));
        // Order 100 of customer 430 with four filters to fit, none loaded.
        test::writeWorkOrder(m_db->Database(),
            {.number = QStringLiteral("100"),
                .customer = 430,
                .date = QDate::currentDate().toString(Qt::ISODate),
                .warehouse = m_warehouse,
                .lines = {{.kind = 1,
                    .line = 10000,
                    .code = QStringLiteral("FIL"),
                    .description = QStringLiteral("Filtro de aceite"),
                    .quantity = QStringLiteral("4"),
                    .price = QStringLiteral("12"),
                    .warehouse = m_warehouse,
                    .invoiceTo = 430,
                    .toLoad = QStringLiteral("4"),
                    .units = QStringLiteral("4")}}});
        // Runs after the order is written because it updates its line; with no WHERE it reaches
        // every line in the table.
        exec(QStringLiteral("UPDATE OTOrdenLin SET TipoIVA = (SELECT MIN(Nombre) FROM TiposIVA WHERE Empresa = 1)"));
    }

    // The card from the menu showing order 100, and its products grid.
    TfwDBGrid *openOrderProducts()
    {
        m_card = fromMenu<TkvOT002>(QStringLiteral("OT002"));
        if (!m_card)
            return nullptr;
        noErrors("abrir");
        type(m_card, "Numero", QStringLiteral("100"));
        noErrors("numero");
        EXPECT_EQ(m_card->Controller()->Numero(), QStringLiteral("100"));
        // The grid lives in a module docked in the card, looked up by its class name. A missing
        // module is reported with ADD_FAILURE and a null return, as gtest's ASSERT macros cannot
        // be used in a function that returns a value; callers must check for null.
        auto *products = qobject_cast<TkvOT002P *>(m_card->FindDockModule(QStringLiteral("TkvOT002P")));
        if (!products || !products->Grid()) {
            ADD_FAILURE() << "la ficha no muestra la rejilla de productos";
            return nullptr;
        }
        m_products = products;
        return products->Grid();
    }
    QString m_warehouse;
    TkvOT002 *m_card = nullptr;
    TkvOT002P *m_products = nullptr;
};

TEST_F(WorkOrderLoadingWalkTest, ALoadingTypedInItsWindowTakesTheUnitsOutOfStock)
{
    TfwDBGrid *grid = openOrderProducts();
    ASSERT_NE(grid, nullptr);
    QString caption;
    bool loaded = false;
    // Prepared before the cell button is pressed, since the window is modal and this handler has
    // to work it while it is open. An ASSERT that fails in here leaves only the lambda, so loaded
    // stays false and the test goes on to its own checks.
    const test::DeferredContext loading = test::answerModals<TkvOT002PC>({[&caption, &loaded, this](TkvOT002PC *w) {
        caption = w->ModuleCaption();
        TfwDBGrid *rows = w->Grid();
        ASSERT_NE(rows, nullptr);
        ASSERT_TRUE(test::clickOnScreen(rows->viewport(), QPoint(20, 10)));
        pressInGrid(rows, Qt::Key_Down);
        // An empty text from typeIntoCell means success. Nothing was loaded before, so row 0 is
        // the new loading, and the quantity is the only value typed.
        ASSERT_EQ(typeIntoCell(rows, 0, "Cantidad", QStringLiteral("3")), QString());
        pressInGrid(rows, Qt::Key_Return);
        shot("productos_cargados_ot");
        // The save is the tool on the main form, not a button of this window, and it comes before
        // the window is closed.
        ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
        loaded = true;
        w->CloseWithResult(mrOk);
    }});
    ASSERT_TRUE(pressCellButton(grid, "CALCantCargada")) << "sin botón en la cantidad cargada";
    test::waitUntil([&loaded] { return loaded; });
    noErrors("cargar");
    EXPECT_EQ(caption, QStringLiteral("Productos Cargados OT"));
    // The line, the warehouse and the units were not typed: the program fills them in, with 3
    // units for a quantity of 3.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Almacen, Unidades, Cantidad FROM OTOrdenLinProductos"
                                  " WHERE Empresa = 1 AND Numero = '100'")),
        QStringList {QStringLiteral("10000|%1|3|3").arg(m_warehouse)});
    // The exit is marked by Tipo 1, against 0 on the opening stock, while its units stay positive.
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, Almacen, Tipo, Unidades FROM Movimientos WHERE Empresa = 1"
                                  " AND Origen = 8")),
        QStringList {QStringLiteral("FIL|%1|1|3.0000").arg(m_warehouse)})
        << "the loading is a stock exit";
    // Of the 4 units to load 3 are loaded, which leaves 1. The value comes from the open grid's
    // own lines and not from SQL, so it must be read before the card is closed.
    EXPECT_EQ(m_products->Rules()->Lines()->CALCantPendiente->AsCurrency(), Currency::fromInt(1))
        << "the grid reads its loaded quantity again";
    close(m_card);
    noErrors("cerrar");
}

TEST_F(WorkOrderLoadingWalkTest, APurchaseOrderFromTheLineOrdersItsPendingUnits)
{
    TfwDBGrid *grid = openOrderProducts();
    ASSERT_NE(grid, nullptr);
    QString caption;
    QString supplier;
    // The supplier's text is read before the click on the accept button, which ends the dialog.
    // Nothing is typed, so the order is made from the proposed values alone.
    const test::DeferredContext dialog = test::answerModals<TkvOT002CP>({[&caption, &supplier, this](TkvOT002CP *d) {
        caption = d->ModuleCaption();
        supplier = d->DataSheet()->NodeByName(QStringLiteral("Proveedor"))->GetValue().toString();
        shot("crear_pedido_compra");
        EXPECT_TRUE(test::clickButton(d->btnOk()));
    }});
    ASSERT_TRUE(pressCellButton(grid, "PedidoCompra")) << "sin botón en el pedido de compra";
    // The order has one line, so its number is enough to find it; PedidoCompra reads as empty
    // until the purchase order is made.
    const auto ordered = [this] {
        return !value(QStringLiteral("SELECT PedidoCompra FROM OTOrdenLin WHERE Numero = '100'")).isEmpty();
    };
    test::waitUntil(ordered);
    noErrors("pedido");
    EXPECT_EQ(caption, QStringLiteral("Crear Pedido de Compra"));
    EXPECT_EQ(supplier, QStringLiteral("7 Recambios Turia (Habitual)")) << "the product's usual supplier proposed";
    const QString pedido = value(QStringLiteral("SELECT PedidoCompra FROM OTOrdenLin WHERE Numero = '100'"));
    ASSERT_FALSE(pedido.isEmpty()) << "la línea no lleva el pedido";
    // Starts from the number left on the line and checks the document it leads to: supplier 7 and
    // 4 units, as 4 were to load and none had been loaded.
    EXPECT_EQ(rows(QStringLiteral("SELECT c.ComProveedor, l.Producto, l.Unidades FROM DocumentosComprasCab c"
                                  " JOIN DocumentosComprasLin l ON l.Empresa = c.Empresa AND l.TipoDoc = c.TipoDoc"
                                  " AND l.Numero = c.Numero WHERE c.Empresa = 1 AND c.TipoDoc = 2 AND c.Numero = '%1'")
                       .arg(pedido)),
        QStringList {QStringLiteral("7|FIL|4.0000")});
    // Closes the module windows through the main form instead of the card alone, and lets the
    // program settle so that an error raised in closing is seen by the last check.
    m_form.CloseModuleWindows();
    test::settle();
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
