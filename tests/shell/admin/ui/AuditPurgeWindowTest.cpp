// The purge window: nothing chosen does nothing, a later date than the
// default asks twice, "No" and a cancelled confirmation purge nothing.
#include "shell/admin/ui/TkvGN112.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwAudit.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/sql/SqlSession.h"
#include "shell/admin/AuditPurge.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/ShellServices.h"
#include "shell/core/dmAudit.h"
#include "shell/ui/ShellWindowServices.h"
#include "shell/ui/TfrmAccessoAreaRestringida.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace {

using namespace talvo;

// Each test starts with the same two audit entries and an open purge window. The restricted area
// dialog never runs: a function set in SetUp answers for it, as the member confirm says.
class AuditPurgeWindowTest : public test::DataConnectionTest<AuditPurgeWindowTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvGN112>(QStringLiteral("TkvGN112"), {TfwModuleAccess::Free, {}, {}});
        // This user becomes the current one in SetUp, and the login is expected to be filled in
        // when the confirmation dialog is reached.
        OpenDatabase(QStringLiteral("admin_gn112"),
            QStringLiteral("INSERT INTO Usuarios (ID, Nombre, Login, Grupo, AccesoAreasRestingidas) VALUES "
                           "(2, 'Ana', 'ana', 'ADMIN', 1)"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        DataConnectionTest::SetUp();
        // The two entries lie on either side of the default limit of three years: a change two
        // years old and an access five years old, both unlocked. The table is emptied first
        // because the database is shared by the suite.
        s_db->exec(QStringLiteral("DELETE FROM _Audit; INSERT INTO _Audit (Date, TableId, Action, Lock) VALUES "
                                  "(LOCALTIMESTAMP - interval '2 years', 0, 1, 0),"
                                  " (LOCALTIMESTAMP - interval '5 years', 1, 3, 0)"));
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        // The audit writer works on the fixture's own database connection, so what a purge records
        // about itself lands in the table that count() reads.
        m_session = std::make_unique<sql::SqlSession>(s_db->connection());
        CreateAuditComponent();
        Session().AuditWriter()->SetConnection(m_session.get());
        CurrentUserId = 2;
        ShellServices::Replace(
            &TShellServices::restrictedAreaRightReader, [] { return true; }, "restrictedAreaRightReader");
        m_previousRunner = ShellWindowServices::Replace(
            &TShellWindowServices::restrictedAreaDialogRunner,
            [this](TfrmAccessoAreaRestringida &dialog) {
                // Keeps the login the dialog proposes, then returns a result without showing
                // anything. Since this is captured, confirm is read at the moment of the call and
                // a test can change it after SetUp.
                confirmedLogin = dialog.UserEdit()->text();
                return confirm ? int(QDialog::Accepted) : int(QDialog::Rejected);
            },
            "restrictedAreaDialogRunner");
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
        m_window = static_cast<TkvGN112 *>(CreateModule(QStringLiteral("TkvGN112")));
        m_window->ShowModule();
        test::settle();
    }
    void TearDown() override
    {
        // The pointer is null if the window has already gone, and then there is nothing left to
        // close.
        if (m_window)
            m_window->CloseModule();
        test::CloseTestMainWindow(m_main);
        ShellWindowServices::Replace(
            &TShellWindowServices::restrictedAreaDialogRunner, m_previousRunner, "restrictedAreaDialogRunner");
        ShellServices::Replace(&TShellServices::restrictedAreaRightReader, {}, "restrictedAreaRightReader");
        // The audit component goes before m_session, which its writer uses and which lives until
        // the fixture is destroyed.
        FreeAuditComponent();
        CurrentUserId = 0;
        SessionConnection = m_previousSession;
        DataConnectionTest::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    void choose(const QDate &date, bool accesses, bool changes)
    {
        m_window->DataSheet()->NodeByName(QStringLiteral("FechaBorrado"))->SetValue(date);
        m_window->DataSheet()->NodeByName(QStringLiteral("AuditoriaAccesos"))->SetValue(accesses);
        m_window->DataSheet()->NodeByName(QStringLiteral("AuditoriaTablas"))->SetValue(changes);
    }
    // Returns -1 when the query gives no row, so a mistake in the condition can't pass for a count
    // of zero.
    int count(const QString &where)
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM _Audit WHERE ") + where);
        return q.next() ? q.value(0).toInt() : -1;
    }

    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    std::unique_ptr<sql::SqlSession> m_session;
    RestrictedAreaDialogRunner m_previousRunner;
    QMainWindow *m_main = nullptr;
    QPointer<TkvGN112> m_window;
    bool confirm = true;
    QString confirmedLogin;
};

