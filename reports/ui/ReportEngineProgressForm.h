#pragma once

#include <QPointer>
#include <memory>

#include "platform/pagedevice/PageDevice.h"
#include "reports/ui/ReportEngineTaskForm.h"

class QLabel;
class QPushButton;

namespace talvo::reports {

class TCustomLineReport;

// What is being printed or exported, where to, the current page or line,
// and a cancel button. The engine posts its progress to it while it yields.
class TfrmReportEngineReportProgress final : public TReportEngineTaskForm {
    Q_OBJECT
public:
    explicit TfrmReportEngineReportProgress(QWidget *parent = nullptr);

    TCustomLineReport *Report() const;
    void SetReport(TCustomLineReport *report);

    QLabel *ReportTitleLabel;
    QLabel *OutputFileLabel;
    QLabel *PostionLabel;
    QLabel *CurrentPositionLabel;
    QLabel *imgAction;
    QPushButton *CancelButton;

    void FormShow();
    void CancelButtonClick();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<TCustomLineReport> m_report;
};

// Gives the reports' services the windows' asks (the boxes and file dialogs
// of line-report and page-report runs).
void InstallReportsAsks();

// Installs the progress window of printer, PDF, text and spreadsheet runs,
// the printer dialog of printer runs (through the module form's printer
// seam), the asks and the printer devices, and registers the engine's
// writers.
void InstallReportEngineWindows();

// A printer device for a request: with `ask`, the printer seam (a test's
// printer, else the printer dialog) chooses it.
std::unique_ptr<TPageDevice> CreateReportPrinterDevice(const TPrinterRequest &request);

} // namespace talvo::reports
