/*
 * Refuses invalid identifiers by throwing; the component check lets an empty name pass, the
 * identifier check does not.
 */
#include "framework/data/fwComponentName.h"

namespace talvo {

void CheckIdentName(const QString &name)
{
    if (!IsValidIdent(name))
        throw EComponentError(QStringLiteral("''%1'' no es un nombre de Componente válido").arg(name));
}

void CheckComponentName(const QString &name)
{
    if (!name.isEmpty())
        CheckIdentName(name);
}

} // namespace talvo
