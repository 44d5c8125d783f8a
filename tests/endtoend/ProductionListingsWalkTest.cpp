// The production listings walked from the menu of a new installation at
// 1280x800, as a user does: a closed order of kit KIT at price 2.5 with two
// output lines (10 rejected of 100 and of 400 produced) and 1375 consumed
// (written on the test's connection, as no window of the first start makes
// them); "Listado Resultados (Obsoleto)" and "Análisis Costos" opened by
// clicks on the menu and run with "Visualizar": the rejection percentages of
// the lines and of the total, the unit cost 2.75 and its deviation of 10 %;
// a line double-clicked opens the order card on the order. The shipped
// layouts of the order printouts are in the new database.
#include <QTest>

#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/ui/kvPR550.h"
#include "reports/ui/ReportEngineViewer.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulLReport.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using reports::TfwModuleLinesReport;
using reports::TfwModuleLReportPreview;
using reports::TLineReportGrid;

class ProductionListingsWalkTest : public FreshProgramTest {
protected:
    void SetUp() override
    {
        FreshProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        const QString warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
        exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase, Estatus,"
                            " Bloqueado, DimVariantes) VALUES (1, 'KIT', 'Producto KIT', 'PT', 'UD', 0, 0, 0),"
                            " (1, 'C1', 'Producto C1', 'MP', 'UD', 0, 0, 0)"));
        exec(QStringLiteral("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Serie, Fecha, CodConjunto,"
                            " DescripcionConjunto, AlmacenProduccion, Unidades, Cantidad, Precio, Estado,"
                            " TipoTareaMarcaje) VALUES (1, 'A000001', 0, 1, CURRENT_DATE, 'KIT', 'Producto KIT',"
                            " '%1', 500, 500, 2.5, 2, 'P')")
                 .arg(warehouse));
        exec(QStringLiteral("INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Fecha, Almacen, Producto,"
                            " Descripcion, UnidadMedida, CantPorUnidadMedida, CantidadNecesaria, UnidadesNecesarias,"
                            " Cantidad, Unidades, CantidadRechazo, UnidadesRechazo, Precio, Importe, PdteVerificar)"
                            " VALUES (1, 'A000001', 100000, CURRENT_DATE, '%1', 'KIT', 'Producto KIT', 'UD', 1, 100,"
                            " 100, 100, 100, 10, 10, 2.75, 275, 0),"
                            " (1, 'A000001', 100001, CURRENT_DATE, '%1', 'KIT', 'Producto KIT', 'UD', 1, 400, 400,"
                            " 400, 400, 10, 10, 2.75, 1100, 0)")
                 .arg(warehouse));
        exec(QStringLiteral("INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Fecha, Producto, Descripcion,"
                            " TipoProducto, Almacen, CantNecesaria, CantConsumida, Precio, Importe, AccesoRestringido,"
                            " Imprimir, Nivel) VALUES (1, 'A000001', 10000, CURRENT_DATE, 'C1', 'Producto C1', 'MP',"
                            " '%1', 550, 550, 2.5, 1375, 0, 1, 1)")
                 .arg(warehouse));
    }

    // "Visualizar" clicked: the preview once its lines are there.
    TfwModuleLReportPreview *visualize(TfwModuleLinesReport *w)
    {
        return visualizeListing(w, [this] { return m_messages.texts().join(u'\n'); });
    }
    static int column(const TLineReportGrid *grid, const QString &name) { return previewColumn(grid, name); }
    static QString lineText(const TLineReportGrid *grid, int row) { return previewLineText(grid, row); }
    static QStringList lines(const TfwModuleLReportPreview *preview) { return previewLines(preview); }
    // The texts under the columns `names` of every line that shows one.
    static QStringList figures(const TfwModuleLReportPreview *preview, const QStringList &names)
    {
        const TLineReportGrid *grid = preview->Viewer()->Grid();
        QList<int> columns;
        for (const QString &name : names)
            columns << column(grid, name);
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c : columns)
                cells << (c < 0 ? QStringLiteral("?") : grid->model()->index(r, c).data().toString().trimmed());
            if (!QString(cells.join(QString())).isEmpty())
                out << cells.join(u'|');
        }
        return out;
    }
    // The first line's cell under `name` double-clicked.
    bool doubleClickFirstLine(TfwModuleLReportPreview *preview, const QString &name)
    {
        TLineReportGrid *grid = preview->Viewer()->Grid();
        int row = -1;
        for (int r = 0; r < grid->model()->rowCount() && row < 0; ++r)
            if (grid->RowKind(r) == int(reports::TLineKind::Detail))
                row = r;
        const QModelIndex cell = grid->model()->index(row, column(grid, name));
        return doubleClickPreviewCell(grid, cell);
    }
};

// "Listado Resultados (Obsoleto)": 10 of 100 and 10 of 400 produced show 10
// and 2.5, the total 20 of 500 = 4; a line opens the order card.
TEST_F(ProductionListingsWalkTest, OutputListingShowsRejectionPercentagesAndOpensTheOrder)
{
    auto *w = fromMenu<TfwModuleLinesReport>(QStringLiteral("PR518"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Listado Resultados de O.P."));
    TfwModuleLReportPreview *preview = visualize(w);
    ASSERT_NE(preview, nullptr);
    shot("listado_resultados_op");
    noErrors("listado resultados");
    EXPECT_EQ(figures(preview, {"_PorcRechazo", "_PorcRechazo2"}),
        (QStringList {"10,00%|10,00%", "2,50%|2,50%", "4,00%|4,00%"}))
        << lines(preview).join(u'\n').toStdString();
    ASSERT_TRUE(doubleClickFirstLine(preview, QStringLiteral("_PorcRechazo")));
    auto *card = shownWindow<TkvPR550>(QStringLiteral("TkvPR550"));
    ASSERT_NE(card, nullptr) << lines(preview).join(u'\n').toStdString();
    EXPECT_EQ(card->Controller()->Cab->Numero->AsString(), QStringLiteral("A000001"));
    noErrors("ficha");
    close(card);
    close(preview);
    close(w);
}

// "Análisis Costos": 1375 consumed over 500 produced of a closed order at
// 2.5 give a unit cost of 2.75 and a deviation of 10 %; 20 rejected of 500.
TEST_F(ProductionListingsWalkTest, SummarisedCostShowsUnitCostAndDeviation)
{
    auto *w = fromMenu<TfwModuleLinesReport>(QStringLiteral("PR540"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Analisis Costos Producción"));
    TfwModuleLReportPreview *preview = visualize(w);
    ASSERT_NE(preview, nullptr);
    shot("analisis_costos");
    noErrors("analisis costos");
    const QStringList shown
        = figures(preview, {"_PorcRechazo", "_ImporteConsumoTotal", "_CosteUnidad", "_PorcDesvioCoste"});
    ASSERT_FALSE(shown.isEmpty()) << lines(preview).join(u'\n').toStdString();
    EXPECT_EQ(shown.first(), QStringLiteral("4,00%|1.375,00|2,7500|10,00%"))
        << lines(preview).join(u'\n').toStdString();
    close(preview);
    close(w);
}

TEST_F(ProductionListingsWalkTest, NewDatabaseHasThePrintoutLayouts)
{
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ID, Name, Type FROM _Modules WHERE ID IN ('TkvPR510P', 'TkvPR510E') ORDER BY ID")),
        (QStringList {"TkvPR510E|Estandard|4", "TkvPR510P|Estandard|4"}));
}

} // namespace
} // namespace talvo::endtoend
