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
    dialog.OptionIndex = note.DefaultAnswer;
    dialog.DlgType = note.Look == TfwRuleLook::Caution ? mtWarning : mtConfirmation;
    if (!dialog.Execute())
        return 0;
    return dialog.OptionIndex;
}

} // namespace

int AskInWindow(const TfwRuleNote &note)
{
    switch (note.Kind) {
    case TfwRuleKind::Refusal:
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
    case TfwRuleLook::Caution:
        return ConfirmYesWarning(note.Text, note.Caption, note.DefaultAnswer) ? 1 : 0;
    case TfwRuleLook::Usual:
    case TfwRuleLook::Information:
        break;
    }
    return ConfirmYes(note.Text, note.Caption, note.DefaultAnswer) ? 1 : 0;
}

bool ShowRuleNotes(const TfwRuleNotes &notes)
{
    return AskNotes(WindowAsk(), notes);
}

} // namespace talvo
