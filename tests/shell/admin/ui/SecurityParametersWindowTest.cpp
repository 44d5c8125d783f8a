// "Configuración General": a refused value keeps the window open with the
// value's text; an accepted change warns; no change, no warning.
#include "shell/admin/ui/TGN902.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "shell/admin/SecurityParameters.h"
#include "shell/core/dmUsuarios.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace {

using namespace talvo;

// Accepts the settings window without showing it and compares three places: the stored row, the
// session's values and the messages. The fixture stores a known number of attempts, reads the
// policy into the session and only then builds the window, since its sheet is filled from the
// session values. Changing that order would leave the sheet with the values of an earlier test.
class SecurityParametersWindowTest : public test::DataConnectionTest<SecurityParametersWindowTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("admin_gn902")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        s_db->exec(QStringLiteral("UPDATE _Properties SET MaxNumberLoginAttempts = 5"));
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        ReadSecurityPolicy(m_conn.get());
        m_window = new TGN902();
    }
    void TearDown() override
    {
        // Created with new and not through the module registry, so the fixture owns it.
        delete m_window;
        SessionConnection = m_previousSession;
        DataConnectionTest::TearDown();
    }
    void setAttempts(int attempts)
    {
        m_window->DataSheet()->NodeByName(QStringLiteral("MaxNumberLoginAttempts"))->SetValue(attempts);
    }
    int storedAttempts()
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT MaxNumberLoginAttempts FROM _Properties"));
        // A missing row gives -1, which cannot be mistaken for a permitted number of attempts.
        return q.next() ? q.value(0).toInt() : -1;
    }

    TfwScriptedMessages boxes;
    TfwConnection *m_previousSession = nullptr;
    TGN902 *m_window = nullptr;
};

TEST_F(SecurityParametersWindowTest, SheetShowsTheSessionValues)
{
    EXPECT_EQ(m_window->DataSheet()->NodeByName(QStringLiteral("MaxNumberLoginAttempts"))->AsInteger(), 5);
    // SetUp does not write this value; 80 is what the suite's database already holds.
    EXPECT_EQ(m_window->DataSheet()->NodeByName(QStringLiteral("PasswordStrengthPercentage"))->AsInteger(), 80);
    EXPECT_EQ(m_window->DataSheet()->NodeByName(QStringLiteral("MaxNumberLoginAttempts"))->GetCaption(),
        QStringLiteral("Nº Máximo de Intentos Fallidos"));
}

TEST_F(SecurityParametersWindowTest, TwoAttemptsAreRefusedTwelveAccepted)
{
    // 2 lies just under the lower limit of 3, and the 12 tried later is the upper limit itself, so
    // the range includes its ends.
    setAttempts(2);
    EXPECT_FALSE(m_window->Accept());
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("Nº Máximo de Intentos Fallidos: Los valores permitidos van de 3 a 12")});
    // The refused value must not reach the table, which still holds the 5 from SetUp.
    EXPECT_EQ(storedAttempts(), 5);
    boxes.messages.clear();
    setAttempts(12);
    EXPECT_TRUE(m_window->Accept());
    EXPECT_EQ(boxes.texts(), QStringList {SecurityPolicyWarningText()});
    EXPECT_EQ(storedAttempts(), 12);
    // The session's own value changes along with the table, without the policy being read again
    // here.
    EXPECT_EQ(MaxNumberLoginAttempts, 12);
}

TEST_F(SecurityParametersWindowTest, AcceptingWithoutChangesShowsNoWarning)
{
    EXPECT_TRUE(m_window->Accept());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

} // namespace
