#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace talvo::testsupport {

// The permission bits of a file (0600 for one only its owner reads); -1
// when there is no such file.
inline int fileMode(const QString &path)
{
    struct stat st { };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Makes a file readable by anyone, as an older one written before may be.
inline bool makeWorldReadable(const QString &path)
{
    return ::chmod(QFile::encodeName(path).constData(), 0644) == 0;
}

} // namespace talvo::testsupport
