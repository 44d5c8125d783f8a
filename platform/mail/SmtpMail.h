#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/core/MessageError.h"

namespace talvo {

// A mail that could not go: an address refused before the connection, a
// server without TLS, the connection, the server's refusal or a time-out.
// The text is Spanish and never holds the password.
class EMailError : public MessageError {
public:
    using MessageError::MessageError;
};

struct TMailAddress {
    QString Name; // may be empty
    QString Address;
};

// One mail: "multipart/mixed" with one "text/html" part (UTF-8) and one
// part per attached file.
struct TMailMessage {
    TMailAddress From;
    QList<TMailAddress> To;
    QString Subject;
    QString HtmlBody;
    QStringList Attachments; // file paths
};

// The SMTP server. An encrypted connection verifies the server (chain and
// host name) against the system authorities plus `ExtraCAFile`;
// `ImplicitTls` speaks TLS from the start (SMTPS). On a plain port with a
// `User` STARTTLS is required (a server that does not offer it is left
// before anything is sent, user and password included); with no user it is
// used when offered, else the mail goes in the clear.
struct TSmtpServer {
    QString Host;
    int Port = 587;
    QString User; // empty: no authentication
    QString Password;
    bool ImplicitTls = false;
    QString ExtraCAFile;
    // Milliseconds for connecting and for any stretch without progress.
    int Timeout = 60000;
};

// Blocks until the server has taken the mail or raises EMailError.
void SendMail(const TSmtpServer &server, const TMailMessage &message);

// A header text as RFC 2047 encoded words (UTF-8, base64) when it is not
// plain printable ASCII; line breaks never pass.
QByteArray EncodeMailHeaderText(const QString &text);

} // namespace talvo
