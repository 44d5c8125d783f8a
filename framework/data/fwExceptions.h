#pragma once

#include <QString>
#include <QVariant>
#include <exception>
#include <stdexcept>

namespace talvo {

// Base of the program's own exceptions: a Spanish message for the user.
class EfwBaseError : public std::runtime_error {
public:
    explicit EfwBaseError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A business error shown as a plain message and never logged.
class EfwException : public EfwBaseError {
public:
    using EfwBaseError::EfwBaseError;
};

// Stops an operation with a message to the user; never logged.
class EStop : public EfwBaseError {
public:
    using EfwBaseError::EfwBaseError;
};

[[noreturn]] void RaiseStop(const QString &message);

// Leaves an operation silently: nothing is shown or logged.
class EAbort : public std::exception {
public:
    const char *what() const noexcept override;
};

[[noreturn]] void Abort();

// Database errors raised by the framework itself (the server's own errors
// are talvo::sql::SqlError); the error handler explains both kinds alike.
class EDatabaseError : public EfwBaseError {
public:
    using EfwBaseError::EfwBaseError;
};

// Error of a data component; the text names the class of the object.
class EfwDCError : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
    // text + " (Objeto:" + className + ")"
    static EfwDCError forObject(const QString &text, const QString &className);
};

// A key looked up by a data component does not exist.
class EfwDCRecordNotFound : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
    // "La clave "<values joined by "; ">" no existe en la tabla "<caption>"."
    static EfwDCRecordNotFound forKey(const QVariantList &keyValues, const QString &tableCaption);
};

} // namespace talvo
