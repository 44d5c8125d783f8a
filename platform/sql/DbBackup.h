#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QSqlDatabase;

// Whole-database backup and restore with the server's own client programs
// (pg_dump's custom archive, pg_restore). The archive is written and read on
// this workstation. The password reaches the programs only through their
// environment, never their arguments.
namespace talvo::sql {

struct ServerAddress;

// The client program `tool` of the server version the embedded server runs
// (LocalServer::binDir), else the one on the PATH; empty when there is none.
QString serverToolPath(const QString &tool);

// Writes `database` to `file` (replaced when present) as a custom archive,
// readable by its owner only (0600), also while pg_dump is writing it.
// Throws std::runtime_error with the program's own message on failure; a
// failed backup leaves no half-written file in place of an older one.
void dumpDatabase(const ServerAddress &server, const QString &database, const QString &file);

// The archive's table of contents; throws when `file` is not an archive.
QString archiveContents(const QString &file);

// What a restore checks in the database it made before that replaces the
// old one, on a connection of the role that loaded the archive: the refusal
// the user reads, empty when the database will do.
using RestoreCheck = std::function<QString(QSqlDatabase &restored)>;

// Restores `file` over `database`: into a new database first, loaded by a
// role that is not a superuser (the login when it is none, else
// LocalServer::restoreUser()), then checked; only when that succeeded the
// old one is dropped (refused while other sessions use it) and the new one,
// given to the old one's owner, takes its name. Any failure drops the new
// database and leaves the old one as it was. Throws std::runtime_error with
// the message.
void restoreDatabase(
    const ServerAddress &server, const QString &database, const QString &file, const RestoreCheck &check = {});

// Sees the program and arguments of every tool run (tests check that no
// secret is among them); empty: none.
void setServerToolObserver(std::function<void(const QString &program, const QStringList &arguments)> observer);

} // namespace talvo::sql
