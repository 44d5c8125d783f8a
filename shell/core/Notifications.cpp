/*
 * Keeps the notification list in an in-memory table, passes new notifications to the sink the
 * shell has registered, and turns the outcome of a CRM check into notices. These parts do not call
 * one another: AddNotification leaves the list alone, and Append adds a row without looking for an
 * equal one, so a caller that wants no duplicates asks Find first. Find, Count and EmptyTable
 * accept a table that is not open, while Append opens it.
 */
#include "shell/core/Notifications.h"

#include <QDateTime>

#include "platform/dataset/core/DataSet.h"
#include "shell/core/ShellServices.h"

namespace talvo {

void AddNotification(
    const QString &title, const QString &text, int company, const QString &module, bool force, bool store)
{
    if (const TNotificationSink sink = ShellServices::Get(&TShellServices::notificationSink))
        sink(title, text, company, module, force, store);
}

void TdcNotifications::CreateFields()
{
    // Find and Append look the fields up by these names, so a rename must be made there too; the
    // labels are only what the user reads.
    AddDateTimeField(QStringLiteral("Date"))->setDisplayLabel(QStringLiteral("Fecha"));
    AddStringField(QStringLiteral("Title"), 50)->setDisplayLabel(QStringLiteral("Tipo"));
    AddStringField(QStringLiteral("Text"), 100)->setDisplayLabel(QStringLiteral("Notificación"));
    AddIntegerField(QStringLiteral("Company"))->setDisplayLabel(QStringLiteral("Empresa"));
    AddStringField(QStringLiteral("Module"), 50)->setDisplayLabel(QStringLiteral("Módulo"));
    // These are display widths, apart from the field sizes: Text holds 100 characters but is shown
    // 50 wide. Company is not listed and keeps its default.
    const std::pair<const char *, int> widths[] = {{"Date", 20}, {"Title", 10}, {"Text", 50}, {"Module", 10}};
    for (const auto &[name, width] : widths)
        DataSet()->FieldByName(QLatin1String(name))->setDisplayWidth(width);
}

bool TdcNotifications::Find(const QString &title, const QString &text, int company) const
{
    dataset::DataSet *table = DataSet();
    if (!table || !table->Active())
        return false;
    // The scan moves the table's own cursor, so the current row is remembered and restored for
    // whoever else is using the table.
    const auto bookmark = table->RecNo();
    bool found = false;
    // Next still runs after a match before the loop ends: a hit in row 2 leaves the cursor past
    // it, so the cursor does not tell where the match was.
    for (table->First(); !table->Eof() && !found; table->Next()) {
        // Only the company searched for acts as a wildcard when 0; a row stored with company 0 is
        // not found by a search for company 3.
        found = table->FieldByName(QStringLiteral("Title"))->AsString().compare(title, Qt::CaseInsensitive) == 0
            && table->FieldByName(QStringLiteral("Text"))->AsString().compare(text, Qt::CaseInsensitive) == 0
            && (company == 0 || table->FieldByName(QStringLiteral("Company"))->AsInteger() == company);
    }
    if (bookmark > 0)
        table->setRecNo(bookmark);
    return found;
}

void TdcNotifications::Append(const QString &title, const QString &text, int company, const QString &module)
{
    dataset::DataSet *table = DataSet();
    if (!table->Active())
        table->Open();
    table->Append();
    table->FieldByName(QStringLiteral("Date"))->setAsDateTime(QDateTime::currentDateTime());
    table->FieldByName(QStringLiteral("Title"))->setAsString(title);
    table->FieldByName(QStringLiteral("Text"))->setAsString(text);
    table->FieldByName(QStringLiteral("Company"))->setAsInteger(company);
    table->FieldByName(QStringLiteral("Module"))->setAsString(module);
    table->Post();
}

void TdcNotifications::EmptyTable()
{
    dataset::DataSet *table = DataSet();
    if (!table || !table->Active())
        return;
    // Deleting makes the following row current, so the loop needs no Next; with one it would skip
    // rows.
    table->First();
    while (!table->Eof())
        table->Delete();
}

int TdcNotifications::Count() const
{
    dataset::DataSet *table = DataSet();
    return table && table->Active() ? table->RecordCount() : 0;
}

TCRMOverdueCheck CRMOverdueCheck()
{
    return ShellServices::Get(&TShellServices::crmOverdueCheck);
}

QList<TNotice> CRMCheckNotices(const TCRMCheckResult &result, int openCompany)
{
    QList<TNotice> notices;
    if (result.Outcome == TCRMCheckResult::Failed) {
        // Company 0 and an empty module: an error belongs to no company and has no window to open.
        notices.append({QStringLiteral("Error"), result.ErrorMessage, 0, QString()});
    } else if (result.Outcome == TCRMCheckResult::Due) {
        // The whole list is compared. With company 3 open, {3} gives the short text, while {3, 5}
        // names the company in both notices, the open one included.
        const bool onlyOpen = result.Companies == QList<int> {openCompany};
        for (int company : result.Companies) {
            QString text = QStringLiteral("Hay Actividades Pendientes");
            if (!onlyOpen)
                text += QStringLiteral(" en Empresa: ") + QString::number(company);
            notices.append({QStringLiteral("CRM"), text, company, QStringLiteral("TkvCRM020")});
        }
    }
    return notices;
}

QString PendingNotificationsText()
{
    return QStringLiteral("Tiene Notificaciones Pendientes");
}

QString NotificationPendingPanelText()
{
    return QStringLiteral("Notificación Pdte.");
}

QString OtherCompanyNotificationText(int company)
{
    return QStringLiteral("Para abrir el modulo asociado a esta notificación debe primero cambiar a la empresa: ")
        + QString::number(company);
}

} // namespace talvo
