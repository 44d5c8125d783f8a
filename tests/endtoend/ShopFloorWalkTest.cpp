// The shop-floor stations walked from the menu of a new installation at
// 1280x800, as their users do. "Producción" > "Fábrica" > "Consumo
// Preparación" opens the preparation station; "Buscar" brings a launched
// order confirmed for preparation, what was taken of a component is typed
// into the docked consumption grid, and "Confirmar para Proceso" opens the
// order to the processing station. "Procesar" of "Producción" > "Fábrica"
// works through an order's lines: the timed card's "Conforme", then the
// quantity card's Tab, records each line. "Consumo Envasado", the second
// preparation station, finds its order the same way. The rows written are
// checked. The products, their stock and the launched orders are written by
// SQL on the test's connection, as no window of the first start makes them.
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/kvPR550C.h"
#include "manufacturing/kvPR552.h"
#include "manufacturing/ui/kvPR511.h"
#include "manufacturing/ui/kvPR550C.h"
#include "manufacturing/ui/kvPR551.h"
#include "manufacturing/ui/kvPR552.h"
#include "manufacturing/ui/kvPR552L.h"
#include "manufacturing/ui/kvPR552LD.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/framework/forms/ui/ModalAnswers.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class ShopFloorWalkTest : public FreshProgramTest {
protected:
    // Components C1 and C2 with 100 of each in the company's warehouse, and
    // the launched order `numero` that takes 2 of C1 and 1 of C2, marked as
    // `marks` says ("ValidadoFecha = now()" ...); the lines consumed
    // `consumed` each.
    void writeLaunchedOrder(const QString &numero, const QString &marks, int consumed = 0)
    {
        m_warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
        ASSERT_FALSE(m_warehouse.isEmpty()) << "a new company has a warehouse";
        exec(QStringLiteral(
            "INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase, Estatus,"
            " Bloqueado, DimVariantes) VALUES (1, 'KIT', 'Producto KIT', 'PT', 'UD', 0, 0, 0),"
            " (1, 'C1', 'Producto C1', 'MP', 'UD', 0, 0, 0), (1, 'C2', 'Producto C2', 'MP', 'UD', 0, 0, 0)"
            " ON CONFLICT DO NOTHING"));
        exec(QStringLiteral("INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Serie, Fecha, Motivo,"
                            " Estado) VALUES (1, 0, 1, 1, CURRENT_DATE - 1, 'Existencias iniciales', 0)"
                            " ON CONFLICT DO NOTHING"));
        exec(QStringLiteral("INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto,"
                            " Descripcion, Almacen, UnidadMedida, Unidades, Cantidad, Precio, PrecioNeto, Importe)"
                            " VALUES (1, 0, 1, 1, 0, 'C1', 'Producto C1', '%1', 'UD', 100, 100, 2, 2, 200),"
                            " (1, 0, 1, 2, 0, 'C2', 'Producto C2', '%1', 'UD', 100, 100, 3, 3, 300)"
                            " ON CONFLICT DO NOTHING")
                 .arg(m_warehouse));
        exec(QStringLiteral("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Serie, Fecha,"
                            " FechaFinalizacionPrevista, CodConjunto, DescripcionConjunto, AlmacenProduccion, Unidades,"
                            " Cantidad, Estado, TipoTareaMarcaje, FechaCreado) VALUES (1, '%1', 0, 1, CURRENT_DATE,"
                            " CURRENT_DATE, 'KIT', 'Producto KIT', '%2', 1, 1, 1, 'P', now())")
                 .arg(numero, m_warehouse));
        exec(QStringLiteral("UPDATE OrdenesProduccionCab SET %1 WHERE Numero = '%2'").arg(marks, numero));
        exec(QStringLiteral(
            "INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Fecha, Producto, Descripcion,"
            " TipoProducto, Almacen, UnidadMedida, CantNecesaria, CantConsumida, CantPorEnvase, Precio,"
            " Importe, AccesoRestringido, Imprimir, Explosionar, DimVariantes, Nivel, MinutosParaProceso)"
            " VALUES (1, '%1', 10000, CURRENT_DATE, 'C1', 'Producto C1', 'MP', '%2', 'UD', 2, %3, 1, 2,"
            " 0, 0, 1, 0, 0, 1, 0), (1, '%1', 20000, CURRENT_DATE, 'C2', 'Producto C2', 'MP', '%2',"
            " 'UD', 1, %3, 1, 3, 0, 0, 1, 0, 0, 1, 0)")
                 .arg(numero, m_warehouse)
                 .arg(consumed));
    }

    // "Buscar" of the program's bar: the station's finder of launched
    // orders shows what it offers at once, and a double click on the order's
    // row brings it.
    bool findOrder()
    {
        bool picked = false;
        const test::DeferredContext finding = test::answerModals<TkvPR511D>({[&picked](TkvPR511D *find) {
            if (!test::waitUntil([find] { return find->ResultOpen(); }))
                return;
            picked = doubleClickRow(find->Grid(), 0);
        }});
        return test::clickTool(m_form, "actFind") && test::waitUntil([&picked] { return picked; });
    }
    struct Station {
        manufacturing::TkvPR551 *window = nullptr;
        TfwDBGrid *cells = nullptr;
    };
    // The preparation station of menu entry `code` opened and order
    // `numero` brought by "Buscar" into it; the cells of its docked
    // consumption grid, none when a step failed.
    Station openStationOnOrder(const QString &code, const QString &numero)
    {
        Station station;
        station.window = fromMenu<manufacturing::TkvPR551>(code);
        if (!station.window)
            return station;
        EXPECT_EQ(station.window->ModuleCaption(), QStringLiteral("Entrada Consumos O.P."));
        auto *grid
            = qobject_cast<manufacturing::TkvPR550C *>(station.window->FindDockModule(QStringLiteral("TkvPR550C")));
        if (!grid) {
            ADD_FAILURE() << "la estación no muestra el consumo";
            return station;
        }
        noErrors("abrir");
        if (!findOrder()) {
            ADD_FAILURE() << "el buscador no trae la orden";
            return station;
        }
        noErrors("ir a la orden");
        EXPECT_EQ(station.window->Controller()->Cab->Numero->AsString(), numero);
        if (grid->Grid() && station.window->Controller()->Cab->Numero->AsString() == numero) {
            station.cells = grid->Grid();
            EXPECT_EQ(station.cells->model()->rowCount(), 2);
        }
        return station;
    }
    // A command that stands alone in a window's bar clicked.
    static bool clickBarCommand(QWidget *window, const QString &text)
    {
        for (QToolButton *b : window->findChildren<QToolButton *>())
            if (!b->menu() && b->isVisible() && b->isEnabled() && b->text().remove(u'&').trimmed() == text) {
                QTest::mouseClick(b, Qt::LeftButton);
                test::settle();
                return true;
            }
        return false;
    }
    static int gridColumn(TfwDBGrid *grid, const char *field)
    {
        for (int c = 0; c < grid->Columns().count(); ++c)
            if (grid->Columns().item(c)->FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }

    QString m_warehouse;
};

