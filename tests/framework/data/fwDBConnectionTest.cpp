/*
 * Opens connections to the PostgreSQL test server and checks how TfwConnection behaves while in
 * use: opening and reopening, timeouts, passwords, TLS, nested transactions and work on other
 * threads. Most tests write to fx_lineas, which is emptied before each test, and count its rows
 * either over the same connection, which sees its own open transaction, or over a second one,
 * which sees only what was committed. EncryptionProbe stands in for a server where the test is
 * about what the client sends first.
 */
#include "framework/data/fwDB.h"

#include <QSqlQuery>
#include <QThread>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "framework/data/fwSession.h"
#include "framework/util/fwUiThread.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/FixtureTables.h"

using namespace talvo;

namespace {

// Records the password each connect is given.
class RecordingConnection : public TfwConnection {
public:
    using TfwConnection::TfwConnection;
    // Mutable because SupplyPassword is const.
    mutable QStringList supplied;

protected:
    QString SupplyPassword() const override
    {
        // Takes the base class's answer and returns it unchanged, so what is recorded is what the
        // connect gets.
        const QString p = TfwConnection::SupplyPassword();
        supplied << p;
        return p;
    }
};

class ConnectionTest : public test::DataDatabaseTest<ConnectionTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("fwconnection"));
        test::createTextLines(*s_db);
    }
    void SetUp() override
    {
        // The base class goes first; the password is cleared after it, so whatever it leaves there
        // does not count.
        DataDatabaseTest::SetUp();
        DBPassword = QString();
        s_db->exec(QStringLiteral("DELETE FROM fx_lineas"));
    }
    // Counts over the connection it is given, so rows of that connection's open transaction are
    // included. The condition is pasted into the SQL as it stands; the default 1=1 takes in every
    // row.
    static int count(TfwConnection &c, const QString &where = QStringLiteral("1=1"))
    {
        return c.ADOConnection().scalar(QStringLiteral("SELECT COUNT(*) FROM fx_lineas WHERE ") + where).toInt();
    }
};

TEST_F(ConnectionTest, OpensAndReopens)
{
    TfwConnection conn;
    conn.Open();
    ASSERT_TRUE(conn.Connected());
    EXPECT_EQ(conn.ADOConnection().scalar(QStringLiteral("SELECT 1 + 1")).toInt(), 2);
    EXPECT_EQ(conn.ADOConnection().scalar(QStringLiteral("SELECT current_database()")).toString(), s_db->name());

    // Open on an open connection keeps the string.
    const QString before = conn.ConnectionString();
    // A name that would show in the string if Open rebuilt it while connected.
    conn.SetServerName(QStringLiteral("otro"));
    conn.Open();
    EXPECT_EQ(conn.ConnectionString(), before);

    conn.Close();
    EXPECT_FALSE(conn.Connected());
    // Puts the real server back, so that the reopen does not aim at "otro".
    conn.SetServerName(DBServerName);
    conn.Open();
    EXPECT_TRUE(conn.Connected());
    EXPECT_EQ(conn.ADOConnection().scalar(QStringLiteral("SELECT 3")).toInt(), 3);
}

TEST_F(ConnectionTest, CommandTimeoutReachesTheServer)
{
    DefaultCommandTimeout = 120;
    TfwConnection conn;
    // Differs from the session's 120, so "5s" proves that the connection's own value wins.
    conn.SetCommandTimeout(5);
    conn.Open();
    EXPECT_EQ(conn.ADOConnection().scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(),
        QStringLiteral("5s"));
    // Changed while open, and the server must see it without a reopen. For PostgreSQL 0 means no
    // limit.
    conn.SetCommandTimeout(0);
    EXPECT_EQ(conn.ADOConnection().scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(),
        QStringLiteral("0"));
    // Keeps the session's 120 seconds, which PostgreSQL shows as "2min".
    TfwConnection other;
    other.Open();
    EXPECT_EQ(other.ADOConnection().scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(),
        QStringLiteral("2min"));
}

