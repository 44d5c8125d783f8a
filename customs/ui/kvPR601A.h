#pragma once

#include <QString>

#include "customs/DepositInvoicing.h"
#include "framework/data/fwRuleNotes.h"
#include "reports/ui/fwModulOptions.h"

// "Facturar Deposito": the values of a deposit line's delivery note, the
// series, product codes and prices kept for every user; and the run that asks
// for them and writes the note.
namespace talvo {
class TfwConnection;
} // namespace talvo

namespace talvo::customs {

class TdcDepositoAlmacenCab;
class TdcDepositoAlmacenLin;
class TkvGetPrimeraEntradaPartida;

class TkvPR601A final : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // The nodes the run proposes: the date and both charges with their
    // quantities, dates and fortnights (the storage ones only for an exit).
    void Preset(const TDepositInvoiceOptions &options);
    // Every node, with the display texts of the dates, price and fortnights.
    TDepositInvoiceOptions Values() const;
    void Execute() override;

    // Invoices the current line of the deposit: a closed deposit ends at
    // once; a line with a note asks before billing it again; the window
    // shows the proposal; OK writes the note (a failure is shown in a
    // warning box). The note's number, empty when none was written.
    // Questions and the warning go through `ask`.
    static QString InvoiceDepositLine(TfwConnection *connection, const TfwContext &context, const TfwAsk &ask,
        const TdcDepositoAlmacenCab &cab, const TdcDepositoAlmacenLin &lin, TkvGetPrimeraEntradaPartida &firstEntry);

protected:
    void mfOnCreate() override;
    void LoadUserData() override;
    void SaveUserData() override;
};

} // namespace talvo::customs
