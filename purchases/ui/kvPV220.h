#pragma once

#include "reports/ui/fwModLRep.h"

// The purchase document listings on the report of purchases/kvPV220.
namespace talvo::purchases {

// "Lista Pedidos Compra".
class TkvPV220 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Listado Presupuestos Compra".
class TkvPV120 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::purchases
