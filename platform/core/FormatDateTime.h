#pragma once

#include <QString>

#include "platform/core/FormatSettings.h"

class QDate;
class QDateTime;

namespace talvo {

// The platform's date-time patterns (letters in either case):
//   d dd          day; ddd dddd day name (short, long); ddddd dddddd the short and long date formats
//   m mm          month (minutes right after an hour); mmm mmmm month name (short, long)
//   yy yyyy       year; h hh hour; n nn minute; s ss second; z zzz milliseconds
//   c             short date and long time (no time at midnight); t tt short and long time
//   am/pm a/p ampm  12-hour clock markers
//   /  :          the settings' date and time separators ("/" gives "-" in this program)
//   'text' "text" literal; any other character is copied.
// An empty pattern means "c". An invalid value gives an empty text.
QString FormatDateTime(
    const QString &format, const QDateTime &value, const FormatSettings &settings = formatSettings());
QString FormatDate(const QString &format, const QDate &value, const FormatSettings &settings = formatSettings());

// The short date format of the settings ("16-12-2026") and with the long time.
QString DateToStr(const QDate &value, const FormatSettings &settings = formatSettings());
QString DateTimeToStr(const QDateTime &value, const FormatSettings &settings = formatSettings());

} // namespace talvo
