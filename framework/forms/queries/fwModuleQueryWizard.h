#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/forms/core/fwQueryWizardRules.h"
#include "framework/forms/ui/fwModuleStoreForm.h"
#include "platform/core/Currency.h"

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;

namespace talvo {

namespace dataset {
class DataSet;
class DataSource;
} // namespace dataset

class TColumn;
class TfwBookmarkList;
class TfwDataSheet;
class TfwDBGrid;
class TfwDBSearch;
class TfwFieldFilters;
class TfwGridPanel;
class TfwIncidenceCollection;
class TfwInputFields;
class TfwQueryMaker;
class TfwQueryViews;
class TfwShape;
class TfwViewCommands;

// The base of the step-by-step processing windows: filters, then the result
// with a check column whose ticked rows (and their running total) are
// processed, optionally through a page of finish options.
class TfwModuleQueryWizard : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwModuleQueryWizard(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleQueryWizard() override;

    void AfterConstruction() override;

    // Set by subclasses in mfOnCreate.
    bool HasFinishPage = false;
    bool SelectAllAfterRun = false;
    bool PrintSelectedOnly = true;
    bool ShowTotals = false;
    // Off: the result page offers no "Detalle..." button.
    bool ShowDetailButton = true;

    TfwQueryMaker *RunMaker() const { return m_runMaker; }
    TfwQueryMaker *DesignMaker() const { return m_designMaker; }
    TfwInputFields *Options() const { return m_options.get(); }
    TfwInputFields *FinishOptions() const { return m_finishOptions.get(); }
    TfwBookmarkList *Selection() const { return m_selection.get(); }
    // What processing the selection ran into; emptied on every finish.
    TfwIncidenceCollection *Incidences() const { return m_incidences.get(); }
    // The incidences window over the collection, titled with the caption.
    void ShowIncidences();
    Currency SelectionTotal() const { return m_selectionTotal; }
    // Filled by the opening module before the window shows; made on first use.
    TfwFieldFilters *GetPresetFilters();

    TfwDataSheet *FilterSheet() const { return m_filterSheet; }
    TfwDataSheet *FinishSheet() const { return m_finishSheet; }
    TfwGridPanel *GridPanel() const { return m_gridPanel; }
    TfwDBGrid *Grid() const;
    dataset::DataSource *GridSource() const { return m_gridSource; }
    TColumn *CheckColumn() const { return m_checkColumn; }
    TfwWizardPage CurrentPage() const { return m_page; }
    QString ActiveView() const { return m_activeView; }

    QStackedWidget *Notebook() const { return m_notebook; }
    QPushButton *NextButton() const { return m_btnNext; }
    QPushButton *FinishButton() const { return m_btnFinish; }
    QPushButton *PriorButton() const { return m_btnPrior; }
    QPushButton *UserButton() const { return m_btnUser; }
    QPushButton *DetailButton() const { return m_btnDetalle; }
    QPushButton *ViewButton() const { return m_btnView; }
    QCheckBox *CheckAll() const { return m_chkAll; }
    QWidget *TotalsPanel() const { return m_panTotales; }
    QLabel *TotalLabel() const { return m_lblTotal; }
    TfwShape *TopLine() const { return m_topLine; }

    // Saved views: designs of the window class and each user's last values.
    // Made on first use, on the store's connection.
    TfwQueryViews *Views();
    // Makes the view active (remembered as "ActiveModel") and clears the result.
    void SetActiveView(const QString &name);
    // Stores nothing; a blank name keeps the active view. Reads the view.
    void ChangeView(const QString &name);
    // LoadView under the status text "Leyendo Datos...".
    void ReadView();
    void RestoreUserValues();
    void SaveUserValues();
    void SaveView();
    // The view commands; they write views every user shares, so each one
    // needs the design right.
    void NewView();
    void SaveViewAs();
    void DeleteView();
    void DesignQuery();
    void ImportView();
    void ExportView();
    // "[Más Filtros...]": more filter fields for the view.
    void AddMoreFilters();
    QMenu *ViewsMenu() const { return m_viewsMenu; }
    void btnViewClick();

    // No handler: the user button is hidden and disabled.
    void SetUserButton(const QString &caption, std::function<void()> handler);

    // The steps.
    void Run();
    void Finish();
    void ShowResult(dataset::DataSet *ds);
    void ShowFiltersPage();
    void ShowGridPage();
    void ShowFinishPage();
    void RebuildSheet();
    void BuildOptionsSheet();
    // Tells the user and stops silently when no row is ticked.
    void RequireSelection();
    // The text of the result's `field` in every ticked row, in the order
    // ticked (none without a result).
    QStringList SelectedTexts(const QString &field) const;
    // The result's current row by its `keyField`: in "LOOKUP" mode the key
    // goes back through the link and the window closes with OK; otherwise
    // the window of `className` opens on it.
    void ReturnOrOpenCurrentRow(const QString &keyField, const QString &className);
    // A date finish option's value; invalid when it is empty.
    QDate FinishOptionDate(const QString &name) const;
    void Refresh();

    // Selection and its total.
    void ToggleRow();
    void SelectAll();
    void UnselectAll();
    void ShowTotal();

    // The bottom bar's buttons.
    void btnNextClick();
    void btnFinishClick();
    void btnPriorClick();
    void chkAllClick();
    void btnDetalleClick() { ShowDetail(); }

    // Keys seen before the controls: Esc closes unless the result grid has
    // the focus, F5 on the grid refreshes. True when the key was used.
    bool FormKeyDown(int key);

    // For subclasses.
    virtual void LoadView();
    virtual void BuildSheet();
    virtual void ReadSheet();
    virtual void BeforeQuery() { }
    virtual void BuildQuery() { }
    virtual void ProcessSelected() { }
    virtual void UserValuesRestored() { }
    // The amount of the result's current row that the total adds up.
    virtual Currency RowAmount() { return Currency(); }
    virtual void ShowDetail() { }
    virtual void BeforeFinishPage() { }
    virtual void BeforePrintGrid() { }
    // Whether the grid's print takes the data set's current row.
    virtual bool PrintRowFilter(dataset::DataSet &ds);

    void LoadUserData() override;
    void SaveUserData() override;
    void UpdateCaption() override;
    void ExecuteCommand(int code) override;
    void Find() override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyControls(TfwWizardPage page);
    void setCheckAllSilently(bool ticked);
    void insertCheckColumn();
    void dropColumnsWithoutField();
    TfwViewCommands *viewCommands();
    // The key columns' values of the result's current row; empty without keys.
    QString currentRowKey() const;
    void drawCheckCell(QPainter &painter, const QRect &rect, bool ticked, bool highlighted);

    TfwQueryMaker *m_runMaker;
    TfwQueryMaker *m_designMaker;
    std::unique_ptr<TfwInputFields> m_options;
    std::unique_ptr<TfwInputFields> m_finishOptions;
    std::unique_ptr<TfwFieldFilters> m_presetFilters;
    std::unique_ptr<TfwBookmarkList> m_selection;
    std::unique_ptr<TfwIncidenceCollection> m_incidences;
    std::unique_ptr<TfwQueryViews> m_views;
    std::unique_ptr<TfwViewCommands> m_viewCommands;
    Currency m_selectionTotal;
    TfwWizardPage m_page = TfwWizardPage::Filters;
    QString m_activeView;
    int m_currentNode = 0;
    int m_sheetWidth = -1;
    int m_sheet2Width = -1;
    bool m_userButtonSet = false;
    bool m_viewRead = false;
    bool m_viewLoaded = false;
    std::function<void()> m_userHandler;

    QStackedWidget *m_notebook = nullptr;
    TfwDataSheet *m_filterSheet = nullptr;
    TfwDataSheet *m_finishSheet = nullptr;
    dataset::DataSource *m_gridSource = nullptr;
    TfwGridPanel *m_gridPanel = nullptr;
    TColumn *m_checkColumn = nullptr;
    TfwDBSearch *m_search = nullptr;
    TfwShape *m_topLine = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnFinish = nullptr;
    QPushButton *m_btnPrior = nullptr;
    QPushButton *m_btnUser = nullptr;
    QPushButton *m_btnDetalle = nullptr;
    QPushButton *m_btnView = nullptr;
    QCheckBox *m_chkAll = nullptr;
    QWidget *m_panTotales = nullptr;
    QLabel *m_lblTotal = nullptr;
    QMenu *m_viewsMenu = nullptr;
};

} // namespace talvo
