/*
 * Keeps the library's settings in one INI file and turns a configured host into an HTTPS address.
 * Load opens the file named by FileName on each call and caches nothing, so an edit to the file
 * counts from the next Load. HttpsAddress checks the host just before use and names the same file
 * in its error.
 */
#include "taxlib/TributorSettings.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include "platform/core/MessageError.h"

namespace talvo {

QString TTributorSettings::FileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/TALVO/Tributor.ini");
}

TTributorSettings TTributorSettings::Load()
{
    QSettings ini(FileName(), QSettings::IniFormat);
    TTributorSettings s;
    // Defaults: the hosts of the published WSDLs (pre-production and production).
    s.SIITestHost = ini.value(QStringLiteral("Servidores/SIIPruebas"), QStringLiteral("prewww1.aeat.es")).toString();
    s.SIIProductionHost
        = ini.value(QStringLiteral("Servidores/SIIProduccion"), QStringLiteral("www1.agenciatributaria.gob.es"))
              .toString();
    s.EUHost = ini.value(QStringLiteral("Servidores/UE"), QStringLiteral("ec.europa.eu")).toString();
    s.ExtraCAFile = ini.value(QStringLiteral("Certificados/AutoridadesAdicionales")).toString();
    s.StoreFolder = ini.value(QStringLiteral("Certificados/Almacen"),
                           QString(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                               + QStringLiteral("/TALVO/Certificados")))
                        .toString();
    return s;
}

QString HttpsAddress(const QString &host, const QString &path)
{
    // A host name or IPv4 address, or a bracketed IPv6 address, and a port.
    static const QRegularExpression hostForm(
        QStringLiteral("^(?:[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])(?::[0-9]{1,5})?$"));
    const QString trimmed = host.trimmed();
    if (!hostForm.match(trimmed).hasMatch())
        throw MessageError(
            QStringLiteral("Servidor no válido en ") + TTributorSettings::FileName() + QStringLiteral(": ") + host);
    return QStringLiteral("https://") + trimmed + path;
}

} // namespace talvo
