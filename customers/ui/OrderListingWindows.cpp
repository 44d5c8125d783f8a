/*
 * Sets up the quote, order, route and lead-time windows and registers them by class name. Each
 * mfOnCreate() runs the base step first and then calls bindOrderListing(), which sets the caption,
 * opens a connection and installs the report.
 */
#include "customers/ui/OrderListingWindows.h"

#include "framework/data/fwContext.h"
#include "customers/OrderListings.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "sales/SalesTexts.h"

namespace talvo::customers {

namespace {

// Each listing on a connection of its own.
template<class Report> Report *bindOrderListing(reports::TfwModuleLinesReport &window, const QString &caption)
{
    window.SetModuleCaption(caption);
    auto *connection = new TfwConnection(&window);
    connection->Open();
    auto *report = new Report(connection, SessionContext(), &window);
    window.SetReport(report);
    // Returned with its concrete type, so that the caller can still set what only that report
    // class offers, such as the document kind.
    return report;
}

} // namespace

void TkvVE120::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    // Quotes and orders use the same report class from kvVE220; the kind set here is what makes
    // this window list quotes instead of orders.
    bindOrderListing<kvVE220::TqrDocumentosVentas>(*this, QStringLiteral("Lista de Presupuestos"))
        ->SetDocumentKind(sales::sdkQuote);
}

void TkvVE220::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    bindOrderListing<kvVE220::TqrDocumentosVentas>(*this, QStringLiteral("Lista de Pedidos"))
        ->SetDocumentKind(sales::sdkOrder);
}

void TkvVE260::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    bindOrderListing<kvVE260::TqrPrepararPedidos>(*this, QStringLiteral("Lista Reparto"))
        ->SetDocumentKind(sales::sdkOrder);
}

void TkvVE295::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    // This report is given no document kind, so the returned pointer is not used.
    bindOrderListing<kvVE295::TqrAnalisis>(*this, QStringLiteral("Analisis Plazos Entrega"));
}

void RegisterOrderListingWindows()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvVE120>(QStringLiteral("TkvVE120"), menu("VE120"));
    RegisterModuleClass<TkvVE220>(QStringLiteral("TkvVE220"), menu("VE220"));
    RegisterModuleClass<TkvVE260>(QStringLiteral("TkvVE260"), menu("VE260"));
    RegisterModuleClass<TkvVE295>(QStringLiteral("TkvVE295"), menu("VE295"));
}

} // namespace talvo::customers
