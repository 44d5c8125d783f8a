// Connections to a server over the network: TLS with the server's
// certificate checked, on a throwaway PostgreSQL listening on 127.0.0.1 with
// a certificate authority and server certificates openssl makes for the run.
#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "platform/sql/ServerTls.h"
#include "platform/sql/SqlLiteral.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using talvo::sql::ServerAddress;
using talvo::sql::TlsMode;

namespace {

// PostgreSQL's programs refuse to run as root. When this is true, runTlsTool switches to the
// postgres user and handToServer gives that user the files; otherwise the tests' own user runs the
// server and owns them already.
bool tlsTestAsRoot()
{
    return ::geteuid() == 0;
}

// The code stays -1 when the program did not start, crashed or was killed, so only 0 means
// success. The output then says why.
struct TlsToolRun {
    int code = -1;
    QString output;
};

// A program's exit code and output; the server's tools run as `postgres`
// when the tests run as root, as the test clusters do.
TlsToolRun runTlsTool(const QString &program, const QStringList &args, bool asServerUser)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The locale keeps the tools' messages in English, which start() needs to recognise a port
    // already in use. PGDATA is removed so that the folder given with -D is the only one in play.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    env.remove(QStringLiteral("PGDATA"));
    p.setProcessEnvironment(env);
    // The postgres user may have no access to the folder the tests were started from.
    p.setWorkingDirectory(QStringLiteral("/"));
    // The "--" ends runuser's own options, so arguments such as -D reach the program.
    if (asServerUser && tlsTestAsRoot())
        p.start(QStringLiteral("runuser"),
            QStringList {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    TlsToolRun run;
    if (!p.waitForStarted(60000)) {
        run.output = program + QStringLiteral(": ") + p.errorString();
        return run;
    }
    // Bounded only against a tool that hangs; each tool bounds its own waits.
    if (!p.waitForFinished(600000)) {
        p.kill();
        p.waitForFinished(10000);
    }
    run.output = QString::fromLocal8Bit(p.readAll());
    // An exit code means something only after a normal exit; a tool killed above ends as -1 too.
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

int freeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    // The port is left at zero, which asks the system to choose a free one; getsockname then tells
    // which. The socket is closed before returning, so the port is free but not reserved, and
    // start() has to cope with losing it.
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    int port = -1;
    if (::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &length) == 0)
        port = ntohs(addr.sin_port);
    ::close(s);
    return port;
}

// A file that cannot be opened and a write that takes fewer bytes than given both return false.
bool writeTlsFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Files the server reads belong to its user when we are root; keys are
// readable by their owner only, as the server demands.
bool handToServer(const QString &path, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    // Only root may give a file away. Without root the owner is already right and just the mode is
    // set.
    if (tlsTestAsRoot()) {
        const passwd *pw = ::getpwnam("postgres");
        if (!pw || ::chown(name.constData(), pw->pw_uid, pw->pw_gid) != 0)
            return false;
    }
    return ::chmod(name.constData(), mode) == 0;
}

// How the server is set up for a group of cases.
enum class TlsServerSetup {
    Verified, // TLS with a certificate for 127.0.0.1 and localhost; SCRAM
    OtherName, // TLS with a certificate of the same authority for another name
    NoTls, // ssl = off
    ClearPassword, // TLS as Verified, but the password asked in clear (no channel binding)
};

// One cluster for every case, restarted with another set-up between groups.
class TlsServer final {
public:
    // Empty when the server answers on 127.0.0.1 with set-up Verified;
    // otherwise what went wrong.
    QString setUp()
    {
        // QTemporaryDir makes a folder that only its owner may enter. The 0755 set after this
        // check lets the postgres user pass through to srv.
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        m_bin = talvo::sql::LocalServer::binDir();
        const QString certs = m_dir.filePath(QStringLiteral("certs"));
        m_srv = m_dir.filePath(QStringLiteral("srv"));
        // Only srv goes to the server's user. The certs folder, with the keys of the authorities,
        // stays with the user of the tests, who runs openssl and reads the CA files as a client.
        if (!QDir().mkpath(certs) || !QDir().mkpath(m_srv) || !handToServer(m_srv, 0700))
            return QStringLiteral("cannot prepare the folders in ") + m_dir.path();
        QString error = makeCertificates(certs);
        if (!error.isEmpty())
            return error;
        // The authentication methods given here do not decide who gets in later, because start()
        // names its own hba_file. Skipping the sync to disk is fine for a cluster that lives for
        // one run.
        const TlsToolRun init = runTlsTool(m_bin + QStringLiteral("/initdb"),
            {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("-E"),
                QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--auth-local=peer"),
                QStringLiteral("--auth-host=reject"), QStringLiteral("--no-sync"), QStringLiteral("--no-instructions")},
            true);
        if (init.code != 0)
            return QStringLiteral("initdb failed: ") + init.output;
        // The superuser through the socket, for the set-up; the test login
        // over TCP only.
        QByteArray ident = "talvo root postgres\ntalvo postgres postgres\n";
        // Peer login compares the system user with this map. An ordinary user who runs the tests
        // needs a line of their own to enter as postgres.
        if (const passwd *pw = ::getpwuid(::geteuid()))
            ident += QByteArray("talvo ") + pw->pw_name + " postgres\n";
        // The two rule files differ only in how talvo_tls proves its password. A "host" rule
        // matches with and without TLS, so the same file also serves the set-up with ssl off. No
        // rule lets postgres in over TCP.
        const QByteArray local = "local all postgres peer map=talvo\n";
        if (!writeTlsFile(m_srv + QStringLiteral("/ident.conf"), ident)
            || !writeTlsFile(
                m_srv + QStringLiteral("/hba-scram.conf"), local + "host all talvo_tls 127.0.0.1/32 scram-sha-256\n")
            || !writeTlsFile(
                m_srv + QStringLiteral("/hba-password.conf"), local + "host all talvo_tls 127.0.0.1/32 password\n"))
            return QStringLiteral("cannot write the access rules");
        for (const char *f : {"ident.conf", "hba-scram.conf", "hba-password.conf"})
            handToServer(m_srv + u'/' + QLatin1String(f), 0600);
        // The role below needs a running server. It is stored in the cluster, so it outlives the
        // restarts with other set-ups.
        error = start(TlsServerSetup::Verified);
        if (!error.isEmpty())
            return error;
        // A new password for each run. The server was started with
        // password_encryption=scram-sha-256, so the role is stored in the form the SCRAM rule
        // needs; the "password" rule can check against it as well.
        m_password = QUuid::createUuid().toString(QUuid::WithoutBraces);
        return superUserExec(
            QStringLiteral("CREATE ROLE talvo_tls LOGIN PASSWORD ") + talvo::sql::quotedString(m_password));
    }

