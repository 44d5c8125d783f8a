#pragma once

#include <QDate>
#include <QString>

#include "framework/forms/ui/fwModuleCalendar.h"

// "Calendario Planificación Producción": a month whose days list the kits
// planned for one warehouse or group of warehouses, with the day's total;
// also a date picker when shown modally.
namespace talvo {

class TfwConnection;
class TqpBuscarPlanificacionesDia;

class TkvPR585 : public TfwModuleCalendar {
    Q_OBJECT
public:
    explicit TkvPR585(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    Q_INVOKABLE void SetCalendarDate(const QDate &date);
    Q_INVOKABLE QDate SelectedDate() const;
    // The choice as the user made it, and its expansion used as the filter.
    QString WarehouseChoice() const { return m_choice; }
    QString WarehouseFilter() const { return m_filter; }
    void SetWarehouseChoice(const QString &choice);
    TqpBuscarPlanificacionesDia *Days() const { return m_days; }

    // "Nueva": a production order on the selected day.
    void NewOrder();
    // "Detalle del Dia": the day's production orders.
    void OpenDayDetail(const QDate &date);

    void DrawDay(QPainter *canvas, const QRect &rect, int state, const QDate &date, QColor &textColor) override;
    void DayChosen(const QDate &date) override;
    void LoadUserData() override;
    void SaveUserData() override;
    void NavigateRecord(int direction) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;

private:
    TfwConnection *m_connection = nullptr;
    TqpBuscarPlanificacionesDia *m_days = nullptr;
    QString m_choice;
    QString m_filter;
};

} // namespace talvo
