// The production order card's commands that reach other documents, walked
// from the menu of a new installation at 1280x800: "Producción" >
// "Ordenes" > "Entrada" opens the card, "Buscar..." of the program's bar
// finds the order by its number typed into the finder, and then
// "O.P." > "Duplicar ..." copies it on a new date, "Consumo" > "Crear
// Traspaso" moves its pending components from a second warehouse, and the
// consumption grid's "Crear Pedido Compra" orders a component from the
// supplier typed into its dialog. The rows each command writes are checked.
// The products with their units, their stock, the second warehouse, the
// work centre, the supplier and the launched order are written by SQL on the test's connection, as no window
// of the first start makes them.
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "framework/forms/ui/fwDBGrids.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/ui/OrderDialogs.h"
#include "manufacturing/ui/kvPR511.h"
#include "manufacturing/ui/kvPR550.h"
#include "manufacturing/ui/kvPR550C.h"
#include "purchases/ui/kvPV202.h"
#include "stock/ui/StockDocumentCards.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// Each test calls writeLaunchedOrder, then openOrder, and then sets its handlers for the coming
// dialogs before it clicks the command, since the dialogs open in the course of that click. What
// the handlers see is kept in local variables and checked afterwards together with the rows in the
// database.
class ProductionOrderCommandsWalkTest : public FreshProgramTest {
protected:
    // Kit KIT of two C1 and one C2; 100 of each component in warehouse A2;
    // order OP100 of ten kits of centre C1 launched in the company's first
    // warehouse,
    // its kit copied and its consumption lines needing 20 of C1 and 10 of
    // C2, nothing consumed yet; supplier 7.
    void writeLaunchedOrder()
    {
        // The installation chooses this code, so it is read and not assumed. It is read before A2
        // is inserted, so that MIN cannot pick the second warehouse.
        m_warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
        ASSERT_FALSE(m_warehouse.isEmpty()) << "a new company has a warehouse";
        exec(QStringLiteral("INSERT INTO Almacenes (Empresa, Codigo, Descripcion, Activo) VALUES"
                            " (1, 'A2', 'Almacén de materias', 1)"));
        // The centre shares the code C1 with a product. Its code and series 1 come back in the
        // purchase order test as "7|0|1|C1".
        exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie) VALUES"
                            " (1, 'C1', 'Taller', '%1', 1)")
                 .arg(m_warehouse));
        exec(QStringLiteral(
            "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase, Estatus,"
            " Bloqueado, DimVariantes) VALUES (1, 'KIT', 'Producto KIT', 'PT', 'UD', 0, 0, 0),"
            " (1, 'C1', 'Producto C1', 'MP', 'UD', 0, 0, 0), (1, 'C2', 'Producto C2', 'MP', 'UD', 0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad,"
                            " CantPorEnvase) VALUES (1, 'C1', 'UD', 1, 1), (1, 'C2', 'UD', 1, 1)"));
        exec(QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad, Explosionar,"
                            " AccesoRestringido, Imprimir, MinutosParaProceso, NoIncluirEnCoste) VALUES"
                            " (1, 'KIT', 10000, 'C1', 2, 0, 0, 1, 0, 0), (1, 'KIT', 20000, 'C2', 1, 0, 0, 1, 0, 0)"));
        // The opening stock is dated yesterday, so it is already there for an order and a transfer
        // dated today.
        exec(QStringLiteral("INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Serie, Fecha, Motivo,"
                            " Estado) VALUES (1, 0, 1, 1, CURRENT_DATE - 1, 'Existencias iniciales', 0)"));
        // The stock is entered as journal lines and nothing is inserted into ProductosStocks. The
        // transfer test reads that table later and expects 80 and 90 left of these 100s.
        exec(QStringLiteral("INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto,"
                            " Descripcion, Almacen, UnidadMedida, Unidades, Cantidad, Precio, PrecioNeto, Importe)"
                            " VALUES (1, 0, 1, 1, 0, 'C1', 'Producto C1', 'A2', 'UD', 100, 100, 2, 2, 200),"
                            " (1, 0, 1, 2, 0, 'C2', 'Producto C2', 'A2', 'UD', 100, 100, 3, 3, 300)"));
        // Estado 1 is the launched state; the duplicate must come out with 0 instead. The ten kits
        // set here give the needs of the consumption lines below.
        exec(QStringLiteral(
            "INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Serie, Fecha,"
            " FechaFinalizacionPrevista, CodConjunto, DescripcionConjunto, AlmacenProduccion, Unidades,"
            " Cantidad, Estado, Bloqueada, TipoTareaMarcaje, Centro, FechaCreado) VALUES (1, 'OP100', 0, 1,"
            " CURRENT_DATE, CURRENT_DATE, 'KIT', 'Producto KIT', '%1', 10, 10, 1, 0, 'P', 'C1', now())")
                 .arg(m_warehouse));
        // The order's own copy of the kit holds quantities for one kit, 2 and 1, not for the ten
        // ordered. The duplicate is compared with these rows.
        exec(QStringLiteral("INSERT INTO OrdenesProduccionCabComponentes (Empresa, Numero, LineaComponente, Producto,"
                            " Descripcion, UnidadMedida, Cantidad, AccesoRestringido, Imprimir, Explosionar,"
                            " MinutosParaProceso, NoIncluirEnCoste) VALUES (1, 'OP100', 10000, 'C1', 'Producto C1',"
                            " 'UD', 2, 0, 1, 0, 0, 0), (1, 'OP100', 20000, 'C2', 'Producto C2', 'UD', 1, 0, 1, 0, 0,"
                            " 0)"));
        // The needs are the kit times ten: 2 x 10 = 20 of C1 and 1 x 10 = 10 of C2. With
        // CantConsumida 0 all of it is pending, and both lines draw on the production warehouse,
        // which has no stock of them until the transfer.
        exec(QStringLiteral(
            "INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Fecha, Producto, Descripcion,"
            " TipoProducto, Almacen, UnidadMedida, CantNecesaria, CantConsumida, CantPorEnvase, Precio,"
            " Importe, AccesoRestringido, Imprimir, Explosionar, DimVariantes, Nivel, MinutosParaProceso)"
            " VALUES (1, 'OP100', 10000, CURRENT_DATE, 'C1', 'Producto C1', 'MP', '%1', 'UD', 20, 0, 1, 2,"
            " 0, 0, 1, 0, 0, 1, 0), (1, 'OP100', 20000, CURRENT_DATE, 'C2', 'Producto C2', 'MP', '%1',"
            " 'UD', 10, 0, 1, 3, 0, 0, 1, 0, 0, 1, 0)")
                 .arg(m_warehouse));
        exec(QStringLiteral("INSERT INTO Proveedores (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, TipoNIF,"
                            " TTelefono3, AplicarIPV) VALUES (1, 7, 'Suministros Turia', 'CONTADO', 0, 0, 1, 6, 0)"));
    }

    // "Producción" > "Ordenes" > "Entrada", then "Buscar..." of the bar:
    // the order's number typed into the finder, run, and its row double
    // clicked.
    TkvPR550 *openOrder(const QString &numero)
    {
        // A null result goes back to the test, whose ASSERT_NE ends it there.
        auto *w = fromMenu<TkvPR550>(QStringLiteral("PR550"));
        if (!w)
            return nullptr;
        EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Orden de Producción"));
        noErrors("abrir");
        bool picked = false;
        // The handler is set before "Buscar..." is clicked. It reports through `picked`, which
        // stays false on each early return, so the wait below runs out and the failure is recorded
        // in one place.
        const test::DeferredContext finding = test::answerModals<TkvPR511>({[&picked, numero](TkvPR511 *find) {
            QLineEdit *text = find->SearchEdit();
            if (!text || !test::ensureActive(text))
                return;
            // The click puts the focus in the edit before the keys are sent to it.
            QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(4, text->height() / 2));
            QTest::keyClicks(text, numero);
            test::clickButton(find->ExecuteButton());
            // The double click needs a row, so an open result without rows is not enough.
            if (!test::waitUntil([find] { return find->ResultOpen() && find->ResultRowCount() > 0; }))
                return;
            // Row 0 is enough because the fixture writes a single order.
            picked = doubleClickRow(find->Grid(), 0);
        }});
        // When the tool cannot be clicked the wait is skipped, as no finder would come to set
        // `picked`.
        if (!test::clickTool(m_form, "actFind") || !test::waitUntil([&picked] { return picked; })) {
            ADD_FAILURE() << "el buscador no trae la orden " << numero.toStdString();
            return nullptr;
        }
        // The result of the wait is not used: the comparison after it fails with the number the
        // card really shows.
        test::waitUntil([w, numero] { return w->Controller()->Cab->Numero->AsString() == numero; });
        EXPECT_EQ(w->Controller()->Cab->Numero->AsString(), numero);
        noErrors("buscar");
        return w;
    }

    // Filled by writeLaunchedOrder and used in the expected rows, so it has no value before that
    // call.
    QString m_warehouse;
};

