#pragma once

#include <QColor>

#include "framework/forms/ui/fwModuleFormGrid.h"

// The lines grid of a machine plan and the incidences of one line; the
// rules live in TMachinePlanLines and TMachinePlanLineIncidences.
namespace talvo {

class TdcProduccionPlanificacionMaquinasCab;
class TMachinePlanLineIncidences;
class TMachinePlanLines;

// "Planificación Máquinas Líneas": docked in the plan's card (its header as
// master), or on its own on the plan of its key.
class TkvPR576L final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR576L(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TMachinePlanLines *Planner() const { return m_planner; }

    // The commands of the card.
    void InsertLine();
    void MoveLineUp();
    void MoveLineDown();
    void EditIncidences();
    void AddProductionOrders(bool intoCurrentLine);
    void ShowProductionOrder();
    void RecalculateAll();
    // The font colour of the current row.
    QColor RowColour() const;

    void LoadData() override;

protected:
    void mfOnCreate() override;

private:
    void codeButton();

    TdcProduccionPlanificacionMaquinasCab *m_header = nullptr;
    TMachinePlanLines *m_planner = nullptr;
    bool m_shared = false;
};

// "Incidencias Producción": the incidences of the lines grid's current line.
class TkvPR576LI final : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPR576LI(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TMachinePlanLineIncidences *Rules() const { return m_rules; }

    void LoadData() override;

protected:
    void mfOnCreate() override;

private:
    TMachinePlanLineIncidences *m_rules = nullptr;
};

} // namespace talvo
