/*
 * Connects line-report runs to the screen with a progress window, a printer dialog and printer
 * devices. InstallReportEngineWindows registers these as services and callbacks, which do their
 * work only when called later. The progress window gets its report through SetReport, reads the
 * title and target from it when shown, and afterwards changes its counter on TLineReportEvent
 * messages. Control flows back the other way through the cancel button, which calls the report's
 * Cancel.
 */
#include "reports/ui/ReportEngineProgressForm.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>

#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwServices.h"
#include "platform/print/Printers.h"
#include "reports/ReportEngine.h"
#include "reports/ReportEnginePrint.h"
#include "reports/ReportEngineWriters.h"
#include "reports/ReportsServices.h"

namespace talvo::reports {

TfrmReportEngineReportProgress::TfrmReportEngineReportProgress(QWidget *parent)
    : TReportEngineTaskForm(parent)
{
    setObjectName(QStringLiteral("frmReportEngineReportProgress"));
    setWindowTitle(QStringLiteral(" "));
    // No layout is used, so the size is fixed to match the pixel positions below. The frame ends
    // at 8 + 96 = 104, above the button at 114, and the button is centred: 142 + 75 leaves 143 of
    // 360.
    setFixedSize(360, 150);
    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::Box);
    bevel->setGeometry(8, 8, 344, 96);
    imgAction = new QLabel(this);
    imgAction->setObjectName(QStringLiteral("imgAction"));
    imgAction->setGeometry(16, 16, 32, 32);
    ReportTitleLabel = new QLabel(this);
    ReportTitleLabel->setObjectName(QStringLiteral("ReportTitleLabel"));
    // Plain text keeps a title or file name containing "<" from being read as markup; the same
    // goes for the "<Destino Desconocido>" placeholder.
    ReportTitleLabel->setTextFormat(Qt::PlainText);
    ReportTitleLabel->setGeometry(56, 16, 288, 16);
    OutputFileLabel = new QLabel(this);
    OutputFileLabel->setObjectName(QStringLiteral("OutputFileLabel"));
    OutputFileLabel->setTextFormat(Qt::PlainText);
    OutputFileLabel->setGeometry(56, 36, 288, 16);
    PostionLabel = new QLabel(this);
    PostionLabel->setObjectName(QStringLiteral("PostionLabel"));
    PostionLabel->setGeometry(56, 72, 80, 16);
    // Stays at "1" until the first progress message with a positive value.
    CurrentPositionLabel = new QLabel(QStringLiteral("1"), this);
    CurrentPositionLabel->setObjectName(QStringLiteral("CurrentPositionLabel"));
    CurrentPositionLabel->setGeometry(140, 72, 120, 16);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(142, 114, 75, 25);
    // FormCreate
    CancelButton->setText(QStringLiteral("Cancelar"));
    connect(CancelButton, &QPushButton::clicked, this, &TfrmReportEngineReportProgress::CancelButtonClick);
}

TCustomLineReport *TfrmReportEngineReportProgress::Report() const
{
    return m_report;
}

void TfrmReportEngineReportProgress::SetReport(TCustomLineReport *report)
{
    // The window does not own the report. m_report is a QPointer and becomes null if the report is
    // deleted first, so its users test it before each use.
    m_report = report;
}

void TfrmReportEngineReportProgress::showEvent(QShowEvent *event)
{
    // The labels are filled on every show, before the base class handles the event. SetReport
    // therefore has to come before showing the window.
    FormShow();
    TReportEngineTaskForm::showEvent(event);
}

void TfrmReportEngineReportProgress::FormShow()
{
    // Set ahead of the null check, so the placeholder remains when there is no report.
    OutputFileLabel->setText(QStringLiteral("<Destino Desconocido>"));
    if (!m_report)
        return;
    const TLineReportOutput output = m_report->Output();
    // Outputs other than these two are worded as printing and counted in pages. An export titled
    // "Ventas" reads: Exportando "Ventas" en:
    const bool exporting = output == TLineReportOutput::roExport || output == TLineReportOutput::roXLS;
    const QString verb = exporting ? QStringLiteral("Exportando") : QStringLiteral("Imprimiendo");
    setWindowTitle(verb + QStringLiteral("..."));
    ReportTitleLabel->setText(verb + QStringLiteral(" \"") + m_report->ReportTitle + QStringLiteral("\" en:"));
    imgAction->setPixmap(
        style()->standardIcon(exporting ? QStyle::SP_DriveNetIcon : QStyle::SP_DialogSaveButton).pixmap(32, 32));
    OutputFileLabel->setText(m_report->OutputTargetName());
    PostionLabel->setText(exporting ? QStringLiteral("Línea:") : QStringLiteral("Página:"));
}

