#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

#include "shell/core/Notifications.h"

// Queries over the CRM activities: the calendar's per-day counts and the
// background check of a salesman's overdue activities.
namespace talvo {

class TfwConnection;
class TfwQuery;
struct TfwSessionValues;

// A salesman's (and route's) activities counted by day, type and state from
// a first day on, cached: later days of the range are served from the same
// rows. Whoever changes salesman or route calls Reset first.
class TqpBuscarActividadesDia : public QObject {
    Q_OBJECT
public:
    // A null connection: one of its own.
    TqpBuscarActividadesDia(QObject *owner, TfwConnection *connection, int company);

    // The rows of `dia` and every later day; nothing when `dia` is after the
    // cached first day.
    void Select(const QString &vendedor, const QString &ruta, const QDateTime &dia);
    // "n: TIPO" per pending type of `dia`, lines joined by CR LF.
    QString PendingText(const QDateTime &dia);
    // "1: Finalizada" or "n: Finalizadas" for the types with finished
    // activities on `dia`; empty when none.
    QString FinishedText(const QDateTime &dia);
    void Reset();

    TfwQuery *Query() const { return m_query; }
    QDateTime FirstDay() const { return m_firstDay; }

private:
    int m_company = 0;
    // Calls `row(tipo, estado, contador)` for each row of `dia`.
    void scanDay(const QDateTime &dia, const std::function<void(const QString &, int, int)> &row);

    TfwQuery *m_query = nullptr;
    QDateTime m_firstDay;
};

// One overdue check for `vendedor` at `now`: on a connection of its own made
// from `session`, over every company; an activity is due from 5 minutes
// before its start (an impossible start hour counts as 00:00). A failure is
// the Failed outcome with its message.
TCRMCheckResult CheckOverdueActivities(const TfwSessionValues &session, const QString &vendedor, const QDateTime &now);

// Makes CheckOverdueActivities the shell's overdue check, at the time
// `clock` gives (the current time without one).
void InstallCRMOverdueCheck(std::function<QDateTime()> clock = {});

} // namespace talvo
