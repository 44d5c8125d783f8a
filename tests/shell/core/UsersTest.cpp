// Users table: the login check over hashes and older values, blocking, the
// security policy and the migration of stored passwords.
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwAudit.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwPasswordStrength.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/PasswordHash.h"
#include "shell/core/PasswordRules.h"
#include "shell/core/PasswordScrambler.h"
#include "shell/core/SessionState.h"
#include "shell/core/ShellServices.h"
#include "shell/core/dmUsuarios.h"
#include "tests/framework/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// The tests share one database, so each starts by removing every user but Id 0, the administrator
// that a new database brings with it. Helpers write and read rows directly in SQL, which lets a
// test see what the code under test really stored.
class UsersTest : public test::DataConnectionTest<UsersTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("users")); }
    void SetUp() override
    {
        test::DataConnectionTest<UsersTest>::SetUp();
        // Few hash rounds keep the tests quick. This must come before any HashPassword call in a
        // test, and TearDown takes the value away again because the service is shared.
        ShellServices::Replace(&TShellServices::passwordHashIterations, 1000, "PasswordHashIterations");
        s_db->exec(QStringLiteral("DELETE FROM Usuarios WHERE Id <> 0"));
    }
    void TearDown() override
    {
        ShellServices::Replace(&TShellServices::passwordHashIterations, 0, "PasswordHashIterations");
        test::DataConnectionTest<UsersTest>::TearDown();
    }
    // The password is stored exactly as given, so the caller decides whether the row holds a hash,
    // a scrambled value or plain text. A null string becomes a database NULL.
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
    // Minus one stands for a missing row; 0 is an active user and 1 a blocked one.
    int estatus(int id)
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT Estatus FROM Usuarios WHERE Id = %1").arg(id));
        return q.next() ? q.value(0).toInt() : -1;
    }
    // A new dataset is used for each check, so no result can come from a row loaded by the check
    // before.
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
    // Besides the plain refusals, the last login is a piece of SQL with quotes: it has to be
    // looked up as an ordinary name, which no user has.
    const QList<Case> cases {
        {QStringLiteral("ana"), QStringLiteral("Secreta1"), true},
        {QStringLiteral("ANA"), QStringLiteral("Secreta1"), true}, // logins ignore case (es_ci)
        {QStringLiteral("ana"), QStringLiteral("secreta1"), false},
        {QStringLiteral("ana"), QString(), false},
        {QStringLiteral("nadie"), QStringLiteral("Secreta1"), false},
        {QStringLiteral("' OR ''='"), QStringLiteral("x"), false},
    };
    for (const Case &c : cases) {
        // Starts as false in each round, so the true expected below must come from the call, also
        // when the login doesn't exist.
        bool scrambled = false;
        EXPECT_EQ(check(c.login, c.password, &scrambled), c.ok) << c.login.toStdString();
        EXPECT_TRUE(scrambled); // the script's column is wide enough for a hash
    }
}

// A successful login is the one moment when the typed password is known to be right, so the older
// value is replaced by a hash then. A failed login leaves the stored value as it was.
TEST_F(UsersTest, OlderValuesMatchOnceAndBecomeHashes)
{
    addUser(3, QStringLiteral("plano"), QStringLiteral("viejo"));
    // The scrambling key depends on the user's Id, so the 4 here has to match the row's.
    addUser(4, QStringLiteral("mezcla"), ScrambleText(QStringLiteral("Clave€4"), UserPasswordKey(4)));
    EXPECT_FALSE(check(QStringLiteral("plano"), QStringLiteral("otro")));
    EXPECT_EQ(stored(3), QStringLiteral("viejo"));
    EXPECT_TRUE(check(QStringLiteral("plano"), QStringLiteral("viejo")));
    EXPECT_TRUE(IsPasswordHash(stored(3)));
    // The same password again, now compared with the hash that the first login wrote.
    EXPECT_TRUE(check(QStringLiteral("plano"), QStringLiteral("viejo")));
    // A scrambled value matches the typed text, not its scrambled form.
    EXPECT_FALSE(check(QStringLiteral("mezcla"), stored(4)));
    EXPECT_TRUE(check(QStringLiteral("mezcla"), QStringLiteral("Clave€4")));
    EXPECT_TRUE(IsPasswordHash(stored(4)));
    EXPECT_TRUE(check(QStringLiteral("mezcla"), QStringLiteral("Clave€4")));
    // The first administrator of a new database has no password yet.
    EXPECT_TRUE(check(QStringLiteral("Admin"), QString()));
    EXPECT_FALSE(check(QStringLiteral("Admin"), QStringLiteral("x")));
    // An accepted empty password is not turned into a hash; the column stays empty.
    EXPECT_EQ(stored(0), QString());
}