bool TfrmReportEngineReportProgress::event(QEvent *event)
{
    // The type check is what makes the static_cast valid. The event is consumed here whatever its
    // message, and a value of zero or less leaves the last number standing.
    if (event->type() == TLineReportEvent::eventType()) {
        const auto *message = static_cast<TLineReportEvent *>(event);
        if (message->message() == TLineReportEvent::Progress && message->Value() > 0)
            CurrentPositionLabel->setText(QString::number(message->Value()));
        return true;
    }
    return TReportEngineTaskForm::event(event);
}

void TfrmReportEngineReportProgress::CancelButtonClick()
{
    // Cancel is called only during a run. An exception must not leave this slot, because Qt does
    // not support exceptions passing through its event loop.
    if (m_report && m_report->Generating()) {
        try {
            m_report->Cancel();
        } catch (...) {
            // The run may have ended meanwhile; the window closes anyway.
        }
    }
    CloseTask();
}

std::unique_ptr<TPageDevice> CreateReportPrinterDevice(const TPrinterRequest &request)
{
    std::unique_ptr<QPrinter> printer;
    const auto setup = Service(&TfwServices::printerSetup);
    // The printerSetup service chooses the printer only when the request asks and a service is
    // installed; otherwise AskPrinter gets the whole request.
    if (request.ask && setup)
        printer = setup(request.parent);
    else
        printer = AskPrinter(request);
    // No printer means no device, and the null is passed on to the caller.
    if (!printer)
        return nullptr;
    return std::make_unique<TPrinterPageDevice>(std::move(printer));
}

void InstallReportsAsks()
{
    ReportsServices::Replace(&TReportsServices::ask, WindowAsk(), "the reports ask");
    ReportsServices::Replace(&TReportsServices::askFile, WindowAskFile(), "the reports file ask");
}

void InstallReportEngineWindows()
{
    InstallLineReportWriters();
    SetPrinterDeviceFactory(&CreateReportPrinterDevice);
    InstallReportsAsks();
    ReportsServices::Replace(
        &TReportsServices::lineReportPrinterSetup,
        [](TCustomLineReport &report) {
            // The dialog request starts from the report's own copies and orientation, and the
            // chosen values are written back below.
            TPrinterRequest request;
            request.ask = true;
            request.parent = QApplication::activeWindow();
            request.copies = report.PrinterSettings().Copies;
            request.orientation = report.PrinterSettings().Orientation == TPrinterOrientation::poLandscape
                ? QPageLayout::Landscape
                : QPageLayout::Portrait;
            std::unique_ptr<TPageDevice> device = CreatePrinterDevice(request);
            // Returning here leaves the report's printer settings as they were.
            if (!device)
                return false;
            report.PrinterSettings().Orientation = device->orientation() == QPageLayout::Landscape
                ? TPrinterOrientation::poLandscape
                : TPrinterOrientation::poPortrait;
            report.PrinterSettings().Copies = device->copies();
            // Must come last: moving the device out leaves the pointer null, so orientation and
            // copies have to be read first.
            SetChosenPrinterDevice(report, std::move(device));
            return true;
        },
        "the line-report printer dialog");
    ReportsServices::Replace(&TReportsServices::lineReportProgress,
        {[](TCustomLineReport &report) -> QObject * {
             // Owned by the application: closing it deletes it, and the
             // engine, holding it in a QPointer, then leaves it alone.
             auto *window = new TfrmReportEngineReportProgress;
             window->setAttribute(Qt::WA_DeleteOnClose);
             // Has to precede ShowModal, since the show event reads the report to fill the labels.
             window->SetReport(&report);
             window->ShowModal();
             // repaint draws at once, whereas update would wait for the event loop, so the labels
             // are visible before control returns to the caller.
             window->repaint();
             return window;
         },
            [](QObject *window) {
                // The cast gives null for a null pointer or another kind of object, and then
                // nothing is closed.
                if (auto *task = qobject_cast<TReportEngineTaskForm *>(window))
                    task->CloseTask();
            }},
        "the line-report progress window");
}

} // namespace talvo::reports
