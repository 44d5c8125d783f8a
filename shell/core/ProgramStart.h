#pragma once

#include <QString>
#include <functional>

#include "platform/sql/DbScript.h"
#include "shell/core/fwBDScript.h"

// What the program needs before its main window: the installation's
// connection settings and a database that is safe to open.
namespace talvo {

// The key the connection settings live under, whatever database the
// command line names.
QString InstallationKey();

struct InstallationSettings {
    QString serverName; // empty or "(local)": the embedded server
    QString userId;
    QString password; // in memory only
};

// `ServerName` and `DabaBaseUserID` as text (a hand-written "host,port" is
// not a list), and the password: `InitialKey` deciphered with the key of
// this operating-system user, else the installation's DefaultDBPassword.
InstallationSettings ReadInstallationSettings(const QString &installationKey);

bool IsEmbeddedServer(const QString &serverName);

// The start-up's rule for the program's database: created when missing; a
// database whose creation was cut short is reported and re-created only
// after the user confirms, never opened. True when the database may be
// opened.
bool PrepareProgramDatabase(const sql::ServerAddress &server, const QString &database, const QString &scriptPath,
    const sql::BatchHook &afterBatch = {}, const std::function<bool()> &cancelRequested = {});

} // namespace talvo