// In a column of 18 characters a hash doesn't fit, so the login compares plain text and must not
// try to convert it. The flag describes the column and not the user, which is why an unknown login
// also reports false.
TEST_F(UsersTest, NarrowColumnComparesPlainText)
{
    s_db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS u18 (LIKE Usuarios INCLUDING ALL)"));
    // The full table is set aside under another name and a copy takes its place, so the narrower
    // column and the extra user don't touch the real one.
    s_db->exec(QStringLiteral("ALTER TABLE Usuarios RENAME TO u_full; ALTER TABLE u18 RENAME TO Usuarios; "
                              "ALTER TABLE Usuarios ALTER COLUMN Password TYPE varchar(18); "
                              "INSERT INTO Usuarios (Id, Login, Password, Grupo) VALUES (5, 'corto', 'abc', 'X')"));
    // Starts as true, so the false below has to be written by the check.
    bool scrambled = true;
    EXPECT_TRUE(check(QStringLiteral("corto"), QStringLiteral("abc"), &scrambled));
    EXPECT_FALSE(scrambled);
    EXPECT_EQ(stored(5), QStringLiteral("abc")); // no room for a hash here
    EXPECT_FALSE(check(QStringLiteral("nadie"), QStringLiteral("abc"), &scrambled));
    EXPECT_FALSE(scrambled);
    // The copy has to be dropped first, because the full table can't take the name back while it
    // is in use.
    s_db->exec(QStringLiteral("DROP TABLE Usuarios; ALTER TABLE u_full RENAME TO Usuarios"));
}

TEST_F(UsersTest, MigrationRefusesATwelveCharacterColumn)
{
    s_db->exec(QStringLiteral("CREATE TABLE u12 (LIKE Usuarios INCLUDING ALL); "
                              "ALTER TABLE Usuarios RENAME TO u_full; ALTER TABLE u12 RENAME TO Usuarios; "
                              "ALTER TABLE Usuarios ALTER COLUMN Password TYPE varchar(12); "
                              "INSERT INTO Usuarios (Id, Login, Password, Grupo) VALUES (5, 'corto', 'abc', 'X')"));
    // Stays empty if nothing is thrown, so the comparison below fails in that case too.
    QString message;
    try {
        EncryptUserPasswords(m_conn.get());
    } catch (const dataset::DatabaseError &e) {
        message = e.message();
    }
    EXPECT_EQ(message, QStringLiteral("Error al encriptar contraseñas (Size=12)"));
    // The refusal must come before any row is changed: the old password is still there and usable.
    EXPECT_EQ(stored(5), QStringLiteral("abc"));
    s_db->exec(QStringLiteral("DROP TABLE Usuarios; ALTER TABLE u_full RENAME TO Usuarios"));
}

// Both rows have the same login, and only the first, Id 6, is compared. The second password is
// refused although it is right for Id 7.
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
    // Were this text made part of the SQL, its condition would hold for each row and both users
    // would be blocked; as a value it matches no login.
    BlockUserByLogin(m_conn.get(), QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(estatus(8), 0);
    EXPECT_EQ(estatus(9), 0);
    BlockUserByLogin(m_conn.get(), QStringLiteral("o'brien"));
    EXPECT_EQ(estatus(8), 1);
    EXPECT_EQ(estatus(9), 0);
}

