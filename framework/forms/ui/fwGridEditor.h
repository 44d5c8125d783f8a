#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "framework/forms/core/fwEditorRules.h"

class QToolButton;
struct QMetaObject;

// The in-place editor of the framework's grids and data sheets: plain typing
// plus the buttons a field's annex or a sheet node declares (a list of
// choices, a lookup list, a lookup module, a button event, the calendar, the
// text window, a popup menu).
namespace talvo {

class TfwFieldAnnex;
class TfwLookUpList;
class TfwLookUpListPopup;
namespace dataset {
class Field;
}

// The current cell as its editor sees it.
struct TfwInplaceCell {
    // The cell's field (none for an unbound cell).
    dataset::Field *field = nullptr;
    // The value is a date: the calendar button.
    bool date = false;
    // The value is a number: the keypad's point types the decimal separator.
    bool numeric = false;
    // The grid column has the ellipsis button style.
    bool columnEllipsis = false;
    // What a cell without a field annex declares itself: a list of choices,
    // a lookup list class by name, a lookup module, a button event, a menu,
    // and the value the lookup list is filtered by.
    QStringList items;
    QString lookupClass;
    QString editModule;
    std::function<void()> buttonClick;
    QMenu *popupMenu = nullptr;
    std::function<QVariant()> filterValue;
};

// What the editor needs from the grid or data sheet it edits in; the framework
// grid and the data sheet each implement it beside themselves.
class IfwInplaceEditGrid {
public:
    virtual ~IfwInplaceEditGrid() = default;
    // The current cell (read at every move).
    virtual TfwInplaceCell InplaceCell() = 0;
    // The grid's own edit-button event.
    virtual void InplaceEditButtonClick() { }
    // Whether the grid lets the current cell change now.
    virtual bool InplaceCanModify() = 0;
    // Moves to the next cell, as Tab does.
    virtual void InplaceTab() = 0;
    // Whether Tab and Backtab typed in the editor go on to the owner.
    virtual bool InplaceTabGoesToOwner() const { return true; }
    // Whether F8 copies the same column's value of the row above.
    virtual bool InplaceCopiesPriorRow() const { return true; }
    // F8: the same column's value of the row above.
    virtual void CopyValueFromPriorRow() { }
    // Writes a value picked in the editor into the current cell; false leaves
    // it to the editor, which sets the cell's field and shows its text.
    virtual bool InplaceWrite(const QVariant &) { return false; }
    // The grid's dgAlwaysShowEditor option.
    virtual bool InplaceAlwaysShowEditor() const { return false; }
    // Runs an action and reports its error as the grid reports its own.
    virtual void InplaceGuarded(const std::function<void()> &action) { action(); }
    // The user typed in the editor.
    virtual void InplaceTextTyped(const QString &) { }
    // A printable character about to be typed: the owner may change it, or
    // clear it to drop the key.
    virtual void InplaceKeyPress(QChar &) { }
    // The editor's line gained or lost the focus.
    virtual void InplaceFocusChanged(QFocusEvent *) { }
};

// The list of choices an editor drops.
class TPopupListbox final : public QListWidget {
    Q_OBJECT
public:
    explicit TPopupListbox(QWidget *owner);
    // Typed characters pick the first item that begins with them.
    void SearchKey(QChar c);
    void ClearSearch() { m_search.clear(); }

private:
    QString m_search;
    QElapsedTimer m_lastKey;
};

// The drop-down core the grid's editor shares with the card edit: each keeps
// its own keys and caps, these do the lists' work.

// Row height of the list of choices.
constexpr int DropDownItemHeight = 11;
// Fills the list of choices with `items` in `font`, selects the item equal to
// `current` ignoring case (none when absent) and sizes it: at most `maxRows`
// rows of `rowHeight` pixels (0: the font's row height, at least the item
// height) plus 4, and at least `minWidth` and the widest item + 4 wide.
void FillItemList(TPopupListbox *list, const QStringList &items, const QString &current, const QFont &font, int maxRows,
    int minWidth, int rowHeight);
// The lookup list an editor drops: `list` when set (the annex's), else one
// made from `listClass` with `owner` and kept in `owned` (remade when the
// class changes); `popup` becomes the window showing it, and a row picked in
// it with the mouse runs `picked` (the editor closes, accepting). None
// without a list.
TfwLookUpList *TakeLookupList(QWidget *owner, QPointer<TfwLookUpList> &list, TfwLookUpList *&owned,
    TfwLookUpListPopup *&popup, const QMetaObject *listClass, const std::function<void()> &picked);
// Readies the lookup popup under `control`: with an annex the list takes it,
// its lookup key as the filter and its drop-down event; then the font, the
// list's preparation and, for a text that is not blank, the key to find.
// The popup's menu, none when it has none.
QMenu *PrepareLookupPopup(
    TfwLookUpListPopup *popup, TfwFieldAnnex *annex, QWidget *control, const QFont &font, const QString &text);
// Closes what an editor dropped and gives the choice: the lookup list's key,
// else the chosen item as ListItemValue stores it for `type`, else `noChoice`.
QVariant CloseDropDownLists(TfwLookUpListPopup *popup, TPopupListbox *itemList, const QStringList &items,
    dataset::FieldType type, const QVariant &noChoice);

class TfwInplaceLineEdit;

class TfwDBGridInplaceEdit final : public QWidget {
    Q_OBJECT
    // The cell's text, read and written by the grid's item delegate.
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    // The editor of a grid or data sheet through its interface: borrowed, or
    // owned by the editor.
    TfwDBGridInplaceEdit(QWidget *parent, IfwInplaceEditGrid *grid);
    TfwDBGridInplaceEdit(QWidget *parent, std::unique_ptr<IfwInplaceEditGrid> grid);
    ~TfwDBGridInplaceEdit() override;

