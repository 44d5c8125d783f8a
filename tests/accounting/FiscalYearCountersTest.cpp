// The fiscal year's counters taken by several sessions at once.
#include <QThread>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "accounting/dmLDG.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwException.h"
#include "platform/sql/SqlSession.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

class FiscalYearCountersTest : public test::LedgerTest<FiscalYearCountersTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_counters")); }
    void SetUp() override
    {
        test::LedgerTest<FiscalYearCountersTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM LDGEjercicios"));
        test::writeFiscalYear(*s_db, {1, 2024});
        test::writeFiscalYear(*s_db, {1, 2025});
    }
};

// A session of its own with the year 2024 selected.
struct YearSession {
    YearSession(const TfwSessionValues &values, const TfwContext &context)
        : connection(values)
    {
        connection.Open();
        years.reset(TfwDataComponent::Create<TdcLDGEjercicios>(nullptr, QString(), &connection, context));
        years->SelectByPK(2024);
    }
    int next(int book)
    {
        switch (book) {
        case 0:
            return years->NextEntryNumber();
        case 1:
            return years->NextPurchaseInvoiceNumber();
        default:
            return years->NextSalesInvoiceNumber();
        }
    }

    TfwConnection connection;
    std::unique_ptr<TdcLDGEjercicios> years;
};

const char *const kCounterColumns[] = {"ContadorAsientos", "ContadorFrasCompra", "ContadorFrasVenta"};

// Six sessions number entries and invoices of both books in one year, each
// number in a transaction of its own, every fifth rolled back. Per counter
// the committed numbers are unique and one unbroken run ending at the
// stored counter (a rolled-back number is given again), and no session sees
// an error. The other year is left alone.
TEST_F(FiscalYearCountersTest, SixSessionsNeitherRepeatNorSkip)
{
    constexpr int kSessions = 6;
    constexpr int kNumbers = 200;
    const TfwSessionValues values = Session().Snapshot();
    const TfwContext context = SessionContext();
    std::vector<std::map<int, QList<int>>> kept(kSessions);
    std::vector<QString> errors(kSessions);
    std::atomic<int> ready {0};
    std::vector<std::thread> sessions;
    for (int s = 0; s < kSessions; ++s) {
        sessions.emplace_back([s, &values, &context, &kept, &errors, &ready] {
            std::unique_ptr<YearSession> mine;
            try {
                mine = std::make_unique<YearSession>(values, context);
            } catch (const std::exception &e) {
                errors[s] = QString::fromUtf8(e.what());
            }
            ++ready;
            while (ready < kSessions)
                QThread::msleep(1);
            if (!mine)
                return;
            try {
                for (int i = 0; i < kNumbers; ++i) {
                    const int book = (s + i) % 3;
                    TfwTransaction transaction(mine->connection);
                    const int number = mine->next(book);
                    if (i % 5 == 4)
                        continue; // rolled back, and the number with it
                    transaction.Commit();
                    kept[s][book] << number;
                }
            } catch (const std::exception &e) {
                errors[s] = QString::fromUtf8(e.what());
            }
        });
    }
    for (std::thread &t : sessions)
        t.join();

    std::map<int, QList<int>> all;
    for (int s = 0; s < kSessions; ++s) {
        EXPECT_EQ(errors[s], QString()) << "session " << s;
        for (const auto &[book, numbers] : kept[s])
            all[book] << numbers;
    }
    int committed = 0;
    for (int book = 0; book < 3; ++book) {
        SCOPED_TRACE(kCounterColumns[book]);
        QList<int> numbers = all[book];
        std::sort(numbers.begin(), numbers.end());
        ASSERT_FALSE(numbers.isEmpty());
        // A new year's first entry number is 2, its first invoice number 1.
        const int first = book == 0 ? 2 : 1;
        QList<int> expected;
        for (int n = first; n < first + numbers.size(); ++n)
            expected << n;
        EXPECT_EQ(numbers, expected);
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM LDGEjercicios WHERE Ejercicio = 2024")
                            .arg(QLatin1String(kCounterColumns[book])))
                      .toInt(),
            expected.last());
        committed += int(numbers.size());
    }
    EXPECT_EQ(committed, kSessions * kNumbers * 4 / 5);
    EXPECT_EQ(value(QStringLiteral("SELECT ContadorAsientos::text || coalesce(ContadorFrasVenta, 0) FROM LDGEjercicios "
                                   "WHERE Ejercicio = 2025"))
                  .toString(),
        QStringLiteral("10"));
}

// While one session holds the year's row in its open transaction another
// waits; a wait beyond its time-out ends in a message, takes nothing and
// leaves the caller's transaction going on.
TEST_F(FiscalYearCountersTest, AWaitBeyondTheTimeOutFailsWithAMessageAndTakesNothing)
{
    YearSession first(Session().Snapshot(), SessionContext());
    std::optional<TfwTransaction> holding;
    holding.emplace(first.connection);
    EXPECT_EQ(first.next(0), 2);

    YearSession waiting(Session().Snapshot(), SessionContext());
    sql::SqlSession &session = waiting.connection.ADOConnection();
    session.setCommandTimeout(1);
    {
        TfwTransaction callers(waiting.connection);
        EXPECT_EQ(test::RaisedText([&] { waiting.next(0); }),
            QStringLiteral("El contador de asientos del ejercicio 2024 está siendo usado por otro usuario y no se "
                           "ha podido obtener un número a tiempo. No se ha guardado nada; inténtelo de nuevo."));
        const dataset::DataSetState state = waiting.years->State();
        EXPECT_TRUE(state != dataset::DataSetState::Edit && state != dataset::DataSetState::Insert);
        EXPECT_EQ(session.transactionLevel(), 1);
        EXPECT_EQ(session.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
        // Another year is not held.
        ASSERT_TRUE(waiting.years->SelectByPK(2025));
        EXPECT_EQ(waiting.years->NextEntryNumber(), 2);
        callers.Commit();
    }
    holding.reset(); // rolled back: the first number is free again
    session.setCommandTimeout(0);
    ASSERT_TRUE(waiting.years->SelectByPK(2024));
    EXPECT_EQ(waiting.next(0), 2);
}

} // namespace
} // namespace talvo
