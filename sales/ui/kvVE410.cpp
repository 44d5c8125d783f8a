/*
 * Creates the invoice report on the session's connection, sets its questions and copies, and hands
 * it to the page-report form.
 */
#include "sales/ui/kvVE410.h"

#include "framework/data/fwDB.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "sales/kvVE410.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

void TkvVE410::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Impresión Facturas"));
    auto report = reports::TfwQueryPageReport::Create<TqrFacturasVentas>(nullptr, SessionConnection, SessionContext());
    report->Ask = WindowAsk();
    report->SetCopies(quint8(kvRegistroEmpresaActiva().CopiasFacturasVentas));
    // The report is moved away here, so it has to be fully set up before this line.
    SetReport(std::move(report));
}

} // namespace talvo::sales
