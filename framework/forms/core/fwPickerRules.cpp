/*
 * Converts between the text of a date filter and the dates a picker shows, with a null date
 * standing for an empty side. Text that raises ConvertError is replaced by a fallback here, so the
 * pickers do not have to handle it.
 */
#include "framework/forms/core/fwPickerRules.h"

#include "framework/data/fwFilterParser.h"
#include "framework/util/fwUtils.h"
#include "platform/core/Convert.h"
#include "platform/core/FormatDateTime.h"

namespace talvo {

TfwPickerRange PickerRangeOfText(const QString &text, const QDate &today)
{
    TfwPickerRange range {today, today};
    if (text.trimmed().isEmpty())
        return TfwPickerRange {};
    QDate from = today;
    QDate to = today;
    try {
        // Parsing writes to local dates, so a failure halfway cannot leave one parsed side in
        // `range`.
        ParseDateRangeText(ResolvePeriodName(text, today), from, to);
    } catch (const ConvertError &) {
        // An unreadable text leaves today on both sides, as the picker opened.
        return range;
    }
    range.from = from.isValid() ? from : QDate();
    // Only dates before 31-12-9999 are kept; that day is the open end and becomes a null date.
    range.to = to.isValid() && to < QDate(9999, 12, 31) ? to : QDate();
    return range;
}

QString PickerRangeText(const QDate &from, const QDate &to)
{
    // Validity is tested too because two null dates also compare equal, and they must give an
    // empty range text.
    if (from.isValid() && to.isValid() && from == to)
        return DateToStr(from);
    return DateRangeToText(from, to);
}

QDate PickerSideDate(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QDate();
    try {
        return ParseUserDate(text).date();
    } catch (const ConvertError &) {
        // An unreadable side counts as empty.
        return QDate();
    }
}

QDate PickerPresetDate(const QString &text, const QDate &today)
{
    const QDate d = PickerSideDate(text);
    return d.isValid() ? d : today;
}

QString BlankNameMessage(const QString &caption)
{
    return QStringLiteral("El ") + caption + QStringLiteral(" no puede quedarse en blanco");
}

} // namespace talvo
