// The terminal session over fake terminals (punches, clock, users and
// fingerprints, failures and their texts, no device layer at all) and the
// reception that downloads, registers and clears the punches of terminals.
#include <QDate>
#include <QDateTime>

#include "framework/data/fwExceptions.h"
#include "hr/PunchReception.h"
#include "hr/PunchRegistration.h"
#include "hr/TimeClock.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/FakeTimeClock.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::hr {
namespace {

const QString kFirstClock = QStringLiteral("10.0.0.1");
const QString kSecondClock = QStringLiteral("10.0.0.2");

template<class Work> QString stopText(Work work)
{
    try {
        work();
    } catch (const EStop &e) {
        return e.message();
    }
    return QString();
}

test::FakeTimeClockPunch clockPunch(int user, const char *at, int workCode = 0)
{
    return {.user = user, .at = QDateTime::fromString(QLatin1String(at), Qt::ISODate), .workCode = workCode};
}

TEST(TimeClockSession, WithoutADeviceLayerEveryOperationStopsWithTheSameText)
{
    TZK zk;
    const QString text = NoTimeClockText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\nNOTA: ")));
    EXPECT_FALSE(text.contains(QStringLiteral("Regsvr32")));
    EXPECT_EQ(stopText([&] { zk.GetSDKVersion(); }), text);
    TMarcajes punches;
    EXPECT_EQ(stopText([&] { zk.ReadPunches(1, punches, false); }), text);
}

class TimeClockSessionTest : public ::testing::Test {
protected:
    test::FakeTimeClockNetwork network;
    TZK zk;
    void SetUp() override
    {
        zk.IP = kFirstClock;
        zk.TerminalName = QStringLiteral("Entrada");
    }
};

TEST_F(TimeClockSessionTest, PunchesInTextAndIntegerFormWithoutSecondsOrLargeWorkCodes)
{
    test::FakeTimeClockTerminal &t = network.terminal(kFirstClock);
    t.punches = {clockPunch(12, "2023-05-02T08:01:59", 5), clockPunch(13, "2023-05-02T08:02:00", 40000)};
    t.punches[1].verification = 2;
    TMarcajes read;
    zk.ReadPunches(7, read, false);
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].IDUsuario, 12);
    EXPECT_EQ(read[0].IDTerminal, 7);
    EXPECT_EQ(read[0].Fecha, QDate(2023, 5, 2));
    EXPECT_EQ(read[0].Hora, QTime(8, 1));
    EXPECT_EQ(read[0].Modo, 1);
    EXPECT_EQ(read[0].Incidencia, 5);
    EXPECT_EQ(read[1].Incidencia, 0);
    EXPECT_EQ(read[1].Modo, 1);

    t.textUserNumbers = false;
    zk.ReadPunches(7, read, false);
    EXPECT_EQ(read[0].Incidencia, 0);
    EXPECT_EQ(read[1].Modo, 2);

    t.punches.clear();
    zk.ReadPunches(7, read, false);
    EXPECT_TRUE(read.isEmpty());
}

TEST_F(TimeClockSessionTest, FailuresAndTheirTexts)
{
    test::FakeTimeClockTerminal &t = network.terminal(kFirstClock);
    t.errorCode = -4;
    t.failing = {QStringLiteral("gettime"), QStringLiteral("settime")};
    EXPECT_EQ(
        stopText([&] { zk.GetDeviceTime(); }), QStringLiteral("No ha sido posible obtener la hora. Código Error: -4"));
    EXPECT_EQ(stopText([&] { zk.SyncDeviceTime(); }),
        QStringLiteral("No ha sido posible actualizar la hora. Código Error: -4"));
    TMarcajes read;
    EXPECT_EQ(stopText([&] { zk.ReadPunches(1, read, true); }),
        QStringLiteral("No ha sido posible actualizar la hora. Código Error: -4"));

    struct {
        const char *name;
        const char *text;
    } const refused[] = {
        {"Entrada", "No es posible establecer la conexión con: Entrada (10.0.0.9:4370)\r\nCódigo Error: -1"},
        {"", "No es posible establecer la conexión con: 10.0.0.9 (10.0.0.9:4370)\r\nCódigo Error: -1"},
    };
    for (const auto &c : refused) {
        zk.IP = QStringLiteral("10.0.0.9");
        zk.TerminalName = QLatin1String(c.name);
        QStringList statuses;
        zk.OnStatus = [&statuses](const QString &s) { statuses << s; };
        EXPECT_EQ(stopText([&] { zk.ClearPunches(); }), QString::fromUtf8(c.text));
        EXPECT_EQ(statuses.last(), QString());
    }
}

TEST_F(TimeClockSessionTest, ClockIsReadAndSet)
{
    test::FakeTimeClockTerminal &t = network.terminal(kFirstClock);
    t.clock = QDateTime(QDate(2020, 1, 1), QTime(10, 11, 12));
    EXPECT_EQ(zk.GetDeviceTime(), t.clock);
    zk.SyncDeviceTime();
    EXPECT_GT(t.clock.date().year(), 2020);
    EXPECT_EQ(zk.GetSDKVersion(), network.versionText);
}

