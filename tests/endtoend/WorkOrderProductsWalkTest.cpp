// The product lines of a work order walked from the menu of a new
// installation at 1280x800: "Orden de Trabajo" opens with the products grid
// embedded; after the order's first save a product typed into a new row of
// that grid, with its quantity, is stored as a product line numbered 10 000,
// invoiced to the order's customer and wanting its quantity loaded. The
// order type, the customer and the product are written by SQL on the test's
// connection, as no window of the first start makes them.
#include <QTest>

#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/WorkOrderWalk.h"
#include "tests/endtoend/GridTyping.h"
#include "workorders/ProductLines.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/ui/kvOT002.h"
#include "workorders/ui/kvOT002P.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using workorders::TdcOTOrdenLin;
using workorders::TkvOT002;
using workorders::TkvOT002P;

class WorkOrderProductsWalkTest : public WorkOrderCardWalk {
protected:
    void writeMasters()
    {
        writeOrderMasters();
        exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase, Estatus,"
                            " Bloqueado, DimVariantes, GrupoContable) VALUES (1, 'FIL', 'Filtro de aceite', 'MP',"
                            " 'UD', 0, 0, 0, 'TALLER')"));
        exec(QStringLiteral("UPDATE Productos SET CodBarras = '4006381333931' WHERE Empresa = 1 AND Codigo = 'FIL'"));
    }
};

TEST_F(WorkOrderProductsWalkTest, AProductTypedIntoTheEmbeddedGridIsStoredAsALine)
{
    writeMasters();
    auto *w = fromMenu<TkvOT002>(QStringLiteral("OT002"));
    ASSERT_NE(w, nullptr);
    auto *products = qobject_cast<TkvOT002P *>(w->FindDockModule(QStringLiteral("TkvOT002P")));
    ASSERT_NE(products, nullptr) << "la ficha no muestra la rejilla de productos";
    EXPECT_EQ(products->ModuleCaption(), QStringLiteral("Productos"));
    EXPECT_EQ(w->ProductLines().size(), 1) << "the card drives the embedded grid's lines";
    noErrors("abrir");

    ASSERT_TRUE(test::clickWindowMenuItem(w, orderMenu(w), QStringLiteral("Nueva")));
    workorders::TdcOTOrdenCab *header = w->Controller()->Header();
    type(w, "TipoOT", QStringLiteral("GEN"));
    type(w, "VenCliente", QStringLiteral("430"));
    if (header->GrupoContable->AsString().isEmpty())
        type(w, "GrupoContable", QStringLiteral("TALLER"));
    if (header->GrupoContableExpediente->AsString().isEmpty())
        type(w, "GrupoContableExpediente", QStringLiteral("TALLER"));
    type(w, "Descripcion", QStringLiteral("Cambio de filtro"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar");
    const QString numero = header->Numero->AsString();
    ASSERT_FALSE(numero.isEmpty());

    // A new row of the products grid (Down on the empty grid starts one):
    // the product, then its quantity; the program's save stores the line.
    TfwDBGrid *grid = products->Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::clickOnScreen(grid->viewport(), QPoint(20, 10)));
    pressInGrid(grid, Qt::Key_Down);
    ASSERT_EQ(typeIntoCell(grid, 0, "Codigo", QStringLiteral("FIL")), QString());
    pressInGrid(grid, Qt::Key_Return);
    ASSERT_EQ(typeIntoCell(grid, 0, "Cantidad", QStringLiteral("2")), QString());
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("linea");
    EXPECT_FALSE(products->Rules()->Lines()->IsEditing());
    EXPECT_EQ(rows(QStringLiteral("SELECT TipoLinea, Linea, Codigo, Descripcion, Cantidad, ClienteAFacturar,"
                                  " CantidadACargar FROM OTOrdenLin WHERE Numero = '%1'")
                       .arg(numero)),
        QStringList {QStringLiteral("1|10000|FIL|Filtro de aceite|2.0000|430|2.0000")});
    EXPECT_EQ(products->Rules()->Lines()->CALCantPendiente->AsCurrency(), Currency::fromInt(2)) << "nothing loaded";

    // A barcode read into the code of a new line: the product with one unit,
    // and the grid moves on to the quantity.
    pressInGrid(grid, Qt::Key_Down);
    const int row = grid->currentIndex().row();
    ASSERT_EQ(typeIntoCell(grid, row, "Codigo", QStringLiteral("4006381333931")), QString());
    pressInGrid(grid, Qt::Key_Return);
    noErrors("codigo de barras");
    TdcOTOrdenLin *lines = products->Rules()->Lines();
    EXPECT_EQ(lines->Codigo->AsString(), QStringLiteral("FIL"));
    EXPECT_EQ(lines->Cantidad->AsCurrency(), Currency::fromInt(1));
    test::waitUntil([grid, lines] { return grid->SelectedField() == lines->Cantidad; });
    EXPECT_EQ(grid->SelectedField(), lines->Cantidad) << "the grid moves to the quantity";
    shot("orden_con_producto");
    close(w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
