#pragma once

#include "reports/ui/fwModLRep.h"

// "Cuadre Cartera con Cuentas": each postable account's balance beside the
// pending amount of its bills.
namespace talvo::treasury {

class TkvCA426 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::treasury
