/*
 * Creation runs the base report form's steps first, then sets the caption and hands over a report
 * built on the session context.
 */
#include "rental/ui/kvAL205.h"

#include "framework/data/fwContext.h"
#include "rental/RentalReports.h"

namespace talvo::rental {

TkvAL205::TkvAL205(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleLinesReport(owner, embedded, master)
{
}

void TkvAL205::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Presupuestos Alquiler"));
    SetReport(new TqrALPresupuestos(SessionContext(), this));
}

} // namespace talvo::rental
