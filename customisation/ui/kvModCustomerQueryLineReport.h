#pragma once

#include <QString>
#include <functional>

#include "framework/forms/ui/fwModuleStoreForm.h"

class QMenu;
class QPushButton;

// The run window of one customer report: its visible filters and its
// options in a sheet, the user's last values, runs to the screen, printer,
// PDF or spreadsheet, and the designer, import and export for users with
// both design rights.
namespace talvo {

class TfwDataSheet;
class TkvCustomerQueryLineReport;
class TkvCustomerQueryLineReportStore;

class TkvModuleCustomerQueryReport final : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TkvModuleCustomerQueryReport(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TkvModuleCustomerQueryReport() override;

    void AfterConstruction() override;

    // Remembers the report's name and captions the window with its description.
    void LoadModuleName(const QString &name);
    void LoadReport();
    void LoadDefinition();
    void SaveDefinition();
    void LoadUserValues();
    void SaveUserValues();
    void RebuildSheet();
    void ReadSheet();
    // Output codes: 0 screen, 1 printer, 3 spreadsheet, 5 PDF.
    void StartRun(int output);
    void Design();
    void ImportDefinition();
    void ExportDefinition();

    TkvCustomerQueryLineReport *Report() const { return m_report; }
    TfwDataSheet *Sheet() const { return m_sheet; }
    QString ReportName() const { return m_name; }
    bool Busy() const { return m_busy; }
    QMenu *ReportMenu() const { return m_reportMenu; }
    QMenu *PrintMenu() const { return m_printMenu; }
    QPushButton *ViewButton() const { return m_btnView; }
    QPushButton *ExcelButton() const { return m_btnExcel; }

    void ExecuteCommand(int code) override;
    bool CanClose() override;

protected:
    void ModuleShown() override;
    void LoadUserData() override;
    void SaveUserData() override;
    void UpdateCaption() override;
    void BeforeDestroy() override;

private:
    void buildSheet();
    void runBusy(const std::function<void()> &run);

    TkvCustomerQueryLineReport *m_report;
    TkvCustomerQueryLineReportStore *m_store;
    TfwDataSheet *m_sheet = nullptr;
    QMenu *m_reportMenu = nullptr;
    QMenu *m_printMenu = nullptr;
    QPushButton *m_btnReport = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QPushButton *m_btnView = nullptr;
    QPushButton *m_btnExcel = nullptr;
    QPushButton *m_btnPrint = nullptr;
    QString m_name;
    bool m_busy = false;
    bool m_loaded = false;
    int m_currentNode = -1;
    int m_captionWidth = 200;
    int m_loadedCaptionWidth = 200;
};

// Opens the preview of the customer reports' screen runs (the program
// calls it once at start, with the windows' registration).
void InstallCustomerReportPreview();

} // namespace talvo
