#include "shell/app/Registrations.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "reports/ui/ReportPreviewWindows.h"
#include "shell/core/DatabaseCreation.h"
#include "shell/ui/TfrmNotifications.h"
#include "shell/ui/fwCreateBD.h"

void RegisterProgramParts()
{
    talvo::SetCreateDatabaseDialog(talvo::ExecuteCreateDatabaseDialog);
    // The user's own notifications: any user may list them.
    talvo::RegisterModuleClass<talvo::TfrmNotifications>(
        QStringLiteral("TfrmNotifications"), {talvo::TfwModuleAccess::Free, {}, {}});
    talvo::reports::RegisterReportPreviewWindows();
}
