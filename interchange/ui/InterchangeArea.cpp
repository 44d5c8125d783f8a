#include "interchange/ui/InterchangeArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "interchange/ui/kvVE434.h"

namespace talvo::interchange {

void RegisterArea()
{
    // The EDI windows register here as they are built.
    RegisterModuleClass<TkvVE434>(
        QStringLiteral("TkvVE434"), TfwModuleAccessRule {TfwModuleAccess::Catalogue, QStringLiteral("VE434"), {}});
}

} // namespace talvo::interchange
