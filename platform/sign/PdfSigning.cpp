#include <QByteArray>
#include <QFile>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <podofo/podofo.h>

#include "platform/sign/DigitalSigner.h"
#include "platform/sign/DocumentSigning.h"
#include "platform/sign/Pkcs12Certificate.h"

namespace talvo::sign {

namespace {

// Room kept in the file for the signature: enough for a certificate chain of
// a few qualified certificates.
constexpr size_t PdfSignatureRoom = 16384;

QString OpenSslDetails()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("Error de OpenSSL");
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QString::fromLatin1(text);
}

// A detached CMS signature of `data` with SHA-256, signing time included.
QByteArray DetachedCms(const QByteArray &data, const TCertificateKey &key)
{
    BIO *in = BIO_new_mem_buf(data.constData(), static_cast<int>(data.size()));
    const int flags = CMS_DETACHED | CMS_BINARY | CMS_PARTIAL;
    CMS_ContentInfo *cms = CMS_sign(nullptr, nullptr, key.chain(), in, flags);
    QByteArray der;
    if (cms && CMS_add1_signer(cms, key.certificate(), key.key(), EVP_sha256(), flags)
        && CMS_final(cms, in, nullptr, flags) == 1) {
        const int size = i2d_CMS_ContentInfo(cms, nullptr);
        if (size > 0) {
            der.resize(size);
            unsigned char *out = reinterpret_cast<unsigned char *>(der.data());
            i2d_CMS_ContentInfo(cms, &out);
        }
    }
    CMS_ContentInfo_free(cms);
    BIO_free(in);
    if (der.isEmpty())
        throw SignError(OpenSslDetails());
    return der;
}

} // namespace

void SignPdfFile(const QString &sourceFile, const QString &targetFile, const TCertificateKey &key)
{
    using namespace PoDoFo;
    // PoDoFo's debug output would go to the program's standard output.
    PdfError::EnableDebug(false);
    try {
        PdfMemDocument document;
        document.Load(QFile::encodeName(sourceFile).constData(), true);
        if (document.GetPageCount() < 1)
            throw SignError(QStringLiteral("El documento no tiene páginas"));

        // The source is copied to the target first, the update follows it.
        PdfOutputDevice output(QFile::encodeName(targetFile).constData(), true);
        PdfSignOutputDevice signer(&output);
        signer.SetSignatureSize(PdfSignatureRoom);

        PdfAcroForm *form = document.GetAcroForm(true, ePdfAcroFormDefaultAppearance_None);
        // Signatures exist, the file is changed by appending only.
        form->GetObject()->GetDictionary().AddKey(PdfName("SigFlags"), PdfObject(static_cast<pdf_int64>(3)));

        PdfPage *page = document.GetPage(0);
        PdfAnnotation *widget = page->CreateAnnotation(ePdfAnnotation_Widget, PdfRect(0, 0, 0, 0));
        widget->SetFlags(ePdfAnnotationFlags_Hidden | ePdfAnnotationFlags_Invisible);
        PdfSignatureField field(widget, form, &document);
        field.SetFieldName(PdfString("Firma"));
        field.SetSignatureDate(PdfDate());
        field.SetSignature(*signer.GetSignatureBeacon());

        document.WriteUpdate(&signer, true);
        if (!signer.HasSignaturePosition())
            throw SignError(QStringLiteral("No se ha podido reservar el espacio de la firma"));
        signer.AdjustByteRange();
        signer.Seek(0);

        QByteArray signedBytes;
        char buffer[65536];
        size_t read;
        while ((read = signer.ReadForSignature(buffer, sizeof buffer)) > 0)
            signedBytes.append(buffer, static_cast<qsizetype>(read));

        const QByteArray cms = DetachedCms(signedBytes, key);
        if (static_cast<size_t>(cms.size()) > PdfSignatureRoom)
            throw SignError(QStringLiteral("La firma no cabe en el documento"));
        signer.SetSignature(PdfData(cms.constData(), static_cast<size_t>(cms.size())));
        signer.Flush();
    } catch (const PdfError &e) {
        throw SignError(QString::fromLatin1(PdfError::ErrorName(e.GetError())));
    }
}

} // namespace talvo::sign
