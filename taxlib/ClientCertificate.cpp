/*
 * Turns certificate files into an owned set of certificate, private key and chain, and reads the
 * expiry and subject back from it. FromFile picks the format by suffix and hands the bytes to
 * FromPem or FromPkcs12. Both fill a fresh object that frees its OpenSSL parts itself, so a throw
 * half-way leaks none of them. Each clears OpenSSL's error queue first, so that a failure is not
 * explained by an older error.
 */
#include "taxlib/ClientCertificate.h"

#include <QFile>
#include <QFileInfo>
#include <mutex>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include "platform/net/HttpsPost.h"

namespace talvo {

namespace {

void LoadLegacyProvider()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Keeps the default provider available next to the legacy one. A
        // missing module only makes legacy exports unreadable.
        OSSL_PROVIDER_try_load(nullptr, "legacy", 1);
        // A failed load leaves entries in the error queue, which would otherwise show up as the
        // reason for some later failure.
        ERR_clear_error();
    });
}

struct BioFree {
    void operator()(BIO *b) const { BIO_free(b); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;

BioPtr MemoryBio(const QByteArray &data)
{
    // The BIO reads the caller's bytes in place without copying them, so the array must outlive
    // it.
    return BioPtr(BIO_new_mem_buf(data.constData(), static_cast<int>(data.size())));
}

} // namespace

TClientCertificate::~TClientCertificate()
{
    // The free functions accept null, so an object that was only partly filled is destroyed
    // correctly too.
    X509_free(m_certificate);
    EVP_PKEY_free(m_key);
    if (m_chain)
        sk_X509_pop_free(m_chain, X509_free);
}

std::shared_ptr<TClientCertificate> TClientCertificate::FromPkcs12(const QByteArray &data, const QByteArray &password)
{
    LoadLegacyProvider();
    ERR_clear_error();
    BioPtr bio = MemoryBio(data);
    PKCS12 *p12 = bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr;
    if (!p12)
        throw ECertificateLoadError(TakeOpenSslError(QStringLiteral("not a PKCS#12 file")));
    // Built with new because the constructor is private and out of reach of make_shared.
    std::shared_ptr<TClientCertificate> result(new TClientCertificate);
    const int ok = PKCS12_parse(p12, password.constData(), &result->m_key, &result->m_certificate, &result->m_chain);
    // Released before the result is tested, so the failing path frees it as well.
    PKCS12_free(p12);
    if (ok != 1)
        throw ECertificateLoadError(TakeOpenSslError(QStringLiteral("PKCS#12 file not readable")));
    // Parsing also succeeds on a file that lacks a key or a certificate and leaves that pointer
    // null, hence the separate test.
    if (!result->m_certificate || !result->m_key)
        throw ECertificateLoadError(QStringLiteral("PKCS#12 file without certificate and private key"));
    return result;
}

std::shared_ptr<TClientCertificate> TClientCertificate::FromPem(const QByteArray &certificates, const QByteArray &key)
{
    ERR_clear_error();
    std::shared_ptr<TClientCertificate> result(new TClientCertificate);
    BioPtr certBio = MemoryBio(certificates);
    result->m_certificate = PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr);
    if (!result->m_certificate)
        throw ECertificateLoadError(TakeOpenSslError(QStringLiteral("no PEM certificate")));
    result->m_chain = sk_X509_new_null();
    // The same BIO continues after the first certificate, so the order in the text decides which
    // one is the client's. The chain takes ownership of each extra certificate.
    while (X509 *extra = PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr))
        sk_X509_push(result->m_chain, extra);
    // The loop ends through a failed read, which queues an error even at the normal end of the
    // text.
    ERR_clear_error();
    BioPtr keyBio = MemoryBio(key);
    // An empty password callback result refuses enciphered keys.
    result->m_key = PEM_read_bio_PrivateKey(
        keyBio.get(), nullptr, [](char *, int, int, void *) { return 0; }, nullptr);
    if (!result->m_key)
        throw ECertificateLoadError(TakeOpenSslError(QStringLiteral("no PEM private key")));
    // Certificate and key may come from two files, so a mismatched pair is refused here instead of
    // failing later in the TLS handshake.
    if (X509_check_private_key(result->m_certificate, result->m_key) != 1)
        throw ECertificateLoadError(TakeOpenSslError(QStringLiteral("key does not match the certificate")));
    return result;
}

std::shared_ptr<TClientCertificate> TClientCertificate::FromFile(const QString &fileName, const QByteArray &password)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ECertificateLoadError(file.errorString());
    const QByteArray data = file.readAll();
    const QFileInfo info(fileName);
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("pem") || suffix == QLatin1String("crt")) {
        // Matches the closing part of a PEM header, so "BEGIN RSA PRIVATE KEY-----" counts as well
        // as the plain form.
        if (data.contains("PRIVATE KEY-----"))
            return FromPem(data, data);
        // Only the last suffix is replaced: "firma.2.crt" looks for "firma.2.key" in the same
        // folder.
        QFile keyFile(info.path() + u'/' + info.completeBaseName() + QStringLiteral(".key"));
        if (!keyFile.open(QIODevice::ReadOnly))
            throw ECertificateLoadError(keyFile.errorString());
        return FromPem(data, keyFile.readAll());
    }
    return FromPkcs12(data, password);
}

QDateTime TClientCertificate::NotAfter() const
{
    struct tm t = {};
    if (ASN1_TIME_to_tm(X509_get0_notAfter(m_certificate), &t) != 1)
        return QDateTime();
    // struct tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 gives
    // January 2025. An unreadable date yields an invalid QDateTime, which callers must test for.
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec), Qt::UTC);
}

QString TClientCertificate::Subject() const
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // Without the ESC_MSB flag, letters such as Ñ stay as UTF-8 instead of being escaped as
    // \C3\91.
    X509_NAME_print_ex(bio.get(), X509_get_subject_name(m_certificate), 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char *text = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &text);
    // The text belongs to the BIO and has no terminating zero, so it is copied by its size while
    // the BIO still lives.
    return QString::fromUtf8(text, size);
}

QList<std::pair<QString, QString>> TClientCertificate::SubjectAttributes() const
{
    QList<std::pair<QString, QString>> attributes;
    const X509_NAME *name = X509_get_subject_name(m_certificate);
    for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
        const X509_NAME_ENTRY *entry = X509_NAME_get_entry(name, i);
        const ASN1_OBJECT *object = X509_NAME_ENTRY_get_object(entry);
        const int nid = OBJ_obj2nid(object);
        QString key;
        if (nid != NID_undef) {
            key = QString::fromLatin1(OBJ_nid2sn(nid));
        } else {
            // Attribute types OpenSSL has no name for are keyed by their dotted number.
            char oid[80] = {};
            OBJ_obj2txt(oid, sizeof oid, object, 1);
            key = QString::fromLatin1(oid);
        }
        unsigned char *utf8 = nullptr;
        // Converts whatever string type the certificate uses into a newly allocated UTF-8 buffer.
        // A negative size means there is no buffer to free, and the attribute is left out.
        const int size = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
        if (size < 0)
            continue;
        attributes.append({key, QString::fromUtf8(reinterpret_cast<const char *>(utf8), size)});
        OPENSSL_free(utf8);
    }
    return attributes;
}

} // namespace talvo
