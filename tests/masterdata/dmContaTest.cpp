// Document-number counters on PostgreSQL, with today fixed at 1 June 2024.
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwException.h"
#include "masterdata/dmConta.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

const QDate kToday(2024, 6, 1);

class CountersTest : public test::DataConnectionTest<CountersTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_counters")); }
    void SetUp() override
    {
        test::DataConnectionTest<CountersTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        s_db->exec(QStringLiteral("DELETE FROM Contadores"));
        s_db->exec(QStringLiteral("DELETE FROM _Audit"));
        dc = counters();
    }
    TdcContadores *counters(TfwConnection *connection = nullptr)
    {
        auto *c = TfwDataComponent::Create<TdcContadores>(
            m_owner.get(), QString(), connection ? connection : m_conn.get(), SessionContext());
        c->TodayProvider = [] { return kToday; };
        return c;
    }

    // A counter row written directly, as a user or an older program left it.
    void addCounter(int code, int series, const QString &start, const QString &last, int increment = 1, int active = 1,
        const QString &lastDate = QString(), int company = 1)
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado,"
                                 " FechaUltUsado, Incremento, Activo) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        q.addBindValue(company);
        q.addBindValue(code);
        q.addBindValue(series);
        q.addBindValue(QDate::fromString(start, Qt::ISODate).startOfDay());
        q.addBindValue(last.isNull() ? QVariant() : QVariant(last));
        q.addBindValue(
            lastDate.isEmpty() ? QVariant() : QVariant(QDate::fromString(lastDate, Qt::ISODate).startOfDay()));
        q.addBindValue(increment);
        q.addBindValue(active);
        ASSERT_TRUE(q.exec());
    }
    QString stored(int code, int series, const QString &start, const QString &column = QStringLiteral("UltimoUsado"))
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral("SELECT ") + column
            + QStringLiteral(" FROM Contadores WHERE Empresa = 1 AND Codigo = ? AND Serie = ? AND FechaInicio = ?"));
        q.addBindValue(code);
        q.addBindValue(series);
        q.addBindValue(QDate::fromString(start, Qt::ISODate).startOfDay());
        if (!q.exec() || !q.next())
            return QStringLiteral("<none>");
        return q.value(0).toString();
    }
    int rowCount(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        if (!q.exec(sql) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    QString next(int code, int series, const QDate &date, bool chronology = false, const QString &mask = QString())
    {
        QString number = QStringLiteral("<unchanged>");
        dc->NextNumber(code, series, date, chronology, mask, 0, number);
        return number;
    }

    TdcContadores *dc = nullptr;
};

TEST_F(CountersTest, CreatedOnDemandFromTheAskedDate)
{
    struct Case {
        int code;
        int series;
        const char *mask;
        const char *first;
        const char *second;
    };
    const Case cases[] = {
        {8, 1, "", "A000001", "A000002"},
        {2, 0, "00000", "00001", "00002"},
        {1, 0, "", "1", "2"},
        {9, 3, "0000", "C0001", "C0002"},
    };
    const QDate date(2024, 3, 5);
    for (const Case &c : cases) {
        EXPECT_EQ(next(c.code, c.series, date, false, QString::fromLatin1(c.mask)), QString::fromLatin1(c.first))
            << c.code;
        EXPECT_EQ(next(c.code, c.series, date, false, QString::fromLatin1(c.mask)), QString::fromLatin1(c.second))
            << c.code;
        // Started on the document's date, not today.
        EXPECT_EQ(stored(c.code, c.series, QStringLiteral("2024-03-05")), QString::fromLatin1(c.second)) << c.code;
    }
    // A null date is today's.
    EXPECT_EQ(next(27, 0, QDate(), false, QStringLiteral("00000")), QStringLiteral("00001"));
    EXPECT_EQ(stored(27, 0, QStringLiteral("2024-06-01")), QStringLiteral("00001"));
    EXPECT_EQ(stored(27, 0, QStringLiteral("2024-06-01"), QStringLiteral("Activo")), QStringLiteral("1"));
}

TEST_F(CountersTest, TheCounterInForceAtTheDocumentDate)
{
    addCounter(9, 2, QStringLiteral("2023-01-01"), QStringLiteral("B2300010"));
    addCounter(9, 2, QStringLiteral("2024-01-01"), QStringLiteral("B2400005"));
    EXPECT_EQ(next(9, 2, QDate(2023, 12, 31)), QStringLiteral("B2300011"));
    EXPECT_EQ(next(9, 2, QDate(2024, 2, 1)), QStringLiteral("B2400006"));
    EXPECT_EQ(stored(9, 2, QStringLiteral("2024-01-01"), QStringLiteral("FechaUltUsado")).left(10),
        QStringLiteral("2024-02-01"));

    // An inactive newer counter is skipped for the older active one.
    s_db->exec(QStringLiteral("UPDATE Contadores SET Activo = 0 WHERE FechaInicio = '2024-01-01'"));
    EXPECT_EQ(next(9, 2, QDate(2024, 2, 1)), QStringLiteral("B2300012"));
    EXPECT_TRUE(dc->HasActiveCounter(9, 2, QDate(2024, 2, 1)));
    EXPECT_FALSE(dc->HasActiveCounter(9, 2, QDate(2022, 12, 31)));
    EXPECT_FALSE(dc->HasActiveCounter(9, 5, QDate(2024, 2, 1)));
    // Another company's counters are not this company's.
    EXPECT_EQ(rowCount(QStringLiteral("SELECT count(*) FROM Contadores WHERE Codigo = 9")), 2);
}

TEST_F(CountersTest, NoCounterForTheDate)
{
    addCounter(9, 2, QStringLiteral("2023-01-01"), QStringLiteral("B000010"));
    addCounter(2, 0, QStringLiteral("2023-01-01"), QStringLiteral("00010"));
    try {
        next(9, 2, QDate(2022, 12, 31));
        FAIL() << "no error";
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("No hay contador de [Albaran Ventas Serie \"B\"] disponible para esta fecha: 31-12-2022. "
                           "Si es necesario puede ampliar el contador o crear uno nuevo."));
    }
    // Series 0: no number and no error.
    EXPECT_EQ(next(2, 0, QDate(2022, 12, 31)), QStringLiteral("<unchanged>"));
    EXPECT_EQ(stored(9, 2, QStringLiteral("2023-01-01")), QStringLiteral("B000010"));
    EXPECT_EQ(stored(2, 0, QStringLiteral("2023-01-01")), QStringLiteral("00010"));
}

