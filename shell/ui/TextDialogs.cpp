/*
 * Supplies the shell's text editing service with the framework's free-text form.
 * InstallTextDialogs registers the form's class if needed and installs runEditText, which creates
 * a form for each call.
 */
#include "shell/ui/TextDialogs.h"

#include <QPointer>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModuleFormEditText.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/Routines.h"
#include "shell/core/ShellServices.h"

namespace talvo {

namespace {

const QString EditTextClass = QStringLiteral("TfwModuleFormEditText");

bool runEditText(const QString &caption, const QString &text, bool enterInsertsLines, QString *edited)
{
    // The form can be gone after creation fails or after the modal run, so the guarded pointer is
    // tested both times. The text has to be read before Free().
    QPointer<TfwModuleFormEditText> form;
    CreateModuleOfClass<TfwModuleFormEditText>(EditTextClass, form);
    if (!form)
        return false;
    form->SetModuleCaption(caption);
    form->SetText(text);
    form->SetWantReturns(enterInsertsLines);
    const int result = form->ShowModuleModal();
    if (!form)
        return false;
    *edited = form->Text();
    form->Free();
    // The text is handed back on other results too; just the return value tells whether the user
    // accepted.
    return result == mrOk;
}

} // namespace

void InstallTextDialogs()
{
    // A text editor without data of its own: open to every user.
    if (!IsModuleClassRegistered(EditTextClass))
        RegisterModuleClass<TfwModuleFormEditText>(EditTextClass, TfwModuleAccessRule {TfwModuleAccess::Free, {}, {}});
    ShellServices::Replace(&TShellServices::editTextRunner, runEditText, "editTextRunner");
}

} // namespace talvo