    // The body runs before the members are destroyed, so the server is down before m_dir deletes
    // its folder.
    ~TlsServer() { stop(); }

    // Empty when the server answers with `setup`.
    QString use(TlsServerSetup setup)
    {
        // After a failed start m_setup is empty and matches nothing, so the next call tries again
        // instead of reporting a server that is not there.
        if (setup == m_setup)
            return QString();
        stop();
        return start(setup);
    }

    // Read it after use(): a restart may have had to move to another port.
    int port() const { return m_port; }
    QString password() const { return m_password; }
    QString caFile() const { return m_dir.filePath(QStringLiteral("certs/ca.crt")); }
    QString otherCaFile() const { return m_dir.filePath(QStringLiteral("certs/otra-ca.crt")); }
    // No step creates this file; its absence is what the case needs.
    QString missingCaFile() const { return m_dir.filePath(QStringLiteral("certs/no-existe.crt")); }

private:
    QString dataDir() const { return m_srv + QStringLiteral("/data"); }

    static QString openssl(const QStringList &args)
    {
        // Runs as the user of the tests, because it writes into the certs folder. What it leaves
        // in srv is handed over afterwards by makeCertificates.
        const TlsToolRun run = runTlsTool(QStringLiteral("openssl"), args, false);
        return run.code == 0 ? QString() : QStringLiteral("openssl %1 failed: %2").arg(args.value(0), run.output);
    }

