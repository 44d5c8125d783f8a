/*
 * Reads the Estado of a document header or of a file under an update lock. Both functions hand
 * their statement and parameters to lockedState, which runs them on the caller's connection. The
 * caller must already have a transaction open there, since without one the lock ends with the
 * statement.
 */
#include "workorders/WorkshopLocks.h"

#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::workorders {
namespace {

int lockedState(TfwConnection &connection, const QString &sql, const QVariantMap &params)
{
    TfwQuery lock;
    lock.SetDBConnection(&connection);
    lock.SetSQLText(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        lock.ParamByName(it.key())->setValue(it.value());
    lock.Open();
    // No row gives -1, which a caller can tell from a stored Estado of 0.
    const int estado = lock.IsEmpty() ? -1 : lock.FieldByName(QStringLiteral("Estado"))->AsInteger();
    // Closing ends the reading, not the lock, which the transaction keeps.
    lock.Close();
    return estado;
}

} // namespace

int LockWorkshopDocument(TfwConnection &connection, int company, int clase, const QString &numero)
{
    return lockedState(connection,
        QStringLiteral("SELECT Estado FROM OTOrdenCab WITH (UPDLOCK) WHERE Empresa = :PARAM_EMPRESA AND Clase = "
                       ":PARAM_CLASE AND Numero = :PARAM_NUMERO"),
        {{QStringLiteral("PARAM_EMPRESA"), company}, {QStringLiteral("PARAM_CLASE"), clase},
            {QStringLiteral("PARAM_NUMERO"), numero}});
}

int LockWorkshopFile(TfwConnection &connection, int company, const QString &id)
{
    return lockedState(connection,
        QStringLiteral(
            "SELECT Estado FROM OTExpedientes WITH (UPDLOCK) WHERE Empresa = :PARAM_EMPRESA AND ID = :PARAM_ID"),
        {{QStringLiteral("PARAM_EMPRESA"), company}, {QStringLiteral("PARAM_ID"), id}});
}

} // namespace talvo::workorders