TEST_F(ProductionOrderCommandsWalkTest, DuplicatesTheOrderAsAPlannedOneOnTheNewDate)
{
    writeLaunchedOrder();
    // An ASSERT inside writeLaunchedOrder leaves only that method, so the test has to stop itself
    // here.
    if (HasFatalFailure())
        return;
    TkvPR550 *w = openOrder(QStringLiteral("OP100"));
    ASSERT_NE(w, nullptr);

    // The dialog's new date typed, "Aceptar"; the copy shows in its card.
    const QDate nueva = QDate::currentDate().addDays(7);
    QString caption;
    QString shownCopy;
    const test::DeferredContext dialog
        = test::answerModals<manufacturing::TkvPR550D>({[&caption, nueva, this](manufacturing::TkvPR550D *d) {
              caption = d->ModuleCaption();
              // The typed date is a week ahead, so a copy that kept the original's date of today
              // would be noticed.
              EXPECT_TRUE(test::typeIntoSheet(
                  d->DataSheet(), QStringLiteral("Nueva Fecha"), nueva.toString(QStringLiteral("dd-MM-yyyy"))));
              // The picture is taken before "Aceptar", while the dialog is still open with the
              // typed date.
              shot("duplicar_orden");
              EXPECT_TRUE(test::clickButton(d->btnOk()));
          }});
    // The copy comes up in a second card of the same type as `w`. The handler notes its number and
    // closes it, and the noted number also ends the wait below.
    const test::DeferredContext copyCard = test::answerModals<TkvPR550>({[&shownCopy](TkvPR550 *o) {
        shownCopy = o->Controller()->Cab->Numero->AsString();
        o->CloseWithResult(mrOk);
    }});
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("O.P."), QStringLiteral("Duplicar ...")));
    test::waitUntil([&shownCopy] { return !shownCopy.isEmpty(); });
    noErrors("duplicar");
    EXPECT_EQ(caption, QStringLiteral("Duplicar Orden de Producción"));

    // The fixture writes only OP100, so an order with another number must be the copy.
    const QString copia = value(QStringLiteral("SELECT Numero FROM OrdenesProduccionCab WHERE Numero <> 'OP100'"));
    ASSERT_FALSE(copia.isEmpty()) << "no se ha creado la copia";
    EXPECT_EQ(shownCopy, copia);
    // trim_scale drops trailing zeros, so a stored 10.0000 reads as 10. The copy keeps kit,
    // quantity and warehouse but takes state 0 and the typed date.
    EXPECT_EQ(rows(QStringLiteral("SELECT CodConjunto, trim_scale(Cantidad), trim_scale(Unidades), Estado,"
                                  " to_char(Fecha, 'YYYY-MM-DD'), AlmacenProduccion FROM OrdenesProduccionCab"
                                  " WHERE Numero = '%1'")
                       .arg(copia)),
        QStringList {QStringLiteral("KIT|10|10|0|%1|%2").arg(nueva.toString(Qt::ISODate), m_warehouse)});
    EXPECT_EQ(rows(QStringLiteral("SELECT LineaComponente, Producto, Cantidad FROM OrdenesProduccionCabComponentes"
                                  " WHERE Numero = '%1' ORDER BY LineaComponente")
                       .arg(copia)),
        (QStringList {QStringLiteral("10000|C1|2"), QStringLiteral("20000|C2|1")}));
    // The original has two consumption lines; the planned copy must have none.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionCon WHERE Numero = '%1'").arg(copia)),
        QStringLiteral("0"));
    // The original stays as it was.
    EXPECT_EQ(
        value(QStringLiteral("SELECT Estado FROM OrdenesProduccionCab WHERE Numero = 'OP100'")), QStringLiteral("1"));
    close(w);
    noErrors("cerrar");
}

