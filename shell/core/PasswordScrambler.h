#pragma once

#include <QString>

class QSettings;

namespace talvo {

// The keyed, reversible scrambling of short secrets into "$HH" byte groups.
// User passwords are no longer stored this way (they are hashed); it is kept
// to read values scrambled earlier and for secrets every workstation must
// read back. Texts go through the ANSI code page (windows-1252).
QString ScrambleText(const QString &plain, quint16 key);
// Throws std::runtime_error on a text that is not made of "$" groups.
QString UnscrambleText(const QString &scrambled, quint16 key);
// True when `text` looks like ScrambleText's output (non-empty "$HH" groups).
bool IsScrambledText(const QString &text);

// The scrambling key of one user's password: the installation's base key
// (setting "Security/UserPasswordKey", of `settings` or the program's own)
// mixed with the user's identifier.
quint16 UserPasswordKey(int userId, const QSettings *settings = nullptr);

} // namespace talvo
