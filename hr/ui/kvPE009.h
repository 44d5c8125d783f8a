#pragma once

#include <QDate>

#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/queries/fwModuleQueryWizard.h"
#include "framework/forms/ui/fwModuleCalendar.h"

// The presence calendar of one employee, the presence query that opens it
// and the mass absence change.
namespace talvo {
class TfwConnection;
}

namespace talvo::hr {

class TdcRHEmpleados;
class TdcRHMotivosAusencia;
class TdcRHPresencia;
class TqpGetHorarios;

// "Presencia": one employee's month, each day painted by its presence; a
// day opens the presence card. Opened by key (employee code) or with the
// card's employee as master.
class TkvPE009 : public TfwModuleCalendar {
    Q_OBJECT
public:
    explicit TkvPE009(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    TdcRHEmpleados *Employees() const { return m_employees; }
    QDate SelectedDate() const;
    void SetCalendarDate(const QDate &date);
    // "Modificar Dia": the presence card of the day, modal; then a refresh.
    void ModifyDay(const QDate &date);

    void DrawDay(QPainter *canvas, const QRect &rect, int state, const QDate &date, QColor &textColor) override;
    void DayChosen(const QDate &date) override;
    void NavigateRecord(int direction) override;
    void ReloadData() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void DataChanged() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHEmpleados *m_employees = nullptr;
    TdcRHPresencia *m_presence = nullptr;
    TqpGetHorarios *m_days = nullptr;
};

// "Presencia": a query over employees; a row opens its calendar.
class TkvPE030 : public TfwModuleQuery {
    Q_OBJECT
public:
    explicit TkvPE030(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    void RowChosen() override;

protected:
    void mfOnCreate() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHEmpleados *m_employees = nullptr;
};

// "Cambios Masivos por Ausencia": employees chosen by a query, then one
// absence reason and hours written into every working day of a period.
class TkvPE040 : public TfwModuleQueryWizard {
    Q_OBJECT
public:
    explicit TkvPE040(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void BuildQuery() override;
    void ShowDetail() override;
    // The employee codes of the ticked rows, in selection order.
    QList<int> SelectedEmployees() const;
    void ApplyAbsences(const QList<int> &employees, const QDate &from, const QDate &to);

protected:
    void mfOnCreate() override;
    void ProcessSelected() override;

private:
    TfwConnection *m_connection = nullptr;
    TdcRHEmpleados *m_employees = nullptr;
    TdcRHMotivosAusencia *m_reasons = nullptr;
};

} // namespace talvo::hr
