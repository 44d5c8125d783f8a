#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "tests/support/TextFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <utility>

using talvo::sql::LocalServer;

namespace {

using talvo::testsupport::readTextFile;

// A folder in /tmp, which the postgres user can reach when we run as root.
class ServerDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/talvo-ls-XXXXXX"));
        ASSERT_TRUE(m_dir->isValid());
        ::chmod(QFile::encodeName(m_dir->path()).constData(), 0755);
    }
    QString base() const { return m_dir->path() + QStringLiteral("/srv"); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

qint64 postmasterPid(const LocalServer &s)
{
    QFile f(s.dataDir() + QStringLiteral("/postmaster.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return QString::fromLatin1(f.readLine()).trimmed().toLongLong();
}

int countRows(const LocalServer &s)
{
    talvo::sql::ServerAddress a {s.socketDir(), 5432, LocalServer::superUser(), QString()};
    QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("ls_probe"), a, QStringLiteral("postgres"));
    int n = -1;
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT count(*) FROM pg_database")) && q.next())
            n = q.value(0).toInt();
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("ls_probe"));
    return n;
}

QString showSetting(const LocalServer &s, const QString &name)
{
    talvo::sql::ServerAddress a {s.socketDir(), 5432, LocalServer::superUser(), QString()};
    QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("ls_show"), a, QStringLiteral("postgres"));
    QString value;
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT current_setting('%1')").arg(name)) && q.next())
            value = q.value(0).toString();
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("ls_show"));
    return value;
}

bool alive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}

void waitGone(qint64 pid)
{
    for (int i = 0; i < 1200 && alive(pid); ++i)
        ::usleep(50000);
}

struct StatOf {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    bool operator==(const StatOf &) const = default;
};
StatOf statOf(const QString &path)
{
    struct stat st { };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return {st.st_uid, st.st_gid, st.st_mode};
}

TEST_F(ServerDir, FirstStartCreatesSecondReusesAndStopEnds)
{
    LocalServer first(base(), LocalServer::Options {false});
    first.start();
    EXPECT_TRUE(first.startedHere());
    EXPECT_TRUE(QFileInfo::exists(first.dataDir() + QStringLiteral("/PG_VERSION")));
    const qint64 pid = postmasterPid(first);
    EXPECT_GT(countRows(first), 0);

    {
        LocalServer second(base(), LocalServer::Options {false});
        second.start();
        EXPECT_FALSE(second.startedHere());
        EXPECT_EQ(postmasterPid(second), pid);
    } // another instance is still registered, so leaving does not stop it
    EXPECT_TRUE(first.isRunning());

    // The first to leave does not stop the server under the one still there.
    {
        LocalServer third(base(), LocalServer::Options {false});
        third.start();
        first.stop();
        EXPECT_TRUE(third.isRunning());
        EXPECT_GT(countRows(third), 0);
        third.stop();
    }
    EXPECT_FALSE(first.isRunning());
    waitGone(pid);
    EXPECT_FALSE(alive(pid));
    EXPECT_TRUE(QDir(first.instancesDir()).isEmpty());
}

// Runs statements on a database of the server as `user`; the first column of
// the last one's rows, "|"-joined.
QString onDatabase(const LocalServer &s, const QString &user, const QString &database, const QStringList &statements)
{
    const talvo::sql::ServerAddress a {s.socketDir(), 5432, user, QString()};
    QStringList out;
    {
        QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("ls_on"), a, database);
        QSqlQuery q(db);
        for (const QString &statement : statements) {
            out.clear();
            if (!q.exec(statement)) {
                ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << statement.toStdString();
                break;
            }
            while (q.next())
                out << q.value(0).toString();
        }
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ls_on"));
    return out.join(u'|');
}

