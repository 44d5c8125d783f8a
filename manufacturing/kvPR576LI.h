#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

// The incidences of one machine plan line: their times kept in step and
// none starting before its line.
namespace talvo {

class TdcProduccionIncidencias;
class TdcProduccionPlanificacionMaquinasLin;
class TdcProduccionPlanificacionMaquinasLinIncidencias;
class TfwQuery;

class TMachinePlanLineIncidences final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMachinePlanLineIncidences)
public:
    // The incidences of `line`'s current row, on its connection.
    TMachinePlanLineIncidences(QObject *owner, TdcProduccionPlanificacionMaquinasLin *line);
    ~TMachinePlanLineIncidences() override;

    TdcProduccionPlanificacionMaquinasLin *Line() const { return m_line; }
    TdcProduccionPlanificacionMaquinasLinIncidencias *Incidences() const { return m_incidences; }

    // The clock of a new incidence's start; the current time unless a test sets it.
    std::function<QDateTime()> Now;

    // The line's incidences by start.
    void SelectIncidences();

private:
    void repostLine();
    void beforePost();
    void timesChanged(int which);

    TdcProduccionPlanificacionMaquinasLin *m_line = nullptr;
    TdcProduccionPlanificacionMaquinasLinIncidencias *m_incidences = nullptr;
    TdcProduccionIncidencias *m_types = nullptr;
    TfwQuery *m_next = nullptr;
    bool m_timing = false;
};

} // namespace talvo
