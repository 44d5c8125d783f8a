// Punches turned into RHMarcajes rows and recomputed presence days: one row
// per minute, the entry/exit sequence, remote coordinates, the employee by
// code or terminal number, the assignment of an unknown user (which may be
// given up) and the period of what was stored.
#include <QDate>
#include <QTime>

#include "hr/PunchRegistration.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::hr {
namespace {

// The presence checks depend on the weekday: this date has a schedule day of eight hours in GEN,
// while the day before, a Sunday, has none.
const QDate kMonday(2026, 3, 2);

// The time must be written with its seconds, as hh:mm:ss; other text gives an invalid QTime.
// Empleado is left unset, so the employee is found through the user number unless a test fills in
// the code.
TMarcaje punchAt(const char *time, int user = 1, const QDate &date = kMonday)
{
    TMarcaje p;
    p.IDUsuario = user;
    p.IDTerminal = 1;
    p.Modo = pmHuella;
    p.Fecha = date;
    p.Hora = QTime::fromString(QLatin1String(time), QStringLiteral("hh:mm:ss"));
    return p;
}

// Each test starts with employee 1 on schedule GEN and terminal 1. User 1 of punchAt resolves to
// that employee.
class PunchRegistrationTest : public test::DataConnectionTest<PunchRegistrationTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("hr_punches")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        test::clearPersonnel(*s_db);
        test::writeWorkWeek(*s_db);
        test::writeEmployee(*s_db, {.code = 1, .schedule = QStringLiteral("GEN")});
        test::writeTerminal(*s_db, {.code = 1});
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Makes a new registrar on every call. Period, skipped users and the assignment callback
    // belong to the object, so a test that follows them over several Register calls has to keep
    // the pointer.
    TkvMarcajes *registrar() { return new TkvMarcajes(m_owner.get(), m_conn.get(), SessionContext()); }
    // Leaves Actualizado out, so comparing two results tells whether the values are equal, not
    // whether a row was written again.
    QStringList punchRows()
    {
        return rows(QStringLiteral("SELECT Empleado || ' ' || to_char(Fecha, 'YYYY-MM-DD') || ' ' || Hora || ' op'"
                                   " || Operacion || ' inc' || Incidencia || ' modo' || Modo || ' u' || IDUsuario"
                                   " || ' t' || IDTerminal || ' ' || to_char(FechaTerminal, 'HH24:MI')"
                                   " FROM RHMarcajes ORDER BY Empleado, Fecha, Hora"));
    }
    // HorarioAplicado and HorasJornada are NULL on a day without schedule. Without coalesce the
    // whole string would be NULL for that day.
    QStringList presenceRows()
    {
        return rows(QStringLiteral(
            "SELECT Empleado || ' ' || to_char(Fecha, 'YYYY-MM-DD') || ' '"
            " || coalesce(HorarioAplicado, '-') || ' tipo' || Tipo || ' j' || coalesce(HorasJornada::text, '-')"
            " || ' r' || HorasReales || ' x' || HorasExtras || ' a' || HorasAusencia"
            " || ' f' || FaltasPuntualidad FROM RHPresencia ORDER BY Empleado, Fecha"));
    }
};

TEST_F(PunchRegistrationTest, OneRowPerMinuteAndOnlyADifferentIncidentUpdates)
{
    TkvMarcajes *r = registrar();
    // Ten and fifty seconds past nine fall in the same minute, 0900, so the second punch adds no
    // row.
    r->Register({punchAt("09:00:10"), punchAt("09:00:50")});
    EXPECT_EQ(punchRows(), QStringList {QStringLiteral("1 2026-03-02 0900 op0 inc0 modo1 u1 t1 09:00")});
    EXPECT_EQ(r->FechaMinima, kMonday);
    EXPECT_EQ(r->FechaMaxima, kMonday);

    // The same punch again: nothing stored, no period.
    r->ResetDates();
    r->Register({punchAt("09:00:30")});
    EXPECT_FALSE(r->FechaMinima.isValid());
    EXPECT_FALSE(r->FechaMaxima.isValid());

    // Same minute with incident 3 instead of 0: the existing row is updated in place, with no
    // second row.
    TMarcaje coded = punchAt("09:00:00");
    coded.Incidencia = 3;
    r->Register({coded});
    EXPECT_EQ(punchRows(), QStringList {QStringLiteral("1 2026-03-02 0900 op0 inc3 modo1 u1 t1 09:00")});
    // The period was empty after the reset, so this shows that an update counts as something
    // stored.
    EXPECT_EQ(r->FechaMinima, kMonday);
}