// The sessions log in as the program's role, which owns the databases and is
// no superuser; a database the superuser made before is handed over to it at
// the next start.
TEST_F(ServerDir, TheProgramsRoleOwnsTheDatabasesAndIsNoSuperuser)
{
    const QString program = LocalServer::programUser();
    LocalServer server(base(), LocalServer::Options {false});
    server.start();
    onDatabase(
        server, LocalServer::superUser(), QStringLiteral("postgres"), {QStringLiteral("CREATE DATABASE antigua")});
    onDatabase(server, LocalServer::superUser(), QStringLiteral("antigua"),
        {QStringLiteral("CREATE COLLATION es_ci (provider = icu, locale = 'es-u-ks-level2', deterministic = false)"),
            QStringLiteral("CREATE TYPE estado AS ENUM ('abierto', 'cerrado')"),
            QStringLiteral("CREATE TABLE notas (id integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, texto "
                           "varchar(20) COLLATE es_ci, e estado)"),
            QStringLiteral("CREATE VIEW notas_abiertas AS SELECT * FROM notas WHERE e = 'abierto'"),
            QStringLiteral("CREATE FUNCTION len(s text) RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT "
                           "length(s)'")});
    server.stop();
    server.start();

    const QString owned = QStringLiteral(
        "SELECT (SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
        "'public' AND c.relowner <> r.oid) + (SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = "
        "p.pronamespace WHERE n.nspname = 'public' AND p.proowner <> r.oid) + (SELECT count(*) FROM pg_type t JOIN "
        "pg_namespace n ON n.oid = t.typnamespace WHERE n.nspname = 'public' AND t.typowner <> r.oid) + (SELECT "
        "count(*) FROM pg_collation c JOIN pg_namespace n ON n.oid = c.collnamespace WHERE n.nspname = 'public' AND "
        "c.collowner <> r.oid) FROM pg_roles r WHERE r.rolname = current_user");
    const QString session = QStringLiteral(
        "SELECT r.rolsuper::text || ',' || (d.datdba = r.oid)::text FROM pg_roles r, pg_database d WHERE r.rolname = "
        "current_user AND d.datname = current_database()");
    EXPECT_EQ(onDatabase(server, program, QStringLiteral("antigua"), {session}), QStringLiteral("false,true"));
    EXPECT_EQ(onDatabase(server, program, QStringLiteral("antigua"), {owned}), QStringLiteral("0"));
    EXPECT_EQ(onDatabase(server, program, QStringLiteral("antigua"),
                  {QStringLiteral("INSERT INTO notas (texto, e) VALUES ('A', 'abierto')"),
                      QStringLiteral("SELECT len(texto) FROM notas_abiertas")}),
        QStringLiteral("1"));

    // A database made now: by the superuser, for the program's role.
    talvo::sql::ServerAddress address {server.socketDir(), 5432, program, QString()};
    address.creator = LocalServer::superUser();
    EXPECT_TRUE(talvo::sql::createDatabaseFromTemplate(address, QStringLiteral("nueva"), QString()));
    EXPECT_EQ(onDatabase(server, program, QStringLiteral("nueva"), {session}), QStringLiteral("false,true"));
    // The confined role logs in nowhere and the program's role may take it.
    EXPECT_EQ(onDatabase(server, program, QStringLiteral("postgres"),
                  {QStringLiteral("SELECT r.rolcanlogin::text || ',' || r.rolsuper::text || ',' || "
                                  "pg_has_role(current_user, r.oid, 'MEMBER')::text FROM pg_roles r WHERE "
                                  "r.rolname = 'talvo_report'")}),
        QStringLiteral("false,false,true"));
    server.stop();
}

TEST_F(ServerDir, StaleLockAfterKillIsRecovered)
{
    LocalServer server(base(), LocalServer::Options {false});
    server.start();
    const qint64 pid = postmasterPid(server);
    ASSERT_GT(pid, 0);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    for (int i = 0; i < 1200 && ::kill(static_cast<pid_t>(pid), 0) == 0; ++i)
        ::usleep(50000);
    server.detach();
    ASSERT_TRUE(QFileInfo::exists(server.dataDir() + QStringLiteral("/postmaster.pid")));

    LocalServer again(base(), LocalServer::Options {false});
    again.start();
    EXPECT_TRUE(again.startedHere());
    EXPECT_GT(countRows(again), 0);
    again.stop();
}

