/*
 * Sets up the delivery-note listing windows and registers them by class name. Each mfOnCreate()
 * runs the base step first, then sets the caption and hands the window a report. TkvVE320 reports
 * over the session's connection, while the other three go through bindOwnConnection().
 */
#include "customers/ui/DeliveryNoteListingWindows.h"

#include "framework/data/fwContext.h"
#include "customers/DeliveryNoteListings.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::customers {

namespace {

// Shared by TkvVE323 and TkvVE323E, which differ in their report class and not in their caption.
const QString kLotCostCaption = QStringLiteral("Listado Albaranes Ventas (con Coste Lotes)");

// Each of these lists on a connection of its own.
template<class Report> void bindOwnConnection(reports::TfwModuleLinesReport &window, const QString &caption)
{
    window.SetModuleCaption(caption);
    auto *connection = new TfwConnection(&window);
    // Opened before the report is built on it, so the report's constructor gets a connection that
    // has already been opened.
    connection->Open();
    window.SetReport(new Report(connection, SessionContext(), &window));
}

} // namespace

void TkvVE320::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Albaranes Ventas"));
    SetReport(new kvVE320::TqrAlbaranesVentas(SessionConnection, SessionContext(), this));
}

void TkvVE321::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    // The report classes share the name TqrAlbaranesVentas, so the namespace in front decides
    // which listing is bound.
    bindOwnConnection<kvVE321::TqrAlbaranesVentas>(*this, QStringLiteral("Listado de Caja"));
}

void TkvVE323::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    bindOwnConnection<kvVE323::TqrAlbaranesVentas>(*this, kLotCostCaption);
}

void TkvVE323E::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    bindOwnConnection<kvVE323E::TqrAlbaranesVentas>(*this, kLotCostCaption);
}

void RegisterDeliveryNoteListingWindows()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvVE320>(QStringLiteral("TkvVE320"), menu("VE320"));
    // The cash list has no menu entry: whoever may list the notes may list it.
    RegisterModuleClass<TkvVE321>(QStringLiteral("TkvVE321"), menu("VE320"));
    RegisterModuleClass<TkvVE323>(QStringLiteral("TkvVE323"), menu("VE323"));
    RegisterModuleClass<TkvVE323E>(QStringLiteral("TkvVE323E"), menu("VE323E"));
}

} // namespace talvo::customers
