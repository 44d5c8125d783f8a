#include "workorders/ui/kvOT025.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT010.h"

namespace talvo::workorders {

void TkvOT025::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico de Ordenes de Trabajo"));
    m_report = new kvOT010::TqrOTOrden(SessionConnection, SessionContext(), this);
    m_report->SetClass(otcOrden);
    SetReport(m_report);
}

} // namespace talvo::workorders
