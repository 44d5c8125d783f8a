/*
 * Holds the display and access decisions of the CRM planning windows as functions that keep no
 * state of their own. The current date and the user's rights come in as arguments, and the day
 * cell's texts come from the query object the caller passes.
 */
#include "customers/CRMPlanning.h"

#include <QDateTime>
#include <QTime>

#include "customers/dmCRM.h"
#include "customers/qmCRM.h"
#include "framework/data/fwExceptions.h"
#include "platform/core/Color.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

QColor planningColor(TColor c)
{
    return QColor(c.red(), c.green(), c.blue());
}

} // namespace

TCRMSalesmanRule CRMSalesmanRule(const UserSessionRights &rights)
{
    return {.restricted = rights.crmActivities && !rights.crmUser.isEmpty(), .salesman = rights.crmUser};
}

void CheckCRMSalesman(const TCRMSalesmanRule &rule, const QString &value)
{
    // A restricted user is also refused an empty value, as it cannot equal the non-empty code the
    // rule holds.
    if (rule.restricted && value.trimmed().compare(rule.salesman, Qt::CaseInsensitive) != 0)
        RaiseStop(QStringLiteral("Solo puede ver las actividades del vendedor: ") + rule.salesman);
}

TCRMDayCell CRMDayCell(
    TqpBuscarActividadesDia &days, const QString &vendedor, const QString &ruta, const QDate &date, const QDate &today)
{
    TCRMDayCell cell;
    // A later day matches neither branch and keeps both colours invalid.
    if (date < today) {
        cell.background = planningColor(TColor(15786465));
    } else if (date == today) {
        cell.background = planningColor(TColor(8454143));
        cell.dayNumber = QColor(0, 0, 128);
    }
    const QDateTime day(date, QTime(0, 0));
    // The day must be selected before its two texts are read.
    days.Select(vendedor, ruta, day);
    cell.pending = days.PendingText(day);
    cell.finished = days.FinishedText(day);
    return cell;
}

QString CRMDayListCaption(const QDate &day, const QString &salesman)
{
    return QStringLiteral("CRM - Actividades - ") + DateToStr(day) + QStringLiteral(" - ") + salesman;
}

QString CRMDayFilterText(const QDate &day)
{
    return DateToStr(day);
}

TCRMRowStyle CRMActivityRowStyle(
    int estado, int prioridad, const QDate &fechaInicio, const QDate &today, const TCRMRowStyleRules &rules)
{
    const bool finished = estado == kActividadFinalizada;
    // Finished comes before priority, so a finished row of priority 2 is grey, and red only where
    // greying is off.
    if (finished && rules.greyFinished)
        return {.color = planningColor(colors::clGray), .bold = false};
    TCRMRowStyle style;
    if (prioridad == 2)
        style.color = planningColor(colors::clRed);
    // The comparison is strict: a pending activity starting today is not bold, one from yesterday
    // is if the rule asks for it.
    style.bold = rules.boldPastPending && !finished && fechaInicio.isValid() && fechaInicio < today;
    return style;
}

} // namespace talvo
