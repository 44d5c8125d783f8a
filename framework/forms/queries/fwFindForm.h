#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

#include "framework/forms/core/fwFindRules.h"
#include "framework/forms/ui/fwModuleStoreForm.h"

class QAction;
class QMenu;
class QLineEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace talvo {

class TfwDataSheet;
class TfwDBGrid;
class TfwFieldFilters;
class TfwGridPanel;
class TfwInputFields;
class TfwQueryMaker;
class TfwQueryViews;
namespace dataset {
class DataSet;
class DataSource;
} // namespace dataset

// The base of the find and lookup windows: a simple text search that runs
// after a pause in typing, or an advanced filter sheet over the active view,
// and a read-only result grid. Subclasses fill `RunMaker` in BuildQuery and
// the standard view in DefineStandardView; accepting a row is theirs too.
class TfwModuleFind : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwModuleFind(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleFind() override;

    void AfterConstruction() override;

    // The search of the window: BuildQuery fills and opens it.
    TfwQueryMaker *RunMaker() const { return m_runMaker; }
    // The active view: sources, columns, filters and order.
    TfwQueryMaker *DesignMaker() const { return m_designMaker; }
    TfwInputFields &Options() { return *m_options; }
    // Filters given by the opening module (made on first use); with any the
    // window opens in advanced mode and searches at once.
    TfwFieldFilters *GetPresetFilters();
    bool HasPresetFilters() const;

    QString ActiveView() const { return m_activeView; }
    // The window's saved views (made on first use).
    TfwQueryViews *Views();
    bool SimpleMode() const { return m_simpleMode; }
    void SetSimpleMode(bool simple);
    bool MultiSelect() const { return m_multiSelect; }
    void SetMultiSelect(bool on);
    // The key searched once (from a lookup edit or a refresh); null otherwise.
    QVariant LinkKey() const { return m_linkKey; }
    bool HasLinkKey() const;

    bool AutoSearch = false;
    bool SelectAllResults = false;
    // Store the user's values even while preset filters are in force.
    bool KeepUserValues = false;

    // The search text with every "*" made "%".
    QString GetSearchText() const;
    // The search text as typed, "*" still itself.
    QString GetTypedSearchText() const;
    QAction *AddSelectMenu();
    void ShowBottomBar(bool show);
    // Key values of the selected rows in the grid's row order: TAB inside a
    // row, "|" between rows; also the link's ResultValue.
    void GetSelectedKeys(QString &keys);
    // A column's values in the grid's selected rows, in the grid's row order,
    // joined by "|" (the list syntax of the field filters); empty without rows.
    QString SelectedColumnValues(const QString &column);
    // "Conforme" of a window that picks several codes: those values as the
    // link's key result; it stays open without a selected row.
    void AcceptSelectedColumnValues(const QString &column);
    // The same, in the order the user selected the rows.
    void GetSelectedKeysInSelectionOrder(QString &keys);
    // Hands the chosen rows back to the caller and closes: several selected
    // rows as "MS" with GetSelectedKeys' text, else the current row's key as
    // "PK".
    void ReturnSelectedRows();

    // Runs the search now (the "Buscar" button).
    void Search();
    // The hourglass around DoSearch.
    void RunSearch();
    // Searches again and goes back to the row of the key, or of the current
    // row (else the one before it) when none is given.
    void RefreshResult(const QVariant &key = QVariant());
    // F5 searches again; Esc closes the window unless the result grid has
    // the focus. True when the key was one of them.
    bool FormKeyDown(int key);
    void ClearResult();
    // The result shown, or none.
    dataset::DataSet *Result() const;
    bool ResultOpen() const;
    int ResultRowCount() const;

    // Parts of the window, for subclasses and tests.
    QLineEdit *SearchEdit() const { return m_edtTexto; }
    QPushButton *ExecuteButton() const { return m_btnExecute; }
    QPushButton *ViewButton() const { return m_btnView; }
    TfwDataSheet *Sheet() const { return m_sheet; }
    TfwGridPanel *GridPanel() const { return m_gridPanel; }
    TfwDBGrid *Grid() const;
    QTimer *Timer() const { return m_timer; }
    QWidget *ViewPanel() const { return m_panView; }

    // The 250 ms tick of the typing-pause search.
    void TimerTimer();
    // Stores the top panel's height of the advanced mode when it changed.
    void SplitterMoved();
    QSplitter *Splitter() const { return m_splitter; }

    // Hooks of the module window.
    void LoadUserData() override;
    void SaveUserData() override;
    void UpdateCaption() override;
    void MessageBarClick() override;
    void ExecuteCommand(int code) override;
    void Find() override;
    void ModuleShown() override;

    virtual void BuildQuery() { }
    virtual void DefineStandardView() = 0;
    virtual void AcceptRow() { }
    virtual void DoSearch() { Search(); }
    virtual void DoShow();
    // Reads the active view (else the first stored one, else the imported
    // defaults, else the standard view stored as "Estandard") into
    // DesignMaker, gives back the user's values and rebuilds the sheet.
    virtual void LoadFindView();

    // Views: the "Vista" menu, switching, designing, the user's values.
    QMenu *ShowViewMenu();
    void ViewMenuClick(const QString &name);
    void ChangeView(const QString &name);
    void DesignViews();
    void AddMoreFilters();
    void SaveView();
    void SaveUserValues();

protected:
    // The parts of BuildQuery every subclass shares.
    // The key searched as an exact value of the field (a number field takes
    // only a whole number).
    void AddLinkKeyFilter(const QString &tableName, const QString &fieldName);
    // One raw filter: the OR of the simple-search conditions; nothing for an
    // empty text.
    void AddSimpleSearchFilter(const QList<TfwSearchColumn> &columns, bool leadingPercent = false);
    // The same for a condition the window wrote itself (typed text only as
    // literals); nothing for an empty one.
    void AddSimpleSearchFilter(const QString &condition);
    // DesignMaker's filters (with the sheet's values) into RunMaker.
    void CopyDesignFilters();
    // DesignMaker's columns, calculated columns and order into RunMaker.
    void CopyDesignColumns();
    // The whole contract: key, simple or advanced filters, the fixed ones,
    // columns and order, then prepare and open.
    void BuildStandardQuery(const QString &keyTable, const QString &keyField, const QList<TfwSearchColumn> &columns,
        bool leadingPercent = false, const std::function<void()> &addFixedFilters = {});
    // The same with the simple search's condition given.
    void BuildStandardQuery(const QString &keyTable, const QString &keyField, const QString &simpleCondition,
        const std::function<void()> &addFixedFilters = {});

    void BuildSheet();
    void ReadSheet();
    void ClearFilterValues();
    void ShowResult(dataset::DataSet *dataSet);
    void SetActiveView(const QString &name);
    void ReadView();
    void RestoreUserValues();

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The keys of the rows of `bookmarks`, in that order; also the link's
    // ResultValue.
    QString keysOfRows(const QStringList &bookmarks);
    bool editKeyPress(QKeyEvent *event);
    bool gridKeyPress(QKeyEvent *event);
    void gridDoubleClick(QMouseEvent *event);
    void editEnter();
    void passKeyToGrid(QKeyEvent *event);
    void setKeyFilter(const QVariant &key);
    void trimExtraRow(dataset::DataSet *dataSet, int shown);
    void buildColumns(dataset::DataSet *dataSet);
    void dropColumnsWithoutField(dataset::DataSet *dataSet);
    void saveGridLayout();

    TfwQueryMaker *m_runMaker;
    TfwQueryMaker *m_designMaker;
    std::unique_ptr<TfwInputFields> m_options;
    TfwFieldFilters *m_presets = nullptr;
    std::unique_ptr<TfwQueryViews> m_views;
    QMenu *m_viewPopup = nullptr;
    dataset::DataSource *m_source;

    QSplitter *m_splitter = nullptr;
    QWidget *m_panView = nullptr;
    QStackedWidget *m_notebook = nullptr;
    QLineEdit *m_edtTexto = nullptr;
    QPushButton *m_btnExecute = nullptr;
    QPushButton *m_btnView = nullptr;
    QToolButton *m_btnViewSimple = nullptr;
    QToolButton *m_btnViewAvanced = nullptr;
    QToolButton *m_sbtHelp = nullptr;
    QWidget *m_panFilters = nullptr;
    TfwDataSheet *m_sheet = nullptr;
    TfwGridPanel *m_gridPanel = nullptr;
    QTimer *m_timer;
    QAction *m_selectAction = nullptr;

    TfwIncrementalSearch m_typing;
    QString m_activeView;
    QVariant m_linkKey;
    bool m_simpleMode = true;
    bool m_multiSelect = false;
    bool m_moreRows = false;
    bool m_firstShow = true;
    bool m_viewLoaded = false;
    int m_storedSearchMode = 1;
    int m_storedPanViewHeight = 150;
    int m_storedSheetWidth = 200;
    int m_currentNode = 0;
};

} // namespace talvo
