/*
 * Counts the CRM activities of a salesman or route per day for a calendar, and checks in the
 * background which companies have a pending activity falling due. The calendar side runs one
 * grouped query from a first day onward. The two text methods then walk those rows without asking
 * the server again, so Select has to come before them. The overdue check shares nothing with that
 * query: it opens a connection of its own, reports errors in its result instead of throwing, and
 * is handed to the shell as a replaceable service.
 */
#include "customers/qmCRM.h"

#include <memory>

#include "accounting/LedgerQueries.h"
#include "customers/dmCRM.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSession.h"
#include "shell/core/ShellServices.h"

namespace talvo {

namespace {

// A check that cannot reach the server gives up in time for the next tick.
constexpr int kCheckConnectSeconds = 15;
constexpr int kCheckStatementSeconds = 60;

} // namespace

// ---- TqpBuscarActividadesDia

TqpBuscarActividadesDia::TqpBuscarActividadesDia(QObject *owner, TfwConnection *connection, int company)
    : QObject(owner)
    , m_company(company)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(ledger::QueryConnection(this, connection));
}

// The query has no upper date limit, so rows loaded from the 1st also answer for the 2nd or the
// 20th. Moving to an earlier day, or asking for the first day again, runs the query anew. The
// cache test looks at the day alone, not at salesman or route.
void TqpBuscarActividadesDia::Select(const QString &vendedor, const QString &ruta, const QDateTime &dia)
{
    if (m_firstDay.isValid() && dia > m_firstDay)
        return;
    m_query->Close();
    // A blank salesman or route drops its condition, so the counts then cover every salesman or
    // every route.
    const bool bySalesman = !vendedor.trimmed().isEmpty();
    const bool byRoute = !ruta.trimmed().isEmpty();
    QStringList lines {QStringLiteral("SELECT FechaInicio, Tipo, Estado, Contador=Count(*)"),
        QStringLiteral("FROM CRMActividades"), QStringLiteral("WHERE"),
        QStringLiteral("      Empresa = :PARAM_EMPRESA AND FechaInicio >= :PARAM_DIA")};
    if (bySalesman)
        lines << QStringLiteral("      AND Vendedor = :PARAM_VENDEDOR");
    if (byRoute)
        lines << QStringLiteral("      AND ClienteRuta = :PARAM_RUTA");
    lines << QStringLiteral("GROUP BY FechaInicio, Tipo, Estado")
          << QStringLiteral("ORDER BY FechaInicio, Tipo, Estado");
    m_query->SetSQLText(lines.join(u'\n'));
    m_query->Prepare();
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_company);
    m_query->ParamByName(QStringLiteral("PARAM_DIA"))->setValue(dia);
    // Bound under the same conditions that put the placeholders into the SQL, since a parameter
    // missing from the text cannot be set.
    if (bySalesman)
        m_query->ParamByName(QStringLiteral("PARAM_VENDEDOR"))->setValue(vendedor);
    if (byRoute)
        m_query->ParamByName(QStringLiteral("PARAM_RUTA"))->setValue(ruta);
    ledger::OpenOrRequery(*m_query);
    // Remembered after the query has opened, so that a first load that throws does not count as
    // cached.
    m_firstDay = dia;
}

// Rewinds the query on each call, so days may be read in any order, but the query's current row
// moves. A row belongs to `dia` only when its FechaInicio equals it exactly, time part included.
void TqpBuscarActividadesDia::scanDay(const QDateTime &dia, const std::function<void(const QString &, int, int)> &row)
{
    if (!m_query->Active())
        return;
    const dataset::Field *fecha = m_query->FieldByName(QStringLiteral("FechaInicio"));
    const dataset::Field *tipo = m_query->FieldByName(QStringLiteral("Tipo"));
    const dataset::Field *estado = m_query->FieldByName(QStringLiteral("Estado"));
    const dataset::Field *contador = m_query->FieldByName(QStringLiteral("Contador"));
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
        const QDateTime day = fecha->AsDateTime();
        if (day < dia)
            continue;
        // The rows are sorted by FechaInicio, so the first later day ends the scan. Without that
        // ORDER BY, matching rows further on would be lost.
        if (day > dia)
            break;
        row(tipo->AsString(), estado->AsInteger(), contador->AsInteger());
    }
}

