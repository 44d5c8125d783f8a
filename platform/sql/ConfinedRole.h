#pragma once

#include <QString>

class QSqlDatabase;

// The database roles of the program. Its sessions log in as a role that owns
// the database and is no superuser; a superuser only creates databases and
// roles. Users' own SQL (customer reports) runs under the confined role: no
// login, member of no role, owning nothing but the one function that runs a
// statement for it, reading every table of the program but
// Usuarios.Password. Its runs are read-only, one statement each (see the
// data set's confined open).
namespace talvo::sql {

// "talvo_report", one for the whole server.
QString confinedRoleName();
// The function a confined run calls with its statement: SECURITY DEFINER of
// the confined role, so that nothing inside it may change the role back.
QString confinedRunFunction();

// The superuser's part, for the whole server (the embedded one): creates the
// login role `owner` when missing (no superuser, no other rights; made one
// again when it was), the confined role when missing, and makes `owner` a
// member of the confined role. Throws std::runtime_error with the server's
// text.
void createProgramRoles(QSqlDatabase &superuser, const QString &owner);

// True when the connected database is ready for this session's confined
// runs: the confined role exists, the session may take it, it is no
// superuser, may not log in, belongs to no role, owns no table and no
// function but its run function, and reads the program's tables but not
// Usuarios.Password. Runs inside the caller's transaction, if any.
bool confinedRoleReady(QSqlDatabase &db);
// Makes the connected database ready, in a transaction of its own (none may
// be open): the role (created when missing, which takes the right to create
// roles), its membership, its reading rights (also over the tables this
// session creates later) and its run function. Throws std::runtime_error
// with the server's text when the session may not.
void prepareConfinedRole(QSqlDatabase &db);
// The Spanish text of a database the confined role cannot be prepared in:
// what the server's administrator must do, then the server's reason.
QString confinedRoleMissingText(const QString &login, const QString &reason);

// Hands what the superuser owns in the connected database (its tables,
// views, sequences, functions, operators, types and collations, and the
// database itself) over to `owner`: databases made before the program's
// sessions stopped logging in as the superuser. Run as the superuser.
void handOverDatabase(QSqlDatabase &superuser, const QString &owner);

} // namespace talvo::sql
