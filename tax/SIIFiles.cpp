#include "tax/SIIFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/MessageError.h"

namespace talvo {

namespace {

[[noreturn]] void RaiseTempFileError(int error)
{
    throw MessageError(QStringLiteral("GetTempFileName API failed. ") + QString::fromLocal8Bit(std::strerror(error)));
}

// The user's private folder in the temporary folder: made 0700 when missing;
// one that is not a folder of ours, or is open to others, is refused.
QByteArray PrivateTempFolder()
{
    const QByteArray folder
        = QFile::encodeName(QDir::tempPath() + QStringLiteral("/talvo-") + QString::number(::geteuid()));
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        RaiseTempFileError(errno);
    struct stat st = {};
    if (::lstat(folder.constData(), &st) != 0)
        RaiseTempFileError(errno);
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        RaiseTempFileError(EACCES);
    return folder;
}

} // namespace

QString SIIActionName(int action)
{
    switch (action) {
    case 0:
        return QStringLiteral("Alta");
    case 1:
        return QStringLiteral("Modificación");
    case 2:
        return QStringLiteral("Anulación");
    case 3:
        return QStringLiteral("Consulta");
    default:
        return QString();
    }
}

QString UserTempFolder()
{
    return QFile::decodeName(PrivateTempFolder());
}

QString NewSIITempFileName()
{
    QByteArray name = PrivateTempFolder() + "/SII_XXXXXX";
    const int fd = ::mkstemp(name.data()); // creates the file 0600
    if (fd < 0)
        RaiseTempFileError(errno);
    ::close(fd);
    return QFile::decodeName(name);
}

} // namespace talvo
