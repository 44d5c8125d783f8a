/*
 * Registers the report windows under class names, then fills the report library's service slots
 * with callbacks that open them. Each preview callback creates its window by the name registered
 * here, hands it the engine or the prepared pages and returns it as a plain QObject; the matching
 * close callback casts that object back before closing it. Registration has to come before a
 * listing or document asks for its preview, because CreateModule works from the name alone.
 */
#include "reports/ui/ReportPreviewWindows.h"

#include <QMenu>

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwExecut.h"
#include "platform/print/Printers.h"
#include "reports/fwQueryPageReport.h"
#include "reports/fwQueryReport.h"
#include "reports/ui/ReportEngineProgressForm.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulLReport.h"
#include "reports/ui/fwModulPReport.h"
#include "reports/ui/kvGN097.h"
#include "reports/ui/kvGN097C.h"

namespace talvo::reports {

void RegisterReportPreviewWindows()
{
    RegisterModuleClass<TfwModuleLReportPreview>(
        QStringLiteral("TfwModuleLReportPreview"), {TfwModuleAccess::Free, {}, {}});
    RegisterModuleClass<TfwModulePReportPreview>(
        QStringLiteral("TfwModulePReportPreview"), {TfwModuleAccess::Free, {}, {}});
    // The format picker behind the format code's button.
    RegisterModuleClass<TkvGN097C>(QStringLiteral("TkvGN097C"), {TfwModuleAccess::Free, {}, {}});
    // Unlike its neighbours, this class is registered with catalogue access under the key GN097,
    // not as free to open.
    RegisterModuleClass<TkvGN097>(
        QStringLiteral("TkvGN097"), {TfwModuleAccess::Catalogue, QStringLiteral("GN097"), {}});
    RegisterModuleClass<TkvGN097M>(QStringLiteral("TkvGN097M"), {TfwModuleAccess::Free, {}, {}});
    // Screen runs of the listings show in the line-report preview, which
    // lives as long as the engine report it shows.
    ReportsServices::Replace(&TReportsServices::queryReportPreview,
        {[](TfwQueryLineReport &report, TLineReport &engine) -> QObject * {
             auto *preview
                 = qobject_cast<TfwModuleLReportPreview *>(CreateModule(QStringLiteral("TfwModuleLReportPreview")));
             // The engine, menu and title are all set before ShowModule, so the window is complete
             // when it appears.
             preview->SetReport(&engine);
             // A listing's own commands: the context menu and the tiles.
             if (auto *menu = qobject_cast<QMenu *>(report.PreviewMenu))
                 preview->SetDrillDownMenu(menu);
             // An empty title leaves the caption the window was created with.
             if (!engine.ReportTitle.isEmpty())
                 preview->setWindowTitle(engine.ReportTitle);
             preview->ShowModule();
             return preview;
         },
            [](QObject *preview) {
                // qobject_cast gives null for a null pointer or an object of another class, and
                // the close request then does nothing.
                if (auto *form = qobject_cast<TfwModuleLReportPreview *>(preview))
                    form->CloseModule();
            }},
        "the listings' preview");
    TfwModuleLinesReport::InstallStatusText();
    InstallPageReportServices();
}

void InstallPageReportServices()
{
    InstallReportsAsks();
    // The set is filled in a local and moved in by one Replace at the end, so pageReport receives
    // its callbacks together.
    TfwPageReportServices services;
    // Documents show in the page preview, which the report closes before
    // its pages go.
    services.Preview = [](TfwPreparedPages &pages, const QString &caption) -> QObject * {
        auto *preview
            = qobject_cast<TfwModulePReportPreview *>(CreateModule(QStringLiteral("TfwModulePReportPreview")));
        // A null result is harmless to ClosePreview, whose cast accepts it.
        if (!preview)
            return nullptr;
        preview->SetQRPrinter(&pages);
        if (!caption.isEmpty())
            preview->SetModuleCaption(caption);
        preview->ShowModule();
        return preview;
    };
    services.ClosePreview = [](QObject *preview) {
        if (auto *form = qobject_cast<TfwModulePReportPreview *>(preview)) {
            // The window lets go of the pages before it closes, since they belong to the report
            // and not to the window.
            form->SetQRPrinter(nullptr);
            form->CloseModule();
        }
    };
    services.OpenPDF = [](const QString &path) { OpenByKind(lkDocument, path); };
    services.PrinterNames = [] {
        QStringList names;
        GetPrinterNames(names);
        return names;
    };
    // The e-mail options window opens by class name once it is registered.
    services.EmailOptions
        = [](const QString &ownerClass, const QString &pdfPath, const QString &email, const QString &language) {
              const QString className = QStringLiteral("TfwPDFOptionsEmailReport");
              if (!IsModuleClassRegistered(className))
                  return;
              TfwModuleForm *form = CreateModule(className);
              form->setProperty("OwnerClassName", ownerClass);
              // The values are passed as properties found by text at run time: a misspelt name
              // would still compile and merely add a dynamic property. They are set before the
              // window is shown.
              form->setProperty("PDFFileName", pdfPath);
              form->setProperty("EmailAddress", email);
              form->setProperty("Language", language);
              form->ShowModalWindow();
          };
    ReportsServices::Replace(&TReportsServices::pageReport, std::move(services), "the page reports' windows");
}

} // namespace talvo::reports
