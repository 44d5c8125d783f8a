#pragma once

#include <QString>

#include <exception>
#include <functional>

#include "framework/data/fwExceptions.h"

namespace talvo::test {

// What an action stopped with: the message of its refusal or error,
// "<abort>" for a silent abort, empty when it went through.
inline QString stopTextOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EAbort &) {
        return QStringLiteral("<abort>");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace talvo::test
