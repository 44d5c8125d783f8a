#pragma once

#include "reports/ui/fwModLRep.h"

// "Histórico Ventas Fitosanitarios a Clientes": the sales history of
// phytosanitary products, on a connection of the window's own.
namespace talvo::customers {

class TkvVE032 : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    void mfOnCreate() override;
};

} // namespace talvo::customers
