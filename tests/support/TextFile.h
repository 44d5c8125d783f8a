#pragma once

#include <QFile>
#include <QString>

namespace talvo::testsupport {

// A whole text file as UTF-8; empty when it cannot be read.
inline QString readTextFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace talvo::testsupport
