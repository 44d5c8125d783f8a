#pragma once

#include "platform/core/Currency.h"

#include <QString>

namespace talvo::testsupport {

// Money written as text in test tables ("12,34" or "12.34"), exact.
inline Currency C(const char *text)
{
    return Currency::parse(QString::fromUtf8(text));
}

} // namespace talvo::testsupport
