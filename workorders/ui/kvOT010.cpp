/*
 * Creates the work-order report, sets its document class and hands it to a report window. The base
 * window is set up before the report is bound, and the totals window runs the whole listing setup
 * and then replaces only the caption.
 */
#include "workorders/ui/kvOT010.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT010.h"

namespace talvo::workorders {

kvOT010::TqrOTOrden *BindWorkOrderListing(reports::TfwModuleLinesReport &window, const QString &caption, int clase)
{
    window.SetModuleCaption(caption);
    auto *report = new kvOT010::TqrOTOrden(SessionConnection, SessionContext(), &window);
    report->SetClass(clase);
    window.SetReport(report);
    return report;
}

void TkvOT010::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    m_report = BindWorkOrderListing(*this, QStringLiteral("Listado Ordenes de Trabajo"));
}

void TkvOT010Totales::mfOnCreate()
{
    TkvOT010::mfOnCreate();
    SetModuleCaption(QStringLiteral("Totales Orden de Trabajo"));
}

} // namespace talvo::workorders
