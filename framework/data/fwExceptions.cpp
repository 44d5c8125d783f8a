/*
 * Builds the data layer's errors: RaiseStop and Abort throw, while forObject and forKey only
 * return an error for the caller to throw.
 */
#include "framework/data/fwExceptions.h"

#include <QStringList>

namespace talvo {

void RaiseStop(const QString &message)
{
    throw EStop(message);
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
    // One arg call fills both places in a single pass, so a key value containing "%2" stays as it
    // is.
    return EfwDCRecordNotFound(QStringLiteral("La clave \"%1\" no existe en la tabla \"%2\".")
                                   .arg(parts.join(QStringLiteral("; ")), tableCaption));
}

} // namespace talvo
