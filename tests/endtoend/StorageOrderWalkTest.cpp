// The storage production orders walked from the menu of a new installation
// at 1280x800: "Producción" > "Entrar" opens the order card, "Nueva Orden"
// shows the creation wizard and starts an order that is stored with its customer under the first number
// of counter 32, an input line typed into the card's grid takes units of
// the customer's lot (its movement written), and "Buscar" lists the order.
#include <QAbstractItemView>
#include <QTest>

#include "framework/forms/queries/fwModuleQuery.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/ui/kvMF050.h"
#include "goodsstorage/ui/kvMF057.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// Creates one order in the card and follows it into the order tables, the counter and the movement
// ledger. writeStock supplies every code the test types, so it runs before the card opens. The
// header is posted first, and the number it receives then serves to check the counter and to find
// the movement of the line. Checks go both through the card's controller and through SQL, which
// shows that what the window holds was also stored. The search comes last, once the card is
// closed.
class StorageOrderWalkTest : public FreshProgramTest {
protected:
    // Customer 7 keeps ten boxes of lot L1 of AB in A1; the work centre C1;
    // the company product LAVADO is the process.
    void writeStock()
    {
        // The name 'Lavado' matters: the test types only the code LAVADO and later expects this
        // text as the order's process description.
        exec(QStringLiteral(
            "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, GrupoContable, TCCosteEstandard, TCDto1,"
            " TCDto2, TCRecargo1, TCRecargo2, IPV, UltimoCoste, TVTarifaVenta, TVMargen, TVBaseCalculo,"
            " TVRedondeo, Estatus, Bloqueado, DimVariantes, CantPorEnvase, PermiteDtoClieProd, PermiteComision,"
            " AvisaFaltaStock, EnviarATPV, FechaAlta, UnidadMedidaBase) VALUES (1, 'LAVADO', 'Lavado',"
            " 'GENERAL', 'MERC', 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 3, 0, 0, 0, 1, 1, 1, 0, 1, LOCALTIMESTAMP(3), 'UD')"));
        exec(
            QStringLiteral("INSERT INTO Almacenes (Empresa, Codigo, Descripcion, Activo) VALUES (1, 'A1', 'Nave', 1)"));
        exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie) VALUES"
                            " (1, 'C1', 'Centro', 'A1', 1)"));
        exec(QStringLiteral(
            "INSERT INTO Clientes (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, FacturarA, TipoNIF,"
            " TTelefono3, AplicarIPV, CuentaContable, Actualizado) VALUES (1, 7, 'Cliente siete', 'CONTADO', 0, 0, 7,"
            " 0, 6, 0, '43000007', LOCALTIMESTAMP(3))"));
        exec(QStringLiteral(
            "INSERT INTO MFSProductos (Empresa, Codigo, Nombre, Estatus) VALUES (1, 'AB', 'Aceituna', 0)"));
        exec(QStringLiteral("INSERT INTO MFSEntradasSalidasCab (Empresa, Tipo, Numero, Serie, Fecha, Cliente, Nombre)"
                            " VALUES (1, 0, 'E1', 1, '2026-03-02', 7, 'Cliente siete')"));
        // Belongs to the header above through type 0 and number E1. Ten units with quantity 100
        // give 10 per unit, the proportion the order line repeats with 4 and 40, and 4 stays
        // within the 10 in stock.
        exec(QStringLiteral("INSERT INTO MFSEntradasSalidasLin (Empresa, Tipo, Numero, Linea, Producto, Almacen,"
                            " Partida, Envase, Unidades, Cantidad) VALUES (1, 0, 'E1', 1, 'AB', 'A1', 'L1', 'CAJA', 10,"
                            " 100)"));
    }
};

