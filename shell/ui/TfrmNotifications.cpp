/*
 * Lists pending notifications in a grid and opens the module a notification points to on a double
 * click. The window works directly on the table of the TdcNotifications object it receives, so a
 * row deleted here is gone for the object's other users too. When the list is cleared or its last
 * row is used, it closes and emits pendingCleared.
 */
#include "shell/ui/TfrmNotifications.h"

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/Notifications.h"

namespace talvo {

TfrmNotifications::TfrmNotifications(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TfrmNotifications::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Notificaciones"));
    SetDefaultColumns(QStringLiteral("Title;Text;"));
    // A master of another type casts to null and the grid stays without a table until
    // SetNotifications is called.
    if (auto *notifications = qobject_cast<TdcNotifications *>(Link()->Master.data()))
        SetNotifications(notifications);
    if (TfwDBGrid *grid = Grid()) {
        grid->SetReadOnly(true);
        grid->setStyleSheet(QStringLiteral("QTableView { background: #E9E9E9; } QHeaderView::section { background: "
                                           "#DDDDDD; }"));
    }
    QMenu *menu = AddMenu(QStringLiteral("Notificaciones"));
    AddAction(QStringLiteral("Borrar Todas"), menu, 0, -1, QStringLiteral("actClearAll"), QString(),
        [this](QAction *) { ClearAll(); });
}

// Null is accepted and detaches both the form and the grid from their table.
void TfrmNotifications::SetNotifications(TdcNotifications *notifications)
{
    m_notifications = notifications;
    dataset::DataSet *table = notifications ? notifications->DataSet() : nullptr;
    if (table && !table->Active())
        table->Open();
    SetMainDataSet(table);
    SetGridDataSet(table);
}

void TfrmNotifications::ClearAll()
{
    CloseModule();
    emit pendingCleared();
}

void TfrmNotifications::GridDblClick()
{
    dataset::DataSet *table = m_notifications ? m_notifications->DataSet() : nullptr;
    if (!table || !table->Active() || table->Eof())
        return;
    const QString module = table->FieldByName(QStringLiteral("Module"))->AsString();
    if (module.isEmpty())
        return;
    const int company = table->FieldByName(QStringLiteral("Company"))->AsInteger();
    // Company 0 marks a notification valid in every company. One for company 3 opened while
    // working in company 1 just shows the message and keeps its row.
    if (company != 0 && company != Session().Values().CurrentCompany) {
        ShowInformation(OtherCompanyNotificationText(company));
        return;
    }
    // The opener's own errors leave the notice where it was.
    OpenModule(module);
    // Deleted only after OpenModule has returned, so an exception thrown there skips this line.
    table->Delete();
    if (table->RecordCount() == 0) {
        CloseModule();
        emit pendingCleared();
    }
}

void TfrmNotifications::ExecuteCommand(int code)
{
    // The main window's record navigation means nothing here.
    if (code >= 7 && code <= 10)
        return;
    TfwModuleFormGrid::ExecuteCommand(code);
}

} // namespace talvo
