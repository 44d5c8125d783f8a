#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// How a connection to a database server over the network proves who the
// server is and keeps the traffic private: libpq's TLS modes, the file of the
// certificate authority (CA) that signed the server's certificate, and SCRAM
// channel binding. A server reached through its socket folder uses none of it.
namespace talvo::sql {

// libpq's sslmode values, strongest first. Only VerifyFull checks both the
// certificate's authority and that it was made out to the name connected to.
enum class TlsMode { VerifyFull, VerifyCa, Require, Prefer, Allow, Disable };

struct TlsSettings {
    TlsMode mode = TlsMode::VerifyFull;
    QString caFile; // PEM; empty: defaultCaFile()
    bool operator==(const TlsSettings &) const = default;
};

// "verify-full", "verify-ca", "require", "prefer", "allow", "disable" in any
// case, blanks around ignored; nothing for any other text.
std::optional<TlsMode> tlsModeFromName(const QString &name);
QString tlsModeName(TlsMode mode);
// ~/.postgresql/root.crt, where PostgreSQL's own clients look too.
QString defaultCaFile();
// The CA file a connection with these settings checks the server against.
QString effectiveCaFile(const TlsSettings &tls);
// A host written as a folder (starting with '/') is a Unix socket.
bool isSocketFolder(const QString &host);

// The libpq keywords for a connection to `host`, as Qt's PostgreSQL driver
// takes them (key=value, values quoted): none for a socket folder, nor for an
// empty host (the client library's own default: the local socket); otherwise
// sslmode, the CA file when the certificate is checked, and
// channel_binding=require when a password is handed over on a connection
// that must be encrypted. Throws std::runtime_error with a Spanish text when
// the CA file's name cannot be passed on (the driver turns ';' into a blank).
QStringList tlsConnectOptions(const QString &host, const TlsSettings &tls, bool withPassword);

} // namespace talvo::sql
