#pragma once

// What a user does with the started program's windows, as real key and
// mouse events on the widgets the user would touch: the main menu's tab,
// sub-area and entry clicked, a toolbar button or a window's button
// pressed, a grid's cell clicked, a card's edit or a sheet's value clicked
// and typed into, a drop-down opened and picked. Waits are on a
// condition with a generous cap, never a fixed time.
#include <QAbstractItemView>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/forms/ui/fwLookUpListPopup.h"
#include "framework/forms/ui/fwMFData.h"
#include "shell/app/TkvMainForm.h"
#include "shell/ui/TMainMenuForm.h"
#include "tests/framework/forms/ui/UiTestSupport.h"
#include "tests/support/DeferredSteps.h"

namespace talvo::test {

// A loaded two-core machine may take long; a condition that never holds
// still ends the wait.
constexpr int kGestureWaitMs = 60000;

inline bool waitUntil(const std::function<bool()> &done, int capMs = kGestureWaitMs)
{
    return QTest::qWaitFor([&done] { return done(); }, capMs);
}

// Keys and focus go to the active window: the one the user works in is.
inline bool ensureActive(QWidget *widget)
{
    QWidget *window = widget->window();
    if (QApplication::activeWindow() == window)
        return true;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, kGestureWaitMs);
}

// The main window's toolbar button of an action ("actDataSetPost": Guardar).
inline QToolButton *toolButton(const TkvMainForm &form, const char *action)
{
    auto *bar = form.findChild<QToolBar *>(QStringLiteral("ToolBar"));
    QAction *a = form.Action(QLatin1String(action));
    return bar && a ? qobject_cast<QToolButton *>(bar->widgetForAction(a)) : nullptr;
}

inline bool clickTool(TkvMainForm &form, const char *action)
{
    // The command goes to the active module window, which the main window
    // has only while it is active itself.
    if (!ensureActive(&form))
        return false;
    QToolButton *button = toolButton(form, action);
    if (!button || !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    return true;
}

inline QPoint menuRowCenter(const TMenuRowGrid *grid, int row)
{
    return QPoint(grid->width() / 2, grid->RowTop(row) + TMenuRowGrid::RowHeight(grid->Rows().at(row)) / 2);
}

// The menu entry `code` opened as its user does: the "Menú" button, the
// area's tab, the sub-area's row and the entry's row clicked. Empty when
// it went so far; otherwise what was missing.
inline QString clickMenuEntry(TkvMainForm &form, const QString &code)
{
    if (!ensureActive(&form))
        return QStringLiteral("la ventana principal no se activa");
    QToolButton *menuButton = toolButton(form, "actShowMainMenu");
    if (!menuButton)
        return QStringLiteral("no hay botón Menú");
    QTest::mouseClick(menuButton, Qt::LeftButton);
    settle();
    TMainMenuForm *menu = nullptr;
    for (QMdiSubWindow *window : form.mdiArea()->subWindowList())
        if (auto *m = qobject_cast<TMainMenuForm *>(window->widget()))
            menu = m;
    if (!menu || !menu->Catalogue())
        return QStringLiteral("no hay menú");
    // Where the entry stands as the menu lays out its catalogue: areas,
    // every sub-area row (separators too), the visible entries of one.
    const TfwModulesCollection &catalogue = *menu->Catalogue();
    int area = -1;
    int subArea = -1;
    int entry = -1;
    bool found = false;
    for (int i = 0; i < catalogue.Count() && !found; ++i) {
        const TfwModule *m = catalogue.Items(i);
        if (m->Level == 0) {
            ++area;
            subArea = -1;
        } else if (m->Level == 1) {
            ++subArea;
            entry = -1;
        } else if (m->Visible) {
            ++entry;
            found = m->Code == code;
        }
    }
    if (!found)
        return QStringLiteral("no hay entrada ") + code;
    TMenuAreaGrid *tabs = menu->AreaGrid();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier,
        QPoint(tabs->ColumnLeft(area) + tabs->ColumnWidth(area) / 2, tabs->height() / 2));
    settle();
    if (menu->CurrentArea() != area)
        return QStringLiteral("la pestaña del área no se elige");
    TMenuRowGrid *subAreas = menu->SubAreaGrid();
    if (!subAreas->isVisible() || subArea >= subAreas->RowCount())
        return QStringLiteral("no se ven las subáreas");
    if (!menu->EntriesOpen() || menu->OpenSubArea() != subArea) {
        QTest::mouseClick(subAreas, Qt::LeftButton, Qt::NoModifier, menuRowCenter(subAreas, subArea));
        settle();
    }
    TMenuRowGrid *entries = menu->EntryGrid();
    if (!menu->EntriesOpen() || !entries->isVisible() || entry >= entries->RowCount())
        return QStringLiteral("no se ven las entradas de la subárea");
    QTest::mouseClick(entries, Qt::LeftButton, Qt::NoModifier, menuRowCenter(entries, entry));
    settle();
    return {};
}

