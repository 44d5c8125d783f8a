/*
 * Sets up the page that prints package labels: the base class's creation runs first, then the
 * caption and the report are put in.
 */
#include "sales/ui/kvVE303E.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "sales/DeliveryNoteLabelReports.h"

namespace talvo::sales {

void TkvVE303E::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas Embalajes"));
    SetReport(reports::TfwQueryPageReport::Create<TqrEmbalajesEtiquetas>(nullptr, SessionConnection, SessionContext()));
}

} // namespace talvo::sales
