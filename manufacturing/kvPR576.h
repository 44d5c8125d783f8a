#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

// The rules of a machine plan's header: the start proposed for a new plan,
// its end and days kept in step, and what the machine and the work centre
// fill in.
namespace talvo {

class TdcProduccionMaquinas;
class TdcProduccionPlanificacionMaquinasCab;
class TkvBuscarDatosCentro;

class TMachinePlanHeader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMachinePlanHeader)
public:
    // Wires the rules into `header` (the card's plan header).
    TMachinePlanHeader(QObject *owner, TdcProduccionPlanificacionMaquinasCab *header);
    ~TMachinePlanHeader() override;

    TdcProduccionPlanificacionMaquinasCab *Header() const { return m_header; }

    // The moment a new plan starts: a minute after the latest end of the
    // company's plans, else now to the minute.
    QDateTime ProposeStart();

    // The clock of the proposal; the current time unless a test sets it.
    std::function<QDateTime()> Now;

private:
    void endFromDays();
    void daysFromEnd();

    TdcProduccionPlanificacionMaquinasCab *m_header = nullptr;
    TdcProduccionPlanificacionMaquinasCab *m_plans = nullptr;
    TdcProduccionMaquinas *m_machines = nullptr;
    TkvBuscarDatosCentro *m_centre = nullptr;
    QString m_centreWarehouse;
    bool m_dating = false;
};

} // namespace talvo