TEST_F(TimeClockSessionTest, FingerprintsKeepTheirFingersAndNamesGoPlain)
{
    for (const char *version : {"10", "9"}) {
        SCOPED_TRACE(version);
        test::FakeTimeClockTerminal &from = network.terminal(kFirstClock);
        test::FakeTimeClockTerminal &to = network.terminal(kSecondClock);
        from.fingerprintVersion = to.fingerprintVersion = QLatin1String(version);
        from.users[4] = {.name = QStringLiteral("Muñoz"),
            .password = QStringLiteral("1234"),
            .card = QStringLiteral("998877"),
            .templates = {{2, QStringLiteral("T2")}, {7, QStringLiteral("T7")}}};
        to.users[4] = {.name = QStringLiteral("Viejo"), .templates = {{0, QStringLiteral("OLD")}}};
        TUsuarios users = {{.IDUsuario = 4}, {.IDUsuario = 5}};
        zk.ReadUsers(users);
        EXPECT_TRUE(users[0].Encontrado);
        EXPECT_FALSE(users[1].Encontrado);
        ASSERT_EQ(users[0].Huellas.size(), 2);
        EXPECT_EQ(users[0].Huellas[0].Dedo, 2);
        EXPECT_EQ(users[0].Tarjeta, QStringLiteral("998877"));

        zk.IP = kSecondClock;
        zk.SendUsers({users[0]});
        EXPECT_EQ(to.users[4].name, QStringLiteral("Munoz"));
        EXPECT_EQ(to.users[4].password, QStringLiteral("1234"));
        EXPECT_EQ(to.users[4].card, QStringLiteral("998877"));
        EXPECT_EQ(to.users[4].templates.keys(), (QList<int> {2, 7}));
        EXPECT_EQ(to.users[4].templates.value(7), QStringLiteral("T7"));
        zk.IP = kFirstClock;
        from.users.clear();
        to.users.clear();
    }
}

TEST_F(TimeClockSessionTest, UpdatingUsersDeletesNothingAndReportsFailedWrites)
{
    test::FakeTimeClockTerminal &t = network.terminal(kFirstClock);
    t.users[4] = {.name = QStringLiteral("Ana"), .templates = {{3, QStringLiteral("T3")}}};
    zk.UpdateUsers({{.IDUsuario = 4, .Habilitado = false, .Nombre = QStringLiteral("Ana Muñoz")}});
    EXPECT_EQ(t.deletes, 0);
    EXPECT_EQ(t.users[4].templates.keys(), QList<int> {3});
    EXPECT_EQ(t.users[4].name, QStringLiteral("Ana Muñoz"));
    EXPECT_FALSE(t.users[4].enabled);

    t.failing = {QStringLiteral("writeuser")};
    t.errorCode = -3;
    QStringList shown;
    zk.OnMessage = [&shown](const QString &m) { shown << m; };
    zk.UpdateUsers(
        {{.IDUsuario = 4, .Nombre = QStringLiteral("Ana")}, {.IDUsuario = 6, .Nombre = QStringLiteral("Eva")}});
    EXPECT_EQ(shown,
        (QStringList {
            QStringLiteral("Error Modificando Usuario: Ana (Terminal ID: 4) en la terminal Entrada. Código Error: -3"),
            QStringLiteral("Error Modificando Usuario: Eva (Terminal ID: 6) en la terminal Entrada. Código Error: -3"),
        }));
    shown.clear();
    t.failing = {QStringLiteral("writetemplate")};
    zk.SendUsers({{.IDUsuario = 4, .Nombre = QStringLiteral("Ana"), .Huellas = {{1, QStringLiteral("T1")}}}});
    EXPECT_EQ(shown,
        QStringList {QStringLiteral("Error Creando la Huella Digital del Usuario: Ana (Terminal ID: 4) en la terminal"
                                    " Entrada. Código Error: -3")});
}

