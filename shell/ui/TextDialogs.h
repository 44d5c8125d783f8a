#pragma once

// Puts the framework's free-text window behind EditTextDialog
// (shell/core/Routines.h); the program calls it once at start.
namespace talvo {

void InstallTextDialogs();

} // namespace talvo
