// Posting an unmatched statement line: the searches for earlier reconciled
// lines of the same kind, from the closest to the widest, and the one-line
// entry on the bank's account with the opposite sign when none is found.
#include <gtest/gtest.h>

#include "accounting/dmBancosMovimientos.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDBQuery.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/BankStatementBuilders.h"
#include "tests/support/LedgerBuilders.h"
#include "treasury/BankEntryModels.h"

namespace talvo {
namespace {

using treasury::TBankEntryModels;

constexpr int kModelYear = 2026;
const QString kBankAccount = QStringLiteral("57200001");
// Longer than 20 characters, which the second search needs: its first 20 are "COMISION
// MANTENIMIEN", cut inside the second word.
const QString kFee = QStringLiteral("COMISION MANTENIMIENTO CUENTA");

class BankEntryModelsTest : public test::DataConnectionTest<BankEntryModelsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_bankmodels")); }

    void SetUp() override
    {
        test::DataConnectionTest<BankEntryModelsTest>::SetUp();
        test::clearStatementLines(*s_db);
        test::clearJournalEntries(*s_db);
        // The chart is emptied and written again for each test, so the accounts used by the
        // entries are the same at every start.
        s_db->exec(QStringLiteral("DELETE FROM LDGCuentas"));
        // The counter starts at 50, well above the entries 1 to 3 that the tests number by hand,
        // so an entry created by the code under test does not meet one of them.
        test::writeFiscalYear(*s_db, test::FxFiscalYear {.year = kModelYear, .entryCounter = 50});
        test::writeSmallChart(*s_db);
    }

    // A statement line reconciled with line 1 of entry `number`.
    static int reconciled(int number, const QDate &date, const QString &amount, const QString &conceptText,
        const QString &commonCode = QStringLiteral("04"))
    {
        // The line is D for the bank and its journal line is H on the bank's account: the same
        // movement carries opposite signs in the two books.
        const int num = test::writeStatementLine(*s_db,
            {.date = date,
                .sign = QStringLiteral("D"),
                .amount = amount,
                .conceptText = conceptText,
                .commonCode = commonCode});
        test::FxJournalEntry entry;
        entry.year = kModelYear;
        entry.number = number;
        entry.date = date;
        entry.month = date.month();
        entry.lines
            = {{kBankAccount, QStringLiteral("H"), amount}, {QStringLiteral("40000001"), QStringLiteral("D"), amount}};
        test::writeJournalEntry(*s_db, entry);
        test::writeReconciliationPair(*s_db, num, kModelYear, number, 1);
        return num;
    }

    // The line to be posted stays unreconciled and is dated 20 March, later than each line the
    // tests reconcile, so those count as earlier ones.
    static int line(const QString &amount, const QString &conceptText, const QString &commonCode = QStringLiteral("04"))
    {
        return test::writeStatementLine(*s_db,
            {.date = QDate(2026, 3, 20),
                .sign = QStringLiteral("D"),
                .amount = amount,
                .conceptText = conceptText,
                .commonCode = commonCode});
    }

    // "NumOperacion/Numero" of every model row.
    static QStringList models(TBankEntryModels &search)
    {
        QStringList rows;
        TfwQuery *q = search.Models();
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldByName(QStringLiteral("NumOperacion"))->AsString() + u'/'
                    + q->FieldByName(QStringLiteral("Numero"))->AsString();
        return rows;
    }
};

TEST_F(BankEntryModelsTest, TheClosestSearchWithRowsWins)
{
    const int older = reconciled(1, QDate(2026, 1, 20), QStringLiteral("9"), QStringLiteral("TRANSFERENCIA"));
    const int same = reconciled(2, QDate(2026, 2, 20), QStringLiteral("12.5"), kFee);
    // This line has the amount and text of the previous one but another common code. It appears in
    // no expected result, not even the widest, so the code must agree in each search.
    reconciled(3, QDate(2026, 2, 21), QStringLiteral("12.5"), kFee, QStringLiteral("99"));
    struct Case {
        const char *name;
        QString amount;
        QString conceptText;
        int step;
        QStringList rows;
    };
    const Case cases[] = {
        {"same amount, sign and conceptText", QStringLiteral("12.5"), kFee, 1, {QStringLiteral("%1/2").arg(same)}},
        {"the first 20 characters", QStringLiteral("12.5"), kFee.left(20) + QStringLiteral(" MARZO"), 2,
            {QStringLiteral("%1/2").arg(same)}},
        {"the amount alone", QStringLiteral("12.5"), QStringLiteral("OTRA COSA"), 4,
            {QStringLiteral("%1/2").arg(same)}},
        {"nothing alike: every line of the codes, newest first", QStringLiteral("7"), QStringLiteral("OTRA COSA"), 5,
            {QStringLiteral("%1/2").arg(same), QStringLiteral("%1/1").arg(older)}},
    };
    // Each case uses a new search and adds its own statement line. Those lines have no
    // reconciliation pair, so the ones left by earlier cases never become models.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBankEntryModels search(nullptr, *m_conn, SessionContext());
        search.LoadLine(line(c.amount, c.conceptText));
        // The number is the search that found rows, from 1 for the closest to 5 for the widest.
        // With 12.5 and an unrelated text, the searches that use the text find nothing and number
        // 4 matches by amount; with 7 the amount fails too and number 5 returns both lines.
        EXPECT_EQ(search.Search(), c.step);
        EXPECT_EQ(models(search), c.rows);
    }
}

TEST_F(BankEntryModelsTest, WithoutAModelTheLineIsPostedWithTheOppositeSign)
{
    reconciled(1, QDate(2026, 2, 20), QStringLiteral("12.5"), kFee);
    TBankEntryModels search(nullptr, *m_conn, SessionContext());
    search.LoadLine(line(QStringLiteral("12.5"), kFee, QStringLiteral("17")));
    // The reconciled line has the same amount and text but code 04, while this one has 17, so no
    // search finds rows and the result is 0.
    EXPECT_EQ(search.Search(), 0);
    // The returned key holds the year and the number of the new entry, in that order; both are
    // needed to read its lines back.
    const QVariantList key = search.CreateWithoutModel(kBankAccount);
    ASSERT_EQ(key.size(), 2);
    EXPECT_EQ(key.at(0).toInt(), kModelYear);
    const QStringList lines = test::journalEntryLines(*s_db, kModelYear, key.at(1).toInt());
    // Only the bank's side is posted, with no line for a counterpart account. The D of the
    // statement becomes H, and 12.5 reads back with two decimals.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("|57200001|H|12.50"))) << lines.first().toStdString();
    EXPECT_EQ(TBankEntryModels::LedgerSign(QStringLiteral("H")), QStringLiteral("D"));
}

TEST_F(BankEntryModelsTest, AnUnknownLineIsRefused)
{
    TBankEntryModels search(nullptr, *m_conn, SessionContext());
    EXPECT_ANY_THROW(search.LoadLine(999999));
}

} // namespace
} // namespace talvo