TEST_F(CountersTest, NumberTexts)
{
    struct Case {
        int code;
        const char *last;
        int increment;
        const char *expected;
    };
    const Case cases[] = {
        {13, "F2023-0099", 1, "F2024"}, // the rest after the digits is dropped
        {14, "99999", 1, "100000"}, // the width grows
        {15, "X5", 0, "X5"}, // increment 0 gives the same number again
        {16, "A999", 1, "A1000"},
        {17, "AB0007", 5, "AB0012"},
        {20, "", 1, "1"}, // an empty base in series 0
        {21, "2147483646", 1, "2147483647"},
    };
    for (const Case &c : cases) {
        addCounter(c.code, 0, QStringLiteral("2024-01-01"), QString::fromLatin1(c.last), c.increment);
        EXPECT_EQ(next(c.code, 0, QDate(2024, 5, 1)), QString::fromLatin1(c.expected)) << c.last;
    }
    // An empty base of a series starts from its letter and six zeros.
    addCounter(22, 4, QStringLiteral("2024-01-01"), QString());
    EXPECT_EQ(next(22, 4, QDate(2024, 5, 1)), QStringLiteral("D000001"));
}

TEST_F(CountersTest, HandTypedLastNumberIsNormalised)
{
    addCounter(23, 0, QStringLiteral("2024-01-01"), QStringLiteral("1"));
    ASSERT_TRUE(dc->SelectByPK(QVariantList {23, 0, QDate(2024, 1, 1).startOfDay()}));
    dc->Edit();
    dc->UltimoUsado->setText(QStringLiteral("abc"));
    EXPECT_EQ(dc->UltimoUsado->AsString(), QStringLiteral("ABC0"));
    dc->UltimoUsado->setText(QStringLiteral("a12x"));
    EXPECT_EQ(dc->UltimoUsado->AsString(), QStringLiteral("A12"));
    dc->UltimoUsado->setText(QStringLiteral("abc"));
    dc->Post();
    EXPECT_EQ(next(23, 0, QDate(2024, 5, 1)), QStringLiteral("ABC1"));
}

