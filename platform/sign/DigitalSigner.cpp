/*
 * Signs a PDF or XML file with a PKCS#12 certificate. Both signing calls check the settings, move
 * the password out of the public member, load the key, sign into a temporary file and rename that
 * over the target. The password serves one call only, so the caller must set it again before the
 * next, even after CanLoadCertificate. Message errors raised once the password has been taken are
 * rethrown with a common prefix and the source file's name.
 */
#include "platform/sign/DigitalSigner.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "platform/sign/DocumentSigning.h"
#include "platform/sign/Pkcs12Certificate.h"

namespace talvo::sign {

namespace {

const QString SignerPrefix = QStringLiteral("Digital Signer. ");

// The password as bytes for OpenSSL; the member is wiped as soon as it is
// copied, the copy when the guard goes.
class TPasswordBytes {
public:
    // Takes the caller's own string by reference in order to clear it; the initialiser copies it
    // before the body wipes it.
    explicit TPasswordBytes(QString &password)
        : m_bytes(password.toUtf8())
    {
        WipePassword(password);
    }
    // The reference from bytes() is valid only while the guard lives.
    ~TPasswordBytes() { WipePassword(m_bytes); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A temporary file beside the target that takes the target's place only
// through commit(); otherwise it is removed.
class TSiblingFile {
public:
    // The temporary file shares the target's directory because rename() cannot move a file across
    // filesystems.
    explicit TSiblingFile(const QString &target)
        : m_target(target)
        , m_file(QFileInfo(target).absoluteDir().filePath(QStringLiteral(".firma-XXXXXX.tmp")))
    {
        m_file.setAutoRemove(true);
        if (!m_file.open())
            throw SignError(m_file.errorString());
        // Closing keeps the file and its unique name; the signing function then writes to it by
        // name.
        m_file.close();
        // QTemporaryFile makes the file readable by its owner only; the
        // signed document keeps the target's permissions, or a new file's.
        const QFileDevice::Permissions permissions = QFileInfo::exists(target)
            ? QFile::permissions(target)
            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QFile::setPermissions(m_file.fileName(), permissions);
    }
    QString fileName() const { return m_file.fileName(); }
    void commit()
    {
        // rename() replaces the target in one step.
        if (std::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_target).constData()) != 0)
            throw SignError(QStringLiteral("No se puede reemplazar el archivo: ") + m_target);
        // If the rename failed, auto-removal is still on and the destructor deletes the temporary
        // file.
        m_file.setAutoRemove(false);
    }

private:
    QString m_target;
    QTemporaryFile m_file;
};

} // namespace

// Covers a password that was set but never used by a call.
TDigitalSigner::~TDigitalSigner()
{
    WipePassword(CertificatePassword);
}

// Checks only that both settings are present and the file exists; a wrong password shows up later,
// in LoadPkcs12.
void TDigitalSigner::CheckCertificateSettings() const
{
    if (CertificateFile.isEmpty())
        throw SignError(QStringLiteral("Para poder firmar digitalmente un documento debe indicar en los parametros de "
                                       "la empresa, la ubicación del certificado"));
    if (CertificatePassword.isEmpty())
        throw SignError(QStringLiteral("Para poder firmar digitalmente un documento debe indicar en los parametros de "
                                       "la empresa, la contraseña del certificado"));
    if (!QFileInfo::exists(CertificateFile))
        throw SignError(QStringLiteral("No encuentro el certificado: ") + CertificateFile);
}

// With an empty file name the text is just the prefix and the details, as CanLoadCertificate
// needs; otherwise the file is named and the details follow after a blank line.
void TDigitalSigner::RaiseSignError(const QString &file, const QString &details)
{
    if (file.isEmpty())
        throw SignError(SignerPrefix + details);
    throw SignError(SignerPrefix + QStringLiteral("Error al intentar firmar digitalmente el archivo: ") + file
        + QStringLiteral("\r\n\r\nDetalles: ") + details);
}

void TDigitalSigner::SignPDF(const QString &sourceFile, const QString &targetFile)
{
    try {
        // The guard does not exist yet at this point, so a failed check has to wipe the password
        // by hand.
        CheckCertificateSettings();
    } catch (...) {
        WipePassword(CertificatePassword);
        throw;
    }
    // From here the member is empty, and the copy lasts until the function ends, by return or by
    // exception.
    const TPasswordBytes password(CertificatePassword);
    try {
        const TCertificateKey key = LoadPkcs12(CertificateFile, password.bytes());
        // If signing throws, unwinding destroys this object before the handler runs, so the
        // temporary file goes and the target stays as it was.
        TSiblingFile out(targetFile);
        SignPdfFile(sourceFile, out.fileName(), key);
        out.commit();
    } catch (const MessageError &e) {
        // Loading, signing and renaming failures all arrive here and are reported under the source
        // file's name, even when the target was the problem.
        RaiseSignError(sourceFile, e.message());
    }
}

void TDigitalSigner::SignXML(const QString &sourceFile, const QString &targetFile)
{
    try {
        CheckCertificateSettings();
    } catch (...) {
        WipePassword(CertificatePassword);
        throw;
    }
    // The same sequence as SignPDF; only the signing function differs, so a change to the password
    // or file handling belongs in both.
    const TPasswordBytes password(CertificatePassword);
    try {
        const TCertificateKey key = LoadPkcs12(CertificateFile, password.bytes());
        TSiblingFile out(targetFile);
        SignXmlFile(sourceFile, out.fileName(), key);
        out.commit();
    } catch (const MessageError &e) {
        RaiseSignError(sourceFile, e.message());
    }
}

// Skips the settings check, so an empty or missing certificate path goes straight to LoadPkcs12.
void TDigitalSigner::CanLoadCertificate()
{
    const TPasswordBytes password(CertificatePassword);
    try {
        // The key is discarded; what counts is that loading did not throw.
        LoadPkcs12(CertificateFile, password.bytes());
    } catch (const CertificateError &) {
        // The cause is replaced by a fixed text, and exceptions other than CertificateError pass
        // through unchanged.
        RaiseSignError(QString(), QStringLiteral("Error Leyendo Certificado"));
    }
}

} // namespace talvo::sign
