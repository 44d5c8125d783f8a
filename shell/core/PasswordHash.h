#pragma once

#include <QString>

class QSettings;

namespace talvo {

// User passwords are kept as salted slow hashes, never reversibly:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>" (PBKDF2-HMAC-SHA256
// over the UTF-8 text, 16-byte random salt, 32-byte hash).

// The iteration count for new hashes: ShellServices' passwordHashIterations
// when above 0 (tests), else the setting "Security/PasswordHashIterations"
// (of `settings` or the program's own), else 600 000.
int PasswordHashIterations(const QSettings *settings = nullptr);

// A new hash of `password` with a fresh salt; `iterations` 0 means PasswordHashIterations().
QString HashPassword(const QString &password, int iterations = 0);
// True when `stored` is a hash text this program writes.
bool IsPasswordHash(const QString &stored);
// Whether `password` matches the hash text `stored`, compared in constant time.
// False for anything that is not a well-formed hash.
bool VerifyPasswordHash(const QString &password, const QString &stored);
// Spends the time of one verification, so that an unknown login costs as
// much as a known one.
void SpendPasswordHashTime(const QString &password);

} // namespace talvo
