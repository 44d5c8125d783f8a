#pragma once

#include <QColor>
#include <QDate>
#include <QString>

// What the CRM's planning windows decide without a screen: whose activities
// a user may look at, what a calendar day cell shows, the day list's
// caption and filters and how an activity row is drawn.
namespace talvo {

class TqpBuscarActividadesDia;
struct UserSessionRights;

// A user kept to the own activities and that salesman code.
struct TCRMSalesmanRule {
    bool restricted = false;
    QString salesman = {};
};
TCRMSalesmanRule CRMSalesmanRule(const UserSessionRights &rights);
// Refuses (EStop) a salesman other than the user's own, case aside, for a
// restricted user.
void CheckCRMSalesman(const TCRMSalesmanRule &rule, const QString &value);

// One calendar day: its background (invalid: the calendar's own), the
// colour of its number (invalid: the calendar's own) and its two texts.
struct TCRMDayCell {
    QColor background = {};
    QColor dayNumber = {};
    QString pending = {};
    QString finished = {};
};
TCRMDayCell CRMDayCell(
    TqpBuscarActividadesDia &days, const QString &vendedor, const QString &ruta, const QDate &date, const QDate &today);

// The day list: its caption and the filter texts of type (empty: every
// type), day and salesman.
QString CRMDayListCaption(const QDate &day, const QString &salesman);
QString CRMDayFilterText(const QDate &day);

// How an activity row is drawn: grey when finished (where asked for), else
// red with high priority; bold when pending from before today (where asked
// for).
struct TCRMRowStyle {
    QColor color = {}; // invalid: the grid's own
    bool bold = false;
};
struct TCRMRowStyleRules {
    bool greyFinished = true;
    bool boldPastPending = false;
};
TCRMRowStyle CRMActivityRowStyle(
    int estado, int prioridad, const QDate &fechaInicio, const QDate &today, const TCRMRowStyleRules &rules);

} // namespace talvo
