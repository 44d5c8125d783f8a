#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace talvo {

// An error that carries the text the user sees, kept as it stands.
class MessageError : public std::exception {
public:
    explicit MessageError(const QString &message)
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
