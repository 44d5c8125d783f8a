#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>

namespace talvo {

// The platform's colour value: $00BBGGRR for plain colours; a top byte of $FF
// marks a system colour (the low byte picks the role), and clNone/clDefault
// are special values. Stored layouts keep these numbers, so they stay as-is.
struct TColor {
    std::int32_t value = 0;

    constexpr TColor() = default;
    constexpr explicit TColor(std::int32_t v)
        : value(v)
    {
    }
    static constexpr TColor fromRgb(int r, int g, int b)
    {
        return TColor((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
    }

    constexpr bool isSystem() const { return (static_cast<std::uint32_t>(value) & 0xFF000000u) == 0xFF000000u; }
    constexpr int red() const { return value & 0xFF; }
    constexpr int green() const { return (value >> 8) & 0xFF; }
    constexpr int blue() const { return (value >> 16) & 0xFF; }

    friend constexpr bool operator==(TColor a, TColor b) { return a.value == b.value; }
};

namespace colors {
constexpr TColor clBlack {0x000000};
constexpr TColor clMaroon {0x000080};
constexpr TColor clGreen {0x008000};
constexpr TColor clOlive {0x008080};
constexpr TColor clNavy {0x800000};
constexpr TColor clPurple {0x800080};
constexpr TColor clTeal {0x808000};
constexpr TColor clGray {0x808080};
constexpr TColor clSilver {0xC0C0C0};
constexpr TColor clRed {0x0000FF};
constexpr TColor clLime {0x00FF00};
constexpr TColor clYellow {0x00FFFF};
constexpr TColor clBlue {0xFF0000};
constexpr TColor clFuchsia {0xFF00FF};
constexpr TColor clAqua {0xFFFF00};
constexpr TColor clWhite {0xFFFFFF};
constexpr TColor clNone {0x1FFFFFFF};
constexpr TColor clDefault {0x20000000};
constexpr TColor systemColor(int role)
{
    return TColor(static_cast<std::int32_t>(0xFF000000u | static_cast<std::uint32_t>(role)));
}
constexpr TColor clWindow = systemColor(5);
constexpr TColor clWindowText = systemColor(8);
constexpr TColor clBtnFace = systemColor(15);
constexpr TColor clHighlight = systemColor(13);
constexpr TColor clHighlightText = systemColor(14);
constexpr TColor clInfoBk = systemColor(24);
} // namespace colors

// The colour's identifier ("clRed", "clBtnFace") when it has one.
bool ColorToIdent(TColor color, QString *ident);
// Case-insensitive, as the platform's reader is.
bool IdentToColor(const QString &ident, TColor *color);

} // namespace talvo

Q_DECLARE_METATYPE(talvo::TColor)
