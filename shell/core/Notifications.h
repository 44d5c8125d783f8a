#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "framework/data/fwSession.h"
#include "framework/forms/data/fwMemData.h"
#include "shell/core/ShellServices.h"

// Notifications of the main window: the in-memory list, and the CRM area's
// overdue-activity check that feeds it from a background thread.
namespace talvo {

// The notifications shown since the last login, kept in memory only.
class TdcNotifications : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

    // Same title and text (any case) and, unless `company` is 0, the same company.
    bool Find(const QString &title, const QString &text, int company) const;
    void Append(const QString &title, const QString &text, int company, const QString &module);
    void EmptyTable();
    int Count() const;

protected:
    void CreateFields() override;
};

// What one overdue-activity check found.
struct TCRMCheckResult {
    enum Kind { NothingDue = 0, Due = 1, Failed = 2 };
    Kind Outcome = NothingDue;
    QList<int> Companies; // Due: in the order found
    QString ErrorMessage; // Failed
};

// The CRM area's check: runs on a background thread, opens its own
// connection from the copied session values (the password as a connect
// option, with connect and statement time-outs) and reads the activities of
// the CRM user that are due. Exceptions count as a failed check.
// Filled by the customers area in the shell's services (crmOverdueCheck,
// TCRMOverdueCheck).
TCRMOverdueCheck CRMOverdueCheck();

// How code below the main window adds a notification (balloon, pending
// sign and, when `store` is on, a row of the list that opens `module` on
// `company`): the main window puts the sink in the shell's services
// (notificationSink) when it starts; without one nothing is shown.
void AddNotification(
    const QString &title, const QString &text, int company, const QString &module, bool force, bool store);

struct TNotice {
    QString title;
    QString text;
    int company = 0;
    QString module;
    bool operator==(const TNotice &) const = default;
};

// The notices a check result gives: one per due company ("Hay Actividades
// Pendientes", with " en Empresa: " and the number unless only the open
// company is due), or one "Error" notice.
QList<TNotice> CRMCheckNotices(const TCRMCheckResult &result, int openCompany);

QString PendingNotificationsText();
QString NotificationPendingPanelText();
QString OtherCompanyNotificationText(int company);

} // namespace talvo
