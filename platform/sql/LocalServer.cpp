#include "platform/sql/LocalServer.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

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

QString userName(uid_t uid)
{
    if (const passwd *pw = ::getpwuid(uid))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// Spanish words for the system errors a folder operation meets.
QString systemErrorText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("permiso denegado");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no queda espacio en el disco");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case ELOOP:
        return QStringLiteral("la ruta contiene un enlace simbólico");
    case ENAMETOOLONG:
        return QStringLiteral("la ruta es demasiado larga");
    default:
        return QStringLiteral("error del sistema %1").arg(error);
    }
}

// The start time of a process (field 22 of /proc/<pid>/stat): with the PID it
// names one process, whatever reuses the number later. Empty when the
// process is gone or a zombie.
QByteArray processStartTime(qint64 pid)
{
    if (pid <= 0)
        return {};
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // fields[0] is field 3 (the state).
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
        return {};
    return fields[19];
}

bool processAlive(qint64 pid)
{
    return !processStartTime(pid).isEmpty();
}

QString canonicalPath(const QString &path)
{
    char resolved[PATH_MAX];
    if (!::realpath(encoded(path).constData(), resolved))
        return {};
    return QFile::decodeName(resolved);
}

// The PID counts as our postmaster only when that process is a postgres
// server whose working folder is this data folder: a stale postmaster.pid
// may name any process, even one of the postgres user.
bool isPostmasterOf(qint64 pid, const QString &dataDir)
{
    if (!processAlive(pid))
        return false;
    QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmd.open(QIODevice::ReadOnly))
        return false;
    const QByteArray program = cmd.readAll().split('\0').value(0);
    const QByteArray name = program.mid(program.lastIndexOf('/') + 1);
    if (!name.startsWith("postgres") && !name.startsWith("postmaster"))
        return false;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(QStringLiteral("/proc/%1/cwd").arg(pid).toLatin1().constData(), target, sizeof target);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof target))
        return false;
    const QString cwd = QFile::decodeName(QByteArray(target, n));
    const QString data = canonicalPath(dataDir);
    return !data.isEmpty() && cwd == data;
}

qint64 pidFromFile(const QString &path, QByteArray *status = nullptr)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (status)
        *status = lines.value(7).trimmed();
    return lines.value(0).trimmed().toLongLong();
}

QString shellQuote(const QString &s)
{
    QString q = s;
    q.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + q + u'\'';
}

QString confQuote(const QString &s)
{
    QString q = s;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// A group nobody but its namesake user belongs to (Debian's user-private groups).
bool privateGroupOf(gid_t gid, uid_t uid)
{
    const passwd *pw = ::getpwuid(uid);
    if (!pw || pw->pw_gid != gid)
        return false;
    const group *gr = ::getgrgid(gid);
    if (!gr || qstrcmp(gr->gr_name, pw->pw_name) != 0)
        return false;
    return !gr->gr_mem || !gr->gr_mem[0];
}

// Writes a file through a temporary name, never following a link, owned by
// `uid` when we are root, readable by its owner only.
bool writePrivateFile(const QString &path, const QByteArray &content, const PgUser &owner)
{
    const QByteArray tmp = encoded(path + QStringLiteral(".tmp"));
    ::unlink(tmp.constData());
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, content.constData(), content.size()) == content.size();
    if (ok && runningAsRoot() && owner.found)
        ok = ::fchown(fd, owner.uid, owner.gid) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::rename(tmp.constData(), encoded(path).constData()) == 0;
    if (!ok)
        ::unlink(tmp.constData());
    return ok;
}

std::atomic<int> instanceCounter {0};

constexpr qint64 StartLogLimit = 5LL * 1024 * 1024;
constexpr int KeptServerLogs = 5;

} // namespace

