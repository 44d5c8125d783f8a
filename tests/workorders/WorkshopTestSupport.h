#pragma once

#include <QString>
#include <functional>

#include "platform/core/MessageError.h"

namespace talvo::workorders {

// The message of what `step` raises; "<no stop>" when it raises nothing.
inline QString StopText(const std::function<void()> &step)
{
    try {
        step();
    } catch (const MessageError &e) {
        return e.message();
    }
    return QStringLiteral("<no stop>");
}

} // namespace talvo::workorders
