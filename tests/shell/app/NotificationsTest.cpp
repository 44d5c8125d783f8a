// The main window's notifications: de-duplication, the reminder, the CRM
// check through a stand-in, and the list window.
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/Notifications.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "shell/core/ShellServices.h"
#include "shell/ui/TfrmNotifications.h"
#include "tests/shell/app/ScriptedMainForm.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace talvo;

// The database, with its two companies and two users, is filled once and not reset between tests,
// so a test must leave those rows as they are. The settings file is new for each test. Most tests
// call the window's handlers directly and don't wait for its timers.
class NotificationsMainTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ShellServices::Replace(&TShellServices::passwordHashIterations, 1000, "PasswordHashIterations");
        s_db = new test::TestDatabase(QStringLiteral("shellnotices"));
        s_db->exec(QStringLiteral("UPDATE _Properties SET PasswordRequired = 0, PasswordStrengthPercentage = 0;"
                                  "DELETE FROM Usuarios; DELETE FROM Empresa;"
                                  "INSERT INTO Empresa (ID, Nombre) VALUES (1, 'UNO'), (2, 'DOS');"));
        // The Vendedor column decides the CRM test: Admin has the code V1, which the check
        // receives as its user, and ana has NULL, so her timer must stay off.
        s_db->exec(QStringLiteral(
            "INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo, Vendedor) VALUES "
            "(0, 'Administrador', 'Admin', '%1', 'Admin', 'V1'), (1, 'Ana', 'ana', '%2', 'Ventas', NULL)")
                       .arg(HashPassword(QStringLiteral("Admin#2026x")), HashPassword(QStringLiteral("Ana#2026x"))));
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
        ShellServices::Replace(&TShellServices::passwordHashIterations, 0, "PasswordHashIterations");
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        m_keyring = SetKeyringEnabled(false);
        TfwApplicationRegistry registry(InstallationKey());
        registry.WriteString(QStringLiteral("ServerName"), test::testServer().host);
        registry.WriteString(QStringLiteral("DabaBaseUserID"), test::testServer().user);
    }
    void TearDown() override
    {
        // The services outlast a single test, so a check installed by one test is taken out before
        // the next. It could hold references to locals of the finished test.
        ShellServices::Replace(&TShellServices::crmOverdueCheck, {}, "crmOverdueCheck");
        SetKeyringEnabled(m_keyring);
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    // Boxes shown during the start stay in m_messages. A test that compares the exact texts has to
    // clear them first, as the list window test does.
    void start(ScriptedMainForm &form, const QString &login, const QString &password)
    {
        form.FormCreate({s_db->name()});
        form.logins = {{login, password}};
        ASSERT_TRUE(form.StartUp()) << m_messages.texts().join(u'\n').toStdString();
    }
    // Lets queued results arrive, for at most a minute.
    static void waitFor(const std::function<bool()> &done)
    {
        // Runs the event loop while waiting, since a result queued to this thread can't arrive
        // while the thread is blocked. Running out of time reports nothing here: the caller's next
        // expectation fails instead.
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }
    // Walks the list's own data set from First to Eof, so it moves the current row.
    static QStringList texts(TdcNotifications *list)
    {
        QStringList out;
        dataset::DataSet *t = list->DataSet();
        // A table that isn't open counts as an empty list.
        if (!t->Active())
            return out;
        for (t->First(); !t->Eof(); t->Next())
            out << t->FieldByName(QStringLiteral("Text"))->AsString();
        return out;
    }

    static inline test::TestDatabase *s_db = nullptr;
    QTemporaryDir m_dir;
    bool m_keyring = false;
    // A fixture member, so it outlives the form that each test creates locally.
    TfwScriptedMessages m_messages;
};

TEST_F(NotificationsMainTest, SameNoticeStoredOnceWhilePendingAndAgainAfterClearing)
{
    ScriptedMainForm form;
    start(form, QStringLiteral("Admin"), QStringLiteral("Admin#2026x"));
    EXPECT_FALSE(form.NotificationPending());
    // One company in the result gives the text without a company number. The CRM test below
    // returns two and gets one numbered notice for each.
    const TCRMCheckResult due {TCRMCheckResult::Due, {1}, {}};
    form.CRMCheckDone(due);
    form.CRMCheckDone(due);
    EXPECT_EQ(texts(form.Notifications()), QStringList {QStringLiteral("Hay Actividades Pendientes")});
    EXPECT_TRUE(form.NotificationPending());
    EXPECT_EQ(form.NoticePanelText(), NotificationPendingPanelText());
    EXPECT_TRUE(form.ReminderTimer()->isActive());
    // Clearing the pending state does everything at once: it empties the list, stops the reminder
    // and blanks the panel.
    form.SetNotificationPending(false);
    EXPECT_TRUE(texts(form.Notifications()).isEmpty());
    EXPECT_FALSE(form.ReminderTimer()->isActive());
    EXPECT_TRUE(form.NoticePanelText().isEmpty());
    // The same result as before is stored again, because duplicates are sought among the pending
    // notices only.
    form.CRMCheckDone(due);
    EXPECT_EQ(texts(form.Notifications()).size(), 1);
    form.Shutdown();
}

// Code without the main window reaches the list through the shell's seam,
// as long as the window lives.
TEST_F(NotificationsMainTest, AreasAddNotificationsThroughTheShell)
{
    {
        ScriptedMainForm form;
        start(form, QStringLiteral("Admin"), QStringLiteral("Admin#2026x"));
        // The free function, not the form's method of the same name. The notice must still end up
        // in the form's list.
        AddNotification(QStringLiteral("Aviso"), QStringLiteral("desde un área"), 2, QString(), false, true);
        EXPECT_EQ(texts(form.Notifications()), QStringList {QStringLiteral("desde un área")});
        EXPECT_TRUE(form.NotificationPending());
        form.Shutdown();
    }
    // The form is destroyed by now, so the call has no window to reach and must still return
    // without throwing.
    EXPECT_NO_THROW(AddNotification(QStringLiteral("Aviso"), QStringLiteral("sin ventana"), 1, QString(), false, true));
}

