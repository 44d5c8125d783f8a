/*
 * Defines two listings on one shared binding: each runs the report's set-up, then binds its own
 * title and document class.
 */
#include "workorders/ui/kvOT007.h"

#include "workorders/dmOT.h"
#include "workorders/ui/kvOT010.h"

namespace talvo::workorders {

void TkvOT007::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    BindWorkOrderListing(*this, QStringLiteral("Listado Citas (OT)"), otcCita);
}

void TkvOT017::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    BindWorkOrderListing(*this, QStringLiteral("Listado Presupuestos (OT)"), otcPresupuesto);
}

} // namespace talvo::workorders
