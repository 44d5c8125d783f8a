#pragma once

#include <QDate>
#include <QString>

// Rules of the small pickers and dialogs that a test reaches without a screen.
namespace talvo {

// The two sides a range picker shows for a filter range text (a period name,
// "d", "d..", "..d", "d1..d2"). A null date leaves that side's edit empty;
// the calendars show the side's date or `today`. An unreadable text shows
// today on both sides; the open end (31-12-9999) leaves the to side empty.
struct TfwPickerRange {
    QDate from;
    QDate to;
};
TfwPickerRange PickerRangeOfText(const QString &text, const QDate &today);

// The range text of two sides (a null date is an empty side): "d..", "..d",
// "d1..d2", one date when both are equal, empty when neither is set. The
// order of the two dates is kept as typed.
QString PickerRangeText(const QDate &from, const QDate &to);

// A side's typed text read as a date; null when empty or unreadable.
QDate PickerSideDate(const QString &text);

// The date a calendar opens on for an editor's text: the text read as a
// user date, or `today` when it is blank or cannot be read.
QDate PickerPresetDate(const QString &text, const QDate &today);

// The error of a name prompt closed with a blank name.
QString BlankNameMessage(const QString &caption);

} // namespace talvo