TEST_F(NotificationsMainTest, ReminderFirstTickWaitsTwoHoursThenOnlyABalloon)
{
    ScriptedMainForm form;
    start(form, QStringLiteral("Admin"), QStringLiteral("Admin#2026x"));
    // Called by hand in place of the first timeout. With nothing pending the timer stays stopped,
    // but its interval becomes 2 x 60 x 60 x 1000 = 7200000 ms.
    form.ReminderTimerTick();
    EXPECT_FALSE(form.ReminderTimer()->isActive());
    EXPECT_EQ(form.ReminderTimer()->interval(), 7200000);
    form.ReminderTimerTick(); // nothing pending: nothing at all
    EXPECT_FALSE(form.NotificationPending());
    form.AddNotification(QStringLiteral("CRM"), QStringLiteral("uno"), 1, QString(), false, true);
    // With a notice pending, the tick must not store another row: the list still holds "uno"
    // alone.
    form.ReminderTimerTick();
    EXPECT_EQ(texts(form.Notifications()), QStringList {QStringLiteral("uno")});
    form.Shutdown();
}

TEST_F(NotificationsMainTest, CRMTimerOnlyForUsersWithACodeAndChecksReportInTheInterfaceThread)
{
    {
        ScriptedMainForm form;
        start(form, QStringLiteral("ana"), QStringLiteral("Ana#2026x"));
        EXPECT_FALSE(form.CRMTimer()->isActive());
        form.Shutdown();
    }
    // Atomic because the check writes it from its own thread while the test reads it here.
    std::atomic<bool> offThread {false};
    QThread *const gui = QThread::currentThread();
    // Captures offThread and gui by reference, so both must outlive the check.
    ShellServices::Replace(
        &TShellServices::crmOverdueCheck,
        [&](const TfwSessionValues &session, const QString &user) -> TCRMCheckResult {
            offThread = QThread::currentThread() != gui;
            // Wrong arguments make the check throw. That would give one error notice in place of
            // two company notices, and the wait for a count of 2 would run out.
            if (user != QLatin1String("V1") || session.DBName.isEmpty())
                throw std::runtime_error("sin datos");
            return {TCRMCheckResult::Due, {1, 2}, {}};
        },
        "crmOverdueCheck");
    ScriptedMainForm form;
    start(form, QStringLiteral("Admin"), QStringLiteral("Admin#2026x"));
    EXPECT_TRUE(form.CRMTimer()->isActive());
    EXPECT_EQ(form.CRMTimer()->interval(), 10000);
    // Stands for the first timeout, due after 10 seconds. The tick starts the check and lengthens
    // the interval to 300000 ms, five minutes.
    form.CRMTimerTick();
    EXPECT_EQ(form.CRMTimer()->interval(), 300000);
    // The tick returns before the result is in, so the list is read only after both notices have
    // arrived.
    waitFor([&] { return form.Notifications()->Count() == 2; });
    EXPECT_TRUE(offThread);
    EXPECT_EQ(texts(form.Notifications()),
        QStringList({QStringLiteral("Hay Actividades Pendientes en Empresa: 1"),
            QStringLiteral("Hay Actividades Pendientes en Empresa: 2")}));

    // Replaced only once the first check has delivered, so the two results can't mix.
    ShellServices::Replace(
        &TShellServices::crmOverdueCheck,
        [](const TfwSessionValues &, const QString &) -> TCRMCheckResult {
            throw std::runtime_error("servidor caído");
        },
        "crmOverdueCheck");
    form.StartCRMCheck();
    // The two company notices are still pending, so the error is the third row, index 2. The
    // exception's text becomes the notice's text.
    waitFor([&] { return form.Notifications()->Count() == 3; });
    EXPECT_EQ(texts(form.Notifications()).value(2), QStringLiteral("servidor caído"));
    form.WaitForChecks();
    form.Shutdown();
}

TEST_F(NotificationsMainTest, ListKeepsANoticeOfAnotherCompany)
{
    ScriptedMainForm form;
    start(form, QStringLiteral("Admin"), QStringLiteral("Admin#2026x"));
    // The notice belongs to company 2 and names a window to open. The session is in another
    // company, so the double click must explain this and not open the window.
    form.AddNotification(
        QStringLiteral("CRM"), QStringLiteral("otra empresa"), 2, QStringLiteral("TkvCRM020"), false, true);
    form.ShowNotifications();
    QMdiSubWindow *active = form.mdiArea()->activeSubWindow();
    ASSERT_TRUE(active);
    auto *list = qobject_cast<TfrmNotifications *>(active->widget());
    ASSERT_TRUE(list);
    // Removes the boxes of the start, so the comparison below sees only what the double click
    // showed.
    m_messages.messages.clear();
    list->GridDblClick();
    EXPECT_EQ(m_messages.texts(), QStringList {OtherCompanyNotificationText(2)});
    // Refusing to open the notice must not use it up.
    EXPECT_EQ(form.Notifications()->Count(), 1);
    // Shown again while it is the active window: no second list.
    form.ShowNotifications();
    // The list is one of these two child windows, so a second list would make three.
    EXPECT_EQ(form.mdiArea()->subWindowList().size(), 2);
    list->ClearAll();
    // Lets events queued by the clearing run before the form's pending state is read.
    QApplication::processEvents();
    EXPECT_FALSE(form.NotificationPending());
    form.Shutdown();
}

} // namespace