// Failed logins block a login; an administrator's block ends after the set
// time (lifted at the next check), any other block stays, and so does a
// "Baja" an administrator set, failed logins or not.
TEST_F(UsersTest, OnlyAnAdministratorsBlockEndsByItself)
{
    // Both start in the group Ventas; the update that follows makes only Id 10 an administrator,
    // and the two are then blocked in the same way.
    addUser(10, QStringLiteral("jefa"), QString());
    addUser(11, QStringLiteral("ana"), QString());
    s_db->exec(QStringLiteral("UPDATE Usuarios SET Grupo = 'ADMIN' WHERE Id = 10"));
    // Gives an invalid date both for a missing row and for a NULL column.
    const auto blockedAt = [](int id) {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT FechaBloqueo FROM Usuarios WHERE Id = %1").arg(id));
        return q.next() ? q.value(0).toDateTime() : QDateTime();
    };
    // Minutes back into the past: the block as it stands some time after it was set.
    const auto age = [](int id, int minutes) {
        s_db->exec(QStringLiteral("UPDATE Usuarios SET FechaBloqueo = FechaBloqueo - make_interval(mins => %1) "
                                  "WHERE Id = %2")
                       .arg(minutes)
                       .arg(id));
    };
    BlockUserByLogin(m_conn.get(), QStringLiteral("jefa"));
    BlockUserByLogin(m_conn.get(), QStringLiteral("ana"));
    ASSERT_TRUE(blockedAt(10).isValid());
    // The last argument is how many minutes an administrator's block lasts; the end is the stored
    // time plus 15 x 60 seconds.
    const TUserBlock jefa = CurrentUserBlock(m_conn.get(), 10, 15);
    EXPECT_TRUE(jefa.blocked);
    EXPECT_EQ(jefa.until, blockedAt(10).addSecs(15 * 60));
    EXPECT_TRUE(IsUserBlocked(m_conn.get(), 10));

    age(10, 14);
    EXPECT_TRUE(CurrentUserBlock(m_conn.get(), 10, 15).blocked);
    // 14 + 2 = 16 minutes, past the 15 allowed. The check itself lifts the block, so it must run
    // before Estatus and the stored time are read: the first goes back to 0 and the second is
    // emptied.
    age(10, 2);
    age(11, 60 * 24 * 30);
    EXPECT_FALSE(CurrentUserBlock(m_conn.get(), 10, 15).blocked);
    EXPECT_EQ(estatus(10), 0);
    EXPECT_FALSE(blockedAt(10).isValid());
    const TUserBlock ana = CurrentUserBlock(m_conn.get(), 11, 15);
    EXPECT_TRUE(ana.blocked);
    // Blocked without a valid end means blocked until someone lifts it, even after the 30 days set
    // above.
    EXPECT_FALSE(ana.until.isValid());
    EXPECT_EQ(estatus(11), 1);

    // Set to "Baja" by hand (the users window writes Estatus alone): no
    // time kept, also after failed logins.
    s_db->exec(QStringLiteral("UPDATE Usuarios SET Estatus = 1 WHERE Id = 10"));
    // The user is already on "Baja", so failed logins must not add a time; with one, a block set
    // by hand would end by itself after 15 minutes.
    BlockUserByLogin(m_conn.get(), QStringLiteral("jefa"));
    EXPECT_FALSE(blockedAt(10).isValid());
    EXPECT_FALSE(CurrentUserBlock(m_conn.get(), 10, 15).until.isValid());
    // Let back in by hand and set to "Baja" again: the old time went with the first change.
    s_db->exec(QStringLiteral("UPDATE Usuarios SET Estatus = 0 WHERE Id = 10"));
    // Estatus was back at 0, so this is a new block by failed logins and gets a time of its own.
    BlockUserByLogin(m_conn.get(), QStringLiteral("jefa"));
    ASSERT_TRUE(blockedAt(10).isValid());
    s_db->exec(QStringLiteral("UPDATE Usuarios SET Estatus = 0 WHERE Id = 10; UPDATE Usuarios SET Estatus = 1 "
                              "WHERE Id = 10"));
    // An hour would be enough to end a timed block. This one stays, because going through 0
    // removed the time and the return to 1 by hand kept none.
    age(10, 60);
    EXPECT_TRUE(CurrentUserBlock(m_conn.get(), 10, 15).blocked);
}

// A database made before the block kept its time: blocks stay until lifted.
TEST_F(UsersTest, AnOlderSchemaBlocksWithoutATime)
{
    addUser(10, QStringLiteral("jefa"), QString());
    // Renaming the column makes the table look like one without it. The trigger is switched off
    // for the meantime, since it belongs to that column.
    s_db->exec(QStringLiteral("UPDATE Usuarios SET Grupo = 'ADMIN' WHERE Id = 10;"
                              "ALTER TABLE Usuarios DISABLE TRIGGER Usuarios_FechaBloqueo;"
                              "ALTER TABLE Usuarios RENAME COLUMN FechaBloqueo TO FechaBloqueoAntes"));
    // The destructor puts the column and the trigger back even if the test is left early; the
    // other tests use the same database.
    struct Restore {
        ~Restore()
        {
            s_db->exec(QStringLiteral("ALTER TABLE Usuarios RENAME COLUMN FechaBloqueoAntes TO FechaBloqueo;"
                                      "ALTER TABLE Usuarios ENABLE TRIGGER Usuarios_FechaBloqueo"));
        }
    } restore;
    BlockUserByLogin(m_conn.get(), QStringLiteral("jefa"));
    EXPECT_EQ(estatus(10), 1);
    const TUserBlock jefa = CurrentUserBlock(m_conn.get(), 10, 15);
    EXPECT_TRUE(jefa.blocked);
    EXPECT_FALSE(jefa.until.isValid());
}

