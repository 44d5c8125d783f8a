#include "shell/app/Registrations.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/DatabaseCreation.h"
#include "shell/ui/TfrmNotifications.h"
#include "shell/ui/TkvGN900.h"
#include "shell/ui/fwCreateBD.h"

void RegisterProgramParts()
{
    talvo::SetCreateDatabaseDialog(talvo::ExecuteCreateDatabaseDialog);
    // The user's own notifications: any user may list them.
    talvo::RegisterModuleClass<talvo::TfrmNotifications>(
        QStringLiteral("TfrmNotifications"), {talvo::TfwModuleAccess::Free, {}, {}});
    // The company chooser behind "Abrir Empresa..." (Ctrl+A), which every user
    // has; it lists only the companies the user's group may open.
    talvo::RegisterModuleClass<talvo::TkvGN900>(QStringLiteral("TkvGN900"), {talvo::TfwModuleAccess::Free, {}, {}});
}
