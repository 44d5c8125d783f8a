/*
 * Asks for a date and the kinds of audit entry to delete, then purges them. mfOnCreate lays out
 * the sheet with both kinds switched off and a default date; Execute reads the nodes back by the
 * same names. The purge runs only after the confirmation, a second one for recent dates, and the
 * password check have been passed in that order.
 */
#include "shell/admin/ui/TkvGN112.h"

#include <QPushButton>

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "shell/admin/AuditPurge.h"
#include "shell/core/dmUsuarios.h"
#include "shell/ui/TfrmAccessoAreaRestringida.h"

namespace talvo {

void TkvGN112::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Borrar Históricos de Auditorías"));
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("B O R R A R"));
    DataSheet()
        ->AddNode(QStringLiteral("Borrar Hasta Fecha"), QStringLiteral("FechaBorrado"), ntDate)
        ->SetValue(DefaultAuditPurgeDate(QDate::currentDate()));
    DataSheet()->AddNode(PurgeAccessesCaption(), QStringLiteral("AuditoriaAccesos"), ntBoolean)->SetValue(false);
    DataSheet()->AddNode(PurgeChangesCaption(), QStringLiteral("AuditoriaTablas"), ntBoolean)->SetValue(false);
}

void TkvGN112::Execute()
{
    const QDate date = DataSheet()->NodeByName(QStringLiteral("FechaBorrado"))->GetValue().toDate();
    const bool accesses = DataSheet()->NodeByName(QStringLiteral("AuditoriaAccesos"))->GetValue().toBool();
    const bool changes = DataSheet()->NodeByName(QStringLiteral("AuditoriaTablas"))->GetValue().toBool();
    // With neither kind chosen, or no valid date, the method returns without a message and the
    // window stays open.
    if ((!accesses && !changes) || !date.isValid())
        return;
    if (!ConfirmYesWarning(AuditPurgeQuestion(accesses, changes, date), QString(), 2))
        return;
    // Recent entries need a second yes: a date equal to the default is asked about once, a date
    // one day later twice.
    if (date > DefaultAuditPurgeDate(QDate::currentDate())
        && !ConfirmYesWarning(RecentAuditPurgeQuestion(date), QString(), 2))
        return;
    // The current user confirms the right with their password; cancelling ends the run silently.
    ConfirmRestrictedAreaAccess(UserLogin(Session().Connection(), Session().Values().CurrentUserId));
    // Reached only when the password step returns normally; if it throws, neither the purge nor
    // the closing message runs.
    RunAuditPurge(Session().Connection(), accesses, changes, date);
    ShowInformation(QStringLiteral("Borrado Finalizado"));
    CloseModule();
}

} // namespace talvo
