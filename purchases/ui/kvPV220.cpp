/*
 * Both windows are the same listing with another caption and document kind: each runs the base
 * creation and then has bindListing attach a report on the session connection.
 */
#include "purchases/ui/kvPV220.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "purchases/PurchaseDocumentComponents.h"
#include "purchases/kvPV220.h"

namespace talvo::purchases {

namespace {

void bindListing(reports::TfwModuleLinesReport &window, const QString &caption, int kind)
{
    window.SetModuleCaption(caption);
    auto *report = new TqrDocumentosCompras(SessionConnection, SessionContext(), &window);
    // The kind is set before the report reaches the window, which therefore does not receive one
    // without it.
    report->SetDocumentType(kind);
    window.SetReport(report);
}

} // namespace

void TkvPV220::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    bindListing(*this, QStringLiteral("Lista Pedidos Compra"), pdkOrder);
}

void TkvPV120::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    bindListing(*this, QStringLiteral("Listado Presupuestos Compra"), pdkQuote);
}

} // namespace talvo::purchases
