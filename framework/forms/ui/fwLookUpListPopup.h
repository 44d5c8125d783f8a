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

// The window under an edit control that shows a lookup list: the list keeps
// the rules, this widget measures, shows the rows, passes typed keys on and
// offers the "Editar..." item.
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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void syncCurrentRow();

    TfwLookUpList *m_list;
    QTableView *m_view;
    dataset::DataSetModel *m_model;
    QMenu *m_menu = nullptr;
};

// Lets "Editar..." open its module window as a child window with the key to show.
void InstallLookUpListModuleOpener();

} // namespace talvo
