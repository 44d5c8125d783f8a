#include "PasswordScrambler.h"

#include <QSettings>
#include <QStringDecoder>
#include <QStringEncoder>
#include <stdexcept>

namespace talvo {

namespace {

constexpr quint32 Multiplier = 52845;
constexpr quint32 Addend = 22719;
const char *const UserKeySetting = "Security/UserPasswordKey";
// The base every installation used before the setting existed.
constexpr int DefaultUserKey = 23063;

// windows-1252 leaves five bytes undefined; they stand for the C1 code points
// of the same value both ways, so every byte survives the round trip.
bool isUndefinedAnsi(uint v)
{
    return v == 0x81 || v == 0x8D || v == 0x8F || v == 0x90 || v == 0x9D;
}

QString ansiToUnicode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    QStringDecoder dec("windows-1252");
    for (const char ch : bytes) {
        const uint v = static_cast<uchar>(ch);
        if (isUndefinedAnsi(v))
            out += QChar(char16_t(v));
        else
            out += dec.decode(QByteArray(1, ch));
    }
    return out;
}

QByteArray unicodeToAnsi(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    QStringEncoder enc("windows-1252");
    for (const QChar ch : text) {
        if (isUndefinedAnsi(ch.unicode())) {
            out += char(ch.unicode());
            continue;
        }
        const QByteArray b = enc.encode(QString(ch));
        // A character the code page lacks becomes "?", as the system's conversion does.
        out += (enc.hasError() || b.size() != 1) ? QByteArray("?") : b;
        enc.resetState();
    }
    return out;
}

quint16 nextState(quint16 s, uchar c)
{
    return quint16(((quint32(s) + c) * Multiplier + Addend) & 0xFFFF);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

QString ScrambleText(const QString &plain, quint16 key)
{
    if (plain.isEmpty())
        return {};
    QByteArray bytes = unicodeToAnsi(plain);
    quint16 s = key;
    for (char &ch : bytes) {
        const uchar c = uchar(ch) ^ uchar(s >> 8);
        s = nextState(s, c);
        ch = char(c);
    }
    const QString wide = ansiToUnicode(bytes);
    QString out;
    out.reserve(wide.size() * 6);
    static const char hex[] = "0123456789ABCDEF";
    for (const QChar ch : wide) {
        const char16_t u = ch.unicode();
        for (const uint b : {uint(u & 0xFF), uint(u >> 8)}) {
            out += QLatin1Char('$');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0xF]);
        }
    }
    return out;
}

QString UnscrambleText(const QString &scrambled, quint16 key)
{
    if (scrambled.isEmpty())
        return {};
    QByteArray raw;
    for (qsizetype i = 0; i + 3 <= scrambled.size(); i += 3) {
        const int hi = hexValue(scrambled[i + 1]);
        const int lo = hexValue(scrambled[i + 2]);
        if (scrambled[i] != QLatin1Char('$') || hi < 0 || lo < 0)
            throw std::runtime_error(
                QStringLiteral("'%1' no es un valor hexadecimal válido").arg(scrambled.mid(i, 3)).toStdString());
        raw += char(hi * 16 + lo);
    }
    if (scrambled.size() % 3 != 0)
        throw std::runtime_error(QStringLiteral("'%1' no es un valor hexadecimal válido")
                                     .arg(scrambled.right(scrambled.size() % 3))
                                     .toStdString());
    QString wide;
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
        wide += QChar(char16_t(uchar(raw[i]) | (uchar(raw[i + 1]) << 8)));
    QByteArray bytes = unicodeToAnsi(wide);
    quint16 s = key;
    for (char &ch : bytes) {
        const uchar c = uchar(ch);
        ch = char(c ^ uchar(s >> 8));
        s = nextState(s, c);
    }
    return ansiToUnicode(bytes);
}

bool IsScrambledText(const QString &text)
{
    if (text.isEmpty() || text.size() % 6 != 0)
        return false;
    for (qsizetype i = 0; i < text.size(); i += 3)
        if (text[i] != QLatin1Char('$') || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
            return false;
    return true;
}

quint16 UserPasswordKey(int userId, const QSettings *settings)
{
    int base = DefaultUserKey;
    if (settings) {
        base = settings->value(QLatin1String(UserKeySetting), DefaultUserKey).toInt();
    } else {
        const QSettings own;
        base = own.value(QLatin1String(UserKeySetting), DefaultUserKey).toInt();
    }
    return quint16((quint32(base) + quint32(userId) * 40503u) & 0xFFFF);
}

} // namespace talvo