// A block has an end only for an administrator and only if its time is known; either one missing
// gives an invalid date.
TEST(UserBlockRules, TheEndOfABlockAndItsText)
{
    const QDateTime at(QDate(2026, 5, 3), QTime(14, 20, 30));
    EXPECT_EQ(BlockEnd(true, at, 15), at.addSecs(900));
    EXPECT_FALSE(BlockEnd(false, at, 15).isValid());
    EXPECT_FALSE(BlockEnd(true, QDateTime(), 15).isValid());
    // The minute shown is one at which the block is over.
    EXPECT_EQ(UserBlockedText(QStringLiteral("Admin"), BlockEnd(true, at, 15)),
        QStringLiteral("Usuario Bloqueado: Admin (hasta el 03/05/2026 a las 14:36)"));
    // An end on a full minute is shown as it is, 14:35. The one above falls at 14:35:30 and is
    // rounded up to 14:36, since at 14:35 the user would still be refused.
    EXPECT_EQ(UserBlockedText(QStringLiteral("Admin"), QDateTime(QDate(2026, 5, 3), QTime(14, 35))),
        QStringLiteral("Usuario Bloqueado: Admin (hasta el 03/05/2026 a las 14:35)"));
    EXPECT_EQ(UserBlockedText(QStringLiteral("ana"), QDateTime()), QStringLiteral("Usuario Bloqueado: ana"));
}

// The two installation settings, with their defaults for a missing or unusable value.
TEST(UserBlockRules, SettingsAndTheirDefaults)
{
    // The settings come from a file of the test's own, so those of the machine have no influence
    // on the defaults.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    EXPECT_EQ(AdministratorBlockMinutes(&settings), 15);
    EXPECT_EQ(MinimumPasswordLength(&settings), 8);
    struct Case {
        const char *value;
        int minutes, length;
    };
    // Each value is written to both settings. Zero, a negative number and text that is not a
    // number give the defaults 15 and 8. The upper limits differ: 81 is accepted as minutes, but
    // as a password length it falls back to 8.
    const Case cases[] = {{"30", 30, 30}, {"1", 1, 1}, {"0", 15, 8}, {"-5", 15, 8}, {"81", 81, 8}, {"x", 15, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        settings.setValue(QStringLiteral("Security/AdministratorBlockMinutes"), QString::fromLatin1(c.value));
        settings.setValue(QStringLiteral("Security/MinimumPasswordLength"), QString::fromLatin1(c.value));
        EXPECT_EQ(AdministratorBlockMinutes(&settings), c.minutes);
        EXPECT_EQ(MinimumPasswordLength(&settings), c.length);
    }
}

TEST_F(UsersTest, SecurityPolicyRoundTrip)
{
    ReadSecurityPolicy(m_conn.get());
    // A reference to the live session values, so the later checks through it see each new read
    // without fetching it again.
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
    // The whole session is blanked between writing and reading, so what is checked below can come
    // only from the database.
    Session().EditValues("test") = TfwSessionValues {};
    ReadSecurityPolicy(m_conn.get());
    EXPECT_TRUE(v.AuditDataChanges);
    // This one was not turned on, which shows that the neighbouring audit switches are not mixed
    // up.
    EXPECT_FALSE(v.AuditAccessToModules);
    EXPECT_TRUE(v.PasswordRequired);
    EXPECT_EQ(v.PolicyDaysofChangingPassword, 30);
    EXPECT_EQ(v.PasswordStrengthPercentage, 70);
    EXPECT_EQ(v.MaxNumberLoginAttempts, 3);
    // The policy is stored in the shared database, so the values the test began with are written
    // back.
    s_db->exec(QStringLiteral("UPDATE _Properties SET AuditDataChanges = 0, PasswordRequired = 0, "
                              "PolicyDaysofChangingPassword = 60, PasswordStrengthPercentage = 80, "
                              "MaxNumberLoginAttempts = 5"));
}

// The result counts the rows converted: the plain and the scrambled one make 2. An empty password
// and an existing hash are left alone. A second run finds nothing to do and returns 0, so the
// migration may be repeated.
TEST_F(UsersTest, MigrationLeavesNoPlainOrScrambledValue)
{
    addUser(10, QStringLiteral("p"), QStringLiteral("plana"));
    addUser(11, QStringLiteral("s"), ScrambleText(QStringLiteral("revuelta"), UserPasswordKey(11)));
    addUser(12, QStringLiteral("v"), QString());
    addUser(13, QStringLiteral("h"), HashPassword(QStringLiteral("hecha")));
    const QString hashed = stored(13);
    EXPECT_EQ(EncryptUserPasswords(m_conn.get()), 2);
    // Hashing a hash would lock the user out, so the text must be the same as before.
    EXPECT_EQ(stored(13), hashed);
    for (const int id : {10, 11, 13})
        EXPECT_TRUE(IsPasswordHash(stored(id))) << id;
    // The empty password stays empty, and the user can still enter with it below.
    EXPECT_TRUE(stored(12).isEmpty());
    EXPECT_TRUE(check(QStringLiteral("p"), QStringLiteral("plana")));
    EXPECT_TRUE(check(QStringLiteral("s"), QStringLiteral("revuelta")));
    EXPECT_TRUE(check(QStringLiteral("v"), QString()));
    EXPECT_TRUE(check(QStringLiteral("h"), QStringLiteral("hecha")));
    EXPECT_EQ(EncryptUserPasswords(m_conn.get()), 0);
}

} // namespace

