// The personnel area's small tables and its listing walked from the menu of
// a new installation at 1280x800, as a user does: "Departamentos", "Causas
// Inactividad/Baja", "Motivos Ausencia", "Categorías" and "Tarifas
// Categorías" each take a row typed into their grid and saved (the tariff
// on the category typed just before), checked in their tables; "Listado"
// run with "Visualizar" shows the employee written beforehand with his
// centre and department.
#include <QLineEdit>
#include <QTest>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "hr/ui/kvPE010.h"
#include "hr/ui/kvPETables.h"
#include "reports/ui/ReportEngineViewer.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulLReport.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// One cell of the new row: the field and what is typed into it.
struct WalkCell {
    const char *field;
    const char *text;
};

class PersonnelTablesWalkTest : public FreshProgramTest {
protected:
    // "Insertar" on the grid, each cell typed in turn, then "Guardar".
    void typeRow(TfwDBGrid *grid, std::initializer_list<WalkCell> cells)
    {
        ASSERT_TRUE(test::ensureActive(grid));
        ASSERT_TRUE(test::clickTool(m_form, "actDataSetInsert"));
        const int row = grid->currentIndex().row();
        for (const WalkCell &cell : cells) {
            const QString missing = typeIntoCell(grid, row, cell.field, QString::fromUtf8(cell.text));
            ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
            pressInGrid(grid, Qt::Key_Return);
        }
        ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
        test::settle();
    }
};

TEST_F(PersonnelTablesWalkTest, TypesARowIntoEachTableAndListsAnEmployee)
{
    const struct {
        const char *code;
        const char *caption;
        const char *table;
        std::initializer_list<WalkCell> cells;
        const char *columns;
        const char *row;
    } tables[] = {
        {"PE015", "Departamentos", "RHDepartamentos", {{"Codigo", "ALM"}, {"Descripcion", "Almacen general"}},
            "Codigo, Descripcion", "ALM|Almacen general"},
        {"PE016", "Causas Inactividad/Baja", "RHCausasInactividad", {{"Codigo", "BM"}, {"Descripcion", "Baja medica"}},
            "Codigo, Descripcion", "BM|Baja medica"},
        {"PE017", "Motivos Ausencia", "RHMotivosAusencia",
            {{"Codigo", "MED"}, {"Descripcion", "Visita medica"}, {"Tipo", "Previsible"}}, "Codigo, Descripcion, Tipo",
            "MED|Visita medica|1"},
        {"PE050", "Categorías", "RHCategorias", {{"Codigo", "OF1"}, {"Descripcion", "Oficial de primera"}},
            "Codigo, Descripcion", "OF1|Oficial de primera"},
        {"PE051", "Tarifas Categorías", "RHCategoriasTarifas",
            {{"Categoria", "OF1"}, {"TipoJornada", "Nocturna"}, {"PrecioHoraExtra", "18,50"}},
            "Categoria, TipoJornada, CAST(PrecioHoraExtra AS numeric(19,2))", "OF1|3|18.50"},
    };
    for (const auto &t : tables) {
        SCOPED_TRACE(t.code);
        auto *w = fromMenu<hr::TkvPETableGrid>(QString::fromLatin1(t.code));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(t.caption));
        noErrors("abrir");
        TfwDBGrid *grid = w->Grid();
        ASSERT_NE(grid, nullptr);
        typeRow(grid, t.cells);
        if (HasFatalFailure())
            return;
        shot(t.code);
        EXPECT_EQ(rows(QStringLiteral("SELECT %1 FROM %2 WHERE Empresa = 1")
                           .arg(QString::fromLatin1(t.columns), QString::fromLatin1(t.table))),
            QStringList {QString::fromUtf8(t.row)});
        noErrors("guardar");
        close(w);
    }

    // "Listado": the employee with the centre and department he is in.
    exec(QStringLiteral("INSERT INTO RHCentros (Empresa, Codigo, Descripcion) VALUES (1, 'TALLER', 'Taller')"));
    exec(QStringLiteral(
        "INSERT INTO RHEmpleados (Empresa, Codigo, Nombre, Apellido1, Apellido2, Telefono1, Centro,"
        " Departamento, Estatus) VALUES (1, 7, 'Marta', 'Ruiz', 'Gil', '961234567', 'TALLER', 'ALM', 0)"));
    auto *listing = fromMenu<hr::TkvPE020>(QStringLiteral("PE020"));
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->ModuleCaption(), QStringLiteral("Listado de Empleados"));
    noErrors("abrir el listado");
    ASSERT_TRUE(test::clickButton(listing->StartButton()));
    reports::TfwModuleLReportPreview *preview = nullptr;
    test::waitUntil([&] {
        preview = qobject_cast<reports::TfwModuleLReportPreview *>(listing->Report()->Preview.data());
        return !listing->Running() && preview && preview->isVisible() && listing->Report()->LineReport()
            && !listing->Report()->LineReport()->Generating() && preview->Viewer()->Grid()->model()->rowCount() > 0;
    });
    ASSERT_TRUE(preview && preview->isVisible()) << m_messages.texts().join(u'\n').toStdString();
    const reports::TLineReportGrid *lines = preview->Viewer()->Grid();
    QStringList shown;
    for (int r = 0; r < lines->model()->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < lines->model()->columnCount(); ++c)
            cells << lines->model()->index(r, c).data().toString().trimmed();
        if (cells.contains(QStringLiteral("Marta")))
            shown << cells.join(u'|');
    }
    shot("listado_empleados");
    ASSERT_EQ(shown.size(), 1) << m_messages.texts().join(u'\n').toStdString();
    for (const char *text : {"7", "Marta", "Ruiz", "Gil", "961234567", "TALLER", "ALM"})
        EXPECT_TRUE(shown.first().split(u'|').contains(QString::fromLatin1(text)))
            << text << " in " << shown.first().toStdString();
    noErrors("listado");
}

} // namespace
} // namespace talvo::endtoend
