#pragma once

#include "reports/ui/fwModLRep.h"

// "Riesgo en Cobros" and "Previsión de Pagos": the pending amounts by due
// period, one line per account.
namespace talvo::treasury {

class TqrEstadistica;

class TkvCA625 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    TqrEstadistica *Statistic() const;
    void mfOnCreate() override;
};

class TkvCA425 : public TkvCA625 {
    Q_OBJECT
public:
    using TkvCA625::TkvCA625;
    void mfOnCreate() override;
};

} // namespace talvo::treasury
