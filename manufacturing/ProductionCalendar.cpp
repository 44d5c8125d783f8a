/*
 * Turns a date and a warehouse filter into what the planning calendar shows. A cell takes its
 * colours from comparing the date with today, and its text and total from a query opened for that
 * date alone; the caption, the moves and the detail filters depend only on their arguments.
 */
#include "manufacturing/ProductionCalendar.h"

#include "manufacturing/kvStockProduccion.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"

namespace talvo {

TProductionDayCell ProductionDayCell(
    TqpBuscarPlanificacionesDia &days, const QString &filter, const QDate &date, const QDate &today)
{
    TProductionDayCell cell;
    // A future date matches neither branch, so both its colours stay invalid.
    if (date < today) {
        cell.Background = QColor(225, 225, 240);
    } else if (date == today) {
        cell.Background = QColor(255, 255, 128);
        cell.DayNumber = QColor(0, 0, 128);
    }
    days.Open(filter, date);
    double total = 0;
    days.GetDay(date, total, cell.Text);
    if (total != 0)
        cell.Total = FormatFloat(QStringLiteral("#,##0.####"), total);
    return cell;
}

QString ProductionCalendarCaption(const QString &choice)
{
    return QStringLiteral("Calendario Planificación Producción: ") + choice;
}

QDate ProductionCalendarMove(const QDate &date, int direction)
{
    switch (direction) {
    case 0:
        return QDate(date.year(), 1, 1);
    case 1:
        // addMonths clamps to the month's last day: 31 March goes back to 28 or 29 February, and
        // moving forward again does not return to the 31st.
        return date.addMonths(-1);
    case 2:
        return date.addMonths(1);
    case 3:
        return QDate(date.year(), 12, 31);
    default:
        return date;
    }
}

QList<TProductionDayFilter> ProductionDayFilters(const QDate &date, const QString &filter)
{
    const QString head = QStringLiteral("OrdenesProduccionCab");
    return {{head, QStringLiteral("Fecha"), DateToStr(date)},
        {head, QStringLiteral("Estado"), QStringLiteral("<Cerrada")},
        {head, QStringLiteral("AlmacenProduccion"), filter}, {head, QStringLiteral("Tipo"), QStringLiteral("Normal")}};
}

} // namespace talvo
