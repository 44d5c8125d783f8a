/*
 * Chooses the database session for module values and keeps one module's values for one user in
 * memory beside the table. Loading fills m_rows, which the readers search by name. The public
 * writers all end in `write`, which changes the table first and m_rows after it. Because `write`
 * looks in m_rows to choose between UPDATE and INSERT, the rows must be loaded before anything is
 * written.
 */
#include "framework/forms/core/fwUserStore.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "platform/sql/SqlSession.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/util/fwException.h"

#include <QCoreApplication>
#include <QPointer>

namespace talvo {

void SetFormsStoreSession(sql::SqlSession *session)
{
    Session().SetFormsStore(session);
}

sql::SqlSession *FormsStoreSession()
{
    // The set session is looked up on each call, so one set later takes over even when a
    // connection of our own is already open.
    if (sql::SqlSession *session = Session().FormsStore())
        return session;
    if (SessionConnection)
        return &SessionConnection->ADOConnection();
    // Owned by the application, so it goes before the application does.
    static QPointer<TfwConnection> own;
    try {
        // The QPointer turns null when the application deletes the connection, so the test never
        // sees a dangling pointer.
        if (!own) {
            own = new TfwConnection(QCoreApplication::instance());
            own->SetDefaultDatabase(DBName);
        }
        // A connection whose Open failed stays in `own`, and the next call tries to open it again.
        if (!own->Connected())
            own->Open();
        return &own->ADOConnection();
    } catch (...) {
        return nullptr;
    }
}

// The session is not owned and must outlive the store. It may be null: loads then give no rows and
// reads return their defaults.
TfwModuleUserStore::TfwModuleUserStore(sql::SqlSession *session, const QString &moduleId, int user)
    : m_session(session)
    , m_moduleId(moduleId)
    , m_user(user)
{
}

QList<TfwModuleUserStore::Row> TfwModuleUserStore::select() const
{
    QList<Row> rows;
    if (!m_session)
        return rows;
    QSqlQuery q = m_session->exec(
        QStringLiteral("SELECT VarName, V_String, V_Integer, V_Object FROM _ModulesUser WHERE ID = :ID AND Usr = :Usr"),
        {{QStringLiteral("ID"), m_moduleId}, {QStringLiteral("Usr"), m_user}});
    while (q.next())
        rows << Row {q.value(0).toString(), q.value(1), q.value(2), q.value(3)};
    return rows;
}

void TfwModuleUserStore::Load()
{
    m_rows = select();
}

void TfwModuleUserStore::LoadOrCopyModel(int company)
{
    m_rows = select();
    // Rows that exist are never overwritten by the model's. The model user and the common user do
    // not copy either: the first would copy onto itself, and the second holds shared values.
    if (!m_rows.isEmpty() || m_user == ModelUser || m_user == CommonUser || !m_session)
        return;
    try {
        m_session->execute(QStringLiteral("EXEC UsuarioCopiarParamsModelo :ModuloID, :EmpresaOrigen, :UsuarioOrigen, "
                                          ":EmpresaDestino, :UsuarioDestino"),
            {{QStringLiteral("ModuloID"), m_moduleId}, {QStringLiteral("EmpresaOrigen"), company},
                {QStringLiteral("UsuarioOrigen"), ModelUser}, {QStringLiteral("EmpresaDestino"), company},
                {QStringLiteral("UsuarioDestino"), m_user}});
    } catch (...) {
        // Without the model's values the window simply uses its defaults.
    }
    // Selected again even after a failed copy, so m_rows reflects what the table really holds.
    m_rows = select();
}

// Names match without regard to case. The pointer leads into m_rows, so it must not be kept past a
// load or an append.
const TfwModuleUserStore::Row *TfwModuleUserStore::find(const QString &name) const
{
    for (const Row &r : m_rows)
        if (r.varName.compare(name, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

bool TfwModuleUserStore::Exists(const QString &name) const
{
    return find(name) != nullptr;
}

QString TfwModuleUserStore::ReadString(const QString &name, const QString &defaultValue) const
{
    const Row *r = find(name);
    // The default stands in for a missing row, not for an empty column: a row written through
    // WriteInteger alone reads here as an empty string.
    return r ? r->vString.toString() : defaultValue;
}

int TfwModuleUserStore::ReadInteger(const QString &name, int defaultValue) const
{
    const Row *r = find(name);
    // A row whose integer column is null or not numeric gives 0, not the default.
    return r ? r->vInteger.toInt() : defaultValue;
}

bool TfwModuleUserStore::ReadBool(const QString &name, bool defaultValue) const
{
    return ReadInteger(name, defaultValue ? 1 : 0) != 0;
}

QString TfwModuleUserStore::ReadObjectText(const QString &name, const QString &defaultValue) const
{
    const Row *r = find(name);
    return r ? r->vObject.toString() : defaultValue;
}

// Updates the row when its name is already loaded and inserts it otherwise. With `raise` unset, a
// missing session is passed over silently and a failed statement goes to the log; with it set,
// both reach the caller as exceptions.
void TfwModuleUserStore::write(
    const QString &name, Column column, const QVariant &value, bool onlyWhenDifferent, bool raise)
{
    if (!m_session) {
        if (raise)
            throw EfwException(QStringLiteral("No se pudo guardar el valor %1 del módulo %2").arg(name, m_moduleId));
        return;
    }
    const QString col = QString::fromLatin1(column.name);
    // The cast is sound because m_rows is a non-const member of this non-const method; `find` is
    // const just for the readers' sake.
    Row *existing = const_cast<Row *>(find(name));
    try {
        if (existing) {
            // Compared as text, so a null column equals an empty string and writing "" over null
            // is skipped.
            if (onlyWhenDifferent && (existing->*column.value).toString() == value.toString())
                return;
            // A column name cannot be a bound parameter, so it is joined into the statement; it
            // comes from the literals in the Write methods, never from a caller.
            m_session->execute(QStringLiteral("UPDATE _ModulesUser SET ") + col
                    + QStringLiteral(" = :Value WHERE ID = :ID AND Usr = :Usr AND VarName = :VarName"),
                {{QStringLiteral("Value"), value}, {QStringLiteral("ID"), m_moduleId}, {QStringLiteral("Usr"), m_user},
                    {QStringLiteral("VarName"), existing->varName}});
            ++m_writes;
            // Reached after the statement succeeded, so a failed update leaves the loaded value as
            // it was.
            existing->*column.value = value;
        } else {
            m_session->execute(QStringLiteral("INSERT INTO _ModulesUser (ID, Usr, VarName, ") + col
                    + QStringLiteral(") VALUES (:ID, :Usr, :VarName, :Value)"),
                {{QStringLiteral("ID"), m_moduleId}, {QStringLiteral("Usr"), m_user}, {QStringLiteral("VarName"), name},
                    {QStringLiteral("Value"), value}});
            ++m_writes;
            // The new row joins m_rows with its other columns null, so a second write of the same
            // name becomes an UPDATE.
            Row r {name, {}, {}, {}};
            r.*column.value = value;
            m_rows << r;
        }
    } catch (const std::exception &e) {
        if (raise)
            throw;
        // A failing write never disturbs the window and the stored value stays
        // as it was, but it is not passed off as done: the log keeps it.
        AppendErrorLog(QStringLiteral("No se pudo guardar el valor %1 del módulo %2: %3")
                           .arg(name, m_moduleId, QString::fromUtf8(e.what())));
    }
}

void TfwModuleUserStore::WriteString(const QString &name, const QString &value)
{
    // The common user passes false here, which turns the comparison off and writes the value even
    // when it looks unchanged.
    write(name, {"V_String", &Row::vString}, value, m_user != CommonUser);
}

void TfwModuleUserStore::WriteStringOrRaise(const QString &name, const QString &value)
{
    write(name, {"V_String", &Row::vString}, value, m_user != CommonUser, true);
}

void TfwModuleUserStore::WriteObjectText(const QString &name, const QString &value)
{
    write(name, {"V_Object", &Row::vObject}, value, m_user != CommonUser);
}

void TfwModuleUserStore::WriteInteger(const QString &name, int value)
{
    write(name, {"V_Integer", &Row::vInteger}, value, false);
}

void TfwModuleUserStore::WriteBool(const QString &name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

} // namespace talvo
