#pragma once

#include "reports/ui/fwModLRep.h"

// The purchase journals on the reports of purchases/kvPV420.
namespace talvo::purchases {

// "Diario de Facturación Compras".
class TkvPV420 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

// "Diario de IVA".
class TkvPV421 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::purchases
