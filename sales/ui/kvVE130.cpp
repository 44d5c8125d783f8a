/*
 * Sets up the window that prints quotes by filter: it creates the quotes report on the session's
 * connection and moves its ownership into the base window.
 */
#include "sales/ui/kvVE130.h"

#include "framework/data/fwDB.h"
#include "sales/kvVE130.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

void TkvVE130::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Impresión Presupuestos"));
    auto report
        = reports::TfwQueryPageReport::Create<TqrPresupuestosVentas>(nullptr, SessionConnection, SessionContext());
    SetReport(std::move(report));
}

} // namespace talvo::sales
