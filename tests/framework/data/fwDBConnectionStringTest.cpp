/*
 * Checks what a TfwConnection makes of the session values and of its own setters, without opening
 * a connection. A connection copies the session globals when it is constructed, so each test sets
 * them first and puts a SessionGuard around the changes. Its setters change single values, but the
 * connection string keeps its old text until BuildConnectionString is called. The last test covers
 * the separate step that turns a server name and user into the PostgreSQL address, port and
 * logins.
 */
#include "framework/data/fwDB.h"

#include <gtest/gtest.h>

#include "framework/data/fwSession.h"
#include "platform/sql/LocalServer.h"
#include "tests/framework/data/SessionGuard.h"

using namespace talvo;

namespace {

TEST(ConnectionString, BuiltFromTheSessionValues)
{
    struct Case {
        const char *server, *user, *database, *app, *expected;
    };
    // An empty user gives Integrated Security=SSPI in place of User ID. An empty server drops Data
    // Source, and the string then ends in a semicolon. An empty database or application name keeps
    // its key with nothing after it.
    const Case cases[] = {
        {"SRV\\SQL", "sa", "TALVO", "TALVO sql - ADMIN",
            "Provider=SQLOLEDB;Persist Security Info=False;Initial Catalog=TALVO;App=TALVO sql - ADMIN;"
            "User ID=sa;Data Source=SRV\\SQL"},
        {"SRV", "", "TALVO", "",
            "Provider=SQLOLEDB;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=TALVO;App=;"
            "Data Source=SRV"},
        {"", "", "TALVO", "App",
            "Provider=SQLOLEDB;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=TALVO;App=App;"},
        {"", "sa", "TALVO", "App",
            "Provider=SQLOLEDB;Persist Security Info=False;Initial Catalog=TALVO;App=App;User ID=sa;"},
        {"SRV", "sa", "", "App",
            "Provider=SQLOLEDB;Persist Security Info=False;Initial Catalog=;App=App;User ID=sa;Data Source=SRV"},
    };
    test::SessionGuard guard;
    for (const Case &c : cases) {
        DBServerName = QString::fromUtf8(c.server);
        DBUserId = QString::fromUtf8(c.user);
        DBName = QString::fromUtf8(c.database);
        ConnectionAppName = QString::fromUtf8(c.app);
        // Set in every case, so the check that the string leaves the password out has something to
        // find.
        DBPassword = QStringLiteral("s3creto");
        // Constructed inside the loop, after the globals, because that is when it reads them.
        TfwConnection conn;
        EXPECT_EQ(conn.ConnectionString(), QString::fromUtf8(c.expected)) << c.expected;
        EXPECT_FALSE(conn.ConnectionString().contains(QStringLiteral("s3creto")));
        // Building the string does not connect.
        EXPECT_FALSE(conn.Connected());
    }
}

TEST(ConnectionString, RebuiltOnlyWhenAsked)
{
    test::SessionGuard guard;
    DBServerName = QStringLiteral("A");
    DBUserId = QStringLiteral("u");
    DBName = QStringLiteral("TALVO");
    ConnectionAppName = QStringLiteral("P");
    TfwConnection conn;
    // The setters differ from all the session values but the application name, so the first
    // comparison fails if any of them rebuilds the string.
    conn.SetServerName(QStringLiteral("B"));
    conn.SetUserId(QString());
    conn.SetDefaultDatabase(QStringLiteral("OTRA"));
    EXPECT_EQ(conn.ConnectionString(),
        QStringLiteral(
            "Provider=SQLOLEDB;Persist Security Info=False;Initial Catalog=TALVO;App=P;User ID=u;Data Source=A"));
    // Only now do the setters show: B and OTRA appear, and the emptied user turns the login into
    // Integrated Security. App stays P, as nothing changed it.
    conn.BuildConnectionString();
    EXPECT_EQ(conn.ConnectionString(),
        QStringLiteral("Provider=SQLOLEDB;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=OTRA;"
                       "App=P;Data Source=B"));
    EXPECT_EQ(conn.GetDefaultDatabase(), QStringLiteral("OTRA"));
}

TEST(ConnectionSettings, CreationTakesTheSessionDefaults)
{
    test::SessionGuard guard;
    // Set before the connection exists; the value is taken at construction.
    DefaultCommandTimeout = 33;
    TfwConnection conn;
    EXPECT_EQ(conn.CommandTimeout(), 33);
    EXPECT_EQ(conn.Mode(), TConnectMode::Unknown);
    EXPECT_EQ(conn.CursorLocation(), TCursorLocation::Client);
    EXPECT_EQ(conn.Provider(), QStringLiteral("SQLOLEDB"));
    EXPECT_FALSE(conn.InTransaction());
}

TEST(ConnectionSettings, ModeCodes)
{
    // The expected modes show that the 128 bit does not count: 129 reads as 1 and 135 as 7, while
    // 255 reads as 127, which is unknown like 8.
    const std::pair<int, TConnectMode> cases[] = {
        {0, TConnectMode::Unknown},
        {1, TConnectMode::Read},
        {3, TConnectMode::ReadWrite},
        {7, TConnectMode::ShareDenyNone},
        {8, TConnectMode::Unknown},
        {127, TConnectMode::Unknown},
        {129, TConnectMode::Read},
        {135, TConnectMode::ShareDenyNone},
        {255, TConnectMode::Unknown},
    };
    TfwConnection conn;
    // One connection serves all the cases, so an unknown code must also replace the mode set
    // before it: 8 comes right after 7 and has to give Unknown.
    for (const auto &[code, mode] : cases) {
        conn.SetMode(quint8(code));
        EXPECT_EQ(conn.Mode(), mode) << code;
    }
    // Server comes first because Client is the default, so that each call makes a change.
    conn.SetCursorLocation(2);
    EXPECT_EQ(conn.CursorLocation(), TCursorLocation::Server);
    conn.SetCursorLocation(1);
    EXPECT_EQ(conn.CursorLocation(), TCursorLocation::Client);
}

TEST(ServerAddress, MapsServerNamesOntoPostgreSQL)
{
    // Shared by the whole class and not tied to a connection, so it is put back at the end of the
    // test.
    TfwConnection::SetEmbeddedServerHost(QStringLiteral("/tmp/embedded/run"));
    struct Case {
        const char *server, *user, *host;
        int port;
        const char *login;
        // Left out in the rows for configured servers, where the expected creator is empty.
        const char *creator = "";
    };
    // The embedded server's sessions are the program's role; its superuser
    // only creates. A configured server's login creates its own databases.
    const Case cases[] = {
        {"", "", "/tmp/embedded/run", 5432, "talvo", "postgres"},
        {"(local)", "gestion", "/tmp/embedded/run", 5432, "gestion", "postgres"},
        {"(LOCAL)", "", "/tmp/embedded/run", 5432, "talvo", "postgres"},
        {"servidor", "sa", "servidor", 5432, "sa"},
        {"servidor,1433", "sa", "servidor", 1433, "sa"},
        {"10.0.0.5:6543", "sa", "10.0.0.5", 6543, "sa"},
        {"SERVIDOR\\SQLEXPRESS", "", "SERVIDOR", 5432, ""},
        {"servidor,abc", "sa", "servidor", 5432, "sa"},
        {"/var/run/postgresql", "sa", "/var/run/postgresql", 5432, "sa"},
    };
    for (const Case &c : cases) {
        const sql::ServerAddress a
            = TfwConnection::ServerAddressFor(QString::fromUtf8(c.server), QString::fromUtf8(c.user));
        EXPECT_EQ(a.host, QString::fromUtf8(c.host)) << c.server;
        EXPECT_EQ(a.port, c.port) << c.server;
        EXPECT_EQ(a.user, QString::fromUtf8(c.login)) << c.server;
        EXPECT_EQ(a.creator, QString::fromUtf8(c.creator)) << c.server;
        // The address carries no password in any of the cases.
        EXPECT_TRUE(a.password.isEmpty());
    }
    // An empty host brings back the default, the socket directory of the local server's base
    // directory.
    TfwConnection::SetEmbeddedServerHost(QString());
    EXPECT_EQ(TfwConnection::EmbeddedServerHost(), sql::LocalServer(sql::LocalServer::defaultBaseDir()).socketDir());
}

} // namespace
