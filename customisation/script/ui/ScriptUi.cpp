#include "customisation/script/ui/ScriptUi.h"

#include "customisation/host/uScriptCompiler.h"
#include "customisation/script/ui/ScriptUiObjects.h"

namespace talvo::scriptui {

void RegisterScriptUiImports()
{
    TScriptCompiler::RegisterVisualImports(
        [](Environment &env) {
            ImportGraphics(env);
            ImportControls(env);
            ImportStandardControls(env);
            ImportForms(env);
            ImportExtendedControls(env);
            ImportButtons(env);
            ImportMenus(env);
        },
        [](Environment &env) { ImportDataControls(env); });
}

} // namespace talvo::scriptui
