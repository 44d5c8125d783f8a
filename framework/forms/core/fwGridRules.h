#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include "platform/dataset/core/Field.h"

// Rules of the framework's data grids that need no screen: default column
// widths, sort texts, the title row, default list sizes.
namespace talvo {

// Characters a column gets by default for a field of this type and display
// width: BCD and date-time fields are capped at 12, every other at 50.
int GridDefaultWidthChars(dataset::FieldType type, int displayWidth);
// Pixels of a default column: n x (width of "0" - overhang) + overhang + 14.
// The title caption never widens it.
int GridDefaultColumnWidth(int chars, int zeroWidth, int overhang = 0);

// The client-side sort text of a title sort: the field name, bracketed when
// it holds a blank, then " ASC" (order 1) or " DESC" (order 2); empty for
// any other order.
QString GridSortText(const QString &fieldName, int order);
// The order a title click asks for: descending only when the column is
// already sorted ascending.
int GridNextSortOrder(bool isSortColumn, int sortOrder);

// Title row height: 5/3 of the default row height in the classic look
// (integer third first), twice it in the flat look.
int GridTitleRowHeight(int defaultRowHeight, bool classicLook);

// Money (a BCD or currency field without a display format or a text hook of
// its own) shows thousands separators, always its currency decimals and up
// to four: 179,80 and 1,2345 with 2. Grids show a zero blank, cards "0,00".
bool ShowsAsMoney(const dataset::Field &field);
// The decimals it always shows: its annex's, else the program's currency decimals.
int MoneyDisplayDecimals(const dataset::Field &field);
QString MoneyDisplayFormat(int decimals, bool zeroBlank);
// Its text (empty when null).
QString MoneyText(const dataset::Field &field, bool zeroBlank);

// Default size of a list window when no position was ever stored.
struct TfwGridSizeInput {
    int sizeMode = 1;
    QRect bounds; // the window's current bounds
    int columnsWidth = 0; // sum of the grid's column widths
    int scrollThumb = 0; // the system's horizontal scroll-thumb width
    int panelClientWidth = 0;
    QSize mainClient; // the main window's client area
};
// Nothing to do (`bounds` unchanged) when the size mode is 0.
QRect GridDefaultBounds(const TfwGridSizeInput &in);

// The text of a list of keys picked in a multi-selection ("a|b|c").
QStringList SplitPreselectedKeys(const QString &keyText);

// Width typed in the column format dialog: 10 when it is not a number.
int GridWidthFromText(const QString &text);

} // namespace talvo
