/*
 * Sets up the delivery note print page, whose report takes its copy count from the active
 * company's CopiasAlbaranesVentas before it is handed to the page.
 */
#include "sales/ui/kvVE330.h"

#include "framework/data/fwDB.h"
#include "sales/kvVE330.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

void TkvVE330::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Impresión Albaranes"));
    auto report = reports::TfwQueryPageReport::Create<TqrAlbaranesVentas>(nullptr, SessionConnection, SessionContext());
    report->SetCopies(quint8(kvRegistroEmpresaActiva().CopiasAlbaranesVentas));
    SetReport(std::move(report));
}

} // namespace talvo::sales
