#include "platform/sql/LocalServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace talvo::sql {
namespace {

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

struct PgUser {
    uid_t uid = 0;
    gid_t gid = 0;
    bool found = false;
};

PgUser postgresUser()
{
    PgUser u;
    if (const passwd *pw = ::getpwnam("postgres")) {
        u.uid = pw->pw_uid;
        u.gid = pw->pw_gid;
        u.found = true;
    }
    return u;
}

// Gives the tree to the postgres user when we are root.
void chownTree(const QString &path, const PgUser &u)
{
    if (!runningAsRoot() || !u.found)
        return;
    const QByteArray p = QFile::encodeName(path);
    if (::chown(p.constData(), u.uid, u.gid) != 0)
        return;
    QDir dir(path);
    if (!dir.exists())
        return;
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &fi : entries) {
        if (fi.isDir() && !fi.isSymLink())
            chownTree(fi.absoluteFilePath(), u);
        else
            (void)::lchown(QFile::encodeName(fi.absoluteFilePath()).constData(), u.uid, u.gid);
    }
}

bool isLiveProcess(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) == 0)
        return true;
    return errno == EPERM;
}

QString noSpaceMessage(const QString &dir)
{
    return QStringLiteral("No queda espacio en el disco para la base de datos local (%1).").arg(dir);
}

} // namespace

LocalServer::LocalServer(QString baseDir)
    : LocalServer(std::move(baseDir), Options {})
{
}

LocalServer::LocalServer(QString baseDir, Options options)
    : m_baseDir(QDir(baseDir).absolutePath())
    , m_options(options)
{
}

LocalServer::~LocalServer()
{
    try {
        stop();
    } catch (...) {
        // A destructor never throws; the server may already be gone.
    }
}

QString LocalServer::dataDir() const
{
    return m_baseDir + QStringLiteral("/data");
}
QString LocalServer::socketDir() const
{
    return m_baseDir + QStringLiteral("/run");
}
QString LocalServer::logFile() const
{
    return m_baseDir + QStringLiteral("/server.log");
}

QString LocalServer::binDir()
{
    const QByteArray env = qgetenv("TALVO_PG_BINDIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(
        versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : versions) {
        const QString bin = root.filePath(v + QStringLiteral("/bin"));
        if (QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            return bin;
    }
    const QString pgctl = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
    return pgctl.isEmpty() ? QString() : QFileInfo(pgctl).absolutePath();
}

QString LocalServer::defaultBaseDir()
{
    if (runningAsRoot() && qEnvironmentVariableIsEmpty("XDG_DATA_HOME")) {
        // Root's home is closed to other users; the server's own user must
        // reach its folder.
        return QStringLiteral("/var/lib/talvo/local");
    }
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/TALVO/pgsql");
}

int LocalServer::runTool(const QString &tool, const QStringList &args, QString *output, int timeoutMs) const
{
    const QString bin = binDir();
    if (bin.isEmpty() || !QFileInfo(bin + u'/' + tool).isExecutable())
        throw LocalServerError(QStringLiteral(
            "No se encuentran los programas del servidor PostgreSQL (%1). Instale el paquete postgresql.")
                                   .arg(tool));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    env.remove(QStringLiteral("PGDATA"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QStringLiteral("/"));
    if (runningAsRoot()) {
        QStringList full {QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), bin + u'/' + tool};
        full += args;
        p.start(QStringLiteral("runuser"), full);
    } else {
        p.start(bin + u'/' + tool, args);
    }
    if (!p.waitForStarted(10000))
        throw LocalServerError(QStringLiteral("No se pudo ejecutar %1: %2").arg(tool, p.errorString()));
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        throw LocalServerError(
            QStringLiteral("El programa %1 del servidor de base de datos no respondió a tiempo.").arg(tool));
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void LocalServer::initCluster()
{
    const PgUser pg = postgresUser();
    if (runningAsRoot() && !pg.found)
        throw LocalServerError(QStringLiteral(
            "No existe el usuario del sistema «postgres», necesario para ejecutar el servidor local como root."));

    QDir().mkpath(m_baseDir);
    QDir().mkpath(socketDir());
    // Every folder up to the base must be passable by the server's user.
    if (runningAsRoot()) {
        QDir walk(m_baseDir);
        QString blocked;
        while (!walk.isRoot()) {
            struct stat st { };
            if (::stat(QFile::encodeName(walk.absolutePath()).constData(), &st) == 0 && (st.st_mode & S_IXOTH) == 0
                && st.st_uid != pg.uid) {
                blocked = walk.absolutePath();
            }
            if (!walk.cdUp())
                break;
        }
        if (!blocked.isEmpty())
            throw LocalServerError(QStringLiteral("El usuario «postgres» no puede acceder a la carpeta %1; elija otra "
                                                  "carpeta para la base de datos local.")
                                       .arg(blocked));
        chownTree(m_baseDir, pg);
    }
    ::chmod(QFile::encodeName(m_baseDir).constData(), 0700);
    ::chmod(QFile::encodeName(socketDir()).constData(), 0700);

    if (QFileInfo::exists(dataDir() + QStringLiteral("/PG_VERSION")))
        return;

    QStorageInfo storage(m_baseDir);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < 64LL * 1024 * 1024)
        throw LocalServerError(noSpaceMessage(m_baseDir));

    // A half-made cluster from an interrupted first start is thrown away.
    if (QFileInfo::exists(dataDir()))
        QDir(dataDir()).removeRecursively();

    QString out;
    const int rc = runTool(QStringLiteral("initdb"),
        {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), superUser(), QStringLiteral("-E"),
            QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--auth=trust"),
            QStringLiteral("--no-instructions")},
        &out, 180000);
    if (rc != 0) {
        QDir(dataDir()).removeRecursively();
        if (out.contains(QStringLiteral("No space left"), Qt::CaseInsensitive))
            throw LocalServerError(noSpaceMessage(m_baseDir));
        throw LocalServerError(QStringLiteral("No se pudo crear la base de datos local:\r\n%1").arg(out.trimmed()));
    }

    // Only the socket in our private folder; nothing listens on the network.
    QFile conf(dataDir() + QStringLiteral("/postgresql.auto.conf"));
    if (!conf.open(QIODevice::Append | QIODevice::Text))
        throw LocalServerError(QStringLiteral("No se pudo escribir la configuración de la base de datos local."));
    QByteArray settings;
    settings += "listen_addresses = ''\n";
    settings += "unix_socket_directories = '" + QFile::encodeName(socketDir()).replace('\'', "''") + "'\n";
    settings += "unix_socket_permissions = 0700\n";
    settings += "lc_messages = 'C'\n";
    settings += "max_connections = 200\n";
    if (!m_options.durable) {
        settings += "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n";
        settings += "shared_buffers = '128MB'\n";
    }
    conf.write(settings);
    conf.close();
    chownTree(dataDir(), pg);
}

