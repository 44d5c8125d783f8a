// The masters of machine planning walked from the menu of a new
// installation at 1280x800, as a new user fills them: "Producción" >
// "Tablas" > "Máquinas", "Incidencias" and "Operaciones" each open their
// grid; "Insertar" of the program's bar starts a row, its cells are typed
// one after the other and "Guardar" stores it. Each row is checked in its
// table. The machine's work centre is written by SQL on the test's
// connection, as no window of the first start makes one.
#include <QTest>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "manufacturing/ui/kvPR570.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

struct MasterCell {
    const char *field;
    const char *text;
};

struct MasterCase {
    const char *code;
    const char *caption;
    std::vector<MasterCell> cells;
    const char *query;
    const char *stored;
};

class ManufacturingMastersWalkTest : public FreshProgramTest {
protected:
    // Work centre C1 on the company's first warehouse.
    void writeCentre()
    {
        const QString warehouse = value(QStringLiteral("SELECT MIN(Codigo) FROM Almacenes WHERE Empresa = 1"));
        ASSERT_FALSE(warehouse.isEmpty()) << "a new company has a warehouse";
        exec(QStringLiteral("INSERT INTO Centros (Empresa, Codigo, Descripcion, Almacen, Serie) VALUES"
                            " (1, 'C1', 'Taller', '%1', 1)")
                 .arg(warehouse));
    }
};

TEST_F(ManufacturingMastersWalkTest, ARowTypedIntoEachMasterIsStored)
{
    writeCentre();
    if (HasFatalFailure())
        return;
    const MasterCase cases[] = {
        {"PR570", "Máquinas",
            {{"Codigo", "M1"}, {"Descripcion", "Prensa"}, {"UnidadesHora", "12"}, {"MargenTiempo", "00:30"},
                {"Centro", "C1"}},
            "SELECT Codigo, Descripcion, UnidadesHora, round((MargenTiempo * 24 * 60)::numeric), Centro, Estatus,"
            " Operador IS NOT NULL, FechaCreado IS NOT NULL FROM ProduccionMaquinas WHERE Empresa = 1",
            "M1|Prensa|12|30|C1|0|true|true"},
        {"PR571", "Incidencias", {{"Codigo", "AVERIA"}, {"Descripcion", "Prensa parada"}},
            "SELECT Codigo, Descripcion, Estatus, FechaCreado IS NOT NULL FROM ProduccionIncidencias"
            " WHERE Empresa = 1",
            "AVERIA|Prensa parada|0|true"},
        {"PR575", "Operaciones Producción",
            {{"Codigo", "PINTAR"}, {"Descripcion", "Pintado"}, {"TiempoPreparacion", "01:15"}},
            "SELECT Codigo, Descripcion, round((TiempoPreparacion * 24 * 60)::numeric), FechaCreado IS NOT NULL"
            " FROM ProduccionOperaciones WHERE Empresa = 1",
            "PINTAR|Pintado|75|true"},
    };
    for (const MasterCase &c : cases) {
        SCOPED_TRACE(c.code);
        auto *w = fromMenu<TkvPlanningMasterGrid>(QString::fromLatin1(c.code));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        noErrors("abrir");
        TfwDBGrid *grid = w->Grid();
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(test::ensureActive(grid));
        ASSERT_TRUE(test::clickTool(m_form, "actDataSetInsert"));
        for (const MasterCell &cell : c.cells) {
            SCOPED_TRACE(cell.field);
            ASSERT_EQ(typeIntoCell(grid, 0, cell.field, QString::fromUtf8(cell.text)), QString());
        }
        pressInGrid(grid, Qt::Key_Return);
        ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
        noErrors("guardar");
        EXPECT_EQ(rows(QString::fromLatin1(c.query)), QStringList {QString::fromUtf8(c.stored)});
        shot(c.code);
        close(w);
        noErrors("cerrar");
    }
}

} // namespace
} // namespace talvo::endtoend
