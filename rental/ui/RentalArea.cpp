#include "rental/ui/RentalArea.h"

#include "framework/forms/ui/fwGridEditor.h"
#include "rental/RentalQueries.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/RentalReportWindows.h"

namespace talvo::rental {

void RegisterArea()
{
    // The summaries' regenerations and the contract header of the CRM lists.
    RegisterRentalServices();

    // The lookup lists other windows name by class.
    RegisterLookUpListClass(QStringLiteral("TluALContadores"), &TluALContadores::staticMetaObject);
    RegisterLookUpListClass(
        QStringLiteral("TluALProductosTablaCaracteristicas"), &TluALProductosTablaCaracteristicas::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluALTarifasCategorias"), &TluALTarifasCategorias::staticMetaObject);

    // The finders, listings and reports.
    RegisterRentalReportWindows();
}

} // namespace talvo::rental
