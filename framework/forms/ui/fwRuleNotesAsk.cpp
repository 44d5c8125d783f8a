#include "framework/forms/ui/fwRuleNotesAsk.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwServices.h"

namespace talvo {

namespace {

int askOptions(const TfwRuleNote &note)
{
    TfwOptionsDialog dialog;
    dialog.Caption = note.Caption;
    dialog.SetMessage(note.Text);
    dialog.Options = note.Options;
    dialog.OptionsDesc = note.Descriptions;
    dialog.OptionIndex = note.DefaultAnswer;
    dialog.DlgType = note.Look == TfwRuleLook::Caution ? mtWarning
        : note.Look == TfwRuleLook::Information        ? mtInformation
        : note.Look == TfwRuleLook::Error              ? mtError
                                                       : mtConfirmation;
    if (!dialog.Execute())
        return note.CancelAnswer;
    return dialog.OptionIndex;
}

} // namespace

int AskInWindow(const TfwRuleNote &note)
{
    switch (note.Kind) {
    case TfwRuleKind::Refusal:
        if (note.Look == TfwRuleLook::Sound)
            WarningBeep();
        else if (note.Look == TfwRuleLook::Alarm)
            ShowMessageBox(note.Text, note.Caption, mtError, MsgButtons({mbOK}), 0, true, 0);
        else
            ShowError(note.Text, note.Caption);
        return 0;
    case TfwRuleKind::Warning:
        if (note.Look == TfwRuleLook::Information)
            ShowInformation(note.Text, note.Caption);
        else
            ShowWarning(note.Text, note.Caption);
        return 1;
    case TfwRuleKind::Question:
        break;
    }
    if (!note.Options.isEmpty())
        return askOptions(note);
    switch (note.Look) {
    case TfwRuleLook::OkCancel: {
        const auto confirm = Service(&TfwServices::fieldConfirmation);
        return confirm && confirm(note.Text, note.DefaultAnswer) ? 1 : 0;
    }
    case TfwRuleLook::YesNoCancel: {
        const int answer = ShowFrameworkMessage(note.Text, note.Caption, mtConfirmation,
            MsgButtons({mbYes, mbNo, mbCancel}), note.DefaultAnswer, false, 0, -1, -1);
        return answer == mrYes ? 1 : answer == mrNo ? 2 : 0;
    }
    case TfwRuleLook::Caution:
        return ConfirmYesWarning(note.Text, note.Caption, note.DefaultAnswer) ? 1 : 0;
    case TfwRuleLook::Usual:
    case TfwRuleLook::Information:
    case TfwRuleLook::Sound:
    case TfwRuleLook::Alarm:
    case TfwRuleLook::Error:
        break;
    }
    return ConfirmYes(note.Text, note.Caption, note.DefaultAnswer) ? 1 : 0;
}

std::optional<QString> AskTextInWindow(const TfwTextQuestion &question)
{
    QString value = question.Value;
    if (!InputText(question.Caption, question.Prompt, value))
        return std::nullopt;
    return value;
}

std::optional<QString> AskFileInWindow(const TfwFileRequest &request)
{
    return MessageService()->chooseFile(request);
}

bool ShowRuleNotes(const TfwRuleNotes &notes)
{
    return AskNotes(WindowAsk(), notes);
}

} // namespace talvo