TEST_F(ServerDir, RunsAsPostgresWhenRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only meaningful as root";
    LocalServer server(base(), LocalServer::Options {false});
    server.start();
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(server.dataDir()).constData(), &st), 0);
    EXPECT_NE(st.st_uid, 0u);
    QFile status(QStringLiteral("/proc/%1/status").arg(postmasterPid(server)));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    const QByteArray text = status.readAll();
    EXPECT_FALSE(text.contains("\nUid:\t0\t")) << text.constData();
    server.stop();
}

TEST_F(ServerDir, UnreachableFolderGivesSpanishMessage)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only meaningful as root";
    const QString closed = m_dir->path() + QStringLiteral("/closed");
    QDir().mkpath(closed);
    ::chmod(QFile::encodeName(closed).constData(), 0700);
    LocalServer server(closed + QStringLiteral("/srv"), LocalServer::Options {false});
    try {
        server.start();
        FAIL() << "expected an error";
    } catch (const talvo::sql::LocalServerError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no puede acceder"))) << e.what();
    }
}

// An instance that died (kill -9) stays registered in the folder; the next
// one takes over the running server and stops it when it leaves.
TEST_F(ServerDir, ServerOfDeadInstanceIsAdopted)
{
    LocalServer crashed(base(), LocalServer::Options {false});
    crashed.start();
    const qint64 pid = postmasterPid(crashed);
    crashed.detach();
    // What a killed instance leaves: a registration naming a dead process.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForFinished());
    const QString dead = crashed.instancesDir() + QStringLiteral("/%1-1").arg(gone.processId());
    QFile f(dead);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12345\n");
    f.close();

    LocalServer adopter(base(), LocalServer::Options {false});
    adopter.start();
    EXPECT_FALSE(adopter.startedHere());
    EXPECT_EQ(postmasterPid(adopter), pid);
    adopter.stop();
    waitGone(pid);
    EXPECT_FALSE(alive(pid)) << "nobody stopped the adopted server";
    EXPECT_FALSE(QFileInfo::exists(dead));
}

