/*
 * Keeps a private PostgreSQL server in one base folder, reached through a Unix socket there and
 * shared by the programs that use the folder. start() checks and opens the folders, takes a lock,
 * builds the cluster if there is none, adopts or launches the server, prepares its roles and then
 * records this process under "instances". stop() takes the same lock, removes the record and shuts
 * the server down once no other live process has one. Folders carries open descriptors through
 * these steps, so later work acts on the folders that were checked. Processes are told apart by
 * PID and start time, as a PID may be used again. fail() writes the technical detail to server.log
 * and throws a Spanish text for the user.
 */
#include "platform/sql/LocalServer.h"

#include "platform/sql/ConfinedRole.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/UniqueFd.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace talvo::sql {
namespace {

// PostgreSQL refuses to run as root, so this decides whether the tools run as the postgres user
// and the folders are handed to it.
bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// `found` has to be tested before the ids: without the account they stay 0, which is root's own
// number.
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

// An account that no longer has an entry is shown by its number.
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
    // An absent or unreadable PID file is read as 0 by pidFromFileAt and ends here.
    if (pid <= 0)
        return {};
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    // The second field is the program's name in parentheses, and the name may itself contain
    // blanks or a closing parenthesis. Only the last ")" surely ends it, so splitting starts after
    // that one.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // fields[0] is field 3 (the state).
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
        return {};
    // Field 3 sits at index 0, so field 22 is at index 19; the size test above guarantees it
    // exists.
    return fields[19];
}

// A zombie counts as ended here, although kill(pid, 0) would still find it.
bool processAlive(qint64 pid)
{
    return !processStartTime(pid).isEmpty();
}

// O_DIRECTORY refuses anything but a folder, and O_CLOEXEC keeps the descriptor out of the server
// programs started later.
constexpr int FolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// The folder `name` inside the open folder `parent`, never through a link
// unless `followLink`.
UniqueFd openFolderAt(int parent, const QByteArray &name, bool followLink = false)
{
    // O_NOFOLLOW concerns only the last part of the path. A link there fails with ENOTDIR or
    // ELOOP, and callers treat the two alike.
    return UniqueFd(::openat(parent, name.constData(), FolderOpenFlags | (followLink ? 0 : O_NOFOLLOW)));
}

