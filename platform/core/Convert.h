#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

#include "platform/core/Currency.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"

class QDate;
class QDateTime;

namespace talvo {

// The platform's conversion error: a text that does not read as the number or
// date asked for. The message is the one the user sees.
class ConvertError : public MessageError {
public:
    using MessageError::MessageError;
};

// Floating-point text: blanks around, an optional sign, digits with the
// settings' decimal separator (no thousands separators), an optional exponent.
bool TryStrToFloat(const QString &text, double *value, const FormatSettings &settings = formatSettings());
double StrToFloat(const QString &text, const FormatSettings &settings = formatSettings());
// The same notation read as an amount: exact without an exponent.
bool TryStrToCurr(const QString &text, Currency *value, const FormatSettings &settings = formatSettings());
Currency StrToCurr(const QString &text, const FormatSettings &settings = formatSettings());

// Date text in the order of the short date format (day, month, year here),
// parts joined by the settings' date separator. Two parts take the current
// year; a year of one or two digits is read inside the century window. A date
// may be followed by a blank and a time "h:n[:s[.zzz]]" with an optional AM/PM.
bool TryStrToDateTime(const QString &text, QDateTime *value, const FormatSettings &settings = formatSettings());
QDateTime StrToDateTime(const QString &text, const FormatSettings &settings = formatSettings());
// As above, with no time part allowed.
bool TryStrToDate(const QString &text, QDate *value, const FormatSettings &settings = formatSettings());
QDate StrToDate(const QString &text, const FormatSettings &settings = formatSettings());

// A two-digit year placed inside the settings' century window, for `currentYear`.
int ExpandTwoDigitYear(int year, int currentYear, const FormatSettings &settings = formatSettings());

} // namespace talvo
