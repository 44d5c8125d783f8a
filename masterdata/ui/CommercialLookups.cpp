#include "masterdata/ui/CommercialLookups.h"

#include <QMenu>

#include "framework/forms/ui/fwGridEditor.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmBancos.h"
#include "masterdata/dmCentrosAdministrativos.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/dmVendedores.h"

namespace talvo {

void RegisterCommercialLookups()
{
    for (const QMetaObject *m :
        {&TluBancos::staticMetaObject, &TluFormasPago::staticMetaObject, &TluTiposEfecto::staticMetaObject,
            &TluVendedores::staticMetaObject, &TluComisionesGrupos::staticMetaObject, &TluAlmacenes::staticMetaObject,
            &TluCentrosAdministrativos::staticMetaObject, &TluProyectos::staticMetaObject}) {
        RegisterLookUpListClass(QString::fromLatin1(m->className()).section(QStringLiteral("::"), -1), m);
    }
}

} // namespace talvo
