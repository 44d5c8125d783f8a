/*
 * Creates and opens files that their owner alone may read, by two routes. Writing in place asks
 * open for mode 0600 and then checks the descriptor, since that mode counts only for a file open
 * creates. Replacing a file as a whole goes through a temporary file in the same directory, which
 * is written, synced, closed and renamed in that order.
 */
#include "platform/core/PrivateFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {

namespace {

constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

// A file that was there already is made owner-only too; one of another user
// (or a device) is left as its owner keeps it.
bool makeOwnerOnly(int fd)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        return false;
    // 07777 takes in the setuid, setgid and sticky bits as well, so a file at 04600 is also
    // brought back to 0600.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 07777) == OwnerOnly)
        return true;
    return ::fchmod(fd, OwnerOnly) == 0;
}

int openOwnerOnly(const QString &fileName, int flags)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), flags | O_CREAT | O_CLOEXEC, OwnerOnly);
    if (fd < 0)
        return -1;
    if (!makeOwnerOnly(fd)) {
        // close may overwrite errno, which the callers read for the reason.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const QByteArray &content)
{
    const char *data = content.constData();
    qsizetype left = content.size();
    // write may take less than it is given: of 10000 bytes a first call may take 4096, and the
    // loop goes on with the 5904 left.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

int openPrivateFileDescriptor(const QString &fileName, PrivateWrite mode)
{
    return openOwnerOnly(fileName, O_WRONLY | (mode == PrivateWrite::Append ? O_APPEND : O_TRUNC));
}

bool openPrivateFile(QFile &file, PrivateWrite mode)
{
    const QIODevice::OpenMode openMode
        = QIODevice::WriteOnly | (mode == PrivateWrite::Append ? QIODevice::Append : QIODevice::Truncate);
    if (!file.open(openMode, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (!makeOwnerOnly(file.handle())) {
        file.close();
        return false;
    }
    return true;
}

bool preparePrivateFile(const QString &fileName)
{
    const int fd = openOwnerOnly(fileName, O_WRONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString writePrivateFile(const QString &fileName, const QByteArray &content)
{
    QFileInfo target(fileName);
    // Renaming over a link would replace the link and leave its target as it was.
    if (target.isSymLink())
        target = QFileInfo(target.symLinkTarget());
    // Beside the target, because rename does not work across file systems.
    QByteArray temporary
        = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()) + ".XXXXXX";
    // mkstemp makes the file 0600 and refuses one that is there already.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    // Synced before the rename, so that the name does not come to stand for content that is not
    // yet on disk.
    if (!writeAll(fd, content) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    // close can be the first call to report a failed write, so its result decides too.
    if (::close(fd) != 0
        || ::rename(temporary.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return systemReason(error);
    }
    return QString();
}

} // namespace talvo
