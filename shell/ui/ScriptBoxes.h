#pragma once

// The boxes of a database script run from a window.
namespace talvo {

class TfwBDScript;

// A failing batch or statement asks Abort, Retry or Ignore in the
// framework's error box; a failed creation shows its reason in the error box.
void ShowScriptBoxes(TfwBDScript &script);

} // namespace talvo
