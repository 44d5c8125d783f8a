#pragma once

#include <QString>

namespace talvo::ecommerce {

// A program text as the shop's mandatory text columns take it: a missing
// text (NULL in the program) is written as an empty one, never as NULL.
inline QString ShopText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace talvo::ecommerce