namespace {

using namespace talvo;

class UserRowsTest : public test::DataConnectionTest<UserRowsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("userrows")); }
    void SetUp() override
    {
        test::DataConnectionTest<UserRowsTest>::SetUp();
        ShellServices::Replace(&TShellServices::passwordHashIterations, 1000, "PasswordHashIterations");
        s_db->exec(QStringLiteral("DELETE FROM Usuarios WHERE Id <> 0; DELETE FROM _Audit; "
                                  "DELETE FROM UsuariosGruposPermisos"));
        // The user the session works as; it comes back as the operator of the rows that are saved.
        CurrentUserId = 3;
    }
    // The audit pointer may still hold the address of an object local to the finished test, so
    // auditing is switched off and the pointer cleared before the base fixture shuts down.
    void TearDown() override
    {
        ShellServices::Replace(&TShellServices::passwordHashIterations, 0, "PasswordHashIterations");
        AuditDataChanges = false;
        AuditComponent = nullptr;
        test::DataConnectionTest<UserRowsTest>::TearDown();
    }
    // Returns a new row that is filled in but not saved, so the test can add to it and must call
    // Post itself. Password is left unset.
    TdcUsuarios2 *newUser(int id, const QString &login)
    {
        auto *dc = create<TdcUsuarios2>();
        // No user has this key; the dataset is opened without a row, ready for Append.
        dc->SelectByPK(-99);
        dc->Append();
        dc->ID->setAsInteger(id);
        dc->Login->setAsString(login);
        dc->Nombre->setAsString(QStringLiteral("Nombre ") + login);
        dc->Grupo->setAsString(QStringLiteral("Ventas"));
        return dc;
    }
};

