// Closing a work order walked from the menu of a new installation at
// 1280x800: the order typed into "Orden de Trabajo" shows; "OT" > "Cerrar",
// confirmed, writes its delivery note (the text lines, the operation and the
// loaded product priced) and opens it; "OT" > "Albaranes" lists that note.
// The order with its lines and loading, the customer and the product are
// written by SQL on the test's connection, as no window of the first start
// makes them.
#include <QTest>

#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/WorkOrderWalk.h"
#include "tests/support/WorkshopBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"
#include "workorders/ui/kvOT002.h"
#include "workorders/ui/kvOT002A.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using workorders::TkvOT002;
using workorders::TkvOT002A;

// The data is written by the test's own call to writeOrder() and not in SetUp, so a test added
// here starts without the order until it makes that call.
class WorkOrderCloseWalkTest : public WorkOrderCardWalk {
protected:
    // The steps depend on each other: the order uses the customer and type from
    // writeOrderMasters() and the product FIL, and the loading at the end copies its warehouse
    // from the order's line, so it would insert nothing if it ran before the order was written.
    void writeOrder()
    {
        writeOrderMasters();
        exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase, Estatus,"
                            " Bloqueado, DimVariantes, GrupoContable) VALUES (1, 'FIL', 'Filtro de aceite', 'MP',"
                            " 'UD', 0, 0, 0, 'TALLER')"));
        // Inserted only where series 1 of counter 9 is absent, so an existing counter keeps its
        // last number. The test therefore reads the note's number back and expects no fixed one.
        exec(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento,"
                            " Activo) SELECT 1, 9, 1, '2000-01-01', '0', 1, 1 WHERE NOT EXISTS (SELECT 1 FROM"
                            " Contadores WHERE Empresa = 1 AND Codigo = 9 AND Serie = 1)"));
        const QSqlDatabase db = m_db->Database();
        // Both lines are number 10000 and differ only in kind, 0 for the operation and 1 for the
        // product, so a query on these lines needs TipoLinea as well as Linea. The operation is
        // given no quantity; the note is expected to bill it as 1.
        test::writeWorkOrder(db,
            {.number = QStringLiteral("W-1"),
                .customer = 430,
                .description = QStringLiteral("Cambio de aceite"),
                .lines = {{.kind = 0,
                              .line = 10000,
                              .code = QStringLiteral("MO"),
                              .description = QStringLiteral("Mano de obra"),
                              .price = QStringLiteral("30"),
                              .task = 1,
                              .invoiceTo = 430},
                    {.kind = 1,
                        .line = 10000,
                        .code = QStringLiteral("FIL"),
                        .description = QStringLiteral("Filtro de aceite"),
                        .quantity = QStringLiteral("2"),
                        .price = QStringLiteral("8"),
                        .task = 1,
                        .invoiceTo = 430}}});
        test::setWorkOrderColumns(db, 2, QStringLiteral("W-1"),
            {{QStringLiteral("Serie"), 1}, {QStringLiteral("Conforme"), 1},
                {QStringLiteral("TipoOT"), QStringLiteral("GEN")},
                {QStringLiteral("VenNombre"), QStringLiteral("Talleres Norte")},
                {QStringLiteral("GrupoContable"), QStringLiteral("TALLER")}});
        // Two units at a cost of 4 give the ImporteCoste of 8. Without the TipoLinea = 1 filter
        // the SELECT would also match the operation, which has the same Linea, and write a second
        // loading.
        exec(QStringLiteral("INSERT INTO OTOrdenLinProductos (Empresa, Clase, Numero, TipoLinea, Linea, Fecha, Almacen,"
                            " Unidades, Cantidad, PrecioCosteDL, PrecioCosteManualDL, ImporteCoste, FechaCreado,"
                            " FechaActualizado, Operador) SELECT 1, 2, 'W-1', 1, 10000, now(), Almacen, 2, 2, 4, 0, 8,"
                            " now(), now(), 1 FROM OTOrdenLin WHERE Numero = 'W-1' AND TipoLinea = 1"));
    }
};

