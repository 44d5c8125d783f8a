#pragma once

#include <QString>
#include <QVariant>
#include <exception>

#include "framework/data/util/fwException.h"
#include "platform/dataset/DatabaseError.h"

namespace talvo {

// Stops an operation with a message to the user; never logged.
class EStop : public std::exception {
public:
    explicit EStop(const QString &message);
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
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
