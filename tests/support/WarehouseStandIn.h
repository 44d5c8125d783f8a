#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "framework/data/fwRegist.h"

#include "framework/data/fwDB.h"
#include "platform/sql/DbScript.h"
#include "warehouse/dmMecaluxConexion.h"

namespace talvo::test {

// While it lives, every warehouse connection the program makes goes to the
// stand-in database `database` (a WmsDatabase) through a program connection
// of its own, which the session's server settings lead to; the company's
// connection string is not looked at. With `server` given the stand-in is
// found there instead (the tests' cluster, while the program runs on a
// server of its own).
class WmsStandInScope final {
public:
    explicit WmsStandInScope(const QString &database, const sql::ServerAddress *server = nullptr)
    {
        const QString serverName = server ? server->host : QString();
        const QString userId = server ? server->user : QString();
        m_previous = warehouse::SetMxConexionFactory(
            [database, serverName, userId](const QString &) -> std::unique_ptr<warehouse::TmxConexion> {
                auto connection = std::make_unique<TfwConnection>();
                if (!serverName.isEmpty()) {
                    connection->SetServerName(serverName);
                    connection->SetUserId(userId);
                }
                connection->SetDefaultDatabase(database);
                auto conexion = std::make_unique<warehouse::TmxConexionPrograma>(std::move(connection));
                conexion->Open();
                return conexion;
            });
    }
    ~WmsStandInScope() { warehouse::SetMxConexionFactory(std::move(m_previous)); }
    WmsStandInScope(const WmsStandInScope &) = delete;
    WmsStandInScope &operator=(const WmsStandInScope &) = delete;

private:
    warehouse::TmxConexionFactory m_previous;
};

// While it lives, a warehouse run keeps its log and its synchronisation
// dates in a temporary folder of its own.
class WarehouseRunFolders final {
public:
    WarehouseRunFolders()
    {
        qputenv("XDG_STATE_HOME", m_dir.filePath(QStringLiteral("state")).toUtf8());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("registro.ini")));
    }
    ~WarehouseRunFolders()
    {
        TfwApplicationRegistry::SetStorageFile(QString());
        qunsetenv("XDG_STATE_HOME");
    }
    WarehouseRunFolders(const WarehouseRunFolders &) = delete;
    WarehouseRunFolders &operator=(const WarehouseRunFolders &) = delete;

    bool IsValid() const { return m_dir.isValid(); }
    QString FilePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace talvo::test