TEST_F(WorkOrderCloseWalkTest, ClosingWritesTheNoteAndTheListShowsIt)
{
    writeOrder();
    auto *w = fromMenu<TkvOT002>(QStringLiteral("OT002"));
    ASSERT_NE(w, nullptr);
    noErrors("abrir");
    // The order's number typed into a new card shows it.
    const QString menu = orderMenu(w);
    ASSERT_TRUE(test::clickWindowMenuItem(w, menu, QStringLiteral("Nueva")));
    type(w, "Numero", QStringLiteral("W-1"));
    workorders::TdcOTOrdenCab *header = w->Controller()->Header();
    // Fatal on purpose of order: "Cerrar" below acts on whatever order the card shows, so the walk
    // goes on only with W-1 in it.
    ASSERT_EQ(header->Numero->AsString(), QStringLiteral("W-1")) << "the typed number shows its order";
    noErrors("buscar");

    // The answer is queued before the click, because the question comes up while the closing runs.
    m_messages.answer(TfwScriptedMessages::result(mrYes)); // "¿Confirma Cierre?"
    ASSERT_TRUE(test::clickWindowMenuItem(w, menu, QStringLiteral("Cerrar")));
    // The wait polls the stored Estado and its result is not looked at; if the order never closes,
    // the checks that follow fail.
    test::waitUntil(
        [this] { return value(QStringLiteral("SELECT Estado FROM OTOrdenCab WHERE Numero = 'W-1'")) == u"1"; });
    noErrors("cerrar la OT");
    EXPECT_EQ(header->Estado->AsInteger(), 1) << "the card shows the order closed";
    const QString note = value(QStringLiteral("SELECT Albaran FROM OTOrdenAlbaranes WHERE Numero = 'W-1'"));
    ASSERT_FALSE(note.isEmpty());
    // The query has no WHERE, so it also proves that the closing wrote a single note. The note
    // points back to its order through VinculoDocumento.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT VenCliente, VinculoOrigen, VinculoDocumento, Estado FROM AlbaranesVentasCab")),
        QStringList {QStringLiteral("430|1|W-1|0")});
    // Six lines in Linea order: order number, description, a blank, the operation, the product and
    // a closing blank. Amounts are quantity by price, 1 x 30 = 30 and 2 x 8 = 16. VinculoOrigen is
    // 0 on text lines, 1 on the operation and 2 on the product, whose cost of 4 is that of the
    // loading.
    EXPECT_EQ(rows(QStringLiteral("SELECT Descripcion, LibreTexto1, CantAFacturar, PrecioVenta, Importe, VinculoOrigen,"
                                  " PrecioCosteManualDL FROM AlbaranesVentasLin WHERE Numero = '%1' ORDER BY Linea")
                       .arg(note)),
        (QStringList {QStringLiteral("Nº OT: W-1||0.0000|0.0000|0.0000|0|0.0000"),
            QStringLiteral("Cambio de aceite||0.0000|0.0000|0.0000|0|0.0000"),
            QStringLiteral("||0.0000|0.0000|0.0000|0|0.0000"),
            QStringLiteral("Mano de obra|MO|1.0000|30.0000|30.0000|1|0.0000"),
            QStringLiteral("Filtro de aceite|FIL|2.0000|8.0000|16.0000|2|4.0000"),
            QStringLiteral("||0.0000|0.0000|0.0000|0|0.0000")}));
    shot("orden_cerrada");

    ASSERT_TRUE(test::clickWindowMenuItem(w, menu, QStringLiteral("Albaranes")));
    auto *list = shownWindow<TkvOT002A>(QStringLiteral("TkvOT002A"));
    ASSERT_NE(list, nullptr);
    // Reads the list's dataset from first to last row; comparing the whole list means one link and
    // no more, with the customer's name beside the note.
    dataset::DataSet *links = list->Links()->DataSet();
    QStringList listed;
    for (links->First(); !links->Eof(); links->Next())
        listed << links->FieldByName(QStringLiteral("Albaran"))->AsString() + u'|'
                + links->FieldByName(QStringLiteral("CALCliente"))->AsString();
    EXPECT_EQ(listed, QStringList {note + QStringLiteral("|Talleres Norte")});
    shot("ot_albaranes");
    noErrors("albaranes");
    close(list);
    close(w);
    noErrors("salir");
}

} // namespace
} // namespace talvo::endtoend