// An exclusive lock on the folder's lock file for one set-up, start or stop.
// The kernel drops it when the process dies, so a crash never leaves it held.
class LocalServer::FolderLock {
public:
    FolderLock(const LocalServer &server, bool cancellable)
    {
        m_fd = ::open(encoded(server.lockFile()).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0)
            throw LocalServerError(QStringLiteral("No se puede usar la carpeta de la base de datos local %1: %2.\n%3")
                                       .arg(server.baseDir(), systemErrorText(errno), folderChoiceHint()));
        const QDateTime deadline = QDateTime::currentDateTimeUtc().addSecs(server.m_options.lockWaitSeconds);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                const int error = errno;
                ::close(m_fd);
                throw LocalServerError(QStringLiteral("No se puede bloquear la base de datos local %1: %2.")
                                           .arg(server.baseDir(), systemErrorText(error)));
            }
            if (cancellable) {
                try {
                    server.checkCancelled();
                } catch (...) {
                    ::close(m_fd);
                    throw;
                }
            }
            if (QDateTime::currentDateTimeUtc() > deadline) {
                ::close(m_fd);
                throw LocalServerError(
                    QStringLiteral("Otro programa está preparando la base de datos local (%1) y no terminó a tiempo.")
                        .arg(server.baseDir()));
            }
            QThread::msleep(100);
        }
    }
    ~FolderLock()
    {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int m_fd = -1;
};

LocalServer::LocalServer(QString baseDir)
    : LocalServer(std::move(baseDir), Options {})
{
}

LocalServer::LocalServer(QString baseDir, Options options)
    : m_baseDir(QDir::cleanPath(QDir(baseDir).absolutePath()))
    , m_options(std::move(options))
{
}

