// Users table: the login check over hashes and older values, blocking, the
// security policy and the migration of stored passwords.
#include <QSqlError>
#include <QSqlQuery>

#include "shell/core/PasswordHash.h"
#include "shell/core/PasswordScrambler.h"
#include "shell/core/dmUsuarios.h"
#include "tests/framework/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

class UsersTest : public test::DataConnectionTest<UsersTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("users")); }
    void SetUp() override
    {
        test::DataConnectionTest<UsersTest>::SetUp();
        SetPasswordHashIterations(1000);
        s_db->exec(QStringLiteral("DELETE FROM Usuarios WHERE Id <> 0"));
    }
    void TearDown() override
    {
        SetPasswordHashIterations(0);
        test::DataConnectionTest<UsersTest>::TearDown();
    }
    void addUser(int id, const QString &login, const QString &stored)
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral("INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo, Centro) "
                                 "VALUES (?, ?, ?, ?, 'Ventas', 'Central')"));
        q.addBindValue(id);
        q.addBindValue(login);
        q.addBindValue(login);
        q.addBindValue(stored.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(stored));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    QString stored(int id)
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT Password FROM Usuarios WHERE Id = %1").arg(id));
        return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    int estatus(int id)
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT Estatus FROM Usuarios WHERE Id = %1").arg(id));
        return q.next() ? q.value(0).toInt() : -1;
    }
    bool check(const QString &login, const QString &password, bool *scrambled = nullptr)
    {
        auto *dc = create<TdcUsuariosLogin>();
        return dc->CheckLogin(login, password, scrambled);
    }
};

TEST_F(UsersTest, CheckLoginAgainstHashes)
{
    addUser(1, QStringLiteral("ana"), HashPassword(QStringLiteral("Secreta1")));
    addUser(2, QStringLiteral("luis"), HashPassword(QStringLiteral("Secreta1")));
    EXPECT_NE(stored(1), stored(2)); // one password, two texts
    struct Case {
        QString login, password;
        bool ok;
    };
    const QList<Case> cases {
        {QStringLiteral("ana"), QStringLiteral("Secreta1"), true},
        {QStringLiteral("ANA"), QStringLiteral("Secreta1"), true}, // logins ignore case (es_ci)
        {QStringLiteral("ana"), QStringLiteral("secreta1"), false},
        {QStringLiteral("ana"), QString(), false},
        {QStringLiteral("nadie"), QStringLiteral("Secreta1"), false},
        {QStringLiteral("' OR ''='"), QStringLiteral("x"), false},
    };
    for (const Case &c : cases) {
        bool scrambled = false;
        EXPECT_EQ(check(c.login, c.password, &scrambled), c.ok) << c.login.toStdString();
        EXPECT_TRUE(scrambled); // the script's column is wide enough for a hash
    }
}

TEST_F(UsersTest, OlderValuesMatchOnceAndBecomeHashes)
{
    addUser(3, QStringLiteral("plano"), QStringLiteral("viejo"));
    addUser(4, QStringLiteral("mezcla"), ScrambleText(QStringLiteral("Clave€4"), UserPasswordKey(4)));
    EXPECT_FALSE(check(QStringLiteral("plano"), QStringLiteral("otro")));
    EXPECT_EQ(stored(3), QStringLiteral("viejo"));
    EXPECT_TRUE(check(QStringLiteral("plano"), QStringLiteral("viejo")));
    EXPECT_TRUE(IsPasswordHash(stored(3)));
    EXPECT_TRUE(check(QStringLiteral("plano"), QStringLiteral("viejo")));
    // A scrambled value matches the typed text, not its scrambled form.
    EXPECT_FALSE(check(QStringLiteral("mezcla"), stored(4)));
    EXPECT_TRUE(check(QStringLiteral("mezcla"), QStringLiteral("Clave€4")));
    EXPECT_TRUE(IsPasswordHash(stored(4)));
    EXPECT_TRUE(check(QStringLiteral("mezcla"), QStringLiteral("Clave€4")));
    // The first administrator of a new database has no password yet.
    EXPECT_TRUE(check(QStringLiteral("Admin"), QString()));
    EXPECT_FALSE(check(QStringLiteral("Admin"), QStringLiteral("x")));
    EXPECT_EQ(stored(0), QString());
}