// The names in an open folder, without "." and "..".
QList<QByteArray> folderEntries(int dirFd)
{
    // The names are collected before returning, so a caller may delete entries while going through
    // them. A folder that cannot be read looks empty.
    QList<QByteArray> names;
    // fdopendir takes the descriptor over: it gets one of its own.
    const int own = ::openat(dirFd, ".", FolderOpenFlags);
    if (own < 0)
        return names;
    DIR *dir = ::fdopendir(own);
    if (!dir) {
        ::close(own);
        return names;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    return names;
}

// Removes `name` inside `parent` with all it holds; a link is removed, never
// followed.
bool removeTreeAt(int parent, const QByteArray &name, int depth = 0)
{
    UniqueFd dir = openFolderAt(parent, name);
    if (!dir) {
        // Something already gone counts as removed, which lets initCluster clear its leftovers
        // without looking first.
        if (errno == ENOENT)
            return true;
        // These two codes mean a file or a link, which is unlinked itself; any other error gives
        // up on this entry.
        if (errno != ENOTDIR && errno != ELOOP)
            return false;
        return ::unlinkat(parent, name.constData(), 0) == 0;
    }
    // A cluster is a few levels deep; a deeper tree is nobody's cluster.
    if (depth >= 32)
        return false;
    // The recursive call stands before "&& ok" so that it runs even after an earlier failure: as
    // much as possible is removed, and the result still tells that something stayed.
    bool ok = true;
    for (const QByteArray &entry : folderEntries(dir.get()))
        ok = removeTreeAt(dir.get(), entry, depth + 1) && ok;
    dir.reset();
    return ok && ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
}

// Describes a link itself, not what it points to.
bool statAt(int dirFd, const QByteArray &name, struct stat *st)
{
    return ::fstatat(dirFd, name.constData(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Zero stands for an absent file, a link or anything not plain. startServer uses that as the
// offset from which to read a log not yet written.
qint64 fileSizeAt(int dirFd, const QByteArray &name)
{
    struct stat st { };
    return statAt(dirFd, name, &st) && S_ISREG(st.st_mode) ? st.st_size : 0;
}

// Counts the blocks open to ordinary users, without the reserve kept for root. A failure gives -1,
// which callers take as unknown and carry on.
qint64 freeBytesOf(int dirFd)
{
    struct statvfs vfs { };
    if (::fstatvfs(dirFd, &vfs) != 0)
        return -1;
    return static_cast<qint64>(vfs.f_bavail) * static_cast<qint64>(vfs.f_frsize);
}

// Up to `max` bytes of the plain file `name` inside `dirFd` from `offset`
// (negative: that many bytes before its end). A link, pipe or device gives
// nothing.
QByteArray readFileAt(int dirFd, const QByteArray &name, qint64 offset, qint64 max)
{
    // O_NONBLOCK keeps the open from hanging on a pipe nobody writes to; the file type is then
    // checked on the descriptor itself.
    const UniqueFd fd(::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st { };
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    // With -4000, a file of 10000 bytes is read from 6000, and one of 1000 bytes from its start,
    // since the negative result is raised to 0.
    if (offset < 0)
        offset = std::max<qint64>(0, st.st_size + offset);
    // Never more than `max` nor than what is left after the offset; an offset past the end gives 0
    // and so an empty result.
    const qint64 wanted = std::min(max, std::max<qint64>(0, st.st_size - offset));
    QByteArray data(wanted, Qt::Uninitialized);
    qint64 got = 0;
    // pread may deliver less than asked, so it is repeated. The end of the file or an error stops
    // the loop, and truncating drops the part of the buffer never filled.
    while (got < wanted) {
        const ssize_t n = ::pread(fd.get(), data.data() + got, wanted - got, offset + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    data.truncate(got);
    return data;
}

// Nobody but the server's side may own a folder of the server: this user, or
// the server's user when we are root.
bool ownedByServerSide(const struct stat &st, const PgUser &pg)
{
    return st.st_uid == ::geteuid() || (runningAsRoot() && pg.found && st.st_uid == pg.uid);
}

// A file root writes into or hands to the server's user is a plain file with
// no other name (a hard link could reach any file on the disk), owned by root
// or that user. Without root nothing is handed over.
bool writableAsRoot(const struct stat &st, const PgUser &pg)
{
    if (!runningAsRoot())
        return true;
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && (st.st_uid == 0 || (pg.found && st.st_uid == pg.uid));
}

[[noreturn]] void refuseFolder(const QString &path, int error)
{
    // Both codes can come from a link opened with O_NOFOLLOW and O_DIRECTORY. This function always
    // throws, and callers go on after it as if the descriptor were valid.
    if (error == ELOOP || error == ENOTDIR)
        throw LocalServerError(QStringLiteral("La carpeta %1 de la base de datos local es un enlace simbólico o no es "
                                              "una carpeta; por seguridad no se usa.\n%2")
                                   .arg(path, LocalServer::folderChoiceHint()));
    throw LocalServerError(QStringLiteral("No se puede usar la carpeta %1 de la base de datos local: %2.\n%3")
                               .arg(path, systemErrorText(error), LocalServer::folderChoiceHint()));
}

// The owner and mode of a folder of the server, checked on the open folder
// itself: another owner, or a folder others may change, is refused.
void checkServerFolder(int fd, const QString &path, const PgUser &pg)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        refuseFolder(path, errno);
    if (!ownedByServerSide(st, pg))
        throw LocalServerError(QStringLiteral("La carpeta %1 pertenece al usuario %2; por seguridad no se usa para la "
                                              "base de datos local.\n%3")
                                   .arg(path, userName(st.st_uid), LocalServer::folderChoiceHint()));
    // Only writing by others is refused: mode 0755 passes, while 0775 and 0757 do not.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        throw LocalServerError(QStringLiteral("Otros usuarios pueden modificar la carpeta %1; por seguridad no se "
                                              "guarda en ella la base de datos local.\n%2")
                                   .arg(path, LocalServer::folderChoiceHint()));
}

// A folder of the server inside `parent`, checked; invalid when missing.
UniqueFd openServerFolder(
    int parent, const QByteArray &name, const QString &path, const PgUser &pg, bool followLink = false)
{
    // An absent folder is an invalid descriptor and no error, so callers can tell "no cluster yet"
    // from a folder that must not be used.
    UniqueFd fd = openFolderAt(parent, name, followLink);
    if (!fd) {
        if (errno == ENOENT)
            return {};
        refuseFolder(path, errno);
    }
    checkServerFolder(fd.get(), path, pg);
    return fd;
}

// The PID counts as our postmaster only when that process is a postgres
// server working in this data folder: a stale postmaster.pid may name any
// process, even one of the postgres user.
bool isPostmasterOf(qint64 pid, int dataFd)
{
    if (dataFd < 0 || !processAlive(pid))
        return false;
    QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmd.open(QIODevice::ReadOnly))
        return false;
    // Arguments in cmdline are separated by zero bytes and the first is the program. The path is
    // cut off: /usr/lib/postgresql/16/bin/postgres leaves postgres, and a name without a slash
    // stays whole.
    const QByteArray program = cmd.readAll().split('\0').value(0);
    const QByteArray name = program.mid(program.lastIndexOf('/') + 1);
    if (!name.startsWith("postgres") && !name.startsWith("postmaster"))
        return false;
    // The postmaster works inside its data folder. Comparing device and inode instead of paths
    // gives the same answer when "data" is reached through a link.
    struct stat cwd { };
    struct stat data { };
    if (::stat(QStringLiteral("/proc/%1/cwd").arg(pid).toLatin1().constData(), &cwd) != 0
        || ::fstat(dataFd, &data) != 0)
        return false;
    return cwd.st_dev == data.st_dev && cwd.st_ino == data.st_ino;
}

// In postmaster.pid the first line is the PID and the eighth, index 7, the status, padded with
// blanks and so trimmed. An absent file or text that is no number gives 0, and a single-user
// server writes a negative PID, so callers accept only values above 0.
qint64 pidFromFileAt(int dirFd, const QByteArray &name, QByteArray *status = nullptr)
{
    const QList<QByteArray> lines = readFileAt(dirFd, name, 0, 4096).split('\n');
    if (status)
        *status = lines.value(7).trimmed();
    return lines.value(0).trimmed().toLongLong();
}

// it's becomes 'it'\''s': the quote is closed, an escaped one added and the quoting opened again.
// Needed because pg_ctl passes its -o text through a shell.
QString shellQuote(const QString &s)
{
    QString q = s;
    q.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + q + u'\'';
}

// Configuration files double a quote, so it's becomes 'it''s'. Backslashes would be escapes there
// as well; prepareFolder has already refused them in the base path.
QString confQuote(const QString &s)
{
    QString q = s;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

// A group nobody but its namesake user belongs to (Debian's user-private groups).
bool privateGroupOf(gid_t gid, uid_t uid)
{
    // Three things must hold: the group is the user's primary one, it bears the user's name, and
    // it lists no further members. prepareFolder then accepts a group-writable folder such as one
    // of ana:ana with mode 0775.
    const passwd *pw = ::getpwuid(uid);
    if (!pw || pw->pw_gid != gid)
        return false;
    const group *gr = ::getgrgid(gid);
    if (!gr || qstrcmp(gr->gr_name, pw->pw_name) != 0)
        return false;
    return !gr->gr_mem || !gr->gr_mem[0];
}

// Writes `name` inside `dirFd` through a temporary name, never following a
// link, owned by `owner` when we are root, readable by its owner only.
bool writePrivateFileAt(int dirFd, const QByteArray &name, const QByteArray &content, const PgUser &owner)
{
    // Written aside and renamed, so a reader finds the old file or the whole new one. A leftover
    // from an interrupted run is removed first, as O_EXCL would refuse to create over it.
    const QByteArray tmp = name + ".tmp";
    ::unlinkat(dirFd, tmp.constData(), 0);
    const int fd = ::openat(dirFd, tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // A short write, as on a full disk, counts as a failure, and the file in place stays as it
    // was.
    bool ok = ::write(fd, content.constData(), content.size()) == content.size();
    if (ok && runningAsRoot() && owner.found)
        ok = ::fchown(fd, owner.uid, owner.gid) == 0;
    // close() stands first so that the descriptor is released even after a failure; its own error
    // counts too.
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = ::renameat(dirFd, tmp.constData(), dirFd, name.constData()) == 0;
    if (!ok) {
        // Callers build their message from errno, which the unlinkat would overwrite.
        const int error = errno;
        ::unlinkat(dirFd, tmp.constData(), 0);
        errno = error;
    }
    return ok;
}

// Tells several LocalServer objects of one process apart in the names of their instance files.
std::atomic<int> instanceCounter {0};

constexpr qint64 StartLogLimit = 5LL * 1024 * 1024;
constexpr int KeptServerLogs = 5;

} // namespace

// An exclusive lock on the folder's lock file for one set-up, start or stop.
// The kernel drops it when the process dies, so a crash never leaves it held.
class LocalServer::FolderLock {
public:
    FolderLock(const LocalServer &server, int baseFd, bool cancellable)
        : m_fd(::openat(baseFd, "talvo.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600))
    {
        if (!m_fd) {
            const int error = errno;
            throw LocalServerError(QStringLiteral("No se puede usar la carpeta de la base de datos local %1: %2.\n%3")
                                       .arg(server.baseDir(), systemErrorText(error), folderChoiceHint()));
        }
        // The wait is bounded by `lockWaitSeconds`, and the lock is tried at least once before the
        // limit is looked at.
        const QDateTime deadline = QDateTime::currentDateTimeUtc().addSecs(server.m_options.lockWaitSeconds);
        // LOCK_NB returns at once, so the loop can notice a cancellation or the deadline every 100
        // ms. EWOULDBLOCK means another holder and EINTR a signal; both are tried again.
        while (::flock(m_fd.get(), LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error != EWOULDBLOCK && error != EINTR)
                throw LocalServerError(QStringLiteral("No se puede bloquear la base de datos local %1: %2.")
                                           .arg(server.baseDir(), systemErrorText(error)));
            if (cancellable)
                server.checkCancelled();
            if (QDateTime::currentDateTimeUtc() > deadline)
                throw LocalServerError(
                    QStringLiteral("Otro programa está preparando la base de datos local (%1) y no terminó a tiempo.")
                        .arg(server.baseDir()));
            QThread::msleep(100);
        }
    }
    // The lock file stays on disk. Were it deleted, one program could hold the old file and
    // another lock a new one of the same name.
    ~FolderLock() { ::flock(m_fd.get(), LOCK_UN); }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    // A flock belongs to the open file and would be shared by a child that inherits it. O_CLOEXEC
    // prevents a server started under the lock from keeping it for its whole life.
    UniqueFd m_fd;
};

// Open descriptors of the base folder and its subfolders, closed with this object. The relative
// calls need `base` to stay open for as long as work goes on.
struct LocalServer::Folders {
    UniqueFd base;
    UniqueFd run;
    UniqueFd log;
    UniqueFd instances;
    UniqueFd data; // invalid while there is no cluster
};

LocalServer::LocalServer(QString baseDir)
    : LocalServer(std::move(baseDir), Options {})
{
}

// The path is made absolute once, so a later change of the current folder has no effect. Links in
// it are not resolved.
LocalServer::LocalServer(QString baseDir, Options options)
    : m_baseDir(QDir::cleanPath(QDir(baseDir).absolutePath()))
    , m_options(std::move(options))
{
}

LocalServer::~LocalServer()
{
    // Without a registration stop() returns at once, so destroying an object that was never
    // started touches no folder.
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
// Takes what pg_ctl -l captures while the server starts and what appendToLog adds. The running
// server's own log goes to logDir().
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

// Tries TALVO_PG_BINDIR as it stands, then the newest version folder holding pg_ctl, then the
// PATH. Empty when none of them gives a result, which runTool turns into an error.
QString LocalServer::binDir()
{
    const QByteArray env = qgetenv("TALVO_PG_BINDIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, so 16 comes before 9, which text order would reverse. A name that is no
    // number counts as 0 and goes last.
    std::sort(
        versions.begin(), versions.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : versions) {
        const QString bin = root.filePath(v + QStringLiteral("/bin"));
        // A version folder without pg_ctl, for example with client programs only, is passed over
        // for the next older one.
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
    // Failures are swallowed here, because fail() calls this on its way to reporting a more
    // important error. An unusable base folder makes the relative open fail too, and nothing is
    // written.
    const UniqueFd base = openFolderAt(AT_FDCWD, encoded(m_baseDir));
    const UniqueFd fd(
        ::openat(base.get(), "server.log", O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat st { };
    if (!fd || ::fstat(fd.get(), &st) != 0 || !writableAsRoot(st, postgresUser()))
        return;
    const QByteArray entry = "---- " + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' '
        + title.toUtf8() + '\n' + text.toLocal8Bit() + (text.endsWith(u'\n') ? "" : "\n");
    (void)!::write(fd.get(), entry.constData(), entry.size());
}

// Recognises a cause by English fragments in `detail`; runTool sets LC_ALL so that the tools write
// them that way. The first match wins. Callers that find the disk nearly full pass "No space left
// on device" themselves to get the same answer.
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
    // An unrecognised detail is not shown to the user; the message then only points to the log,
    // where it was written above.
    if (!cause.isEmpty())
        message += QStringLiteral("\nCausa: ") + cause;
    if (folderProblem)
        message += u'\n' + folderChoiceHint();
    message += QStringLiteral("\nEl detalle está en el registro del servidor: %1").arg(logFile());
    throw LocalServerError(message);
}

// Runs one server program and waits for it. A non-zero exit code is returned for the caller to
// judge; a program not found, one that does not start, a timeout and a cancellation are thrown.
// Output that is not blank is also added to server.log.
int LocalServer::runTool(const QString &tool, const QStringList &args, QString *output, int timeoutMs) const
{
    const QString bin = binDir();
    if (bin.isEmpty() || !QFileInfo(bin + u'/' + tool).isExecutable())
        throw LocalServerError(QStringLiteral(
            "No se encuentran los programas del servidor PostgreSQL (%1). Instale el paquete postgresql.")
                                   .arg(tool));
    QProcess p;
    // Merged because the tools put their error messages on stderr, and the callers look for causes
    // in `output`.
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    // An inherited PGDATA could name some other cluster; the callers here name theirs with -D.
    env.remove(QStringLiteral("PGDATA"));
    p.setProcessEnvironment(env);
    // The caller's current folder may be closed to the postgres user, while the root folder is
    // open to it.
    p.setWorkingDirectory(QStringLiteral("/"));
    if (runningAsRoot()) {
        // The "--" ends runuser's own options, so that those in `args` reach the tool.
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
    // Waits in slices of 200 ms to look at cancellation and the deadline between them.
    while (!p.waitForFinished(200)) {
        const bool cancelled = cancellable && m_options.cancelRequested && m_options.cancelRequested();
        if (cancelled || deadline.hasExpired()) {
            // Asks the program to end and allows it 3 seconds before killing it. What it wrote
            // until then is still logged.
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
    // A crash has no usable exit code and is reported as -1, so callers need only compare with 0.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Creates and checks the whole path before the lock exists, since the lock file lives inside the
// base folder. Two programs may therefore be here at once, and the mkdir calls accept a folder
// that is already there.
LocalServer::Folders LocalServer::prepareFolder()
{
    const PgUser pg = postgresUser();
    if (runningAsRoot() && !pg.found)
        throw LocalServerError(QStringLiteral(
            "No existe el usuario del sistema «postgres», necesario para ejecutar el servidor local como root."));

    // The path is written between double quotes into unix_socket_directories and into a
    // configuration file; these characters would end or change the value there.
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
        // In a sticky folder such as /tmp (1777) users cannot rename or delete each other's
        // entries, so write permission for others does not count against it.
        const bool sticky = (st.st_mode & S_ISVTX) != 0;
        const bool trustedOwner
            = st.st_uid == 0 || st.st_uid == ::geteuid() || (runningAsRoot() && pg.found && st.st_uid == pg.uid);
        const bool othersWrite = (st.st_mode & S_IWOTH) && !sticky;
        // A group with no member but the folder's owner gives nobody else access, so a home with
        // mode 0775 and a user-private group passes.
        const bool groupWrite = (st.st_mode & S_IWGRP) && !sticky && !privateGroupOf(st.st_gid, st.st_uid);
        if (!trustedOwner || othersWrite || groupWrite)
            throw LocalServerError(QStringLiteral("Otros usuarios pueden modificar la carpeta %1; por seguridad no se "
                                                  "guarda en ella la base de datos local.\n%2")
                                       .arg(dir, folderChoiceHint()));
        if (dir == QLatin1String("/"))
            break;
    }

    const QByteArray base = encoded(m_baseDir);
    // An existing folder goes on to the checks below, which decide whether it may be used.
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
    // links, so a link put in place meanwhile is refused, never changed. The
    // descriptors serve the whole start.
    auto own = [&](int dirFd, const char *name, const QString &path) {
        UniqueFd fd = openFolderAt(dirFd, name);
        if (!fd)
            refuseFolder(path, errno);
        struct stat st { };
        if (::fstat(fd.get(), &st) != 0)
            refuseFolder(path, errno);
        // The owner is checked before fchown and fchmod, so a folder of some other user is refused
        // with its owner and mode unchanged.
        if (!ownedByServerSide(st, pg))
            throw LocalServerError(QStringLiteral("La carpeta %1 pertenece al usuario %2; por seguridad no se usa "
                                                  "para la base de datos local.\n%3")
                                       .arg(path, userName(st.st_uid), folderChoiceHint()));
        // The server will run as the postgres user, which has to own the folders to write in them.
        if (runningAsRoot())
            (void)!::fchown(fd.get(), pg.uid, pg.gid);
        ::fchmod(fd.get(), 0700);
        return fd;
    };
    Folders folders;
    folders.base = own(AT_FDCWD, base.constData(), m_baseDir);
    // The base folder comes first because these are created and opened relative to its descriptor.
    const std::pair<UniqueFd *, const char *> subfolders[] {
        {&folders.run, "run"}, {&folders.log, "log"}, {&folders.instances, "instances"}};
    for (const auto &[fd, sub] : subfolders) {
        const QString path = m_baseDir + u'/' + QLatin1String(sub);
        if (::mkdirat(folders.base.get(), sub, 0700) != 0 && errno != EEXIST) {
            const int error = errno;
            throw LocalServerError(QStringLiteral("No se puede crear la carpeta %1 de la base de datos local: %2.\n%3")
                                       .arg(path, systemErrorText(error), folderChoiceHint()));
        }
        *fd = own(folders.base.get(), sub, path);
    }
    prepareStartLog(folders.base.get());

    // Every folder up to the base must be passable by the server's user.
    if (runningAsRoot()) {
        // The walk goes upwards and keeps the last folder that blocks, so the message names the
        // topmost one. With /root at mode 0700 it says /root, not a folder further down.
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
    return folders;
}

// The folders of a server prepared before, for leaving it (the log folder is
// not needed for that).
LocalServer::Folders LocalServer::openFolders() const
{
    // Creates nothing. When the base folder is absent all descriptors stay invalid, and stop()
    // tests `base` for that.
    const PgUser pg = postgresUser();
    Folders folders;
    folders.base = openServerFolder(AT_FDCWD, encoded(m_baseDir), m_baseDir, pg);
    if (!folders.base)
        return folders;
    folders.run = openServerFolder(folders.base.get(), "run", socketDir(), pg);
    folders.instances = openServerFolder(folders.base.get(), "instances", instancesDir(), pg);
    openDataFolder(folders);
    return folders;
}

// The cluster's folder is made by the server's tools, which keep it closed to
// others. Without root it may be a link to a folder of the same user.
void LocalServer::openDataFolder(Folders &folders) const
{
    folders.data = openServerFolder(folders.base.get(), "data", dataDir(), postgresUser(), !runningAsRoot());
}

// The start-up log is written by the server's user (pg_ctl -l).
void LocalServer::prepareStartLog(int baseFd) const
{
    // Opening with O_CREAT makes the file when it is absent; O_NONBLOCK keeps a pipe in its place
    // from blocking the start.
    const UniqueFd fd(
        ::openat(baseFd, "server.log", O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    // Without root, creating the file is all there is to do. As root, an open that failed for a
    // reason other than a link is passed over too; a link, or a file that is not plain and solely
    // owned, is refused below.
    if (!runningAsRoot() || (!fd && errno != ELOOP))
        return;
    const PgUser pg = postgresUser();
    struct stat st { };
    if (!fd || ::fstat(fd.get(), &st) != 0 || !writableAsRoot(st, pg))
        throw LocalServerError(
            QStringLiteral("El registro %1 de la base de datos local es un enlace o no es un archivo "
                           "propio; por seguridad no se usa.\n%2")
                .arg(logFile(), folderChoiceHint()));
    (void)!::fchown(fd.get(), pg.uid, pg.gid);
}

namespace {

// Settings every start gets on its command line, whatever the configuration
// files say: no TCP, the private socket only, no statement text in the log.
QList<QPair<QString, QString>> serverSettings(const LocalServer &server, const LocalServer::Options &options)
{
    const bool durable = options.durable;
    // unix_socket_directories is a comma-separated list, so its path is quoted: /home/a,b/run
    // stays one entry. An empty listen_addresses turns TCP off.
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
    // These trade durability for speed: a crash of the machine can leave the cluster damaged,
    // which is acceptable only for data that can be made again.
    if (!durable) {
        s.append({QStringLiteral("fsync"), QStringLiteral("off")});
        s.append({QStringLiteral("synchronous_commit"), QStringLiteral("off")});
        s.append({QStringLiteral("full_page_writes"), QStringLiteral("off")});
        s.append({QStringLiteral("shared_buffers"), QStringLiteral("128MB")});
    }
    // A library named in shared_preload_libraries but not installed keeps the server from
    // starting, hence the look at the file first.
    if (options.statementStatistics
        && QFileInfo::exists(LocalServer::binDir() + QStringLiteral("/../lib/pg_stat_statements.so"))) {
        s.append({QStringLiteral("shared_preload_libraries"), QStringLiteral("pg_stat_statements")});
        s.append({QStringLiteral("pg_stat_statements.track"), QStringLiteral("all")});
    }
    return s;
}

} // namespace

// Only the socket's owner may connect, as the server's superuser or as the
// program's or the restore's role: peer authentication through a user map, no TCP line at all.
void LocalServer::writeAccessRules(int dirFd) const
{
    // Both files are written at each start, also for a server already running; that one notices
    // them only after the reload in prepareRoles.
    const PgUser pg = postgresUser();
    QByteArray hba = "# Written at every start of the server: only the owner of the private socket.\n"
                     "local all all peer map=talvo\n";
    QByteArray ident = "# Operating-system users allowed to connect, and the roles they may use.\n";
    QStringList owners {userName(::geteuid())};
    if (runningAsRoot())
        owners << userName(pg.uid);
    // Writes one line per system user and role. An ordinary user gets three lines; as root there
    // are two system users and so six lines.
    for (const QString &o : owners)
        for (const QString &role : {superUser(), programUser(), restoreUser()})
            ident += "talvo \"" + o.toLocal8Bit() + "\" " + role.toLatin1() + '\n';
    if (!writePrivateFileAt(dirFd, "pg_hba.conf", hba, pg) || !writePrivateFileAt(dirFd, "pg_ident.conf", ident, pg))
        fail(QStringLiteral("No se pudo escribir la configuración de acceso de la base de datos local."),
            QString::fromLocal8Bit(::strerror(errno)));
}

void LocalServer::initCluster(Folders &folders)
{
    struct stat st { };
    // PG_VERSION marks a finished cluster, which is left untouched. Repeated starts end here.
    if (folders.data && statAt(folders.data.get(), "PG_VERSION", &st))
        return;
    // The cluster is made under another name and renamed when complete: a
    // folder called data is always a finished, configured cluster.
    const int baseFd = folders.base.get();
    removeTreeAt(baseFd, "data.new");
    // A "data" folder without PG_VERSION is removed along with its contents, since the rename at
    // the end cannot replace a folder that is not empty.
    if (folders.data) {
        folders.data.reset();
        removeTreeAt(baseFd, "data");
    }

    // Below 64 MiB free, initdb is not even begun. A negative value means the space is unknown and
    // does not stop the work.
    const qint64 available = freeBytesOf(baseFd);
    if (available >= 0 && available < 64LL * 1024 * 1024)
        fail(QStringLiteral("No se pudo preparar la base de datos local."), QStringLiteral("No space left on device"));

    const QString fresh = m_baseDir + QStringLiteral("/data.new");
    // The two --auth values hold only until writeAccessRules replaces pg_hba.conf below, before
    // any server runs on the cluster.
    QStringList args {QStringLiteral("-D"), fresh, QStringLiteral("-U"), superUser(), QStringLiteral("-E"),
        QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--auth-local=peer"),
        QStringLiteral("--auth-host=reject"), QStringLiteral("--no-instructions")};
    if (!m_options.durable)
        args << QStringLiteral("--no-sync");
    QString out;
    // Allowed five minutes. If runTool throws on a timeout or cancellation, data.new stays behind
    // and the next start removes it at the top.
    const int rc = runTool(QStringLiteral("initdb"), args, &out, 300000);
    if (rc != 0) {
        removeTreeAt(baseFd, "data.new");
        fail(QStringLiteral("No se pudo preparar la base de datos local en %1.").arg(m_baseDir), out);
    }

    const PgUser pg = postgresUser();
    // initdb made this folder by its path, so it is opened and checked like the others before
    // files are written into it.
    const UniqueFd made = openServerFolder(baseFd, "data.new", fresh, pg);
    if (!made)
        fail(QStringLiteral("No se pudo preparar la base de datos local en %1.").arg(m_baseDir),
            QString::fromLocal8Bit(::strerror(ENOENT)));
    // The same settings as the command line, for a server started by hand.
    QByteArray conf = readFileAt(made.get(), "postgresql.auto.conf", 0, 1024 * 1024);
    // Added after what initdb left in the file: when a setting appears twice, PostgreSQL takes the
    // last one.
    for (const auto &[name, value] : serverSettings(*this, m_options))
        conf += name.toLatin1() + " = " + confQuote(value).toUtf8() + '\n';
    if (!writePrivateFileAt(made.get(), "postgresql.auto.conf", conf, pg))
        fail(QStringLiteral("No se pudo escribir la configuración de la base de datos local."),
            QString::fromLocal8Bit(::strerror(errno)));
    writeAccessRules(made.get());
    if (::renameat(baseFd, "data.new", baseFd, "data") != 0)
        fail(QStringLiteral("No se pudo preparar la base de datos local en %1.").arg(m_baseDir),
            QString::fromLocal8Bit(::strerror(errno)));
    openDataFolder(folders);
}

void LocalServer::rotateLogs(const Folders &folders) const
{
    const int baseFd = folders.base.get();
    // Above 5 MiB the log becomes server.log.1, replacing an earlier one, and a new file with the
    // right owner is made, since the postgres user could otherwise be unable to write it.
    if (fileSizeAt(baseFd, "server.log") > StartLogLimit) {
        ::renameat(baseFd, "server.log", baseFd, "server.log.1");
        prepareStartLog(baseFd);
    }
    // The server rotates its own log by size; the oldest files go here.
    QList<QByteArray> logs;
    for (const QByteArray &name : folderEntries(folders.log.get())) {
        struct stat st { };
        if (name.startsWith("server-") && name.endsWith(".log") && statAt(folders.log.get(), name, &st)
            && !S_ISDIR(st.st_mode))
            logs << name;
    }
    // The names carry date and time, so sorting by name puts the oldest first. With seven files
    // the first two are deleted and five stay.
    std::sort(logs.begin(), logs.end());
    while (logs.size() > KeptServerLogs)
        ::unlinkat(folders.log.get(), logs.takeFirst().constData(), 0);
}

qint64 LocalServer::runningPostmaster(int dataFd) const
{
    // Gives 0 unless the recorded PID proves to be this folder's server. An invalid `dataFd` also
    // gives 0, since no file can be read through it.
    const qint64 pid = pidFromFileAt(dataFd, "postmaster.pid");
    return pid > 0 && isPostmasterOf(pid, dataFd) ? pid : 0;
}

bool LocalServer::isRunning() const
{
    // Takes no lock, so the answer holds only for the moment of the call. A link as data folder is
    // followed except when running as root, as in openDataFolder.
    const UniqueFd data = openFolderAt(AT_FDCWD, encoded(dataDir()), !runningAsRoot());
    return runningPostmaster(data.get()) > 0;
}

// A server in crash recovery is waited for; one that ends meanwhile is not.
void LocalServer::waitUntilReady(qint64 pid, int dataFd) const
{
    QDeadlineTimer deadline(120000);
    for (;;) {
        QByteArray status;
        // A server that ended or was replaced is no error here: start() looks again and launches
        // one if needed.
        if (pidFromFileAt(dataFd, "postmaster.pid", &status) != pid || !processAlive(pid))
            return;
        // The eighth line of postmaster.pid turns to "ready" once the server accepts connections.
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
void LocalServer::clearStaleLock(const Folders &folders) const
{
    // The descriptor and name serve for reading and removing; the full path is only for the log
    // entry.
    struct LockFile {
        int dirFd;
        QByteArray name;
        QString path;
    };
    QList<LockFile> files;
    if (folders.data)
        files.append({folders.data.get(), "postmaster.pid", dataDir() + QStringLiteral("/postmaster.pid")});
    for (const QByteArray &name : folderEntries(folders.run.get())) {
        if (name.startsWith(".s.PGSQL.") && name.endsWith(".lock"))
            files.append({folders.run.get(), name, socketDir() + u'/' + QFile::decodeName(name)});
    }
    for (const LockFile &f : files) {
        // An unreadable or empty lock file gives 0 and is left for the server to deal with.
        const qint64 pid = pidFromFileAt(f.dirFd, f.name);
        if (pid > 0 && processAlive(pid) && !isPostmasterOf(pid, folders.data.get())) {
            appendToLog(QStringLiteral("stale lock"),
                QStringLiteral("%1 names process %2, which is not this folder's server: removed").arg(f.path).arg(pid));
            ::unlinkat(f.dirFd, f.name.constData(), 0);
            // Dropping the five characters of ".lock" gives the socket itself: .s.PGSQL.5432.lock
            // belongs to .s.PGSQL.5432, which is removed with it.
            if (f.name.endsWith(".lock"))
                ::unlinkat(f.dirFd, f.name.chopped(5).constData(), 0);
        }
    }
}

void LocalServer::startServer(const Folders &folders)
{
    // Expects the folder lock to be held and no server running here. Stale lock files go first and
    // the access rules are in place before the server reads them.
    clearStaleLock(folders);
    writeAccessRules(folders.data.get());
    // At least 16 MiB must be free, less than for a new cluster.
    const qint64 available = freeBytesOf(folders.base.get());
    if (available >= 0 && available < 16LL * 1024 * 1024)
        fail(QStringLiteral("No se pudo iniciar el servidor de la base de datos local."),
            QStringLiteral("No space left on device"));

    QStringList options;
    // All pairs end up in the single text after pg_ctl's -o, so each one is quoted for the shell
    // by itself.
    for (const auto &[name, value] : serverSettings(*this, m_options))
        options << QStringLiteral("-c") << shellQuote(name + u'=' + value);
    QString out;
    QString detail;
    int rc = 0;
    // Children of a killed server hold its shared memory for a moment.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // The size before this attempt marks where its own output begins; older errors in the same
        // file must not be taken for the cause.
        const qint64 logStart = fileSizeAt(folders.base.get(), "server.log");
        // One second earlier than now, so that a log file stamped slightly before still counts as
        // belonging to this attempt.
        const QDateTime startedAt = QDateTime::currentDateTime().addSecs(-1);
        // With -w pg_ctl waits until the server accepts connections, up to 120 seconds. The 150
        // seconds given to runTool are longer, so pg_ctl gives up first and can say why.
        rc = runTool(QStringLiteral("pg_ctl"),
            {QStringLiteral("start"), QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), logFile(),
                QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"), QStringLiteral("-s"),
                QStringLiteral("-o"), options.join(u' ')},
            &out, 150000);
        if (rc == 0)
            break;
        detail = out + QString::fromLocal8Bit(readFileAt(folders.base.get(), "server.log", logStart, 8000));
        QList<QByteArray> logs;
        for (const QByteArray &name : folderEntries(folders.log.get())) {
            if (name.startsWith("server-") && name.endsWith(".log"))
                logs << name;
        }
        // Once its collector runs, the server writes to the log folder instead. The newest file is
        // read, its last 4000 bytes, and only if it changed during this attempt.
        std::sort(logs.begin(), logs.end());
        struct stat st { };
        if (!logs.isEmpty() && statAt(folders.log.get(), logs.last(), &st)
            && QDateTime::fromMSecsSinceEpoch(st.st_mtim.tv_sec * 1000LL + st.st_mtim.tv_nsec / 1000000) >= startedAt)
            detail += QString::fromLocal8Bit(readFileAt(folders.log.get(), logs.last(), -4000, 4000));
        // Only this error is worth another try, as it passes when the old children end. Ten
        // attempts with 500 ms after each make about 5 seconds of waiting.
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
void LocalServer::stopServer(const Folders &folders)
{
    // The caller holds the folder lock. With no server running only the stale lock files are
    // cleared.
    const qint64 pid = runningPostmaster(folders.data.get());
    if (pid <= 0) {
        clearStaleLock(folders);
        return;
    }
    ::kill(static_cast<pid_t>(pid), SIGINT);
    // SIGINT makes PostgreSQL end its sessions and write a checkpoint, which may take a while on a
    // busy server; 60 seconds are allowed.
    QDeadlineTimer deadline(60000);
    while (processAlive(pid) && !deadline.hasExpired())
        QThread::msleep(50);
    // SIGQUIT makes the server quit without a checkpoint, so the next start goes through crash
    // recovery. After 10 more seconds this returns even if the process is still there.
    if (processAlive(pid)) {
        appendToLog(QStringLiteral("stop"), QStringLiteral("the server did not stop in 60 s; immediate shutdown"));
        ::kill(static_cast<pid_t>(pid), SIGQUIT);
        QDeadlineTimer last(10000);
        while (processAlive(pid) && !last.hasExpired())
            QThread::msleep(50);
    }
}

void LocalServer::registerInstance(const Folders &folders)
{
    // The name is the PID and a counter, for example 4711-2 for the second registration in process
    // 4711. otherLiveInstances reads the PID back from it.
    const QByteArray name = QByteArray::number(::getpid()) + '-' + QByteArray::number(++instanceCounter);
    const UniqueFd fd(::openat(
        folders.instances.get(), name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd)
        fail(QStringLiteral("No se pudo registrar el programa en la base de datos local."),
            QString::fromLocal8Bit(::strerror(errno)));
    // The start time is stored so that a later process given the same PID is not taken for this
    // one.
    const QByteArray start = processStartTime(::getpid()) + '\n';
    (void)!::write(fd.get(), start.constData(), start.size());
    // Set only once the file exists, so a registration that failed leaves the object unregistered.
    m_instanceName = name;
    m_registered = true;
}

void LocalServer::unregisterInstance(const Folders *folders)
{
    // With no folder to work in, only the object's own state is reset. Calling it twice is
    // harmless, since the name is empty after the first time.
    if (folders && folders->instances && !m_instanceName.isEmpty())
        ::unlinkat(folders->instances.get(), m_instanceName.constData(), 0);
    m_instanceName.clear();
    m_registered = false;
}

// Entries of processes that ended (a crash, kill -9) are removed on the way.
bool LocalServer::otherLiveInstances(const Folders &folders) const
{
    const int dirFd = folders.instances.get();
    bool others = false;
    for (const QByteArray &entry : folderEntries(dirFd)) {
        struct stat st { };
        // The object's own entry does not count. After unregisterInstance the name is empty and
        // matches no entry.
        if (entry == m_instanceName || !statAt(dirFd, entry, &st) || S_ISDIR(st.st_mode))
            continue;
        const QByteArray recorded = readFileAt(dirFd, entry, 0, 256).trimmed();
        // Takes the digits before the dash: 4711-2 gives 4711. A name without a number gives 0, no
        // process is found for it and the entry is removed.
        const qint64 pid = entry.left(entry.indexOf('-')).toLongLong();
        const QByteArray now = processStartTime(pid);
        // An empty record belongs to a program that has created its file but not yet written the
        // line, so a live PID is enough then. Otherwise the start times must agree.
        if (!now.isEmpty() && (recorded.isEmpty() || recorded == now))
            others = true;
        else
            ::unlinkat(dirFd, entry.constData(), 0);
    }
    return others;
}

void LocalServer::start()
{
    // A second start() on a registered object does nothing; there is one registration per object.
    if (m_registered)
        return;
    m_startedHere = false;
    Folders folders = prepareFolder();
    // From here until the function ends, a start or stop by another program on this folder waits.
    // The catch block below still runs under the lock.
    FolderLock lock(*this, folders.base.get(), true);
    // Opened only under the lock, because another program may have built or renamed the cluster
    // while this one waited.
    openDataFolder(folders);
    try {
        rotateLogs(folders);
        initCluster(folders);
        checkCancelled();
        // The server is looked for twice: one that ends while being waited for gives 0 the second
        // time, and a new one is started instead.
        qint64 pid = runningPostmaster(folders.data.get());
        if (pid > 0) {
            waitUntilReady(pid, folders.data.get());
            pid = runningPostmaster(folders.data.get());
        }
        // A server adopted from an older program may know only the superuser.
        const bool adopted = pid > 0;
        if (adopted)
            writeAccessRules(folders.data.get());
        else
            startServer(folders);
        checkCancelled();
        // Done before registering, so that a failure here leaves no instance entry and the catch
        // block can decide about the server.
        prepareRoles(adopted);
        registerInstance(folders);
    } catch (...) {
        // A server nobody uses is not left behind by a start that failed.
        try {
            // This also stops a server that was adopted and not started here, provided no other
            // live program is registered with it.
            if (!m_registered && !otherLiveInstances(folders))
                stopServer(folders);
        } catch (...) {
            // The first error is the one to report.
        }
        m_startedHere = false;
        throw;
    }
}

// The program's role and the confined one, and the program's databases made
// while its sessions still logged in as the superuser handed over to its role.
void LocalServer::prepareRoles(bool reloadAccessRules) const
{
    // Given a socket folder as host, the port merely selects the socket file .s.PGSQL.5432. Peer
    // authentication needs no password.
    ServerAddress server {socketDir(), 5432, superUser(), QString()};
    server.statementTimeoutSeconds = 600;
    const QString name = QStringLiteral("talvo_local_roles_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString failure;
    try {
        QSqlDatabase db = openConnection(name, server, QStringLiteral("postgres"));
        QSqlQuery q(db);
        // A server started just now has read the new rules already; an adopted one still uses
        // those from its own start until told to reload.
        if (reloadAccessRules && !q.exec(QStringLiteral("SELECT pg_reload_conf()")))
            throw std::runtime_error(q.lastError().databaseText().toStdString());
        createProgramRoles(db, programUser());
        // Picks the ordinary databases still owned by the superuser. Templates, the maintenance
        // database and those that accept no connections are left out.
        if (!q.exec(QStringLiteral("SELECT datname FROM pg_database WHERE datdba = (SELECT oid FROM pg_roles WHERE "
                                   "rolname = current_user) AND datallowconn AND NOT datistemplate AND datname <> "
                                   "'postgres' ORDER BY datname")))
            throw std::runtime_error(q.lastError().databaseText().toStdString());
        QStringList databases;
        while (q.next())
            databases << q.value(0).toString();
        // The list has been copied, so the query and its connection are closed before the
        // databases are visited one by one.
        q = QSqlQuery();
        db.close();
        for (const QString &database : std::as_const(databases)) {
            // One name serves all databases in turn: the inner block destroys the handle, and the
            // name is removed before the next round adds it again.
            const QString each = name + QStringLiteral("_db");
            {
                QSqlDatabase own = openConnection(each, server, database);
                handOverDatabase(own, programUser());
                own.close();
            }
            QSqlDatabase::removeDatabase(each);
        }
    } catch (const std::exception &e) {
        // Only the text is kept, so that the connection is removed below in either case before
        // fail() throws.
        failure = QString::fromUtf8(e.what());
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty())
        fail(QStringLiteral("No se pudieron preparar los usuarios de la base de datos local."), failure);
}

// Without `force` only a registered object acts, and the server outlives it while others use it.
// With `force` the server is stopped whoever is registered.
void LocalServer::stop(bool force)
{
    if (!m_registered && !force)
        return;
    const Folders folders = openFolders();
    if (!folders.base) {
        unregisterInstance(nullptr);
        return;
    }
    struct stat st { };
    // A folder without a lock file is not given one just to leave it: the entry is removed and the
    // server is not touched.
    if (!statAt(folders.base.get(), "talvo.lock", &st) && !force) {
        unregisterInstance(&folders);
        return;
    }
    // Not cancellable, so a pending cancellation cannot keep the program from leaving.
    FolderLock lock(*this, folders.base.get(), false);
    // The own entry goes before the others are counted, and both happen under the lock. Of two
    // programs leaving together, the second finds no entry left and stops the server.
    unregisterInstance(&folders);
    m_startedHere = false;
    if (force || !otherLiveInstances(folders))
        stopServer(folders);
}

// Gives up the registration without looking at the server, which keeps running even when nobody
// else is registered. No lock is taken.
void LocalServer::detach()
{
    try {
        const Folders folders = openFolders();
        unregisterInstance(&folders);
    } catch (const LocalServerError &) {
        // A folder that cannot be used any more keeps nothing of ours worth removing.
        unregisterInstance(nullptr);
    }
    m_startedHere = false;
}

} // namespace talvo::sql
