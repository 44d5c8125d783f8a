#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <utility>

namespace talvo {

class TSoapRequest;

// The client-certificate routines every service of the library shares: a
// certificate file with its password, or the first valid certificate of the
// user's store whose subject names the company.

// Prefix of every certificate error; it names the component that reads them.
QString CertificateErrorPrefix();

// Loads the file into the request. Raises "CERTIFICATE ERROR (OpenSSL) - " +
// file + CR + "Loading Certificate: " + the reason. An expired certificate is
// announced through the expiry notice and still used.
void LoadCertificateFromFile(const QString &file, const QString &password, TSoapRequest &request);

// Puts the first certificate of the store whose subject names the tax
// identifier `nif` (SubjectNamesNIF) and that has not expired into the
// request; false when none.
bool FindCertificateInStore(const QString &nif, TSoapRequest &request);

// True when a certificate subject (attributes by OpenSSL short name) is the
// holder of `nif`, the whole identifier compared ignoring case: the
// serialNumber attribute (as it is, or "IDCES-" + NIF as Spanish personal
// certificates write it), the organizationIdentifier ("VATES-" + NIF, as
// representative and entity certificates write it) or a common name ending in
// " - NIF " (or " - CIF ") + NIF. Text that merely contains the NIF does not.
bool SubjectNamesNIF(const QList<std::pair<QString, QString>> &subject, const QString &nif);

// The store stand-in: a folder of the user's (mode 0700) holding PKCS#12
// files without password or PEM certificate and key pairs, read in file-name
// order. A folder that others may enter counts as empty.
QString CertificateStoreFolder();

// Shows "Certificado Caducado: ..." to the user: a warning box when the host
// process runs a widgets application, else nothing. Tests replace it.
using TExpiryNotice = std::function<void(const QString &message)>;
void SetExpiryNotice(TExpiryNotice notice);
void ShowExpiryNotice(const QString &message);

} // namespace talvo
