// A year-end closing killed half-way: a process of its own closes 2024
// (expenses 1 000, income 1 500); once its regularisation and closing
// entries are written the test holds the entry lines' table and lets it go
// on, and kills it while it writes the opening of 2025. After it every
// entry is whole, no opening of 2025 exists and 2024 is still open; the
// closing run again replaces the entries it left and closes the year with
// the balances carried into 2025.
#include <gtest/gtest.h>

#include <QDate>

#include "accounting/kvCierreEjercicio.h"
#include "framework/data/fwSession.h"
#include "platform/core/FormatSettings.h"
#include "shell/core/AccountCodes.h"
#include "tests/endtoend/KilledChild.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::endtoend {
namespace {

// The closing of 2024 as the window runs it: groups 6 and 7 regularised on
// 129, every question answered yes, `shown` told of each entry written.
void closeTheYear(TfwConnection &connection, const std::function<void(int year, int number)> &shown = {})
{
    TLDGCierreEjercicio closing(nullptr, &connection, TfwContext {.Company = 1});
    closing.Ask = [](const TfwRuleNote &) { return 1; };
    closing.ShowEntry = shown;
    ASSERT_TRUE(closing.Prepare(2024));
    closing.SetGroup(6, true);
    closing.SetGroup(7, true);
    closing.GenerateRegularisation(ExpandAccountCode(QStringLiteral("129.1")), QStringLiteral("Regularización 2024"));
    closing.GenerateClosing(QStringLiteral("Cierre 2024"));
    closing.GenerateOpening(QStringLiteral("Apertura 2025"));
    closing.SetClosed();
}

class YearEndCrashTest : public test::DataConnectionTest<YearEndCrashTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("e2e_year_end_crash"));
        test::TestDatabase &db = *s_db;
        test::writeCompany(db, {});
        test::writeSmallChart(db);
        std::vector<test::FxAccount> accounts {{.code = QStringLiteral("60000001"), .title = QStringLiteral("Compras")},
            {.code = QStringLiteral("70000001"), .title = QStringLiteral("Ventas")},
            {.code = QStringLiteral("12900001"), .title = QStringLiteral("Resultado")}};
        for (const char *code : {"1", "12", "129", "1290", "6", "60", "600", "6000", "7", "70", "700", "7000"})
            accounts.push_back({.code = QString::fromLatin1(code), .title = QStringLiteral("Grupo")});
        test::writeAccounts(db, accounts);
        test::writeFiscalYear(db, {.year = 2024, .entryCounter = 3});
        // Expenses 1 000 paid from the bank, income 1 500 owed by a customer.
        const auto entry = [&db](int number, const char *debit, const char *credit, const char *amount) {
            test::writeJournalEntry(db,
                {.year = 2024,
                    .number = number,
                    .date = QDate(2024, 3, 10),
                    .month = 3,
                    .lines = {{.account = QString::fromLatin1(debit),
                                  .sign = QStringLiteral("D"),
                                  .amount = QString::fromLatin1(amount)},
                        {.account = QString::fromLatin1(credit),
                            .sign = QStringLiteral("H"),
                            .amount = QString::fromLatin1(amount)}}});
        };
        entry(2, "60000001", "57200001", "1000");
        entry(3, "43000001", "70000001", "1500");
    }
    void SetUp() override
    {
        test::DataConnectionTest<YearEndCrashTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
    }
    void TearDown() override
    {
        setFormatSettings(m_formats);
        test::DataConnectionTest<YearEndCrashTest>::TearDown();
    }
    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Every entry as "year/number type state: lines balance".
    static QStringList entries()
    {
        return rows(QStringLiteral(
            "SELECT c.Ejercicio || '/' || c.Numero || ' ' || c.Tipo || ' ' || c.Estado || ': ' || count(l.Numero)"
            " || ' ' || COALESCE(SUM(CASE WHEN l.Signo = 'D' THEN l.Importe ELSE -l.Importe END), 0)"
            " FROM LDGAsientosCab c LEFT JOIN LDGAsientosLin l ON l.Empresa = c.Empresa"
            " AND l.Ejercicio = c.Ejercicio AND l.Numero = c.Numero"
            " GROUP BY c.Ejercicio, c.Numero, c.Tipo, c.Estado ORDER BY c.Ejercicio, c.Numero"));
    }
    static QStringList years()
    {
        return rows(QStringLiteral("SELECT Ejercicio || ' ' || Estado FROM LDGEjercicios ORDER BY Ejercicio"));
    }

    const FormatSettings m_formats = formatSettings();
};

TEST_F(YearEndCrashTest, KilledClosingLeavesWholeEntriesAndRunsAgain)
{
    {
        TKilledChild child(QStringLiteral("YearEndCrashChild.ClosesTheYear"), s_db->name());
        ASSERT_TRUE(child.WaitStopped()) << child.Said(); // the closing entry written
        TLockHold hold(*s_db, QStringLiteral("LOCK TABLE LDGAsientosLin IN EXCLUSIVE MODE"));
        child.Continue();
        ASSERT_TRUE(hold.WaitBlocked(child)) << child.Said();
        EXPECT_TRUE(child.Kill());
    }

    // The regularisation and the closing whole, no opening, 2024 open.
    EXPECT_EQ(entries(),
        (QStringList {QStringLiteral("2024/2 1 1: 2 0.0000"), QStringLiteral("2024/3 1 1: 2 0.0000"),
            QStringLiteral("2024/4 2 1: 3 0.0000"), QStringLiteral("2024/5 2 1: 3 0.0000")}));
    EXPECT_EQ(years().value(0), QStringLiteral("2024 0"));

    // Run again: the entries it left replaced by new ones under their
    // numbers, the year closed, 2025 opened.
    closeTheYear(*m_conn);
    EXPECT_EQ(entries(),
        (QStringList {QStringLiteral("2024/2 1 1: 2 0.0000"), QStringLiteral("2024/3 1 1: 2 0.0000"),
            QStringLiteral("2024/4 2 1: 3 0.0000"), QStringLiteral("2024/5 2 1: 3 0.0000"),
            QStringLiteral("2025/1 0 1: 3 0.0000")}));
    EXPECT_EQ(years(), (QStringList {QStringLiteral("2024 1"), QStringLiteral("2025 0")}));
    EXPECT_EQ(test::journalEntryLines(*s_db, 2025, 1),
        (QStringList {QStringLiteral("25000|12900001|H|500.00"), QStringLiteral("35000|43000001|D|1500.00"),
            QStringLiteral("45000|57200001|H|1000.00")}));
}

// The child of the test above: runs only when started by it. It stops once
// the closing entry (step two) is written.
TEST(YearEndCrashChild, ClosesTheYear)
{
    if (ChildDatabase().isEmpty())
        GTEST_SKIP() << "started by YearEndCrashTest only";
    const TChildSession session;
    setFormatSettings(FormatSettings::spanish());
    TfwConnection connection;
    connection.Open();
    int written = 0;
    closeTheYear(connection, [&written](int, int) {
        if (++written == 2)
            StopHere();
    });
    ADD_FAILURE() << "the closing was not killed";
}

} // namespace
} // namespace talvo::endtoend
