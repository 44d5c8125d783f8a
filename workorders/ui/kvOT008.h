/*
 * Declares a month calendar window and a locate form that works on a single day. The calendar
 * keeps its own connection, day data and timer, and the locate form keeps two data components, a
 * query maker and a tab bar. The day and the centre reach the locate form through setters that
 * only store the value, so setting them does not by itself change the rows on show.
 */
#pragma once

#include <QDate>
#include <QString>

#include "framework/forms/ui/fwLocateForm.h"
#include "framework/forms/ui/fwModuleCalendar.h"

class QTabBar;
class QTimer;

// The workshop planning: "Calendario Planificación Taller: " + centre
// (TkvOT008), a month whose days show a centre's pending appointments per
// order type and the operators and hours available, and the appointments of
// one day (TkvOT009), a tab per order type.
namespace talvo {
class TfwConnection;
class TfwQueryMaker;
} // namespace talvo

namespace talvo::workorders {

class TdcOTOrdenCab;
class TdcOTOrdenTipos;
class TOTPlanningDays;

class TkvOT008 : public TfwModuleCalendar {
    Q_OBJECT
public:
    explicit TkvOT008(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetCentre(const QString &centre);
    QString Centre() const;
    void OpenDayList(const QDate &day);
    void ChooseCentre();
    void NewAppointment();
    // Hands out the window's own pointer, which is null until the window has assigned it; callers
    // must not delete it.
    TOTPlanningDays *Days() const { return m_days; }

    // textColor is a reference, so the override can change the colour the caller goes on to use,
    // while the rectangle and the date are read-only.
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
    TOTPlanningDays *m_days = nullptr;
    QTimer *m_refresh = nullptr;
};

class TkvOT009 : public TfwLocateForm {
    Q_OBJECT
public:
    explicit TkvOT009(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);

    void SetDay(const QDate &day) { m_day = day; }
    void SetCentre(const QString &centre) { m_centre = centre; }
    QDate Day() const { return m_day; }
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
    void typeTabChange(int index);
    QString currentNumber() const;

    TdcOTOrdenCab *m_headers = nullptr;
    TdcOTOrdenTipos *m_types = nullptr;
    TfwQueryMaker *m_maker = nullptr;
    QTabBar *m_tabs = nullptr;
    // A default QDate is invalid, so Day() on a form that has been given no day returns a date
    // that fails isValid().
    QDate m_day;
    QString m_centre;
    QString m_type;
    bool m_settingTab = false;
    bool m_firstShow = true;
};

} // namespace talvo::workorders
