#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include "framework/data/fwRuleNotes.h"

// The lines of a machine plan: production orders and operations placed back
// to back on the plan's machine. Every change re-times the unfinished lines
// after it; lines are inserted, moved up and down and interrupted by
// incidences. No window: the plan's card lays the lines out and asks.
namespace talvo {

class TdcOrdenesProduccionCab;
class TdcProduccionOperaciones;
class TdcProduccionPlanificacionMaquinasCab;
class TdcProduccionPlanificacionMaquinasLin;
class TdcProduccionPlanificacionMaquinasLinIncidencias;
class TfwQuery;

// A filter the production order picker opens with (table, field, text).
struct TPlanOrderFilter {
    QString Table;
    QString Field;
    QString Value;
    bool operator==(const TPlanOrderFilter &) const = default;
};

// How a line is drawn in the grid.
enum class TPlanLineColour { Default, Finished, BeyondPlan, Overdue };

// The picker's "Estatus O.P." choices: 0 not in any plan, 1 in one, 2 all.
QString PlanOrderStatusCondition(int estatus, int company);

class TMachinePlanLines final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMachinePlanLines)
public:
    // The lines of `header`'s plan, on its connection, following it.
    TMachinePlanLines(QObject *owner, TdcProduccionPlanificacionMaquinasCab *header);
    ~TMachinePlanLines() override;

    TdcProduccionPlanificacionMaquinasCab *Header() const { return m_header; }
    TdcProduccionPlanificacionMaquinasLin *Lines() const { return m_lines; }

    // Puts the questions to the user; without one a question is declined.
    TfwAsk Ask;

    // The plan's lines by Linea.
    void SelectLines();
    // Selects the lines again, on the line that was current.
    void ReselectLines();
    // The end of the line before `linea` (its real end, else its planned
    // one), or the plan's start for the first.
    QDateTime PreviousLineEnd(int linea);
    // Re-times the unfinished lines after `fromLine` and every line's
    // accumulated time; true when a row changed.
    bool Recalculate(int fromLine);
    void RecalculateAll();
    // A new line before the current one, started where the line above ends.
    void InsertLine();
    // Swaps the current line with its neighbour in one transaction; the
    // plan is re-timed afterwards in any case.
    void MoveLineUp();
    void MoveLineDown();
    // The numbers the picker returned ("OP1|OP2"), as lines: the first into
    // the current line or a new one, the rest appended. False when nothing
    // was added.
    bool AddProductionOrders(const QString &numbers, bool intoCurrentLine);
    // The picker's preset filters for this plan.
    QList<TPlanOrderFilter> ProductionOrderFilters() const;
    // After the current line's incidences were edited: their count and time
    // written to the line, its planned end recomputed, and posted.
    void RecountIncidences();
    // The colour of the current line at `now`.
    TPlanLineColour LineColour(const QDateTime &now) const;

    bool Moving() const { return m_moving; }
    bool Recalculating() const { return m_recalculating; }

private:
    void installRules();
    void repostHeader();
    void beforeInsert();
    void newRecord();
    void beforePost();
    void validateCode();
    void codeChanged();
    void quantityChanged();
    void moveLine(bool up);
    void swapLines(int current, int neighbour);
    void appendLine();
    bool finished() const;

    TdcProduccionPlanificacionMaquinasCab *m_header = nullptr;
    TdcProduccionPlanificacionMaquinasLin *m_lines = nullptr;
    TdcProduccionPlanificacionMaquinasLin *m_work = nullptr;
    TdcProduccionPlanificacionMaquinasLinIncidencias *m_incidences = nullptr;
    TdcOrdenesProduccionCab *m_orders = nullptr;
    TdcProduccionOperaciones *m_operations = nullptr;
    TfwQuery *m_planned = nullptr;
    int m_nextLine = 0;
    bool m_reposting = false;
    bool m_recalculating = false;
    bool m_moving = false;
};

} // namespace talvo