// Only the private socket, only its owner, no statement text in the log.
TEST_F(ServerDir, NoTcpAndOnlyTheSocketOwner)
{
    LocalServer server(base(), LocalServer::Options {false});
    server.start();
    const qint64 pid = postmasterPid(server);
    ASSERT_GT(pid, 0);

    QProcess ss;
    ss.start(QStringLiteral("ss"), {QStringLiteral("-ltnp")});
    ASSERT_TRUE(ss.waitForFinished(10000));
    const QString listeners = QString::fromUtf8(ss.readAll());
    EXPECT_FALSE(listeners.contains(QStringLiteral("pid=%1,").arg(pid))) << listeners.toStdString();

    // Whatever may listen on 127.0.0.1:5432, it is not this server.
    try {
        talvo::sql::ServerAddress tcp {QStringLiteral("127.0.0.1"), 5432, LocalServer::superUser(), QString()};
        tcp.connectTimeoutSeconds = 5;
        QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("ls_tcp"), tcp, QStringLiteral("postgres"));
        {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("SHOW data_directory")) && q.next());
            EXPECT_NE(q.value(0).toString(), server.dataDir());
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("ls_tcp"));
    } catch (const std::exception &) {
        // refused, as it should be
    }

    EXPECT_EQ(showSetting(server, QStringLiteral("listen_addresses")), QString());
    EXPECT_EQ(showSetting(server, QStringLiteral("unix_socket_permissions")), QStringLiteral("0700"));
    EXPECT_EQ(showSetting(server, QStringLiteral("log_min_error_statement")), QStringLiteral("panic"));
    EXPECT_EQ(showSetting(server, QStringLiteral("log_rotation_size")), QStringLiteral("10MB"));
    EXPECT_EQ(statOf(server.socketDir()).mode & 0777, 0700u);

    // Every rule is a peer rule through the owner's map; no TCP line at all.
    int rules = 0;
    for (const QString &line : readTextFile(server.dataDir() + QStringLiteral("/pg_hba.conf")).split(u'\n')) {
        const QString rule = line.section(u'#', 0, 0).simplified();
        if (rule.isEmpty())
            continue;
        ++rules;
        EXPECT_EQ(rule, QStringLiteral("local all all peer map=talvo"));
    }
    EXPECT_EQ(rules, 1);
    // The socket's owner logs in as the superuser or as the program's role.
    QStringList mapped;
    for (const QString &line : readTextFile(server.dataDir() + QStringLiteral("/pg_ident.conf")).split(u'\n')) {
        const QString rule = line.section(u'#', 0, 0).simplified();
        if (!rule.isEmpty())
            mapped << rule.section(u' ', 1, 1).remove(u'"') + QStringLiteral(" as ") + rule.section(u' ', 2, 2);
    }
    // Each owner enters as the superuser, the program's role or the restore's
    // role, nothing else.
    QStringList expected;
    QStringList owners {QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name)};
    if (::geteuid() == 0)
        owners << LocalServer::superUser();
    for (const QString &owner : std::as_const(owners))
        expected << owner + QStringLiteral(" as ") + LocalServer::superUser()
                 << owner + QStringLiteral(" as ") + LocalServer::programUser()
                 << owner + QStringLiteral(" as ") + LocalServer::restoreUser();
    EXPECT_EQ(mapped, expected);

    // A failing statement's text (a password being set) stays out of the log.
    {
        talvo::sql::ServerAddress a {server.socketDir(), 5432, LocalServer::superUser(), QString()};
        QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("ls_fail"), a, QStringLiteral("postgres"));
        {
            QSqlQuery q(db);
            EXPECT_FALSE(q.exec(QStringLiteral("ALTER ROLE nadie PASSWORD 'secreto-del-registro'")));
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("ls_fail"));
    }
    server.stop();
    waitGone(pid);
    QString logs = readTextFile(server.logFile());
    for (const QString &f : QDir(server.logDir()).entryList(QDir::Files))
        logs += readTextFile(server.logDir() + u'/' + f);
    EXPECT_TRUE(logs.contains(QStringLiteral("nadie"))) << "the error itself is logged";
    EXPECT_FALSE(logs.contains(QStringLiteral("secreto-del-registro")));
}

// A postmaster.pid whose PID now belongs to another live process (even one
// of the postgres user) neither blocks the start nor gets that process signalled.
TEST_F(ServerDir, StalePidOfUnrelatedProcessDoesNotBlock)
{
    LocalServer server(base(), LocalServer::Options {false});
    server.start();
    const QString pidFile = server.dataDir() + QStringLiteral("/postmaster.pid");
    const QByteArray original = readTextFile(pidFile).toUtf8();
    const qint64 pid = postmasterPid(server);
    server.stop();
    waitGone(pid);

    QProcess other;
    if (::geteuid() == 0)
        other.start(QStringLiteral("runuser"),
            {QStringLiteral("-u"), LocalServer::superUser(), QStringLiteral("--"), QStringLiteral("sleep"),
                QStringLiteral("60")});
    else
        other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    qint64 otherPid = other.processId();
    if (::geteuid() == 0) {
        // runuser's child is the postgres-owned process.
        for (int i = 0; i < 100; ++i) {
            const QString children
                = readTextFile(QStringLiteral("/proc/%1/task/%1/children").arg(other.processId())).trimmed();
            if (!children.isEmpty()) {
                otherPid = children.section(u' ', 0, 0).toLongLong();
                break;
            }
            ::usleep(20000);
        }
    }
    QByteArray stale = original;
    stale.replace(0, original.indexOf('\n'), QByteArray::number(otherPid));
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(stale);
    f.close();
    EXPECT_FALSE(server.isRunning());

    // Stopping must not signal the process the stale file names.
    server.stop(true);
    EXPECT_TRUE(alive(otherPid));

    LocalServer again(base(), LocalServer::Options {false});
    ASSERT_NO_THROW(again.start());
    EXPECT_TRUE(again.startedHere());
    EXPECT_NE(postmasterPid(again), otherPid);
    EXPECT_GT(countRows(again), 0);
    again.stop();
    EXPECT_TRUE(alive(otherPid));
    other.kill();
    other.waitForFinished();
}

