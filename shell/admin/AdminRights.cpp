/*
 * Stores and reads a user group's rights as two lists of rows: the modules it may run and the
 * companies it may not open, so a missing row forbids in the first and permits in the second. Each
 * save cleans its list in memory, then deletes the group's rows and inserts the new ones in one
 * transaction. Refusing the fixed admin group is left to the callers, since the saves do not test
 * the group name.
 */
#include "shell/admin/AdminRights.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwTransaction.h"

#include <QSet>

namespace talvo {

namespace {

// Runs `work` in a transaction of its own, rolled back when it throws: the
// caller's handler reports the error and the rows stay as they were.
template<class Work> void RunAdminTransaction(TfwConnection *connection, Work &&work)
{
    TfwTransaction transaction(*connection);
    work();
    transaction.Commit();
}

} // namespace

QString AdminModuleRightsRefusal()
{
    return QStringLiteral("No es posible modificar los permisos del grupo \"admin\" ya que siempre tiene acceso a "
                          "todas las areas de la aplicación.");
}

QString AdminCompanyAccessRefusal()
{
    return QStringLiteral(
        "No es posible modificar los permisos del grupo \"admin\" ya que siempre tiene acceso a todas las Empresas");
}

void SaveGroupModuleRights(TfwConnection *connection, const QString &group, const QStringList &codes)
{
    // " ve413", "VE413" and "" give the single code VE413, in the order of first appearance. The
    // cleaning comes first, so the transaction is open only while its statements run.
    QStringList unique;
    QSet<QString> seen;
    for (const QString &c : codes) {
        const QString code = c.trimmed().toUpper();
        if (code.isEmpty() || seen.contains(code))
            continue;
        seen.insert(code);
        unique << code;
    }
    // An empty list still runs the DELETE, which leaves the group without module rows.
    RunAdminTransaction(connection, [&] {
        TfwDBCommand cmd;
        cmd.SetDBConnection(connection);
        cmd.SetCommandText(QStringLiteral("DELETE FROM UsuariosGruposPermisos WHERE Grupo = :@Grupo"));
        cmd.Execute({{QStringLiteral("@Grupo"), group}});
        cmd.SetCommandText(QStringLiteral(
            "INSERT INTO UsuariosGruposPermisos (Grupo, Modulo, Permiso) VALUES (:@Grupo, :@Modulo, 1)"));
        for (const QString &code : unique)
            cmd.Execute({{QStringLiteral("@Grupo"), group}, {QStringLiteral("@Modulo"), code}});
    });
}

QStringList ReadGroupModuleRights(TfwConnection *connection, const QString &group)
{
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SetSQLText(QStringLiteral("SELECT Modulo FROM UsuariosGruposPermisos WHERE Grupo = :@Grupo ORDER BY Modulo"));
    // The statement has a single marker, so its parameter is taken by position; a marker added
    // before it would shift the index.
    q.Params().value(0)->setValue(group);
    q.Open();
    QStringList out;
    for (; !q.Eof(); q.Next())
        out << q.FieldByName(QStringLiteral("Modulo"))->AsString().trimmed().toUpper();
    return out;
}

void SaveGroupCompanyExclusions(TfwConnection *connection, const QString &group, const QList<int> &companies)
{
    // 3, 1, 3 becomes 3, 1. Numbers need no normalising, unlike the module codes.
    QList<int> unique;
    for (int c : companies) {
        if (!unique.contains(c))
            unique << c;
    }
    RunAdminTransaction(connection, [&] {
        TfwDBCommand cmd;
        cmd.SetDBConnection(connection);
        cmd.SetCommandText(QStringLiteral("DELETE FROM UsuariosGruposEmpresa WHERE Grupo = :@Grupo"));
        cmd.Execute({{QStringLiteral("@Grupo"), group}});
        cmd.SetCommandText(
            QStringLiteral("INSERT INTO UsuariosGruposEmpresa (Grupo, Empresa) VALUES (:@Grupo, :@Empresa)"));
        for (int company : unique)
            cmd.Execute({{QStringLiteral("@Grupo"), group}, {QStringLiteral("@Empresa"), company}});
    });
}

QList<int> ReadGroupCompanyExclusions(TfwConnection *connection, const QString &group)
{
    TfwQuery q;
    q.SetDBConnection(connection);
    q.SetSQLText(QStringLiteral("SELECT Empresa FROM UsuariosGruposEmpresa WHERE Grupo = :@Grupo ORDER BY Empresa"));
    q.Params().value(0)->setValue(group);
    q.Open();
    QList<int> out;
    for (; !q.Eof(); q.Next())
        out << q.FieldByName(QStringLiteral("Empresa"))->AsInteger();
    return out;
}

} // namespace talvo
