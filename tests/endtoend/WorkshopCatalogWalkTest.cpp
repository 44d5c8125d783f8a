// The operations catalogue walked from the menu of a new installation at
// 1280x800, as a user does: "Taller" > "Operaciones" > "Entrar" opens
// "Operación O.T."; "Acciones" > "Nuevo" starts an operation whose type,
// description and hours are typed into the card's edits, and the save gives
// it the next number of counter 42. "Tablas" > "Marcas" then takes a brand
// typed into its grid. The operation type is written by SQL on the test's
// connection, as no window of the first start makes one.
#include <QTest>
#include <QToolButton>

#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "workorders/dmOT.h"
#include "workorders/ui/kvOT031.h"
#include "workorders/ui/kvOT040.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using workorders::TkvOT031;
using workorders::TkvOTMasterGrid;

class WorkshopCatalogWalkTest : public FreshProgramTest {
protected:
    // The card's menu, however its title is spelled.
    static QString menuTitled(QWidget *w, const QString &title)
    {
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (b->menu() && b->isVisible() && QString(b->text()).remove(QLatin1Char('&')).trimmed() == title)
                return b->text().trimmed();
        return title;
    }
};

TEST_F(WorkshopCatalogWalkTest, ANewOperationIsNumberedByItsCounterAndABrandIsStored)
{
    exec(QStringLiteral("INSERT INTO OTOperacionesTipos (Empresa, Codigo, Descripcion) VALUES (1, 'MEC', 'MECANICA')"));
    auto *w = fromMenu<TkvOT031>(QStringLiteral("OT031"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Operación O.T."));
    noErrors("abrir");
    shot("operacion_ot");

    ASSERT_TRUE(test::clickWindowMenuItem(w, menuTitled(w, QStringLiteral("Acciones")), QStringLiteral("Nuevo")));
    workorders::TdcOTOperaciones *ops = w->Operations();
    ASSERT_EQ(ops->DataSet()->State(), dataset::DataSetState::Insert);
    type(w, "Tipo", QStringLiteral("MEC"));
    type(w, "Descripcion", QStringLiteral("Cambio de pastillas"));
    type(w, "UT", QStringLiteral("1,5"));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar");
    ASSERT_EQ(ops->DataSet()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(ops->Codigo->AsString(), QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Tipo, Descripcion, UT FROM OTOperaciones WHERE Empresa = 1")),
        QStringList {QStringLiteral("1|MEC|Cambio de pastillas|1.5")});
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 42")),
        QStringLiteral("1"))
        << "numbered by counter 42";
    close(w);
    noErrors("cerrar");

    auto *brands = fromMenu<TkvOTMasterGrid>(QStringLiteral("OT080"));
    ASSERT_NE(brands, nullptr);
    EXPECT_EQ(brands->ModuleCaption(), QStringLiteral("Marcas"));
    noErrors("abrir marcas");
    TfwDBGrid *grid = brands->Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::ensureActive(grid));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetInsert"));
    ASSERT_EQ(typeIntoCell(grid, 0, "Marca", QStringLiteral("SEAT")), QString());
    ASSERT_EQ(typeIntoCell(grid, 0, "Descripcion", QStringLiteral("Seat Ibiza")), QString());
    pressInGrid(grid, Qt::Key_Return);
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar marca");
    EXPECT_EQ(rows(QStringLiteral("SELECT Marca, Descripcion FROM OTMarcas WHERE Empresa = 1")),
        QStringList {QStringLiteral("SEAT|Seat Ibiza")});
    shot("marcas");
    close(brands);
    noErrors("cerrar marcas");
}

// Every window of the catalogue, the master grids and the punch listings
// opens from its menu entry with its caption and no error; an empty master
// table's sample question is declined.
TEST_F(WorkshopCatalogWalkTest, EveryCatalogueWindowOpensFromTheMenu)
{
    const struct {
        const char *code;
        const char *caption;
    } entries[] {
        {"OT030", "Buscar Operación O.T."},
        {"OT032", "Listado de Operaciones"},
        {"OT035", "Tarifas Operaciones"},
        {"OT040", "Operarios"},
        {"OT041", "Asesores"},
        {"OT043", "Tipos de Tarea"},
        {"OT080", "Marcas"},
        {"OT086", "Tipos Ordenes Trabajo"},
        {"OT087", "Tipos Máquinas"},
        {"OT088", "Tipos Operaciones"},
        {"OT050", "Informe Productividad"},
        {"OT051", "Informe Eficiencia"},
    };
    for (const auto &e : entries) {
        SCOPED_TRACE(e.code);
        auto *w = fromMenu<TfwModuleForm>(QLatin1String(e.code));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(e.caption));
        noErrors("abrir");
        close(w);
        noErrors("cerrar");
    }
}

} // namespace
} // namespace talvo::endtoend
