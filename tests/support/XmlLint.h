#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace talvo::testsupport {

// Whether `xmllint --noout` accepts the file; its messages in `output`.
inline bool xmllintAccepts(const QString &file, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    if (!p.waitForFinished(60000))
        return false;
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace talvo::testsupport
