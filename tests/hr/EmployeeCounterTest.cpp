// The employees' counter on PostgreSQL, with today fixed at 1 June 2024: a
// counter made on demand, the number texts, the row in force by date, its
// messages with the counter's name, the undo and the normal form of a typed
// number; then six sessions numbering employees at once.
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwException.h"
#include "hr/EmployeeCardRules.h"
#include "hr/dmContaRH.h"
#include "hr/dmPersonal.h"
#include "platform/core/FormatSettings.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/PersonnelBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SessionsAtOnce.h"

namespace talvo::hr {
namespace {

// Also the start date expected of a counter made on demand, which is why the rows below read
// 2024-06-01.
const QDate kToday(2024, 6, 1);

class EmployeeCounterTest : public test::DataConnectionTest<EmployeeCounterTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("hr_counter")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        setFormatSettings(FormatSettings::spanish());
        // The first-number and lookup tests need a table with no counter at all, so nothing from
        // an earlier test may remain.
        s_db->exec(QStringLiteral("DELETE FROM Contadores"));
        test::clearPersonnel(*s_db);
        dc = create<TdcContadores>();
        dc->TodayProvider = [] { return kToday; };
    }
    // A null last is stored as SQL NULL and an empty one as an empty text. The two are separate
    // cases: for series 2 a null gives B000001, and for series 0 an empty text gives 1.
    void addCounter(int series, const QString &start, const QString &last, int active = 1, int increment = 1)
    {
        testsupport::QueryRowsWith(s_db->connection(),
            QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento,"
                           " Activo) VALUES (1, 0, ?, CAST(? AS timestamp), ?, ?, ?)"),
            {series, start, last.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(last), increment,
                active});
    }
    // One text for each row: series, start date, last number, active flag and increment, as in "0
    // 2024-06-01 2 1 1". In SQL a NULL operand makes the whole concatenation NULL, so a missing
    // last number is shown as a dash.
    QStringList counters()
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT Serie || ' ' || to_char(FechaInicio, 'YYYY-MM-DD') || ' ' || coalesce(UltimoUsado,"
                           " '-') || ' ' || Activo || ' ' || Incremento FROM Contadores WHERE Codigo = 0"
                           " ORDER BY Serie, FechaInicio"));
    }
    QString next(int series = 0, QDate date = QDate())
    {
        // A marker that no counter would give, so a call that leaves the number untouched shows up
        // in the comparison.
        QString number = QStringLiteral("<none>");
        // An invalid date, the default here, leaves the day to TodayProvider. The false means that
        // numbers may be given out of date order.
        dc->NextNumber(EmployeeCounterCode, series, number, false, date);
        return number;
    }
    QString refusal(int series, QDate date)
    {
        try {
            next(series, date);
        } catch (const EfwException &e) {
            return e.message();
        }
        // No exception gives an empty text, so a number granted by mistake fails the comparison
        // with the expected message.
        return QString();
    }

    TdcContadores *dc = nullptr;
};

TEST_F(EmployeeCounterTest, FirstNumberCreatesTheCounter)
{
    EXPECT_EQ(next(), QStringLiteral("1"));
    EXPECT_EQ(next(), QStringLiteral("2"));
    // The first call made the row, starting today with increment 1, and the second went on with
    // the same row.
    EXPECT_EQ(counters(), QStringList {"0 2024-06-01 2 1 1"});
}

TEST_F(EmployeeCounterTest, NumberTextsGrowFromTheLastOne)
{
    struct Case {
        int series;
        const char *last; // null: empty
        const char *next;
    };
    // The digits at the end grow and keep their leading zeros, 000099 to 000100, and get longer
    // only when they overflow, 999 to 1000. A letter in front is kept, so B9 gives B10.
    const Case cases[] = {
        {2, nullptr, "B000001"},
        {0, "000099", "000100"},
        {0, "999", "1000"},
        {0, "A000041", "A000042"},
        {0, "B9", "B10"},
        {0, "", "1"},
    };
    for (const Case &c : cases) {
        s_db->exec(QStringLiteral("DELETE FROM Contadores"));
        addCounter(c.series, QStringLiteral("2024-01-01"), c.last ? QString::fromLatin1(c.last) : QString());
        EXPECT_EQ(next(c.series), QLatin1String(c.next)) << (c.last ? c.last : "null");
    }
}

