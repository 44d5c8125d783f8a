// The security policy: ranges and their texts, the locked entry naming the
// previous values, and the session always reloaded from the database.
#include <QSqlQuery>

#include "framework/data/fwAudit.h"
#include "framework/data/fwExceptions.h"
#include "platform/sql/SqlSession.h"
#include "shell/admin/SecurityParameters.h"
#include "shell/core/dmAudit.h"
#include "shell/core/dmUsuarios.h"
#include "tests/framework/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Checks the limits of the security policy, then saves policies and compares three places: the
// _Properties row, the audit entry and the global values of the session. SetUp first puts the row
// into a known state, then connects the audit writer to the test's database, and only then reads
// the policy, so the session starts from those values. Saving compares, writes and reloads; the
// tests cover a change, no change and a write the database refuses. Because the session values are
// globals, they carry over between tests unless they are read anew.
class SecurityParametersTest : public test::DataConnectionTest<SecurityParametersTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("securitypolicy")); }
    void SetUp() override
    {
        test::DataConnectionTest<SecurityParametersTest>::SetUp();
        // The trigger is dropped before the UPDATE, which it would refuse if an interrupted run
        // had left it behind.
        s_db->exec(QStringLiteral(
            "DELETE FROM _Audit; DROP TRIGGER IF EXISTS refuse ON _Properties; UPDATE _Properties SET "
            "AuditDataChanges = 0, AuditAccessToModules = 0, PasswordRequired = 0, PolicyDaysofChangingPassword = 60,"
            " PasswordStrengthPercentage = 80, MaxNumberLoginAttempts = 5"));
        // The audit writer uses the test's own connection, so its entries land in the table that
        // entries() reads. The component must exist before its writer can be given the session.
        m_session = std::make_unique<sql::SqlSession>(s_db->connection());
        CreateAuditComponent();
        Session().AuditWriter()->SetConnection(m_session.get());
        CurrentUserId = 4;
        ReadSecurityPolicy(m_conn.get());
    }
    void TearDown() override
    {
        // Freed while m_session still exists, because the writer was given a plain pointer to it.
        FreeAuditComponent();
        CurrentUserId = 0;
        test::DataConnectionTest<SecurityParametersTest>::TearDown();
    }
    QStringList entries()
    {
        QSqlQuery q(s_db->connection());
        // There is no ORDER BY, so the result suits comparisons with one entry or none. Company is
        // reduced to whether it is null, since a change of the policy belongs to no company.
        q.exec(QStringLiteral("SELECT TableName, Action, Lock, Company IS NULL, UserCode, Comment FROM _Audit"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(q.value(0).toString())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).toInt())
                       .arg(q.value(3).toBool() ? QStringLiteral("null") : QStringLiteral("company"))
                       .arg(q.value(4).toInt())
                       .arg(q.value(5).toString());
        return out;
    }
    static QString refusal(const TSecurityPolicy &p)
    {
        try {
            CheckSecurityPolicy(p);
            // An accepted policy gives an empty string, which matches the empty text in the table
            // of cases.
            return {};
        } catch (const EStop &e) {
            return e.message();
        }
    }

    std::unique_ptr<sql::SqlSession> m_session;
};

TEST_F(SecurityParametersTest, ValuesOutsideTheirRangesAreRefusedWithTheCaption)
{
    const struct {
        // A pointer to member lets one loop set a different field for each case.
        int TSecurityPolicy::*value;
        int number;
        const char *text; // empty: accepted
    } cases[] = {
        {&TSecurityPolicy::MaxNumberLoginAttempts, 2,
            "Nº Máximo de Intentos Fallidos: Los valores permitidos van de 3 a 12"},
        {&TSecurityPolicy::MaxNumberLoginAttempts, 3, ""},
        {&TSecurityPolicy::MaxNumberLoginAttempts, 12, ""},
        {&TSecurityPolicy::MaxNumberLoginAttempts, 13,
            "Nº Máximo de Intentos Fallidos: Los valores permitidos van de 3 a 12"},
        {&TSecurityPolicy::PasswordStrengthPercentage, -1,
            "% Fortaleza Contraseña: Los valores permitidos van de 0 a 99"},
        {&TSecurityPolicy::PasswordStrengthPercentage, 0, ""},
        {&TSecurityPolicy::PasswordStrengthPercentage, 100,
            "% Fortaleza Contraseña: Los valores permitidos van de 0 a 99"},
        {&TSecurityPolicy::PolicyDaysofChangingPassword, 29,
            "Días Caducidad de la Contraseña: Los valores permitidos van de 30 a 365"},
        {&TSecurityPolicy::PolicyDaysofChangingPassword, 365, ""},
        {&TSecurityPolicy::PolicyDaysofChangingPassword, 366,
            "Días Caducidad de la Contraseña: Los valores permitidos van de 30 a 365"},
    };
    for (const auto &c : cases) {
        // Only one field is set, so the default values of the others must lie within their ranges;
        // otherwise an accepted case would report some other field.
        TSecurityPolicy p;
        p.*(c.value) = c.number;
        EXPECT_EQ(refusal(p), QString::fromUtf8(c.text)) << c.number;
    }
}

