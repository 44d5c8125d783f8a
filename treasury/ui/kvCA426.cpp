#include "treasury/ui/kvCA426.h"

#include "framework/data/fwContext.h"
#include "treasury/kvCA426.h"

namespace talvo::treasury {

void TkvCA426::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cuadre Cartera con Cuentas"));
    SetReport(new TqrCACuadre(SessionContext(), nullptr, this));
}

} // namespace talvo::treasury
