/*
 * Opens the page reports for receipts and cheques, each window creating its report on the
 * session's context. Only the remittance receipts window adds a filter of its own.
 */
#include "treasury/ui/kvCA621.h"

#include "framework/data/fwContext.h"
#include "framework/util/fwClass.h"
#include "treasury/RemittanceReports.h"

namespace talvo {

void TkvCA621::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Impimir Recibos"));
    SetReport(reports::TfwQueryPageReport::Create<TqrEdicionRecibos>(SessionContext(), nullptr));
}

void TkvCA630C::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Remesas Impimir Recibos"));
    SetReport(reports::TfwQueryPageReport::Create<TqrEdicionRecibos>(SessionContext(), nullptr));
}

void TkvCA630C::BeforeShowModule()
{
    TfwModulePageReport::BeforeShowModule();
    // Read here and not in mfOnCreate, since the opener can set NumeroRemesa only once the window
    // exists. An empty number adds no filter.
    if (!NumeroRemesa.isEmpty())
        GetPresetFilters()->Add(QStringLiteral("Efectos"), QStringLiteral("Remesa"), NumeroRemesa);
}

void TkvCA340E::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Impresión Cheques/Pagares"));
    SetReport(reports::TfwQueryPageReport::Create<TqrCheques>(SessionContext(), nullptr));
}

} // namespace talvo
