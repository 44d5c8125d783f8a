// The personnel tables on PostgreSQL: the employee checks by state with their
// texts, the schedule day hours and kinds, the weekly hours text of a
// period, the presence split and navigation, the holiday counter, the
// employee lookup and query objects, and the terminal PIN kept sealed.
#include <QDate>
#include <QDateTime>

#include "framework/data/fwAudit.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSecretColumn.h"
#include "framework/data/fwSession.h"
#include "framework/util/SecretBox.h"
#include "framework/util/fwException.h"
#include "hr/dmPersonal.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/PostRefusal.h"
#include "tests/support/QueryRows.h"

namespace talvo::hr {
namespace {

const QDateTime kMarch(QDate(2026, 3, 2), QTime(0, 0));

using test::postRefusal;

// Fixture for the whole suite: one database for all tests, with the personnel rows, the audit
// table and the company settings reset before each test, so a test sees only the rows it writes
// itself.
class PersonnelTablesTest : public test::DataConnectionTest<PersonnelTablesTest> {
protected:
    // Runs once before the first test. The company row is written here rather than in SetUp, so it
    // serves the whole suite.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("hr_tables"));
        test::writeCompany(*s_db, {});
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        // Posted rows are stamped with this user; the first test reads it back as Operador "7".
        CurrentUserId = 7;
        test::clearPersonnel(*s_db);
        // The PIN test counts audit rows, so entries left by an earlier test would spoil its
        // total.
        s_db->exec(QStringLiteral("DELETE FROM _Audit"));
    }
    void TearDown() override
    {
        // Settings are cleared on the way out as well, before the base class tears down, so no
        // later test inherits them.
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }

