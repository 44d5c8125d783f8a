#include "workorders/ui/kvOT010.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT010.h"

namespace talvo::workorders {

void TkvOT010::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Ordenes de Trabajo"));
    m_report = new kvOT010::TqrOTOrden(SessionConnection, SessionContext(), this);
    m_report->SetClass(otcOrden);
    SetReport(m_report);
}

void TkvOT010Totales::mfOnCreate()
{
    TkvOT010::mfOnCreate();
    SetModuleCaption(QStringLiteral("Totales Orden de Trabajo"));
}

} // namespace talvo::workorders
