#pragma once

#include <QColor>
#include <QDate>

#include "framework/forms/ui/fwModuleDBForm.h"

class QMenu;
class QSplitter;
class QFrame;
class QPainter;

namespace talvo {

class TfwCalendar;
class TfwDataSheet;
class TfwViewBar;

// The read-only month window schedules and activities derive from: a view bar
// with the month and year (its menu picks either), the calendar and an
// options sheet above it.
class TfwModuleCalendar : public TfwModuleDBForm {
    Q_OBJECT
public:
    using TfwModuleDBForm::TfwModuleDBForm;

    static constexpr int MinOptionsHeight = 34;

    TfwCalendar *Calendar() const { return m_calendar; }
    TfwViewBar *ViewBar() const { return m_viewBar; }
    QMenu *MonthMenu() const { return m_menu; }
    TfwDataSheet *OptionsSheet() const { return m_sheet; }
    QWidget *PanOptions() const { return m_panOptions; }
    void ShowOptionsPanel(bool on);
    int PanOptionsHeight() const;
    // Draws every day cell again (DrawDay runs for each).
    void RepaintCalendar();
    // The record-navigation commands as months: 0 to 1 January of the shown
    // year, 1 the previous month, 2 the next, 3 to 31 December.
    void NavigateMonths(int direction);

    void mfOnCreate() override;
    void ReloadData() override;
    void UpdateEditActions() override;
    void LoadUserData() override;
    void SaveUserData() override;

    // What derived windows fill in.
    virtual void DrawDay(QPainter *canvas, const QRect &rect, int state, const QDate &date, QColor &textColor);
    virtual void DayChosen(const QDate &date);
    virtual void MonthChanged();

protected:
    void FirstActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dateChanged();
    void buildMenu();

    TfwCalendar *m_calendar = nullptr;
    TfwViewBar *m_viewBar = nullptr;
    QMenu *m_menu = nullptr;
    TfwDataSheet *m_sheet = nullptr;
    QWidget *m_panOptions = nullptr;
    QSplitter *m_splitter = nullptr;
    QPainter *m_canvas = nullptr;
    int m_pendingOptionsHeight = 0;
};

} // namespace talvo