// Folders that another user could swap, or that lead elsewhere, are refused
// before anything in them is changed.
TEST_F(ServerDir, LinkedOrOpenFoldersAreRefusedUntouched)
{
    const QString target = m_dir->path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
    ::chmod(QFile::encodeName(target).constData(), 0755);
    const StatOf before = statOf(target);
    const StatOf beforeInside = statOf(target + QStringLiteral("/inside"));
    ASSERT_TRUE(QFile::link(target, base()));

    LocalServer linked(base(), LocalServer::Options {false});
    try {
        linked.start();
        FAIL() << "a linked folder was used";
    } catch (const talvo::sql::LocalServerError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("enlace simbólico"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("XDG_DATA_HOME"))) << e.what();
    }
    EXPECT_EQ(statOf(target), before);
    EXPECT_EQ(statOf(target + QStringLiteral("/inside")), beforeInside);
    EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList {QStringLiteral("inside")});

    // A parent anybody may write to (without the sticky bit) is refused too.
    const QString open = m_dir->path() + QStringLiteral("/open");
    ASSERT_TRUE(QDir().mkpath(open));
    ::chmod(QFile::encodeName(open).constData(), 0777);
    LocalServer shared(open + QStringLiteral("/srv"), LocalServer::Options {false});
    try {
        shared.start();
        FAIL() << "a folder others may write to was used";
    } catch (const talvo::sql::LocalServerError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Otros usuarios pueden modificar"))) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(open + QStringLiteral("/srv")));
}

// The server tools' English goes to the log; the user reads Spanish, the
// cause, and where the log is.
TEST_F(ServerDir, ToolFailuresAreSpanishWithTheLogPath)
{
    const QString fakeBin = m_dir->path() + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(fakeBin));
    for (const char *tool : {"initdb", "pg_ctl"}) {
        QFile script(fakeBin + u'/' + QLatin1String(tool));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho 'initdb: error: could not create directory \"x\": Permission denied'\nexit 1\n");
        script.close();
        ::chmod(QFile::encodeName(script.fileName()).constData(), 0755);
    }
    const QByteArray previous = qgetenv("TALVO_PG_BINDIR");
    qputenv("TALVO_PG_BINDIR", QFile::encodeName(fakeBin));
    LocalServer server(base(), LocalServer::Options {false});
    QString message;
    try {
        server.start();
    } catch (const talvo::sql::LocalServerError &e) {
        message = e.message();
    }
    if (previous.isEmpty())
        qunsetenv("TALVO_PG_BINDIR");
    else
        qputenv("TALVO_PG_BINDIR", previous);
    const std::string shown = message.toStdString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("No se pudo preparar la base de datos local"))) << shown;
    EXPECT_TRUE(message.contains(QStringLiteral("permiso denegado"))) << shown;
    EXPECT_TRUE(message.contains(server.logFile())) << shown;
    EXPECT_TRUE(message.contains(QStringLiteral("XDG_DATA_HOME"))) << shown;
    EXPECT_FALSE(message.contains(QStringLiteral("Permission denied"))) << shown;
    EXPECT_FALSE(message.contains(QStringLiteral("ocupado"))) << shown;
    EXPECT_TRUE(readTextFile(server.logFile()).contains(QStringLiteral("Permission denied")));

    // A cluster the server refuses to run: the same shape of message.
    const QString base2 = m_dir->path() + QStringLiteral("/srv2");
    {
        LocalServer real(base2, LocalServer::Options {false});
        real.start();
        real.stop();
    }
    LocalServer broken(base2, LocalServer::Options {false});
    QFile version(broken.dataDir() + QStringLiteral("/PG_VERSION"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("9\n");
    version.close();
    try {
        broken.start();
        FAIL() << "a broken cluster started";
    } catch (const talvo::sql::LocalServerError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("No se pudo iniciar el servidor de la base de datos local")))
            << e.what();
        EXPECT_TRUE(e.message().contains(broken.logFile())) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("incompatible"))) << e.what();
    }
    EXPECT_TRUE(readTextFile(broken.logFile()).contains(QStringLiteral("incompatible")));
}

