#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/core/MessageError.h"

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;
struct stack_st_X509;

namespace talvo::sign {

// A certificate file that cannot be read with its password. The text never
// holds the password.
class CertificateError : public MessageError {
public:
    using MessageError::MessageError;
};

// The private key, its certificate and the chain of a PKCS#12 file.
class TCertificateKey {
public:
    TCertificateKey();
    ~TCertificateKey();
    TCertificateKey(TCertificateKey &&other) noexcept;
    TCertificateKey &operator=(TCertificateKey &&other) noexcept;
    TCertificateKey(const TCertificateKey &) = delete;
    TCertificateKey &operator=(const TCertificateKey &) = delete;

    EVP_PKEY *key() const { return m_key; }
    X509 *certificate() const { return m_certificate; }
    // May be null: no other certificates in the file.
    stack_st_X509 *chain() const { return m_chain; }

private:
    friend TCertificateKey LoadPkcs12(const QString &fileName, const QByteArray &password);
    EVP_PKEY *m_key = nullptr;
    X509 *m_certificate = nullptr;
    stack_st_X509 *m_chain = nullptr;
};

// The one reader of certificate files (.pfx/.p12), also those encrypted with
// the older ciphers (RC2, 3DES) through OpenSSL's legacy provider. Throws
// CertificateError when the file cannot be read, is not PKCS#12, the password
// is wrong, or it holds no key with its certificate.
TCertificateKey LoadPkcs12(const QString &fileName, const QByteArray &password);

// Overwrites the bytes of a password held in memory.
void WipePassword(QByteArray &password);
void WipePassword(QString &password);

} // namespace talvo::sign