    // Two authorities; from the first, a certificate for 127.0.0.1 and
    // localhost and one for another name.
    QString makeCertificates(const QString &certs)
    {
        // With -nodes the key is not encrypted, so the server can start without a passphrase being
        // typed.
        const QStringList ecKey {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
        // Both authorities sign themselves and are made alike. The second signs nothing else: it
        // only serves as a CA file that does not match the server's certificate.
        for (const char *ca : {"ca", "otra-ca"}) {
            const QString base = certs + u'/' + QLatin1String(ca);
            QString error = openssl(QStringList {QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
                + QStringList {QStringLiteral("-keyout"), base + QStringLiteral(".key"), QStringLiteral("-out"),
                    base + QStringLiteral(".crt"), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-subj"), QStringLiteral("/CN=TALVO pruebas %1").arg(QLatin1String(ca)),
                    QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                    QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
            if (!error.isEmpty())
                return error;
        }
        struct Leaf {
            const char *name;
            const char *altNames;
            // One authority issues both certificates, so each needs a serial number of its own.
            int serial;
        };
        const Leaf leaves[] = {
            {"servidor", "DNS:localhost,IP:127.0.0.1", 2},
            {"otro", "DNS:otro.example", 3},
        };
        for (const Leaf &l : leaves) {
            const QString base = m_srv + u'/' + QLatin1String(l.name);
            const QString ext = certs + u'/' + QLatin1String(l.name) + QStringLiteral(".ext");
            // The signing step below takes the extensions from this file; the request made next
            // carries none.
            if (!writeTlsFile(ext,
                    QByteArray("subjectAltName=") + l.altNames + "\nextendedKeyUsage=serverAuth\n"
                        + "basicConstraints=CA:FALSE\n"))
                return QStringLiteral("cannot write ") + ext;
            QString error = openssl(QStringList {QStringLiteral("req"), QStringLiteral("-new")} + ecKey
                + QStringList {QStringLiteral("-keyout"), base + QStringLiteral(".key"), QStringLiteral("-out"),
                    certs + u'/' + QLatin1String(l.name) + QStringLiteral(".csr"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=%1").arg(QLatin1String(l.name))});
            // Signs only if the request was made, so the first error is the one returned.
            if (error.isEmpty())
                error = openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    certs + u'/' + QLatin1String(l.name) + QStringLiteral(".csr"), QStringLiteral("-CA"),
                    certs + QStringLiteral("/ca.crt"), QStringLiteral("-CAkey"), certs + QStringLiteral("/ca.key"),
                    QStringLiteral("-set_serial"), QString::number(l.serial), QStringLiteral("-days"),
                    QStringLiteral("2"), QStringLiteral("-extfile"), ext, QStringLiteral("-out"),
                    base + QStringLiteral(".crt")});
            if (!error.isEmpty())
                return error;
            // Comes after openssl has written the files, which until then belong to the user of
            // the tests.
            if (!handToServer(base + QStringLiteral(".key"), 0600)
                || !handToServer(base + QStringLiteral(".crt"), 0644))
                return QStringLiteral("cannot hand the server its key ") + base;
        }
        return QString();
    }

    QString start(TlsServerSetup setup)
    {
        // The set-up decides three things: ssl, certificate and rules. OtherName gives on, otro
        // and hba-scram; ClearPassword gives on, servidor and hba-password; NoTls gives off, with
        // servidor and hba-scram.
        const bool tls = setup != TlsServerSetup::NoTls;
        const QString leaf = setup == TlsServerSetup::OtherName ? QStringLiteral("otro") : QStringLiteral("servidor");
        const QString hba = setup == TlsServerSetup::ClearPassword ? QStringLiteral("hba-password.conf")
                                                                   : QStringLiteral("hba-scram.conf");
        QString detail;
        // The free port may be taken between the look-up and the start.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // A port that worked is kept for later restarts; a new one is looked up only at first
            // or after a clash.
            if (m_port <= 0)
                m_port = freeLoopbackPort();
            // Settings on the command line win over postgresql.conf, so a restart changes the
            // set-up without editing the data folder.
            const QStringList settings {
                QStringLiteral("listen_addresses=127.0.0.1"),
                QStringLiteral("port=%1").arg(m_port),
                QStringLiteral("unix_socket_directories=") + m_srv,
                QStringLiteral("hba_file=") + m_srv + u'/' + hba,
                QStringLiteral("ident_file=") + m_srv + QStringLiteral("/ident.conf"),
                QStringLiteral("ssl=") + (tls ? QStringLiteral("on") : QStringLiteral("off")),
                QStringLiteral("ssl_cert_file=") + m_srv + u'/' + leaf + QStringLiteral(".crt"),
                QStringLiteral("ssl_key_file=") + m_srv + u'/' + leaf + QStringLiteral(".key"),
                QStringLiteral("password_encryption=scram-sha-256"),
                QStringLiteral("fsync=off"),
            };
            QStringList options;
            // pg_ctl passes the -o text through a shell, so each setting is quoted. The quoting
            // holds only while no value contains a single quote.
            for (const QString &s : settings)
                options << QStringLiteral("-c") << u'\'' + s + u'\'';
            const QString log = m_srv + QStringLiteral("/server.log");
            // With -w, pg_ctl returns once the server accepts connections or after 300 seconds,
            // well within the 600 seconds runTlsTool allows.
            const TlsToolRun run = runTlsTool(m_bin + QStringLiteral("/pg_ctl"),
                {QStringLiteral("start"), QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), log,
                    QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("300"), QStringLiteral("-s"),
                    QStringLiteral("-o"), options.join(u' ')},
                true);
            if (run.code == 0) {
                // Recorded only on success, so that use() and stop() can rely on both fields.
                m_setup = setup;
                m_running = true;
                return QString();
            }
            // pg_ctl says little about the cause; the server writes it to its log.
            QFile f(log);
            detail = run.output + (f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString());
            // Any other failure would come back on a second try, so only a taken port leads to
            // another attempt.
            if (!detail.contains(QLatin1String("Address already in use")))
                break;
            m_port = -1;
        }
        return QStringLiteral("the server did not start: ") + detail;
    }

    void stop()
    {
        // Makes a second call harmless: use() calls this after a failed start too, and the
        // destructor does so in any state.
        if (!m_running)
            return;
        // The "fast" mode disconnects clients instead of waiting for them to leave, and -w waits
        // for the shutdown, so the next start can have the port and the data folder.
        runTlsTool(m_bin + QStringLiteral("/pg_ctl"),
            {QStringLiteral("stop"), QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("fast"),
                QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("300"), QStringLiteral("-s")},
            true);
        m_running = false;
        m_setup.reset();
    }

    QString superUserExec(const QString &statement)
    {
        // A folder as host means the Unix socket in it, where peer login applies and no password
        // is needed.
        const ServerAddress admin {m_srv, m_port, QStringLiteral("postgres"), QString()};
        QString error;
        try {
            QSqlDatabase db
                = talvo::sql::openConnection(QStringLiteral("tls_admin"), admin, QStringLiteral("postgres"));
            {
                // The inner block ends the query before its connection is closed. The handle db
                // likewise ends with the try block, so removeDatabase below finds the connection
                // no longer in use.
                QSqlQuery q(db);
                // The message leaves out the statement, which contains the new password.
                if (!q.exec(statement))
                    error = QStringLiteral("cannot run the set-up statement");
            }
            db.close();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tls_admin"));
        return error;
    }

    // The short path matters because the server's socket lies in srv below it, and a socket path
    // may have only about a hundred bytes. Declared first, the folder is also the last member
    // destroyed.
    QTemporaryDir m_dir {QStringLiteral("/tmp/talvo-tls-XXXXXX")};
    QString m_bin;
    QString m_srv;
    QString m_password;
    int m_port = -1;
    bool m_running = false;
    // Empty while no server is running.
    std::optional<TlsServerSetup> m_setup;
};

// One server serves the whole suite. Missing programs skip the tests, while a set-up that goes
// wrong fails them: the first goes into skipReason, the second into setUpError, and SetUp turns
// them into a result for each test.
class TlsConnection : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QString bin = talvo::sql::LocalServer::binDir();
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            skipReason = "openssl is not installed: it makes the certificates of these tests";
        else if (bin.isEmpty() || !QFileInfo(bin + QStringLiteral("/initdb")).isExecutable())
            skipReason = "the PostgreSQL server programs (initdb, pg_ctl) are not installed";
        if (!skipReason.empty())
            return;
        server = std::make_unique<TlsServer>();
        setUpError = server->setUp().toStdString();
    }
    // Stops the server when the suite ends, not during the destruction of static objects at
    // program exit.
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        // A fatal failure here keeps the test body from running against a server that is not
        // ready.
        ASSERT_EQ(setUpError, "");
    }

    static inline std::unique_ptr<TlsServer> server;
    static inline std::string skipReason;
    static inline std::string setUpError;
};

// Which file the client gets as its CA. Signer is the authority behind both server certificates,
// so it also fits the one made for another name.
enum class CaGiven { Signer, OtherAuthority, MissingFile };

// Each set-up of the server with what a connection over the network must do
// there: connect (encrypted or not) or be refused with the cause in Spanish.
TEST_F(TlsConnection, ServerIdentityIsCheckedAsConfigured)
{
    struct Case {
        const char *name;
        TlsServerSetup setup;
        CaGiven ca;
        TlsMode mode;
        const char *refusal; // nullptr: connects
        // Looked at only after a connection was made; in the refused cases it has no effect.
        bool encrypted;
    };
    // Cases with the same set-up stand together because each change restarts the server. The ten
    // cases in this order need three restarts, as setUp() has already started Verified; mixing
    // them would give the same results more slowly.
    const Case cases[] = {
        {"verified, password bound to the channel", TlsServerSetup::Verified, CaGiven::Signer, TlsMode::VerifyFull,
            nullptr, true},
        {"another authority's certificate", TlsServerSetup::Verified, CaGiven::OtherAuthority, TlsMode::VerifyFull,
            "no lo firma la autoridad de certificación (CA) del fichero", false},
        {"no CA file", TlsServerSetup::Verified, CaGiven::MissingFile, TlsMode::VerifyFull,
            "no se puede leer el certificado de la autoridad de certificación (CA) del servidor", false},
        {"require: encrypted, chain not checked", TlsServerSetup::Verified, CaGiven::OtherAuthority, TlsMode::Require,
            nullptr, true},
        {"certificate for another name", TlsServerSetup::OtherName, CaGiven::Signer, TlsMode::VerifyFull,
            "el certificado del servidor no está hecho para el nombre 127.0.0.1", false},
        {"verify-ca: name not checked", TlsServerSetup::OtherName, CaGiven::Signer, TlsMode::VerifyCa, nullptr, true},
        {"server without TLS", TlsServerSetup::NoTls, CaGiven::Signer, TlsMode::VerifyFull,
            "el servidor no admite conexiones cifradas (TLS)", false},
        {"require on a server without TLS", TlsServerSetup::NoTls, CaGiven::Signer, TlsMode::Require,
            "el servidor no admite conexiones cifradas (TLS)", false},
        {"disable: plain connection", TlsServerSetup::NoTls, CaGiven::Signer, TlsMode::Disable, nullptr, false},
        {"password asked in clear", TlsServerSetup::ClearPassword, CaGiven::Signer, TlsMode::VerifyFull,
            "(channel binding)", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the address is built, since it may change the port.
        ASSERT_EQ(server->use(c.setup), QString());
        ServerAddress a {QStringLiteral("127.0.0.1"), server->port(), QStringLiteral("talvo_tls"), server->password()};
        a.connectTimeoutSeconds = 120;
        a.tls.mode = c.mode;
        a.tls.caFile = c.ca == CaGiven::Signer ? server->caFile()
            : c.ca == CaGiven::OtherAuthority  ? server->otherCaFile()
                                               : server->missingCaFile();
        const QString name = QStringLiteral("tls_case");
        try {
            QSqlDatabase db = talvo::sql::openConnection(name, a, QStringLiteral("postgres"));
            {
                QSqlQuery q(db);
                // Asks the server about this very session, so the answer does not depend on what
                // the client was told to use.
                ASSERT_TRUE(q.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")));
                ASSERT_TRUE(q.next());
                EXPECT_EQ(q.value(0).toBool(), c.encrypted);
            }
            db.close();
            // Drops the last handle: Qt wants no QSqlDatabase or QSqlQuery of a connection left
            // when it is removed. The name is free again for the next case.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            // Reached only when the connection succeeded, so a case that expects a refusal fails
            // here.
            EXPECT_EQ(c.refusal, nullptr) << "connected";
        } catch (const std::exception &e) {
            const QString text = QString::fromUtf8(e.what());
            // A refusal where a connection was due ends the test here, before the null text is
            // used below.
            ASSERT_NE(c.refusal, nullptr) << e.what();
            EXPECT_TRUE(text.startsWith(
                QStringLiteral("No se pudo conectar con el servidor de base de datos 127.0.0.1, puerto %1 (base de "
                               "datos postgres).\nCausa: ")
                    .arg(server->port())))
                << e.what();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.refusal))) << e.what();
            // The driver's own words follow for whoever looks into it.
            EXPECT_TRUE(text.contains(QStringLiteral("\nDetalle: "))) << e.what();
            EXPECT_FALSE(text.contains(server->password())) << e.what();
        }
        // After a success the test removed the connection itself; after a refusal openConnection
        // must have left none behind under this name.
        EXPECT_FALSE(QSqlDatabase::contains(name));
    }
}

// What the driver is told: nothing about TLS through a socket (a folder, or
// the client library's default when no host is given); the
// CA file only when the certificate is checked; the password exchange bound
// to the encrypted channel whenever encryption is required.
TEST(TlsOptions, KeywordsForEachMode)
{
    struct Case {
        const char *host;
        TlsMode mode;
        const char *caFile;
        bool password;
        QStringList expected;
    };
    // What an empty caFile must turn into when the certificate is checked.
    const QString defaultCa = QStringLiteral("sslrootcert='%1'").arg(talvo::sql::defaultCaFile());
    // The lists are compared in order: sslmode, sslrootcert, channel_binding. The row without a
    // password has no channel_binding, and Prefer and Disable ask for none even with one. The
    // apostrophe in "l'empresa" must come out as \', or the quoted value would end in the middle
    // of the path.
    const Case cases[] = {
        {"/var/run/postgresql", TlsMode::VerifyFull, "", true, {}},
        {"", TlsMode::VerifyFull, "", true, {}},
        {"db.example.com", TlsMode::VerifyFull, "", true,
            {QStringLiteral("sslmode=verify-full"), defaultCa, QStringLiteral("channel_binding=require")}},
        {"db.example.com", TlsMode::VerifyFull, "/etc/talvo/ca de l'empresa.crt", false,
            {QStringLiteral("sslmode=verify-full"), QStringLiteral("sslrootcert='/etc/talvo/ca de l\\'empresa.crt'")}},
        {"10.0.0.5", TlsMode::VerifyCa, "/etc/talvo/ca.crt", true,
            {QStringLiteral("sslmode=verify-ca"), QStringLiteral("sslrootcert='/etc/talvo/ca.crt'"),
                QStringLiteral("channel_binding=require")}},
        {"db.example.com", TlsMode::Require, "/etc/talvo/ca.crt", true,
            {QStringLiteral("sslmode=require"), QStringLiteral("channel_binding=require")}},
        {"db.example.com", TlsMode::Prefer, "", true, {QStringLiteral("sslmode=prefer")}},
        {"db.example.com", TlsMode::Disable, "", true, {QStringLiteral("sslmode=disable")}},
    };
    for (const Case &c : cases) {
        const talvo::sql::TlsSettings tls {c.mode, QString::fromUtf8(c.caFile)};
        EXPECT_EQ(talvo::sql::tlsConnectOptions(QString::fromUtf8(c.host), tls, c.password), c.expected)
            << c.host << ' ' << talvo::sql::tlsModeName(c.mode).toStdString();
    }
    // The driver turns ';' into a blank: such a name would name another file.
    EXPECT_THROW(talvo::sql::tlsConnectOptions(QStringLiteral("db.example.com"),
                     {TlsMode::VerifyFull, QStringLiteral("/etc/talvo/a;b.crt")}, true),
        std::runtime_error);
}

TEST(TlsOptions, ModeNamesAsWritten)
{
    struct Case {
        const char *written;
        std::optional<TlsMode> mode;
    };
    // Case and surrounding blanks do not count, but the spelling does: " Verify-CA " is accepted
    // and "verify_full" is not. An unknown or empty name gives no mode at all, so "off" is not
    // quietly taken for Disable and the caller can tell the difference.
    const Case cases[] = {
        {"verify-full", TlsMode::VerifyFull},
        {" Verify-CA ", TlsMode::VerifyCa},
        {"REQUIRE", TlsMode::Require},
        {"prefer", TlsMode::Prefer},
        {"allow", TlsMode::Allow},
        {"disable", TlsMode::Disable},
        {"", std::nullopt},
        {"off", std::nullopt},
        {"verify_full", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(talvo::sql::tlsModeFromName(QString::fromUtf8(c.written)), c.mode) << c.written;
}

} // namespace
