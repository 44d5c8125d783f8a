#pragma once

#include <QPointer>
#include <memory>

#include "framework/forms/ui/fwModuleStoreForm.h"

class QCheckBox;
class QPushButton;
class QStackedWidget;

namespace talvo {

namespace dataset {
class DataSet;
class DataSource;
} // namespace dataset
class TfwBookmarkList;
class TfwDataSheet;
class TfwDBGrid;
class TfwDBSearch;
class TfwGridPanel;
class TfwIncidenceCollection;
class TfwInputFields;

// The base of small step-by-step windows: options on a sheet, then a list of
// candidate rows the subclass builds in memory, then processing with
// incidences. A subclass adds its options to Options in mfOnCreate, builds
// and binds the rows in BuildResult and processes them in ProcessSelected.
class TfwModuleWizard : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwModuleWizard(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleWizard() override;

    TfwInputFields *Options() const { return m_options.get(); }
    TfwInputFields *FinishOptions() const { return m_finishOptions.get(); }
    TfwDataSheet *OptionSheet() const { return m_sheet; }
    TfwDataSheet *FinishSheet() const { return m_finishSheet; }
    TfwGridPanel *GridPanel() const { return m_gridPanel; }
    TfwDBGrid *Grid() const;
    TfwIncidenceCollection *Incidences() const { return m_incidences.get(); }
    // The rows marked in the result: the grid's bookmark list of the bound
    // data set (an empty list while none is bound). A click on a row marks or
    // unmarks it; "&Marcar Todos" and "&Desmarcar Todos" mark and unmark all.
    TfwBookmarkList *Selection() const;
    QStackedWidget *Notebook() const { return m_notebook; }
    // "Filters", "Grid" or "Finish".
    QString ActivePage() const;
    QPushButton *NextButton() const { return m_btnNext; }
    QPushButton *PriorButton() const { return m_btnPrior; }
    QPushButton *FinishButton() const { return m_btnFinish; }

    void SetResultDataSet(dataset::DataSet *dataSet);
    // Marks every row of the result; the current row stays where it was.
    void SelectAll();
    void UnselectAll();
    dataset::DataSet *ResultDataSet() const;
    void Run();
    void Finish();
    void ShowIncidences();
    void SaveUserValues();

    void LoadUserData() override;
    void SaveUserData() override;
    void ExecuteCommand(int code) override;
    void Find() override;

protected:
    virtual void BuildSheet();
    virtual void ReadSheet();
    virtual void BeforeBuildResult() { }
    virtual void BuildResult() { }
    virtual void ProcessSelected() { }
    virtual void ShowDetail() { }
    virtual void ShowFiltersPage();
    virtual void ShowGridPage();

    void ModuleShown() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadValues();
    void restoreUserValues();
    void rebuildSheet();
    void setCheckAllSilently(bool ticked);

    std::unique_ptr<TfwInputFields> m_options;
    std::unique_ptr<TfwInputFields> m_finishOptions;
    std::unique_ptr<TfwIncidenceCollection> m_incidences;
    std::unique_ptr<TfwBookmarkList> m_noSelection;
    TfwDataSheet *m_sheet = nullptr;
    TfwDataSheet *m_finishSheet = nullptr;
    dataset::DataSource *m_source = nullptr;
    TfwGridPanel *m_gridPanel = nullptr;
    TfwDBSearch *m_search = nullptr;
    QStackedWidget *m_notebook = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnFinish = nullptr;
    QPushButton *m_btnPrior = nullptr;
    QCheckBox *m_chkAll = nullptr;
    int m_currentNode = 0;
    int m_captionWidth = -1;
    bool m_valuesLoaded = false;
};

} // namespace talvo