TEST_F(ProductionOrderCommandsWalkTest, TransfersThePendingConsumptionFromASecondWarehouse)
{
    writeLaunchedOrder();
    if (HasFatalFailure())
        return;
    TkvPR550 *w = openOrder(QStringLiteral("OP100"));
    ASSERT_NE(w, nullptr);

    QString caption;
    bool transferShown = false;
    const test::DeferredContext dialog
        = test::answerModals<manufacturing::TkvPR550T>({[&caption, this](manufacturing::TkvPR550T *d) {
              caption = d->ModuleCaption();
              // A2 is the only warehouse where the fixture put stock of the components.
              EXPECT_TRUE(test::typeIntoSheet(d->DataSheet(), QStringLiteral("Almacen Origen"), QStringLiteral("A2")));
              shot("crear_traspaso");
              EXPECT_TRUE(test::clickButton(d->btnOk()));
          }});
    // The card of the new transfer is closed as soon as it appears; the flag tells that it was
    // shown at all.
    const test::DeferredContext transferCard = test::answerModals<TkvPR335>({[&transferShown](TkvPR335 *t) {
        transferShown = true;
        t->CloseWithResult(mrOk);
    }});
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Consumo"), QStringLiteral("Crear Traspaso")));
    test::waitUntil([&transferShown] { return transferShown; });
    noErrors("traspaso");
    EXPECT_EQ(caption, QStringLiteral("Crear Traspaso Consumo Producción"));
    EXPECT_TRUE(transferShown) << "el traspaso creado no se muestra";

    // The fixture writes no transfers, so the one found here was made by the command.
    const QString traspaso = value(QStringLiteral("SELECT Numero FROM TraspasosProductosCab WHERE Empresa = 1"));
    ASSERT_FALSE(traspaso.isEmpty()) << "no se ha creado el traspaso";
    // The date is compared inside the database, by its own clock, and the cast drops any time of
    // day.
    EXPECT_EQ(rows(QStringLiteral("SELECT DocumentoExterno, Fecha::date = CURRENT_DATE FROM TraspasosProductosCab")),
        QStringList {QStringLiteral("OP OP100|true")});
    // The lines carry the whole pending need, 20 - 0 and 10 - 0, from A2 to the order's warehouse,
    // with the order's number in LibreTexto1.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, AlmacenOrigen, AlmacenDestino, trim_scale(Cantidad),"
                                  " LibreTexto1 FROM TraspasosProductosLin ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|C1|A2|%1|20|OP100").arg(m_warehouse),
            QStringLiteral("20000|C2|A2|%1|10|OP100").arg(m_warehouse)}));
    // The link is kept on the other side as well: both consumption lines must hold the number of
    // the transfer.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, NumeroTraspaso FROM OrdenesProduccionCon WHERE Numero = 'OP100'"
                                  " ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|") + traspaso, QStringLiteral("20000|") + traspaso}));
    // The components left A2 and came into the production warehouse.
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, Almacen, trim_scale(StockActual) FROM ProductosStocks"
                                  " WHERE Empresa = 1 ORDER BY Producto, Almacen")),
        (QStringList {QStringLiteral("C1|A2|80"), QStringLiteral("C1|%1|20").arg(m_warehouse),
            QStringLiteral("C2|A2|90"), QStringLiteral("C2|%1|10").arg(m_warehouse)}));
    close(w);
    noErrors("cerrar");
}

