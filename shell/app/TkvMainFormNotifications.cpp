// Notifications of the main window: the tray sign and balloon, the status-bar
// sign, the list window, the two-hour reminder and the CRM overdue check.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>

#include "framework/forms/core/fwErrors.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/app/TkvMainForm.h"
#include "shell/core/Notifications.h"
#include "shell/core/SessionState.h"
#include "shell/core/ShellServices.h"
#include "shell/ui/TfrmNotifications.h"

using namespace talvo;

namespace {

// The notification sign: a filled red disc with an exclamation mark.
QPixmap notificationSign()
{
    QPixmap sign(16, 16);
    sign.fill(Qt::transparent);
    QPainter p(&sign);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xCC, 0x22, 0x22));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    // NoPen, which leaves the disc without an outline, would also leave the text undrawn, so a pen
    // is set again.
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("!"));
    return sign;
}

} // namespace

// Creates the tray icon and timers that the other notification methods use without a null check,
// so it has to run before them. The icon stays hidden until a notice is pending.
void TkvMainForm::CreateNotifications()
{
    m_notifications = TfwMemoryDataComponent::Create<TdcNotifications>(this, QStringLiteral("Notifications"));
    m_tray = new QSystemTrayIcon(QIcon(notificationSign()), this);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this] { ShowNotifications(); });
    connect(m_tray, &QSystemTrayIcon::messageClicked, this, [this] { ShowNotifications(); });
    m_reminderTimer = new QTimer(this);
    m_reminderTimer->setInterval(5000);
    connect(m_reminderTimer, &QTimer::timeout, this, [this] { ReminderTimerTick(); });
    m_crmTimer = new QTimer(this);
    connect(m_crmTimer, &QTimer::timeout, this, [this] { CRMTimerTick(); });
    statusBar()->installEventFilter(this);
    // The sink is kept outside the window, so it holds a QPointer: a call that comes after the
    // window is gone does nothing.
    ShellServices::Replace(
        &TShellServices::notificationSink,
        [self = QPointer<TkvMainForm>(this)](
            const QString &title, const QString &text, int company, const QString &module, bool force, bool store) {
            if (self)
                self->AddNotification(title, text, company, module, force, store);
        },
        "notificationSink");
}

bool TkvMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == statusBar() && event->type() == QEvent::MouseButtonDblClick) {
        // Qt does not support exceptions leaving an event handler, so a failure to open the list
        // is reported here. The double-click counts as handled either way.
        try {
            ShowNotifications();
        } catch (...) {
            HandleApplicationException();
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TkvMainForm::AddNotification(
    const QString &title, const QString &text, int company, const QString &module, bool force, bool store)
{
    // The CRM check can bring the same notice on each run; while it is still listed, no second
    // balloon appears. Title, text and company decide, the module does not. Forced and unstored
    // notices skip this test.
    if (m_notificationPending && !force && store && m_notifications->Find(title, text, company))
        return;
    m_tray->setToolTip(text);
    // Goes before the balloon because Qt shows no message for a hidden tray icon.
    SetNotificationPending(true);
    m_tray->showMessage(title, text, m_tray->icon(), 10000);
    if (store)
        m_notifications->Append(title, text, company, module);
}

void TkvMainForm::SetNotificationPending(bool pending)
{
    if (pending) {
        // Starting a running timer again would restart its countdown, so later notices must not
        // push the reminder back.
        if (!m_notificationPending)
            m_reminderTimer->start();
        m_notificationPending = true;
        m_tray->show();
        m_noticeText = NotificationPendingPanelText();
        m_noticePanel->setPixmap(notificationSign());
        m_noticePanel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        m_noticePanel->setToolTip(m_noticeText);
        return;
    }
    m_notificationPending = false;
    // The stored notices go with the sign, so the same notice can be added and shown again later.
    m_notifications->EmptyTable();
    m_reminderTimer->stop();
    m_tray->hide();
    m_noticeText.clear();
    m_noticePanel->clear();
    m_noticePanel->setToolTip(QString());
}

void TkvMainForm::ShowNotifications()
{
    if (QMdiSubWindow *active = m_mdi->activeSubWindow())
        if (qobject_cast<TfrmNotifications *>(active->widget()))
            return;
    auto *list = qobject_cast<TfrmNotifications *>(CreateModule(QStringLiteral("TfrmNotifications"), m_notifications));
    if (!list)
        return;
    connect(list, &TfrmNotifications::pendingCleared, this, [this] { SetNotificationPending(false); });
    list->ShowModule();
}

void TkvMainForm::ReminderTimerTick()
{
    if (m_reminderTag == 0) {
        m_reminderTimer->stop();
        m_reminderTag = 1;
        m_reminderTimer->setInterval(7200000);
        return;
    }
    // Not stored, so the reminder adds no row to the list.
    if (m_notificationPending)
        AddNotification(QString(), PendingNotificationsText(), 0, QString(), true, false);
}

// Each call starts the cycle afresh: 10 seconds to the first check, then five minutes between
// checks. Without a CRM user the timer is stopped.
void TkvMainForm::StartCRMTimer()
{
    if (State().UserRights().crmUser.trimmed().isEmpty()) {
        m_crmTimer->stop();
        return;
    }
    m_crmTag = 1;
    m_crmTimer->setInterval(10000);
    m_crmTimer->start();
}

void TkvMainForm::CRMTimerTick()
{
    StartCRMCheck();
    if (m_crmTag == 1) {
        m_crmTimer->setInterval(300000);
        m_crmTag = 2;
    }
}

void TkvMainForm::StartCRMCheck()
{
    const TCRMOverdueCheck check = CRMOverdueCheck();
    if (!check)
        return;
    // The thread gets copies only and reports back through the event loop.
    const TfwSessionValues session = State().BackgroundCopy();
    const QString crmUser = State().UserRights().crmUser.trimmed();
    QThread *thread = QThread::create([this, check, session, crmUser] {
        TCRMCheckResult result;
        try {
            result = check(session, crmUser);
        } catch (const std::exception &e) {
            result.Outcome = TCRMCheckResult::Failed;
            result.ErrorMessage = QString::fromUtf8(e.what());
        }
        // Queued to the window's thread, the only one that may touch widgets. The thread uses the
        // window itself, so the window has to outlive it.
        QMetaObject::invokeMethod(
            this, [this, result] { CRMCheckDone(result); }, Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // Finished threads delete themselves, which turns their QPointers null; those entries are
    // dropped here.
    m_checks.removeAll(nullptr);
    m_checks.append(thread);
    thread->start();
}

void TkvMainForm::CRMCheckDone(const TCRMCheckResult &result)
{
    // The company is the one open when the result arrives, which may differ from the one at the
    // start of the check.
    for (const TNotice &notice : CRMCheckNotices(result, Session().Values().CurrentCompany))
        AddNotification(notice.title, notice.text, notice.company, notice.module, false, true);
}

// Blocks until the running checks end; call it before the window is destroyed.
void TkvMainForm::WaitForChecks()
{
    // Each check has its own connect and statement time-outs.
    for (const QPointer<QThread> &thread : std::as_const(m_checks))
        if (thread)
            thread->wait();
    m_checks.clear();
}
