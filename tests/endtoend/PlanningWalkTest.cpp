// The production planning reports walked from the menu of a new installation
// at 1280x800, as a user does: "Planificación Producción" run to its preview
// shows a kit's virtual stock and quantity to plan; the line clicked, its
// "Planificar / Crear OP" tile opens the order card with the kit and that
// quantity, which is saved. The planning calendar's "Nueva" opens the card
// on the selected day; the kit typed, the order is saved with that date.
// "Necesidades de Componentes para Producción" with "Incluir OP
// Planificadas" counts a planned order's components through its simulated
// copy and leaves no simulated order behind.
// The kit, its stock, minimum and sales order are written by SQL on the
// test's connection, as no window of the first start makes them.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/ui/kvPR550.h"
#include "manufacturing/ui/kvPR580.h"
#include "manufacturing/ui/kvPR585.h"
#include "platform/dataset/core/DataSet.h"
#include "reports/ui/GridMenu.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/SalesBuilders.h"
#include "framework/forms/ui/fwDataSheet.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class PlanningWalkTest : public FreshProgramTest {
protected:
    // Kit KIT of component C: 10 in stock in the company's first warehouse,
    // a minimum of 5 there and an open sales order of 25.
    void writeKitShortage()
    {
        m_warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
        ASSERT_FALSE(m_warehouse.isEmpty()) << "a new company has a warehouse";
        for (const char *code : {"KIT", "C"})
            exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase,"
                                " Estatus, Bloqueado, DimVariantes) VALUES (1, '%1', 'Producto %1', 'MP', 'UD', 0,"
                                " 0, 0)")
                     .arg(QLatin1String(code)));
        exec(QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad, Explosionar,"
                            " AccesoRestringido, Imprimir, MinutosParaProceso, NoIncluirEnCoste) VALUES"
                            " (1, 'KIT', 10000, 'C', 1, 0, 0, 1, 0, 0)"));
        exec(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades,"
                            " Cantidad) VALUES (1, CURRENT_DATE - 1, 0, 0, 'KIT', '%1', 10, 10)")
                 .arg(m_warehouse));
        exec(QStringLiteral("INSERT INTO ProductosStocks (Empresa, Producto, Almacen, StockMinimo) VALUES"
                            " (1, 'KIT', '%1', 5) ON CONFLICT (Empresa, Producto, Almacen) DO UPDATE SET"
                            " StockMinimo = 5")
                 .arg(m_warehouse));
        test::writeSalesDocument(m_db->Database(),
            {.kind = test::FxSalesKind::Order,
                .numero = QStringLiteral("PV1"),
                .fecha = QDate::currentDate(),
                .almacen = m_warehouse},
            {{.linea = 1, .producto = QStringLiteral("KIT"), .unidades = QStringLiteral("25")}});
    }

    // What the order card showed when it opened, and the number it saved.
    struct TCardSeen {
        bool shown = false;
        bool inserting = false;
        QString kit;
        QString quantity;
        QDate date;
        QString numero;
    };
    // Once the modal order card shows: what it shows is kept, `fill` types
    // into it, Ctrl+G saves it and it is closed.
    test::DeferredContext whenCardShows(TCardSeen &seen, std::function<void(TkvPR550 *)> fill = {})
    {
        test::DeferredContext context = test::NewDeferredContext();
        auto *poll = new QTimer(context.get());
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, context.get(), [&seen, poll, fill] {
            for (QWidget *top : QApplication::topLevelWidgets())
                for (auto *card : top->findChildren<TkvPR550 *>()) {
                    if (!card->isVisible())
                        continue;
                    poll->stop();
                    TdcOrdenesProduccionCab *cab = card->Controller()->Cab;
                    seen.shown = true;
                    seen.inserting = cab->DataSet()->State() == dataset::DataSetState::Insert;
                    seen.kit = cab->CodConjunto->AsString();
                    seen.quantity = cab->Cantidad->AsString();
                    seen.date = cab->Fecha->AsDateTime().date();
                    if (fill)
                        fill(card);
                    test::ensureActive(card);
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : card, Qt::Key_G,
                        Qt::ControlModifier);
                    test::settle();
                    if (cab->State() == dataset::DataSetState::Browse)
                        seen.numero = cab->Numero->AsString();
                    card->CloseModule();
                    return;
                }
        });
        poll->start();
        return context;
    }

    // The preview's row of the product `code` (its first cell); -1 for none.
    static int previewRowOf(const reports::TLineReportGrid *grid, const QString &code)
    {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString().trimmed() == code)
                return r;
        return -1;
    }
    // The texts of the columns `names` on the row; "<none>" for a column not shown.
    static QStringList previewCells(const reports::TLineReportGrid *grid, int row, const QStringList &names)
    {
        QStringList cells;
        for (const QString &name : names) {
            const int column = previewColumn(grid, name);
            cells << (column < 0 ? QStringLiteral("<none>")
                                 : grid->model()->index(row, column).data().toString().trimmed());
        }
        return cells;
    }

    // The tile of `caption` on the preview's board clicked.
    static bool clickTile(reports::TfwModuleLReportPreview *preview, const QString &caption)
    {
        reports::TTileBoard *board = preview->TileBoard();
        if (!board || !test::ensureActive(board))
            return false;
        for (int row = 0; row < board->RowCount(); ++row)
            for (int col = 0; col < board->ColCount(); ++col)
                if (reports::TTile *tile = board->ShownTileAt(col, row); tile && tile->Caption == caption) {
                    QTest::mouseClick(board, Qt::LeftButton, Qt::NoModifier, board->CellRect(col, row).center());
                    test::settle();
                    return true;
                }
        return false;
    }

    QString m_warehouse;
};

