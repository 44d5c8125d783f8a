#pragma once

#include "framework/data/fwRuleNotes.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "pos/HandheldSend.h"
#include "reports/ui/fwModulOptions.h"

// "Enviar a vOdu" (TP011): the folder, the number of devices, the history
// period and the handheld tariffs 2 to 5, kept per user; the button runs
// the send's twelve phases in the progress window on the session's
// connection and closes the window after a run that did not fail.
namespace talvo::pos {

class TkvTP011 final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    THandheldSendOptions Options() const;
    void SetOptions(const THandheldSendOptions &options);
    // The copies' and the program's warnings; the window's boxes unless
    // replaced.
    TfwAsk Ask = WindowAsk();

    void LoadUserData() override;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::pos
