#pragma once

#include <QString>
#include <QStringList>

// Rules of the warehouse windows that need no screen.
namespace talvo {

class TfwDataComponent;

// The find window's condition for a search text that is not all digits:
// "Almacenes.Descripcion LIKE q OR Almacenes.Grupo LIKE q", where q is the
// trimmed text escaped by LikeTextOf ("%" stays the wildcard "*" became),
// with blanks made "%", wrapped in "%" and written as one SQL string
// literal, so quotes, "--", ";", "/*", "_" and "[" are only text. Empty for
// a blank text.
QString WarehouseSearchCondition(const QString &text);

// Fills the analyses of an inspection that has none: one row per analysis
// code of the current company, in the order of `Orden`, each posted on
// `analyses` (which follows the inspection and takes its keys). A failure
// stops the filling and goes on to the caller; the rows posted stay.
// Returns the rows added.
int FillInspectionAnalyses(TfwDataComponent &analyses, TfwDataComponent &codes);

// The codes of a multi-warehouse field: joined by "|", split without empty ones.
QString JoinWarehouseCodes(const QStringList &codes);
QStringList SplitWarehouseCodes(const QString &text);

} // namespace talvo
