#include "reports/ui/ReportPreviewWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "reports/fwQueryReport.h"
#include "reports/ui/fwModLRep.h"
#include "reports/ui/fwModulLReport.h"
#include "reports/ui/fwModulPReport.h"

namespace talvo::reports {

void RegisterReportPreviewWindows()
{
    RegisterModuleClass<TfwModuleLReportPreview>(
        QStringLiteral("TfwModuleLReportPreview"), {TfwModuleAccess::Free, {}, {}});
    RegisterModuleClass<TfwModulePReportPreview>(
        QStringLiteral("TfwModulePReportPreview"), {TfwModuleAccess::Free, {}, {}});
    // Screen runs of the listings show in the line-report preview, which
    // lives as long as the engine report it shows.
    SetQueryReportPreviewHooks({[](TfwQueryLineReport &, TLineReport &engine) -> QObject * {
                                    auto *preview = qobject_cast<TfwModuleLReportPreview *>(
                                        CreateModule(QStringLiteral("TfwModuleLReportPreview")));
                                    preview->SetReport(&engine);
                                    if (!engine.ReportTitle.isEmpty())
                                        preview->setWindowTitle(engine.ReportTitle);
                                    preview->ShowModule();
                                    return preview;
                                },
        [](QObject *preview) {
            if (auto *form = qobject_cast<TfwModuleLReportPreview *>(preview))
                form->CloseModule();
        }});
    TfwModuleLinesReport::InstallStatusText();
}

} // namespace talvo::reports
