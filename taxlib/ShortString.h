#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstring>

// Short strings of the library's C entry points, used on both sides of the
// boundary (the program includes this header without linking the library).
namespace talvo::tributor {

inline constexpr int ShortStringMaxBytes = 255;
inline constexpr int TextBufferSize = 256;

using TShortStringBuffer = std::array<unsigned char, TextBufferSize>;

// The text in the local 8-bit encoding (UTF-8), cut to 255 bytes without
// splitting a character.
inline QByteArray EncodeShortString(const QString &text)
{
    QByteArray bytes = text.toLocal8Bit();
    if (bytes.size() <= ShortStringMaxBytes)
        return bytes;
    qsizetype cut = ShortStringMaxBytes;
    // The first byte left out must start a character, not continue one.
    while (cut > 0 && (static_cast<unsigned char>(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

// Writes a short string into a 256-byte buffer (nothing for a null buffer).
inline void WriteShortString(unsigned char *buffer, const QString &text)
{
    if (!buffer)
        return;
    const QByteArray bytes = EncodeShortString(text);
    buffer[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(buffer + 1, bytes.constData(), static_cast<size_t>(bytes.size()));
}

inline TShortStringBuffer MakeShortString(const QString &text)
{
    TShortStringBuffer buffer {};
    WriteShortString(buffer.data(), text);
    return buffer;
}

// A null pointer reads as an empty text.
inline QString ReadShortString(const unsigned char *value)
{
    if (!value)
        return QString();
    return QString::fromLocal8Bit(reinterpret_cast<const char *>(value + 1), value[0]);
}

} // namespace talvo::tributor
