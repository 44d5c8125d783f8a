#include "framework/data/fwComponentName.h"

namespace talvo {

EComponentError::EComponentError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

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