void LocalServer::clearStaleLock()
{
    const QString pidFile = dataDir() + QStringLiteral("/postmaster.pid");
    QFile f(pidFile);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return;
    const qint64 pid = QString::fromLatin1(f.readLine()).trimmed().toLongLong();
    f.close();
    if (isLiveProcess(pid))
        return;
    QFile::remove(pidFile);
    const auto locks
        = QDir(socketDir()).entryList({QStringLiteral(".s.PGSQL.*")}, QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &l : locks)
        QFile::remove(socketDir() + u'/' + l);
}

bool LocalServer::isRunning() const
{
    if (!QFileInfo::exists(dataDir() + QStringLiteral("/PG_VERSION")))
        return false;
    QString out;
    return runTool(QStringLiteral("pg_ctl"), {QStringLiteral("status"), QStringLiteral("-D"), dataDir()}, &out, 30000)
        == 0;
}

void LocalServer::start()
{
    initCluster();
    if (isRunning())
        return;
    clearStaleLock();
    QStorageInfo storage(m_baseDir);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < 16LL * 1024 * 1024)
        throw LocalServerError(noSpaceMessage(m_baseDir));
    QString out;
    const int rc = runTool(QStringLiteral("pg_ctl"),
        {QStringLiteral("start"), QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), logFile(),
            QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("-s")},
        &out, 150000);
    if (rc != 0) {
        QString log;
        QFile lf(logFile());
        if (lf.open(QIODevice::ReadOnly)) {
            const QByteArray all = lf.readAll();
            log = QString::fromLocal8Bit(all.right(2000));
        }
        const QString detail = QString(out + u'\n' + log).trimmed();
        if (detail.contains(QStringLiteral("No space left"), Qt::CaseInsensitive))
            throw LocalServerError(noSpaceMessage(m_baseDir));
        if (detail.contains(QStringLiteral("Address already in use"), Qt::CaseInsensitive)
            || detail.contains(QStringLiteral("lock file"), Qt::CaseInsensitive))
            throw LocalServerError(
                QStringLiteral("El conector de la base de datos local (%1) está ocupado por otro servidor.")
                    .arg(socketDir()));
        throw LocalServerError(QStringLiteral("No se pudo iniciar la base de datos local:\r\n%1").arg(detail));
    }
    m_startedHere = true;
}

void LocalServer::stop(bool force)
{
    if (!m_startedHere && !force)
        return;
    m_startedHere = false;
    if (!QFileInfo::exists(dataDir() + QStringLiteral("/postmaster.pid")))
        return;
    QString out;
    runTool(QStringLiteral("pg_ctl"),
        {QStringLiteral("stop"), QStringLiteral("-D"), dataDir(), QStringLiteral("-m"), QStringLiteral("fast"),
            QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-s")},
        &out, 90000);
}

} // namespace talvo::sql
