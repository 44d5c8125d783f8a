#pragma once

#include "manufacturing/ui/ProductionLinesWindow.h"

// "Incidencias" and "Horas Producción": the dated incidence notes and the
// hours worked of a production order, docked in the order's card.
namespace talvo {
class TProductionHours;
class TProductionIncidences;
} // namespace talvo

namespace talvo::manufacturing {

class TkvPR550I : public TkvProductionLinesWindow {
    Q_OBJECT
public:
    explicit TkvPR550I(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TProductionIncidences *Records() const { return m_records; }
    // The notes have no batch.
    void PickBatch() override { }

protected:
    void mfOnCreate() override;
    void selectLines() override;

private:
    TProductionIncidences *m_records = nullptr;
};

class TkvPR550H : public TkvProductionLinesWindow {
    Q_OBJECT
public:
    explicit TkvPR550H(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TProductionHours *Records() const { return m_records; }
    // The hours have no batch.
    void PickBatch() override { }

protected:
    void mfOnCreate() override;
    void selectLines() override;

private:
    TProductionHours *m_records = nullptr;
};

} // namespace talvo::manufacturing