TEST_F(ShopFloorWalkTest, ThePreparationStationRecordsWhatWasTakenAndConfirmsForProcess)
{
    writeLaunchedOrder(QStringLiteral("OPW1"), QStringLiteral("ValidadoFecha = now(), ValidadoPor = 1"));
    if (HasFatalFailure())
        return;
    const Station station = openStationOnOrder(QStringLiteral("PR551"), QStringLiteral("OPW1"));
    manufacturing::TkvPR551 *w = station.window;
    TfwDBGrid *cells = station.cells;
    ASSERT_NE(cells, nullptr);
    shot("consumo_preparacion");

    // Two of C1 taken: typed into its cell and committed by moving down.
    const int column = gridColumn(cells, "CantConsumida");
    ASSERT_GE(column, 0);
    ASSERT_TRUE(test::clickCell(cells, cells->model()->index(0, column)));
    QTest::keyClicks(cells, QStringLiteral("2"));
    test::settle();
    QLineEdit *line = test::InplaceLine(cells->InplaceEditor());
    ASSERT_NE(line, nullptr);
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClick(line, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(line, QStringLiteral("2"));
    QTest::keyClick(line, Qt::Key_Down);
    test::settle();
    noErrors("consumo");
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, CantConsumida FROM OrdenesProduccionCon"
                                  " WHERE Numero = 'OPW1' ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|C1|2.0000"), QStringLiteral("20000|C2|0.0000")}));

    // Confirmed for process from the "O.P." menu, its question answered, by
    // the user logged in.
    m_messages.answer(TfwScriptedMessages::result(mrYes));
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("O.P."), QStringLiteral("Confirmar para Proceso")));
    noErrors("confirmar para proceso");
    EXPECT_EQ(rows(QStringLiteral("SELECT ValidadoProcesoFecha IS NOT NULL, ValidadoProcesoPor FROM"
                                  " OrdenesProduccionCab WHERE Numero = 'OPW1'")),
        QStringList {QStringLiteral("true|") + QString::number(CurrentUserId)});
    close(w);
    noErrors("cerrar");
}

