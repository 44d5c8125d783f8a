#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

class QProcess;

namespace talvo::test {

// The user the shop's connections log in with, and its password.
inline constexpr const char *kShopUser = "tienda";
inline constexpr const char *kShopPassword = "clave-de-prueba";

// How the shop's tables keep their date-times: whole seconds (DATETIME, as
// the shop does) or milliseconds (DATETIME(3)).
enum class TShopTimes { Seconds, Milliseconds };

// A private MariaDB server of one test program: installed in a temporary
// folder, listening on a socket only, stopped by its PID. The shop's
// connections of the program reach it through the socket (the host name of
// the settings is ignored).
class TShopServer {
public:
    // The server of the test program (started by TShopServerEnvironment).
    static TShopServer &Instance();

    // Installs (once) and starts the server and waits for its socket; a
    // failure fails the test program with the server's log.
    void Start();
    // Stops the server (and waits for it to end); Start runs it again on
    // the same data.
    void Stop();
    bool Running() const;

    const QString &SocketPath() const { return m_socket; }

    // Makes the database `name` afresh with the shop's tables.
    void CreateShopDatabase(const QString &name, TShopTimes times = TShopTimes::Seconds);
    // A connection as the server's administrator (root), on `database`.
    QSqlDatabase AdminConnection(const QString &database = {});
    // Every TYlosConnection of the program goes through the socket.
    void RouteShopConnections();
    // The same through a server's socket `socket` (a child process reaching
    // its parent's server).
    static void RouteShopConnectionsTo(const QString &socket);

    ~TShopServer();

private:
    TShopServer() = default;
    void install();
    void waitReady();
    QString logTail() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_data;
    QString m_socket;
    QString m_pidFile;
    QString m_log;
    QString m_tmp;
    std::unique_ptr<QProcess> m_process;
};

// The shop's DDL, its date-times as asked.
QString ShopSchemaScript(TShopTimes times);

// Starts the test program's server with every shop connection routed to
// it; StopRoutedShopServer undoes both.
void StartRoutedShopServer();
void StopRoutedShopServer();

// Starts the program's server before the first test and stops it after the
// last; every shop connection is routed to it.
class TShopServerEnvironment final : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

} // namespace talvo::test