TEST_F(CountersTest, ChronologyCheck)
{
    addCounter(10, 1, QStringLiteral("2024-01-01"), QStringLiteral("A000007"), 1, 1, QStringLiteral("2024-03-10"));
    try {
        next(10, 1, QDate(2024, 3, 9), true);
        FAIL() << "no error";
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("El contador de [Factura Ventas Serie \"A\"] no admite ser incrementado "
                           "con esta fecha, porque se romperia el orden cronologico. "));
    }
    EXPECT_EQ(stored(10, 1, QStringLiteral("2024-01-01")), QStringLiteral("A000007"));
    EXPECT_EQ(next(10, 1, QDate(2024, 3, 10), true), QStringLiteral("A000008"));
    // Without the check the date simply moves back.
    EXPECT_EQ(next(10, 1, QDate(2024, 3, 1), false), QStringLiteral("A000009"));
    EXPECT_EQ(stored(10, 1, QStringLiteral("2024-01-01"), QStringLiteral("FechaUltUsado")).left(10),
        QStringLiteral("2024-03-01"));
}

TEST_F(CountersTest, UndoLastNumber)
{
    addCounter(7, 1, QStringLiteral("2024-01-01"), QStringLiteral("A000020"), 1, 1, QStringLiteral("2024-04-01"));
    const QString mine = next(7, 1, QDate(2024, 5, 2));
    ASSERT_EQ(mine, QStringLiteral("A000021"));
    const QString lastDate = stored(7, 1, QStringLiteral("2024-01-01"), QStringLiteral("FechaUltUsado"));

    // Another user took a further number meanwhile: nothing is given back.
    TdcContadores *other = counters();
    QString theirs;
    other->NextNumber(7, 1, QDate(2024, 5, 2), false, QString(), 0, theirs);
    ASSERT_EQ(theirs, QStringLiteral("A000022"));
    EXPECT_FALSE(dc->UndoLastNumber(7, 1, QDate(2024, 5, 2), mine, dc->Company()));
    EXPECT_EQ(stored(7, 1, QStringLiteral("2024-01-01")), QStringLiteral("A000022"));

    // Compared exactly, case included; a null date finds no counter.
    EXPECT_FALSE(dc->UndoLastNumber(7, 1, QDate(2024, 5, 2), QStringLiteral("a000022"), dc->Company()));
    EXPECT_FALSE(dc->UndoLastNumber(7, 1, QDate(), theirs, dc->Company()));
    EXPECT_TRUE(dc->UndoLastNumber(7, 1, QDate(2024, 5, 2), theirs, dc->Company()));
    EXPECT_EQ(stored(7, 1, QStringLiteral("2024-01-01")), QStringLiteral("A000021"));
    // The date of the last number stays.
    EXPECT_EQ(stored(7, 1, QStringLiteral("2024-01-01"), QStringLiteral("FechaUltUsado")), lastDate);
}

// A run numbering many documents in one transaction reads the counter once;
// what changes the counter meanwhile in the same transaction (another
// component, a statement, a rolled-back level) is still seen.
TEST_F(CountersTest, NumbersInOneTransactionFollowEveryChange)
{
    addCounter(10, 1, QStringLiteral("2024-01-01"), QStringLiteral("A000010"));
    sql::SqlSession &session = m_conn->ADOConnection();
    TfwTransaction run(*m_conn);
    EXPECT_EQ(next(10, 1, QDate(2024, 5, 1)), QStringLiteral("A000011"));
    EXPECT_EQ(next(10, 1, QDate(2024, 5, 1)), QStringLiteral("A000012"));
    // Another component of the same connection gives the number back.
    TdcContadores *other = counters();
    EXPECT_TRUE(other->UndoLastNumber(10, 1, QDate(2024, 5, 1), QStringLiteral("A000012"), other->Company()));
    EXPECT_EQ(next(10, 1, QDate(2024, 5, 1)), QStringLiteral("A000012"));
    // A statement moves the counter on.
    session.execute(QStringLiteral("UPDATE Contadores SET UltimoUsado = 'A000040', Actualizado = NULL"
                                   " WHERE Empresa = 1 AND Codigo = 10"));
    EXPECT_EQ(next(10, 1, QDate(2024, 5, 1)), QStringLiteral("A000041"));
    // A level rolled back gives its number back.
    {
        TfwTransaction document(*m_conn);
        EXPECT_EQ(next(10, 1, QDate(2024, 5, 1)), QStringLiteral("A000042"));
    }
    EXPECT_EQ(next(10, 1, QDate(2024, 5, 1)), QStringLiteral("A000042"));
    // Another series in between.
    EXPECT_EQ(next(10, 2, QDate(2024, 5, 1)), QStringLiteral("B000001"));
    EXPECT_EQ(next(10, 1, QDate(2024, 5, 1)), QStringLiteral("A000043"));
    run.Commit();
    EXPECT_EQ(stored(10, 1, QStringLiteral("2024-01-01")), QStringLiteral("A000043"));
}