TEST_F(ConnectionTest, PasswordIsHandedOverAtEachConnectOnly)
{
    DBPassword = QStringLiteral("primera");
    RecordingConnection conn;
    conn.Open();
    const QString text = conn.ConnectionString();
    conn.Close();
    // Changed between the two connects: the second must ask again rather than reuse the first
    // password.
    DBPassword = QStringLiteral("segunda");
    conn.Open();
    EXPECT_EQ(conn.supplied, (QStringList {QStringLiteral("primera"), QStringLiteral("segunda")}));
    EXPECT_EQ(conn.ConnectionString(), text);
    EXPECT_FALSE(conn.ConnectionString().contains(QStringLiteral("segunda")));
    // The Qt connection object does not keep the password either, even while open.
    EXPECT_TRUE(conn.Database().password().isEmpty());
}

TEST_F(ConnectionTest, FailedConnectRaisesWithoutThePassword)
{
    // A socket directory that does not exist, so the connect fails without any server taking part.
    DBServerName = QStringLiteral("/nonexistent/socket/dir");
    DBPassword = QStringLiteral("MuySecreta");
    TfwConnection conn;
    conn.SetConnectionTimeout(2);
    // Caught by hand because the text of the error matters: it must hold the server's message but
    // not the password.
    try {
        conn.Open();
        FAIL() << "connected to a missing server";
    } catch (const sql::SqlError &e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("MuySecreta")));
        EXPECT_FALSE(e.serverMessage().isEmpty());
    }
    EXPECT_FALSE(conn.Connected());
}

// A listener on 127.0.0.1 for one client: it answers "no" to each request
// for encryption (TLS or GSSAPI) and records what the client asked for,
// closing at the first plain start-up message.
class EncryptionProbe final {
public:
    // Leaves the port at 0 for the kernel to choose and reads the choice back with getsockname. If
    // a step fails, port() stays 0 and no thread is started, which the test checks before it goes
    // on.
    EncryptionProbe()
        : m_state(std::make_shared<State>())
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
            || ::listen(m_listen, 4) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &length) != 0)
            return;
        m_port = ntohs(addr.sin_port);
        // The thread gets its own share of the state and a copy of the descriptor, so it does not
        // touch the probe object itself.
        m_thread = std::thread([state = m_state, listen = m_listen] { serve(listen, *state); });
    }
    ~EncryptionProbe()
    {
        // Joined before the listener is closed, as the thread may still be waiting on that
        // descriptor.
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            ::close(m_listen);
    }
    // Not copyable: a second owner would close the same listener again.
    EncryptionProbe(const EncryptionProbe &) = delete;
    EncryptionProbe &operator=(const EncryptionProbe &) = delete;

    // 0 when the listener could not be set up.
    int port() const { return m_port; }
    // What the client sent, in order ("tls", "gssapi", "startup"), once it
    // has gone.
    QStringList requests()
    {
        // Waits until the thread is done with its client. The thread is no longer joinable
        // afterwards, so a second call just returns the list.
        if (m_thread.joinable())
            m_thread.join();
        const std::lock_guard lock(m_state->mutex);
        return m_state->seen;
    }

