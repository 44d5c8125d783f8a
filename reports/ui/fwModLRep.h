#pragma once

#include <functional>
#include <memory>

#include "framework/forms/ui/fwModuleStoreForm.h"
#include "reports/fwQueryReport.h"

class QMenu;
class QPushButton;

namespace talvo {
class TfwDataSheet;
class TfwFieldFilters;
class TfwQueryViews;
class TfwViewCommands;
} // namespace talvo

namespace talvo::reports {

// The window of every listing: one sheet with the view chooser, the
// report's filters and options; runs the report to the screen, the printer,
// a spreadsheet, a text or a PDF file; keeps the report's views. A subclass
// sets its caption and its report (SetReport) in mfOnCreate.
class TfwModuleLinesReport : public TfwModuleStoreForm {
    Q_OBJECT
public:
    explicit TfwModuleLinesReport(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleLinesReport() override;

    void AfterConstruction() override;

    // The report's printed title names the open company.
    void SetReport(TfwQueryLineReport *report);
    TfwQueryLineReport *Report() const { return m_report; }
    // Created on first use; a window opened with preset values fills it in
    // BeforeShowModule.
    TfwFieldFilters *FieldFilters();
    TfwFieldFilters *PresetFieldFilters() override { return FieldFilters(); }
    TfwQueryViews *Views();

    QString ActiveView() const { return m_activeView; }
    bool Running() const { return m_running; }
    TfwLineReportOutput Output() const { return m_output; }
    TfwDataSheet *Sheet() const { return m_sheet; }
    QMenu *ViewMenu() const { return m_viewMenu; }
    QMenu *PrintMenu() const { return m_printMenu; }
    QPushButton *ExportButton() const { return m_btnExport; }
    QPushButton *StartButton() const { return m_btnStart; }
    QPushButton *PrintButton() const { return m_btnPrint; }
    QPushButton *ExecuteOwnerButton() const { return m_btnExecuteOwner; }
    QPushButton *ViewButton() const { return m_btnView; }
    QPushButton *HelpButton() const { return m_btnHelp; }

    // Steps a listing may refine.
    virtual void SaveViewDesign();
    virtual void LoadView();
    virtual void NewCommand() { }
    virtual void RunReport();
    virtual void BuildSheet();
    virtual void ReadSheet();
    virtual void BeforeRunReport() { }
    virtual void DoViewLoaded() { }

    void LoadUserData() override;
    void SaveUserData() override;
    void ExecuteCommand(int code) override;
    void ModuleShown() override;
    bool CanClose() override;
    void HandleAction(QAction *action) override;

    // A design action a listing may register; running it designs the view.
    QAction *DesignAction = nullptr;

    // Every run button and menu entry: the tag picks the output.
    void StartReport(int tag);
    void DesignView();
    void NewView();
    void SaveViewAs();
    void DeleteView();
    void SetActiveView(const QString &name);
    void SelectView(const QString &name);
    void SaveViewUserData();
    void LoadViewUserData();
    // The first stored view of the window (the shipped designs are imported
    // when it has none); empty when there is still none.
    QString FindDefaultView();
    void RebuildSheet();

    // The file names the export dialogs propose for a caption and a company.
    static QString ProposedExcelName(const QString &caption, const QString &company);
    static QString ProposedPdfName(const QString &caption, const QString &company);

    // The status text of runs in the main window's status bar; the program
    // calls it once at start.
    static void InstallStatusText();

private:
    void buildMenus();
    void chooseMoreFilters();
    bool askExportFile(bool pdf);

    TfwQueryLineReport *m_report = nullptr;
    std::unique_ptr<TfwFieldFilters> m_fieldFilters;
    std::unique_ptr<TfwQueryViews> m_views;
    std::unique_ptr<TfwViewCommands> m_commands;
    TfwDataSheet *m_sheet = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_printMenu = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QPushButton *m_btnExport = nullptr;
    QPushButton *m_btnStart = nullptr;
    QPushButton *m_btnPrint = nullptr;
    QPushButton *m_btnExecuteOwner = nullptr;
    QPushButton *m_btnView = nullptr;
    QString m_activeView = QStringLiteral("Estandard");
    bool m_running = false;
    bool m_viewLoaded = false;
    int m_sheetCaptionWidth = -1;
    int m_currentNode = 0;
    TfwLineReportOutput m_output = TfwLineReportOutput::lroScreen;
};

// The save dialog "Exportar a Archivo Excel" on the proposed name, in the
// folder used last (`\Software\TALVO\TALVOSQL\Exportar`, "Carpeta"). The
// chosen name ends in ".xlsx", or in ".txt" when a text file was chosen; its
// folder is kept for the next time. False when cancelled.
bool AskExcelExportFileName(QString &fileName);
// The save dialog "Guardar Archivo PDF en" on the proposed name, in the
// folder used last (`\Software\TALVO\PDF`, "Carpeta"). False when cancelled.
bool AskPdfExportFileName(QString &fileName);

} // namespace talvo::reports
