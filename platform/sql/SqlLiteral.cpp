/*
 * Doubles inner single quotes but leaves backslashes, which the server must read literally.
 */
#include "platform/sql/SqlLiteral.h"

namespace talvo::sql {

QString quotedString(const QString &text)
{
    QString s = text;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

} // namespace talvo::sql
