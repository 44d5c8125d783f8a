#pragma once

#include "platform/core/MessageError.h"

namespace talvo {

// A business error of the framework: shown to the user as a plain message,
// never logged as a fault.
class EfwException : public MessageError {
public:
    using MessageError::MessageError;
};

} // namespace talvo
