#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "ecommerce/YlosSettings.h"
#include "framework/util/fwException.h"

// The connection to the ylos shop's MySQL database (Qt's QMYSQL driver).
// Every connection is made by one factory, which tests replace to reach a
// private server through its socket.
namespace talvo::ecommerce {

struct TYlosConnectionParams {
    QString Database = {};
    // A host name, or host:port.
    QString HostName = {};
    QString User = {};
    QString Password = {};
};

// Makes the named QSqlDatabase (not opened) for the parameters.
using TYlosDatabaseFactory = std::function<QSqlDatabase(const QString &connectionName, const TYlosConnectionParams &)>;
// The program's factory: QMYSQL, host and port from HostName.
QSqlDatabase MakeYlosDatabase(const QString &connectionName, const TYlosConnectionParams &params);
// Puts `factory` in place (an empty one puts back the program's) and gives
// the one it replaces.
TYlosDatabaseFactory ReplaceYlosDatabaseFactory(TYlosDatabaseFactory factory);

// An error of the shop's database (a refused connection or statement),
// with the driver's text.
class EYlosDatabaseError : public EfwException {
public:
    using EfwException::EfwException;
};

// The text of a database error as the driver gives it ("Access denied for
// user ..."), else Qt's; a server that cannot be reached or was lost is
// said so in Spanish before it.
QString YlosErrorText(const class QSqlError &error);

// One connection: takes its values when made (a connection made before a
// save of the settings keeps the old ones) and does not connect until asked.
// The password stays in memory: it is never written anywhere.
class TYlosConnection {
public:
    explicit TYlosConnection(const TYlosConnectionParams &params);
    // Database, host, user and password of the link settings.
    explicit TYlosConnection(const TYlosLinkSettings &settings);
    ~TYlosConnection();
    TYlosConnection(const TYlosConnection &) = delete;
    TYlosConnection &operator=(const TYlosConnection &) = delete;

    // Raises the driver's text (EYlosDatabaseError) when the server refuses.
    void Connect();
    void Disconnect();
    bool Connected() const;
    // Disconnects and connects again.
    void Reconnect();

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return m_inTransaction; }

    QSqlDatabase Database() const;
    const QString &ConnectionName() const { return m_name; }

private:
    QString m_name;
    bool m_inTransaction = false;
};

// The connection parameters of the link settings.
TYlosConnectionParams YlosConnectionParamsOf(const TYlosLinkSettings &settings);

} // namespace talvo::ecommerce
