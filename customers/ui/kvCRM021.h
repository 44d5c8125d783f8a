#pragma once

#include <QDate>
#include <QString>

#include "framework/forms/ui/fwLocateForm.h"
#include "framework/forms/ui/fwModuleCalendar.h"

class QTabBar;
class QTimer;

// The activity planning: "CRM - Planificación Actividades" (TkvCRM021), a
// month whose days count a salesman's pending activities by type and the
// finished ones, also the activity card's date picker when shown modally;
// and the activities of one day (TkvCRM021A), a tab per type.
namespace talvo {

class TColumn;
class TdcCRMActividades;
class TdcCRMTiposActividad;
class TfwCustomDBGrid;
class TfwConnection;
class TfwQueryMaker;
class TqpBuscarActividadesDia;

class TkvCRM021 : public TfwModuleCalendar {
    Q_OBJECT
public:
    explicit TkvCRM021(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    // The day shown and chosen (date picker use).
    Q_INVOKABLE void SetCalendarDate(const QDate &date);
    Q_INVOKABLE QDate SelectedDate() const;
    QString SalesmanFilter() const { return m_salesman; }
    QString RouteFilter() const { return m_route; }
    TqpBuscarActividadesDia *Days() const { return m_days; }

    void NewActivity();
    void OpenDayList(const QDate &date);

    void DrawDay(QPainter *canvas, const QRect &rect, int state, const QDate &date, QColor &textColor) override;
    void DayChosen(const QDate &date) override;

protected:
    void mfOnCreate() override;
    void LoadData() override;
    void ReloadData() override;
    void DataChanged() override;
    void NavigateRecord(int direction) override;

private:
    TfwConnection *m_connection = nullptr;
    TqpBuscarActividadesDia *m_days = nullptr;
    QTimer *m_repaint = nullptr;
    QString m_salesman;
    QString m_route;
};

class TkvCRM021A : public TfwLocateForm {
    Q_OBJECT
public:
    explicit TkvCRM021A(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetDay(const QDate &day) { m_day = day; }
    void SetSalesman(const QString &salesman) { m_salesman = salesman; }
    QDate Day() const { return m_day; }
    // The type of the selected tab; empty for " Todas ".
    QString SelectedType() const { return m_type; }
    QTabBar *Tabs() const { return m_tabs; }
    TfwQueryMaker *Maker() const { return m_maker; }

    void Search(const QString &text) override;
    void AcceptRow() override;
    void DoRefresh(const QString &key) override;
    void EditRecord() override;
    void InsertRecord() override;
    void ModuleShown() override;

protected:
    void mfOnCreate() override;

private:
    void tabChanged(int index);
    void drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column);
    int currentNumber() const;

    TfwConnection *m_connection = nullptr;
    TdcCRMActividades *m_activities = nullptr;
    TdcCRMTiposActividad *m_types = nullptr;
    TfwQueryMaker *m_maker = nullptr;
    QTabBar *m_tabs = nullptr;
    QDate m_day;
    QString m_salesman;
    QString m_type;
    bool m_settingTab = false;
    bool m_firstShow = true;
};

} // namespace talvo
