// Terminal users and fingerprints received into the employees and sent to
// fake terminals: what is kept, what is replaced, the terminal checks and
// the incidences.
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSecretColumn.h"
#include "framework/util/SecretBox.h"
#include "hr/TerminalUsers.h"
#include "hr/TimeClock.h"
#include "hr/dmPersonal.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/FakeTimeClock.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::hr {
namespace {

// Address of terminal 3, which the fixture writes to the database. The fake network has nothing
// there until a test asks for the terminal at this address.
const QString kUsersClock = QStringLiteral("10.0.1.1");

// The tests set up both sides, the employees in the database and the users on fake terminals, run
// a transfer through zk and compare the side that was written. Employee 2's alias is plain, while
// employee 1's has an ñ for the checks on names.
class TerminalUsersTest : public test::DataConnectionTest<TerminalUsersTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("hr_users")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearPersonnel(*s_db);
        // Stored fingerprints are deleted here explicitly, so that prints() sees just those a test
        // adds.
        s_db->exec(QStringLiteral("DELETE FROM RHEmpleadosIdentificacion"));
        test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("Luis"), .alias = QStringLiteral("Muñoz")});
        test::writeEmployee(*s_db, {.code = 2, .name = QStringLiteral("Eva"), .alias = QStringLiteral("Eva")});
        test::writeTerminal(*s_db, {.code = 3, .address = kUsersClock});
        const QByteArray key = NewSecretKey();
        // The provider captures the key by value and returns the same one on each call, so what a
        // test writes under it can be read back. The provider that was active before is kept in
        // m_keys.
        m_keys = SetSecretColumnKeys([key] { return QList<QByteArray> {key}; });
    }
    void TearDown() override
    {
        // Puts back the earlier key provider; otherwise this test's key would stay in force for
        // whatever runs next in the same process.
        SetSecretColumnKeys(m_keys);
        DataConnectionTest::TearDown();
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // PIN and card are written through the table class, and identity() reads them the same way, so
    // the tests do not depend on how the columns hold their values.
    void setIdentity(int code, const QString &pin, const QString &card)
    {
        auto *e = create<TdcRHEmpleados>();
        ASSERT_TRUE(e->SelectByPK(code));
        e->Edit();
        e->TerminalContrasenya->setText(pin);
        e->CodigoInterno->setAsString(card);
        e->Post();
    }
    // Gives "PIN/card". It uses EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    QString identity(int code)
    {
        auto *e = create<TdcRHEmpleados>();
        EXPECT_TRUE(e->SelectByPK(code));
        return e->TerminalContrasenya->Text() + u'/' + e->CodigoInterno->AsString();
    }
    void addPrint(int employee, int finger, const QString &templ)
    {
        testsupport::QueryRowsWith(s_db->connection(),
            QStringLiteral("INSERT INTO RHEmpleadosIdentificacion (Empresa, Empleado, Tipo, Codigo, Template)"
                           " VALUES (1, ?, 0, ?, ?)"),
            {employee, finger, templ});
    }
    QStringList prints()
    {
        return rows(QStringLiteral("SELECT Empleado || ':' || Codigo || '=' || Template FROM RHEmpleadosIdentificacion"
                                   " ORDER BY Empleado, Codigo"));
    }

    // Declared before zk, so it is destroyed after it.
    test::FakeTimeClockNetwork network;
    TZK zk;
    TfwSecretColumnKeys m_keys;
};

TEST_F(TerminalUsersTest, ReceivingTakesPinCardAndPrintsOfTheUsersTheTerminalHas)
{
    setIdentity(1, QStringLiteral("1111"), QStringLiteral("C1"));
    setIdentity(2, QStringLiteral("2222"), QStringLiteral("C2"));
    addPrint(1, 0, QStringLiteral("OLD"));
    addPrint(2, 5, QStringLiteral("KEEP"));
    test::FakeTimeClockTerminal &t = network.terminal(kUsersClock);
    // New PIN and card, and prints for fingers 2 and 7 but not for finger 0, which the employee
    // has stored as OLD.
    t.users[1] = {.password = QStringLiteral("9999"),
        .card = QStringLiteral("77"),
        .templates = {{2, QStringLiteral("T2")}, {7, QStringLiteral("T7")}}};
    // Employee 2 is not on the terminal: kept as it is, with the warning.
    const QStringList incidences = ReceiveTerminalUsers(zk, m_conn.get(), SessionContext(), 3, {1, 2});
    EXPECT_EQ(identity(1), QStringLiteral("9999/77"));
    EXPECT_EQ(identity(2), QStringLiteral("2222/C2"));
    // The terminal's prints replace the employee's set as a whole: finger 0 is gone, not merged
    // with 2 and 7. Employee 2 keeps finger 5.
    EXPECT_EQ(prints(), (QStringList {QStringLiteral("1:2=T2"), QStringLiteral("1:7=T7"), QStringLiteral("2:5=KEEP")}));
    EXPECT_EQ(incidences,
        QStringList {QStringLiteral("El Empleado: Eva (ID Terminal: 2). No tiene registrado las huellas ni"
                                    " Contraseña ni número de Tarjeta. Terminal de Terminal 3")});

    // A PIN without fingerprints leaves the employee's prints alone.
    t.users[1] = {.password = QStringLiteral("5555")};
    EXPECT_TRUE(ReceiveTerminalUsers(zk, m_conn.get(), SessionContext(), 3, {1}).isEmpty());
    // The card, unlike the prints, is overwritten: the terminal has none now, so the 77 received
    // before is cleared.
    EXPECT_EQ(identity(1), QStringLiteral("5555/"));
    EXPECT_EQ(prints().size(), 3);
}