// What a folder holds, entry by entry: name, owner, mode and content (or a
// link's target), to show that nothing in it changed.
QStringList contentsOf(const QString &dir)
{
    QStringList entries;
    const auto names
        = QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QString path = dir + u'/' + name;
        const StatOf st = statOf(path);
        QFile f(path);
        const QString body = S_ISLNK(st.mode)
            ? QFile::symLinkTarget(path)
            : QString::fromLatin1((f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()).toHex());
        entries << QStringLiteral("%1 %2:%3 %4 %5").arg(name).arg(st.uid).arg(st.gid).arg(st.mode, 0, 8).arg(body);
    }
    return entries;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// A folder outside the server's, holding what the set-up would write, trim or
// remove if it followed a link there.
QString makeOutsideFolder(const QString &path)
{
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), 0755);
    const QByteArray me = QByteArray::number(::getpid()) + '\n';
    for (int day = 1; day <= 7; ++day)
        writeFile(path + QStringLiteral("/server-2000010%1-000000.log").arg(day), "ajeno\n");
    writeFile(path + QStringLiteral("/notas.txt"), "no es del servidor\n");
    writeFile(path + QStringLiteral("/pg_hba.conf"), "host all all 0.0.0.0/0 md5\n");
    writeFile(path + QStringLiteral("/pg_ident.conf"), "# ajeno\n");
    // Lock files naming a live process that is no server of ours.
    writeFile(path + QStringLiteral("/postmaster.pid"), me);
    writeFile(path + QStringLiteral("/.s.PGSQL.5432.lock"), me);
    writeFile(path + QStringLiteral("/.s.PGSQL.5432"), "");
    return path;
}

QStringList namesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// A folder of the server (or a file in it) that is a link, or a second name of
// a file elsewhere, when the set-up begins: refused, or removed as a link,
// never followed. The start is cancelled as soon as it would run a server
// tool, so no cluster is made.
TEST_F(ServerDir, LinksInsideTheFolderAreNeverFollowed)
{
    enum class Outcome { Refused, NotFollowed, RefusedAsRoot };
    struct Case {
        const char *entry;
        bool hardLink; // a second name of the outside file keep.txt, not a symbolic link
        Outcome outcome;
    };
    const Case cases[] {
        {"log", false, Outcome::Refused},
        {"run", false, Outcome::Refused},
        {"instances", false, Outcome::Refused},
        // Without root a link to another folder of the same user is a chosen place.
        {"data", false, Outcome::RefusedAsRoot},
        {"data.new", false, Outcome::NotFollowed},
        {"server.log", false, Outcome::RefusedAsRoot},
        {"server.log", true, Outcome::RefusedAsRoot},
    };
    const bool root = ::geteuid() == 0;
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.entry) + (c.hardLink ? " (hard link)" : ""));
        // Without root the start log is the user's own file, hard link or not.
        if (c.hardLink && !root)
            continue;
        const QString outside = makeOutsideFolder(m_dir->path() + QStringLiteral("/outside%1").arg(n));
        writeFile(outside + QStringLiteral("/keep.txt"), "ajeno\n");
        const QString base = m_dir->path() + QStringLiteral("/srv%1").arg(n++);
        ASSERT_TRUE(QDir().mkpath(base));
        const QString entry = base + u'/' + QLatin1String(c.entry);
        const QString target
            = QLatin1String(c.entry) == QLatin1String("server.log") ? outside + QStringLiteral("/keep.txt") : outside;
        if (c.hardLink)
            ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(entry).constData()), 0);
        else
            ASSERT_TRUE(QFile::link(target, entry));
        const QStringList before = contentsOf(outside);

        LocalServer server(base, LocalServer::Options {false, [] { return true; }});
        QString message;
        bool cancelled = false;
        try {
            server.start();
        } catch (const talvo::sql::LocalServerCancelled &) {
            cancelled = true;
        } catch (const talvo::sql::LocalServerError &e) {
            message = e.message();
        }
        const bool refused = c.outcome == Outcome::Refused || (c.outcome == Outcome::RefusedAsRoot && root);
        if (refused) {
            EXPECT_FALSE(cancelled);
            EXPECT_TRUE(message.contains(QStringLiteral("por seguridad no se usa"))) << message.toStdString();
            EXPECT_TRUE(message.contains(entry)) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("XDG_DATA_HOME"))) << message.toStdString();
        } else {
            EXPECT_TRUE(cancelled) << message.toStdString();
        }
        if (c.outcome == Outcome::NotFollowed) {
            EXPECT_FALSE(QFileInfo(entry).isSymLink());
        }
        EXPECT_EQ(contentsOf(outside), before);
        EXPECT_FALSE(server.registered());
    }
}

