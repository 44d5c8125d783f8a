#include "interchange/ui/InterchangeArea.h"

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "interchange/ui/kvVE414.h"
#include "interchange/ui/kvVE432.h"

namespace talvo::interchange {

void RegisterArea()
{
    // The EDI windows register here as they are built.
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };

    // The sales report reception and its list of generated notes; the
    // journal-entry and Factura-e exports of sales invoices.
    RegisterModuleClass<TkvVE432>(QStringLiteral("TkvVE432"), menu("VE432"));
    RegisterModuleClass<TkvVE432A>(QStringLiteral("TkvVE432A"), menu("VE432"));
    RegisterModuleClass<TkvVE414>(QStringLiteral("TkvVE414"), menu("VE414"));
    RegisterModuleClass<TkvVE415>(QStringLiteral("TkvVE415"), menu("VE415"));
}

} // namespace talvo::interchange