private:
    struct State {
        std::mutex mutex;
        QStringList seen;
    };

    // Fills the whole buffer or returns false. A read may bring fewer bytes than asked for, so it
    // goes on until all have come; a wait of 120 seconds without data, the end of the stream and
    // an error all end it.
    static bool readAll(int fd, unsigned char *buffer, size_t size)
    {
        size_t done = 0;
        while (done < size) {
            pollfd p {fd, POLLIN, 0};
            if (::poll(&p, 1, 120000) <= 0)
                return false;
            const ssize_t n = ::read(fd, buffer + done, size - done);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    static void serve(int listen, State &state)
    {
        pollfd p {listen, POLLIN, 0};
        // Waits with a limit, so that join() does not hang for good if no client ever comes.
        if (::poll(&p, 1, 120000) <= 0)
            return;
        const int client = ::accept4(listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        // Every opening message of the PostgreSQL protocol starts with a four-byte length and a
        // four-byte code.
        unsigned char head[8];
        while (readAll(client, head, sizeof head)) {
            // The code is sent with its highest byte first, so it is put together by hand,
            // whatever the machine's own byte order.
            const quint32 code
                = (quint32(head[4]) << 24) | (quint32(head[5]) << 16) | (quint32(head[6]) << 8) | head[7];
            // The two numbers are the protocol's codes for an encryption request: 1234 in the
            // upper 16 bits and 5679 for TLS or 5680 for GSSAPI below. Any other code counts as a
            // start-up message.
            const QString what = code == 80877103 ? QStringLiteral("tls")
                : code == 80877104                ? QStringLiteral("gssapi")
                                                  : QStringLiteral("startup");
            {
                // Held only for the append, not during the write that follows.
                const std::lock_guard lock(state.mutex);
                state.seen << what;
            }
            // The single byte N refuses the encryption. The client may then ask for the other kind
            // or start in the clear over the same socket, so the loop goes on reading; if the
            // client gives up, readAll returns false.
            if (what == QLatin1String("startup") || ::write(client, "N", 1) != 1)
                break;
        }
        ::close(client);
    }

    std::shared_ptr<State> m_state;
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

// A server over the network gets the session's TLS settings: by default the
// connection asks for TLS and goes no further without it, saying so in
// Spanish; only a weaker mode set on purpose starts in the clear.
TEST_F(ConnectionTest, NetworkServerIsAskedForTlsAsTheSessionSays)
{
    struct Case {
        sql::TlsMode mode;
        const char *lastRequest;
        const char *cause;
    };
    // With VerifyFull the last thing sent must be the TLS request, and the error must name the
    // cause. With Disable the client goes straight on to the start-up message, and the cause is
    // not checked.
    const Case cases[] = {
        {sql::TlsMode::VerifyFull, "tls", "el servidor no admite conexiones cifradas (TLS)"},
        {sql::TlsMode::Disable, "startup", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(sql::tlsModeName(c.mode).toStdString());
        // One for each case, since a probe serves a single client.
        EncryptionProbe probe;
        ASSERT_GT(probe.port(), 0);
        // The port goes after a comma, the form in which a server name carries it.
        DBServerName = QStringLiteral("127.0.0.1,%1").arg(probe.port());
        DBPassword = QStringLiteral("MuySecreta");
        DBServerTls = sql::TlsSettings {c.mode, QString()};
        TfwConnection conn;
        // As long as the probe's own waits, so a slow machine does not turn the expected error
        // into a timeout.
        conn.SetConnectionTimeout(120);
        try {
            conn.Open();
            ADD_FAILURE() << "connected to the probe";
        } catch (const sql::SqlError &e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(
                text.startsWith(QStringLiteral("No se pudo conectar con el servidor de base de datos 127.0.0.1")))
                << e.what();
            if (c.cause) {
                EXPECT_TRUE(text.contains(QString::fromUtf8(c.cause))) << e.what();
            }
            EXPECT_FALSE(text.contains(QStringLiteral("MuySecreta"))) << e.what();
        }
        // Asked for after Open has failed; the call waits until the client is gone, so the list is
        // complete.
        const QStringList requests = probe.requests();
        ASSERT_FALSE(requests.isEmpty());
        // Only the last request is compared, because the client may try GSSAPI before TLS.
        EXPECT_EQ(requests.last(), QString::fromUtf8(c.lastRequest)) << requests.join(u' ').toStdString();
        EXPECT_EQ(requests.contains(QStringLiteral("startup")), c.mode == sql::TlsMode::Disable);
    }
}

TEST_F(ConnectionTest, EmptyDefaultDatabaseIsTheLoginsOwn)
{
    // The program's role has no database of its name on the test server.
    const bool made = sql::createDatabaseFromTemplate(test::testServer(), DBUserId, QString());
    {
        // In a block of its own so that the connection is closed before the database is dropped;
        // PostgreSQL refuses to drop one that is in use.
        TfwConnection conn;
        conn.SetDefaultDatabase(QString());
        conn.Open();
        EXPECT_TRUE(conn.ConnectionString().contains(QStringLiteral("Initial Catalog=;App=")));
        // With no database named, PostgreSQL takes the one called like the login.
        EXPECT_EQ(conn.ADOConnection().scalar(QStringLiteral("SELECT current_database()")).toString(), DBUserId);
    }
    // A database that was there before the test is left alone.
    if (made)
        sql::dropDatabase(test::testServer(), DBUserId);
}

TEST_F(ConnectionTest, NestedTransactionsWithAnInnerRollback)
{
    TfwConnection conn;
    conn.Open();
    auto &s = conn.ADOConnection();
    EXPECT_FALSE(conn.InTransaction());
    // BeginTrans returns the depth it has reached: 1 for the real transaction, 2 for the one
    // inside it.
    EXPECT_EQ(conn.BeginTrans(), 1);
    s.execute(QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (1, 'exterior')"));
    EXPECT_EQ(conn.BeginTrans(), 2);
    s.execute(QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (2, 'interior')"));
    EXPECT_EQ(count(conn), 2);
    // Undoes the inner level only: row 2 goes, row 1 stays, and the outer transaction is still
    // open.
    conn.RollbackTrans();
    EXPECT_TRUE(conn.InTransaction());
    EXPECT_EQ(count(conn), 1);
    EXPECT_EQ(conn.BeginTrans(), 2);
    s.execute(QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (3, 'otra')"));
    // Ends the inner level; nothing is committed for others until the second call closes the outer
    // one.
    conn.CommitTrans();
    conn.CommitTrans();
    EXPECT_FALSE(conn.InTransaction());

    // A separate connection sees committed rows only: 1 and 3, but not the 2 that was rolled back.
    TfwConnection other;
    other.Open();
    EXPECT_EQ(count(other), 2);
    EXPECT_EQ(count(other, QStringLiteral("id = 2")), 0);
}

// A connection kept between units of work goes on in the same server
// session while that lives, and in a new one once the server has ended it,
// whether a statement found that out first or not.
TEST_F(ConnectionTest, OpenOrReopenKeepsALiveSessionAndReplacesAnEndedOne)
{
    // The process id of the server's backend tells one server session from another.
    const auto backend
        = [](TfwConnection &c) { return c.ADOConnection().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(); };
    // Runs over the fixture's own connection and waits up to 10000 ms for the backend to end, so
    // the next step does not meet it still alive.
    const auto endSession
        = [](int pid) { s_db->exec(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid)); };
    const struct {
        const char *name;
        // What happens to the connection between its first use and OpenOrReopen.
        std::function<void(TfwConnection &c, int pid)> meanwhile;
        bool newSession;
    } cases[] = {
        {"alive", [](TfwConnection &, int) {}, false},
        {"closed", [](TfwConnection &c, int) { c.Close(); }, true},
        {"ended by the server", [&](TfwConnection &, int pid) { endSession(pid); }, true},
        {"ended, and a statement found it lost",
            [&](TfwConnection &c, int pid) {
                endSession(pid);
                // The failed statement lets the client notice the loss; in the case before this
                // one OpenOrReopen has to find it out by itself.
                EXPECT_THROW(c.ADOConnection().scalar(QStringLiteral("SELECT 1")), sql::SqlError);
            },
            true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        TfwConnection conn;
        conn.Open();
        const int pid = backend(conn);
        k.meanwhile(conn, pid);
        conn.OpenOrReopen();
        ASSERT_TRUE(conn.Connected());
        EXPECT_EQ(backend(conn) != pid, k.newSession);
        // Whichever session it is, a transaction must start and commit on it as usual.
        conn.BeginTrans();
        conn.ADOConnection().execute(QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (1, 'tras')"));
        conn.CommitTrans();
        EXPECT_EQ(count(conn), 1);
        // Each case inserts id 1 again, so the row must go before the next one.
        s_db->exec(QStringLiteral("DELETE FROM fx_lineas"));
    }

    // Inside a transaction the connection is left as it is.
    TfwConnection conn;
    conn.Open();
    const int pid = backend(conn);
    conn.BeginTrans();
    // Not yet committed. A new session would lose this row, so finding it after the commit shows
    // that the old one was kept.
    conn.ADOConnection().execute(QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (2, 'dentro')"));
    conn.OpenOrReopen();
    EXPECT_EQ(backend(conn), pid);
    EXPECT_TRUE(conn.InTransaction());
    conn.CommitTrans();
    EXPECT_EQ(count(conn, QStringLiteral("id = 2")), 1);
}

TEST_F(ConnectionTest, AFailedStatementDoesNotPoisonTheTransaction)
{
    TfwConnection conn;
    conn.Open();
    auto &s = conn.ADOConnection();
    conn.BeginTrans();
    s.execute(QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (10, 'a')"));
    // The same id again. PostgreSQL by itself would then reject everything up to a rollback; here
    // the next insert and the commit must still work.
    EXPECT_THROW(s.execute(QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (10, 'duplicada')")), sql::SqlError);
    s.execute(QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (11, 'b')"));
    conn.CommitTrans();
    // Row 10 with its first text, and row 11.
    EXPECT_EQ(count(conn), 2);
}

TEST_F(ConnectionTest, TwoThreadsWithTheirOwnConnections)
{
    // As the background reminder does: each thread creates and opens its own
    // connection and works in its own transaction.
    std::atomic<int> failures {0};
    // The base keeps the threads' ids apart, 1000 to 1019 and 2000 to 2019, so they do not collide
    // on a key.
    auto work = [&failures](int base) {
        // An exception that left the thread's function would end the program, so it is turned into
        // a test failure here.
        try {
            TfwConnection conn;
            conn.Open();
            auto &s = conn.ADOConnection();
            if (conn.BeginTrans() != 1)
                ++failures;
            for (int i = 0; i < 20; ++i)
                s.execute(QStringLiteral("INSERT INTO fx_lineas (id, txt) VALUES (:@id, 'hilo')"),
                    {{QStringLiteral("@id"), base + i}});
            // Limited to this thread's ids, as the other thread may have committed its rows
            // already.
            if (s.scalar(QStringLiteral("SELECT COUNT(*) FROM fx_lineas WHERE id >= :@a AND id < :@b"),
                     {{QStringLiteral("@a"), base}, {QStringLiteral("@b"), base + 20}})
                    .toInt()
                != 20)
                ++failures;
            conn.CommitTrans();
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
            ++failures;
        }
    };
    QThread *a = QThread::create(work, 1000);
    QThread *b = QThread::create(work, 2000);
    a->start();
    b->start();
    // Both are waited for before they are deleted and before the counter they share is read.
    a->wait();
    b->wait();
    delete a;
    delete b;
    EXPECT_EQ(failures.load(), 0);
    TfwConnection conn;
    conn.Open();
    EXPECT_EQ(count(conn), 40);
    EXPECT_FALSE(conn.InTransaction());
}

TEST_F(ConnectionTest, ABackgroundConnectionWorksFromItsCopyOfTheSession)
{
    QStringList reported;
    // Collects what the check reports during this scope; the list must still be empty at the end.
    TfwUiThreadCheckScope check([&reported](const char *what) { reported << QString::fromUtf8(what); });
    ConnectionAppName = QStringLiteral("Recordatorio");
    TfwSessionValues settings = Session().Snapshot();
    // Changed only in the copy, so the password recorded later can come from nowhere else.
    settings.DBPassword = QStringLiteral("de la copia");
    // The user-interface thread moves on while the work starts.
    DBName = QStringLiteral("no_existe");
    ConnectionAppName = QStringLiteral("Otra");

    QString database, appName, connectionString, error;
    QStringList supplied;
    // Catching by reference is fine because the thread is joined in the same statement, before the
    // locals are read. It only fills them; the checks come after the join.
    std::thread([&] {
        try {
            RecordingConnection conn(settings);
            conn.Open();
            database = conn.ADOConnection().scalar(QStringLiteral("SELECT current_database()")).toString();
            appName
                = conn.ADOConnection().scalar(QStringLiteral("SELECT current_setting('application_name')")).toString();
            connectionString = conn.ConnectionString();
            // Copied out while the connection still exists, as it ends with the try block.
            supplied = conn.supplied;
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
    }).join();

    // Checked first: if the thread failed, its message explains why the other values are empty.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(database, s_db->name());
    EXPECT_EQ(appName, QStringLiteral("Recordatorio"));
    EXPECT_TRUE(connectionString.contains(
        QStringLiteral("Initial Catalog=") + s_db->name() + QStringLiteral(";App=Recordatorio;")))
        << connectionString.toStdString();
    EXPECT_EQ(supplied, QStringList {QStringLiteral("de la copia")});
    EXPECT_TRUE(reported.isEmpty()) << reported.join(u',').toStdString();
}

} // namespace
