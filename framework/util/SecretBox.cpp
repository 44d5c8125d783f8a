/*
 * Seals small secrets as text, opens them again and supplies the key for both. SealSecret and
 * OpenSecret mirror each other: one joins nonce, cipher text and tag, the other cuts them apart by
 * fixed sizes, so a change to the layout has to be made in both. Sealing raises an exception on
 * failure, while opening returns nothing. SecretKeyFile hands out the key kept on disk and, when
 * asked, makes it through NewSecretKey; an empty key from it is refused by both.
 */
#include "framework/util/SecretBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/util/fwException.h"

namespace talvo {

namespace {

const QString kSealedPrefix = QStringLiteral("enc1:");
constexpr int kSealNonceSize = 12;
constexpr int kSealTagSize = 16;

// Owns one OpenSSL cipher context, so that each way out of the functions below, exceptions
// included, frees it. Copying is barred because two owners would free the same context twice.
struct SealContext {
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    ~SealContext() { EVP_CIPHER_CTX_free(ctx); }
    SealContext() = default;
    SealContext(const SealContext &) = delete;
    SealContext &operator=(const SealContext &) = delete;
};

const unsigned char *sealBytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

unsigned char *sealBytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

// Reads a whole small file through an open descriptor.
QByteArray readKeyFd(int fd)
{
    // One byte more than a key is asked for, so an overlong file comes back as 33 bytes and fails
    // the caller's size check instead of passing as a key cut to 32.
    QByteArray data(SecretKeySize + 1, '\0');
    qsizetype got = 0;
    // A read may return fewer bytes than asked, hence the loop; end of file or an error ends it
    // with what has arrived.
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
        if (n <= 0)
            break;
        got += n;
    }
    data.truncate(got);
    return data;
}

} // namespace

bool IsSealedSecret(const QString &stored)
{
    return stored.startsWith(kSealedPrefix);
}

QByteArray NewSecretKey()
{
    QByteArray key(SecretKeySize, '\0');
    if (RAND_bytes(sealBytes(key), SecretKeySize) != 1)
        throw EfwException(QStringLiteral("No se pudo generar una clave de cifrado"));
    return key;
}

QString SealSecret(const QByteArray &plain, const QByteArray &key, const QByteArray &associated)
{
    if (key.size() != SecretKeySize)
        throw EfwException(QStringLiteral("Falta la clave de cifrado"));
    // GCM must not meet the same nonce twice under one key, so each call draws a new one; sealing
    // the same text twice gives different results.
    QByteArray nonce(kSealNonceSize, '\0');
    if (RAND_bytes(sealBytes(nonce), kSealNonceSize) != 1)
        throw EfwException(QStringLiteral("No se pudo cifrar el valor"));
    QByteArray out(plain.size(), '\0');
    QByteArray tag(kSealTagSize, '\0');
    SealContext c;
    int len = 0;
    // The order is fixed: cipher, nonce length, key and nonce, associated data (null output),
    // plain text, and the tag only after the final step.
    const bool done = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kSealNonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, sealBytes(key), sealBytes(nonce)) == 1
        && EVP_EncryptUpdate(c.ctx, nullptr, &len, sealBytes(associated), int(associated.size())) == 1
        && EVP_EncryptUpdate(c.ctx, sealBytes(out), &len, sealBytes(plain), int(plain.size())) == 1
        && EVP_EncryptFinal_ex(c.ctx, sealBytes(out) + len, &len) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kSealTagSize, tag.data()) == 1;
    if (!done)
        throw EfwException(QStringLiteral("No se pudo cifrar el valor"));
    // For 5 plain bytes: 12 + 5 + 16 = 33 bytes, which is 44 base64 characters, or 49 with the
    // prefix.
    return kSealedPrefix + QString::fromLatin1(QByteArray(nonce + out + tag).toBase64());
}

std::optional<QByteArray> OpenSecret(const QString &stored, const QByteArray &key, const QByteArray &associated)
{
    if (!IsSealedSecret(stored) || key.size() != SecretKeySize)
        return std::nullopt;
    const QByteArray data = QByteArray::fromBase64(stored.mid(kSealedPrefix.size()).toLatin1());
    // Exactly 28 bytes is valid: it is a sealed empty value.
    if (data.size() < kSealNonceSize + kSealTagSize)
        return std::nullopt;
    const QByteArray nonce = data.left(kSealNonceSize);
    const QByteArray cipher = data.mid(kSealNonceSize, data.size() - kSealNonceSize - kSealTagSize);
    QByteArray tag = data.right(kSealTagSize);
    QByteArray out(cipher.size(), '\0');
    SealContext c;
    int len = 0;
    // The tag must be set before the final call, which checks it against the data. Until that
    // succeeds the bytes in out are unverified, so a failure discards them.
    const bool done = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kSealNonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, sealBytes(key), sealBytes(nonce)) == 1
        && EVP_DecryptUpdate(c.ctx, nullptr, &len, sealBytes(associated), int(associated.size())) == 1
        && EVP_DecryptUpdate(c.ctx, sealBytes(out), &len, sealBytes(cipher), int(cipher.size())) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kSealTagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(c.ctx, sealBytes(out) + len, &len) == 1;
    if (!done)
        return std::nullopt;
    return out;
}

QByteArray SecretKeyFile(const QString &fileName, bool create)
{
    const QByteArray path = QFile::encodeName(fileName);
    int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // Only a missing file leads to a new key. Other failures, such as a link at that name, leave
    // fd negative and return empty.
    if (fd < 0 && errno == ENOENT && create) {
        const QString folder = QFileInfo(fileName).absolutePath();
        if (!QFileInfo(folder).isDir()) {
            QDir().mkpath(QFileInfo(folder).absolutePath());
            ::mkdir(QFile::encodeName(folder).constData(), 0700);
        }
        const QByteArray key = NewSecretKey();
        // Written under a temporary name and linked in place, so a reader
        // never sees half a key and two writers keep the first one.
        const QByteArray temp = path + ".tmp" + QByteArray::number(qint64(::getpid()));
        const int out = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0)
            return {};
        const bool written = ::write(out, key.constData(), size_t(key.size())) == key.size() && ::fsync(out) == 0;
        ::close(out);
        // Unlike a rename, link fails when the name already exists, so a key that is already there
        // is not replaced.
        const bool linked = written && ::link(temp.constData(), path.constData()) == 0;
        ::unlink(temp.constData());
        if (!linked && errno != EEXIST)
            return {};
        // The key is read back from the file rather than returned from memory: after losing a
        // race, this process must use the other writer's key.
        fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0)
        return {};
    struct stat st { };
    QByteArray key;
    // The checks use the open descriptor, so they concern the very file being read. Mode 0640
    // leaves 040 after the mask and is refused.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0)
        key = readKeyFd(fd);
    ::close(fd);
    return key.size() == SecretKeySize ? key : QByteArray();
}

} // namespace talvo
