#pragma once

#include <initializer_list>
#include <utility>

#include <QLineEdit>
#include <QTest>

#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/shell/app/UserGestures.h"

// Typing into a grid's cells as a user does, for the end-to-end walks.
namespace talvo::endtoend {

// The column of the grid that shows `field`; -1 when none does.
inline int walkColumn(TfwDBGrid *grid, const char *field)
{
    for (int c = 0; c < grid->Columns().count(); ++c)
        if (grid->Columns().item(c)->FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}
// The row of the grid whose `field` shows `text`, the column `skip` (a
// wizard's check column) left out; -1 when none.
inline int rowShowing(TfwDBGrid *grid, TColumn *skip, const char *field, const QString &text)
{
    int column = -1;
    for (int c = 0; c < grid->ColumnCount(); ++c)
        if (grid->ColumnAt(c) != skip
            && grid->ColumnAt(c)->FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            column = c;
    for (int r = 0; column >= 0 && r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, column).data().toString().trimmed() == text)
            return r;
    return -1;
}
// Row `row` of a wizard's list ticked by a click on its check cell.
inline bool tickRow(TfwDBGrid *grid, TColumn *check, int row)
{
    return row >= 0 && test::clickCell(grid, grid->model()->index(row, grid->IndexOfColumn(check)));
}
// The cell of `field` in row `row` clicked and `text` typed over it; the
// editor is left open with the text, as before the user moves on.
// Empty when it went so; otherwise what was missing.
inline QString typeIntoCell(TfwDBGrid *grid, int row, const char *field, const QString &text)
{
    const int column = walkColumn(grid, field);
    if (column < 0)
        return QStringLiteral("sin columna ") + QLatin1String(field);
    if (!test::clickCell(grid, grid->model()->index(row, column)))
        return QStringLiteral("la celda de ") + QLatin1String(field) + QStringLiteral(" no se ve");
    // A character typed on the cell opens its editor.
    QTest::keyClicks(grid, text.left(1));
    test::settle();
    QLineEdit *line = test::InplaceLine(grid->InplaceEditor());
    if (!line)
        return QStringLiteral("sin editor en ") + QLatin1String(field);
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClick(line, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(line, text);
    test::settle();
    return {};
}
// Row `row` of the grid double clicked, as a user picks a found row.
// False when the grid has no such row.
inline bool doubleClickRow(TfwDBGrid *grid, int row)
{
    const QModelIndex cell = grid ? grid->model()->index(row, 0) : QModelIndex();
    if (!cell.isValid())
        return false;
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(cell).center());
    test::settle();
    return true;
}
// The button of the first row's cell of `field`, pressed from the keyboard
// (F2) once the cell's editor is open.
inline bool pressCellButton(TfwDBGrid *grid, const char *field)
{
    const int column = walkColumn(grid, field);
    if (column < 0 || !test::clickCell(grid, grid->model()->index(0, column)))
        return false;
    QTest::keyClick(grid, Qt::Key_F2);
    test::settle();
    QWidget *editor = grid->InplaceEditor();
    if (!editor || !editor->isVisible())
        return false;
    QTest::keyClick(editor->focusWidget() ? editor->focusWidget() : editor, Qt::Key_F2);
    test::settle();
    return true;
}
// A new row begun in an empty lines grid as a user begins it: a click on
// the grid and Down. The row begun; -1 when the grid could not be reached.
inline int beginRow(TfwDBGrid *grid)
{
    if (!test::ensureActive(grid))
        return -1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::keyClick(grid, Qt::Key_Down);
    test::settle();
    return grid->currentIndex().row();
}
// The key pressed where the user types in the grid: its open editor, or
// the grid itself.
inline void pressInGrid(TfwDBGrid *grid, Qt::Key key)
{
    QLineEdit *line = test::InplaceLine(grid->InplaceEditor());
    QWidget *target = line && line->isVisible() ? static_cast<QWidget *>(line) : grid;
    QTest::keyClick(target, key);
    test::settle();
}

// One line typed into an empty lines grid: a row begun, then each cell
// typed and left with Return, in order. What stopped it ("field: text"), or
// empty when every cell took its value.
inline QString typeNewLine(TfwDBGrid *grid, std::initializer_list<std::pair<const char *, QString>> cells)
{
    const int row = beginRow(grid);
    if (row < 0)
        return QStringLiteral("no se pudo empezar la línea");
    for (const auto &[field, text] : cells) {
        const QString refused = typeIntoCell(grid, row, field, text);
        if (!refused.isEmpty())
            return QString::fromLatin1(field) + QStringLiteral(": ") + refused;
        pressInGrid(grid, Qt::Key_Return);
    }
    return {};
}

} // namespace talvo::endtoend