TEST_F(CountersTest, OverflowIsRefusedAndNothingWritten)
{
    struct Case {
        int code;
        const char *last;
    };
    const Case cases[] = {{24, "2147483647"}, {25, "P99999999999"}};
    for (const Case &c : cases) {
        addCounter(c.code, 0, QStringLiteral("2024-01-01"), QString::fromLatin1(c.last));
        QString number = QStringLiteral("<unchanged>");
        try {
            dc->NextNumber(c.code, 0, QDate(2024, 5, 1), false, QString(), 0, number);
            ADD_FAILURE() << "no error for " << c.last;
        } catch (const EfwException &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("El contador de ") + CounterDescription(c.code, 0)))
                << e.message().toStdString();
        }
        EXPECT_EQ(number, QStringLiteral("<unchanged>"));
        EXPECT_EQ(stored(c.code, 0, QStringLiteral("2024-01-01")), QString::fromLatin1(c.last));
        EXPECT_EQ(dc->State(), dataset::DataSetState::Browse);
    }
}

// Many numbers at once: the ones NextNumber would give one by one, the
// counter left at the last; refused whole when the last would not fit.
TEST_F(CountersTest, ManyNumbersInOneWrite)
{
    struct Case {
        int code;
        const char *last;
        int increment;
        int count;
        QStringList expected;
        const char *stored;
    };
    const Case cases[] = {
        {30, "A000007", 1, 3, {"A000008", "A000009", "A000010"}, "A000010"},
        {31, "X98", 2, 2, {"X100", "X102"}, "X102"}, // the width grows inside the run
        {32, "B5", 1, 1, {"B6"}, "B6"}, {33, "C1", 1, 0, {}, "C1"}, // none asked, none taken
        {34, "2147483645", 1, 3, {}, "2147483645"}, // the third is out of range: none taken
    };
    for (const Case &c : cases) {
        addCounter(c.code, 0, QStringLiteral("2024-01-01"), QString::fromLatin1(c.last), c.increment);
        QStringList numbers {QStringLiteral("<not asked>")};
        try {
            numbers = dc->NextNumbers(c.code, 0, QDate(2024, 5, 1), false, QString(), 0, c.count);
        } catch (const EfwException &) {
            numbers.clear();
        }
        EXPECT_EQ(numbers, c.expected) << c.last;
        EXPECT_EQ(stored(c.code, 0, QStringLiteral("2024-01-01")), QString::fromLatin1(c.stored)) << c.last;
    }
    // Series 0 without a counter in force at the date: no numbers, as
    // NextNumber leaves its number unchanged.
    addCounter(35, 0, QStringLiteral("2024-06-01"), QStringLiteral("7"));
    EXPECT_EQ(dc->NextNumbers(35, 0, QDate(2024, 5, 1), false, QString(), 0, 2), QStringList());
    EXPECT_EQ(stored(35, 0, QStringLiteral("2024-06-01")), QStringLiteral("7"));
}

TEST_F(CountersTest, AnotherCompanysCounters)
{
    addCounter(4, 1, QStringLiteral("2024-01-01"), QStringLiteral("A000100"), 1, 1, QString(), 2);
    QString number;
    dc->NextNumber(4, 1, QDate(2024, 5, 1), false, QString(), 2, number);
    EXPECT_EQ(number, QStringLiteral("A000101"));
    // Created on demand in the company asked for.
    dc->NextNumber(3, 1, QDate(2024, 5, 1), false, QString(), 2, number);
    EXPECT_EQ(number, QStringLiteral("A000001"));
    EXPECT_EQ(rowCount(QStringLiteral("SELECT count(*) FROM Contadores WHERE Empresa = 2 AND Codigo = 3")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("SELECT count(*) FROM Contadores WHERE Empresa = 1")), 0);
}