TEST_F(StorageOrderWalkTest, StartsAnOrderWithAnInputLineAndFindsIt)
{
    writeStock();
    auto *card = fromMenu<goodsstorage::TkvMF050>(QStringLiteral("MF050"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Orden Producción MFS"));
    noErrors("abrir la orden");
    // The creation wizard comes with the new order; the user closes it and
    // types the order.
    QString wizard;
    // Set up before the menu click, since a modal window can hold that click until something
    // closes it. The lambda writes to wizard by reference, so that string is declared first and
    // outlives this object.
    const test::DeferredContext closeWizard
        = test::answerModals<goodsstorage::TkvMF057>({[&wizard](goodsstorage::TkvMF057 *w) {
              // The caption is taken before closing; once it is not empty, the wait below knows
              // that the wizard was shown.
              wizard = w->ModuleCaption();
              w->CloseWithResult(mrCancel);
          }});
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Acci&ones"), QStringLiteral("Nueva Orden")));
    test::waitUntil([&wizard] { return !wizard.isEmpty(); });
    EXPECT_EQ(wizard, QStringLiteral("Crear Orden Producción MFS"));
    goodsstorage::TdcMFSOrdenesProduccionCab *header = card->Controller()->Cab;
    // Cancelling the wizard must leave the card's new record open, otherwise the typing below
    // would have no order to fill.
    ASSERT_EQ(header->DataSet()->State(), dataset::DataSetState::Insert);
    type(card, "Cliente", QStringLiteral("7"));
    // The new order may already carry a centre; C1 is typed only when the field is still empty.
    if (header->Centro->AsString().isEmpty())
        type(card, "Centro", QStringLiteral("C1"));
    type(card, "SuReferencia", QStringLiteral("Pedido 12"));
    type(card, "Proceso", QStringLiteral("LAVADO"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar la orden");
    // Read after the post and never hard-coded, so the checks below hold whatever number the
    // counter starts from.
    const QString numero = header->Numero->AsString();
    ASSERT_FALSE(numero.isEmpty());
    // Only codes were typed for the customer and the process, so "Cliente siete" and "Lavado"
    // prove that the names were looked up. The query has no filter, hence the one-element list
    // also proves that a single order exists.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Cliente, Nombre, Estado, ProcesoDescripcion FROM"
                                  " MFSOrdenesProduccionCab")),
        QStringList {numero + QStringLiteral("|7|Cliente siete|0|Lavado")});
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 32")), numero);

    TfwDBGrid *grid = card->LinesGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::ensureActive(grid));
    // The user clicks into the empty grid, then "Nuevo".
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    test::settle();
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetInsert"));
    // The same tool could act on the header or on the lines; this confirms that the new record was
    // opened in the lines.
    ASSERT_EQ(card->Controller()->Lin->DataSet()->State(), dataset::DataSetState::Insert);
    // Taken after the insert, when the current row is the one of the new line.
    const int row = grid->currentIndex().row();
    const struct {
        const char *field, *text;
    } cells[] = {{"Producto", "AB"}, {"Almacen", "A1"}, {"Partida", "L1"}, {"Envase", "CAJA"}, {"Unidades", "4"},
        {"Cantidad", "40"}};
    for (const auto &cell : cells) {
        // An empty result means the text was typed; anything else is printed as the reason for the
        // failure.
        const QString missing = typeIntoCell(grid, row, cell.field, QString::fromLatin1(cell.text));
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
        pressInGrid(grid, Qt::Key_Return);
    }
    shot("MF050");
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar la línea");
    // Neither the line number 10000 nor the description was typed: "Aceituna" is the name of
    // product AB. The casts to integer make the text independent of the decimals the columns keep,
    // so 4 units read as "4".
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Linea, Producto, Descripcion, Almacen, Partida, Envase,"
                            " CAST(Unidades AS integer), CAST(Cantidad AS integer) FROM MFSOrdenesProduccionLin")),
        QStringList {QStringLiteral("10000|AB|Aceituna|A1|L1|CAJA|4|40")});
    // Filtering by the order's number keeps out movements of other documents, such as entry E1.
    // The 4 units are those of the line just posted.
    EXPECT_EQ(rows(QStringLiteral("SELECT Origen, Tipo, CAST(Unidades AS integer), EnProduccion FROM MFSMovimientos"
                                  " WHERE Documento = '")
                  + numero + QStringLiteral("'")),
        QStringList {QStringLiteral("2|1|4|1")});
    EXPECT_EQ(card->Controller()->SumaUnidades(), Currency::fromInt(4));
    close(card);

    auto *find = fromMenu<TfwModuleQuery>(QStringLiteral("MF060"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->ModuleCaption(), QStringLiteral("Buscar Ordenes de Producción MFS"));
    ASSERT_TRUE(test::clickButton(find->ExecuteButton()));
    // The result is not checked here; the assertion that follows fails if the page never appeared.
    test::waitUntil([find] { return find->ResultPageShown(); });
    ASSERT_TRUE(find->ResultPageShown());
    QAbstractItemView *found = find->Grid();
    ASSERT_NE(found, nullptr);
    // The page can be up before its rows, and the view may have no model yet, so the pointer is
    // tested before the count.
    ASSERT_TRUE(test::waitUntil([found] { return found->model() && found->model()->rowCount() > 0; }));
    EXPECT_EQ(found->model()->rowCount(), 1);
    shot("MF060");
    noErrors("buscar");
    close(find);
}

} // namespace
} // namespace talvo::endtoend