TEST_F(EmployeeCounterTest, TheRowInForceIsTheNewestActiveOneStarted)
{
    struct Case {
        bool julyActive;
        QDate date;
        const char *january;
        const char *july;
    };
    // In March only the January row has started, so 100 becomes 101. In August the July row is the
    // newest and 500 becomes 501, unless it is inactive, when January is used again.
    const Case cases[] = {
        {true, QDate(2024, 3, 15), "101", "500"},
        {true, QDate(2024, 8, 15), "100", "501"},
        {false, QDate(2024, 8, 15), "101", "500"},
    };
    for (const Case &c : cases) {
        s_db->exec(QStringLiteral("DELETE FROM Contadores"));
        addCounter(0, QStringLiteral("2024-01-01"), QStringLiteral("100"));
        addCounter(0, QStringLiteral("2024-07-01"), QStringLiteral("500"), c.julyActive ? 1 : 0);
        // The number itself is not looked at; comparing both rows afterwards shows which one moved
        // and that the other stayed.
        next(0, c.date);
        EXPECT_EQ(counters(),
            (QStringList {QStringLiteral("0 2024-01-01 ") + QLatin1String(c.january) + QStringLiteral(" 1 1"),
                QStringLiteral("0 2024-07-01 ") + QLatin1String(c.july)
                    + (c.julyActive ? QStringLiteral(" 1 1") : QStringLiteral(" 0 1"))}))
            << c.date.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(EmployeeCounterTest, OnlyLaterRowsRefuseWithTheCounterName)
{
    // A counter is made on demand when the series has no row, but here a row exists that starts
    // after the date asked for, and that is refused instead.
    addCounter(0, QStringLiteral("2024-09-01"), QStringLiteral("7"));
    addCounter(1, QStringLiteral("2024-09-01"), QStringLiteral("A7"));
    EXPECT_EQ(refusal(0, QDate(2024, 8, 15)),
        QStringLiteral("No hay contador de [Empleados] disponible para esta fecha: 15-08-2024. Si es necesario puede "
                       "ampliar el contador o crear uno nuevo."));
    EXPECT_EQ(refusal(1, QDate(2024, 8, 15)),
        QStringLiteral("No hay contador de [Empleados Serie \"A\"] disponible para esta fecha: 15-08-2024. Si es "
                       "necesario puede ampliar el contador o crear uno nuevo."));
    // The refusals neither moved the later rows nor added one for August.
    EXPECT_EQ(counters(), (QStringList {"0 2024-09-01 7 1 1", "1 2024-09-01 A7 1 1"}));
}

TEST_F(EmployeeCounterTest, ChronologyIsKeptWhenAsked)
{
    addCounter(0, QStringLiteral("2024-01-01"), QStringLiteral("5"));
    // The date of last use is written directly, as addCounter does not set it. Numbering on 1
    // April would then come after a number used on 1 May.
    s_db->exec(QStringLiteral("UPDATE Contadores SET FechaUltUsado = '2024-05-01'"));
    QString number;
    try {
        dc->NextNumber(EmployeeCounterCode, 0, number, true, QDate(2024, 4, 1));
        FAIL() << "numbered out of order";
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("El contador de [Empleados] no admite ser incrementado con esta fecha, "
                           "porque se romperia el orden cronologico. "));
    }
    EXPECT_EQ(counters(), QStringList {"0 2024-01-01 5 1 1"});
}

TEST_F(EmployeeCounterTest, UndoGivesBackOnlyTheLastNumber)
{
    addCounter(0, QStringLiteral("2024-01-01"), QStringLiteral("000042"));
    EXPECT_FALSE(dc->UndoLastNumber(EmployeeCounterCode, 0, QStringLiteral("000041"), kToday));
    // The undo compares texts, not values: 42 is refused although the counter holds 000042.
    EXPECT_FALSE(dc->UndoLastNumber(EmployeeCounterCode, 0, QStringLiteral("42"), kToday));
    EXPECT_EQ(counters(), QStringList {"0 2024-01-01 000042 1 1"});
    EXPECT_TRUE(dc->UndoLastNumber(EmployeeCounterCode, 0, QStringLiteral("000042"), kToday));
    // Going back keeps the width too, so the result is 000041 and not 41.
    EXPECT_EQ(counters(), QStringList {"0 2024-01-01 000041 1 1"});
    // No counter in force at the date: nothing to give back.
    EXPECT_FALSE(dc->UndoLastNumber(EmployeeCounterCode, 0, QStringLiteral("000041"), QDate(2023, 1, 1)));
}

TEST_F(EmployeeCounterTest, ActiveCounterIsFoundWithoutCreatingOne)
{
    EXPECT_FALSE(dc->HasActiveCounter(EmployeeCounterCode, 0, kToday));
    EXPECT_EQ(counters(), QStringList());
    addCounter(0, QStringLiteral("2024-01-01"), QStringLiteral("9"));
    ASSERT_TRUE(dc->HasActiveCounter(EmployeeCounterCode, 0, kToday));
    // The row found becomes the current one of the component, so its fields can be read, or edited
    // as in TypedLastNumberIsNormalised, straight after the call.
    EXPECT_EQ(dc->UltimoUsado->AsString(), QStringLiteral("9"));
}

TEST_F(EmployeeCounterTest, TypedLastNumberIsNormalised)
{
    // Letters become upper case and whatever follows the digits is dropped, so a12x gives A12. A
    // text of letters alone gets a 0, which leaves digits to count from; an empty text stays
    // empty.
    const std::pair<const char *, const char *> cases[]
        = {{"a12x", "A12"}, {"e5", "E5"}, {"abc", "ABC0"}, {"", ""}, {"007", "007"}};
    for (const auto &[typed, stored] : cases)
        EXPECT_EQ(TdcContadores::NormalizeNumber(QLatin1String(typed)), QLatin1String(stored)) << typed;
    // The field stores what the rule gives.
    addCounter(0, QStringLiteral("2024-01-01"), QStringLiteral("1"));
    ASSERT_TRUE(dc->HasActiveCounter(EmployeeCounterCode, 0, kToday));
    dc->Edit();
    dc->UltimoUsado->setText(QStringLiteral("a12x"));
    dc->Post();
    EXPECT_EQ(counters(), QStringList {"0 2024-01-01 A12 1 1"});
    // Code 0 is shown with the same name that the refusal messages use.
    EXPECT_EQ(dc->Codigo->DisplayText(), QStringLiteral("Empleados"));
}

// A session of its own that creates employees with automatic codes, each in
// a transaction of its own.
struct EmployeeSession {
    explicit EmployeeSession(const TfwSessionValues &values)
        : connection(values)
    {
        connection.Open();
        employees.reset(TfwDataComponent::Create<TdcRHEmpleados>(nullptr, QString(), &connection,
            TfwContext {.Company = values.CurrentCompany, .User = values.CurrentUserId}));
        rules = std::make_unique<TEmployeeCardRules>(*employees);
        rules->TodayProvider = [] { return kToday; };
    }
    int create()
    {
        // Opened before the code is drawn and committed after AfterPost, so the counter's step and
        // the employee's row belong to one transaction.
        TfwTransaction transaction(connection);
        employees->OpenAndAppend();
        rules->AssignAutomaticCode();
        employees->Nombre->setAsString(QStringLiteral("Empleado"));
        rules->ValidateEmployee();
        employees->Post();
        rules->AfterPost();
        transaction.Commit();
        return employees->Codigo->AsInteger();
    }

    // Declared first so that it is destroyed last: the employees and their rules work on this
    // connection and must go before it.
    TfwConnection connection;
    std::unique_ptr<TdcRHEmpleados> employees;
    std::unique_ptr<TEmployeeCardRules> rules;
};

TEST_F(EmployeeCounterTest, SixSessionsCreatingEmployeesAtOnceGetEveryCodeOnce)
{
    test::expectNumbersOnceFromSessionsAtOnce<EmployeeSession>(6, 50);
    // Six sessions of 50 make 300 rows. With 300 also the highest code, and 1 the lowest terminal
    // number, there is neither a gap nor a repeated code.
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                  QStringLiteral("SELECT count(*) || ' ' || max(Codigo) || ' ' || min(TerminalID) FROM RHEmpleados")),
        QStringList {QStringLiteral("300 300 1")});
    // No counter existed at the start, yet only one row is there at the end: the sessions did not
    // each create their own.
    EXPECT_EQ(counters(), QStringList {"0 2024-06-01 300 1 1"});
}

} // namespace
} // namespace talvo::hr