    // A new active employee 5, ready to post.
    TdcRHEmpleados *newEmployee()
    {
        // The row is returned still in insert state: the caller fills in the rest and then posts
        // it, or expects the post to be refused. Only the code and the name are set here; other
        // values come from the defaults of the append.
        auto *e = create<TdcRHEmpleados>();
        e->OpenAndAppend();
        e->Codigo->setAsInteger(5);
        e->Nombre->setAsString(QStringLiteral("Ana"));
        return e;
    }
};

TEST_F(PersonnelTablesTest, NewEmployeeDefaultsAndFullName)
{
    TdcRHEmpleados *e = newEmployee();
    // Defaults are read before anything else is assigned: state 0 is active, and the contract date
    // is today at midnight, without a time part.
    EXPECT_EQ(e->Estatus->AsInteger(), 0);
    EXPECT_EQ(e->ControlMarcajes->AsInteger(), 1);
    EXPECT_EQ(e->FechaContrato->AsDateTime(), QDate::currentDate().startOfDay());
    EXPECT_FALSE(e->FechaAlta->IsNull());
    // The spaces around the surname must be trimmed and the empty second surname must add no
    // trailing blank, so " Pérez " gives exactly "Ana Pérez".
    e->Apellido1->setAsString(QStringLiteral(" Pérez "));
    e->Apellido2->setAsString(QString());
    e->Post();
    EXPECT_EQ(e->CALNombreCompleto->AsString(), QStringLiteral("Ana Pérez"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Operador FROM RHEmpleados WHERE Codigo = 5")), QStringList {"7"});
    // An empty part in the middle is skipped together with its separator; otherwise two spaces
    // would stand between "Ana" and "Ruiz".
    EXPECT_EQ(EmployeeFullName(QStringLiteral("Ana"), QString(), QStringLiteral("Ruiz")), QStringLiteral("Ana Ruiz"));
}

// Each state's checks in their order, on their field, with the code after.
TEST_F(PersonnelTablesTest, EmployeeStateChecksNameTheFieldAndTheCode)
{
    // A null cause or date leaves that field null. An empty refusal means the post must go
    // through.
    struct Case {
        const char *name;
        int status;
        const char *cause;
        const char *inactiveSince;
        const char *leftSince;
        const char *refusal;
    };
    // States are 0 active, 1 inactive, 2 left. An inactive employee needs a cause and an
    // inactivity date, one who left needs a cause and a leaving date, and an active one may have
    // none of the three. Dates are measured against the contract of 2020-01-01, so a leaving date
    // of 2019-12-31 fails by one day. "left complete" has no inactivity date, which shows that
    // state 2 does not ask for it.
    const Case cases[] = {
        {"inactive without cause", 1, nullptr, "2026-02-01", nullptr,
            "Causa Inactividad/Baja: No puede quedarse sin rellenar. (Cód. Empleado: 5)"},
        {"inactive without date", 1, "ENF", nullptr, nullptr,
            "Fecha Inactividad: No puede quedarse sin rellenar. (Cód. Empleado: 5)"},
        {"inactive before the contract", 1, "ENF", "2019-01-01", nullptr,
            "Fecha Inactividad: Su valor es inferior al permitido (Cód. Empleado: 5)"},
        {"left without cause", 2, nullptr, nullptr, "2026-02-01",
            "Causa Inactividad/Baja: No puede quedarse sin rellenar. (Cód. Empleado: 5)"},
        {"left without date", 2, "FIN", "2026-02-01", nullptr,
            "Fecha Baja: No puede quedarse sin rellenar. (Cód. Empleado: 5)"},
        {"left before the contract", 2, "FIN", nullptr, "2019-12-31",
            "Fecha Baja: Su valor es inferior al permitido (Cód. Empleado: 5)"},
        {"active with a cause", 0, "ENF", nullptr, nullptr,
            "Causa Inactividad/Baja: Valor Incorrecto (Cód. Empleado: 5)"},
        {"active with an inactivity date", 0, nullptr, "2026-02-01", nullptr,
            "Fecha Inactividad: Valor Incorrecto (Cód. Empleado: 5)"},
        {"active with a leaving date", 0, nullptr, nullptr, "2026-02-01",
            "Fecha Baja: Valor Incorrecto (Cód. Empleado: 5)"},
        {"inactive complete", 1, "ENF", "2026-02-01", nullptr, ""},
        {"left complete", 2, "FIN", nullptr, "2026-02-01", ""},
    };
    // No text becomes an invalid QVariant, which makes the field null; parsing an empty text would
    // hand over an invalid date instead.
    const auto date = [](const char *text) {
        return text ? QVariant(QDate::fromString(QLatin1String(text), Qt::ISODate).startOfDay()) : QVariant();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Accepted cases leave employee 5 in the table, and the next case inserts the same code
        // again.
        s_db->exec(QStringLiteral("DELETE FROM RHEmpleados"));
        TdcRHEmpleados *e = newEmployee();
        // Replaces the default of today. With that default, the fixed dates of 2026 would fall
        // before the contract once the calendar passes them, and the complete cases would be
        // refused.
        e->FechaContrato->setAsDateTime(QDate(2020, 1, 1).startOfDay());
        e->Estatus->setAsInteger(c.status);
        e->CausaInactividad->setValue(c.cause ? QVariant(QLatin1String(c.cause)) : QVariant());
        e->FechaInactividad->setValue(date(c.inactiveSince));
        e->FechaBaja->setValue(date(c.leftSince));
        // The expected texts hold accented letters, so they are decoded as UTF-8; reading them as
        // Latin-1 like the plain ASCII values would garble them.
        EXPECT_EQ(postRefusal(*e), QString::fromUtf8(c.refusal));
    }
}

TEST_F(PersonnelTablesTest, TaxIdentifierIsCheckedOnlyForSpain)
{
    TdcRHEmpleados *e = newEmployee();
    struct Case {
        const char *country;
        const char *nif;
        bool valid;
    };
    // Empty, "ES" and "724" all count as Spain, while "FR" accepts any letter. The check letter
    // comes from the number modulo 23: 12345678 leaves 14, which stands for Z, so the same number
    // with A is wrong.
    const Case cases[] = {
        {"", "12345678Z", true},
        {"", "12345678A", false},
        {"ES", "12345678A", false},
        {"724", "12345678A", false},
        {"FR", "12345678A", true},
    };
    for (const Case &c : cases) {
        // CheckNIF takes the number as an argument but the country from the current record, so the
        // country has to be set first.
        e->Pais->setAsString(QLatin1String(c.country));
        EXPECT_EQ(e->CheckNIF(QLatin1String(c.nif)), c.valid) << c.country << " " << c.nif;
    }
}

TEST_F(PersonnelTablesTest, ScheduleDayHours)
{
    struct Case {
        const char *in1, *out1, *in2, *out2, *pause1, *pause2;
        const char *hours;
    };
    // Both shifts are added and the two pauses, given as lengths in hhmm, are taken off. 0900-1300
    // and 1500-1900 make 8 hours, less 0030 gives 7.5. An exit earlier than its entry runs past
    // midnight, so 2200-0600 is 8 hours. Twenty minutes are 0.3333, kept to four decimals.
    const Case cases[] = {
        {"2200", "0600", "", "", "", "", "8.0000"},
        {"0900", "1300", "1500", "1900", "0030", "", "7.5000"},
        {"0800", "1500", "", "", "0015", "0015", "6.5000"},
        {"0900", "0920", "", "", "", "", "0.3333"},
        // Malformed times count as 0:00.
        {"9x00", "0130", "", "", "", "", "1.5000"},
    };
    auto *day = create<TdcRHHorariosLinDia>();
    day->OpenAndAppend();
    for (const Case &c : cases) {
        day->HoraEntrada1->setAsString(QLatin1String(c.in1));
        day->HoraSalida1->setAsString(QLatin1String(c.out1));
        day->HoraEntrada2->setAsString(QLatin1String(c.in2));
        day->HoraSalida2->setAsString(QLatin1String(c.out2));
        // The third entry and exit pair does not hold a shift: these two fields carry the lengths
        // of the pauses.
        day->HoraEntrada3->setAsString(QLatin1String(c.pause1));
        day->HoraSalida3->setAsString(QLatin1String(c.pause2));
        day->ComputeTotalHoras();
        EXPECT_EQ(day->TotalHoras->AsCurrency().toString(4), QLatin1String(c.hours)) << c.in1 << "-" << c.out1;
    }
    // The one appended row is reused for all cases and then dropped; nothing of it reaches the
    // table.
    day->Cancel();
}

TEST_F(PersonnelTablesTest, ScheduleDayKindMustAgreeWithItsHours)
{
    test::writeSchedule(*s_db, {});
    struct Case {
        int kind;
        const char *hours;
        const char *refusal;
    };
    // Kind 2 is a non-working day and must have zero hours; kinds 0 and 1 are both treated as
    // working and must not. The refusal carries no record key at its end, unlike the employee
    // checks.
    const Case cases[] = {
        {2, "8", "Horas Jornada debe ser cero, sí el tipo de Dia es \"No Laboral\""},
        {0, "0", "Horas Jornada no puede ser cero, sí el tipo de Dia es \"Laboral\""},
        {1, "0", "Horas Jornada no puede ser cero, sí el tipo de Dia es \"Laboral\""},
        {2, "0", ""},
        {0, "8", ""},
    };
    int dayNumber = 0;
    for (const Case &c : cases) {
        auto *day = create<TdcRHHorariosLinDia>();
        day->OpenAndAppend();
        day->Codigo->setAsString(QStringLiteral("GEN"));
        day->DesdeFecha->setAsDateTime(QDate(2026, 1, 1).startOfDay());
        // Accepted rows stay in the table, so each case takes its own day number within the same
        // schedule period.
        day->Dia->setAsInteger(++dayNumber);
        day->Tipo->setAsInteger(c.kind);
        day->TotalHoras->setAsCurrency(Currency::parse(QLatin1String(c.hours)));
        EXPECT_EQ(postRefusal(*day), QString::fromUtf8(c.refusal)) << c.kind << " " << c.hours;
    }
}

TEST_F(PersonnelTablesTest, PeriodWeeklyHoursText)
{
    using Days = QList<test::FxScheduleDay>;
    // Only the day numbers are given; the builder's defaults supply the rest, and the five days
    // add up to the 40 hours expected below.
    const Days week {{.day = 1}, {.day = 2}, {.day = 3}, {.day = 4}, {.day = 5}};
    const Days halfHour {{.day = 1, .hours = QStringLiteral("7.5")}};
    // Saturday and Sunday as kind 2 with zero hours: a period that has days defined but no working
    // hours at all.
    const Days rest {
        {.day = 6, .kind = 2, .hours = QStringLiteral("0")}, {.day = 7, .kind = 2, .hours = QStringLiteral("0")}};
    test::writeSchedule(*s_db, {.code = QStringLiteral("S40"), .days = week});
    test::writeSchedule(*s_db, {.code = QStringLiteral("S75"), .days = halfHour});
    test::writeSchedule(*s_db, {.code = QStringLiteral("OPEN"), .days = rest});
    // Same days as OPEN, but with an end date. That alone changes the text: a period without hours
    // reads "No Laboral" when it is closed and "<ERROR>" when it has no end.
    test::writeSchedule(*s_db, {.code = QStringLiteral("SHUT"), .to = QStringLiteral("2026-06-30"), .days = rest});
    // No day rows at all, which must read differently from days that add up to zero.
    test::writeSchedule(*s_db, {.code = QStringLiteral("NONE")});
    auto *periods = create<TdcRHHorariosLin>();
    // The flag is set before the rows are read, since the weekly text is worked out only while it
    // is on.
    periods->CalculateSchedules = true;
    ASSERT_TRUE(periods->SelectAll(QStringLiteral("Codigo")));
    QStringList texts;
    for (periods->First(); !periods->Eof(); periods->Next())
        texts << periods->Codigo->AsString() + u'=' + periods->CALHorarios->AsString();
    // The rows come sorted by code, hence the order of this list. The decimal sign is taken from
    // the current locale, so 7.5 matches on machines that write it with a comma too.
    EXPECT_EQ(texts,
        (QStringList {"NONE=<NO DEFINIDO>", "OPEN=<ERROR>", "S40=40 Horas semanales",
            QStringLiteral("S75=7") + QLocale().decimalPoint() + QStringLiteral("5 Horas semanales"),
            "SHUT=No Laboral"}));
    // Off, nothing is worked out.
    auto *plain = create<TdcRHHorariosLin>();
    ASSERT_TRUE(plain->SelectAll(QStringLiteral("Codigo")));
    EXPECT_EQ(plain->CALHorarios->AsString(), QString());
}

TEST_F(PersonnelTablesTest, PeriodEndBeforeItsStartIsRefused)
{
    test::writeSchedule(*s_db, {.days = {}});
    auto *periods = create<TdcRHHorariosLin>();
    periods->OpenAndAppend();
    periods->Codigo->setAsString(QStringLiteral("GEN"));
    periods->DesdeFecha->setAsDateTime(QDate(2026, 5, 1).startOfDay());
    // One day before the start, the nearest value that must be refused.
    periods->HastaFecha->setAsDateTime(QDate(2026, 4, 30).startOfDay());
    EXPECT_EQ(postRefusal(*periods), QStringLiteral("Hasta Fecha: Su valor es inferior al permitido (Nombre: GEN)"));
}

TEST_F(PersonnelTablesTest, PresenceSplitsHours)
{
    struct Case {
        const char *scheduled, *present, *extra, *absent;
    };
    // Time above the schedule is extra and time below it is absence, never both: 9.25 against 8
    // gives 1.25 extra, 6.5 against 8 gives 1.5 absent.
    const Case cases[] = {
        {"8", "8", "0.0000", "0.0000"},
        {"8", "9.25", "1.2500", "0.0000"},
        {"8", "6.5", "0.0000", "1.5000"},
    };
    auto *presence = create<TdcRHPresencia>();
    presence->OpenAndAppend();
    for (const Case &c : cases) {
        // Both results start at 3, so a split that left one of them untouched, instead of writing
        // zero, would show.
        presence->HorasExtras->setAsCurrency(Currency::parse(QStringLiteral("3")));
        presence->HorasAusencia->setAsCurrency(Currency::parse(QStringLiteral("3")));
        presence->HorasJornada->setAsCurrency(Currency::parse(QLatin1String(c.scheduled)));
        presence->HorasReales->setAsCurrency(Currency::parse(QLatin1String(c.present)));
        presence->SplitHours();
        EXPECT_EQ(presence->HorasExtras->AsCurrency().toString(4), QLatin1String(c.extra)) << c.present;
        EXPECT_EQ(presence->HorasAusencia->AsCurrency().toString(4), QLatin1String(c.absent)) << c.present;
    }
    presence->Cancel();
}

TEST_F(PersonnelTablesTest, PresenceNavigatesWithinItsEmployeeAndCountsPunches)
{
    for (const char *date : {"2026-03-02", "2026-03-03", "2026-03-05"})
        test::writePresence(*s_db, {.employee = 1, .date = QLatin1String(date)});
    // This day lies between two days of employee 1, so a navigation that ignored the employee
    // would stop on it.
    test::writePresence(*s_db, {.employee = 2, .date = QStringLiteral("2026-03-04")});
    test::writePunch(*s_db, {.employee = 1, .date = QStringLiteral("2026-03-03"), .time = QStringLiteral("0800")});
    test::writePunch(
        *s_db, {.employee = 1, .date = QStringLiteral("2026-03-03"), .time = QStringLiteral("1600"), .operation = 1});
    // A night's exit counted for the day before.
    test::writePunch(*s_db,
        {.employee = 1,
            .date = QStringLiteral("2026-03-04"),
            .time = QStringLiteral("0200"),
            .operation = 1,
            .workDay = QStringLiteral("2026-03-03")});

    auto *presence = create<TdcRHPresencia>();
    // Both settings come before the first Navigate: one limits the rows to an employee, the other
    // turns on the punch count in CALMarcajes.
    presence->CurrentEmployee = 1;
    presence->CountPunches = true;
    const auto day = [presence] { return presence->Fecha->AsDateTime().date().toString(Qt::ISODate); };
    // The argument picks the move: 0 first, 1 previous, 2 next, 3 last.
    ASSERT_TRUE(presence->Navigate(0));
    EXPECT_EQ(day(), QStringLiteral("2026-03-02"));
    EXPECT_EQ(presence->CALMarcajes->AsInteger(), 0);
    ASSERT_TRUE(presence->Navigate(2));
    EXPECT_EQ(day(), QStringLiteral("2026-03-03"));
    // Two punches dated that day plus the exit at 0200 of the 4th, which counts by its work day
    // and not by its date.
    EXPECT_EQ(presence->CALMarcajes->AsInteger(), 3);
    ASSERT_TRUE(presence->Navigate(2));
    EXPECT_EQ(day(), QStringLiteral("2026-03-05"));
    // Past the last day either outcome is accepted, a false result or a row still of employee 1;
    // only landing on another employee's row fails.
    EXPECT_FALSE(presence->Navigate(2) && presence->Empleado->AsInteger() != 1);
    ASSERT_TRUE(presence->Navigate(3));
    EXPECT_EQ(day(), QStringLiteral("2026-03-05"));
    // Back from the 5th the previous day is the 3rd, because the 4th belongs to employee 2.
    ASSERT_TRUE(presence->Navigate(1));
    EXPECT_EQ(day(), QStringLiteral("2026-03-03"));
    // A new day takes the current employee.
    presence->Append();
    EXPECT_EQ(presence->Empleado->AsInteger(), 1);
    EXPECT_EQ(presence->CALMarcajes->AsInteger(), 0);
    presence->Cancel();
}

TEST_F(PersonnelTablesTest, HolidayCounterIsReadBackAfterInsert)
{
    auto *holidays = create<TdcRHCalendarioFiestas>();
    QList<int> counters;
    for (const char *date : {"2026-01-01", "2026-01-06"}) {
        holidays->OpenAndAppend();
        EXPECT_EQ(holidays->Tipo->AsInteger(), 2);
        holidays->Fecha->setAsDateTime(QDate::fromString(QLatin1String(date), Qt::ISODate).startOfDay());
        holidays->Descripcion->setAsString(QStringLiteral("Fiesta"));
        holidays->Post();
        // The test never sets the counter, so a value here right after Post shows that the object
        // has picked it up without a new select.
        counters << holidays->Contador->AsInteger();
    }
    EXPECT_GT(counters[0], 0);
    EXPECT_GT(counters[1], counters[0]);
    // The counters held by the object must be those in the table, row by row, and not merely
    // plausible numbers.
    EXPECT_EQ(rows(QStringLiteral("SELECT Contador FROM RHCalendarioFiestas ORDER BY Fecha")),
        (QStringList {QString::number(counters[0]), QString::number(counters[1])}));
}

TEST_F(PersonnelTablesTest, EmployeeLookupListsActiveEmployeesOnly)
{
    // Code 3 is written before code 1 and its name sorts first, so the expected "1", "3" can come
    // neither from insertion order nor from order by name.
    test::writeEmployee(*s_db, {.code = 3, .name = QStringLiteral("Activa")});
    test::writeEmployee(*s_db, {.code = 1, .name = QStringLiteral("Primera")});
    test::writeEmployee(*s_db,
        {.code = 2,
            .name = QStringLiteral("Inactiva"),
            .status = 1,
            .cause = QStringLiteral("ENF"),
            .since = QStringLiteral("2026-01-01")});
    test::writeEmployee(*s_db,
        {.code = 4,
            .name = QStringLiteral("Baja"),
            .status = 2,
            .cause = QStringLiteral("FIN"),
            .since = QStringLiteral("2026-01-01")});
    TluRHEmpleados list(m_owner.get());
    // The company is set before the list is prepared, and the list is prepared before it is
    // opened.
    list.SetCompany(1);
    list.PrepareList();
    ASSERT_TRUE(list.OpenList());
    EXPECT_EQ(test::ColumnValues(list.Component()->DataSet(), QStringLiteral("Codigo")), (QStringList {"1", "3"}));
}

TEST_F(PersonnelTablesTest, EmployeeQueryObjects)
{
    test::writeEmployee(*s_db,
        {.code = 8,
            .name = QStringLiteral("Luis"),
            .surname = QStringLiteral("Gil"),
            .alias = QStringLiteral("Lucho"),
            .terminalId = 35});
    // An employee of company 2. The three query objects below are made for company 1 and must not
    // find this one by terminal or by code.
    test::writeEmployee(*s_db, {.company = 2, .code = 9, .name = QStringLiteral("Otra"), .terminalId = 36});
    TqpGetEmpleadoCodigo byTerminal(m_owner.get(), m_conn.get(), 1);
    TqpGetEmpleadoNombre byName(m_owner.get(), m_conn.get(), 1);
    TqpGetEmpleaoAlias byAlias(m_owner.get(), m_conn.get(), 1);

    EXPECT_TRUE(byTerminal.FindByTerminalID(35));
    EXPECT_EQ(byTerminal.Codigo, 8);
    // 99 belongs to nobody, 0 stands for no terminal and 36 exists only in company 2.
    for (int unknown : {99, 0, 36}) {
        EXPECT_FALSE(byTerminal.FindByTerminalID(unknown)) << unknown;
        // A failed search must clear the result; otherwise the 8 found just before would pass for
        // the answer.
        EXPECT_EQ(byTerminal.Codigo, 0) << unknown;
    }
    EXPECT_TRUE(byName.FindByCode(8));
    EXPECT_EQ(byName.Nombre, QStringLiteral("Luis"));
    EXPECT_FALSE(byName.FindByCode(9));
    EXPECT_EQ(byName.Nombre, QString());
    EXPECT_FALSE(byName.FindByCode(0));
    EXPECT_EQ(byAlias.GetAlias(8), QStringLiteral("Lucho"));
    // GetAlias has no success flag: code 0 and an unknown code both give an empty text.
    EXPECT_EQ(byAlias.GetAlias(0), QString());
    EXPECT_EQ(byAlias.GetAlias(77), QString());
}

// The terminal PIN: sealed and bound to its column, read back equal, masked
// when shown, never in the audit comment; without a key nothing is stored.
TEST_F(PersonnelTablesTest, TerminalPinIsKeptSealed)
{
    const QByteArray key = NewSecretKey();
    // Installs a function that supplies the keys and hands back the former one, kept to be
    // restored at the end. The key is captured by value, so the function does not depend on this
    // local variable.
    const TfwSecretColumnKeys before = SetSecretColumnKeys([key] { return QList<QByteArray> {key}; });
    TAuditComponent audit;
    audit.SetConnection(&m_conn->ADOConnection());
    // The global points at a local object, so it has to be reset before this test returns.
    AuditComponent = &audit;
    AuditDataChanges = true;
    TdcRHEmpleados *e = newEmployee();
    EXPECT_TRUE(IsSecretColumn(e->TerminalContrasenya));
    // A secret column and a calculated one are both held back from listings; an ordinary column
    // such as the name is offered.
    EXPECT_FALSE(OfferedToListings(e->TerminalContrasenya));
    EXPECT_TRUE(OfferedToListings(e->Nombre));
    EXPECT_FALSE(OfferedToListings(e->CALNombreCompleto));
    e->TerminalID->setAsInteger(5);
    e->TerminalContrasenya->setText(QStringLiteral("4321"));
    e->Post();
    const QStringList stored = rows(QStringLiteral("SELECT TerminalContrasenya FROM RHEmpleados WHERE Codigo = 5"));
    ASSERT_EQ(stored.size(), 1);
    // The raw column, read past the table object, must hold the sealed form with its prefix and
    // not the digits typed.
    EXPECT_TRUE(stored.first().startsWith(QStringLiteral("enc1:")));

    auto *again = create<TdcRHEmpleados>();
    ASSERT_TRUE(again->SelectByPK(5));
    EXPECT_EQ(again->TerminalContrasenya->Text(), QStringLiteral("4321"));
    // Six asterisks for a PIN of four digits: the mask does not give away the length.
    EXPECT_EQ(again->TerminalContrasenya->DisplayText(), QStringLiteral("******"));
    again->Edit();
    again->TerminalContrasenya->setText(QStringLiteral("9876"));
    again->Alias->setAsString(QStringLiteral("Anita"));
    again->Post();
    // The insert and the change are audited; the change names only the alias.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM _Audit WHERE TableName = 'RHEmpleados'")), QStringList {"2"});
    for (const QString &comment : rows(QStringLiteral("SELECT coalesce(Comment, '') FROM _Audit"))) {
        // "Contrase" is the common start of the column name, so the comment may not even mention
        // that the PIN changed, let alone show its old, new or sealed value.
        for (const char *secret : {"4321", "9876", "enc1:", "Contrase"})
            EXPECT_FALSE(comment.contains(QLatin1String(secret))) << comment.toStdString();
    }

    // The seal is bound to its column: the terminals' password column does
    // not open it.
    s_db->exec(QStringLiteral("INSERT INTO RHTerminales (Empresa, Codigo, IP, Contrasenya) SELECT 1, 1, 'x',"
                              " TerminalContrasenya FROM RHEmpleados WHERE Codigo = 5"));
    auto *terminals = create<TdcRHTerminales>();
    ASSERT_TRUE(terminals->SelectByPK(1));
    // A seal that cannot be opened reads as empty text; it neither throws nor shows the sealed
    // form.
    EXPECT_EQ(terminals->Contrasenya->Text(), QString());

    // A PIN left in clear by an older program still reads.
    s_db->exec(QStringLiteral("UPDATE RHEmpleados SET TerminalContrasenya = '1111' WHERE Codigo = 5"));
    auto *legacy = create<TdcRHEmpleados>();
    ASSERT_TRUE(legacy->SelectByPK(5));
    // Without the "enc1:" prefix the stored value is taken as it is.
    EXPECT_EQ(legacy->TerminalContrasenya->Text(), QStringLiteral("1111"));

    SetSecretColumnKeys({});
    legacy->Edit();
    // With no key the refusal comes at the assignment itself, before any Post, so a PIN in clear
    // never gets as far as the row.
    EXPECT_THROW(legacy->TerminalContrasenya->setText(QStringLiteral("2222")), EfwException);
    legacy->Cancel();
    // The key supplier, the audit switch and the audit pointer are global; they are put back so
    // that later tests do not run with this test's key or write to an audit object that is gone.
    SetSecretColumnKeys(before);
    AuditDataChanges = false;
    AuditComponent = nullptr;
}

} // namespace
} // namespace talvo::hr