TEST_F(SecurityParametersTest, ChangingTheAuditSwitchesWritesOneLockedEntryNamingBoth)
{
    // Starting from the session's values leaves the two switches as the only differences, so only
    // they may appear in the entry.
    TSecurityPolicy p = SessionSecurityPolicy();
    p.AuditDataChanges = true;
    p.AuditAccessToModules = true;
    EXPECT_TRUE(SaveSecurityPolicy(m_conn.get(), p));
    // The entry holds the values before the change, hence False although both switches are now on.
    // The fields are table, action, lock, company, user and comment.
    EXPECT_EQ(entries(),
        QStringList {QStringLiteral("ParametrosGenerales|1|1|null|4|Registrar Cambios Datos en Tablas=False;"
                                    "Registrar Acceso a Módulos=False;")});
    EXPECT_TRUE(AuditDataChanges);
    EXPECT_TRUE(AuditAccessToModules);
    // Stored for the next login too.
    QSqlQuery q(s_db->connection());
    q.exec(QStringLiteral("SELECT AuditDataChanges, AuditAccessToModules FROM _Properties"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
}

TEST_F(SecurityParametersTest, NumbersNameTheirPreviousValuesInTheStoredOrder)
{
    // The fields are set in a different order from the one expected in the entry, so the text
    // can't simply follow the assignments. It gives the old 5 and 60, not the new 12 and 90.
    TSecurityPolicy p = SessionSecurityPolicy();
    p.PolicyDaysofChangingPassword = 90;
    p.MaxNumberLoginAttempts = 12;
    p.PasswordRequired = true;
    EXPECT_TRUE(SaveSecurityPolicy(m_conn.get(), p));
    EXPECT_EQ(entries(),
        QStringList {QStringLiteral("ParametrosGenerales|1|1|null|4|Uso obligatorio de Contraseñas=False;"
                                    "Nº Máximo de Intentos Fallidos=5;Días Caducidad de la Contraseña=60;")});
    EXPECT_EQ(MaxNumberLoginAttempts, 12);
    EXPECT_EQ(PolicyDaysofChangingPassword, 90);
}

TEST_F(SecurityParametersTest, NoChangeWritesNothing)
{
    // Changes the row behind the session's back: the session still holds 5. Saving its unchanged
    // policy must not write that 5 over the 7.
    s_db->exec(QStringLiteral("UPDATE _Properties SET MaxNumberLoginAttempts = 7"));
    EXPECT_FALSE(SaveSecurityPolicy(m_conn.get(), SessionSecurityPolicy()));
    EXPECT_TRUE(entries().isEmpty());
    // Reloaded all the same.
    EXPECT_EQ(MaxNumberLoginAttempts, 7);
}

TEST_F(SecurityParametersTest, AFailedWriteLeavesTheSessionAsTheDatabaseIs)
{
    // Makes the database itself refuse the update, so the failure comes in the middle of saving,
    // after the value has passed the range check: 9 lies between 3 and 12.
    s_db->exec(QStringLiteral("CREATE OR REPLACE FUNCTION refuse_update() RETURNS trigger LANGUAGE plpgsql AS "
                              "$$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                              " CREATE TRIGGER refuse BEFORE UPDATE ON _Properties FOR EACH ROW EXECUTE FUNCTION "
                              "refuse_update()"));
    TSecurityPolicy p = SessionSecurityPolicy();
    p.MaxNumberLoginAttempts = 9;
    EXPECT_ANY_THROW(SaveSecurityPolicy(m_conn.get(), p));
    // The session must show 5, the value still stored, and not the 9 that was never written.
    EXPECT_EQ(MaxNumberLoginAttempts, 5);
    s_db->exec(QStringLiteral("DROP TRIGGER refuse ON _Properties"));
}

} // namespace
