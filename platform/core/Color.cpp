/*
 * Translates colour values to identifiers and back by scanning one table, so both directions agree
 * on every entry. Each lookup stops at the first match, writes its result only then, and accepts a
 * null pointer when the caller just wants to know whether a match exists.
 */
#include "platform/core/Color.h"

#include <iterator>

namespace talvo {
namespace {

struct ColorName {
    // Unsigned because the system colours, from 0xFF000000 up, do not fit a 32-bit signed integer.
    std::uint32_t value;
    const char *name;
};

// Plain colours are in blue, green, red order: 0x0000FF is clRed. Values and names must both stay
// unique, or the later duplicate is never found.
constexpr ColorName kNames[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {0xFF000000, "clScrollBar"},
    {0xFF000001, "clBackground"},
    {0xFF000002, "clActiveCaption"},
    {0xFF000003, "clInactiveCaption"},
    {0xFF000004, "clMenu"},
    {0xFF000005, "clWindow"},
    {0xFF000006, "clWindowFrame"},
    {0xFF000007, "clMenuText"},
    {0xFF000008, "clWindowText"},
    {0xFF000009, "clCaptionText"},
    {0xFF00000A, "clActiveBorder"},
    {0xFF00000B, "clInactiveBorder"},
    {0xFF00000C, "clAppWorkSpace"},
    {0xFF00000D, "clHighlight"},
    {0xFF00000E, "clHighlightText"},
    {0xFF00000F, "clBtnFace"},
    {0xFF000010, "clBtnShadow"},
    {0xFF000011, "clGrayText"},
    {0xFF000012, "clBtnText"},
    {0xFF000013, "clInactiveCaptionText"},
    {0xFF000014, "clBtnHighlight"},
    {0xFF000015, "cl3DDkShadow"},
    {0xFF000016, "cl3DLight"},
    {0xFF000017, "clInfoText"},
    {0xFF000018, "clInfoBk"},
    {0xFF00001A, "clHotLight"},
    {0xFF00001B, "clGradientActiveCaption"},
    {0xFF00001C, "clGradientInactiveCaption"},
    {0xFF00001D, "clMenuHighlight"},
    {0xFF00001E, "clMenuBar"},
    {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
};

} // namespace

bool ColorToIdent(TColor color, QString *ident)
{
    for (const auto &n : kNames) {
        // The cast brings the entry to TColor's signed form: 0xFF00000F becomes -16777201, the
        // value clBtnFace holds.
        if (static_cast<std::int32_t>(n.value) == color.value) {
            if (ident)
                *ident = QString::fromLatin1(n.name);
            return true;
        }
    }
    // A colour such as 0x123456 has no entry; *ident is left as it was.
    return false;
}

bool IdentToColor(const QString &ident, TColor *color)
{
    for (const auto &n : kNames) {
        // The whole identifier must match apart from case: "CLRED" is found, "Red" is not.
        if (ident.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            if (color)
                *color = TColor(static_cast<std::int32_t>(n.value));
            return true;
        }
    }
    return false;
}

} // namespace talvo
