#pragma once

#include <QString>
#include <exception>

#include "platform/core/MessageError.h"

namespace talvo::dataset {

// The data-set layer's error: what a caller shows the user. Framework errors
// (data components, fields) derive from it.
class DatabaseError : public MessageError {
public:
    using MessageError::MessageError;
};

// An update or delete found its row no longer as it was read: another user
// changed or deleted it in between. Handlers recognise it by its type; the
// text is the one the user is shown under the explanation.
class RowNotLocatedError : public DatabaseError {
public:
    RowNotLocatedError();
};

// A field of the data set has no column in the result: typically an older
// schema without a newer column. Callers that have a fallback for older
// schemas recognise it by its type.
class MissingColumnError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// A silent stop: the operation ends without a message (the caller shows nothing).
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

inline RowNotLocatedError::RowNotLocatedError()
    : DatabaseError(
        QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."))
{
}

} // namespace talvo::dataset