TEST_F(ShopFloorWalkTest, ThePackingStationFindsAConfirmedOrderOfItsOwn)
{
    // "Consumo Envasado" is the second preparation station: its own entry,
    // the same finder of orders confirmed for preparation.
    writeLaunchedOrder(QStringLiteral("OPW3"), QStringLiteral("ValidadoFecha = now(), ValidadoPor = 1"));
    if (HasFatalFailure())
        return;
    const Station station = openStationOnOrder(QStringLiteral("PR551E"), QStringLiteral("OPW3"));
    manufacturing::TkvPR551 *w = station.window;
    ASSERT_NE(station.cells, nullptr);
    EXPECT_EQ(w->ClassName(), QStringLiteral("TkvPR551E"));
    shot("consumo_envasado");
    close(w);
    noErrors("cerrar");
}

TEST_F(ShopFloorWalkTest, TheProcessingStationRecordsEachLineThroughItsCards)
{
    writeLaunchedOrder(QStringLiteral("OPW2"),
        QStringLiteral("ValidadoFecha = now(), ValidadoPor = 1, ValidadoProcesoFecha = now(), ValidadoProcesoPor = 1"),
        1);
    if (HasFatalFailure())
        return;
    auto *w = fromMenu<manufacturing::TkvPR552>(QStringLiteral("PR552"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Procesar O.P."));
    noErrors("abrir");
    ASSERT_TRUE(findOrder());
    noErrors("ir a la orden");
    auto *grid = qobject_cast<manufacturing::TkvPR552L *>(w->FindDockModule(QStringLiteral("TkvPR552L")));
    ASSERT_NE(grid, nullptr) << "la estación no muestra sus líneas";
    ASSERT_NE(grid->Grid(), nullptr);
    EXPECT_EQ(grid->Grid()->model()->rowCount(), 2);
    shot("procesar_op");

    // Each line: "Conforme" of the timed card, then Tab in the quantity
    // card; both lines are due at once (no minutes), so nothing is asked.
    int timedCards = 0;
    int confirmed = 0;
    const auto confirm = [&timedCards, &confirmed](manufacturing::TkvPR552LD *card) {
        ++timedCards;
        const QPointer<manufacturing::TkvPR552LD> open(card);
        while (open && confirmed < 2 && clickBarCommand(card, QStringLiteral("Conforme")))
            ++confirmed;
    };
    const test::DeferredContext timed = test::answerModals<manufacturing::TkvPR552LD>({confirm});
    const auto tab = [](manufacturing::TkvPR552LDC *card) {
        QWidget *focus = card->focusWidget() ? card->focusWidget() : card;
        QTest::keyClick(focus, Qt::Key_Tab);
    };
    const test::DeferredContext quantities = test::answerModals<manufacturing::TkvPR552LDC>({tab, tab});
    ASSERT_TRUE(clickBarCommand(w, QStringLiteral("Procesar")));
    test::waitUntil([grid] { return !grid->TimedCardOpen(); });
    noErrors("procesar");
    EXPECT_EQ(timedCards, 1);
    EXPECT_EQ(confirmed, 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, CantProcesada, FechaRealProceso IS NOT NULL,"
                                  " FechaInicioProceso IS NOT NULL FROM OrdenesProduccionCon"
                                  " WHERE Numero = 'OPW2' ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|1.0000|true|true"), QStringLiteral("20000|1.0000|true|true")}));
    close(w);
    noErrors("cerrar");
}

} // namespace
} // namespace talvo::endtoend
