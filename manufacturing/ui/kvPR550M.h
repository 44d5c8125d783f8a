#pragma once

#include "manufacturing/ui/ProductionLinesWindow.h"

// "Marcajes OT": the operators' time punches booked on a production order,
// read only; "Modificar" edits one in the work orders' punch editor.
namespace talvo {
class TProductionPunches;
} // namespace talvo

namespace talvo::manufacturing {

class TkvPR550M : public TkvProductionLinesWindow {
    Q_OBJECT
public:
    explicit TkvPR550M(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TProductionPunches *Punches() const { return m_punches; }
    // The punches have no batch.
    void PickBatch() override { }
    // The current punch in the punch editor `TkvOT044`, then found again.
    void ModifyPunch();
    void SelectRow() override { ModifyPunch(); }

protected:
    void mfOnCreate() override;
    void selectLines() override;

private:
    TProductionPunches *m_punches = nullptr;
};

} // namespace talvo::manufacturing