TEST_F(ProductionOrderCommandsWalkTest, OrdersAMissingComponentFromTheConsumptionGrid)
{
    writeLaunchedOrder();
    if (HasFatalFailure())
        return;
    TkvPR550 *w = openOrder(QStringLiteral("OP100"));
    ASSERT_NE(w, nullptr);
    // The consumption grid belongs to a module docked in the card. The cast gives null both when
    // the module is missing and when it is of another type.
    auto *consumption = qobject_cast<manufacturing::TkvPR550C *>(w->FindDockModule(QStringLiteral("TkvPR550C")));
    ASSERT_NE(consumption, nullptr) << "la ficha no muestra el consumo";
    TfwDBGrid *grid = consumption->Grid();
    ASSERT_NE(grid, nullptr);
    // Exactly two lines are required before row 1 is clicked below.
    ASSERT_EQ(grid->model()->rowCount(), 2);

    // The C2 line clicked, then the grid's own command.
    const int column = walkColumn(grid, "Producto");
    ASSERT_GE(column, 0);
    ASSERT_TRUE(test::clickCell(grid, grid->model()->index(1, column)));
    // This makes sure that row 1 is the C2 line; otherwise the command would be tried on another
    // component.
    ASSERT_EQ(grid->model()->index(1, column).data().toString(), QStringLiteral("C2"));

    QString caption;
    QString shownOp;
    bool orderShown = false;
    const test::DeferredContext dialog
        = test::answerModals<manufacturing::TkvPR516PC>({[&caption, &shownOp, this](manufacturing::TkvPR516PC *d) {
              caption = d->ModuleCaption();
              // Nothing types into the "OP" field, so its value shows that the dialog came up with
              // the order already filled in.
              shownOp = d->DataSheet()->FindNode(QStringLiteral("OP"))->GetValue().toString();
              EXPECT_TRUE(test::typeIntoSheet(d->DataSheet(), QStringLiteral("Cantidad"), QStringLiteral("10")));
              EXPECT_TRUE(test::typeIntoSheet(d->DataSheet(), QStringLiteral("Proveedor"), QStringLiteral("7")));
              shot("crear_pedido_compra");
              // Accepting may destroy the dialog. The QPointer then turns null, so the check below
              // does not touch a deleted object.
              const QPointer<manufacturing::TkvPR516PC> open(d);
              EXPECT_TRUE(test::clickButton(d->btnOk()));
              // A dialog that stays after "Aceptar" created nothing.
              if (open && open->Shown()) {
                  ADD_FAILURE() << "el diálogo sigue abierto tras Aceptar";
                  // Cancelling closes the dialog, so the test can go on to its end with the
                  // failure recorded instead of waiting on an open window.
                  open->CloseWithResult(mrCancel);
              }
          }});
    const test::DeferredContext orderCard
        = test::answerModals<purchases::TkvPV202>({[&orderShown](purchases::TkvPV202 *p) {
              orderShown = true;
              p->CloseWithResult(mrOk);
          }});
    // The menu is the one of the docked consumption module, not the one of the order card `w`.
    ASSERT_TRUE(
        test::clickWindowMenuItem(consumption, QStringLiteral("Consumo"), QStringLiteral("Crear Pedido Compra")));
    test::waitUntil([&orderShown] { return orderShown; });
    noErrors("pedido compra");
    EXPECT_EQ(caption, QStringLiteral("Crear Pedido de Compra"));
    EXPECT_EQ(shownOp, QStringLiteral("OP100"));
    EXPECT_TRUE(orderShown) << "el pedido creado no se muestra";

    // The fixture writes no purchase documents, so the first one of type 2 is the order just
    // created.
    const QString pedido
        = value(QStringLiteral("SELECT Numero FROM DocumentosComprasCab WHERE Empresa = 1 AND TipoDoc = 2"));
    ASSERT_FALSE(pedido.isEmpty()) << "no se ha creado el pedido";
    // The purchase order takes the production order's series and centre.
    EXPECT_EQ(rows(QStringLiteral("SELECT ComProveedor, Estado, Serie, Centro FROM DocumentosComprasCab"
                                  " WHERE Empresa = 1 AND TipoDoc = 2")),
        QStringList {QStringLiteral("7|0|1|C1")});
    // One line is expected, for C2 alone: the typed quantity 10, the warehouse of the consumption
    // line and the production order's number. A line for C1 would mean that the command took more
    // than the clicked row.
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, trim_scale(Cantidad), Almacen, NumeroOP FROM DocumentosComprasLin"
                                  " WHERE Empresa = 1 AND TipoDoc = 2 AND Numero = '%1'")
                       .arg(pedido)),
        QStringList {QStringLiteral("C2|10|%1|OP100").arg(m_warehouse)});
    close(w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
