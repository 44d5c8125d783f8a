#pragma once

#include <QString>
#include <QStringList>

// Rows pasted from a spreadsheet: cells copied as text, one line per row and
// a Tab between cells, written in a chosen column order into new rows.
namespace talvo {

namespace dataset {
class DataSet;
}

// The lines of a clipboard text; a line ends in CR LF or in LF.
QStringList PasteLines(const QString &text);
// The cells of one line; no empty cell follows a trailing Tab.
QStringList PasteCells(const QString &line);
// The field names a user may paste into, each followed by ";": fields that
// are not read-only and whose annex lets them change always or while
// inserting (fields without an annex are not offered).
QString PasteOfferedColumns(const dataset::DataSet &dataSet);
// Appends one posted row per non-empty line, cell i going to the field named
// by name i of the ";"-separated `columns`; a column `ignoredColumns` names
// (case-insensitive) receives nothing. The first value the data set refuses
// stops the paste with its error: the rows posted before stay.
void PasteRows(
    dataset::DataSet &dataSet, const QString &columns, const QString &text, const QStringList &ignoredColumns = {});
// The names of the ";"-separated `columns` that `ignoredColumns` holds.
QStringList PasteIgnoredColumns(const QString &columns, const QStringList &ignoredColumns);

} // namespace talvo
