/*
 * Holds the one settings object the formatting functions use by default and builds its Spanish
 * values. formatSettings hands out a reference to it, and setFormatSettings assigns into that same
 * object, so references taken earlier see the new values.
 */
#include "platform/core/FormatSettings.h"

namespace talvo {

FormatSettings FormatSettings::spanish()
{
    FormatSettings s;
    // Only the name lists are filled here; separators and patterns come from the member defaults.
    // FormatDateTime picks names by position, so the order matters.
    s.shortMonthNames = {QStringLiteral("ene"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("abr"),
        QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
        QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")};
    s.longMonthNames = {QStringLiteral("enero"), QStringLiteral("febrero"), QStringLiteral("marzo"),
        QStringLiteral("abril"), QStringLiteral("mayo"), QStringLiteral("junio"), QStringLiteral("julio"),
        QStringLiteral("agosto"), QStringLiteral("septiembre"), QStringLiteral("octubre"), QStringLiteral("noviembre"),
        QStringLiteral("diciembre")};
    s.shortDayNames = {QStringLiteral("dom"), QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mié"),
        QStringLiteral("jue"), QStringLiteral("vie"), QStringLiteral("sáb")};
    s.longDayNames = {QStringLiteral("domingo"), QStringLiteral("lunes"), QStringLiteral("martes"),
        QStringLiteral("miércoles"), QStringLiteral("jueves"), QStringLiteral("viernes"), QStringLiteral("sábado")};
    return s;
}

namespace {

FormatSettings &globalSettings()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static FormatSettings settings = FormatSettings::spanish();
    return settings;
}

} // namespace

const FormatSettings &formatSettings()
{
    return globalSettings();
}

void setFormatSettings(const FormatSettings &settings)
{
    globalSettings() = settings;
}

} // namespace talvo
