#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/PdfTools.h"

namespace talvo::testsupport {

// A throwaway self-signed certificate in a .pfx file protected by
// `password`, made by openssl in a temporary folder; empty on failure. Its
// certificate is "cert.pem" in the folder (the trust anchor of checks); its
// serial number is short, as xmllint reads integers of up to 24 digits only.
inline QString MakeTestCertificate(const QTemporaryDir &dir, const QString &password)
{
    const QString passFile = dir.filePath(QStringLiteral("pass.txt"));
    {
        QFile f(passFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write(password.toUtf8());
    }
    int code = -1;
    runTool(QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
            QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
            QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"),
            QStringLiteral("30"), QStringLiteral("-set_serial"), QStringLiteral("4660"), QStringLiteral("-subj"),
            QStringLiteral("/C=ES/O=Empresa de Pruebas/CN=Pruebas")},
        &code);
    if (code != 0)
        return QString();
    const QString pfx = dir.filePath(QStringLiteral("empresa.pfx"));
    runTool(QStringLiteral("openssl"),
        {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"),
            dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-in"), dir.filePath(QStringLiteral("cert.pem")),
            QStringLiteral("-out"), pfx, QStringLiteral("-passout"), QStringLiteral("file:") + passFile},
        &code);
    QFile::remove(passFile);
    return code == 0 ? pfx : QString();
}

} // namespace talvo::testsupport
