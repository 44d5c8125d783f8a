#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "framework/data/fwFields.h"

// Rules shared by the framework's editors (the grid and sheet in-place editor
// and the card edit): which buttons a value gets, when it may be changed, what
// a list choice writes, where a drop-down goes and how an edit mask reads.
namespace talvo {

// What a field's annex, a sheet node or a grid column declares about a value.
struct TfwEditorButtonSource {
    bool popupMenu = false;
    bool buttonEvent = false; // OnButtonClick
    bool items = false; // enumerated choices
    bool lookupList = false; // a lookup list instance or class
    bool lookupModule = false; // EditModule
    bool date = false; // a date-time field or a date node
    bool textWindow = false; // the annex's TextEditorButton
    bool columnEllipsis = false; // the grid column's ellipsis button style (grids only)
};

// What the ellipsis runs when the value declares no button event of its own.
enum class TfwEllipsisAction : quint8 { None, ButtonEvent, LookupModule, Calendar, TextWindow, ColumnEvent };

struct TfwEditorButtons {
    bool arrow = false;
    bool ellipsis = false;
    bool cornerSign = false;
    TfwEllipsisAction action = TfwEllipsisAction::None;
    int count = 0;
    int areaWidth = 0;
    bool shown() const { return areaWidth != 0; }
};

// Button width of the editors.
constexpr int EditorButtonWidth = 14;

// The buttons of a value, in the order the editors decide them: an own button
// event or a lookup module first, then the calendar of a date, then the text
// window, then the grid column's own ellipsis.
TfwEditorButtons EditorButtons(const TfwEditorButtonSource &source, int buttonWidth = EditorButtonWidth);

// Whether a value under an annex's restriction may change with its data set
// in the given state (no annex: always).
bool CanEditInState(TfwEditRestriction restriction, bool inserting, bool editing);

// What choosing item `index` of an enumerated list writes into a field:
// the index for smallint, integer and word fields, the text for others; an
// empty text when nothing is chosen.
QVariant ListItemValue(dataset::FieldType type, int index, const QString &text);
bool ListValueIsIndex(dataset::FieldType type);
// The first item equal to `text` ignoring case; -1 when none is.
int FindListItem(const QStringList &items, const QString &text);
// The item a double click moves to: the one after the item equal to `text`,
// the first after the last; -1 when no item is equal.
int NextListItem(const QStringList &items, const QString &text);

// Where a drop-down of `popup` size goes under an editor whose bounds are
// `editor` (screen coordinates) on a screen whose usable area is `screen`:
// below the editor, overlapping its last pixel row, or above it when it would
// pass the screen's bottom; from the editor's left edge, or moved left by the
// difference of the widths when it would pass the screen's right edge.
QPoint PlaceDropDown(const QRect &editor, const QSize &popup, const QRect &screen);

// The platform's edit mask ("mask;save literals;blank", '0' a required
// digit, '9' an optional one) as a QLineEdit input mask; empty for none.
QString QtInputMask(const QString &platformMask);

} // namespace talvo
