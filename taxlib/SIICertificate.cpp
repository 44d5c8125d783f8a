/*
 * Finds a client certificate and places it in a SOAP request, from a named file or from the store
 * folder. Both ways load through TClientCertificate::FromFile and end in SetClientCertificate, but
 * they treat expiry differently: a named file is announced and used, a store entry is passed over.
 * The expiry notice is process-wide state behind a mutex.
 */
#include "taxlib/SIICertificate.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QThread>
#include <mutex>

#include <openssl/crypto.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/FormatDateTime.h"
#include "platform/core/MessageError.h"
#include "taxlib/ClientCertificate.h"
#include "taxlib/SoapClient.h"
#include "taxlib/TributorSettings.h"

namespace talvo {

namespace {

// The notice tests install, with its lock.
struct TInstalledNotice {
    std::mutex mutex;
    TExpiryNotice notice;
};

TInstalledNotice &installedNotice()
{
    // Created on first use, so it is ready even if called while other static objects are being
    // initialised.
    static TInstalledNotice installed;
    return installed;
}

// The password as bytes for OpenSSL, wiped when the call is over.
class PasswordBytes final {
public:
    explicit PasswordBytes(const QString &password)
        : m_bytes(password.toUtf8())
    {
    }
    ~PasswordBytes()
    {
        // OPENSSL_cleanse is used because the compiler may drop a plain overwrite of memory about
        // to be freed. The array must not be shared at this point: data() would detach and wipe a
        // copy, so users of bytes() should not keep one.
        if (!m_bytes.isEmpty())
            OPENSSL_cleanse(m_bytes.data(), static_cast<size_t>(m_bytes.size()));
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

bool PrivateFolder(const QString &folder)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // The owner must be the effective user and no group or other permission bit may be set: 0700
    // passes, while 0750 leaves 050 and fails.
    return st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace

QString CertificateErrorPrefix()
{
    return QStringLiteral("CERTIFICATE ERROR (OpenSSL)");
}

void SetExpiryNotice(TExpiryNotice notice)
{
    TInstalledNotice &installed = installedNotice();
    std::lock_guard lock(installed.mutex);
    installed.notice = std::move(notice);
}

void ShowExpiryNotice(const QString &message)
{
    TExpiryNotice notice;
    {
        TInstalledNotice &installed = installedNotice();
        std::lock_guard lock(installed.mutex);
        // Copied under the lock and called after it is released, so a notice may itself call
        // SetExpiryNotice without deadlock, and a slow one does not block other threads.
        notice = installed.notice;
    }
    if (notice) {
        notice(message);
        return;
    }
    // A box only where a widgets application runs, in its own thread, on a
    // screen someone can answer (a headless run would wait for ever).
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app && QThread::currentThread() == app->thread()
        && QGuiApplication::platformName() != QLatin1String("offscreen")
        && QGuiApplication::platformName() != QLatin1String("minimal"))
        QMessageBox::warning(nullptr, QStringLiteral("Tributor"), message);
}

void LoadCertificateFromFile(const QString &file, const QString &password, TSoapRequest &request)
{
    const QString prefix = CertificateErrorPrefix() + QStringLiteral(" - ") + file + u'\r';
    std::shared_ptr<TClientCertificate> certificate;
    try {
        // Lives only inside the try block, so the bytes are wiped as soon as loading ends, whether
        // it succeeds or throws.
        PasswordBytes bytes(password);
        certificate = TClientCertificate::FromFile(file, bytes.bytes());
    } catch (const MessageError &e) {
        throw MessageError(prefix + QStringLiteral("Loading Certificate: ") + e.message());
    }
    const QDateTime expiry = certificate->NotAfter();
    // The comparison is made in UTC; local time is used only for the text shown. An expiry that
    // cannot be read raises no notice.
    if (expiry.isValid() && QDateTime::currentDateTimeUtc() > expiry) {
        ShowExpiryNotice(QStringLiteral("Certificado Caducado: ") + file + QStringLiteral(". Fecha Expiración: ")
            + DateTimeToStr(expiry.toLocalTime()));
    }
    request.SetClientCertificate(certificate, prefix + QStringLiteral("Error setting certificate in web service"));
}

QString CertificateStoreFolder()
{
    return TTributorSettings::Load().StoreFolder;
}

bool SubjectNamesNIF(const QList<std::pair<QString, QString>> &subject, const QString &nif)
{
    const QString wanted = nif.trimmed();
    if (wanted.isEmpty())
        return false;
    // Compares the whole trimmed value with prefix plus identifier, so a longer number that starts
    // with the wanted one does not match.
    const auto same = [&wanted](const QString &value, const QString &prefix = QString()) {
        return value.trimmed().compare(prefix + wanted, Qt::CaseInsensitive) == 0;
    };
    for (const auto &[key, value] : subject) {
        if (key == QLatin1String("serialNumber") && (same(value) || same(value, QStringLiteral("IDCES-"))))
            return true;
        if (key == QLatin1String("organizationIdentifier") && same(value, QStringLiteral("VATES-")))
            return true;
        if (key == QLatin1String("CN")) {
            for (const QLatin1String label : {QLatin1String(" - NIF "), QLatin1String(" - CIF ")}) {
                // Takes what follows the last label: in "EMPRESA - NIF B1" the label starts at 7
                // and is 7 long, so the text from 14, "B1", is compared.
                const qsizetype at = value.lastIndexOf(label, -1, Qt::CaseInsensitive);
                if (at >= 0 && same(value.mid(at + label.size())))
                    return true;
            }
        }
    }
    return false;
}

bool FindCertificateInStore(const QString &nif, TSoapRequest &request)
{
    // An empty text names no company.
    if (nif.trimmed().isEmpty())
        return false;
    const QString folder = CertificateStoreFolder();
    // Tested before any file is opened; a refused folder gives the same false as one without a
    // match.
    if (!PrivateFolder(folder))
        return false;
    const QDir dir(folder);
    // The fixed name order makes the choice repeatable: of two valid certificates for the same
    // company, the one whose file name sorts first is used.
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString &name : names) {
        const QString suffix = QFileInfo(name).suffix().toLower();
        // Key files are read by FromFile together with their certificate, not as entries of their
        // own.
        if (suffix == QLatin1String("key"))
            continue;
        std::shared_ptr<TClientCertificate> certificate;
        try {
            // The empty password is why only PKCS#12 files without one can be used from the store.
            certificate = TClientCertificate::FromFile(dir.filePath(name), QByteArray());
        } catch (const MessageError &) {
            continue; // not a certificate this store can use
        }
        if (!SubjectNamesNIF(certificate->SubjectAttributes(), nif))
            continue;
        const QDateTime expiry = certificate->NotAfter();
        // Skips instead of stopping, so an expired certificate does not hide a renewed one later
        // in the folder. An unreadable expiry counts as expired here.
        if (!expiry.isValid() || expiry < now)
            continue;
        request.SetClientCertificate(
            certificate, CertificateErrorPrefix() + u'\r' + QStringLiteral("Error setting SSL certificate"));
        return true;
    }
    return false;
}

} // namespace talvo
