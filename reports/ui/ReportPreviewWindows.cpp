#include "reports/ui/ReportPreviewWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "reports/ui/fwModulLReport.h"
#include "reports/ui/fwModulPReport.h"

namespace talvo::reports {

void RegisterReportPreviewWindows()
{
    RegisterModuleClass<TfwModuleLReportPreview>(
        QStringLiteral("TfwModuleLReportPreview"), {TfwModuleAccess::Free, {}, {}});
    RegisterModuleClass<TfwModulePReportPreview>(
        QStringLiteral("TfwModulePReportPreview"), {TfwModuleAccess::Free, {}, {}});
}

} // namespace talvo::reports
