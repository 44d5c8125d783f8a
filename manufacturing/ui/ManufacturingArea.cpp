#include "manufacturing/ui/ManufacturingArea.h"

#include <QMenu>

#include "framework/forms/ui/fwGridEditor.h"
#include "manufacturing/dmProduccionMaquinas.h"

namespace talvo::manufacturing {

void RegisterArea()
{
    // Sections and the machine-planning masters.
    RegisterLookUpListClass(QStringLiteral("TluSecciones"), &TluSecciones::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluProduccionMaquinas"), &TluProduccionMaquinas::staticMetaObject);
    RegisterLookUpListClass(QStringLiteral("TluProduccionIncidencias"), &TluProduccionIncidencias::staticMetaObject);
}

} // namespace talvo::manufacturing
