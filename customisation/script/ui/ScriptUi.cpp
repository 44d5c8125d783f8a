/*
 * Hands two callbacks to the host services, one for the visual class groups and one for the data
 * controls. Registration itself imports nothing: the groups are added to an environment when a
 * callback is called with it, in the order written here.
 */
#include "customisation/script/ui/ScriptUi.h"

#include "customisation/host/CustomisationServices.h"
#include "customisation/host/uScriptCompiler.h"
#include "customisation/script/ui/ScriptUiObjects.h"

namespace talvo::scriptui {

void RegisterScriptUiImports()
{
    CustomisationServices::Replace(
        &TCustomisationServices::scriptImportsBeforeTextFile,
        [](Environment &env) {
            ImportGraphics(env);
            ImportControls(env);
            ImportStandardControls(env);
            ImportForms(env);
            ImportExtendedControls(env);
            ImportButtons(env);
            ImportMenus(env);
        },
        "the scripts' visual classes");
    CustomisationServices::Replace(
        &TCustomisationServices::scriptImportsAfterSession, [](Environment &env) { ImportDataControls(env); },
        "the scripts' data controls");
}

} // namespace talvo::scriptui