// The item `item` of `menu` clicked once the menu has dropped from `open`,
// the gesture that drops it (a button clicked). False when it did not drop.
inline bool pickFromDroppedMenu(QMenu *menu, QAction *item, const std::function<void()> &open)
{
    auto clicked = std::make_shared<bool>(false);
    const DeferredContext context = NewDeferredContext();
    auto *poll = new QTimer(context.get());
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, context.get(), [poll, clicked, menu, item] {
        if (!menu->isVisible())
            return;
        poll->stop();
        *clicked = true;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    });
    poll->start();
    open();
    waitUntil([clicked, menu] { return *clicked && !menu->isVisible(); });
    settle();
    return *clicked;
}

// A command of a module window's bar run as its user does: the menu's
// button clicked, then the item in the menu it drops. False when either is
// not there.
inline bool clickWindowMenuItem(QWidget *window, const QString &menuTitle, const QString &itemText)
{
    QToolButton *button = nullptr;
    QAction *item = nullptr;
    for (QToolButton *b : window->findChildren<QToolButton *>())
        if (b->menu() && b->isVisible() && b->text().trimmed() == menuTitle)
            for (QAction *a : b->menu()->actions())
                if (a->text().trimmed() == itemText) {
                    button = b;
                    item = a;
                }
    if (!button || !ensureActive(button))
        return false;
    return pickFromDroppedMenu(button->menu(), item, [button] { QTest::mouseClick(button, Qt::LeftButton); });
}

// A command a module window's bar shows as a button of its own (a bar menu
// without items, "Palets") clicked as its user does. A command that opens a
// modal window returns once that window has closed. False when the button
// is not there or is disabled.
inline bool clickWindowBarCommand(QWidget *window, const QString &title)
{
    for (QToolButton *b : window->findChildren<QToolButton *>())
        if (!b->menu() && b->isVisible() && b->text().trimmed() == title) {
            if (!b->isEnabled() || !ensureActive(b))
                return false;
            QTest::mouseClick(b, Qt::LeftButton);
            settle();
            return true;
        }
    return false;
}

// A left click at `pos` of `widget` handed to its window, as the window
// system hands on a user's: it reaches whatever is on top at that spot.
// False, and no click, when `widget` is hidden, off its window or under
// another widget there.
inline bool clickOnScreen(QWidget *widget, const QPoint &pos)
{
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, pos);
    QWidget *hit = window->childAt(at);
    if (!widget->isVisible() || !hit || (hit != widget && !widget->isAncestorOf(hit)) || !ensureActive(widget))
        return false;
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    settle();
    return true;
}

// A button clicked in its middle while the user can: enabled and in sight.
inline bool clickButton(QPushButton *button)
{
    return button && button->isEnabled() && clickOnScreen(button, button->rect().center());
}

// A button that drops a menu (a report window's "Imprimir") clicked and
// the item `itemText` of its menu picked. False when the button cannot be
// clicked or the menu has no such item.
inline bool clickButtonMenuItem(QPushButton *button, QMenu *menu, const QString &itemText)
{
    QAction *item = nullptr;
    if (menu)
        for (QAction *a : menu->actions())
            if (a->text().remove(u'&').trimmed() == itemText)
                item = a;
    if (!item || !button || !button->isEnabled())
        return false;
    bool clicked = false;
    const bool picked = pickFromDroppedMenu(menu, item, [button, &clicked] { clicked = clickButton(button); });
    return clicked && picked;
}

// A view's cell clicked in its middle, scrolled into sight first.
inline bool clickCell(QAbstractItemView *view, const QModelIndex &cell)
{
    if (!cell.isValid())
        return false;
    view->scrollTo(cell);
    const QPoint centre = view->visualRect(cell).center();
    return view->viewport()->rect().contains(centre) && clickOnScreen(view->viewport(), centre);
}

// The row of the sheet captioned `caption`; -1 when none is.
inline int sheetRow(TfwCustomDataSheet *sheet, const QString &caption)
{
    for (int r = 0; r < sheet->RowCount(); ++r)
        if (sheet->RowNode(r)->GetCaption() == caption)
            return r;
    return -1;
}

