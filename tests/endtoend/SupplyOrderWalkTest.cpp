// A supply order walked from the menu of a new installation at 1280x800, as
// a user does: the warehouse menu's "Ordenes Entrada" opens the supply order
// card; "Orden" > "Nueva" starts an order, the centre, salesman, product,
// quantity and delivery date typed into the card's edits, saved; a purchase
// order's number typed into the docked links grid links it; "Orden" >
// "Cambiar Estado", its dialog answered, sets it "Tramitada" and writes its
// history. The production calendar opened from its menu entry opens a day's
// production orders. The product, the work centre and the purchase order are
// written by SQL on the test's connection, as no window of the first start
// makes them.
#include <QApplication>
#include <QTimer>

#include "framework/forms/ui/fwDBGrids.h"
#include "manufacturing/dmOrdenesAprovisionamiento.h"
#include "manufacturing/kvPR590.h"
#include "manufacturing/ui/kvPR581DD.h"
#include "manufacturing/ui/kvPR585.h"
#include "manufacturing/ui/kvPR590.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/support/DeferredSteps.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class SupplyOrderWalkTest : public FreshProgramTest {
protected:
    // Product P, work centre CEN whose warehouse is the company's first,
    // and purchase order PC1 delivered a week after the order's delivery.
    void writeMasters()
    {
        m_warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
        ASSERT_FALSE(m_warehouse.isEmpty()) << "a new company has a warehouse";
        exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase, Estatus,"
                            " Bloqueado, DimVariantes) VALUES (1, 'P', 'Producto P', 'MP', 'UD', 0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie)"
                            " VALUES (1, 'CEN', 'Centro', '%1', 1)")
                 .arg(m_warehouse));
        exec(QStringLiteral("INSERT INTO DocumentosComprasCab (Empresa, TipoDoc, Numero, Fecha, FechaEntrega, Estado)"
                            " VALUES (1, 2, 'PC1', CURRENT_DATE, CURRENT_DATE + 37, 0)"));
    }

    QString m_warehouse;
};

TEST_F(SupplyOrderWalkTest, EntersLinksAndProcessesASupplyOrderFromTheMenu)
{
    writeMasters();
    auto *w = fromMenu<TkvPR590>(QStringLiteral("PR590"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Orden Aprovisionamiento"));
    auto *links = qobject_cast<TkvPR590L *>(w->FindDockModule(QStringLiteral("TkvPR590L")));
    ASSERT_NE(links, nullptr) << "la ficha no muestra los documentos vinculados";
    noErrors("abrir");

    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Orden"), QStringLiteral("Nueva")));
    ASSERT_EQ(w->Card()->Orden->DataSet()->State(), dataset::DataSetState::Insert);
    const QDate entrega = QDate::currentDate().addDays(30);
    type(w, "Centro", QStringLiteral("CEN"));
    type(w, "CodVendedor", QStringLiteral("V1"));
    type(w, "CodProducto", QStringLiteral("P"));
    type(w, "Cantidad", QStringLiteral("12"));
    type(w, "FechaEntrega", entrega.toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(w->Card()->Orden->DescripcionProducto->AsString(), QStringLiteral("Producto P"));
    EXPECT_EQ(w->Card()->Orden->Almacen->AsString(), m_warehouse);
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar");
    EXPECT_EQ(rows(QStringLiteral("SELECT Id, Estado, Centro, Almacen, CodProducto, Cantidad,"
                                  " to_char(FechaEntrega, 'YYYY-MM-DD') FROM OrdenesAprovisionamiento")),
        QStringList {QStringLiteral("1|0|CEN|%1|P|12.0000|%2").arg(m_warehouse, entrega.toString(Qt::ISODate))});
    shot("orden_aprovisionamiento");

    // The purchase order typed into a new row of the links grid (Down on
    // the empty grid starts one); the new row below it stores the link.
    TfwDBGrid *grid = links->Grid();
    ASSERT_TRUE(test::clickOnScreen(grid->viewport(), QPoint(20, 10)));
    pressInGrid(grid, Qt::Key_Down);
    ASSERT_EQ(typeIntoCell(grid, 0, "Documento", QStringLiteral("PC1")), QString());
    pressInGrid(grid, Qt::Key_Return);
    noErrors("vincular");
    EXPECT_EQ(rows(QStringLiteral("SELECT Id, Tipo, Documento FROM OrdenesAprovisionamientoVinculos")),
        QStringList {QStringLiteral("1|0|PC1")});

    m_messages.answer(TfwScriptedMessages::option(1)); // "Tramitada"
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Orden"), QStringLiteral("Cambiar Estado")));
    noErrors("cambiar estado");
    EXPECT_EQ(value(QStringLiteral("SELECT Estado FROM OrdenesAprovisionamiento")), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Id, Estado, Comentario FROM OrdenesAprovisionamientoHistorial")),
        QStringList {QStringLiteral("1|1|Cod. Producto=P; Fecha Entrega=%1; Cantidad=12; Centro=CEN; "
                                    "Documentos Vinculados=PC1 (Fecha Entrega: %2)")
                         .arg(entrega.toString(QStringLiteral("dd-MM-yyyy")),
                             QDate::currentDate().addDays(37).toString(QStringLiteral("dd-MM-yyyy")))});
    shot("orden_tramitada");
    close(w);
}

TEST_F(SupplyOrderWalkTest, CalendarOpensTheOrdersOfADay)
{
    auto *w = fromMenu<TkvPR585>(QStringLiteral("PR585"));
    ASSERT_NE(w, nullptr);
    noErrors("abrir");
    shot("calendario_produccion");
    // The day's list is modal: it is looked for until it shows, then closed.
    QStringList received;
    const test::DeferredContext closing = test::NewDeferredContext();
    auto *poll = new QTimer(closing.get());
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, closing.get(), [&received, poll] {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (auto *list : top->findChildren<TkvPR581DD *>())
                if (list->isVisible()) {
                    poll->stop();
                    received << list->ModuleCaption();
                    list->CloseModule();
                }
    });
    poll->start();
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Planificar"), QStringLiteral("Detalle del Dia")));
    test::settle();
    EXPECT_EQ(received, QStringList {QStringLiteral("Ordenes de Producción")});
    noErrors("detalle del dia");
    close(w);
}

} // namespace
} // namespace talvo::endtoend
