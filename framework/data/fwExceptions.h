#pragma once

#include <QString>
#include <QVariant>
#include <exception>

#include "framework/util/fwException.h"
#include "platform/dataset/core/DatabaseError.h"

namespace talvo {

// Stops an operation with a message to the user; never logged.
class EStop : public MessageError {
public:
    using MessageError::MessageError;
};

[[noreturn]] void RaiseStop(const QString &message);

// Leaves an operation silently: nothing is shown or logged.
using EAbort = dataset::Abort;
[[noreturn]] void Abort();

// Error of a data component; a database error, so the error handler treats it
// like the server's own.
class EfwDCError : public dataset::DatabaseError {
public:
    using dataset::DatabaseError::DatabaseError;
    // text + " (Objeto:" + className + ")"
    static EfwDCError forObject(const QString &text, const QString &className);
};

// A key looked up by a data component does not exist.
class EfwDCRecordNotFound : public dataset::DatabaseError {
public:
    using dataset::DatabaseError::DatabaseError;
    // La clave "<values joined by "; ">" no existe en la tabla "<caption>".
    static EfwDCRecordNotFound forKey(const QVariantList &keyValues, const QString &tableCaption);
};

} // namespace talvo