TEST_F(TerminalUsersTest, ReceivingStopsOnABadTerminalOrAnEmployeeWithoutNumber)
{
    test::writeTerminal(*s_db, {.code = 4, .address = QStringLiteral("10.0.1.4")});
    test::writeTerminal(*s_db, {.code = 5, .address = {}});
    s_db->exec(QStringLiteral("UPDATE RHTerminales SET Activa = 0 WHERE Codigo = 4"));
    test::writeEmployee(*s_db, {.code = 8, .alias = QStringLiteral("Sin"), .terminalId = 0});
    // Makes terminal 3 reachable, so the last refusal below can only come from the employee and
    // not from a failed connection.
    network.terminal(kUsersClock);
    // Returns the message of the EStop. A reception that does not stop gives an empty string,
    // which matches none of the expected texts, and an exception of another type escapes and fails
    // the test.
    const auto refusal = [&](int terminal, const QList<int> &employees) {
        try {
            ReceiveTerminalUsers(zk, m_conn.get(), SessionContext(), terminal, employees);
        } catch (const EStop &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(refusal(9, {1}), QStringLiteral("No Existe el Terminal: 9"));
    EXPECT_EQ(refusal(4, {1}), QStringLiteral("La Terminal: Terminal 4 No esta Activada. Ver Lista Terminales"));
    EXPECT_EQ(
        refusal(5, {1}), QStringLiteral("La Terminal: Terminal 5 No tiene asignada ninguna IP. Ver Lista Terminales"));
    // Employee 1 is valid, yet the one without a number stops the whole reception. Sending behaves
    // differently: it reports such an employee and goes on.
    EXPECT_EQ(refusal(3, {1, 8}),
        QStringLiteral("El Empleado: Sin (8). No tiene asignado ningún número de [ID de Terminal]"));
}

TEST_F(TerminalUsersTest, SendingToSeveralTerminalsWithStateAndPlainNames)
{
    test::writeTerminal(*s_db, {.code = 5, .address = QStringLiteral("10.0.1.5")});
    test::writeEmployee(*s_db, {.code = 6, .alias = QStringLiteral("Ina"), .status = 1});
    test::writeEmployee(*s_db, {.code = 7, .alias = QStringLiteral("Baja"), .status = 2});
    setIdentity(1, QStringLiteral("1234"), QStringLiteral("555"));
    addPrint(1, 2, QStringLiteral("T2"));
    addPrint(1, 7, QStringLiteral("T7"));
    test::FakeTimeClockTerminal &three = network.terminal(kUsersClock);
    test::FakeTimeClockTerminal &five = network.terminal(QStringLiteral("10.0.1.5"));
    // The list of terminals is text split at the bars: blanks around a number are ignored and the
    // empty entry is skipped. Terminal 4 does not exist, which gives one incidence and does not
    // keep 5 from being served.
    const QStringList incidences
        = SendTerminalUsers(zk, m_conn.get(), SessionContext(), QStringLiteral("3| 4 ||5"), {1, 6, 7}, suTodo);
    EXPECT_EQ(incidences, QStringList {QStringLiteral("No Existe el Terminal: 4")});
    for (test::FakeTimeClockTerminal *t : {&three, &five}) {
        // With suTodo the ñ of the alias is sent as a plain n.
        EXPECT_EQ(t->users[1].name, QStringLiteral("Munoz"));
        EXPECT_EQ(t->users[1].password, QStringLiteral("1234"));
        EXPECT_EQ(t->users[1].card, QStringLiteral("555"));
        EXPECT_EQ(t->users[1].templates.keys(), (QList<int> {2, 7}));
        // Employee 6 has status 1 and arrives disabled; employee 7, with status 2, stays enabled.
        EXPECT_FALSE(t->users[6].enabled);
        EXPECT_TRUE(t->users[7].enabled);
    }

    // Name, PIN and card only: nothing deleted, prints on the terminal stay.
    three.users[1].templates[9] = QStringLiteral("T9");
    // The full send may already have deleted something, so the count is compared with this value
    // and not with zero.
    const int deletes = three.deletes;
    setIdentity(1, QStringLiteral("4321"), QStringLiteral("555"));
    EXPECT_TRUE(SendTerminalUsers(zk, m_conn.get(), SessionContext(), QStringLiteral("3"), {1}, suSoloNombrePinTarjeta)
                    .isEmpty());
    EXPECT_EQ(three.deletes, deletes);
    EXPECT_EQ(three.users[1].templates.keys(), (QList<int> {2, 7, 9}));
    EXPECT_EQ(three.users[1].password, QStringLiteral("4321"));
    // In this mode the name keeps its ñ, unlike in the full send above.
    EXPECT_EQ(three.users[1].name, QStringLiteral("Muñoz"));
}

TEST_F(TerminalUsersTest, SendingLeavesOutEmployeesWithoutNumberAndGoesOn)
{
    test::writeEmployee(*s_db, {.code = 8, .alias = QStringLiteral("Sin"), .terminalId = 0});
    test::FakeTimeClockTerminal &three = network.terminal(kUsersClock);
    // The employee without a number comes first in the list, so employee 2 arriving shows that the
    // loop went on after the incidence.
    const QStringList incidences
        = SendTerminalUsers(zk, m_conn.get(), SessionContext(), QStringLiteral("3"), {8, 2}, suTodo);
    EXPECT_EQ(incidences,
        QStringList {QStringLiteral("El Empleado: Sin (8). No tiene asignado ningún número de [ID de Terminal]")});
    // User 2 is the only one there: employee 8 was not sent under number 0 either.
    EXPECT_EQ(three.users.keys(), QList<int> {2});
}

} // namespace
} // namespace talvo::hr
