/*
 * Declares a list window that gathers picking a row, by the OK button or a double click, into one
 * virtual, SelectRow, which does nothing until a subclass overrides it. The sources, the grid
 * panel and the bars are held as plain pointers that start null and are handed out by getters. A
 * second class builds on it to collect several rows in a bookmark list, with a check column beside
 * them.
 */
#pragma once

#include <QStringList>
#include <memory>

#include "framework/forms/ui/fwModuleDBForm.h"

class QLabel;
class QStatusBar;

namespace talvo {

class TfwDBGrid;
class TfwDBSearch;
class TfwGridPanel;
class TColumn;

// The list window: a data-editing window whose body is one grid panel, with
// the per-user layout "Grid", the panel's commands under "&Lista", a totals
// bar, Enter or double click to pick a row, and editable or read-only modes.
class TfwModuleFormGrid : public TfwModuleDBForm {
    Q_OBJECT
public:
    explicit TfwModuleFormGrid(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleFormGrid() override;

    void AfterConstruction() override;

    dataset::DataSource *GridSource() const { return m_gridSource; }
    dataset::DataSource *MainFollowSource() const { return m_mainFollowSource; }
    TfwDBGrid *Grid() const;
    TfwGridPanel *GridPanel() const { return m_gridPanel; }
    QWidget *TotalsPanel() const { return m_totals; }
    QStatusBar *TotalsBar() const { return m_totalsBar; }
    QMenu *ListMenuItem() const { return m_listMenu; }
    TfwDBSearch *Search() const { return m_search; }
    int GridMode() const { return m_gridMode; }

    void SetGridDataSet(dataset::DataSet *ds);
    dataset::DataSet *GetGridDataSet() const;
    void SetDefaultColumns(const QString &text);
    QString GetDefaultColumns() const;
    void SetGridMode(int mode);
    void AddOkMenu();
    void ShowTotals(bool visible);
    void SetTotalsText(const QString &text);
    void btnOkClick() { SelectRow(); }
    // Cancel goes straight to CloseModule and bypasses SelectRow, so an override that picks rows
    // there needs no cancel case.
    void btnCancelClick() { CloseModule(); }

    virtual void SelectRow() { }
    virtual void NewRow();
    // Overriding this one separates the double click from the OK button; overriding SelectRow
    // changes both.
    virtual void GridDblClick() { SelectRow(); }
    virtual void MainDataChange(dataset::Field *field) { Q_UNUSED(field); }
    virtual void TotalsResized() { }

    void LoadUserData() override;
    void SaveUserData() override;
    void SetDefaultBounds() override;
    void ExecuteCommand(int code) override;
    void HandleAction(QAction *action) override;
    void MainDataSetChanged() override;
    void Find() override;
    void FindNext() override;
    void ReloadData() override;
    bool CanClose() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void saveLayout();

private:
    void buildListMenu();

    // The source and widget pointers start null; a getter called before its object is made returns
    // null.
    dataset::DataSource *m_gridSource = nullptr;
    dataset::DataSource *m_mainFollowSource = nullptr;
    TfwGridPanel *m_gridPanel = nullptr;
    QWidget *m_totals = nullptr;
    QStatusBar *m_totalsBar = nullptr;
    QMenu *m_listMenu = nullptr;
    TfwDBSearch *m_search = nullptr;
    int m_gridMode = 0;
    bool m_gridDataSetSet = false;
};

// A read-only list with a check column for picking several rows.
class TFrmETalvoImagenes;

class TfwModuleFormGridMultiSelect : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TfwModuleFormGridMultiSelect(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleFormGridMultiSelect() override;

    // The window keeps ownership through m_selection: callers must not delete the list, nor hold
    // it past the window's life.
    TfwBookmarkList *Selection() const { return m_selection.get(); }
    TColumn *CheckColumn() const { return m_checkColumn; }
    QStringList PreselectedKeys;

    void ToggleSelection();
    // Does nothing here, so a subclass that follows the picked rows can override it without
    // calling up.
    virtual void SelectionChanged() { }

    void mfOnCreate() override;
    void LoadData() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFrmETalvoImagenes *m_images;
    std::unique_ptr<TfwBookmarkList> m_selection;
    TColumn *m_checkColumn = nullptr;
};

} // namespace talvo
