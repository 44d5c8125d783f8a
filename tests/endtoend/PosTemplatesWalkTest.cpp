// The touch-button templates walked from the menu of a new installation at
// 1280x800 as the administrator does: "Ventas" > "TPV" > "Plantillas
// Botones" shows the template "Default" it made, the bar's "Grupos" opens
// its groups with the group "Principal" it made, the "Botones" cell's button
// opens that group's buttons, and a button typed there for a product is
// saved at position 1000 with one unit.
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "framework/forms/ui/fwGrids.h"
#include "pos/dmTPVPlantillas.h"
#include "pos/ui/kvOv010.h"
#include "tests/endtoend/FreshProgram.h"
#include "tests/endtoend/GridTyping.h"
#include "tests/endtoend/RestrictedAreaPassword.h"
#include "tests/support/ModalSteps.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

// What the steps run inside the two modal windows saw.
struct TemplateWalk {
    QString groupShown;
    QString buttonsCaption;
    QString typing; // what typing the button missed; empty when it went
    bool buttonsOpened = false;
    bool saved = false;
};

class PosTemplatesWalkTest : public FreshProgramTest {
protected:
    // The "…" button of the grid's open editor clicked; false when none shows.
    static bool clickEditorButton(TfwDBGrid *grid)
    {
        for (QToolButton *b : grid->findChildren<QToolButton *>(QStringLiteral("ellipsisButton")))
            if (b->isVisible())
                return test::clickOnScreen(b, b->rect().center());
        return false;
    }
    // The cell of `field` in the current row clicked, its editor opened and its button clicked.
    static bool clickCellButton(TfwDBGrid *grid, const char *field)
    {
        const int column = walkColumn(grid, field);
        if (column < 0)
            return false;
        const QModelIndex cell = grid->model()->index(grid->currentIndex().row(), column);
        if (!test::clickCell(grid, cell))
            return false;
        test::settle();
        // F2 opens the cell's editor, with its button.
        QTest::keyClick(grid, Qt::Key_F2);
        test::settle();
        return clickEditorButton(grid);
    }

    // The restricted entry asks the administrator's password again: typed and accepted.
    TypedRestrictedAreaPassword m_restricted {[this] { return m_form.autoNewPassword; }};
};

TEST_F(PosTemplatesWalkTest, AddsAButtonToTheDefaultTemplate)
{
    exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, TVTarifaVenta) VALUES (1, 'CAFE', "
                        "'Cafe solo', 1.2)"));
    auto *templates = fromMenu<pos::TkvOv010>(QStringLiteral("OV010"));
    ASSERT_NE(templates, nullptr);
    EXPECT_EQ(m_restricted.Asked(), 1);
    EXPECT_EQ(templates->ModuleCaption(), QStringLiteral("Plantillas Orvane"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CodPlantilla, Descripcion FROM TPVPlantillas WHERE Empresa = 1")),
        QStringList {QStringLiteral("Default|Plantilla Estandard")});
    noErrors("abrir las plantillas");
    shot("plantillas");

    auto walk = std::make_shared<TemplateWalk>();
    const test::DeferredContext inGroups = test::WhenWidgetShows<pos::TkvOv010G>([walk, this](pos::TkvOv010G &groups) {
        walk->groupShown = groups.Groups()->DescripcionGrupo->AsString();
        const test::DeferredContext inButtons
            = test::WhenWidgetShows<pos::TkvOv010GB>([walk, this](pos::TkvOv010GB &buttons) {
                  walk->buttonsOpened = true;
                  walk->buttonsCaption = buttons.ModuleCaption();
                  TfwDBGrid *grid = buttons.Grid();
                  if (test::ensureActive(grid) && test::clickTool(m_form, "actDataSetInsert")) {
                      walk->typing
                          = typeIntoCell(grid, grid->currentIndex().row(), "CodProducto", QStringLiteral("CAFE"));
                      pressInGrid(grid, Qt::Key_Return);
                      walk->saved = test::clickTool(m_form, "actDataSetPost");
                  } else {
                      walk->typing = QStringLiteral("sin Insertar");
                  }
                  buttons.CloseModule();
              });
        if (!clickCellButton(groups.Grid(), "CALBotones"))
            walk->typing = QStringLiteral("sin botón en la celda Botones");
        groups.CloseModule();
    });
    ASSERT_TRUE(test::clickWindowBarCommand(templates, QStringLiteral("Grupos")));
    test::settle();
    EXPECT_EQ(walk->groupShown, QStringLiteral("Principal"));
    EXPECT_TRUE(walk->buttonsOpened);
    EXPECT_EQ(walk->buttonsCaption, QStringLiteral("Botones Plantillas TPV"));
    EXPECT_EQ(walk->typing, QString());
    EXPECT_TRUE(walk->saved);
    EXPECT_EQ(rows(QStringLiteral("SELECT CodPlantilla, Posicion, DescripcionGrupo FROM TPVPlantillasGrupos "
                                  "WHERE Empresa = 1")),
        QStringList {QStringLiteral("Default|1000|Principal")});
    EXPECT_EQ(rows(QStringLiteral("SELECT CodPlantilla, PosicionGrupo, Posicion, CodProducto, Unidades, Tipo "
                                  "FROM TPVPlantillasGruposAcciones WHERE Empresa = 1")),
        QStringList {QStringLiteral("Default|1000|1000|CAFE|1|0")});
    noErrors("guardar el botón");
    close(templates);
}

} // namespace
} // namespace talvo::endtoend