TEST_F(PunchRegistrationTest, PresenceDayFromTheDaysPunches)
{
    TkvMarcajes *r = registrar();
    // 09:00 to 17:00 is eight hours, exactly the scheduled day: no overtime and no absence.
    r->Register({punchAt("09:00:00"), punchAt("17:00:00")});
    EXPECT_EQ(
        presenceRows(), QStringList {QStringLiteral("1 2026-03-02 GEN tipo0 j8.0000 r8.0000 x0.0000 a0.0000 f0")});

    // A third punch leaves the day without hours; all of it is absence. It
    // is a second entry, judged against the day's (empty) second entry time.
    r->Register({punchAt("18:00:00")});
    // Operacion alternates in order of time, 0 for an entry and 1 for an exit.
    EXPECT_EQ(rows(QStringLiteral("SELECT string_agg(Operacion::text, '|' ORDER BY Hora) FROM RHMarcajes")),
        QStringList {QStringLiteral("0|1|0")});
    EXPECT_EQ(
        presenceRows(), QStringList {QStringLiteral("1 2026-03-02 GEN tipo0 j8.0000 r0.0000 x0.0000 a8.0000 f1")});

    // Registering the same punches again gives the same rows.
    const QStringList punches = punchRows();
    r->Register({punchAt("09:00:00"), punchAt("17:00:00"), punchAt("18:00:00")});
    EXPECT_EQ(punchRows(), punches);
    EXPECT_EQ(
        presenceRows(), QStringList {QStringLiteral("1 2026-03-02 GEN tipo0 j8.0000 r0.0000 x0.0000 a8.0000 f1")});
}

TEST_F(PunchRegistrationTest, ALatePunchReSequencesTheDay)
{
    TkvMarcajes *r = registrar();
    r->Register({punchAt("13:00:00"), punchAt("17:00:00")});
    // Arrives last but is the earliest of the day. Before it 13:00 was the entry (0) and 17:00 the
    // exit (1); with 08:00 in front both change, so rows already stored have to be rewritten.
    r->Register({punchAt("08:00:00")});
    EXPECT_EQ(rows(QStringLiteral("SELECT string_agg(Hora || ':' || Operacion, '|' ORDER BY Hora) FROM RHMarcajes")),
        QStringList {QStringLiteral("0800:0|1300:1|1700:0")});
}

TEST_F(PunchRegistrationTest, UnscheduledDayAndOvertime)
{
    TkvMarcajes *r = registrar();
    // Sunday has no schedule day: a non-working day with every hour overtime.
    const QDate sunday(2026, 3, 1);
    r->Register({punchAt("10:00:00", 1, sunday), punchAt("12:00:00", 1, sunday)});
    // Two hours worked appear both as real hours and as overtime. The dashes are the missing
    // schedule and the missing length of the day.
    EXPECT_EQ(presenceRows(), QStringList {QStringLiteral("1 2026-03-01 - tipo2 j- r2.0000 x2.0000 a0.0000 f0")});
}

