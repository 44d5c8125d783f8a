#pragma once

#include <QString>

// Durations of machine planning as the user reads and types them. A
// duration is a number of days (1 = 24 hours), as the plan tables keep it.
namespace talvo {

class TfwFloatField;

// Nothing for zero; below a day "hh:mm"; else the whole days, " d " and
// "hh:mm" (2 days 3.5 hours: "2 d 03:30").
QString FormatDuration(double days);
// A time of day ("03:30") or a date-time in the short date format; with a
// "D" (any case), whole days before it and a time of day after it
// ("2 d 3:30"). Empty gives 0. Anything else raises ConvertError.
double ParseDuration(const QString &text);
// A number of hours as a duration of whole minutes: the minutes rounded
// half to even, 60 of them carried into the hour.
double HoursToDuration(double hours);

// Shows the field through FormatDuration; with `typed`, text typed into it
// is read by ParseDuration (empty clears it).
void UseDurationText(TfwFloatField &field, bool typed);

} // namespace talvo
