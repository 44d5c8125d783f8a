// The project card walked from the menu of a new installation at 1280x800,
// as a user does: "Ventas" > "Proyectos" > "Entrar" opens "Proyecto";
// "Acciones" > "Nuevo" starts a project that shows the counter's next code
// at once; a code typed over it and "Asignar Código Automático" bring the
// same number back; its description and customer are typed into the card's
// edits and the program's save keeps the code. "Proyecto" > "Productos" opens the
// project's products, where a product typed into the grid takes its base
// unit and sale price and is stored under the project. The explorer and
// the listing open from the menu too. The customer and the product are
// written by SQL, as no window of the first start makes them.
#include <QTest>
#include <QToolButton>

#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/endtoend/WorkOrderWalk.h"
#include "workorders/ui/kvPY002.h"
#include "workorders/ui/kvPY006.h"
#include "workorders/ui/kvPY015.h"
#include "masterdata/dmProyectos.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

using workorders::TkvPY002;
using workorders::TkvPY006;

class ProjectCardWalkTest : public WorkOrderCardWalk {
protected:
    void writeMasters()
    {
        // The customer of the work-order walks, and a product.
        writeOrderMasters();
        exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TipoProducto, UnidadMedidaBase, Estatus,"
                            " Bloqueado, DimVariantes, GrupoContable, TVTarifaVenta) VALUES (1, 'LADR', 'Ladrillo',"
                            " 'MP', 'UD', 0, 0, 0, 'MERC', 0.45)"));
    }
    // A bar menu's button text, however its title is spelled.
    static QString barMenu(QWidget *w, const QString &title)
    {
        for (QToolButton *b : w->findChildren<QToolButton *>())
            if (b->menu() && b->isVisible() && QString(b->text()).remove(QLatin1Char('&')).trimmed() == title)
                return b->text().trimmed();
        return title;
    }
};

TEST_F(ProjectCardWalkTest, ANewProjectKeepsItsAutomaticCodeAndTakesAProduct)
{
    writeMasters();
    auto *w = fromMenu<TkvPY002>(QStringLiteral("PY002"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Proyecto"));
    noErrors("abrir");
    shot("proyecto");

    ASSERT_TRUE(test::clickWindowMenuItem(w, barMenu(w, QStringLiteral("Acciones")), QStringLiteral("Nuevo")));
    TdcProyectos *project = w->Projects();
    ASSERT_EQ(project->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(project->Codigo->AsString(), QStringLiteral("00001")) << "the counter's next code at once";
    // A code typed over it, then the automatic one asked for again: the
    // same number comes back, none is skipped.
    type(w, "Codigo", QStringLiteral("OBRAX"));
    EXPECT_EQ(project->Codigo->AsString(), QStringLiteral("OBRAX"));
    ASSERT_EQ(project->DataSet()->State(), dataset::DataSetState::Insert);
    ASSERT_TRUE(test::clickWindowMenuItem(
        w, barMenu(w, QStringLiteral("Acciones")), QStringLiteral("Asignar Código Automático")));
    EXPECT_EQ(project->Codigo->AsString(), QStringLiteral("00001"));
    type(w, "Descripcion", QStringLiteral("Reforma nave"));
    type(w, "Cliente", QStringLiteral("430"));
    EXPECT_EQ(project->Nombre->AsString(), QStringLiteral("Talleres Norte")) << "copied from the customer";
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("guardar");
    ASSERT_EQ(project->DataSet()->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descripcion, Cliente, Nombre, Estado FROM Proyectos")),
        QStringList {QStringLiteral("00001|Reforma nave|430|Talleres Norte|0")});
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 27")),
        QStringLiteral("00001"))
        << "the code is kept";

    ASSERT_TRUE(test::clickWindowMenuItem(w, barMenu(w, QStringLiteral("Proyecto")), QStringLiteral("Productos")));
    auto *products = shownWindow<TkvPY006>(QStringLiteral("TkvPY006"));
    ASSERT_NE(products, nullptr);
    EXPECT_EQ(products->Project(), project) << "the card's row is shared";
    noErrors("productos");
    TfwDBGrid *grid = products->Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::clickOnScreen(grid->viewport(), QPoint(20, 10)));
    pressInGrid(grid, Qt::Key_Down);
    ASSERT_EQ(typeIntoCell(grid, 0, "Producto", QStringLiteral("LADR")), QString());
    pressInGrid(grid, Qt::Key_Return);
    ASSERT_EQ(typeIntoCell(grid, 0, "Unidades", QStringLiteral("200")), QString());
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    noErrors("linea");
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Producto, UnidadMedida, Unidades, Precio FROM ProyectosProductos")),
        QStringList {QStringLiteral("00001|LADR|UD|200.0000|0.4500")});
    shot("productos_proyecto");
    close(products);
    close(w);
    noErrors("cerrar");

    // The explorer and the listing of the same menu.
    auto *explorer = fromMenu<workorders::TkvPY015>(QStringLiteral("PY015"));
    ASSERT_NE(explorer, nullptr);
    EXPECT_EQ(explorer->ModuleCaption(), QStringLiteral("Proyectos: Explorar"));
    close(explorer);
    auto *listing = fromMenu<workorders::TkvPY020>(QStringLiteral("PY020"));
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listing->ModuleCaption(), QStringLiteral("Listado de Proyectos"));
    close(listing);
    noErrors("explorar y listado");
}

} // namespace
} // namespace talvo::endtoend
