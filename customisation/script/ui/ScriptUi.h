#pragma once

#include <functional>

class QWidget;

// The visual class groups of customer scripts on Qt Widgets.
namespace talvo::scriptui {

// Registers the groups with the script host (before its first compile):
// graphics to menus ahead of the text-file group, the data grid and the
// navigator after the session group.
void RegisterScriptUiImports();

// Windows and timers scripts have made and not yet freed (for checks).
int LiveScriptWindows();

} // namespace talvo::scriptui
