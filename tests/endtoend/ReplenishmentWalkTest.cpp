// The replenishment reports walked from the menu of a new installation at
// 1280x800, as a user does. "Informe Stock a Reponer": product P with stock
// 5 and minimum 20 in the company's warehouse, 300 sold in a 91-day history,
// supplier 12 as its usual one (written on the test's connection, as no
// window of the first start makes them); run with the sales forecast to 30
// days from today, the line's figures read on the preview, and "Crear Pedido
// Compra (Automático)" clicked on its tile: the question answered "Si", the
// order's card shown and its rows read back. "Calculo Necesidades Pedidos"
// and "Lista Producción" run on open sales orders.
#include <QTest>

#include "framework/data/fwRegist.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/ui/kvPV202.h"
#include "reports/ui/GridMenu.h"
#include "reports/ui/ReportEngineViewer.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulLReport.h"
#include "shell/core/ProgramStart.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/SalesBuilders.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using reports::TfwModuleLinesReport;
using reports::TfwModuleLReportPreview;
using reports::TLineReportGrid;

class ReplenishmentWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        // "Lista Producción" shows in the menu of a shop chain's installation.
        TfwApplicationRegistry(InstallationKey()).WriteInteger(QStringLiteral("VentasTiendas"), 1);
        FreshProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        m_warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
        ASSERT_FALSE(m_warehouse.isEmpty());
    }

    // Products `codes` in units, each with a stock row in the warehouse.
    void writeProducts(const QStringList &codes, const QString &stock)
    {
        for (const QString &code : codes) {
            exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase,"
                                " Estatus, Bloqueado, DimVariantes) VALUES (1, '%1', 'Producto %1', 'PT', 'UD', 0,"
                                " 0, 0)")
                     .arg(code));
            // Its base unit, as the product card keeps it.
            exec(QStringLiteral("INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad) VALUES"
                                " (1, '%1', 'UD', 1)")
                     .arg(code));
            exec(QStringLiteral("INSERT INTO ProductosStocks (Empresa, Producto, Almacen) VALUES (1, '%1', '%2')")
                     .arg(code, m_warehouse));
            if (!stock.isEmpty())
                exec(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen,"
                                    " Unidades, Cantidad) VALUES (1, CURRENT_DATE - 200, 0, 0, '%1', '%2', %3, %3)")
                         .arg(code, m_warehouse, stock));
        }
    }
    void writeSalesDocument(test::FxSalesKind kind, const QString &numero, const QDate &fecha,
        const QList<std::pair<QString, QString>> &productUnits)
    {
        QList<test::FxSalesLine> lines;
        int n = 0;
        for (const auto &[product, units] : productUnits)
            lines << test::FxSalesLine {.linea = ++n, .producto = product, .unidades = units};
        test::writeSalesDocument(
            m_db->Database(), {.kind = kind, .numero = numero, .fecha = fecha, .almacen = m_warehouse}, lines);
    }

    // The caption of the sheet's row that reads `caption` once trimmed.
    static QString sheetCaption(TfwModuleLinesReport *w, const QString &caption)
    {
        for (int r = 0; r < w->Sheet()->RowCount(); ++r)
            if (w->Sheet()->RowNode(r)->GetCaption().trimmed() == caption)
                return w->Sheet()->RowNode(r)->GetCaption();
        return caption;
    }
    bool typeOption(TfwModuleLinesReport *w, const QString &caption, const QString &text)
    {
        return test::typeIntoSheet(w->Sheet(), sheetCaption(w, caption), text);
    }
    bool pickOption(TfwModuleLinesReport *w, const QString &caption, const QString &item)
    {
        return test::pickInSheet(w->Sheet(), sheetCaption(w, caption), item);
    }

    TfwModuleLReportPreview *visualize(TfwModuleLinesReport *w)
    {
        return visualizeListing(w, [this] { return m_messages.texts().join(u'\n'); });
    }
    static QStringList lines(const TfwModuleLReportPreview *preview) { return previewLines(preview); }
    // The texts under the columns `names` of every detail line.
    static QStringList figures(const TfwModuleLReportPreview *preview, const QStringList &names)
    {
        const TLineReportGrid *grid = preview->Viewer()->Grid();
        QList<int> columns;
        for (const QString &name : names)
            columns << previewColumn(grid, name);
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            if (grid->RowKind(r) != int(reports::TLineKind::Detail))
                continue;
            QStringList cells;
            for (int c : columns)
                cells << (c < 0 ? QStringLiteral("?") : grid->model()->index(r, c).data().toString().trimmed());
            out << cells.join(u'|');
        }
        return out;
    }
    // The first detail line clicked under `name`.
    static bool clickFirstLine(TfwModuleLReportPreview *preview, const QString &name)
    {
        TLineReportGrid *grid = preview->Viewer()->Grid();
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->RowKind(r) == int(reports::TLineKind::Detail))
                return test::clickCell(grid, grid->model()->index(r, previewColumn(grid, name)));
        return false;
    }
    // The preview's tile captioned `caption` clicked.
    static bool clickTile(TfwModuleLReportPreview *preview, const QString &caption)
    {
        reports::TTileBoard *board = preview->TileBoard();
        if (!board || !test::ensureActive(board))
            return false;
        for (int row = 0; row < board->RowCount(); ++row)
            for (int col = 0; col < board->ColCount(); ++col)
                if (const reports::TTile *tile = board->ShownTileAt(col, row); tile && tile->Caption == caption) {
                    QTest::mouseClick(board, Qt::LeftButton, Qt::NoModifier, board->CellRect(col, row).center());
                    test::settle();
                    return true;
                }
        return false;
    }

    // The menu entry `code` run with "Visualizar": the figures of its
    // preview's detail lines under `names`; the preview's lines kept for a
    // failure, the preview and the window closed.
    QStringList figuresFromMenu(const QString &code, const QString &caption, const QStringList &names)
    {
        auto *w = fromMenu<TfwModuleLinesReport>(code);
        if (!w)
            return {};
        EXPECT_EQ(w->ModuleCaption(), caption);
        QStringList out;
        if (TfwModuleLReportPreview *preview = visualize(w)) {
            shot(code.toLatin1().constData());
            noErrors(code.toLatin1().constData());
            out = figures(preview, names);
            m_shown = lines(preview);
            close(preview);
        }
        close(w);
        return out;
    }

    QString m_warehouse;
    QStringList m_shown;
};