TEST_F(CountersTest, NumbersTakenStayOutOfTheAuditLog)
{
    s_db->exec(QStringLiteral("UPDATE _Properties SET AuditDataChanges = 1"));
    next(8, 1, QDate(2024, 5, 1));
    next(8, 1, QDate(2024, 5, 1));
    EXPECT_EQ(rowCount(QStringLiteral("SELECT count(*) FROM _Audit")), 0);
    s_db->exec(QStringLiteral("UPDATE _Properties SET AuditDataChanges = 0"));
    // The row is stamped.
    EXPECT_NE(stored(8, 1, QStringLiteral("2024-05-01"), QStringLiteral("Actualizado")), QString());
}

TEST(CounterNames, TheCodeTable)
{
    const QStringList &names = DocumentCounterNames();
    ASSERT_EQ(names.size(), 51);
    for (int code : {0, 11, 12, 19})
        EXPECT_TRUE(names.at(code).isEmpty()) << code;
    EXPECT_EQ(names.at(1), QStringLiteral("Clientes"));
    EXPECT_EQ(names.at(18), QStringLiteral("Proveedores"));
    EXPECT_EQ(names.at(20), QStringLiteral("Orden Producción"));
    EXPECT_EQ(names.at(42), QStringLiteral("OT Operación"));
    EXPECT_EQ(names.at(47), QStringLiteral("Promoción Venta"));
    EXPECT_EQ(names.at(50), QStringLiteral("Referencia SEPA"));
    EXPECT_EQ(CounterDescription(8, 0), QStringLiteral("[Pedido Ventas]"));
    EXPECT_EQ(CounterDescription(8, 2), QStringLiteral("[Pedido Ventas Serie \"B\"]"));
}

TEST(CounterNames, SplitDocumentNumber)
{
    struct Case {
        const char *text;
        const char *prefix;
        int value;
        int width;
        bool outOfRange;
    };
    const Case cases[] = {
        {"F2023-0099", "F", 2023, 4, false},
        {"A000001", "A", 1, 6, false},
        {"abc", "", 0, 0, false}, // lower case is no prefix
        {"ABC", "ABC", 0, 0, false},
        {"", "", 0, 0, false},
        {"2147483647", "", 2147483647, 10, false},
        {"2147483648", "", 0, 10, true},
        {"Ñ12", "", 0, 0, false},
    };
    for (const Case &c : cases) {
        QString prefix;
        int value = -1;
        int width = -1;
        bool outOfRange = false;
        SplitDocumentNumber(QString::fromUtf8(c.text), prefix, value, width, &outOfRange);
        EXPECT_EQ(prefix, QString::fromLatin1(c.prefix)) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(outOfRange, c.outOfRange) << c.text;
    }
    EXPECT_EQ(JoinDocumentNumber(QStringLiteral("A"), 12, 0), QStringLiteral("A12"));
    EXPECT_EQ(JoinDocumentNumber(QString(), 7, 3), QStringLiteral("007"));
}

// A session of its own (from values taken on the test's thread) with a
// counters component on it.
struct CounterSession {
    explicit CounterSession(const TfwSessionValues &values)
        : connection(values)
    {
        connection.Open();
        counters.reset(TfwDataComponent::Create<TdcContadores>(nullptr, QString(), &connection,
            TfwContext {.Company = values.CurrentCompany, .User = values.CurrentUserId}));
    }
    QString next(int code, int series, const QDate &date)
    {
        QString number = QStringLiteral("<unchanged>");
        counters->NextNumber(code, series, date, false, QString(), 1, number);
        return number;
    }

    TfwConnection connection;
    std::unique_ptr<TdcContadores> counters;
};

// A session that holds what it numbers in an open transaction.
struct CounterHolder : CounterSession {
    explicit CounterHolder(const TfwSessionValues &values)
        : CounterSession(values)
    {
        transaction.emplace(connection);
    }
    void end(bool commit)
    {
        if (commit)
            transaction->Commit();
        transaction.reset();
    }

    std::optional<TfwTransaction> transaction;
};