    QLineEdit *LineEdit() const;
    QString text() const;
    void setText(const QString &text);
    IfwInplaceEditGrid *OwnerGrid() const { return m_grid; }

    int ButtonWidth = EditorButtonWidth;
    std::function<void(TfwDBGridInplaceEdit *)> OnButtonClick;

    // Takes what the current cell or node declares (run at every move).
    void BindFieldAnnex();
    const TfwEditorButtons &Buttons() const { return m_buttons; }
    bool HasListButton() const { return m_buttons.arrow; }
    bool HasEllipsisButton() const { return m_buttons.ellipsis; }
    const QStringList &Items() const { return m_items; }
    dataset::Field *BoundField() const { return m_field; }
    TfwFieldAnnex *Annex() const { return m_annex; }
    QString LookupModule() const { return m_lookupModule; }
    QMenu *PopupMenu() const { return m_popupMenu; }

    void DropDown();
    void CloseUp(bool accept);
    bool DroppedDown() const { return m_droppedDown; }
    // True while a list, lookup window or calendar opened from the editor runs.
    bool PopupRunning() const { return m_popupRunning; }
    void ApplyValue(const QVariant &value);
    void ButtonClick();
    void OpenLookupModule();
    void PickDate();
    void ZoomText();
    void SelectNextItem();
    void ClickDefaultMenuItem();
    void PopupCornerMenu();
    bool CanEditInState() const;
    void SetFocusedLook(bool focused);

    TPopupListbox *ItemList() const { return m_itemList; }
    TfwLookUpListPopup *LookupPopup() const { return m_lookupPopup; }

    // The date the calendar opens on when the text cannot be read (tests fix it).
    static QDate Today();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TfwInplaceLineEdit;
    void init();
    void layoutButtons();
    void guarded(const std::function<void()> &action);
    std::unique_ptr<IfwInplaceEditGrid> m_ownedGrid;
    bool ownerCanModify();
    void applyLookupResult(const QVariant &result);
    QVariant itemValue(int index) const;

    IfwInplaceEditGrid *m_grid = nullptr;
    TfwInplaceLineEdit *m_edit = nullptr;
    QToolButton *m_listButton = nullptr;
    QToolButton *m_ellipsisButton = nullptr;
    TPopupListbox *m_itemList = nullptr;
    TfwLookUpListPopup *m_lookupPopup = nullptr;
    QPointer<TfwLookUpList> m_lookupList; // from the annex, or made from the class (owned)
    TfwLookUpList *m_ownedList = nullptr;
    const QMetaObject *m_lookupClassMeta = nullptr;
    QString m_lookupClassName; // a sheet node's class, by name

    dataset::Field *m_field = nullptr;
    std::function<QVariant()> m_filterValue; // an unbound cell's lookup filter
    TfwFieldAnnex *m_annex = nullptr;
    QStringList m_items;
    QString m_lookupModule;
    QString m_lookupCallerValue;
    QPointer<QMenu> m_popupMenu;
    QPointer<QMenu> m_savedPopupMenu;
    bool m_textWindow = false;
    bool m_numeric = false;
    TfwEditorButtons m_buttons;
    bool m_droppedDown = false;
    bool m_popupRunning = false;
};

// The line edit inside the editor: asks before a key changes the text and
// hands navigation keys to its grid or sheet.
class TfwInplaceLineEdit final : public QLineEdit {
    Q_OBJECT
public:
    explicit TfwInplaceLineEdit(TfwDBGridInplaceEdit *editor);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    bool forwardsToOwner(const QKeyEvent *event) const;
    bool mayChange();
    TfwDBGridInplaceEdit *m_editor;
};

// Opens the lookup module `name` modally with `keyText` as its input key: a
// module class by name, or a customer-defined lookup (a name beginning with
// "F") through the generic find window; both pass the user's permission check
// when created. The chosen value when the user accepts, else nothing.
std::optional<QVariant> RunLookupModule(
    const QString &name, const QString &keyText, const QString &callerValue = QString());

// Lookup list classes named by text (sheet nodes name them so); a class
// registers once at start.
void RegisterLookUpListClass(const QString &name, const QMetaObject *listClass);
const QMetaObject *LookUpListClassByName(const QString &name);

// The text window the button of a long text opens (the module forms' text
// window installs it): the data set's field, edit mode 1.
using TfwZoomTextHook = std::function<void(dataset::Field *field)>;
void SetZoomTextHook(TfwZoomTextHook hook);

} // namespace talvo
