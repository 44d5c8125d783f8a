#include "framework/data/fwExceptions.h"

#include <QStringList>

namespace talvo {

EfwBaseError::EfwBaseError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

void RaiseStop(const QString &message)
{
    throw EStop(message);
}

const char *EAbort::what() const noexcept
{
    return "Operation aborted";
}

void Abort()
{
    throw EAbort();
}

EfwDCError EfwDCError::forObject(const QString &text, const QString &className)
{
    return EfwDCError(text + QStringLiteral(" (Objeto:") + className + u')');
}

EfwDCRecordNotFound EfwDCRecordNotFound::forKey(const QVariantList &keyValues, const QString &tableCaption)
{
    QStringList parts;
    parts.reserve(keyValues.size());
    for (const QVariant &v : keyValues)
        parts << v.toString();
    return EfwDCRecordNotFound(QStringLiteral("La clave \"%1\" no existe en la tabla \"%2\".")
                                   .arg(parts.join(QStringLiteral("; ")), tableCaption));
}

} // namespace talvo
