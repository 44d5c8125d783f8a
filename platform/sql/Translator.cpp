#include "platform/sql/Translator.h"

namespace talvo::sql {

TranslationError::TranslationError(const QString &construct, const QString &statement)
    : std::runtime_error(QStringLiteral("No se puede traducir %1 en: %2").arg(construct, statement).toStdString())
    , m_construct(construct)
    , m_statement(statement)
{
}

Translation translateUncached(const QString &tsql)
{
    return Translation {tsql, {}, 1};
}

Translation translate(const QString &tsql)
{
    return translateUncached(tsql);
}

void clearTranslationCache()
{
}

} // namespace talvo::sql
