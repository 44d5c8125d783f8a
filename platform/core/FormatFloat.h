#pragma once

#include <QString>

#include "platform/core/FormatSettings.h"

namespace talvo {

class Currency;

// The platform's number patterns: up to three sections separated by ";"
// (positive; negative; zero). An empty negative or zero section falls back to
// the positive one (the negative value then gets a "-"); an empty positive
// section shows the general format. Within a section: "0" a digit that always
// shows, "#" a digit that shows when significant, the first "." the decimal
// separator, "," anywhere switches on thousands grouping, "E+"/"E-" followed
// by zeros scientific notation, quoted text and any other character literal.
// Digits round half away from zero; a value that rounds to zero takes the
// zero section. "#,##0.00;; " shows 1234.5 as "1.234,50" and zero as a blank.
QString FormatFloat(const QString &format, double value, const FormatSettings &settings = formatSettings());
// The same over the exact decimal digits of an amount.
QString FormatCurr(const QString &format, Currency value, const FormatSettings &settings = formatSettings());

// The general format: at most 15 significant digits, no trailing zeros, the
// settings' decimal separator, scientific notation for very large or small
// values ("1,5E20", "1E-6").
QString FloatToStr(double value, const FormatSettings &settings = formatSettings());
QString CurrToStr(Currency value, const FormatSettings &settings = formatSettings());

} // namespace talvo