TEST_F(PlanningWalkTest, PlansAKitShortFromThePendingPlanningReport)
{
    writeKitShortage();
    if (HasFatalFailure())
        return;
    auto *w = fromMenu<manufacturing::TkvPR580>(QStringLiteral("PR580"));
    ASSERT_NE(w, nullptr);
    noErrors("abrir");
    reports::TfwModuleLReportPreview *preview = visualizeListing(w, [&] { return newBoxes().value(0).text; });
    ASSERT_NE(preview, nullptr);
    noErrors("visualizar");
    reports::TLineReportGrid *grid = preview->Viewer()->Grid();
    const int kitRow = previewRowOf(grid, QStringLiteral("KIT"));
    ASSERT_GE(kitRow, 0) << previewLines(preview).join(u'\n').toStdString();
    EXPECT_EQ(previewCells(grid, kitRow, {"STOCK_VIRTUAL", "Faltas"}), (QStringList {"-15", "20"}));
    const int toPlanColumn = previewColumn(grid, QStringLiteral("Faltas"));
    shot("planificacion_produccion");

    ASSERT_TRUE(test::clickCell(grid, grid->model()->index(kitRow, toPlanColumn)));
    TCardSeen seen;
    const test::DeferredContext saving = whenCardShows(seen);
    ASSERT_TRUE(clickTile(preview, QStringLiteral("Planificar / Crear OP")));
    test::settle();
    noErrors("planificar");
    ASSERT_TRUE(seen.shown) << "la ficha de la orden no se abrió";
    EXPECT_TRUE(seen.inserting);
    EXPECT_EQ(seen.kit, QStringLiteral("KIT"));
    EXPECT_EQ(seen.quantity, QStringLiteral("20"));
    ASSERT_FALSE(seen.numero.isEmpty()) << "la orden no se guardó";
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, CodConjunto, Cantidad, Estado, Tipo FROM OrdenesProduccionCab")),
        QStringList {seen.numero + QStringLiteral("|KIT|20.0000|0|0")});
    close(w);
}

TEST_F(PlanningWalkTest, TheCalendarsNewOrderIsSavedOnTheSelectedDay)
{
    writeKitShortage();
    if (HasFatalFailure())
        return;
    auto *w = fromMenu<TkvPR585>(QStringLiteral("PR585"));
    ASSERT_NE(w, nullptr);
    noErrors("abrir");
    const QDate day = w->SelectedDate();
    ASSERT_TRUE(day.isValid());
    TCardSeen seen;
    const test::DeferredContext saving = whenCardShows(seen, [this](TkvPR550 *card) {
        type(card, "CodConjunto", QStringLiteral("KIT"));
        type(card, "Cantidad", QStringLiteral("3"));
    });
    ASSERT_TRUE(test::clickWindowMenuItem(w, QStringLiteral("Planificar"), QStringLiteral("Nueva")));
    test::settle();
    noErrors("nueva");
    ASSERT_TRUE(seen.shown) << "la ficha de la orden no se abrió";
    EXPECT_TRUE(seen.inserting);
    EXPECT_EQ(seen.date, day);
    ASSERT_FALSE(seen.numero.isEmpty()) << "la orden no se guardó";
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, CodConjunto, Cantidad, to_char(Fecha, 'YYYY-MM-DD')"
                                  " FROM OrdenesProduccionCab")),
        QStringList {seen.numero + QStringLiteral("|KIT|3.0000|") + day.toString(Qt::ISODate)});
    close(w);
}

// A planned order of ten kits needs ten of C, of which 4 are in stock: the
// simulated copy of the order brings its needs, and goes after the run.
TEST_F(PlanningWalkTest, ComponentNeedsCountAPlannedOrderAndLeaveNoSimulatedOne)
{
    writeKitShortage();
    if (HasFatalFailure())
        return;
    exec(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades,"
                        " Cantidad) VALUES (1, CURRENT_DATE - 1, 0, 0, 'C', '%1', 4, 4)")
             .arg(m_warehouse));
    exec(QStringLiteral("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Serie, Tipo, Estado, Fecha,"
                        " FechaFinalizacionPrevista, CodConjunto, DescripcionConjunto, AlmacenProduccion, Cantidad,"
                        " Unidades) VALUES (1, 'OPP', 1, 0, 0, CURRENT_DATE, CURRENT_DATE, 'KIT',"
                        " 'Producto KIT', '%1', 10, 10)")
             .arg(m_warehouse));
    auto *w = fromMenu<manufacturing::TkvPR583>(QStringLiteral("PR583"));
    ASSERT_NE(w, nullptr);
    noErrors("abrir");
    ASSERT_TRUE(test::pickInSheet(w->Sheet(), QStringLiteral("Incluir OP Planificadas"), QStringLiteral("Si")));
    reports::TfwModuleLReportPreview *preview = visualizeListing(w, [&] { return newBoxes().value(0).text; });
    ASSERT_NE(preview, nullptr);
    noErrors("visualizar");
    reports::TLineReportGrid *grid = preview->Viewer()->Grid();
    const int row = previewRowOf(grid, QStringLiteral("C"));
    ASSERT_GE(row, 0) << previewLines(preview).join(u'\n').toStdString();
    EXPECT_EQ(previewCells(grid, row, {"CANT_NECESARIA", "_Faltas"}), (QStringList {"10", "6"}));
    shot("necesidades_componentes");
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Estado FROM OrdenesProduccionCab ORDER BY Numero")),
        QStringList {QStringLiteral("OPP|0")});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionCab WHERE Tipo = 1")), QStringLiteral("0"));
    close(w);
}

} // namespace
} // namespace talvo::endtoend
