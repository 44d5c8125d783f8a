#pragma once

#include <QString>

namespace talvo::sql {

// `text` as a SQL string literal ('it''s'), written alike in both dialects.
// The one writer of string literals: everything that puts a text into SQL
// as a literal goes through it.
QString quotedString(const QString &text);

} // namespace talvo::sql
