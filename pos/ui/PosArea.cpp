#include "pos/ui/PosArea.h"

#include "framework/forms/ui/fwModules.h"
#include "pos/ui/kvTP303.h"

namespace talvo::pos {

void RegisterArea()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    // The sale window under its menu entry.
    RegisterModuleClass<TkvTP303>(QStringLiteral("TkvTP303"), menu("TP303"));
}

} // namespace talvo::pos
