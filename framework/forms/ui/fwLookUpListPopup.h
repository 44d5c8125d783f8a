#pragma once

#include <QWidget>

class QMenu;
class QTableView;

namespace talvo {

class TfwLookUpList;
namespace dataset {
class DataSetModel;
}

// Drop-downs of the edit controls (lookup lists, item lists): top-most
// windows without a frame that never take the focus; the control keeps it and
// hands them the keys.
void MakeDropDownWindow(QWidget *popup);
// Shows a drop-down under (or above) `control`, as PlaceDropDown decides.
void ShowDropDown(QWidget *popup, QWidget *control);
// A drop-down closed on the first click of a double click: the rest of it
// (the second press, the double click, their release) would reach the
// control under the list and, on an edit with choices, change its value.
// It is dropped instead. Only a press where the list was (within the
// double-click distance) can be that rest: a click elsewhere, however soon,
// is the user's next click and goes through.
void DropDoubleClickRest(const QWidget *list);

// The window under an edit control that shows a lookup list: the list keeps
// the rules, this widget measures, shows the rows, passes typed keys on and
// offers the "Editar..." item. The highlighted row is the list's key value,
// however it got there (arrow keys, a click, the search), and a click or a
// double click on a row picks it.
class TfwLookUpListPopup final : public QWidget {
    Q_OBJECT
public:
    explicit TfwLookUpListPopup(TfwLookUpList *list, QWidget *parent = nullptr);
    ~TfwLookUpListPopup() override;

    TfwLookUpList *List() const { return m_list; }
    QTableView *View() const { return m_view; }
    // The popup menu, or none without an edit module.
    QMenu *PopupMenu() const { return m_menu; }

    // Prepares and opens the list below `control` (which gives the parent width).
    void DropDown(QWidget *control);
    // Prepares and opens the list and takes its size, without showing it.
    void Prepare(QWidget *control);
    // Closes the list and hides.
    void CloseUp();

signals:
    // The mouse was released (or double clicked) on a row: the editing
    // control closes the list, taking the row's key.
    void rowPicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    class RowsView;
    friend class RowsView;
    void syncCurrentRow();
    // The view's current row became `row`: the list's data set goes there
    // and the list takes its key.
    void takeRow(int row);
    void pickedAt(const QPoint &viewportPos);

    TfwLookUpList *m_list;
    QTableView *m_view;
    dataset::DataSetModel *m_model;
    QMenu *m_menu = nullptr;
    bool m_syncing = false;
};

// Lets "Editar..." open its module window as a child window with the key to show.
void InstallLookUpListModuleOpener();

} // namespace talvo