// Post reports one problem at a time, in a fixed order: a negative Id first, although group and
// login are missing too, then the group, then the login. The test mends one after the other on the
// same row.
TEST_F(UserRowsTest, NewRowDefaultsAndValidationOrder)
{
    auto *dc = create<TdcUsuarios2>();
    dc->SelectByPK(-99);
    dc->Append();
    EXPECT_EQ(dc->Centro->AsString(), QStringLiteral("Central"));
    EXPECT_EQ(dc->PermisoDisenyar->AsInteger(), 0);
    // Deleting is the one permission checked here that a new user starts with.
    EXPECT_EQ(dc->PermisoBorrar->AsInteger(), 1);
    EXPECT_EQ(dc->AccesoAreasRestingidas->AsInteger(), 0);
    EXPECT_EQ(dc->PermisoClientes->AsInteger(), 0);
    EXPECT_FALSE(dc->FechaCreado->IsNull());
    // Gives the text of the refusal, or an empty string if the row was saved. A refused row stays
    // in editing, so its fields can be corrected and posted again.
    const auto refusal = [&] {
        try {
            dc->Post();
        } catch (const dataset::DatabaseError &e) {
            return e.message();
        }
        return QString();
    };
    dc->ID->setAsInteger(-1);
    EXPECT_TRUE(refusal().contains(QStringLiteral("No puede ser Negativo")));
    dc->ID->setAsInteger(20);
    // Blanks alone count as not filled in.
    dc->Grupo->setAsString(QStringLiteral("  "));
    QString text = refusal();
    EXPECT_TRUE(text.contains(QStringLiteral("Grupo"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No puede quedarse sin rellenar."))) << text.toStdString();
    dc->Grupo->setAsString(QStringLiteral("Ventas"));
    text = refusal();
    EXPECT_TRUE(text.contains(QStringLiteral("Usuario (Login)"))) << text.toStdString();
    dc->Login->setAsString(QStringLiteral("nuevo"));
    dc->Post();
    EXPECT_EQ(dc->Operador->AsInteger(), 3);
    EXPECT_TRUE(dc->UltimoCambioPassword->IsNull()); // no password yet
    EXPECT_EQ(dc->GetUserName(20), QStringLiteral("nuevo"));
    EXPECT_EQ(dc->GetUserName(999), QString());
}

TEST_F(UserRowsTest, PasswordChangeStampsAndNeverReachesTheAudit)
{
    TAuditComponent audit;
    sql::SqlSession session(s_db->connection());
    audit.SetConnection(&session);
    // The component has its connection before auditing is turned on, because from then on saving a
    // row writes through this pointer.
    AuditComponent = &audit;
    AuditDataChanges = true;
    auto *dc = newUser(30, QStringLiteral("marta"));
    const QString first = HashPassword(QStringLiteral("Primera1"));
    dc->Password->setAsString(first);
    dc->Post();
    EXPECT_FALSE(dc->UltimoCambioPassword->IsNull());
    // The display text is a row of asterisks and not the stored hash.
    EXPECT_EQ(dc->Password->DisplayText(), QStringLiteral("************"));
    // Editing another column keeps the stamp.
    s_db->exec(QStringLiteral("UPDATE Usuarios SET UltimoCambioPassword = '2001-02-03' WHERE Id = 30"));
    // The date was changed directly in the table, so the row has to be read again before it is
    // edited.
    dc->SelectByPK(30);
    dc->Edit();
    dc->Nombre->setAsString(QStringLiteral("Marta López"));
    dc->Post();
    // Had the change of name renewed the stamp, today's date would be here.
    EXPECT_EQ(dc->UltimoCambioPassword->AsDateTime().date(), QDate(2001, 2, 3));
    dc->Edit();
    const QString second = HashPassword(QStringLiteral("Segunda2"));
    dc->Password->setAsString(second);
    dc->Post();
    EXPECT_EQ(dc->UltimoCambioPassword->AsDateTime().date(), QDate::currentDate());
    dc->Delete();
    QSqlQuery q(s_db->connection());
    q.exec(QStringLiteral("SELECT Action, Comment FROM _Audit WHERE TableName = 'Usuarios' ORDER BY ID"));
    int rows = 0;
    QString deleted;
    while (q.next()) {
        ++rows;
        const QString comment = q.value(1).toString();
        // Neither part of a hash nor the column's caption may appear, so the audit doesn't even
        // say that this column was in the row.
        EXPECT_FALSE(comment.contains(QStringLiteral("pbkdf2"))) << comment.toStdString();
        EXPECT_FALSE(comment.contains(QStringLiteral("Contraseña"))) << comment.toStdString();
        if (q.value(0).toInt() == TAuditComponent::Delete)
            deleted = comment;
    }
    // One insertion, two edits and the deletion. The change of password still leaves its row,
    // while the update made directly in SQL leaves none.
    EXPECT_EQ(rows, 4);
    // A deleted user's comment names the two first visible columns but the password.
    EXPECT_EQ(deleted, QStringLiteral("Nombre Usuario='Marta López';Usuario (Login)='marta'"));
}

TEST_F(UserRowsTest, SessionRightsFromTheUserRow)
{
    // The two users are opposites in nearly every right, so anything left over from the first
    // shows once the second is loaded. The first also has a group in mixed case and an agent code
    // with blanks around it.
    s_db->exec(QStringLiteral(
        "INSERT INTO Usuarios (Id, Nombre, Login, Grupo, Centro, AccesoAreasRestingidas, PermisoDisenyar, "
        "PermisoBorrar, PermisoCambiarPrecios, PermisoCambioCentro, Empleado, Vendedor, PermisoClientes, "
        "PermisoProveedores, PermisoProductos, Parametros) VALUES "
        "(40, 'Jefe', 'jefe', 'aDmIn', 'Norte', 1, 1, 0, 1, 0, 77, ' V1 ', 1, 0, 1, "
        "E'EmailGestorCorreo=1\\r\\nCRMClientes=1\\r\\nCRMActividades=0'), "
        "(41, 'Caja', 'caja', 'Ventas', 'Sur', 0, 0, 1, 0, 1, NULL, '', 0, 1, 0, E'CRMClientes=1')"));
    auto *dc = create<TdcUsuarios2>();
    ASSERT_TRUE(dc->SelectByPK(40));
    // Fills two places from one row: the rights kept in the session state and those returned by
    // CurrentUserRights. Both have to agree on who is an administrator.
    LoadSessionRights(dc);
    UserSessionRights r = State().UserRights();
    EXPECT_EQ(State().UserCentre(), QStringLiteral("Norte"));
    EXPECT_TRUE(CurrentUserRights().isAdmin());
    EXPECT_TRUE(CurrentUserRights().mayDesign);
    EXPECT_FALSE(CurrentUserRights().mayDelete);
    EXPECT_TRUE(r.isAdmin);
    EXPECT_TRUE(r.restrictedAreaAccess);
    EXPECT_TRUE(r.mayChangePrices);
    EXPECT_FALSE(r.mayChangeCentre);
    EXPECT_EQ(r.employee, 77);
    // The stored ' V1 ' is trimmed.
    EXPECT_EQ(r.crmUser, QStringLiteral("V1"));
    EXPECT_EQ(r.customerPermission, 1);
    EXPECT_EQ(r.supplierPermission, 0);
    EXPECT_EQ(r.productPermission, 1);
    EXPECT_EQ(r.mailAccount, 1);
    EXPECT_TRUE(r.crmCustomers);
    EXPECT_FALSE(r.crmActivities);
    ASSERT_TRUE(dc->SelectByPK(41));
    LoadSessionRights(dc);
    // The rights were copied into a variable, so they must be fetched again after the second load.
    r = State().UserRights();
    EXPECT_FALSE(CurrentUserRights().isAdmin());
    EXPECT_FALSE(r.isAdmin);
    EXPECT_TRUE(r.mayChangeCentre);
    // This user's parameters have no line for the mail account, so the 1 of the user before must
    // fall back to 0.
    EXPECT_EQ(r.mailAccount, 0);
    EXPECT_FALSE(r.crmCustomers); // no CRM user code: the switches stay off
    // These rights would otherwise stay in force for the tests that follow.
    State().SetUserRights({});
    State().SetUserCentre(SessionState::DefaultCentre());
    CurrentUserRights() = {};
}

// Codes are compared without regard to case, so 've001' permits VE001, in both places where the
// catalogue lists it. A code the catalogue doesn't know is skipped, rows of another group don't
// count, and a module without a row ends up not permitted.
TEST_F(UserRowsTest, ModulePermissionsOfTheGroup)
{
    TfwModulesCollection &catalogue = ModuleCatalogue();
    catalogue.Clear();
    catalogue.Add(0, QStringLiteral("GN081"), QStringLiteral("Usuarios"), true, true, false, true);
    catalogue.Add(0, QStringLiteral("VE001"), QStringLiteral("Ventas"), false, true, false, true);
    catalogue.Add(0, QStringLiteral("CO010"), QStringLiteral("Compras"), false, false, false, true);
    catalogue.Add(0, QStringLiteral("VE001"), QStringLiteral("Ventas"), false, false, false, true);
    s_db->exec(QStringLiteral("INSERT INTO UsuariosGruposPermisos (Grupo, Modulo) VALUES "
                              "('Ventas', 've001'), ('Ventas', 'XX999'), ('Otros', 'CO010')"));
    LoadModulePermissions(m_conn.get(), QStringLiteral("Ventas"));
    EXPECT_FALSE(catalogue.FindByCode(QStringLiteral("GN081"))->Permitted);
    // The two entries with the same code are reached by position, because a search by code returns
    // a single one.
    EXPECT_TRUE(catalogue.Items(1)->Permitted);
    EXPECT_TRUE(catalogue.Items(3)->Permitted); // the same code again
    EXPECT_FALSE(catalogue.FindByCode(QStringLiteral("CO010"))->Permitted);
    // The administrators' group has no rows in the table and is still permitted everything,
    // however its name is written.
    for (const QString &admin : {QStringLiteral("admin"), QStringLiteral("ADMIN"), QStringLiteral("Admin")}) {
        LoadModulePermissions(m_conn.get(), admin);
        for (int i = 0; i < catalogue.Count(); ++i)
            EXPECT_TRUE(catalogue.Items(i)->Permitted);
    }
    catalogue.Clear();
}

TEST_F(UserRowsTest, PasswordStrengthAgainstThePolicy)
{
    const qint16 saved = Session().Values().PasswordStrengthPercentage;
    auto *dc = newUser(50, QStringLiteral("pedro"));
    Session().EditValues("test").PasswordStrengthPercentage = 0;
    EXPECT_TRUE(IsPasswordStrongEnough(dc, QStringLiteral("a")));
    // Even when the policy asks for 0 percent, a password that is empty or only blanks is refused.
    EXPECT_FALSE(IsPasswordStrongEnough(dc, QStringLiteral("   ")));
    EXPECT_FALSE(IsPasswordStrongEnough(dc, QString()));
    Session().EditValues("test").PasswordStrengthPercentage = 70;
    TPasswordStrength scorer;
    const QString strong = QStringLiteral("Xq7#kLm2p9");
    // Makes sure that the sample really reaches the 70 asked for; if the scoring changes, the test
    // stops here rather than at the check of the policy.
    ASSERT_GE(scorer.Score(strong), 70);
    EXPECT_TRUE(IsPasswordStrongEnough(dc, strong));
    EXPECT_FALSE(IsPasswordStrongEnough(dc, QStringLiteral("abc")));
    Session().EditValues("test").PasswordStrengthPercentage = saved;
}

TEST_F(UserRowsTest, GroupsShowAllForTheAdministrators)
{
    s_db->exec(QStringLiteral("INSERT INTO UsuariosGrupos (Nombre) VALUES ('Ventas')"));
    auto *dc = create<TdcUsuariosGrupos>();
    ASSERT_TRUE(dc->SelectAll(QStringLiteral("Nombre")));
    QStringList seen;
    for (dc->First(); !dc->Eof(); dc->Next())
        seen << dc->Nombre->AsString() + u'=' + dc->CALPermisos->AsString() + u'/'
                + dc->CALPermisosEmpresas->AsString();
    EXPECT_EQ(seen, QStringList({QStringLiteral("Admin=Todos/Todos"), QStringLiteral("Ventas=Permisos/Permisos")}));
    // SetUp doesn't empty this table, so the group added here is removed by the test itself.
    s_db->exec(QStringLiteral("DELETE FROM UsuariosGrupos WHERE Nombre = 'Ventas'"));
}

} // namespace

namespace {

using namespace talvo;

// Has a database of its own, so the first user is seen just as a new database creates it, not as
// other tests left it.
class FirstAdministratorTest : public test::DataConnectionTest<FirstAdministratorTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("firstadmin")); }
};

TEST_F(FirstAdministratorTest, NewDatabaseAdminHasEveryRightAndNoPassword)
{
    auto *dc = create<TdcUsuarios2>();
    ASSERT_TRUE(dc->SelectByPK(0));
    // The password must be NULL here; a login with an empty password is what lets this user in the
    // first time.
    EXPECT_TRUE(dc->Password->IsNull());
    EXPECT_EQ(dc->Estatus->AsInteger(), 0);
    LoadSessionRights(dc);
    const UserSessionRights r = State().UserRights();
    EXPECT_TRUE(r.isAdmin);
    EXPECT_TRUE(r.restrictedAreaAccess);
    EXPECT_TRUE(r.mayChangePrices);
    EXPECT_TRUE(r.mayChangeCentre);
    EXPECT_TRUE(CurrentUserRights().mayDesign);
    EXPECT_TRUE(CurrentUserRights().mayDelete);
    // Full rights must not remain in the shared session after the test.
    State().SetUserRights({});
    State().SetUserCentre(SessionState::DefaultCentre());
    CurrentUserRights() = {};
}

} // namespace
