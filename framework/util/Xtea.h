#pragma once

#include <QByteArray>
#include <QString>
#include <array>

class QSettings;

namespace talvo {

// The cipher that keeps an installation's database password in the user's
// settings unreadable as plain text. A variant of XTEA (32 cycles, its delta
// and key schedule, a different mixing); stored values depend on every detail.
using XteaKey = std::array<quint32, 4>;
using XteaBlock = std::array<quint32, 2>;

// The key text's first 16 bytes, zero-padded, as four little-endian words.
XteaKey XteaKeyFromText(const QByteArray &keyText);
void EncryptBlock(XteaBlock &block, const XteaKey &key);
void DecryptBlock(XteaBlock &block, const XteaKey &key);
// Length rounded up to a multiple of 8; the last block is zero-padded.
QByteArray EncryptText(const QByteArray &plain, const QByteArray &keyText);
// Same length as the input: padding comes back as zero bytes.
QByteArray DecryptText(const QByteArray &cipher, const QByteArray &keyText);

// The installation's part of the key text, from the setting
// "Security/RegistryPasswordKeyText" (of `settings`, or the program's own).
QString RegistryPasswordKeyText(const QSettings *settings = nullptr);
// The key text for one operating-system user: user name + installation text,
// as the ANSI bytes the stored values were written with.
QByteArray RegistryPasswordKey(const QString &userName, const QSettings *settings = nullptr);

} // namespace talvo
