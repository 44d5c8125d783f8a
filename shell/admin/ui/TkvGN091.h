#pragma once

#include "reports/ui/fwModulOptions.h"

// "Recalcular": rebuilds the program's views and recalculates the invoice
// totals and the amounts with VAT, by the groups the user chooses.
namespace talvo {

struct TRecalculationChoice;

class TkvGN091 : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    using reports::TfwModuleOptionsForm::TfwModuleOptionsForm;

    // The groups switched on in the sheet.
    TRecalculationChoice Choice() const;
    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
