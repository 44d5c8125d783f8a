#pragma once

#include <functional>

#include "framework/util/fwAreaServices.h"

// The hooks of the shell's windows whose types are window types; the shell's
// other hooks are in TShellServices (shell/core/ShellServices.h).
namespace talvo {

class TfrmAccessoAreaRestringida;

// Answers the restricted-area dialog in place of a person: gets the prepared
// dialog and returns its result.
using RestrictedAreaDialogRunner = std::function<int(TfrmAccessoAreaRestringida &dialog)>;

struct TShellWindowServices {
    // Tests: the restricted-area dialog's answer. Empty: the dialog is shown.
    RestrictedAreaDialogRunner restrictedAreaDialogRunner;
};

using ShellWindowServices = TfwAreaServices<TShellWindowServices>;

} // namespace talvo
