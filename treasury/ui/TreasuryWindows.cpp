#include "treasury/ui/TreasuryWindows.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "treasury/ui/kvCA340A.h"
#include "treasury/ui/kvCA400.h"
#include "treasury/ui/kvCA640A.h"
#include "treasury/ui/kvCA642.h"

namespace talvo::treasury {

void RegisterTreasuryWindows()
{
    // Bill finders, the journal entry's bill selection and the remittance
    // cards' bill wizards.
    {
        const auto menu = [](const char *code) {
            return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
        };
        const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
        RegisterModuleClass<TkvCA402>(QStringLiteral("TkvCA402"), menu("CA402"));
        RegisterModuleClass<TkvCA602>(QStringLiteral("TkvCA602"), menu("CA602"));
        RegisterModuleClass<TkvCA642>(QStringLiteral("TkvCA642"), free);
        RegisterModuleClass<TkvCA642C>(QStringLiteral("TkvCA642C"), free);
        RegisterModuleClass<TkvCA642P>(QStringLiteral("TkvCA642P"), free);
        RegisterModuleClass<TkvCA640A>(QStringLiteral("TkvCA640A"), free);
        RegisterModuleClass<TkvCA340A>(QStringLiteral("TkvCA340A"), free);
    }
}

} // namespace talvo::treasury
