#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"

// "Resultado": the output lines of a production order, embedded in the
// order's card and in the palletisation window.
namespace talvo {
class TdcOrdenesProduccionCab;
class TProductionOutput;
} // namespace talvo

namespace talvo::manufacturing {

class TkvPR550E : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR550E(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TProductionOutput *Output() const { return m_rules; }

    void AssignAll();
    void ClearOutput();
    void ApplyOrderLot();
    void AlignDatesToOrder();
    void CheckBeforeClose();
    void ShowPallets();
    void SetPreparationMode(bool value);
    void UpdateRejection();
    void PickBatch();
    void GridDblClick() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TdcOrdenesProduccionCab *m_header = nullptr;
    TProductionOutput *m_rules = nullptr;
    bool m_shared = false;
};

} // namespace talvo::manufacturing
