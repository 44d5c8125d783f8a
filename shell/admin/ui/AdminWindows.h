#pragma once

// Registers the administration windows with the module opener. Each window
// opens under its catalogue code; one without a code declares the right it
// needs, and a window registered without either is refused (deny by default).
namespace talvo {
void RegisterAdministrationWindows();
} // namespace talvo
