#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace talvo {

// A business error of the framework: shown to the user as a plain message,
// never logged as a fault.
class EfwException : public std::exception {
public:
    explicit EfwException(const QString &message)
        : m_message(message)
        , m_utf8(message.toUtf8())
    {
    }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace talvo
