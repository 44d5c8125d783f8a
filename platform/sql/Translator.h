#pragma once

#include <QString>

#include "platform/sql/Translation.h"
#include "platform/sql/TranslationError.h"

namespace talvo::sql {

// Translates `tsql`; each text is translated once and then served from a
// process-wide cache (thread-safe). Throws TranslationError.
Translation translate(const QString &tsql);
// The same without the cache (tools, benchmarks).
Translation translateUncached(const QString &tsql);
// Empties the cache (tests, benchmarks).
void clearTranslationCache();

} // namespace talvo::sql
