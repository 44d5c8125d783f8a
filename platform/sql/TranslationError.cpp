/*
 * Composes the Spanish message once, at construction, and keeps both its parts separately.
 */
#include "platform/sql/TranslationError.h"

namespace talvo::sql {

// what() yields UTF-8, the encoding toStdString() produces.
TranslationError::TranslationError(const QString &construct, const QString &statement)
    : std::runtime_error(
        QString(QStringLiteral("No se puede traducir ") + construct + QStringLiteral(" en: ") + statement)
            .toStdString())
    , m_construct(construct)
    , m_statement(statement)
{
}

} // namespace talvo::sql
