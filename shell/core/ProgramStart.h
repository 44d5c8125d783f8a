#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/sql/DbScript.h"
#include "framework/data/fwRuleNotes.h"
#include "shell/core/fwBDScript.h"

// What the program needs before its main window: the command line, the
// installation's connection settings and a database that is safe to open.
namespace talvo {

// The key the connection settings live under, whatever database the
// command line names.
QString InstallationKey();

// The command line: the last argument not starting with "/" names the
// database; any argument starting with "/S" (any case) is service mode.
struct CommandLine {
    QString database; // empty: none named
    bool serviceMode = false;
};
CommandLine ParseCommandLine(const QStringList &arguments); // without the program itself

struct InstallationSettings {
    QString serverName; // empty or "(local)": the embedded server
    QString userId;
    QString password; // in memory only
    sql::TlsSettings tls; // ServerSSLMode (any other text: verify-full), ServerCAFile
    int lastCompany = 1; // EmpresaActiva
    QString lastLogin = QStringLiteral("Admin"); // UsuarioActivo
};

// `ServerName` and `DabaBaseUserID` as text (a hand-written "host,port" is
// not a list), `ServerSSLMode` and `ServerCAFile`, the password (the keyring's, else `InitialKey` deciphered with
// the key of this operating-system user, else the older
// `DabaBaseUserPassword`, else the installation's DefaultDBPassword),
// `EmpresaActiva` and `UsuarioActivo`.
InstallationSettings ReadInstallationSettings(const QString &installationKey);
// What the server dialog stores, in this order: `ServerName`, the password
// and `DabaBaseUserID`.
void StoreServerSettings(
    const QString &installationKey, const QString &serverName, const QString &password, const QString &userId);

// The database password at rest. In the desktop keyring when one answers;
// otherwise sealed (AES-256-GCM, bound to the installation and the
// operating-system user) as `InitialKey` in the owner-only settings file,
// under a random key kept apart in InstallationSecretKeyFile(). The older
// form of `InitialKey` (a cipher keyed by the user name and a setting's text,
// which only hides the value) is still read; the next store replaces it.
QString ReadStoredPassword(const QString &installationKey, const QString &osUserName);
// Raises EfwException when the key file cannot be made or read safely.
void StorePassword(const QString &installationKey, const QString &osUserName, const QString &password);
// "TALVOSQL.key" beside the settings file: 32 random bytes, owner-only.
QString InstallationSecretKeyFile();
// The key of that file, made on first use when `create`; empty otherwise.
QByteArray InstallationSecretKey(bool create);
// Whether the keyring is tried (on by default when a desktop session bus is
// there); returns the previous setting.
bool SetKeyringEnabled(bool on);
QString OperatingSystemUser();

bool IsEmbeddedServer(const QString &serverName);

// The start-up's rule for the program's database: created when missing; a
// database whose creation was cut short is reported and re-created only
// after the user confirms through `ask`, never opened. True when the
// database may be opened.
bool PrepareProgramDatabase(const sql::ServerAddress &server, const QString &database, const QString &scriptPath,
    const TfwAsk &ask, const sql::BatchHook &afterBatch = {}, const std::function<bool()> &cancelRequested = {});

} // namespace talvo
