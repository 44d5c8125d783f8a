#pragma once

#include "reports/ui/fwModLRep.h"

// The listings of the bills of remittances; the remittance cards open them
// with the remittance's number as preset filter.
namespace talvo {

// "Listado Remesa Cobros".
class TkvCA640B : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

// "Listado Remesa Pagos".
class TkvCA340B : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;

protected:
    void mfOnCreate() override;
};

} // namespace talvo