// While a session holds the counter in its open transaction another one
// numbering from it waits, and takes the next number once the first ends:
// after a rollback the number the first one gave back.
TEST_F(CountersTest, SecondWaitsForAnOpenTransactionThenTakesTheNextNumber)
{
    // Without a stored counter the first session creates it and the second
    // waits for the new row, then numbers from it (or creates its own).
    const struct {
        const char *name;
        bool counterExists;
        bool commit;
        const char *firstNumber;
        const char *secondNumber;
        // The first session numbered once in an inner level it undid (which
        // let go of the counter) before numbering again.
        bool numberedInAnUndoneLevel = false;
        // The second numbers inside a run of its own whose writes go
        // unguarded (the invoicing of many notes at once).
        bool secondInAnUnguardedRun = false;
    } cases[] = {
        {"committed", true, true, "B000051", "B000052"},
        {"rolled back", true, false, "B000051", "B000051"},
        {"created and committed", false, true, "B000001", "B000002"},
        {"created and rolled back", false, false, "B000001", "B000001"},
        {"numbered again after an undone level", true, true, "B000051", "B000052", true},
        {"created and committed, the second in an unguarded run", false, true, "B000001", "B000002", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s_db->exec(QStringLiteral("DELETE FROM Contadores"));
        if (c.counterExists)
            addCounter(9, 2, QStringLiteral("2024-01-01"), QStringLiteral("B000050"));
        CounterHolder first(Session().Snapshot());
        if (c.numberedInAnUndoneLevel) {
            TfwTransaction inner(first.connection);
            EXPECT_EQ(first.next(9, 2, QDate(2024, 5, 1)), QString::fromLatin1(c.firstNumber));
        }
        EXPECT_EQ(first.next(9, 2, QDate(2024, 5, 1)), QString::fromLatin1(c.firstNumber));

        std::atomic<bool> secondDone {false};
        QString secondNumber = QStringLiteral("<unchanged>");
        QString secondError;
        const TfwSessionValues values = Session().Snapshot();
        std::thread second([&values, &secondDone, &secondNumber, &secondError, unguarded = c.secondInAnUnguardedRun] {
            try {
                CounterSession session(values);
                if (unguarded) {
                    TfwTransaction run(session.connection);
                    const sql::SqlSession::UnguardedWrites writes(session.connection.ADOConnection());
                    secondNumber = session.next(9, 2, QDate(2024, 5, 1));
                    run.Commit();
                } else {
                    secondNumber = session.next(9, 2, QDate(2024, 5, 1));
                }
            } catch (const std::exception &e) {
                secondError = QString::fromUtf8(e.what());
            }
            secondDone = true;
        });
        bool waiting = false;
        for (QDeadlineTimer deadline(60000); !waiting && !secondDone && !deadline.hasExpired();) {
            waiting = rowCount(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
                                              " AND datname = current_database()"))
                > 0;
            if (!waiting)
                QThread::msleep(5);
        }
        EXPECT_TRUE(waiting) << "the second session did not wait for the counter";
        EXPECT_FALSE(secondDone);
        first.end(c.commit);
        second.join();
        EXPECT_EQ(secondError, QString());
        EXPECT_EQ(secondNumber, QString::fromLatin1(c.secondNumber));
        const QString start = c.counterExists ? QStringLiteral("2024-01-01") : QStringLiteral("2024-05-01");
        EXPECT_EQ(stored(9, 2, start), QString::fromLatin1(c.secondNumber));
    }
}

