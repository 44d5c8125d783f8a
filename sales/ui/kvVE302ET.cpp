#include "sales/ui/kvVE302ET.h"

#include "framework/data/fwContext.h"
#include "sales/DeliveryNoteLabelReports.h"

namespace talvo::sales {

void TkvVE302ET::mfOnCreate()
{
    TfwModulePageLabels::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas Líneas"));
    // The printer is the report's own option.
    AskPrinter = false;
    SetReport(reports::TfwQueryPageReport::Create<kvVE302ET::TqrLiniaEtiquetas>(SessionContext()));
}

} // namespace talvo::sales
