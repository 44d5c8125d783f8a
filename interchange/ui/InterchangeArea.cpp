#include "interchange/ui/InterchangeArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "interchange/ui/kvVE433.h"

namespace talvo::interchange {

void RegisterArea()
{
    // The EDI windows register here as they are built.
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    // The order reception and its list of the orders made.
    RegisterModuleClass<TkvVE433>(QStringLiteral("TkvVE433"), menu("VE433"));
    RegisterModuleClass<TkvVE433A>(QStringLiteral("TkvVE433A"), menu("VE433"));
}

} // namespace talvo::interchange
