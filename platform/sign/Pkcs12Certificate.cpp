#include "platform/sign/Pkcs12Certificate.h"

#include <QFile>
#include <mutex>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

namespace talvo::sign {

namespace {

// Older certificate files are encrypted with RC2 or 3DES, which OpenSSL 3
// keeps in its legacy provider; loading it by name also needs the default one
// loaded by hand.
void LoadProvidersOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
    });
}

} // namespace

TCertificateKey::TCertificateKey() = default;

TCertificateKey::~TCertificateKey()
{
    EVP_PKEY_free(m_key);
    X509_free(m_certificate);
    sk_X509_pop_free(m_chain, X509_free);
}

TCertificateKey::TCertificateKey(TCertificateKey &&other) noexcept
    : m_key(std::exchange(other.m_key, nullptr))
    , m_certificate(std::exchange(other.m_certificate, nullptr))
    , m_chain(std::exchange(other.m_chain, nullptr))
{
}

TCertificateKey &TCertificateKey::operator=(TCertificateKey &&other) noexcept
{
    if (this != &other) {
        TCertificateKey old(std::move(*this));
        m_key = std::exchange(other.m_key, nullptr);
        m_certificate = std::exchange(other.m_certificate, nullptr);
        m_chain = std::exchange(other.m_chain, nullptr);
    }
    return *this;
}

TCertificateKey LoadPkcs12(const QString &fileName, const QByteArray &password)
{
    LoadProvidersOnce();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw CertificateError(QStringLiteral("Error Leyendo Certificado"));
    const QByteArray der = file.readAll();
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    PKCS12 *p12 = d2i_PKCS12(nullptr, &p, der.size());
    if (!p12) {
        ERR_clear_error();
        throw CertificateError(QStringLiteral("Error Leyendo Certificado"));
    }
    TCertificateKey result;
    // A copy that ends in a zero byte, wiped afterwards.
    QByteArray pass(password.constData(), password.size());
    const int ok = PKCS12_parse(p12, pass.constData(), &result.m_key, &result.m_certificate, &result.m_chain);
    WipePassword(pass);
    PKCS12_free(p12);
    ERR_clear_error();
    if (!ok || !result.m_key || !result.m_certificate)
        throw CertificateError(QStringLiteral("Error Leyendo Certificado"));
    if (X509_check_private_key(result.m_certificate, result.m_key) != 1) {
        ERR_clear_error();
        throw CertificateError(QStringLiteral("Error Leyendo Certificado"));
    }
    return result;
}

void WipePassword(QByteArray &password)
{
    if (!password.isEmpty())
        OPENSSL_cleanse(password.data(), static_cast<size_t>(password.size()));
    password.clear();
}

void WipePassword(QString &password)
{
    if (!password.isEmpty())
        OPENSSL_cleanse(password.data(), static_cast<size_t>(password.size()) * sizeof(QChar));
    password.clear();
}

} // namespace talvo::sign
