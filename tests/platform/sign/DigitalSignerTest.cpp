/*
 * Signs PDFs and an XML invoice with throwaway certificates and lets separate command line tools
 * such as pdfsig, xmlsec1 and xmllint judge the results. The suite setup runs openssl to make one
 * key and certificate, packed into two .pfx files that the tests share, while each test works in a
 * temporary directory of its own. A test gives a signer the certificate file and password, runs
 * it, and checks the output file or the error text. Signing and loading both empty the signer's
 * password, on success and on failure, so it has to be set again before each further call.
 */
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/sign/DigitalSigner.h"
#include "tests/support/PdfTools.h"

using namespace talvo;
using namespace talvo::sign;
using namespace talvo::testsupport;

namespace {

// Holds a non-ASCII letter on purpose of the checks: openssl gets it as UTF-8 through pass.txt, so
// the certificates open only if the signer encodes it to match.
const QString Password = QStringLiteral("clave secreta ñ");

// A file that cannot be opened reads as empty, the same as an empty file; the checks against known
// content fail in both cases.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves this helper only. The test is marked as failed, but the caller carries on
// with its next line.
void writeAll(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A throwaway self-signed certificate (a short serial number: xmllint
// handles integers of up to 24 digits only) in a modern .pfx (AES) and in a legacy
// one (RC2 and 3DES), made once for the suite.
class DigitalSignerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Held through a static pointer because the certificates must outlive the single tests;
        // deleting the object in TearDownTestSuite also removes the directory and the key in it.
        s_certs = new QTemporaryDir;
        const QString dir = s_certs->path();
        writeAll(dir + QStringLiteral("/pass.txt"), Password.toUtf8());
        // Starts as a failure value, so the first check below cannot pass unless runTool reports a
        // result.
        int code = -1;
        runTool(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir + QStringLiteral("/key.pem"),
                QStringLiteral("-out"), dir + QStringLiteral("/cert.pem"), QStringLiteral("-days"),
                QStringLiteral("30"), QStringLiteral("-set_serial"), QStringLiteral("4660"), QStringLiteral("-subj"),
                QStringLiteral("/C=ES/O=Empresa de Pruebas/CN=Pruebas")},
            &code);
        ASSERT_EQ(code, 0);
        // Both containers hold the same key and certificate, so a difference between their results
        // comes from how the container is encrypted.
        for (const bool legacy : {false, true}) {
            QStringList args = {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"),
                dir + QStringLiteral("/key.pem"), QStringLiteral("-in"), dir + QStringLiteral("/cert.pem"),
                QStringLiteral("-out"), dir + (legacy ? QStringLiteral("/legacy.pfx") : QStringLiteral("/modern.pfx")),
                QStringLiteral("-passout"), QStringLiteral("file:") + dir + QStringLiteral("/pass.txt")};
            if (legacy)
                args << QStringLiteral("-legacy");
            runTool(QStringLiteral("openssl"), args, &code);
            ASSERT_EQ(code, 0);
        }
    }
    static void TearDownTestSuite()
    {
        delete s_certs;
        s_certs = nullptr;
    }

    static QString certPath(const QString &name) { return s_certs->filePath(name); }
    // For files of the running test, unlike certPath, which points into the directory shared by
    // the suite.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString makePdf(const QString &name, const QString &text)
    {
        const QString file = path(name);
        QPdfWriter writer(file);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        painter.drawText(QPointF(500, 1000), text);
        // Ending the painter finishes the document, so the PDF is complete when its name is
        // returned.
        painter.end();
        return file;
    }

    // The Factura-e fixture: one valid invoice as the writer lays it out.
    QString makeInvoice(const QString &name)
    {
        // The fixture is copied into the test's directory, so signing or deleting it does not
        // touch the source tree. If TALVO_SOURCE_DIR is unset the read finds nothing and the copy
        // is empty, which shows up later, when signing.
        const QString file = path(name);
        writeAll(file,
            readAll(qEnvironmentVariable("TALVO_SOURCE_DIR")
                + QStringLiteral("/tests/platform/sign/data/FacturaPrueba.xml")));
        return file;
    }