// The server's user owns the folder and may swap one of its folders for a
// link at any moment, here while the set-up waits for the lock or right after
// it checked the cluster. The set-up keeps working in the folders it opened:
// what it trims, removes or writes is there, and nothing outside changes.
TEST_F(ServerDir, FolderSwappedDuringTheStartIsNotFollowed)
{
    struct Case {
        const char *entry;
        // Swapped while the start waits for the lock; otherwise at the first
        // check for cancellation after the cluster was found.
        bool whileWaiting;
        QStringList seed; // files put in the real folder beforehand
        std::function<void(const QString &moved)> check;
    };
    const QStringList oldLogs {QStringLiteral("server-20000101-000000.log"),
        QStringLiteral("server-20000102-000000.log"), QStringLiteral("server-20000103-000000.log"),
        QStringLiteral("server-20000104-000000.log"), QStringLiteral("server-20000105-000000.log"),
        QStringLiteral("server-20000106-000000.log"), QStringLiteral("server-20000107-000000.log")};
    const Case cases[] {
        {"log", true, oldLogs,
            [oldLogs](const QString &moved) { EXPECT_EQ(namesIn(moved), oldLogs.mid(2)) << "the oldest logs go"; }},
        {"instances", true, {QStringLiteral("0-1")},
            [](const QString &moved) { EXPECT_EQ(namesIn(moved), QStringList()) << "a dead instance is removed"; }},
        {"run", true, {QStringLiteral(".s.PGSQL.5432.lock"), QStringLiteral(".s.PGSQL.5432")},
            [](const QString &moved) { EXPECT_EQ(namesIn(moved), QStringList()) << "a stale lock is removed"; }},
        {"data", false, {},
            [](const QString &moved) {
                for (const char *name : {"pg_hba.conf", "pg_ident.conf"}) {
                    const StatOf st = statOf(moved + u'/' + QLatin1String(name));
                    EXPECT_TRUE(S_ISREG(st.mode)) << name;
                    EXPECT_EQ(st.mode & 07777, 0600u) << name;
                }
            }},
    };
    const QByteArray me = QByteArray::number(::getpid()) + '\n';
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        const QString outside = makeOutsideFolder(m_dir->path() + QStringLiteral("/outside%1").arg(n));
        const QString base = m_dir->path() + QStringLiteral("/srv%1").arg(n++);
        const QString real = base + u'/' + QLatin1String(c.entry);
        const QString moved = real + QStringLiteral(".moved");
        // A cluster as far as the start looks before running the server, so
        // that no server tool runs before the cancellation.
        ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/data")));
        writeFile(base + QStringLiteral("/data/PG_VERSION"), "15\n");
        ASSERT_TRUE(QDir().mkpath(real));
        for (const QString &dir : {base, QString(base + QStringLiteral("/data")), real})
            ::chmod(QFile::encodeName(dir).constData(), 0700);
        for (const QString &name : c.seed)
            writeFile(real + u'/' + name, name.contains(QLatin1String("lock")) ? me : QByteArray("15\n"));
        const QStringList before = contentsOf(outside);

        struct Swap {
            QString real, moved, outside;
            int lockFd = -1;
            int calls = 0;
        };
        auto swap = std::make_shared<Swap>(Swap {real, moved, outside});
        if (c.whileWaiting) {
            swap->lockFd = ::open(QFile::encodeName(base + QStringLiteral("/talvo.lock")).constData(),
                O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_GE(swap->lockFd, 0);
            ASSERT_EQ(::flock(swap->lockFd, LOCK_EX), 0);
        }
        LocalServer::Options options {false};
        options.cancelRequested = [swap] {
            if (++swap->calls > 1)
                return true;
            QDir().rename(swap->real, swap->moved);
            QFile::link(swap->outside, swap->real);
            if (swap->lockFd >= 0)
                ::close(std::exchange(swap->lockFd, -1));
            return false;
        };
        LocalServer server(base, options);
        EXPECT_THROW(server.start(), talvo::sql::LocalServerError);
        EXPECT_GE(swap->calls, 1) << "the folder was never swapped";
        if (swap->lockFd >= 0)
            ::close(swap->lockFd);

        EXPECT_EQ(contentsOf(outside), before);
        c.check(moved);
    }
}

