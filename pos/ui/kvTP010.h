#pragma once

#include "framework/data/fwRuleNotes.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "pos/ManagerExchange.h"
#include "reports/ui/fwModulOptions.h"

// "Enviar a TPV's" (TP010): the sheet of what to send to the shops'
// point-of-sale manager (or to the handheld devices) and where, kept per
// user; the button stores it, runs the send on the window's connection,
// says "Envio Finalizado." and closes the window.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::pos {

class TkvTP010 final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // The sheet's values.
    TPosExchangeOptions Options() const;
    void SetOptions(const TPosExchangeOptions &options);
    // The trigger's messages; the window's boxes unless replaced.
    TfwAsk Ask = WindowAsk();

    void LoadUserData() override;
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
};

} // namespace talvo::pos