TEST_F(PunchRegistrationTest, RemoteFieldsOnlyWithBothCoordinates)
{
    // A coordinate of 0 counts as absent. In the first case the latitude alone is not enough, and
    // the IP and address are dropped along with it.
    struct {
        double longitude, latitude;
        const char *stored;
    } const cases[] = {
        {0, 41.5, "-|-|-|-"},
        {2.25, 41.5, "2.25|41.5|10.0.0.9|Calle Mayor 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Both cases use the same minute. If the first row stayed, the second punch would count as
        // a repeat with the same incident and its coordinates would not be stored.
        s_db->exec(QStringLiteral("DELETE FROM RHMarcajes"));
        TMarcaje p = punchAt("09:00:00");
        p.Modo = pmRemoto;
        p.Longitud = c.longitude;
        p.Latitud = c.latitude;
        p.IP = QStringLiteral("10.0.0.9");
        p.Direccion = QStringLiteral("Calle Mayor 1");
        registrar()->Register({p});
        EXPECT_EQ(rows(QStringLiteral("SELECT coalesce(Longitud::text, '-') || '|' || coalesce(Latitud::text, '-')"
                                      " || '|' || coalesce(IP, '-') || '|' || coalesce(Direccion, '-')"
                                      " FROM RHMarcajes")),
            QStringList {QLatin1String(c.stored)});
    }
}

TEST_F(PunchRegistrationTest, EmployeeByCodeBeforeTerminalNumber)
{
    test::writeEmployee(*s_db, {.code = 2, .terminalId = 20});
    // User 1 is employee 1's number, but the punch also carries code 2, and the code wins.
    TMarcaje byCode = punchAt("09:00:00", 1);
    byCode.Empleado = 2;
    // No employee has code 99, so the lookup falls back to terminal number 20, which is employee 2
    // again.
    TMarcaje unknownCode = punchAt("10:00:00", 20);
    unknownCode.Empleado = 99;
    registrar()->Register({byCode, unknownCode});
    EXPECT_EQ(rows(QStringLiteral("SELECT Empleado || ' ' || Hora FROM RHMarcajes ORDER BY Hora")),
        (QStringList {QStringLiteral("2 0900"), QStringLiteral("2 1000")}));
}

TEST_F(PunchRegistrationTest, UnknownUserIsAssignedOrGivenUp)
{
    TkvMarcajes *r = registrar();
    QStringList asked;
    bool assign = true;
    // Returning true promises that the user now has an employee. The callback therefore writes
    // employee 7 before it returns, and the registrar has to look the user up again afterwards to
    // store the punch.
    r->AssignTerminalUser = [&](int employee, int user, const QString &terminal, const QString &name) {
        asked << QStringLiteral("%1 %2 %3 [%4]").arg(employee).arg(user).arg(terminal, name);
        if (assign)
            test::writeEmployee(*s_db, {.code = 7, .terminalId = user});
        return assign;
    };
    r->Register({punchAt("09:00:00", 70)});
    // The employee is 0 because the punch carried no code, and the brackets are empty because it
    // came without a name.
    EXPECT_EQ(asked, QStringList {QStringLiteral("0 70 Terminal 1 []")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Empleado FROM RHMarcajes")), QStringList {QStringLiteral("7")});
    EXPECT_TRUE(r->SkippedUsers.isEmpty());

    // Given up: that user's punches are stored nowhere, asked for once, and
    // its terminal is named; other users' punches go on.
    asked.clear();
    assign = false;
    TMarcaje other = punchAt("09:30:00", 80);
    other.IDTerminal = 2;
    // The same unknown punch stands before and after a good one: the first must not stop the good
    // one, and the second must not ask again.
    r->Register({other, punchAt("10:00:00", 1), other});
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Empleado || ' ' || Hora FROM RHMarcajes ORDER BY Hora")),
        (QStringList {QStringLiteral("7 0900"), QStringLiteral("1 1000")}));
    EXPECT_EQ(r->SkippedUsers, QSet<int> {80});
    EXPECT_EQ(r->SkippedTerminals, QSet<int> {2});

    // Without anyone to ask nothing is asked.
    r->ResetDates();
    r->AssignTerminalUser = nullptr;
    r->Register({punchAt("11:00:00", 90)});
    // User 80, given up before the reset, is no longer in the set; 90 is given up at once because
    // there is no callback.
    EXPECT_EQ(r->SkippedUsers, QSet<int> {90});
    EXPECT_EQ(asked.size(), 1);
}

} // namespace
} // namespace talvo::hr
