#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QUuid>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <memory>
#include <mutex>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <xmlsec/keyinfo.h>
#include <xmlsec/keys.h>
#include <xmlsec/openssl/app.h>
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/templates.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include "platform/sign/DigitalSigner.h"
#include "platform/sign/DocumentSigning.h"
#include "platform/sign/Pkcs12Certificate.h"

namespace talvo::sign {

namespace {

const char *const XadesNs = "http://uri.etsi.org/01903/v1.3.2#";
const char *const SignedPropertiesType = "http://uri.etsi.org/01903#SignedProperties";
const char *const PolicyUrl
    = "http://www.facturae.es/politica_de_firma_formato_facturae/politica_de_firma_formato_facturae_v3_1.pdf";
const char *const PolicyDescription = "Política de Firma FacturaE v3.1";
const char *const PolicySha1 = "Ohixl6upD6av8N7pEvDABhEL6hM=";
const char *const Sha1Uri = "http://www.w3.org/2000/09/xmldsig#sha1";
const char *const Sha256Uri = "http://www.w3.org/2001/04/xmlenc#sha256";

void InitXmlSecOnce()
{
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        xmlInitParser();
        ready = xmlSecInit() >= 0 && xmlSecCheckVersion() == 1 && xmlSecOpenSSLAppInit(nullptr) >= 0
            && xmlSecOpenSSLInit() >= 0;
    });
    if (!ready)
        throw SignError(QStringLiteral("No se puede iniciar la firma XML"));
}

// A same-document reference to an Id.
QByteArray Ref(const QByteArray &id)
{
    return QByteArray("#") + id;
}

