#pragma once

#include "framework/forms/ui/fwMFData.h"
#include "framework/forms/ui/fwModuleFormGrid.h"
#include "hr/ui/kvPETables.h"
#include "reports/ui/fwModulOptions.h"

// The work schedules: the schedule card with its periods, the day rows of a
// period, the duplication dialog, the schedule list and the holiday
// calendar.
namespace talvo {
class TfwConnection;
class TfwDBGrid;
} // namespace talvo

namespace talvo::hr {

class TdcRHCalendarioFiestas;
class TdcRHHorariosCab;
class TdcRHHorariosLin;
class TdcRHHorariosLinDia;
class TpcEdicionHorarios;
class TScheduleCopy;
class TScheduleDayRows;

// "Horarios": a schedule and its periods.
class TkvPE201 : public TfwMFData {
    Q_OBJECT
public:
    explicit TkvPE201(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TpcEdicionHorarios *Controller() const { return m_controller; }
    TfwDBGrid *PeriodsGrid() const { return m_grid; }
    void NewSchedule();
    void DuplicateSchedule();
    void Find() override;
    void AfterConstruction() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadCardData() override;
    void NavigateRecord(int direction) override;
    void GetDeleteConfirmation(dataset::DataSet *ds, QString &text) override;
    QString BuildDefaultLayout() const override;

private:
    void openPeriodDays();

    TpcEdicionHorarios *m_controller = nullptr;
    TfwDBGrid *m_grid = nullptr;
};

// "Horarios": the day rows of one period.
class TkvPE201D : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPE201D(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcRHHorariosLinDia *Days() const { return m_days; }
    TdcRHHorariosLin *Period() const { return m_period; }

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHHorariosLin *m_period = nullptr;
    TdcRHHorariosLinDia *m_days = nullptr;
    TScheduleDayRows *m_rules = nullptr;
};

// "Duplicar Horario".
class TkvPE201DU : public reports::TfwModuleOptionsForm {
    Q_OBJECT
public:
    explicit TkvPE201DU(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TScheduleCopy *Copy() const { return m_copy; }
    void SetFromDate(const QDate &date);
    void SetTarget(const QString &code);
    QString Target() const;
    // Copies the source schedule into the target; false when it was abandoned.
    bool CopySchedule();
    void Execute() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TScheduleCopy *m_copy = nullptr;
};

// "Horarios": the schedules, to pick one.
class TkvPE210 : public TfwModuleFormGrid {
    Q_OBJECT
public:
    explicit TkvPE210(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    void SelectRow() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHHorariosCab *m_schedules = nullptr;
};

// "Calendario Fiestas": opens on the first holiday from today on.
class TkvPE220 : public TkvPETableGrid {
    Q_OBJECT
public:
    explicit TkvPE220(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr)
        : TkvPETableGrid(owner, embedded, master)
    {
    }

protected:
    Setup GetSetup() const override;
    TfwDataComponent *MakeTable(TfwConnection *connection) override;
    void LoadData() override;
};

} // namespace talvo::hr
