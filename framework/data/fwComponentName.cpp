#include "framework/data/fwComponentName.h"

namespace talvo {

EComponentError::EComponentError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

bool IsValidIdent(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

void CheckComponentName(const QString &name)
{
    if (!name.isEmpty() && !IsValidIdent(name))
        throw EComponentError(QStringLiteral("''%1'' no es un nombre de Componente válido").arg(name));
}

} // namespace talvo
