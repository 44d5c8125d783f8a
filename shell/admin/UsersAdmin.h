#pragma once

#include <QString>

// Rules of the users windows that need no screen.
namespace talvo {

class TfwConnection;

// The highest user ID + 1 (1 for an empty table); lower free numbers are not reused.
int NextUserId(TfwConnection *connection);

// The name=value lines of a Parametros memo with `name` set to `value`
// (appended when missing); every other line is kept as it was.
QString SetParameterLine(const QString &lines, const QString &name, const QString &value);

} // namespace talvo
