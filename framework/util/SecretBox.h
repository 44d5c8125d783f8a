#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace talvo {

// Secrets kept in settings and tables, sealed with AES-256-GCM (OpenSSL):
// "enc1:" followed by the base64 of a random 12-byte nonce, the cipher text
// and the 16-byte tag. The associated data binds a sealed value to its place
// (a setting's or a value's name), so it cannot be moved to another one.
constexpr int SecretKeySize = 32;

bool IsSealedSecret(const QString &stored);
// Raises EfwException when the key is not 32 bytes or the cipher fails.
QString SealSecret(const QByteArray &plain, const QByteArray &key, const QByteArray &associated);
// The plain bytes, or nothing when the value is not sealed, was sealed with
// another key or for another place, or was changed.
std::optional<QByteArray> OpenSecret(const QString &stored, const QByteArray &key, const QByteArray &associated);
// 32 random bytes; raises EfwException when the system has none to give.
QByteArray NewSecretKey();

// A key kept in a file of its own, owner-only (0600 in a folder made 0700),
// never read or written through a link; made at random when `create` and the
// file is missing. Empty when missing (and not created) or unreadable.
QByteArray SecretKeyFile(const QString &fileName, bool create);

} // namespace talvo