    // xmllint against Facturae 3.2.1 and XAdES 1.3.2, so the qualifying
    // properties inside ds:Object are checked too.
    bool schemaValid(const QString &file, QString *output) const
    {
        const QString standards = qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/standards/facturae/");
        const QString wrapper = path(QStringLiteral("wrapper.xsd"));
        // The wrapper joins both schemas because xmllint is given a single schema file here. One
        // arg() call fills both %1 marks, as it replaces each occurrence of the lowest numbered
        // mark.
        writeAll(wrapper,
            QStringLiteral("<?xml version=\"1.0\"?><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                           "targetNamespace=\"urn:talvo:test\"><xs:import "
                           "namespace=\"http://www.facturae.es/Facturae/2014/v3.2.1/Facturae\" "
                           "schemaLocation=\"%1Facturaev3_2_1.xsd\"/><xs:import "
                           "namespace=\"http://uri.etsi.org/01903/v1.3.2#\" schemaLocation=\"%1XAdES.xsd\"/>"
                           "</xs:schema>")
                .arg(standards)
                .toUtf8());
        QProcess p;
        p.start(QStringLiteral("xmllint"),
            {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"), wrapper, file});
        p.waitForFinished(60000);
        *output = QString::fromUtf8(p.readAllStandardError());
        QFile::remove(wrapper);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // The certificate is self-signed, so it is named as its own trust anchor. The --id-attr
    // options tell xmlsec1 which Id attributes are identifiers; with no DTD to say so, references
    // to SignedProperties and KeyInfo would not resolve and a good signature would be rejected.
    static bool xmlVerifies(const QString &file, QString *output = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral("xmlsec1"),
            {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), certPath(QStringLiteral("cert.pem")),
                QStringLiteral("--id-attr:Id"), QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"),
                QStringLiteral("--id-attr:Id"), QStringLiteral("http://www.w3.org/2000/09/xmldsig#:KeyInfo"), file});
        p.waitForFinished(60000);
        if (output)
            *output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Hidden files are included so that a temporary file with a leading dot, left behind by a
    // signing, is seen too.
    QStringList fileNames() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    static QTemporaryDir *s_certs;
    // GoogleTest builds a new fixture object for each test, so this directory starts empty and
    // goes away with the test.
    QTemporaryDir m_dir;
};

QTemporaryDir *DigitalSignerTest::s_certs = nullptr;

TEST_F(DigitalSignerTest, SignsPdfInPlaceWithModernAndLegacyCertificates)
{
    for (const QString &cert : {QStringLiteral("modern.pfx"), QStringLiteral("legacy.pfx")}) {
        SCOPED_TRACE(cert.toStdString());
        const QString pdf = makePdf(QStringLiteral("factura.pdf"), QStringLiteral("Factura número 17"));
        // Taken before signing because the PDF is signed in place and its unsigned form is then
        // gone.
        const QString before = pdfText(pdf);
        const QByteArray original = readAll(pdf);

        TDigitalSigner signer;
        signer.CertificateFile = certPath(cert);
        signer.CertificatePassword = Password;
        signer.SignPDF(pdf, pdf);
        EXPECT_TRUE(signer.CertificatePassword.isEmpty());

        const QByteArray signedBytes = readAll(pdf);
        // An incremental update: the original bytes come first, untouched.
        EXPECT_TRUE(signedBytes.startsWith(original));
        // The subfilter name of a detached PKCS #7 signature, one that covers the file's bytes
        // without containing them.
        EXPECT_TRUE(signedBytes.contains("/adbe.pkcs7.detached"));
        QString check;
        EXPECT_TRUE(qpdfCheck(pdf, &check)) << check.toStdString();
        EXPECT_EQ(pdfText(pdf), before);
        const QString sig = runTool(QStringLiteral("pdfsig"), {pdf});
        EXPECT_TRUE(sig.contains(QStringLiteral("Signature Validation: Signature is Valid."))) << sig.toStdString();
        EXPECT_TRUE(sig.contains(QStringLiteral("SHA-256"))) << sig.toStdString();
        // Source and target are the same file, so anything else in the directory would be a
        // leftover of the signing.
        EXPECT_EQ(fileNames(), QStringList {QStringLiteral("factura.pdf")});
        // The next round creates a file of the same name and compares the listing again.
        QFile::remove(pdf);
    }
}

TEST_F(DigitalSignerTest, SignsPdfIntoAnotherFile)
{
    const QString pdf = makePdf(QStringLiteral("a.pdf"), QStringLiteral("Albarán"));
    const QByteArray original = readAll(pdf);
    TDigitalSigner signer;
    signer.CertificateFile = certPath(QStringLiteral("modern.pfx"));
    signer.CertificatePassword = Password;
    signer.SignPDF(pdf, path(QStringLiteral("b.pdf")));
    // With a separate target, the source must keep its exact bytes.
    EXPECT_EQ(readAll(pdf), original);
    EXPECT_TRUE(runTool(QStringLiteral("pdfsig"), {path(QStringLiteral("b.pdf"))})
                    .contains(QStringLiteral("Signature is Valid.")));
}

TEST_F(DigitalSignerTest, SignedFileKeepsTheTargetsPermissions)
{
    const QString pdf = makePdf(QStringLiteral("p.pdf"), QStringLiteral("Factura"));
    // Group write access is rare in a newly created file, so a signer that replaces the target
    // without carrying its permissions over would be caught.
    const QFileDevice::Permissions shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(pdf, shared));
    TDigitalSigner signer;
    signer.CertificateFile = certPath(QStringLiteral("modern.pfx"));
    signer.CertificatePassword = Password;
    signer.SignPDF(pdf, pdf);
    // Qt also reports bits for the owner and the current user, and the latter are not part of the
    // expected set, so an unmasked comparison would fail. The mask leaves 0x0040, 0x0020 and
    // 0x0004, that is 0x0064, on both sides.
    EXPECT_EQ(QFile::permissions(pdf) & 0x0077, shared & 0x0077); // group and others

    // The first signing emptied the password; without this line the second would stop at the
    // password check.
    signer.CertificatePassword = Password;
    signer.SignPDF(pdf, path(QStringLiteral("nuevo.pdf")));
    // A target that did not exist has no permissions to keep, yet others are still expected to be
    // able to read it.
    EXPECT_TRUE(QFile::permissions(path(QStringLiteral("nuevo.pdf"))) & QFileDevice::ReadOther);
}

TEST_F(DigitalSignerTest, SignsXmlAsEnvelopedXadesThatVerifies)
{
    for (const QString &cert : {QStringLiteral("modern.pfx"), QStringLiteral("legacy.pfx")}) {
        SCOPED_TRACE(cert.toStdString());
        const QString xml = makeInvoice(QStringLiteral("Factura 1.xml"));
        const QString xsig = path(QStringLiteral("Factura 1.xsig"));
        TDigitalSigner signer;
        signer.CertificateFile = certPath(cert);
        signer.CertificatePassword = Password;
        signer.SignXML(xml, xsig);
        EXPECT_TRUE(signer.CertificatePassword.isEmpty());

        QString output;
        // Two separate questions: xmlsec1 checks digests and signature, xmllint checks the
        // structure. A file can pass one and fail the other.
        EXPECT_TRUE(xmlVerifies(xsig, &output)) << output.toStdString();
        EXPECT_TRUE(schemaValid(xsig, &output)) << output.toStdString();
        const QByteArray text = readAll(xsig);
        // The last entry expects the accents in UTF-8 and the ampersand still escaped, so the
        // invoice text must come through signing in that form.
        for (const char *part : {"SignedProperties", "SigningTime", "SigningCertificate", "SignaturePolicyIdentifier",
                 "politica_de_firma_formato_facturae_v3_1.pdf",
                 "Ohixl6upD6av8N7pEvDABhEL6hM=", "<xades:ClaimedRole>emisor</xades:ClaimedRole>",
                 "http://uri.etsi.org/01903#SignedProperties", "Café &amp; Té S.A."})
            EXPECT_TRUE(text.contains(part)) << part;

        // A changed amount no longer verifies.
        QByteArray tampered = text;
        // If the amount were not found, replace() would change nothing, the copy would still
        // verify and the check below would fail, so this test cannot pass by accident.
        tampered.replace("<InvoiceTotal>121.00<", "<InvoiceTotal>999.00<");
        const QString bad = path(QStringLiteral("tampered.xsig"));
        writeAll(bad, tampered);
        EXPECT_FALSE(xmlVerifies(bad));
        QFile::remove(bad);
        // Both rounds use the same names, so the second must not find the first one's output.
        QFile::remove(xsig);
        QFile::remove(xml);
    }
}

TEST_F(DigitalSignerTest, SettingsAreCheckedInOrderBeforeTheFileIsTouched)
{
    const QString pdf = makePdf(QStringLiteral("f.pdf"), QStringLiteral("Factura"));
    const QByteArray original = readAll(pdf);
    const QString missing = path(QStringLiteral("no-existe.pfx"));
    // Each row gets one step further than the row before: no file name, no password, file not
    // found, wrong password. The second row names a file that does not exist and still expects the
    // password message, which fixes the order of those two checks.
    const struct {
        QString file;
        QString password;
        QString message;
    } cases[] = {
        {QString(), QString(),
            QStringLiteral("Para poder firmar digitalmente un documento debe indicar en los parametros de la empresa, "
                           "la ubicación del certificado")},
        {missing, QString(),
            QStringLiteral("Para poder firmar digitalmente un documento debe indicar en los parametros de la empresa, "
                           "la contraseña del certificado")},
        {missing, Password, QStringLiteral("No encuentro el certificado: ") + missing},
        {certPath(QStringLiteral("modern.pfx")), QStringLiteral("otra"),
            QStringLiteral("Digital Signer. Error al intentar firmar digitalmente el archivo: ") + pdf
                + QStringLiteral("\r\n\r\nDetalles: Error Leyendo Certificado")},
    };
    for (const auto &c : cases) {
        // Passing a PDF to SignXML does no harm here, since the expected errors concern the
        // settings and come before the content matters.
        for (const bool xml : {false, true}) {
            TDigitalSigner signer;
            signer.CertificateFile = c.file;
            signer.CertificatePassword = c.password;
            try {
                if (xml)
                    signer.SignXML(pdf, pdf);
                else
                    signer.SignPDF(pdf, pdf);
                // Records a failure without throwing, so the checks after the catch still run.
                ADD_FAILURE() << "no error for " << c.message.toStdString();
            } catch (const SignError &e) {
                EXPECT_EQ(e.message(), c.message);
                // Counts most in the third case, where the signer holds this very password when it
                // fails.
                EXPECT_FALSE(e.message().contains(Password));
            }
            EXPECT_TRUE(signer.CertificatePassword.isEmpty());
            EXPECT_EQ(readAll(pdf), original);
        }
    }
}

TEST_F(DigitalSignerTest, FailedSigningLeavesTheFileAsItWas)
{
    // Not a PDF and not XML: each signing step fails after the certificate opened.
    const QString file = path(QStringLiteral("roto.pdf"));
    // The header looks like a PDF, so a check of the first bytes alone would let it through; the
    // failure has to come from reading the rest.
    const QByteArray garbage("%PDF-1.4\nnot really a pdf at all\n");
    writeAll(file, garbage);
    for (const bool xml : {false, true}) {
        TDigitalSigner signer;
        signer.CertificateFile = certPath(QStringLiteral("modern.pfx"));
        signer.CertificatePassword = Password;
        try {
            if (xml)
                signer.SignXML(file, file);
            else
                signer.SignPDF(file, file);
            ADD_FAILURE() << "signed a broken file";
        } catch (const SignError &e) {
            // Only the beginning is compared, because the details after it depend on which step
            // failed.
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Digital Signer. Error al intentar firmar digitalmente el archivo: ") + file))
                << e.message().toStdString();
        }
        // Source and target are one file, so output written before the failure would have
        // destroyed the original.
        EXPECT_EQ(readAll(file), garbage);
        EXPECT_EQ(fileNames(), QStringList {QStringLiteral("roto.pdf")});
    }
}

TEST_F(DigitalSignerTest, CanLoadCertificate)
{
    // The failing rows cover a wrong password, an empty one, a PEM file instead of a .pfx and a
    // file that does not exist.
    const struct {
        QString file;
        QString password;
        bool loads;
    } cases[] = {
        {certPath(QStringLiteral("modern.pfx")), Password, true},
        {certPath(QStringLiteral("legacy.pfx")), Password, true},
        {certPath(QStringLiteral("modern.pfx")), QStringLiteral("mala"), false},
        {certPath(QStringLiteral("legacy.pfx")), QString(), false},
        {certPath(QStringLiteral("cert.pem")), Password, false},
        {path(QStringLiteral("no-existe.pfx")), Password, false},
    };
    for (const auto &c : cases) {
        TDigitalSigner signer;
        signer.CertificateFile = c.file;
        signer.CertificatePassword = c.password;
        if (c.loads) {
            EXPECT_NO_THROW(signer.CanLoadCertificate()) << c.file.toStdString();
        } else {
            try {
                signer.CanLoadCertificate();
                ADD_FAILURE() << "loaded " << c.file.toStdString();
            } catch (const SignError &e) {
                // One text serves all four kinds of failure, even the missing file, for which
                // SignPDF and SignXML give a message of their own.
                EXPECT_EQ(e.message(), QStringLiteral("Digital Signer. Error Leyendo Certificado"));
            }
        }
        // Emptied after a successful load too, so a caller that loads first and then signs must
        // set the password again.
        EXPECT_TRUE(signer.CertificatePassword.isEmpty());
    }
}

} // namespace
