#include "customers/ui/PromotionWindows.h"

#include "customers/Promotions.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::customers {

namespace {

// The notice of a company without promotions, then the listing on a
// connection of its own.
void bindListing(reports::TfwModuleLinesReport &window, TqrPromotionListing::Kind kind, const QString &caption)
{
    window.SetModuleCaption(caption);
    WarnIfPromotionsInactive();
    auto *connection = new TfwConnection(&window);
    connection->Open();
    window.SetReport(new TqrPromotionListing(kind, connection, &window));
}

} // namespace

void TkvVE084::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    bindListing(*this, TqrPromotionListing::Kind::ByPromotion, QStringLiteral("Listado de Promociones de Ventas"));
}

void TkvVE085::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    bindListing(*this, TqrPromotionListing::Kind::ByProduct, QStringLiteral("Listado de Productos en Promoción"));
}

void TkvVE086::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    bindListing(*this, TqrPromotionListing::Kind::ByCustomer, QStringLiteral("Listado de Clientes con Promociones"));
}

void RegisterPromotionWindows()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvVE084>(QStringLiteral("TkvVE084"), menu("VE084"));
    RegisterModuleClass<TkvVE085>(QStringLiteral("TkvVE085"), menu("VE085"));
    RegisterModuleClass<TkvVE086>(QStringLiteral("TkvVE086"), menu("VE086"));
}

} // namespace talvo::customers
