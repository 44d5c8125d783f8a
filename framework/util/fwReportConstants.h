#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The global constants of page-format expressions: names every page layout
// may use in its expressions, each standing for a text value. The values are
// kept as values, never as expression source, so a value holding a quote or
// an operator cannot change what an expression does.
//
// Written by the user-interface thread only (a write from elsewhere is
// reported and left undone); any thread may read.
namespace talvo {

// Removes the constant of that name (any case); nothing when there is none.
void DeleteReportConstant(const QString &name);
// Adds the constant at the end of the list, or replaces its value where it stands.
void RegisterReportConstant(const QString &name, const QString &value);
// The value of a constant (name in any case), none when it is not registered.
std::optional<QString> ReportConstant(const QString &name);
// The names in the order they were registered.
QStringList ReportConstantNames();
void ClearReportConstants();

} // namespace talvo
