#pragma once

#include "reports/ui/fwModLRep.h"

// "Inventario Inmovilizado": the fixed assets at a calculation date.
namespace talvo {

namespace kvLDG516I {
class TqrInventario;
}

class TkvLDG516I : public reports::TfwModuleLinesReport {
    Q_OBJECT
public:
    using reports::TfwModuleLinesReport::TfwModuleLinesReport;
    kvLDG516I::TqrInventario *Inventario() const { return m_report; }

protected:
    void mfOnCreate() override;

private:
    kvLDG516I::TqrInventario *m_report = nullptr;
};

void RegisterAssetInventoryWindow();

} // namespace talvo
