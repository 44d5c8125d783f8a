/*
 * Words the confirmation questions for deleting old audit entries and carries out the deletion.
 * RunAuditPurge asks nothing itself, so the caller must have put the questions before. It handles
 * the two groups one after the other, each with its own audit entry, so an error in the first
 * leaves the second untouched.
 */
#include "shell/admin/AuditPurge.h"

#include "framework/data/fwAudit.h"
#include "framework/data/fwSession.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/dmAudit.h"

namespace talvo {

// 2024-02-29 gives 2021-02-28, as addYears falls back to the last valid day of the month.
QDate DefaultAuditPurgeDate(const QDate &today)
{
    return today.addYears(-3);
}

QString PurgeAccessesCaption()
{
    return QStringLiteral("Borrar Histórico Accesos");
}

QString PurgeChangesCaption()
{
    return QStringLiteral("Borrar Histórico Cambios en Tablas");
}

QString AuditPurgeQuestion(bool accesses, bool changes, const QDate &date)
{
    QString text = QStringLiteral("ATENCIÓN: Confirma que desea:") + QString(41, u' ') + u'\n';
    if (accesses)
        text += QStringLiteral("\n   ·") + PurgeAccessesCaption();
    if (changes)
        text += QStringLiteral("\n   ·") + PurgeChangesCaption();
    return text + QStringLiteral("\n\nHasta la Fecha: ") + DateToStr(date);
}

QString RecentAuditPurgeQuestion(const QDate &date)
{
    return QStringLiteral("Es recomandable que al menos se conserven dos años de histórico de auditorias.\n\n"
                          "¿Confirma esta Fecha de BORRADO: ")
        + DateToStr(date) + QStringLiteral(" aunque esta, borre información más reciente?");
}

void RunAuditPurge(TfwConnection *connection, bool accesses, bool changes, const QDate &date)
{
    const QString until = QStringLiteral(" hasta la Fecha: ") + DateToStr(date);
    const qint16 user = qint16(Session().Values().CurrentUserId);
    // Without an audit writer no entry is made, yet the purge still runs. The `true` marks the
    // entry as locked, which keeps it out of this and later purges.
    auto record = [&](const QString &what) {
        if (TAuditComponent *audit = Session().AuditWriter())
            audit->WriteEntry(
                -1, user, true, what + until, QString(), QStringLiteral("Auditoría"), TAuditComponent::Delete);
    };
    if (accesses) {
        record(QStringLiteral("Borrado Histórico Auditoría Accesos"));
        PurgeAudit(connection, 1, date);
    }
    if (changes) {
        record(QStringLiteral("Borrado Histórico Auditoría de Cambios en Tablas"));
        PurgeAudit(connection, 0, date);
    }
}

} // namespace talvo
