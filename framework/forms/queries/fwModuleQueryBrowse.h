#pragma once

#include <QString>
#include <memory>

#include "framework/forms/ui/fwModuleStoreForm.h"

class QMenu;
class QPushButton;
class QStackedWidget;

namespace talvo {

namespace dataset {
class DataSet;
class DataSource;
} // namespace dataset

class TfwDataSheet;
class TfwDBGrid;
class TfwDBSearch;
class TfwFieldFilters;
class TfwFrame;
class TfwGridPanel;
class TfwInputFields;
class TfwQueryMaker;
class TfwQueryViews;
class TfwShape;
class TfwSQLQueryConstructor;
class TfwViewCommands;

// Finds rows with a filter sheet, then edits them in place in a grid. The
// subclass builds the query and binds its editable data set; leaving the
// result asks what to do with a pending edit.
class TfwModuleQueryBrowse : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwModuleQueryBrowse(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleQueryBrowse() override;

    void AfterConstruction() override;

    TfwQueryMaker *RunMaker() const { return m_runMaker; }
    TfwQueryMaker *DesignMaker() const { return m_designMaker; }
    TfwInputFields *Options() const { return m_options.get(); }
    TfwSQLQueryConstructor *SqlConstructor() const { return m_sqlConstructor.get(); }
    TfwFieldFilters *GetPresetFilters();

    TfwDataSheet *FilterSheet() const { return m_sheet; }
    TfwGridPanel *GridPanel() const { return m_gridPanel; }
    TfwDBGrid *Grid() const;
    dataset::DataSource *GridSource() const { return m_gridSource; }
    QStackedWidget *Notebook() const { return m_notebook; }
    bool ResultShown() const;
    QString ActiveView() const { return m_activeView; }

    QPushButton *ExecuteButton() const { return m_btnExecute; }
    QPushButton *BackButton() const { return m_btnFiltros; }
    QPushButton *UserButton() const { return m_btnUser; }
    QPushButton *HelpButton() const { return m_btnHelp; }
    QPushButton *ViewButton() const { return m_btnView; }
    TfwShape *TopLine() const { return m_topLine; }

    // The ";"-separated fields the grid shows without a stored layout.
    void SetDefaultColumns(const QString &fields);
    QString GetDefaultColumns() const;

    // With an edit pending on the bound data set asks whether to save it:
    // Yes posts, No cancels the edit; false on Cancel (the caller stops).
    bool AskSavePending();
    // Binds the result (none: unbinds it, which may stop silently when the
    // user keeps a pending edit).
    virtual void SetResultDataSet(dataset::DataSet *ds);

    void Run();
    void ShowResultPage();
    void ShowFilterPage();
    void btnUserClick();
    void btnHelpClick();

    // Saved views.
    // Made on first use, on the store's connection.
    TfwQueryViews *Views();
    void SetActiveView(const QString &name);
    void ChangeView(const QString &name);
    void ReadView();
    void RestoreUserValues();
    void SaveUserValues();
    void SaveView();
    // The view commands: each one needs the design right.
    void NewView();
    void SaveViewAs();
    void DeleteView();
    void DesignQuery();
    void ImportView();
    void ExportView();
    void AddMoreFilters();
    QMenu *ViewsMenu() const { return m_viewsMenu; }
    void btnViewClick();

    // Keys seen before the controls: Esc closes unless the result grid has
    // the focus. True when the key was used.
    bool FormKeyDown(int key);

    // For subclasses.
    virtual void LoadView();
    virtual void BuildSheet();
    virtual void BuildQuery() { }
    virtual void GridDblClick() { }

    void LoadUserData() override;
    void SaveUserData() override;
    void UpdateCaption() override;
    void ExecuteCommand(int code) override;
    void Find() override;
    bool CanClose() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void RebuildSheet();

private:
    bool gridHasFocus() const;
    TfwViewCommands *viewCommands();

    TfwQueryMaker *m_runMaker;
    TfwQueryMaker *m_designMaker;
    std::unique_ptr<TfwInputFields> m_options;
    std::unique_ptr<TfwFieldFilters> m_presetFilters;
    std::unique_ptr<TfwSQLQueryConstructor> m_sqlConstructor;
    std::unique_ptr<TfwQueryViews> m_views;
    std::unique_ptr<TfwViewCommands> m_viewCommands;
    QString m_activeView;
    int m_currentNode = 0;
    int m_sheetWidth = -1;
    int m_splitterTop = -1;
    bool m_viewRead = false;
    bool m_viewLoaded = false;

    QStackedWidget *m_notebook = nullptr;
    QWidget *m_panDataSheet = nullptr;
    TfwFrame *m_frame = nullptr;
    TfwDataSheet *m_sheet = nullptr;
    dataset::DataSource *m_gridSource = nullptr;
    TfwGridPanel *m_gridPanel = nullptr;
    TfwDBSearch *m_search = nullptr;
    TfwShape *m_topLine = nullptr;
    QPushButton *m_btnExecute = nullptr;
    QPushButton *m_btnUser = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QPushButton *m_btnFiltros = nullptr;
    QPushButton *m_btnView = nullptr;
    QMenu *m_viewsMenu = nullptr;
};

} // namespace talvo
