#pragma once

#include "manufacturing/ui/ProductionLinesWindow.h"

// "Resultado": the output lines of a production order, embedded in the
// order's card and in the palletisation window.
namespace talvo {
class TProductionOutput;
} // namespace talvo

namespace talvo::manufacturing {

class TkvPR550E : public TkvProductionLinesWindow {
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
    void PickBatch() override;
    void GridDblClick() override;

protected:
    void mfOnCreate() override;
    void selectLines() override;

private:
    TProductionOutput *m_rules = nullptr;
};

} // namespace talvo::manufacturing
