#include "treasury/ui/kvCA640B.h"

#include "framework/data/fwContext.h"
#include "treasury/RemittanceListings.h"

namespace talvo {

void TkvCA640B::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Remesa Cobros"));
    SetReport(new TqrRemittanceBills(0, SessionContext(), this));
}

void TkvCA340B::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Remesa Pagos"));
    SetReport(new TqrRemittanceBills(1, SessionContext(), this));
}

} // namespace talvo
