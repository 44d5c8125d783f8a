/*
 * Creates and checks the salted password hashes. HashPassword and VerifyPasswordHash share one
 * derivation, and parse is the single gate that decides what counts as a stored hash. The stored
 * text carries its own salt and iteration count, so a changed setting affects new hashes only and
 * existing ones still verify.
 */
#include "PasswordHash.h"

#include <QByteArray>
#include <QSettings>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

#include "shell/core/ShellServices.h"

namespace talvo {

namespace {

const char *const Algorithm = "pbkdf2-sha256";
const char *const IterationsSetting = "Security/PasswordHashIterations";
constexpr int DefaultIterations = 600000;
constexpr int SaltBytes = 16;
// Parse insists on this length, so changing it makes every hash already stored unreadable; the
// salt length is free to change, as parse takes any salt that is not empty.
constexpr int HashBytes = 32;
// Stored counts above this are refused rather than run for hours.
constexpr int MaxIterations = 100000000;

QByteArray pbkdf2(const QString &password, const QByteArray &salt, int iterations)
{
    // The bytes hashed are UTF-8; another encoding would no longer match stored hashes of
    // passwords with accented letters.
    const QByteArray pw = password.toUtf8();
    QByteArray out(HashBytes, '\0');
    // OpenSSL returns 1 on success. Anything else throws, so the zero-filled buffer is never taken
    // for a hash.
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
            int(salt.size()), iterations, EVP_sha256(), HashBytes, reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        throw std::runtime_error("No se ha podido calcular el resumen de la contraseña");
    return out;
}

struct ParsedHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

// On false, `out` may be partly filled and must not be used.
bool parse(const QString &stored, ParsedHash &out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(Algorithm))
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > MaxIterations)
        return false;
    // Without the abort option Qt skips invalid characters, and a damaged text could decode to
    // other bytes.
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // An empty part decodes without error, hence the separate check of the salt. The exact hash
    // length also keeps the fixed-size comparison in VerifyPasswordHash within the buffer.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != HashBytes)
        return false;
    out.salt = salt.decoded;
    out.hash = hash.decoded;
    return true;
}

} // namespace

int PasswordHashIterations(const QSettings *settings)
{
    if (const int o = ShellServices::Get(&TShellServices::passwordHashIterations); o > 0)
        return o;
    int n = DefaultIterations;
    if (settings) {
        n = settings->value(QLatin1String(IterationsSetting), DefaultIterations).toInt();
    } else {
        const QSettings own;
        n = own.value(QLatin1String(IterationsSetting), DefaultIterations).toInt();
    }
    // Text that is not a number reads as 0 and so ends up at the default, like a negative or too
    // large count.
    return (n >= 1 && n <= MaxIterations) ? n : DefaultIterations;
}

QString HashPassword(const QString &password, int iterations)
{
    if (iterations <= 0)
        iterations = PasswordHashIterations();
    QByteArray salt(SaltBytes, '\0');
    // A failed generator must stop here: going on with the zero-filled salt would give equal
    // passwords equal hashes.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), SaltBytes) != 1)
        throw std::runtime_error("No se ha podido generar la sal de la contraseña");
    const QByteArray hash = pbkdf2(password, salt, iterations);
    // With 600000 iterations the text is 90 characters long: 13 for the name, 6 for the count, 24
    // for the salt, 44 for the hash and 3 separators.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(Algorithm))
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool IsPasswordHash(const QString &stored)
{
    ParsedHash p;
    return parse(stored, p);
}

bool VerifyPasswordHash(const QString &password, const QString &stored)
{
    ParsedHash p;
    if (!parse(stored, p)) {
        SpendPasswordHashTime(password);
        return false;
    }
    const QByteArray got = pbkdf2(password, p.salt, p.iterations);
    return CRYPTO_memcmp(got.constData(), p.hash.constData(), HashBytes) == 0;
}

void SpendPasswordHashTime(const QString &password)
{
    // The result is thrown away and only the time spent matters, so a fixed salt will do.
    static const QByteArray salt(SaltBytes, '\x5A');
    (void)pbkdf2(password, salt, PasswordHashIterations());
}

} // namespace talvo