// The ordinary start as root and without: the access files are private to the
// server's user, and the logs are rotated and trimmed.
TEST_F(ServerDir, StartWritesPrivateFilesAndRotatesLogs)
{
    const QString logDir = base() + QStringLiteral("/log");
    ASSERT_TRUE(QDir().mkpath(logDir));
    QStringList logs;
    for (int day = 1; day <= 7; ++day) {
        logs << QStringLiteral("server-2000010%1-000000.log").arg(day);
        writeFile(logDir + u'/' + logs.last(), "antiguo\n");
    }
    const qint64 bigLog = 6LL * 1024 * 1024;
    {
        QFile start(base() + QStringLiteral("/server.log"));
        ASSERT_TRUE(start.open(QIODevice::WriteOnly));
        ASSERT_TRUE(start.resize(bigLog));
    }

    LocalServer server(base(), LocalServer::Options {false});
    server.start();
    const bool root = ::geteuid() == 0;
    const passwd *pg = ::getpwnam("postgres");
    const uid_t owner = root ? pg->pw_uid : ::geteuid();
    for (const char *name : {"pg_hba.conf", "pg_ident.conf", "postgresql.auto.conf"}) {
        SCOPED_TRACE(name);
        const StatOf st = statOf(server.dataDir() + u'/' + QLatin1String(name));
        EXPECT_TRUE(S_ISREG(st.mode));
        EXPECT_EQ(st.mode & 07777, 0600u);
        EXPECT_EQ(st.uid, owner);
        if (root) {
            EXPECT_EQ(st.gid, pg->pw_gid);
        }
    }
    EXPECT_TRUE(QDir(server.dataDir()).entryList({QStringLiteral("*.tmp")}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_EQ(QFileInfo(server.logFile() + QStringLiteral(".1")).size(), bigLog);
    EXPECT_LT(QFileInfo(server.logFile()).size(), bigLog);
    EXPECT_EQ(statOf(server.logFile()).uid, owner);
    const QStringList kept
        = QDir(server.logDir()).entryList({QStringLiteral("server-2000*.log")}, QDir::Files, QDir::Name);
    EXPECT_EQ(kept, logs.mid(2));
    EXPECT_GT(countRows(server), 0);
    server.stop();
}

} // namespace
