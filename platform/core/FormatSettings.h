#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace talvo {

// The locale-dependent pieces that number and date formatting and parsing use.
// The program sets them once at start-up; the defaults are the Spanish ones the
// program shows everywhere (dates 16-12-2026, decimal comma).
struct FormatSettings {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'-';
    QChar timeSeparator = u':';
    // Patterns in the platform's own notation (see FormatDateTime.h).
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString shortTimeFormat = QStringLiteral("hh:mm");
    QString longTimeFormat = QStringLiteral("hh:mm:ss");
    QString timeAMString;
    QString timePMString;
    QStringList shortMonthNames; // 12 entries, January first
    QStringList longMonthNames;
    QStringList shortDayNames; // 7 entries, Sunday first
    QStringList longDayNames;
    // Two-digit years are read between (current year - window) and 99 years later.
    int twoDigitYearCenturyWindow = 20;

    static FormatSettings spanish();
};

// The program-wide settings. Set once at start-up, before other threads run.
const FormatSettings &formatSettings();
void setFormatSettings(const FormatSettings &settings);

} // namespace talvo
