#pragma once

#include "reports/ui/fwModLRep.h"

// "Planifcación Financiera": bank balances, open bills and the user's
// periodic payments and receipts by due date with a running balance. The
// periodic list is kept per user ("PagosPeriodicos").
namespace talvo::treasury {

namespace kvCA428 {
class TQueryReport;
}

class TkvCA428 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvCA428::TQueryReport *Planning() const;
    void mfOnCreate() override;
    void LoadUserData() override;
    void SaveUserData() override;
    // The "Detalle" button: the periodic list in its window, shown modally.
    void EditPeriodicItems();
};

} // namespace talvo::treasury
