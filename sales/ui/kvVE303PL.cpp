/*
 * Sets up the packing list page after the base class's creation; the report is configured before
 * SetReport, because std::move gives it away there.
 */
#include "sales/ui/kvVE303PL.h"

#include "framework/data/fwDB.h"
#include "sales/PackingListReport.h"

namespace talvo::sales {

void TkvVE303PL::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Impresión Packing List"));
    auto report = reports::TfwQueryPageReport::Create<TqrPackingListBase>(nullptr, SessionConnection, SessionContext());
    // "Copias" 0 prints each customer's count.
    report->SetCopies(0);
    SetReport(std::move(report));
}

} // namespace talvo::sales