TEST_F(AuditPurgeWindowTest, DefaultsToThreeYearsAgoWithNothingChosen)
{
    EXPECT_EQ(m_window->DataSheet()->NodeByName(QStringLiteral("FechaBorrado"))->GetValue().toDate(),
        QDate::currentDate().addYears(-3));
    // With neither kind of entry chosen, Execute must end before its first question, even though a
    // date is already filled in.
    m_window->Execute();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("TRUE")), 2);
}

TEST_F(AuditPurgeWindowTest, TheDefaultDateAsksOnceThenPurges)
{
    const QDate date = QDate::currentDate().addYears(-3);
    choose(date, true, false);
    // The answers are used in the order of the boxes: Yes to the question, then Enter for the
    // closing message.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    boxes.answer(TfwScriptedMessages::enter());
    m_window->Execute();
    EXPECT_EQ(
        boxes.texts(), (QStringList {AuditPurgeQuestion(true, false, date), QStringLiteral("Borrado Finalizado")}));
    EXPECT_EQ(confirmedLogin, QStringLiteral("ana"));
    EXPECT_EQ(count(QStringLiteral("TableId = 1")), 0);
    // The purge leaves a locked entry of its own for each kind chosen, here one. It isn't counted
    // under TableId 1, which is why the line above can expect zero.
    EXPECT_EQ(count(QStringLiteral("Lock = 1")), 1);
}

TEST_F(AuditPurgeWindowTest, ALaterDateAsksTwiceAndLockedEntriesSurvive)
{
    // Today is later than the default limit, so a second question follows, and both entries, two
    // and five years old, fall within the range. With both kinds chosen, two locked entries
    // remain.
    const QDate date = QDate::currentDate();
    choose(date, true, true);
    boxes.answer(
        {TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes), TfwScriptedMessages::enter()});
    m_window->Execute();
    EXPECT_EQ(boxes.texts(),
        (QStringList {AuditPurgeQuestion(true, true, date), RecentAuditPurgeQuestion(date),
            QStringLiteral("Borrado Finalizado")}));
    EXPECT_EQ(count(QStringLiteral("Lock = 0")), 0);
    EXPECT_EQ(count(QStringLiteral("Lock = 1 AND TableName = 'Auditoría'")), 2);
}

TEST_F(AuditPurgeWindowTest, NoOrACancelledConfirmationPurgesNothing)
{
    const QDate date = QDate::currentDate();
    choose(date, true, true);
    // The three attempts stop at different points: No to the second question, No to the first, and
    // at last a rejected dialog after two times Yes. A count of 2 each time also shows that no
    // entry about a purge was written.
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrNo)});
    m_window->Execute();
    EXPECT_EQ(count(QStringLiteral("TRUE")), 2);
    boxes.answer({TfwScriptedMessages::result(mrNo)});
    m_window->Execute();
    EXPECT_EQ(count(QStringLiteral("TRUE")), 2);
    confirm = false;
    boxes.answer({TfwScriptedMessages::result(mrYes), TfwScriptedMessages::result(mrYes)});
    // Rejecting the dialog ends Execute with an EAbort, whereas a No makes it return normally.
    EXPECT_THROW(m_window->Execute(), EAbort);
    EXPECT_EQ(count(QStringLiteral("TRUE")), 2);
}

} // namespace