LocalServer::~LocalServer()
{
    try {
        stop();
    } catch (...) {
        // A destructor never throws; the next instance adopts a server left running.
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
QString LocalServer::logDir() const
{
    return m_baseDir + QStringLiteral("/log");
}
QString LocalServer::lockFile() const
{
    return m_baseDir + QStringLiteral("/talvo.lock");
}
QString LocalServer::instancesDir() const
{
    return m_baseDir + QStringLiteral("/instances");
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

QString LocalServer::folderChoiceHint()
{
    return QStringLiteral(
        "Para usar otra carpeta, indique en la variable de entorno XDG_DATA_HOME una carpeta suya: la "
        "base de datos local se guarda en su subcarpeta TALVO/pgsql.");
}

void LocalServer::checkCancelled() const
{
    if (m_options.cancelRequested && m_options.cancelRequested())
        throw LocalServerCancelled();
}

void LocalServer::appendToLog(const QString &title, const QString &text) const
{
    const int fd = ::open(encoded(logFile()).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray entry = "---- " + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' '
        + title.toUtf8() + '\n' + text.toLocal8Bit() + (text.endsWith(u'\n') ? "" : "\n");
    (void)!::write(fd, entry.constData(), entry.size());
    ::close(fd);
}

void LocalServer::fail(const QString &what, const QString &detail) const
{
    appendToLog(QStringLiteral("error"), what + u'\n' + detail);
    QString cause;
    bool folderProblem = false;
    if (detail.contains(QLatin1String("No space left"), Qt::CaseInsensitive)
        || detail.contains(QLatin1String("Disk quota"), Qt::CaseInsensitive)) {
        cause = QStringLiteral("no queda espacio en el disco de %1.").arg(m_baseDir);
        folderProblem = true;
    } else if (detail.contains(QLatin1String("Permission denied"), Qt::CaseInsensitive)
        || detail.contains(QLatin1String("Operation not permitted"), Qt::CaseInsensitive)) {
        cause = QStringLiteral("permiso denegado en la carpeta %1.").arg(m_baseDir);
        folderProblem = true;
    } else if (detail.contains(QLatin1String("Read-only file system"), Qt::CaseInsensitive)) {
        cause = QStringLiteral("el disco de %1 es de solo lectura.").arg(m_baseDir);
        folderProblem = true;
    } else if (detail.contains(QLatin1String("Address already in use"), Qt::CaseInsensitive)) {
        cause = QStringLiteral("el conector %1 está ocupado por otro servidor.").arg(socketDir());
    } else if (detail.contains(QLatin1String("shared memory"), Qt::CaseInsensitive)) {
        cause = QStringLiteral("el sistema no le da la memoria compartida que necesita.");
    }
    QString message = what;
    if (!cause.isEmpty())
        message += QStringLiteral("\nCausa: ") + cause;
    if (folderProblem)
        message += u'\n' + folderChoiceHint();
    message += QStringLiteral("\nEl detalle está en el registro del servidor: %1").arg(logFile());
    throw LocalServerError(message);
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
        QStringList full {QStringLiteral("-u"), superUser(), QStringLiteral("--"), bin + u'/' + tool};
        full += args;
        p.start(QStringLiteral("runuser"), full);
    } else {
        p.start(bin + u'/' + tool, args);
    }
    if (!p.waitForStarted(10000))
        throw LocalServerError(QStringLiteral("No se pudo ejecutar %1: %2").arg(tool, p.errorString()));
    // pg_ctl start is left to finish (its own -t bounds it): a server half
    // started by a killed pg_ctl would be nobody's.
    const bool cancellable = tool != QLatin1String("pg_ctl");
    QDeadlineTimer deadline(timeoutMs);
    while (!p.waitForFinished(200)) {
        const bool cancelled = cancellable && m_options.cancelRequested && m_options.cancelRequested();
        if (cancelled || deadline.hasExpired()) {
            p.terminate();
            if (!p.waitForFinished(3000)) {
                p.kill();
                p.waitForFinished(2000);
            }
            appendToLog(tool, QString::fromLocal8Bit(p.readAll()));
            if (cancelled)
                throw LocalServerCancelled();
            throw LocalServerError(
                QStringLiteral("El programa %1 del servidor de base de datos no respondió a tiempo.\n"
                               "El detalle está en el registro del servidor: %2")
                    .arg(tool, logFile()));
        }
    }
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (!out.trimmed().isEmpty())
        appendToLog(tool + u' ' + args.value(0), out);
    if (output)
        *output = out;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void LocalServer::prepareFolder()
{
    const PgUser pg = postgresUser();
    if (runningAsRoot() && !pg.found)
        throw LocalServerError(QStringLiteral(
            "No existe el usuario del sistema «postgres», necesario para ejecutar el servidor local como root."));

    for (const QChar c : m_baseDir) {
        if (c == u'"' || c == u'\\' || c.category() == QChar::Other_Control)
            throw LocalServerError(QStringLiteral("La carpeta de la base de datos local %1 tiene caracteres que el "
                                                  "servidor no admite (comillas, barras inversas o de control).\n%2")
                                       .arg(m_baseDir, folderChoiceHint()));
    }
    // The socket's path must fit in a socket address (108 bytes).
    if (encoded(socketDir() + QStringLiteral("/.s.PGSQL.5432.lock")).size() > 100)
        throw LocalServerError(QStringLiteral("La ruta de la carpeta de la base de datos local %1 es demasiado larga "
                                              "para el conector del servidor.\n%2")
                                   .arg(m_baseDir, folderChoiceHint()));

    const QString parent = QFileInfo(m_baseDir).absolutePath();
    if (!QDir().mkpath(parent)) {
        const int error = errno;
        throw LocalServerError(QStringLiteral("No se puede crear la carpeta %1 de la base de datos local: %2.\n%3")
                                   .arg(parent, systemErrorText(error), folderChoiceHint()));
    }

    // Nobody but us (or root, or the server's user) may change the folders
    // above: they could swap our folder for a link between the checks and use.
    for (QString dir = parent;; dir = QFileInfo(dir).absolutePath()) {
        struct stat st { };
        if (::stat(encoded(dir).constData(), &st) != 0)
            break;
        const bool sticky = (st.st_mode & S_ISVTX) != 0;
        const bool trustedOwner
            = st.st_uid == 0 || st.st_uid == ::geteuid() || (runningAsRoot() && pg.found && st.st_uid == pg.uid);
        const bool othersWrite = (st.st_mode & S_IWOTH) && !sticky;
        const bool groupWrite = (st.st_mode & S_IWGRP) && !sticky && !privateGroupOf(st.st_gid, st.st_uid);
        if (!trustedOwner || othersWrite || groupWrite)
            throw LocalServerError(QStringLiteral("Otros usuarios pueden modificar la carpeta %1; por seguridad no se "
                                                  "guarda en ella la base de datos local.\n%2")
                                       .arg(dir, folderChoiceHint()));
        if (dir == QLatin1String("/"))
            break;
    }

    const QByteArray base = encoded(m_baseDir);
    if (::mkdir(base.constData(), 0700) != 0 && errno != EEXIST) {
        const int error = errno;
        throw LocalServerError(QStringLiteral("No se puede crear la carpeta %1 de la base de datos local: %2.\n%3")
                                   .arg(m_baseDir, systemErrorText(error), folderChoiceHint()));
    }
    struct stat lst { };
    if (::lstat(base.constData(), &lst) != 0 || S_ISLNK(lst.st_mode) || !S_ISDIR(lst.st_mode))
        throw LocalServerError(QStringLiteral("La carpeta de la base de datos local %1 es un enlace simbólico o no es "
                                              "una carpeta; por seguridad no se usa.\n%2")
                                   .arg(m_baseDir, folderChoiceHint()));

    // Ownership and mode go through descriptors opened without following
    // links, so a link put in place meanwhile is refused, never changed.
    auto own = [&](int dirFd, const char *name, bool isBase) {
        const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            const int error = errno;
            throw LocalServerError(QStringLiteral("No se puede usar la carpeta %1 de la base de datos local: %2.\n%3")
                                       .arg(isBase ? m_baseDir : m_baseDir + u'/' + QString::fromLocal8Bit(name),
                                           systemErrorText(error), folderChoiceHint()));
        }
        struct stat st { };
        ::fstat(fd, &st);
        const bool mine = st.st_uid == ::geteuid() || (runningAsRoot() && pg.found && st.st_uid == pg.uid);
        if (!mine) {
            ::close(fd);
            throw LocalServerError(QStringLiteral("La carpeta %1 pertenece al usuario %2; por seguridad no se usa "
                                                  "para la base de datos local.\n%3")
                                       .arg(isBase ? m_baseDir : m_baseDir + u'/' + QString::fromLocal8Bit(name),
                                           userName(st.st_uid), folderChoiceHint()));
        }
        if (runningAsRoot())
            (void)!::fchown(fd, pg.uid, pg.gid);
        ::fchmod(fd, 0700);
        return fd;
    };
    const int baseFd = own(AT_FDCWD, base.constData(), true);
    try {
        for (const char *sub : {"run", "log", "instances"}) {
            if (::mkdirat(baseFd, sub, 0700) != 0 && errno != EEXIST) {
                const int error = errno;
                throw LocalServerError(
                    QStringLiteral("No se puede crear la carpeta %1 de la base de datos local: %2.\n%3")
                        .arg(m_baseDir + u'/' + QLatin1String(sub), systemErrorText(error), folderChoiceHint()));
            }
            ::close(own(baseFd, sub, false));
        }
        // The start-up log is written by the server's user (pg_ctl -l).
        const int logFd = ::openat(baseFd, "server.log", O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (logFd >= 0) {
            if (runningAsRoot())
                (void)!::fchown(logFd, pg.uid, pg.gid);
            ::close(logFd);
        }
    } catch (...) {
        ::close(baseFd);
        throw;
    }
    ::close(baseFd);

    // Every folder up to the base must be passable by the server's user.
    if (runningAsRoot()) {
        QString blocked;
        for (QString dir = parent;; dir = QFileInfo(dir).absolutePath()) {
            struct stat st { };
            if (::stat(encoded(dir).constData(), &st) == 0 && (st.st_mode & S_IXOTH) == 0 && st.st_uid != pg.uid)
                blocked = dir;
            if (dir == QLatin1String("/"))
                break;
        }
        if (!blocked.isEmpty())
            throw LocalServerError(QStringLiteral("El usuario «postgres» no puede acceder a la carpeta %1; elija otra "
                                                  "carpeta para la base de datos local.\n%2")
                                       .arg(blocked, folderChoiceHint()));
    }
}

namespace {

// Settings every start gets on its command line, whatever the configuration
// files say: no TCP, the private socket only, no statement text in the log.
QList<QPair<QString, QString>> serverSettings(const LocalServer &server, bool durable)
{
    QList<QPair<QString, QString>> s {
        {QStringLiteral("listen_addresses"), QString()},
        {QStringLiteral("unix_socket_directories"), u'"' + server.socketDir() + u'"'},
        {QStringLiteral("unix_socket_permissions"), QStringLiteral("0700")},
        {QStringLiteral("lc_messages"), QStringLiteral("C")},
        {QStringLiteral("max_connections"), QStringLiteral("200")},
        {QStringLiteral("log_min_error_statement"), QStringLiteral("panic")},
        {QStringLiteral("log_error_verbosity"), QStringLiteral("terse")},
        {QStringLiteral("logging_collector"), QStringLiteral("on")},
        {QStringLiteral("log_directory"), server.logDir()},
        {QStringLiteral("log_filename"), QStringLiteral("server-%Y%m%d-%H%M%S.log")},
        {QStringLiteral("log_file_mode"), QStringLiteral("0600")},
        {QStringLiteral("log_rotation_size"), QStringLiteral("10MB")},
        {QStringLiteral("log_rotation_age"), QStringLiteral("0")},
    };
    if (!durable) {
        s.append({QStringLiteral("fsync"), QStringLiteral("off")});
        s.append({QStringLiteral("synchronous_commit"), QStringLiteral("off")});
        s.append({QStringLiteral("full_page_writes"), QStringLiteral("off")});
        s.append({QStringLiteral("shared_buffers"), QStringLiteral("128MB")});
    }
    return s;
}

} // namespace

// Only the socket's owner may connect, and only as the server's superuser:
// peer authentication through a user map, no TCP line at all.
void LocalServer::writeAccessRules(const QString &dir) const
{
    const PgUser pg = postgresUser();
    QByteArray hba = "# Written at every start of the server: only the owner of the private socket.\n"
                     "local all all peer map=talvo\n";
    QByteArray ident = "# Operating-system users allowed to connect, as the server's superuser.\n";
    QStringList owners {userName(::geteuid())};
    if (runningAsRoot())
        owners << userName(pg.uid);
    for (const QString &o : owners)
        ident += "talvo \"" + o.toLocal8Bit() + "\" " + superUser().toLatin1() + '\n';
    if (!writePrivateFile(dir + QStringLiteral("/pg_hba.conf"), hba, pg)
        || !writePrivateFile(dir + QStringLiteral("/pg_ident.conf"), ident, pg))
        fail(QStringLiteral("No se pudo escribir la configuración de acceso de la base de datos local."),
            QString::fromLocal8Bit(::strerror(errno)));
}

void LocalServer::initCluster()
{
    if (QFileInfo::exists(dataDir() + QStringLiteral("/PG_VERSION")))
        return;
    // The cluster is made under another name and renamed when complete: a
    // folder called data is always a finished, configured cluster.
    const QString fresh = m_baseDir + QStringLiteral("/data.new");
    QDir(fresh).removeRecursively();
    if (QFileInfo::exists(dataDir()))
        QDir(dataDir()).removeRecursively();

    QStorageInfo storage(m_baseDir);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < 64LL * 1024 * 1024)
        fail(QStringLiteral("No se pudo preparar la base de datos local."), QStringLiteral("No space left on device"));

    QStringList args {QStringLiteral("-D"), fresh, QStringLiteral("-U"), superUser(), QStringLiteral("-E"),
        QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--auth-local=peer"),
        QStringLiteral("--auth-host=reject"), QStringLiteral("--no-instructions")};
    if (!m_options.durable)
        args << QStringLiteral("--no-sync");
    QString out;
    const int rc = runTool(QStringLiteral("initdb"), args, &out, 300000);
    if (rc != 0) {
        QDir(fresh).removeRecursively();
        fail(QStringLiteral("No se pudo preparar la base de datos local en %1.").arg(m_baseDir), out);
    }

    QByteArray conf;
    QFile existing(fresh + QStringLiteral("/postgresql.auto.conf"));
    if (existing.open(QIODevice::ReadOnly))
        conf = existing.readAll();
    existing.close();
    // The same settings as the command line, for a server started by hand.
    for (const auto &[name, value] : serverSettings(*this, m_options.durable))
        conf += name.toLatin1() + " = " + confQuote(value).toUtf8() + '\n';
    const PgUser pg = postgresUser();
    if (!writePrivateFile(fresh + QStringLiteral("/postgresql.auto.conf"), conf, pg))
        fail(QStringLiteral("No se pudo escribir la configuración de la base de datos local."),
            QString::fromLocal8Bit(::strerror(errno)));
    writeAccessRules(fresh);
    if (::rename(encoded(fresh).constData(), encoded(dataDir()).constData()) != 0)
        fail(QStringLiteral("No se pudo preparar la base de datos local en %1.").arg(m_baseDir),
            QString::fromLocal8Bit(::strerror(errno)));
}

void LocalServer::rotateLogs() const
{
    QFileInfo start(logFile());
    if (start.size() > StartLogLimit) {
        const QString old = logFile() + QStringLiteral(".1");
        ::rename(encoded(logFile()).constData(), encoded(old).constData());
        const int fd = ::open(encoded(logFile()).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const PgUser pg = postgresUser();
            if (runningAsRoot() && pg.found)
                (void)!::fchown(fd, pg.uid, pg.gid);
            ::close(fd);
        }
    }
    // The server rotates its own log by size; the oldest files go here.
    QStringList logs
        = QDir(logDir()).entryList({QStringLiteral("server-*.log")}, QDir::Files | QDir::Hidden, QDir::Name);
    while (logs.size() > KeptServerLogs)
        QFile::remove(logDir() + u'/' + logs.takeFirst());
}

qint64 LocalServer::runningPostmaster() const
{
    const qint64 pid = pidFromFile(dataDir() + QStringLiteral("/postmaster.pid"));
    return pid > 0 && isPostmasterOf(pid, dataDir()) ? pid : 0;
}

bool LocalServer::isRunning() const
{
    return runningPostmaster() > 0;
}

// A server in crash recovery is waited for; one that ends meanwhile is not.
void LocalServer::waitUntilReady(qint64 pid) const
{
    QDeadlineTimer deadline(120000);
    for (;;) {
        QByteArray status;
        if (pidFromFile(dataDir() + QStringLiteral("/postmaster.pid"), &status) != pid || !processAlive(pid))
            return;
        if (status == "ready")
            return;
        if (deadline.hasExpired())
            fail(QStringLiteral("El servidor de la base de datos local no termina de arrancar."),
                QString::fromLatin1(status));
        checkCancelled();
        QThread::msleep(100);
    }
}

// A lock file naming a process that is alive but is not this folder's server
// (its PID was reused) would block every start: it is removed. One naming a
// dead process stays, since the server itself checks it, along with shared
// memory still held by children of a killed server.
void LocalServer::clearStaleLock() const
{
    QStringList files {dataDir() + QStringLiteral("/postmaster.pid")};
    const auto sockets
        = QDir(socketDir()).entryList({QStringLiteral(".s.PGSQL.*.lock")}, QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &l : sockets)
        files << socketDir() + u'/' + l;
    for (const QString &f : files) {
        const qint64 pid = pidFromFile(f);
        if (pid > 0 && processAlive(pid) && !isPostmasterOf(pid, dataDir())) {
            appendToLog(QStringLiteral("stale lock"),
                QStringLiteral("%1 names process %2, which is not this folder's server: removed").arg(f).arg(pid));
            QFile::remove(f);
            if (f.endsWith(QLatin1String(".lock")))
                QFile::remove(f.chopped(5));
        }
    }
}

void LocalServer::startServer()
{
    clearStaleLock();
    writeAccessRules(dataDir());
    QStorageInfo storage(m_baseDir);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < 16LL * 1024 * 1024)
        fail(QStringLiteral("No se pudo iniciar el servidor de la base de datos local."),
            QStringLiteral("No space left on device"));

    QStringList options;
    for (const auto &[name, value] : serverSettings(*this, m_options.durable))
        options << QStringLiteral("-c") << shellQuote(name + u'=' + value);
    QString out;
    QString detail;
    int rc = 0;
    // Children of a killed server hold its shared memory for a moment.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const qint64 logStart = QFileInfo(logFile()).size();
        const QDateTime startedAt = QDateTime::currentDateTime().addSecs(-1);
        rc = runTool(QStringLiteral("pg_ctl"),
            {QStringLiteral("start"), QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), logFile(),
                QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("-s"),
                QStringLiteral("-o"), options.join(u' ')},
            &out, 150000);
        if (rc == 0)
            break;
        detail = out;
        QFile lf(logFile());
        if (lf.open(QIODevice::ReadOnly)) {
            lf.seek(logStart);
            detail += QString::fromLocal8Bit(lf.read(8000));
        }
        const QStringList logs = QDir(logDir()).entryList({QStringLiteral("server-*.log")}, QDir::Files, QDir::Name);
        if (!logs.isEmpty() && QFileInfo(logDir() + u'/' + logs.last()).lastModified() >= startedAt) {
            QFile last(logDir() + u'/' + logs.last());
            if (last.open(QIODevice::ReadOnly))
                detail += QString::fromLocal8Bit(last.readAll().right(4000));
        }
        if (!detail.contains(QLatin1String("pre-existing shared memory block")))
            break;
        checkCancelled();
        QThread::msleep(500);
    }
    if (rc != 0) {
        fail(QStringLiteral("No se pudo iniciar el servidor de la base de datos local."), detail);
    }
    m_startedHere = true;
}