// Stock 5 against a minimum of 20 and 300 sold in 91 days of history: to 30
// days from today (H 31, R 3.0333) 99 are forecast, 15 are urgent and 114
// are to replenish; the automatic order asks for the line, writes one order
// of 114 units to supplier 12 and shows its card.
TEST_F(ReplenishmentWalkTest, StockToReplenishCreatesTheAutomaticPurchaseOrder)
{
    const QString payment = value(QStringLiteral("SELECT MIN(Codigo) FROM FormasPago WHERE Empresa = 1"));
    ASSERT_FALSE(payment.isEmpty());
    exec(QStringLiteral("INSERT INTO Proveedores (Empresa, Codigo, Nombre, FormaPago, Estatus, Bloqueado, TipoNIF,"
                        " TTelefono3, AplicarIPV) VALUES (1, 12, 'Habitual SA', '%1', 0, 0, 1, 6, 0)")
             .arg(payment));
    writeProducts({QStringLiteral("P")}, QStringLiteral("5"));
    exec(QStringLiteral("UPDATE ProductosStocks SET StockMinimo = 20 WHERE Producto = 'P';"
                        " UPDATE Productos SET PreveedorHabitual = 12 WHERE Codigo = 'P'"));
    const QDate today = QDate::currentDate();
    const QDate from = today.addDays(-120), to = today.addDays(-29);
    writeSalesDocument(test::FxSalesKind::DeliveryNote, QStringLiteral("A1"), today.addDays(-60),
        {{QStringLiteral("P"), QStringLiteral("300")}});
    // The note's exit is left out: the stock stays 5.
    exec(QStringLiteral("DELETE FROM Movimientos WHERE Tipo = 1"));

    auto *w = fromMenu<TfwModuleLinesReport>(QStringLiteral("PR363"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Informe Stock a Reponer"));
    const QString date = QStringLiteral("dd/MM/yyyy");
    ASSERT_TRUE(typeOption(
        w, QStringLiteral("según Período Histórico"), from.toString(date) + QStringLiteral("..") + to.toString(date)));
    ASSERT_TRUE(typeOption(w, QStringLiteral("Calcular nescesidades hasta Fecha"), today.addDays(30).toString(date)));
    // Lists last: a click where a dropped list just was is eaten.
    ASSERT_TRUE(pickOption(w, QStringLiteral("Calcular Ventas Previstas"), QStringLiteral("Si")));
    TfwModuleLReportPreview *preview = visualize(w);
    ASSERT_NE(preview, nullptr);
    shot("stock_a_reponer");
    noErrors("stock a reponer");
    EXPECT_EQ(figures(preview,
                  {"Productos_Codigo", "StockActual", "StockMinimo", "_StockDisponible", "_StockAReponerUrgente",
                      "_StockAReponerPrevisto"}),
        (QStringList {QStringLiteral("P|5|20|-94|15|114")}))
        << lines(preview).join(u'\n').toStdString();

    ASSERT_TRUE(clickFirstLine(preview, QStringLiteral("StockActual")));
    m_messages.answer(TfwScriptedMessages::option(1)); // "Si"
    QString shownOrder;
    const test::DeferredContext card = test::answerModals<purchases::TkvPV202>({[&shownOrder](purchases::TkvPV202 *o) {
        shownOrder = o->Controller()->Header->Numero->AsString();
        o->CloseWithResult(mrOk);
    }});
    ASSERT_TRUE(clickTile(preview, QStringLiteral("Crear Pedido Compra (Automático)")))
        << lines(preview).join(u'\n').toStdString();
    test::waitUntil([&shownOrder] { return !shownOrder.isEmpty(); });
    noErrors("pedido automatico");
    const QStringList written = rows(
        QStringLiteral("SELECT c.Numero, c.ComProveedor, l.Producto, trim_scale(l.Unidades) FROM DocumentosComprasCab c"
                       " JOIN DocumentosComprasLin l ON l.Empresa = c.Empresa AND l.TipoDoc = c.TipoDoc"
                       " AND l.Numero = c.Numero WHERE c.Empresa = 1 AND c.TipoDoc = 2"));
    ASSERT_EQ(written.size(), 1) << m_messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(written.first().section(u'|', 1), QStringLiteral("12|P|114"));
    EXPECT_EQ(shownOrder, written.first().section(u'|', 0, 0));
    // The ordered line shows nothing more to replenish.
    EXPECT_EQ(figures(preview, {"_StockAReponerPrevisto"}), QStringList {QString()});
    close(preview);
    close(w);
}

// Open orders of 5 and 3 of P against its stock of 6 fold into one line of
// 8 short of 2; a closed order never counts.
TEST_F(ReplenishmentWalkTest, SalesNeedsFoldOpenOrdersAgainstStock)
{
    writeProducts({QStringLiteral("P")}, QStringLiteral("6"));
    const QDate today = QDate::currentDate();
    writeSalesDocument(
        test::FxSalesKind::Order, QStringLiteral("O1"), today, {{QStringLiteral("P"), QStringLiteral("5")}});
    writeSalesDocument(
        test::FxSalesKind::Order, QStringLiteral("O2"), today, {{QStringLiteral("P"), QStringLiteral("3")}});
    writeSalesDocument(
        test::FxSalesKind::Order, QStringLiteral("O3"), today, {{QStringLiteral("P"), QStringLiteral("100")}});
    exec(QStringLiteral("UPDATE DocumentosVentasCab SET Estado = 1 WHERE Numero = 'O3'"));

    EXPECT_EQ(figuresFromMenu(QStringLiteral("VE221"), QStringLiteral("Calculo Necesidades Pedidos"),
                  {"DocumentosVentasLin_Producto", "DocumentosVentasLin_Almacen", "_TotalUnidades", "_StockActual",
                      "_Faltas"}),
        (QStringList {QStringLiteral("P|") + m_warehouse + QStringLiteral("|8|6|2")}))
        << m_shown.join(u'\n').toStdString();
}

// P ordered 10 + 5 with 3 on the second trip; S ordered 10 and C, cut from
// S, 4: P 15 (12 and 3), S 14 with 4 cut, no line of C.
TEST_F(ReplenishmentWalkTest, ProductionListFoldsCutProductsIntoTheirSource)
{
    writeProducts({QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("C")}, QString());
    exec(QStringLiteral("UPDATE Productos SET EnlazarCon = 'S' WHERE Codigo = 'C'"));
    const QDate today = QDate::currentDate();
    writeSalesDocument(test::FxSalesKind::Order, QStringLiteral("O1"), today,
        {{QStringLiteral("P"), QStringLiteral("10")}, {QStringLiteral("S"), QStringLiteral("10")},
            {QStringLiteral("C"), QStringLiteral("4")}});
    writeSalesDocument(
        test::FxSalesKind::Order, QStringLiteral("O2"), today, {{QStringLiteral("P"), QStringLiteral("5")}});
    exec(QStringLiteral(
        "UPDATE DocumentosVentasLin SET UnidadesAEnviar2Viaje = 3 WHERE Numero = 'O1' AND Producto = 'P'"));

    EXPECT_EQ(figuresFromMenu(QStringLiteral("PR361"), QStringLiteral("Lista Producción"),
                  {"Productos_Codigo", "_TotalUnidades", "_TotalCortados", "_UnidadesAEnviar1Viaje",
                      "_UnidadesAEnviar2Viaje"}),
        (QStringList {QStringLiteral("P|15||12|3"), QStringLiteral("S|14|4|14|")}))
        << m_shown.join(u'\n').toStdString();
}

} // namespace
} // namespace talvo::endtoend
