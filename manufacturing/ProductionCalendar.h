#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

// The production planning calendar without its window: what a day cell
// shows, the caption, the moves of record navigation and the filters of a
// day's detail.
namespace talvo {

class TqpBuscarPlanificacionesDia;

struct TProductionDayCell {
    QColor Background; // invalid: the calendar's own
    QColor DayNumber; // invalid: the calendar's own
    QString Text; // the kits planned, a line each
    QString Total; // the day's quantity "#,##0.####"; empty without kits
};

// The cell of `date` for the warehouses `filter` (an expanded choice; blank:
// every warehouse), `today` being the current date.
TProductionDayCell ProductionDayCell(
    TqpBuscarPlanificacionesDia &days, const QString &filter, const QDate &date, const QDate &today);

// "Calendario Planificación Producción: " + the choice as the user made it.
QString ProductionCalendarCaption(const QString &choice);

// Record navigation: first (0) 1 January of the date's year, prior (1) the
// previous month, next (2) the next month, last (3) 31 December.
QDate ProductionCalendarMove(const QDate &date, int direction);

// One preset filter of the day's production orders.
struct TProductionDayFilter {
    QString Table;
    QString Field;
    QString Value;
    bool operator==(const TProductionDayFilter &) const = default;
};
// The orders of `date` not closed, of the warehouses `filter`, not simulated.
QList<TProductionDayFilter> ProductionDayFilters(const QDate &date, const QString &filter);

} // namespace talvo
