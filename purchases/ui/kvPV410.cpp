/*
 * Builds the purchase invoice report on the session connection and hands it over to the report
 * window; the caption is set first because the document title is read from it.
 */
#include "purchases/ui/kvPV410.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "purchases/kvPV410.h"

namespace talvo::purchases {

void TkvPV410::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Factura de Compra"));
    auto report = reports::TfwQueryPageReport::Create<TqrFacturasCompras>(nullptr, SessionConnection, SessionContext());
    report->SetDocumentTitle(ModuleCaption());
    report->Ask = WindowAsk();
    SetReport(std::move(report));
}

} // namespace talvo::purchases
