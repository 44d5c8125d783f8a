#include "sales/ui/kvVE202E.h"

#include "framework/data/fwContext.h"
#include "sales/DeliveryNoteLabelReports.h"

namespace talvo::sales {

void TkvVE202E::mfOnCreate()
{
    TfwModulePageLabels::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas Líneas"));
    // The printer is the report's own option.
    AskPrinter = false;
    SetReport(reports::TfwQueryPageReport::Create<kvVE202E::TqrLiniaEtiquetas>(SessionContext()));
}

} // namespace talvo::sales
