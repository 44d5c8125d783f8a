#pragma once

#include <QString>

#include "platform/core/MessageError.h"

namespace talvo::sign {

// A signing step that stops: the text is what the user reads.
class SignError : public MessageError {
public:
    using MessageError::MessageError;
};

// Signs PDF and XML files with the company's certificate, in process. The
// caller sets the file and the password just before use; the password is
// wiped after every call, failed or not. A file is signed into a temporary
// file beside the target, which replaces the target only once complete, so a
// failed signing leaves the target as it was (source and target may be the
// same file).
class TDigitalSigner {
public:
    TDigitalSigner() = default;
    ~TDigitalSigner();
    TDigitalSigner(const TDigitalSigner &) = delete;
    TDigitalSigner &operator=(const TDigitalSigner &) = delete;

    QString CertificateFile;
    QString CertificatePassword;

    // A detached CMS signature (SHA-256) in an incremental update.
    void SignPDF(const QString &sourceFile, const QString &targetFile);
    // An enveloped XAdES-EPES signature under the Factura-e signing policy.
    void SignXML(const QString &sourceFile, const QString &targetFile);
    // Opens the certificate with the password; throws SignError
    // "Digital Signer. Error Leyendo Certificado" when it cannot.
    void CanLoadCertificate();

private:
    void CheckCertificateSettings() const;
    [[noreturn]] static void RaiseSignError(const QString &file, const QString &details);
};

} // namespace talvo::sign