// Fast shutdown, sent to the process itself once it is known to be this
// folder's server (pg_ctl would signal whatever PID a stale file names).
void LocalServer::stopServer()
{
    const qint64 pid = runningPostmaster();
    if (pid <= 0) {
        clearStaleLock();
        return;
    }
    ::kill(static_cast<pid_t>(pid), SIGINT);
    QDeadlineTimer deadline(60000);
    while (processAlive(pid) && !deadline.hasExpired())
        QThread::msleep(50);
    if (processAlive(pid)) {
        appendToLog(QStringLiteral("stop"), QStringLiteral("the server did not stop in 60 s; immediate shutdown"));
        ::kill(static_cast<pid_t>(pid), SIGQUIT);
        QDeadlineTimer last(10000);
        while (processAlive(pid) && !last.hasExpired())
            QThread::msleep(50);
    }
}

void LocalServer::registerInstance()
{
    const QString name = QStringLiteral("%1-%2").arg(::getpid()).arg(++instanceCounter);
    const QString path = instancesDir() + u'/' + name;
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(QStringLiteral("No se pudo registrar el programa en la base de datos local."),
            QString::fromLocal8Bit(::strerror(errno)));
    const QByteArray start = processStartTime(::getpid()) + '\n';
    (void)!::write(fd, start.constData(), start.size());
    ::close(fd);
    m_instanceFile = path;
    m_registered = true;
}

