#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Whole-database backup and restore with the server's own client programs
// (pg_dump's custom archive, pg_restore). The archive is written and read on
// this workstation. The password reaches the programs only through their
// environment, never their arguments.
namespace talvo::sql {

struct ServerAddress;

// The client program `tool` of the server version the embedded server runs
// (LocalServer::binDir), else the one on the PATH; empty when there is none.
QString serverToolPath(const QString &tool);

// Writes `database` to `file` (replaced when present) as a custom archive.
// Throws std::runtime_error with the program's own message on failure; a
// failed backup leaves no half-written file in place of an older one.
void dumpDatabase(const ServerAddress &server, const QString &database, const QString &file);

// The archive's table of contents; throws when `file` is not an archive.
QString archiveContents(const QString &file);

// Restores `file` over `database`: into a new database first, and only when
// that succeeded the old one is dropped (refused while other sessions use it)
// and the new one takes its name. Any failure drops the new database and
// leaves the old one as it was. Throws std::runtime_error with the message.
void restoreDatabase(const ServerAddress &server, const QString &database, const QString &file);

// Sees the program and arguments of every tool run (tests check that no
// secret is among them); empty: none.
void setServerToolObserver(std::function<void(const QString &program, const QStringList &arguments)> observer);

} // namespace talvo::sql
