/*
 * Gives the page-report window its caption and a report created for the session's context, after
 * the base is set up.
 */
#include "sales/ui/kvVE302DI.h"

#include "framework/data/fwContext.h"
#include "sales/DeliveryNoteLabelReports.h"

namespace talvo::sales {

void TkvVE302DI::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Imprimir Línea"));
    SetReport(reports::TfwQueryPageReport::Create<kvVE302DI::TqrReport>(SessionContext()));
}

} // namespace talvo::sales
