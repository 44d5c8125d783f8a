#pragma once

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "hr/PresenceDay.h"
#include "reports/ui/fwModulOptions.h"

// The presence day of an employee, the day's punches and the punch clock's
// parameters.
namespace talvo {
class TfwConnection;
}

namespace talvo::hr {

class TdcRHEmpleados;
class TdcRHMarcajes;
class TdcRHPresencia;
class TqpGetHorarios;

// "Presencia": key an employee code (the latest day) or (employee, date).
class TkvPE101 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPE101(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcRHPresencia *Presence() const { return m_presence; }
    TPresenceDayRules *Rules() const { return m_rules; }
    void RecalculateFromPunches();
    void OpenEmployee();
    // The employee finder; the chosen employee's latest day.
    void Find() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;
    void ReloadCardData() override;
    QString BuildDefaultLayout() const override;

private:
    void showEmployee();

    TfwConnection *m_connection = nullptr;
    TdcRHPresencia *m_presence = nullptr;
    TdcRHEmpleados *m_employee = nullptr;
    TqpGetHorarios *m_schedules = nullptr;
    TPresenceDayRules *m_rules = nullptr;
};

// "Marcajes": the punches of one presence day.
class TkvPE101M : public TfwModuleFormGrid, public IPunchDayWindow {
    Q_OBJECT
public:
    explicit TkvPE101M(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TPunchDayRules &Rules() override { return *m_rules; }
    void ShowModal() override;
    TdcRHMarcajes *Punches() const { return m_punches; }
    void ChangeClock();
    void OpenMap();

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHPresencia *m_presence = nullptr;
    TdcRHMarcajes *m_punches = nullptr;
    TPunchDayRules *m_rules = nullptr;
};

// "Marcajes Parametros": the clock type.
class TkvPE101P : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPE101P(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    int ClockType() const;
    void SetClockType(int clock);
    void Execute() override;

protected:
    void mfOnCreate() override;
};

} // namespace talvo::hr