const xmlChar *X(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

struct TXmlDocFree {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
struct TDSigCtxFree {
    void operator()(xmlSecDSigCtxPtr ctx) const { xmlSecDSigCtxDestroy(ctx); }
};

QByteArray CertificateDer(X509 *certificate)
{
    const int size = i2d_X509(certificate, nullptr);
    QByteArray der(size > 0 ? size : 0, Qt::Uninitialized);
    unsigned char *out = reinterpret_cast<unsigned char *>(der.data());
    if (size > 0)
        i2d_X509(certificate, &out);
    return der;
}

QByteArray IssuerName(X509 *certificate)
{
    BIO *bio = BIO_new(BIO_s_mem());
    X509_NAME_print_ex(bio, X509_get_issuer_name(certificate), 0, XN_FLAG_RFC2253);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    const QByteArray text(data, static_cast<qsizetype>(size));
    BIO_free(bio);
    return text;
}

QByteArray SerialNumber(X509 *certificate)
{
    BIGNUM *bn = ASN1_INTEGER_to_BN(X509_get_serialNumber(certificate), nullptr);
    char *dec = bn ? BN_bn2dec(bn) : nullptr;
    const QByteArray text(dec ? dec : "0");
    OPENSSL_free(dec);
    BN_free(bn);
    return text;
}

xmlNodePtr AddText(xmlNodePtr parent, xmlNsPtr ns, const char *name, const QByteArray &text)
{
    return xmlNewTextChild(parent, ns, X(name), X(text.constData()));
}

void AddDigest(xmlNodePtr parent, xmlNsPtr ds, const char *method, const QByteArray &value)
{
    xmlNodePtr digestMethod = xmlNewChild(parent, ds, X("DigestMethod"), nullptr);
    xmlNewProp(digestMethod, X("Algorithm"), X(method));
    AddText(parent, ds, "DigestValue", value);
}

void RegisterId(xmlDocPtr doc, xmlNodePtr node)
{
    xmlAttrPtr attr = xmlHasProp(node, X("Id"));
    xmlChar *value = attr ? xmlNodeListGetString(doc, attr->children, 1) : nullptr;
    if (value) {
        xmlAddID(nullptr, doc, value, attr);
        xmlFree(value);
    }
}

// The XAdES qualifying properties: signing time, the certificate, the
// Factura-e policy and the signer's role.
void AddQualifyingProperties(xmlDocPtr doc, xmlNodePtr object, xmlNsPtr ds, const QByteArray &signatureId,
    const QByteArray &propertiesId, const QByteArray &documentRefId, X509 *certificate)
{
    xmlNodePtr qualifying = xmlNewChild(object, nullptr, X("QualifyingProperties"), nullptr);
    xmlNsPtr xades = xmlNewNs(qualifying, X(XadesNs), X("xades"));
    xmlSetNs(qualifying, xades);
    xmlNewProp(qualifying, X("Target"), X(Ref(signatureId).constData()));

    xmlNodePtr signedProps = xmlNewChild(qualifying, xades, X("SignedProperties"), nullptr);
    xmlNewProp(signedProps, X("Id"), X(propertiesId.constData()));
    RegisterId(doc, signedProps);

    xmlNodePtr sigProps = xmlNewChild(signedProps, xades, X("SignedSignatureProperties"), nullptr);
    AddText(sigProps, xades, "SigningTime", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1());

    xmlNodePtr cert
        = xmlNewChild(xmlNewChild(sigProps, xades, X("SigningCertificate"), nullptr), xades, X("Cert"), nullptr);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestSize = 0;
    X509_digest(certificate, EVP_sha256(), digest, &digestSize);
    AddDigest(xmlNewChild(cert, xades, X("CertDigest"), nullptr), ds, Sha256Uri,
        QByteArray(reinterpret_cast<const char *>(digest), digestSize).toBase64());
    xmlNodePtr issuerSerial = xmlNewChild(cert, xades, X("IssuerSerial"), nullptr);
    AddText(issuerSerial, ds, "X509IssuerName", IssuerName(certificate));
    AddText(issuerSerial, ds, "X509SerialNumber", SerialNumber(certificate));

    xmlNodePtr policyId = xmlNewChild(
        xmlNewChild(sigProps, xades, X("SignaturePolicyIdentifier"), nullptr), xades, X("SignaturePolicyId"), nullptr);
    xmlNodePtr sigPolicyId = xmlNewChild(policyId, xades, X("SigPolicyId"), nullptr);
    AddText(sigPolicyId, xades, "Identifier", PolicyUrl);
    AddText(sigPolicyId, xades, "Description", PolicyDescription);
    AddDigest(xmlNewChild(policyId, xades, X("SigPolicyHash"), nullptr), ds, Sha1Uri, PolicySha1);

    xmlNodePtr roles
        = xmlNewChild(xmlNewChild(sigProps, xades, X("SignerRole"), nullptr), xades, X("ClaimedRoles"), nullptr);
    AddText(roles, xades, "ClaimedRole", "emisor");

    xmlNodePtr format = xmlNewChild(xmlNewChild(signedProps, xades, X("SignedDataObjectProperties"), nullptr), xades,
        X("DataObjectFormat"), nullptr);
    xmlNewProp(format, X("ObjectReference"), X(Ref(documentRefId).constData()));
    AddText(format, xades, "Description", "Factura electrónica");
    AddText(format, xades, "MimeType", "text/xml");
}

} // namespace

void SignXmlFile(const QString &sourceFile, const QString &targetFile, const TCertificateKey &key)
{
    InitXmlSecOnce();
    // No network, no external entities.
    std::unique_ptr<xmlDoc, TXmlDocFree> doc(xmlReadFile(
        QFile::encodeName(sourceFile).constData(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root)
        throw SignError(QStringLiteral("El archivo no es un documento XML"));

    const QByteArray suffix = QUuid::createUuid().toByteArray(QUuid::Id128);
    const QByteArray signatureId = "Signature-" + suffix;
    const QByteArray propertiesId = "SignedProperties-" + suffix;
    const QByteArray keyInfoId = "KeyInfo-" + suffix;
    const QByteArray documentRefId = "Reference-" + suffix;

    xmlNodePtr signature = xmlSecTmplSignatureCreateNsPref(
        doc.get(), xmlSecTransformInclC14NId, xmlSecOpenSSLTransformRsaSha256Id, X(signatureId.constData()), X("ds"));
    if (!signature)
        throw SignError(QStringLiteral("No se puede crear la firma XML"));
    xmlAddChild(root, signature);
    xmlNsPtr ds = signature->ns;

    xmlNodePtr documentRef = xmlSecTmplSignatureAddReference(
        signature, xmlSecOpenSSLTransformSha256Id, X(documentRefId.constData()), X(""), nullptr);
    xmlSecTmplReferenceAddTransform(documentRef, xmlSecTransformEnvelopedId);
    xmlSecTmplSignatureAddReference(
        signature, xmlSecOpenSSLTransformSha256Id, nullptr, X(Ref(propertiesId).constData()), X(SignedPropertiesType));
    xmlSecTmplSignatureAddReference(
        signature, xmlSecOpenSSLTransformSha256Id, nullptr, X(Ref(keyInfoId).constData()), nullptr);

    // The key information is written here, complete, since it is signed too.
    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(signature, X(keyInfoId.constData()));
    RegisterId(doc.get(), keyInfo);
    xmlNodePtr x509Data = xmlNewChild(keyInfo, ds, X("X509Data"), nullptr);
    AddText(x509Data, ds, "X509Certificate", CertificateDer(key.certificate()).toBase64());

    xmlNodePtr object = xmlSecTmplSignatureAddObject(signature, nullptr, nullptr, nullptr);
    AddQualifyingProperties(doc.get(), object, ds, signatureId, propertiesId, documentRefId, key.certificate());

    std::unique_ptr<xmlSecDSigCtx, TDSigCtxFree> ctx(xmlSecDSigCtxCreate(nullptr));
    if (!ctx)
        throw SignError(QStringLiteral("No se puede crear la firma XML"));
    // Leave the key information as written above: xmlsec may only touch a
    // key name, which is not there.
    xmlSecPtrListAdd(&ctx->keyInfoWriteCtx.enabledKeyData, (xmlSecPtr)xmlSecKeyDataNameId);

    EVP_PKEY_up_ref(key.key());
    xmlSecKeyDataPtr keyData = xmlSecOpenSSLEvpKeyAdopt(key.key());
    if (!keyData) {
        EVP_PKEY_free(key.key());
        throw SignError(QStringLiteral("Clave del certificado no admitida"));
    }
    ctx->signKey = xmlSecKeyCreate();
    if (!ctx->signKey || xmlSecKeySetValue(ctx->signKey, keyData) < 0) {
        xmlSecKeyDataDestroy(keyData);
        throw SignError(QStringLiteral("Clave del certificado no admitida"));
    }
    if (xmlSecDSigCtxSign(ctx.get(), signature) < 0 || ctx->status != xmlSecDSigStatusSucceeded)
        throw SignError(QStringLiteral("Error al calcular la firma XML"));

    if (xmlSaveFileEnc(QFile::encodeName(targetFile).constData(), doc.get(), "UTF-8") < 0)
        throw SignError(QStringLiteral("No se puede escribir el archivo: ") + targetFile);
}

} // namespace talvo::sign
