/*
 * Sets up the report window for machine plans with a TqrPlanificacionMaquinas built on the
 * session's connection and context.
 */
#include "manufacturing/ui/kvPR576I.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "manufacturing/kvPR576I.h"

namespace talvo {

void TkvPR576I::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Planificación Máquinas"));
    SetReport(new TqrPlanificacionMaquinas(SessionConnection, SessionContext(), this));
}

} // namespace talvo
