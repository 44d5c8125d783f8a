#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "framework/forms/ui/fwModuleStoreForm.h"

class QMenu;
class QPushButton;
class QStackedWidget;

namespace talvo {

namespace dataset {
class DataSet;
class DataSource;
} // namespace dataset

class TfwConnection;
class TfwCustomDBGrid;
class TfwDataSheet;
class TfwDataComponent;
class TfwDCFormStore;
class TfwDBSearch;
class TfwFieldFilters;
class TfwFrame;
class TfwGridPanel;
class TfwInputFields;
class TfwQueryMaker;
class TfwQueryViews;
class TfwViewCommands;

// The base of query windows: a filter page (a data sheet with the saved
// view's filters and the window's options) and a result page (a grid). A
// subclass declares the sources and default design on DesignMaker in
// mfOnCreate and fills RunMaker in BuildQuery.
class TfwModuleQuery : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwModuleQuery(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleQuery() override;

    void AfterConstruction() override;

    TfwQueryMaker *RunMaker() const { return m_runMaker; }
    TfwQueryMaker *DesignMaker() const { return m_designMaker; }
    TfwInputFields *Options() const { return m_options.get(); }
    // Created on first use; the opener fills it before the window is shown.
    TfwFieldFilters *GetPresetFilters();
    TfwQueryViews *Views();

    QString ActiveView() const { return m_activeView; }
    TfwDataSheet *Sheet() const { return m_sheet; }
    TfwGridPanel *GridPanel() const { return m_gridPanel; }
    TfwCustomDBGrid *Grid() const;
    QMenu *ViewMenu() const { return m_viewMenu; }
    QStackedWidget *Notebook() const { return m_notebook; }
    bool ResultPageShown() const;
    QPushButton *ExecuteButton() const { return m_btnExecute; }
    QPushButton *UserButton() const { return m_btnUser; }
    QPushButton *HelpButton() const { return m_btnHelp; }
    QPushButton *SelectButton() const { return m_btnSelect; }
    QPushButton *BackButton() const { return m_btnFiltros; }
    QPushButton *ViewButton() const { return m_btnView; }
    TfwDBSearch *Search() const { return m_search; }

    // The help of "?".
    static QString FilterHelpText();

    // Module-form operations.
    void LoadUserData() override;
    void SaveUserData() override;
    void UpdateCaption() override;
    void ExecuteCommand(int code) override;
    void Find() override;
    void ModuleShown() override;

    // Loads the active view, the user's values of it and rebuilds the sheet.
    virtual void LoadQueryView();
    // Fills RunMaker from DesignMaker and the window's own conditions and opens it.
    virtual void BuildQuery() { }
    // The BuildQuery of a window without conditions of its own: the design as
    // it stands, its rows keyed on `keyOf`'s key fields; `conditions` adds
    // the window's fixed filters and columns to the run query before it is
    // prepared.
    void RunDesign(TfwDataComponent *keyOf, const std::function<void(TfwQueryMaker &run)> &conditions = {});
    // A row was picked (double click, Enter on the grid, "Selecciona").
    virtual void RowChosen() { }

    void RunQuery();
    void ShowFilterPage();
    void ShowResultPage();
    void ShowResult(dataset::DataSet *query);
    void RefreshResult();

    void SetActiveView(const QString &name);
    void SwitchView(const QString &name);
    void SaveView();
    void SaveUserView();
    int RestoreUserView();
    QString FirstViewName();
    void RebuildSheet();
    virtual void BuildSheet();

    // Views menu.
    void DesignQuery();
    void NewView();
    void SaveViewAs();
    void DeleteView();
    void ImportViews();
    void ExportViews();
    // "[Más Filtros...]" and the grid's column choice.
    void ChooseFilters();
    void ChooseColumns();

    void btnUserClick();
    void btnHelpClick();
    void btnViewClick();
    // Keys the window sees before its controls.
    bool FormKeyDown(QWidget *target, int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildViewMenu();
    void storeGridLayout();
    void findIn(TfwCustomDBGrid *grid);

    TfwQueryMaker *m_runMaker;
    TfwQueryMaker *m_designMaker;
    std::unique_ptr<TfwInputFields> m_options;
    std::unique_ptr<TfwFieldFilters> m_presetFilters;
    std::unique_ptr<TfwQueryViews> m_views;
    std::unique_ptr<TfwViewCommands> m_commands;

    QWidget *m_panDataSheet = nullptr;
    QStackedWidget *m_notebook = nullptr;
    TfwFrame *m_frame = nullptr;
    TfwDataSheet *m_sheet = nullptr;
    dataset::DataSource *m_source = nullptr;
    TfwGridPanel *m_gridPanel = nullptr;
    QWidget *m_shape1 = nullptr;
    QPushButton *m_btnExecute = nullptr;
    QPushButton *m_btnUser = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QPushButton *m_btnSelect = nullptr;
    QPushButton *m_btnFiltros = nullptr;
    QPushButton *m_btnView = nullptr;
    QMenu *m_viewMenu = nullptr;
    TfwDBSearch *m_search = nullptr;

    QString m_activeView = QStringLiteral("Estandard");
    int m_currentNode = 0;
    bool m_viewLoaded = false;
    int m_storedCaptionWidth = -1;
    int m_storedSheetHeight = -1;
    QEvent *m_previewed = nullptr;
};

// "Lista Vistas": the stored views of one window class and kind; in
// "LOOKUP" mode picking a row closes with OK and returns its Name.
class TfwModelList : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TfwModelList(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModelList() override;

    // Set before the window loads.
    QString ModuleClassName;
    int ViewKind = 2;
    QString ViewName;

    TfwDCFormStore *Store() const { return m_store; }

    void mfOnCreate() override;
    void LoadData() override;
    void SelectRow() override;

private:
    std::unique_ptr<TfwConnection> m_connection;
    TfwDCFormStore *m_store = nullptr;
};

// Registers TfwModelList by class name, open to every user.
void InstallModelListForm();

// A chosen row of a search window: handed back as its key ("PK") when the
// window was opened to pick one (modally or linked in mode "LOOKUP"), else
// the card `cardClass` opened on the row's key.
void PickRowOrOpenCard(TfwModuleQuery &window, const QString &cardClass);

} // namespace talvo
