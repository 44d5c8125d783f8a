/*
 * Enters four lookup classes into the form framework's registry in one loop over their
 * meta-objects.
 */
#include "accounting/ui/LedgerBookLookups.h"

#include <QMenu>
#include <QMetaObject>

#include "accounting/dmLDGCentros.h"
#include "accounting/dmLDGModelos.h"
#include "framework/forms/ui/fwGridEditor.h"

namespace talvo::accounting {

void RegisterLedgerBookLookups()
{
    // className() includes the namespaces; keeping what follows the last "::" turns a::b::X into
    // X.
    for (const QMetaObject *m :
        {&TluLDGCentrosDirectos::staticMetaObject, &TluLDGInmovilizadoCategorias::staticMetaObject,
            &TluLDGInformesCab::staticMetaObject, &TluLDGModelosAsientoCab::staticMetaObject})
        RegisterLookUpListClass(QString::fromLatin1(m->className()).section(QStringLiteral("::"), -1), m);
}

} // namespace talvo::accounting
