/*
 * Encrypts and decrypts byte strings in 8-byte blocks and builds the key text used for stored
 * passwords. EncryptText and DecryptText share forEachBlock, which pads, derives the key and runs
 * the block function in turn on each pair of words. RegistryPasswordKey supplies key text in the
 * form both accept.
 */
#include "framework/util/Xtea.h"

#include <QSettings>
#include <QStringEncoder>

namespace talvo {
namespace {

constexpr quint32 Delta = 0x9E3779B9u;
constexpr int Cycles = 32;

const char *const KeyTextSetting = "Security/RegistryPasswordKeyText";
// The value every installation had built in; kept as the default so that
// passwords stored before the setting existed still read.
const char *const DefaultKeyText = "TALVOsql#Registro";

quint32 mix(quint32 w)
{
    return (w << 4) ^ (w >> 5);
}

// Goes through unsigned bytes so that values from 0x80 up are not sign-extended. Bytes 01 02 03 04
// give 0x04030201 on any machine.
quint32 readLE(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

void writeLE(char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

template<typename Fn> QByteArray forEachBlock(const QByteArray &input, const QByteArray &keyText, Fn fn)
{
    const XteaKey key = XteaKeyFromText(keyText);
    QByteArray out = input;
    // The outer remainder keeps full blocks unpadded: 13 bytes gain 3, 16 gain none, and empty
    // input stays empty.
    out.append(QByteArray((8 - input.size() % 8) % 8, '\0'));
    for (qsizetype pos = 0; pos < out.size(); pos += 8) {
        XteaBlock block {readLE(out.constData() + pos), readLE(out.constData() + pos + 4)};
        fn(block, key);
        writeLE(out.data() + pos, block[0]);
        writeLE(out.data() + pos + 4, block[1]);
    }
    return out;
}

} // namespace

XteaKey XteaKeyFromText(const QByteArray &keyText)
{
    QByteArray k = keyText.left(16);
    k.append(QByteArray(16 - k.size(), '\0'));
    return {readLE(k.constData()), readLE(k.constData() + 4), readLE(k.constData() + 8), readLE(k.constData() + 12)};
}

void EncryptBlock(XteaBlock &block, const XteaKey &key)
{
    quint32 l = block[0];
    quint32 r = block[1];
    quint32 sum = 0;
    for (int i = 0; i < Cycles; ++i) {
        l += key[sum & 3] + mix(r) + (r ^ sum);
        sum += Delta;
        r += key[(sum >> 11) & 3] + mix(l) + (l ^ sum);
    }
    block = {l, r};
}

void DecryptBlock(XteaBlock &block, const XteaKey &key)
{
    quint32 l = block[0];
    quint32 r = block[1];
    // The value sum reaches after all cycles of EncryptBlock, modulo 2^32 (0xC6EF3720). Decryption
    // runs each step backwards from there, so both loops must change together.
    quint32 sum = Delta * Cycles;
    for (int i = 0; i < Cycles; ++i) {
        r -= key[(sum >> 11) & 3] + mix(l) + (l ^ sum);
        sum -= Delta;
        l -= key[sum & 3] + mix(r) + (r ^ sum);
    }
    block = {l, r};
}

QByteArray EncryptText(const QByteArray &plain, const QByteArray &keyText)
{
    return forEachBlock(plain, keyText, EncryptBlock);
}

QByteArray DecryptText(const QByteArray &cipher, const QByteArray &keyText)
{
    // Input that is not a multiple of 8 was padded for the loop; the cut removes those extra
    // bytes.
    return forEachBlock(cipher, keyText, DecryptBlock).left(cipher.size());
}

QString RegistryPasswordKeyText(const QSettings *settings)
{
    const QString fallback = QString::fromLatin1(DefaultKeyText);
    if (settings)
        return settings->value(QLatin1String(KeyTextSetting), fallback).toString();
    const QSettings own;
    return own.value(QLatin1String(KeyTextSetting), fallback).toString();
}

QByteArray RegistryPasswordKey(const QString &userName, const QSettings *settings)
{
    QStringEncoder ansi("windows-1252");
    // The name comes first and XteaKeyFromText keeps 16 bytes: a 10-character name leaves room for
    // 6 characters of the installation text.
    return ansi.encode(userName + RegistryPasswordKeyText(settings));
}

} // namespace talvo
