#pragma once

#include <QString>

namespace talvo::sign {

class TCertificateKey;

// The signing steps behind TDigitalSigner. Each writes the signed document to
// `targetFile` (a fresh file) and throws SignError with the details of a
// failure; `sourceFile` is never written.
void SignPdfFile(const QString &sourceFile, const QString &targetFile, const TCertificateKey &key);
void SignXmlFile(const QString &sourceFile, const QString &targetFile, const TCertificateKey &key);

} // namespace talvo::sign