void LocalServer::unregisterInstance()
{
    if (!m_instanceFile.isEmpty())
        QFile::remove(m_instanceFile);
    m_instanceFile.clear();
    m_registered = false;
}

// Entries of processes that ended (a crash, kill -9) are removed on the way.
bool LocalServer::otherLiveInstances() const
{
    bool others = false;
    const QStringList entries = QDir(instancesDir()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &e : entries) {
        const QString path = instancesDir() + u'/' + e;
        if (path == m_instanceFile)
            continue;
        QFile f(path);
        QByteArray recorded;
        if (f.open(QIODevice::ReadOnly))
            recorded = f.readAll().trimmed();
        f.close();
        const qint64 pid = e.section(u'-', 0, 0).toLongLong();
        const QByteArray now = processStartTime(pid);
        if (!now.isEmpty() && (recorded.isEmpty() || recorded == now))
            others = true;
        else
            QFile::remove(path);
    }
    return others;
}

void LocalServer::start()
{
    if (m_registered)
        return;
    m_startedHere = false;
    prepareFolder();
    FolderLock lock(*this, true);
    try {
        rotateLogs();
        initCluster();
        checkCancelled();
        qint64 pid = runningPostmaster();
        if (pid > 0) {
            waitUntilReady(pid);
            pid = runningPostmaster();
        }
        if (pid <= 0)
            startServer();
        checkCancelled();
        registerInstance();
    } catch (...) {
        // A server nobody uses is not left behind by a start that failed.
        try {
            if (!m_registered && !otherLiveInstances())
                stopServer();
        } catch (...) {
            // The first error is the one to report.
        }
        m_startedHere = false;
        throw;
    }
}

void LocalServer::stop(bool force)
{
    if (!m_registered && !force)
        return;
    if (!QFileInfo::exists(lockFile()) && !force) {
        unregisterInstance();
        return;
    }
    if (!QFileInfo::exists(m_baseDir)) {
        m_registered = false;
        return;
    }
    FolderLock lock(*this, false);
    unregisterInstance();
    m_startedHere = false;
    if (force || !otherLiveInstances())
        stopServer();
}

void LocalServer::detach()
{
    unregisterInstance();
    m_startedHere = false;
}

} // namespace talvo::sql
