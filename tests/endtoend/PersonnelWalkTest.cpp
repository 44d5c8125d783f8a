// The personnel area walked from the menu of a new installation at
// 1280x800, as a user does: "Personal" > "Entrar" opens the employee card;
// "Nuevo" from its "Acciones" menu gives the new employee the first code of
// the employees' counter, the names typed into the card's edits are saved
// (the missing schedule's warning shown and passed) and the row is checked
// in RHEmpleados; "Buscar" finds the employee by a text typed; "Tablas" >
// "Centros" takes a new row typed into its grid.
#include <QLineEdit>
#include <QTest>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "hr/dmPersonal.h"
#include "hr/ui/kvPE002.h"
#include "hr/ui/kvPE010.h"
#include "hr/ui/kvPETables.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/endtoend/FreshProgram.h"

#include <gtest/gtest.h>

namespace talvo::endtoend {
namespace {

class PersonnelWalkTest : public FreshProgramTest { };

TEST_F(PersonnelWalkTest, EntersFindsAnEmployeeAndAddsAWorkCentre)
{
    // "Personal" > "Entrar": a new employee typed into the card and saved.
    auto *card = fromMenu<hr::TkvPE002>(QStringLiteral("PE002"));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ModuleCaption(), QStringLiteral("Empleado"));
    noErrors("abrir la ficha");
    ASSERT_TRUE(test::clickWindowMenuItem(card, QStringLiteral("Acci&ones"), QStringLiteral("Nuevo")));
    hr::TdcRHEmpleados *employees = card->Employees();
    ASSERT_EQ(employees->DataSet()->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(employees->Codigo->AsInteger(), 1);
    type(card, "Nombre", QStringLiteral("Marta"));
    type(card, "Apellido1", QStringLiteral("Walk"));
    shot("empleado");
    const qsizetype boxesBefore = m_messages.messages.size();
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    QStringList shown;
    for (qsizetype i = boxesBefore; i < m_messages.messages.size(); ++i)
        shown << m_messages.messages.at(i).text;
    EXPECT_EQ(shown,
        QStringList {QStringLiteral("No ha indicado ningún Horario! Si el Empleado tiene activada la ocpión de "
                                    "\"Control de Marcajes\" debe indicar un horario.")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Nombre, Apellido1, Alias, Estatus, ControlMarcajes, TerminalID"
                                  " FROM RHEmpleados WHERE Empresa = 1")),
        QStringList {QStringLiteral("1|Marta|Walk|Marta Walk|0|1|1")});
    EXPECT_EQ(value(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = 1 AND Codigo = 0")),
        QStringLiteral("1"));
    close(card);
    noErrors("guardar el empleado");

    // "Buscar": the employee by a text typed.
    auto *find = fromMenu<hr::TkvPE010>(QStringLiteral("PE010"));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->ModuleCaption(), QStringLiteral("Buscar Empleados"));
    QLineEdit *text = find->SearchEdit();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(test::ensureActive(text));
    QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(4, text->height() / 2));
    QTest::keyClicks(text, QStringLiteral("walk"));
    ASSERT_TRUE(test::clickButton(find->ExecuteButton()));
    test::waitUntil([find] { return find->ResultOpen(); });
    ASSERT_TRUE(find->ResultOpen());
    QStringList found;
    for (find->Result()->First(); !find->Result()->Eof(); find->Result()->Next())
        found << find->Result()->FieldByName(QStringLiteral("Codigo"))->AsString();
    EXPECT_EQ(found, QStringList {QStringLiteral("1")});
    shot("buscar_empleados");
    close(find);
    noErrors("buscar");

    // "Tablas" > "Centros": a row typed into the grid and saved.
    auto *centres = fromMenu<hr::TkvPE014>(QStringLiteral("PE014"));
    ASSERT_NE(centres, nullptr);
    EXPECT_EQ(centres->ModuleCaption(), QStringLiteral("Centros Laborales"));
    TfwDBGrid *grid = centres->Grid();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(test::ensureActive(grid));
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetInsert"));
    // The new row's first cell is its code: a character typed opens its editor.
    QTest::keyClicks(grid, QStringLiteral("T"));
    test::settle();
    QLineEdit *line = test::InplaceLine(grid->InplaceEditor());
    ASSERT_NE(line, nullptr) << "sin editor en la fila nueva";
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClick(line, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(line, QStringLiteral("TALLER"));
    QTest::keyClick(line, Qt::Key_Return);
    test::settle();
    ASSERT_TRUE(test::clickTool(m_form, "actDataSetPost"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM RHCentros WHERE Empresa = 1")), QStringList {"TALLER"});
    shot("centros");
    close(centres);
    noErrors("centros");
}

} // namespace
} // namespace talvo::endtoend