// The sheet scrolled with clicks on the ends of its scroll bar until the row
// captioned `caption` is in sight; false when no such row or it never shows.
inline bool showSheetRow(TfwCustomDataSheet *sheet, const QString &caption)
{
    const int row = sheetRow(sheet, caption);
    if (row < 0)
        return false;
    QScrollBar *bar = sheet->verticalScrollBar();
    const int rowsShown = std::max(1, sheet->viewport()->height() / sheet->RowHeight() - 1);
    for (int clicks = 0; clicks < 200; ++clicks) {
        const int first = bar->value();
        if (row >= first && row < first + rowsShown)
            return true;
        const int y = row < first ? 3 : bar->height() - 3;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, y));
        settle();
        if (bar->value() == first)
            return false;
    }
    return false;
}

// The value of the sheet's row captioned `caption` clicked: its editor's
// line, with the focus; none when no such row is on the screen or it
// takes no typing.
inline QLineEdit *clickSheetValue(TfwCustomDataSheet *sheet, const QString &caption)
{
    const int row = sheetRow(sheet, caption);
    if (row < 0)
        return nullptr;
    const int y = (row - sheet->verticalScrollBar()->value()) * sheet->RowHeight() + sheet->RowHeight() / 2;
    const QPoint at(sheet->CaptionWidth() + 4, y);
    if (!sheet->viewport()->rect().contains(at) || !clickOnScreen(sheet->viewport(), at))
        return nullptr;
    QLineEdit *line = sheet->EditorLine();
    return line && line->hasFocus() ? line : nullptr;
}

// The "…" button of the sheet's editor clicked, as on the value of a
// parameter chosen in a window of its own. False when the editor shows none.
inline bool clickSheetEditorButton(TfwCustomDataSheet *sheet)
{
    for (QToolButton *b : sheet->findChildren<QToolButton *>(QStringLiteral("ellipsisButton")))
        if (b->isVisible())
            return clickOnScreen(b, b->rect().center());
    return false;
}

// The value of the sheet's row captioned `caption` picked from the list
// its editor drops with Alt+Down: the item `item` clicked, before the
// queued events are processed (see dropDown). False when the row, its list
// or the item is not there.
inline bool pickInSheet(TfwCustomDataSheet *sheet, const QString &caption, const QString &item)
{
    QLineEdit *line = clickSheetValue(sheet, caption);
    auto *editor = line ? qobject_cast<TfwDBGridInplaceEdit *>(line->parentWidget()) : nullptr;
    if (!editor)
        return false;
    QTest::keyClick(line, Qt::Key_Down, Qt::AltModifier);
    QListWidget *list = editor->DroppedDown() ? editor->ItemList() : nullptr;
    const QList<QListWidgetItem *> found = list ? list->findItems(item, Qt::MatchExactly) : QList<QListWidgetItem *>();
    if (found.isEmpty())
        return false;
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
    settle();
    return true;
}

// The value of the sheet's row captioned `caption` clicked and `text`
// typed over what its editor shows. The editor keeps the text until the
// user leaves it, as a click on a button does. False when no such row is
// on the screen or it takes no typing.
inline bool typeIntoSheet(TfwCustomDataSheet *sheet, const QString &caption, const QString &text)
{
    QLineEdit *line = clickSheetValue(sheet, caption);
    if (!line)
        return false;
    QTest::keyClick(line, Qt::Key_Home);
    QTest::keyClick(line, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClicks(line, text);
    settle();
    return true;
}

// The edit of field `name` on a card's design.
inline TfwDBEdit *cardEdit(const TfwMFData &card, const QString &name)
{
    for (TfwDBEdit *edit : card.findChildren<TfwDBEdit *>())
        if (edit->DataField().compare(name, Qt::CaseInsensitive) == 0)
            return edit;
    return nullptr;
}

// Clicks into the edit (on its text, not its button), replaces what it
// shows with `text` and leaves it with Tab, which writes the field.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    ensureActive(edit);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit->height() / 2));
    settle();
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
    if (!text.isEmpty())
        QTest::keyClicks(edit, text);
    else
        QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Tab);
    settle();
}

// The drop-down of a card's edit opened with Alt+Down; its rows' view. The
// caller picks before the events queued meanwhile are processed: the
// offscreen platform activates every window it shows, the list too (which
// a desktop never does to a window that takes no focus), and the edit that
// loses the active window closes its list.
inline QAbstractItemView *dropDown(TfwDBEdit *edit)
{
    if (!ensureActive(edit))
        return nullptr;
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit->height() / 2));
    settle();
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    if (!edit->DroppedDown())
        return nullptr;
    if (edit->LookupPopup())
        return edit->LookupPopup()->View();
    return edit->ItemList();
}

} // namespace talvo::test
