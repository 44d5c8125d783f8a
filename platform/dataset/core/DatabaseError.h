#pragma once

#include <QString>
#include <stdexcept>

namespace talvo::dataset {

// The data-set layer's error: what a caller shows the user. Framework errors
// (data components, fields) derive from it.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A silent stop: the operation ends without a message (the caller shows nothing).
class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace talvo::dataset
