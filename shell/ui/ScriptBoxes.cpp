/*
 * Turns the script runner's failures into boxes: the answer to a failing batch becomes the
 * TScriptErrorAction the run acts on, while a failed creation is only shown.
 */
#include "shell/ui/ScriptBoxes.h"

#include "framework/forms/core/fwMessages.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

void ShowScriptBoxes(TfwBDScript &script)
{
    // Captures nothing, so the handler depends on no window's lifetime.
    script.OnError = [](const QString &message) {
        const int answer = ShowFrameworkMessage(
            message, QString(), mtError, MsgButtons({mbAbort, mbRetry, mbIgnore}), 1, true, 0, -1, -1);
        if (answer == mrRetry)
            return TScriptErrorAction::Retry;
        if (answer == mrIgnore)
            return TScriptErrorAction::Ignore;
        // Abort, and a box closed without an answer.
        return TScriptErrorAction::Abort;
    };
    script.OnFailure = [](const QString &message) { ShowError(message); };
}

} // namespace talvo
