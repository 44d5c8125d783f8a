// The rental area walked from the menu of a new installation at 1280x800:
// every finder, listing and report of the area opens under its caption;
// the product finder finds a unit by a typed text with an apostrophe and
// hides a withdrawn one; the contract finder lists a contract; each listing
// run with "Visualizar" shows the unit or contract written beforehand; the
// cards, tables and their finders and listings open under their class.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/ui/fwModLRep.h"
#include "rental/ui/RentalFindWindows.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/ListingPreview.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class RentalMenuWalkTest : public FreshProgramTest {
protected:
    void writeRental()
    {
        exec(QStringLiteral("INSERT INTO ALTarifasCab (Empresa, Codigo, Descripcion) VALUES (1, 'T1', 'Diaria')"));
        exec(QStringLiteral("INSERT INTO ALProductos (Empresa, Codigo, Descripcion, NumSerie, Estatus, Tarifa)"
                            " VALUES (1, 'GRUA1', 'Grua O''Brien', 'S-1', 0, 'T1'),"
                            " (1, 'GRUA2', 'Grua vieja', 'S-2', 1, 'T1')"));
        exec(QStringLiteral("INSERT INTO ALProductosContadores (Empresa, Codigo, CodContador, Tipo, Cantidad,"
                            " RevisarCadaCantidad, UltimaRevision) VALUES (1, 'GRUA1', 'HORAS', 0, 120, 100, 0)"));
        exec(QStringLiteral("INSERT INTO ALMovimientos (Empresa, Producto, Almacen, Fecha, Origen, Tipo, Cantidad,"
                            " Importe) VALUES (1, 'GRUA1', 'A1', '2026-01-05', 0, 0, 2, 3000),"
                            " (1, 'GRUA1', 'A1', '2026-02-02', 2, 1, 1, 0)"));
        exec(QStringLiteral("INSERT INTO ALContratosCab (Empresa, Numero, Estado, Fecha, VenNombre) VALUES"
                            " (1, 'C0001', 1, '2026-02-02', 'Obras Levante')"));
        exec(QStringLiteral("INSERT INTO ALContratosLin (Empresa, Numero, Linea, Producto, Descripcion) VALUES"
                            " (1, 'C0001', 10000, 'GRUA1', 'Grua O''Brien')"));
    }
    // "Visualizar" and the preview lines; none when it does not show.
    QStringList runListing(reports::TfwModuleLinesReport *w, const char *code)
    {
        reports::TfwModuleLReportPreview *preview
            = visualizeListing(w, [this] { return m_messages.texts().join(u'\n'); });
        const QStringList lines = preview ? previewLines(preview) : QStringList();
        shot(code);
        noErrors(code);
        if (preview)
            preview->close();
        return lines;
    }
    static bool anyLineHas(const QStringList &lines, const char *text)
    {
        for (const QString &line : lines)
            if (line.contains(QString::fromUtf8(text)))
                return true;
        return false;
    }
};

TEST_F(RentalMenuWalkTest, EveryFinderListingAndReportFromTheMenu)
{
    writeRental();

    // "Productos" > "Buscar": a typed text with an apostrophe; the withdrawn
    // unit stays hidden under "Solo Activos".
    auto *find = fromMenu<rental::TkvAL012>(QStringLiteral("AL012"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->ModuleCaption(), QStringLiteral("Buscar Productos Alquiler"));
    QLineEdit *text = find->SearchEdit();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(test::ensureActive(text));
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(4, text->height() / 2));
    QTest::keyClicks(text, QStringLiteral("grua o'b"));
    ASSERT_TRUE(test::clickButton(find->ExecuteButton()));
    test::waitUntil([find] { return find->ResultOpen(); });
    ASSERT_TRUE(find->ResultOpen());
    QStringList found;
    for (find->Result()->First(); !find->Result()->Eof(); find->Result()->Next())
        found << find->Result()->FieldByName(QStringLiteral("Codigo"))->AsString();
    EXPECT_EQ(found, QStringList {QStringLiteral("GRUA1")});
    shot("AL012");
    noErrors("buscar productos");
    close(find);

    // "Contratos" and "Presupuestos" > "Buscar": the query windows.
    const struct {
        const char *code, *caption;
        int rows;
    } queries[] {{"AL302", "Buscar Contratos Alquiler", 1}, {"AL202", "Buscar Presupuestos Alquiler", 0}};
    for (const auto &q : queries) {
        SCOPED_TRACE(q.code);
        auto *w = fromMenu<TfwModuleQuery>(QString::fromLatin1(q.code));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(q.caption));
        noErrors("abrir");
        ASSERT_TRUE(test::clickButton(w->ExecuteButton()));
        test::waitUntil([w] { return w->ResultPageShown(); });
        ASSERT_TRUE(w->ResultPageShown());
        QAbstractItemView *grid = w->Grid();
        ASSERT_NE(grid, nullptr);
        if (q.rows > 0) {
            ASSERT_TRUE(test::waitUntil([grid] { return grid->model() && grid->model()->rowCount() > 0; }));
        }
        EXPECT_EQ(grid->model() ? grid->model()->rowCount() : 0, q.rows);
        shot(q.code);
        noErrors(q.code);
        close(w);
    }

    // The listings and reports, each with a line of the fixture.
    const struct {
        const char *code, *caption, *text;
    } listings[] {
        {"AL014", "Histórico Movimientos Alquiler", "GRUA1"},
        {"AL015", "Listado Productos Alquiler", "Grua O'Brien"},
        {"AL305", "Listado Contratos Alquiler", "C0001"},
        {"AL306", "Listado Productos Alquilados", "C0001"},
        {"AL307", "Listado Productos Alquilados por Cliente", "C0001"},
        {"AL018", "Inventario Físico Productos a Alquiler", "GRUA1"},
        {"AL019", "Inventario Valorado Productos a Alquiler", "GRUA1"},
        {"AL013", "Revisiones Productos Alquiler", "GRUA1"},
        {"AL401", "Informe Rentabilidad", "GRUA1"},
        {"AL402", "Estadística de Alquileres", "GRUA1"},
    };
    for (const auto &l : listings) {
        SCOPED_TRACE(l.code);
        auto *w = fromMenu<reports::TfwModuleLinesReport>(QString::fromLatin1(l.code));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(l.caption));
        noErrors("abrir");
        const QStringList lines = runListing(w, l.code);
        EXPECT_TRUE(anyLineHas(lines, l.text)) << lines.join(u'\n').toStdString();
        close(w);
    }

    // The tariffs, the product card, the services and the tables.
    const struct {
        const char *code, *className;
    } others[] {
        {"AL001", "TkvAL001"},
        {"AL002", "TkvAL002"},
        {"AL004", "TkvAL004"},
        {"AL005", "TkvAL005"},
        {"AL011", "TkvAL011"},
        {"AL016", "TkvAL016"},
        {"AL017", "TkvAL017"},
        {"AL020", "TkvAL020"},
        {"AL021", "TkvAL021"},
        {"AL022", "TkvAL022"},
        {"AL025", "TkvAL025"},
        {"AL080", "TkvAL080"},
    };
    for (const auto &o : others) {
        SCOPED_TRACE(o.code);
        auto *w = fromMenu<TfwModuleForm>(QString::fromLatin1(o.code));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ClassName(), QLatin1String(o.className));
        shot(o.code);
        noErrors(o.code);
        close(w);
    }
}

} // namespace
} // namespace talvo::endtoend