TEST(TimeClockReception, PeriodEndsADayEarlierWhenItIsToday)
{
    const QDate today(2026, 3, 10);
    struct {
        QDate first, last, start, end;
    } const cases[] = {
        {today, today, today, today},
        {today.addDays(-1), today, today.addDays(-1), today.addDays(-1)},
        {today.addDays(-5), today.addDays(-2), today.addDays(-5), today.addDays(-2)},
    };
    for (const auto &c : cases) {
        const auto [start, end] = ReceivedPeriod(c.first, c.last, today);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

// ---- reception on the database

class PunchReceptionTest : public test::DataConnectionTest<PunchReceptionTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("hr_reception")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearPersonnel(*s_db);
        test::writeWorkWeek(*s_db);
        test::writeEmployee(*s_db, {.code = 1, .terminalId = 11, .schedule = QStringLiteral("GEN")});
        registrar = new TkvMarcajes(m_owner.get(), m_conn.get(), SessionContext());
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    QStringList punchRows()
    {
        return rows(QStringLiteral("SELECT Empleado || ' ' || to_char(Fecha, 'YYYY-MM-DD') || ' ' || Hora || ' op'"
                                   " || Operacion || ' t' || IDTerminal FROM RHMarcajes ORDER BY Fecha, Hora"));
    }
    QStringList presenceRows()
    {
        return rows(QStringLiteral("SELECT Empleado || ' ' || to_char(Fecha, 'YYYY-MM-DD') || ' r' || HorasReales"
                                   " || ' a' || HorasAusencia FROM RHPresencia ORDER BY Fecha"));
    }

    test::FakeTimeClockNetwork network;
    TZK zk;
    TkvMarcajes *registrar = nullptr;
    const QList<TReceptionTerminal> terminals = {
        {.Codigo = 1, .Descripcion = QStringLiteral("Entrada"), .IP = kFirstClock},
        {.Codigo = 2, .Descripcion = QStringLiteral("Taller"), .IP = kSecondClock},
    };
};

TEST_F(PunchReceptionTest, OnlyTheSecondTerminalHasPunchesAndASecondRunWritesNothing)
{
    network.terminal(kFirstClock);
    test::FakeTimeClockTerminal &second = network.terminal(kSecondClock);
    second.punches = {clockPunch(11, "2026-03-02T09:00:20"), clockPunch(11, "2026-03-02T17:00:00"),
        clockPunch(11, "2026-03-03T09:00:00")};
    TPunchReception reception(zk, *registrar);
    EXPECT_TRUE(reception.Receive(terminals, false));
    EXPECT_EQ(punchRows(),
        (QStringList {QStringLiteral("1 2026-03-02 0900 op0 t2"), QStringLiteral("1 2026-03-02 1700 op1 t2"),
            QStringLiteral("1 2026-03-03 0900 op0 t2")}));
    EXPECT_EQ(presenceRows(),
        (QStringList {QStringLiteral("1 2026-03-02 r8.0000 a0.0000"), QStringLiteral("1 2026-03-03 r0.0000 a8.0000")}));
    EXPECT_EQ(registrar->FechaMinima, QDate(2026, 3, 2));
    EXPECT_EQ(registrar->FechaMaxima, QDate(2026, 3, 3));
    EXPECT_EQ(second.clears, 1);
    EXPECT_TRUE(second.punches.isEmpty());

    EXPECT_FALSE(reception.Receive(terminals, false));
    EXPECT_EQ(punchRows().size(), 3);
}

TEST_F(PunchReceptionTest, APunchMadeWhileStoringIsNeverLost)
{
    test::FakeTimeClockTerminal &first = network.terminal(kFirstClock);
    first.punches = {clockPunch(11, "2026-03-02T09:00:00")};
    first.afterRead = [](test::FakeTimeClockTerminal &t) { t.punches.append(clockPunch(11, "2026-03-02T13:00:00")); };
    TPunchReception reception(zk, *registrar);
    reception.Receive({terminals[0]}, false);
    EXPECT_EQ(first.clears, 0);
    EXPECT_EQ(punchRows(),
        (QStringList {QStringLiteral("1 2026-03-02 0900 op0 t1"), QStringLiteral("1 2026-03-02 1300 op1 t1")}));

    // The next run finds nothing new and clears.
    EXPECT_FALSE(reception.Receive({terminals[0]}, false));
    EXPECT_EQ(first.clears, 1);
    EXPECT_EQ(punchRows().size(), 2);
}

TEST_F(PunchReceptionTest, AnUnknownUserGivenUpLeavesTheTerminalUncleared)
{
    test::FakeTimeClockTerminal &first = network.terminal(kFirstClock);
    first.punches = {clockPunch(11, "2026-03-02T09:00:00"), clockPunch(55, "2026-03-02T09:05:00")};
    int asked = 0;
    registrar->AssignTerminalUser = [&asked](int, int, const QString &, const QString &) {
        ++asked;
        return false;
    };
    TPunchReception reception(zk, *registrar);
    EXPECT_TRUE(reception.Receive({terminals[0]}, false));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(punchRows(), QStringList {QStringLiteral("1 2026-03-02 0900 op0 t1")});
    EXPECT_EQ(first.clears, 0);
    EXPECT_EQ(first.punches.size(), 2);

    // Unattended: nobody is asked and the terminal still keeps the punch.
    registrar->AssignTerminalUser = nullptr;
    reception.Receive({terminals[0]}, false);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(registrar->SkippedUsers, QSet<int> {55});
    EXPECT_EQ(first.clears, 0);
}

TEST_F(PunchReceptionTest, AReceptionWithoutADeviceLayerStopsWithItsText)
{
    TPunchReception reception(zk, *registrar);
    // No factory at all, as on a machine without the terminals' driver.
    const TTimeClockFactory installed = SetTimeClockFactory(nullptr);
    EXPECT_EQ(stopText([&] { reception.Receive(terminals, false); }), NoTimeClockText());
    SetTimeClockFactory(installed);
}

} // namespace
} // namespace talvo::hr
