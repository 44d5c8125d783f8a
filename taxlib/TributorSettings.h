#pragma once

#include <QString>

namespace talvo {

// The library's own settings, in TALVO/Tributor.ini under the user's config
// folder. Hosts may carry a port ("host:8443").
struct TTributorSettings {
    QString SIITestHost;
    QString SIIProductionHost; // also serves the NIF check
    QString EUHost; // the EU VAT-number service
    QString ExtraCAFile; // trusted besides the system's authorities
    QString StoreFolder; // the certificate store stand-in

    static QString FileName();
    // Reads the file; a missing file or key gives the default.
    static TTributorSettings Load();
};

// "https://" + host + path; raises when the host setting is not a plain host
// with an optional port.
QString HttpsAddress(const QString &host, const QString &path);

} // namespace talvo