// A wait beyond the waiting session's time-out ends in a message; nothing
// is taken and the caller's transaction goes on. The counter may exist (the
// wait is for its row) or not (the wait is for the other session's new row).
TEST_F(CountersTest, AWaitBeyondTheTimeOutFailsWithAMessageAndTakesNothing)
{
    const struct {
        const char *name;
        bool counterExists;
        bool statementTimeOut; // else a lock time-out
        const char *firstNumber;
    } cases[] = {
        {"statement time-out on the counter row", true, true, "B000051"},
        {"lock time-out on a counter being created", false, false, "B000001"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        s_db->exec(QStringLiteral("DELETE FROM Contadores"));
        if (c.counterExists)
            addCounter(9, 2, QStringLiteral("2024-01-01"), QStringLiteral("B000050"));
        CounterHolder first(Session().Snapshot());
        EXPECT_EQ(first.next(9, 2, QDate(2024, 5, 1)), QString::fromLatin1(c.firstNumber));

        CounterSession waiting(Session().Snapshot());
        sql::SqlSession &session = waiting.connection.ADOConnection();
        if (c.statementTimeOut)
            session.setCommandTimeout(1);
        else
            session.execute(QStringLiteral("SET LOCK_TIMEOUT 300"));
        {
            TfwTransaction callers(waiting.connection);
            QString number = QStringLiteral("<unchanged>");
            try {
                number = waiting.next(9, 2, QDate(2024, 5, 1));
                ADD_FAILURE() << "no error";
            } catch (const EfwException &e) {
                EXPECT_EQ(e.message(),
                    QStringLiteral("El contador de [Albaran Ventas Serie \"B\"] está siendo usado por otro usuario y "
                                   "no se ha podido obtener un número a tiempo. No se ha guardado nada; inténtelo de "
                                   "nuevo."));
            }
            EXPECT_EQ(number, QStringLiteral("<unchanged>"));
            // No counter edit is left pending.
            const dataset::DataSetState state = waiting.counters->State();
            EXPECT_TRUE(state != dataset::DataSetState::Edit && state != dataset::DataSetState::Insert);
            // Only the numbering was undone: the caller's transaction goes on.
            EXPECT_EQ(session.transactionLevel(), 1);
            EXPECT_EQ(session.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
            callers.Commit();
        }
        first.end(false);
        EXPECT_EQ(rowCount(QStringLiteral("SELECT count(*) FROM Contadores")), c.counterExists ? 1 : 0);
        EXPECT_EQ(stored(9, 2, QStringLiteral("2024-01-01")),
            c.counterExists ? QStringLiteral("B000050") : QStringLiteral("<none>"));
    }
}

// Eight sessions take numbers from one counter and series at once, each in
// transactions of its own, a quarter of them rolled back; the counter does
// not exist yet, so they also race to create it. The committed numbers are
// unique and one unbroken run ending at the stored counter, and no session
// sees an error.
TEST_F(CountersTest, EightSessionsNumberingAtOnceNeitherRepeatNorSkip)
{
    constexpr int kSessions = 8;
    constexpr int kNumbers = 200;
    const TfwSessionValues values = Session().Snapshot();
    std::vector<QStringList> kept(kSessions);
    std::vector<QString> errors(kSessions);
    std::atomic<int> ready {0};
    std::vector<std::thread> sessions;
    for (int s = 0; s < kSessions; ++s) {
        sessions.emplace_back([s, &values, &kept, &errors, &ready] {
            std::unique_ptr<CounterSession> mine;
            try {
                mine = std::make_unique<CounterSession>(values);
            } catch (const std::exception &e) {
                errors[s] = QString::fromUtf8(e.what());
            }
            // All start together.
            ++ready;
            while (ready < kSessions)
                QThread::msleep(1);
            if (!mine)
                return;
            try {
                for (int i = 0; i < kNumbers; ++i) {
                    TfwTransaction transaction(mine->connection);
                    const QString number = mine->next(9, 1, QDate(2024, 5, 1));
                    if (i % 4 == 3)
                        continue; // rolled back, and the number with it
                    transaction.Commit();
                    kept[s] << number;
                }
            } catch (const std::exception &e) {
                errors[s] = QString::fromUtf8(e.what());
            }
        });
    }
    for (std::thread &t : sessions)
        t.join();

    QStringList all;
    for (int s = 0; s < kSessions; ++s) {
        EXPECT_EQ(errors[s], QString()) << "session " << s;
        EXPECT_EQ(kept[s].size(), kNumbers * 3 / 4) << "session " << s;
        all << kept[s];
    }
    all.sort();
    QStringList expected;
    for (int n = 1; n <= kSessions * kNumbers * 3 / 4; ++n)
        expected << JoinDocumentNumber(QStringLiteral("A"), n, 6);
    EXPECT_EQ(all, expected);
    EXPECT_EQ(rowCount(QStringLiteral("SELECT count(*) FROM Contadores")), 1);
    EXPECT_EQ(stored(9, 1, QStringLiteral("2024-05-01")), expected.last());
}

} // namespace
} // namespace talvo