TEST_F(UsersTest, NarrowColumnComparesPlainText)
{
    s_db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS u18 (LIKE Usuarios INCLUDING ALL)"));
    s_db->exec(QStringLiteral("ALTER TABLE Usuarios RENAME TO u_full; ALTER TABLE u18 RENAME TO Usuarios; "
                              "ALTER TABLE Usuarios ALTER COLUMN Password TYPE varchar(18); "
                              "INSERT INTO Usuarios (Id, Login, Password, Grupo) VALUES (5, 'corto', 'abc', 'X')"));
    bool scrambled = true;
    EXPECT_TRUE(check(QStringLiteral("corto"), QStringLiteral("abc"), &scrambled));
    EXPECT_FALSE(scrambled);
    EXPECT_EQ(stored(5), QStringLiteral("abc")); // no room for a hash here
    EXPECT_FALSE(check(QStringLiteral("nadie"), QStringLiteral("abc"), &scrambled));
    EXPECT_FALSE(scrambled);
    s_db->exec(QStringLiteral("DROP TABLE Usuarios; ALTER TABLE u_full RENAME TO Usuarios"));
}

TEST_F(UsersTest, FirstRowOfADuplicatedLoginIsCompared)
{
    addUser(6, QStringLiteral("doble"), HashPassword(QStringLiteral("uno")));
    addUser(7, QStringLiteral("doble"), HashPassword(QStringLiteral("dos")));
    EXPECT_TRUE(check(QStringLiteral("doble"), QStringLiteral("uno")));
    EXPECT_FALSE(check(QStringLiteral("doble"), QStringLiteral("dos")));
}

TEST_F(UsersTest, BlockUserByLoginTakesTheLoginAsAValue)
{
    addUser(8, QStringLiteral("o'brien"), QString());
    addUser(9, QStringLiteral("otro"), QString());
    BlockUserByLogin(m_conn.get(), QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(estatus(8), 0);
    EXPECT_EQ(estatus(9), 0);
    BlockUserByLogin(m_conn.get(), QStringLiteral("o'brien"));
    EXPECT_EQ(estatus(8), 1);
    EXPECT_EQ(estatus(9), 0);
}

TEST_F(UsersTest, SecurityPolicyRoundTrip)
{
    ReadSecurityPolicy(m_conn.get());
    const TfwSessionValues &v = Session().Values();
    EXPECT_FALSE(v.AuditDataChanges);
    EXPECT_EQ(v.PolicyDaysofChangingPassword, 60);
    EXPECT_EQ(v.PasswordStrengthPercentage, 80);
    EXPECT_EQ(v.MaxNumberLoginAttempts, 5);
    TfwSessionValues &e = Session().EditValues("test");
    e.AuditDataChanges = true;
    e.PasswordRequired = true;
    e.PolicyDaysofChangingPassword = 30;
    e.PasswordStrengthPercentage = 70;
    e.MaxNumberLoginAttempts = 3;
    WriteSecurityPolicy(m_conn.get());
    Session().EditValues("test") = TfwSessionValues {};
    ReadSecurityPolicy(m_conn.get());
    EXPECT_TRUE(v.AuditDataChanges);
    EXPECT_FALSE(v.AuditAccessToModules);
    EXPECT_TRUE(v.PasswordRequired);
    EXPECT_EQ(v.PolicyDaysofChangingPassword, 30);
    EXPECT_EQ(v.PasswordStrengthPercentage, 70);
    EXPECT_EQ(v.MaxNumberLoginAttempts, 3);
    s_db->exec(QStringLiteral("UPDATE _Properties SET AuditDataChanges = 0, PasswordRequired = 0, "
                              "PolicyDaysofChangingPassword = 60, PasswordStrengthPercentage = 80, "
                              "MaxNumberLoginAttempts = 5"));
}

TEST_F(UsersTest, MigrationLeavesNoPlainOrScrambledValue)
{
    addUser(10, QStringLiteral("p"), QStringLiteral("plana"));
    addUser(11, QStringLiteral("s"), ScrambleText(QStringLiteral("revuelta"), UserPasswordKey(11)));
    addUser(12, QStringLiteral("v"), QString());
    addUser(13, QStringLiteral("h"), HashPassword(QStringLiteral("hecha")));
    const QString hashed = stored(13);
    EXPECT_EQ(EncryptUserPasswords(m_conn.get()), 2);
    EXPECT_EQ(stored(13), hashed);
    for (const int id : {10, 11, 13})
        EXPECT_TRUE(IsPasswordHash(stored(id))) << id;
    EXPECT_TRUE(stored(12).isEmpty());
    EXPECT_TRUE(check(QStringLiteral("p"), QStringLiteral("plana")));
    EXPECT_TRUE(check(QStringLiteral("s"), QStringLiteral("revuelta")));
    EXPECT_TRUE(check(QStringLiteral("v"), QString()));
    EXPECT_TRUE(check(QStringLiteral("h"), QStringLiteral("hecha")));
    EXPECT_EQ(EncryptUserPasswords(m_conn.get()), 0);
}

} // namespace
