#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <utility>

#include "platform/core/MessageError.h"

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;
struct stack_st_X509;

namespace talvo {

// A certificate file that OpenSSL could not read; the message is OpenSSL's.
class ECertificateLoadError : public MessageError {
public:
    using MessageError::MessageError;
};

// A client certificate with its private key (and any chain certificates) held
// in memory, ready to hand to a TLS context. Loaded by OpenSSL, with the
// legacy provider available for older PKCS#12 exports (RC2, 3DES).
class TClientCertificate final {
public:
    ~TClientCertificate();
    TClientCertificate(const TClientCertificate &) = delete;
    TClientCertificate &operator=(const TClientCertificate &) = delete;

    // PKCS#12 data and its password (UTF-8). Raises ECertificateLoadError.
    static std::shared_ptr<TClientCertificate> FromPkcs12(const QByteArray &data, const QByteArray &password);
    // PEM text holding the certificate (first) and any chain certificates, and
    // PEM text holding the unencrypted private key (may be the same text).
    static std::shared_ptr<TClientCertificate> FromPem(const QByteArray &certificates, const QByteArray &key);
    // A file by its name: .pem/.crt as PEM (key in the same file or beside it
    // as <name>.key), anything else as PKCS#12.
    static std::shared_ptr<TClientCertificate> FromFile(const QString &fileName, const QByteArray &password);

    X509 *Certificate() const { return m_certificate; }
    EVP_PKEY *Key() const { return m_key; }
    stack_st_X509 *Chain() const { return m_chain; }
    QDateTime NotAfter() const; // UTC
    QString Subject() const; // RFC 2253 form
    // The subject's attributes in their order: OpenSSL's short name
    // ("CN", "serialNumber", "organizationIdentifier"...) and the value.
    QList<std::pair<QString, QString>> SubjectAttributes() const;

private:
    TClientCertificate() = default;
    X509 *m_certificate = nullptr;
    EVP_PKEY *m_key = nullptr;
    stack_st_X509 *m_chain = nullptr;
};

} // namespace talvo