// The grouping yields one row per type and state within a day, so a type appears on one line at
// most: three pending activities of type X give "3: X".
QString TqpBuscarActividadesDia::PendingText(const QDateTime &dia)
{
    QStringList lines;
    scanDay(dia, [&lines](const QString &tipo, int estado, int contador) {
        if (estado == kActividadPendiente)
            lines << QString::number(contador) + QStringLiteral(": ") + tipo;
    });
    return lines.join(QStringLiteral("\r\n"));
}

QString TqpBuscarActividadesDia::FinishedText(const QDateTime &dia)
{
    // The types with finished activities, not the activities.
    int types = 0;
    // The row's count is ignored: five finished activities of one type and one of another give "2:
    // Finalizadas".
    scanDay(dia, [&types](const QString &, int estado, int) {
        if (estado == kActividadFinalizada)
            ++types;
    });
    if (types == 0)
        return QString();
    return types == 1 ? QStringLiteral("1: Finalizada") : QString::number(types) + QStringLiteral(": Finalizadas");
}

// An invalid first day makes the next Select run whatever its day; until then the closed query
// makes both texts empty.
void TqpBuscarActividadesDia::Reset()
{
    m_firstDay = QDateTime();
    m_query->Close();
}

// ---- the overdue check

TCRMCheckResult CheckOverdueActivities(const TfwSessionValues &session, const QString &vendedor, const QDateTime &now)
{
    TCRMCheckResult result;
    try {
        // The copy carries the password; the connection hands it to the
        // server only when it connects, and it is never part of a message.
        TfwConnection connection(session);
        connection.SetConnectionTimeout(kCheckConnectSeconds);
        connection.SetCommandTimeout(kCheckStatementSeconds);
        // Declared after the connection, and therefore destroyed before it, also when an exception
        // leaves the block.
        TfwQuery query;
        query.SetDBConnection(&connection);
        query.SetCursorType(1);
        // The two minimums are named: unnamed, the server calls both "min".
        query.SetSQLText(
            QStringLiteral("SELECT  Empresa, FechaInicio=Min(FechaInicio), HoraInicio=Min(HoraInicio) FROM "
                           "CRMActividades WHERE Estado = 0 AND Vendedor = :PARAM_VENDEDOR AND FechaInicio "
                           "<= :PARAM_DIA GROUP BY Empresa"));
        query.ParamByName(QStringLiteral("PARAM_VENDEDOR"))->setValue(vendedor);
        // Today's midnight lets through activities starting today or earlier; the time of day is
        // compared in the loop below.
        query.ParamByName(QStringLiteral("PARAM_DIA"))->setValue(QDateTime(now.date(), QTime(0, 0)));
        connection.Open();
        query.Open();
        for (query.First(); !query.Eof(); query.Next()) {
            // Read by position, so the order of the SELECT list matters: company, day, hour.
            const QList<dataset::Field *> &fields = query.Fields();
            const QDateTime due = DateAtHHMM(fields.at(1)->AsDateTime(), fields.at(2)->AsInteger());
            // With a start of 10:00 the company is listed from 09:55 on. There is one row per
            // company, so none is listed twice.
            if (now >= due.addSecs(-5 * 60)) {
                result.Outcome = TCRMCheckResult::Due;
                result.Companies << fields.at(0)->AsInteger();
            }
        }
        query.Close();
    } catch (const std::exception &e) {
        // Drops companies gathered before the error, so a failed check never carries a partial
        // list.
        result = {};
        result.Outcome = TCRMCheckResult::Failed;
        result.ErrorMessage = QString::fromUtf8(e.what());
    }
    return result;
}

void InstallCRMOverdueCheck(std::function<QDateTime()> clock)
{
    ShellServices::Replace(
        &TShellServices::crmOverdueCheck,
        [clock](const TfwSessionValues &session, const QString &crmUser) {
            // The clock is asked at every check, not once at installation; an empty one falls back
            // to the system time.
            return CheckOverdueActivities(session, crmUser, clock ? clock() : QDateTime::currentDateTime());
        },
        "crmOverdueCheck");
}

} // namespace talvo
