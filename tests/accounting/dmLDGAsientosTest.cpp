// Journal-entry headers and lines on PostgreSQL.
#include "accounting/dmLDGAsientos.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

// Posts journal-entry headers and lines through their data classes and compares what PostgreSQL
// stores, what is refused and what the computed columns show. The tables are emptied before each
// test, and the tests either write their rows directly with writeJournalEntry or append them
// through the class under test. Where a rule must hold whoever writes the row, plain SQL changes
// it and storedLine reads it back without going through the data class.
class JournalTest : public test::LedgerTest<JournalTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_journal")); }
    // The suite shares one database, so entries of an earlier test would otherwise take part in
    // the navigation and in the queries that name no entry number.
    void SetUp() override
    {
        test::LedgerTest<JournalTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM LDGAsientosLin; DELETE FROM LDGAsientosCab"));
    }
    // Sign, debit, credit and error account of one line as they stand in the table, for example D
    // 100.0000 0.0000 -. The dash replaces a NULL CuentaError, which would otherwise make the
    // whole text NULL.
    QString storedLine(int number, int line)
    {
        return value(QStringLiteral("SELECT Signo || ' ' || Debe || ' ' || Haber || ' ' || coalesce(CuentaError, '-') "
                                    "FROM LDGAsientosLin WHERE Empresa = 1 AND Ejercicio = 2024 AND Numero = %1 "
                                    "AND Linea = %2")
                         .arg(number)
                         .arg(line))
            .toString();
    }
};

// Mes 99 marks a draft dated outside its year: only drafts may hold it.
TEST_F(JournalTest, EntryMonthByState)
{
    // State 0 is a draft and state 1 a posted entry. Months 0 and 13 are taken for a posted entry,
    // while 14 is refused in both states.
    const struct {
        int state;
        int month;
        bool accepted;
    } cases[] = {
        {0, 99, true},
        {1, 99, false},
        {0, 14, false},
        {1, 14, false},
        {1, 13, true},
        {1, 0, true},
    };
    auto *headers = create<TdcLDGAsientosCab>();
    int number = 0;
    for (const auto &c : cases) {
        headers->OpenAndAppend();
        headers->Ejercicio->setAsInteger(2024);
        // The number goes up for refused entries too, so the accepted ones are 1, 5 and 6 and an
        // error text can be matched to its case.
        headers->Numero->setAsInteger(++number);
        headers->Tipo->setAsInteger(1);
        headers->Fecha->setAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        headers->Estado->setAsInteger(c.state);
        headers->Mes->setAsInteger(c.month);
        const QString error = test::RaisedText([&] { headers->Post(); });
        if (c.accepted) {
            EXPECT_EQ(error, QString()) << c.state << "/" << c.month;
        } else {
            EXPECT_EQ(error, QStringLiteral("Mes: Mes Asiento Incorrecto (Numero: %1)").arg(number))
                << c.state << "/" << c.month;
            // The refused record is still being edited. It is dropped before the next case appends
            // its own.
            headers->Cancel();
        }
    }
    // In order of number this leaves the draft with 99 and the posted entries with 13 and 0.
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(Mes::text, ',' ORDER BY Numero) FROM LDGAsientosCab")).toString(),
        QStringLiteral("99,13,0"));
}

// Prior and next go on into the nearest year that has entries.
TEST_F(JournalTest, NavigationAcrossYearsWithGaps)
{
    // 2022 and 2024 have no entries of this company, so moving on from 2021/9 must reach 2023/1.
    for (const auto &[year, number] :
        std::initializer_list<std::pair<int, int>> {{2021, 5}, {2021, 9}, {2023, 1}, {2023, 4}, {2025, 2}})
        test::writeJournalEntry(*s_db, {1, year, number, QDate(year, 2, 1)});
    test::writeJournalEntry(*s_db, {2, 2022, 1, QDate(2022, 2, 1)}); // another company's
    auto *headers = create<TdcLDGAsientosCab>();
    const auto at = [&] {
        return QStringLiteral("%1/%2").arg(headers->Ejercicio->AsInteger()).arg(headers->Numero->AsInteger());
    };
    // The moves are 0 for first, 1 for prior, 2 for next and 3 for last.
    ASSERT_TRUE(headers->NavigateRecord(0));
    EXPECT_EQ(at(), QStringLiteral("2021/5"));
    QStringList forward {at()};
    // At the end of the journal the move gives false and the record stays where it is, which ends
    // the loop and lets the way back start from 2025/2.
    while (headers->NavigateRecord(2))
        forward << at();
    EXPECT_EQ(forward, QStringList({"2021/5", "2021/9", "2023/1", "2023/4", "2025/2"}));
    EXPECT_EQ(at(), QStringLiteral("2025/2")); // left where it was
    QStringList backward {at()};
    while (headers->NavigateRecord(1))
        backward << at();
    EXPECT_EQ(backward, QStringList({"2025/2", "2023/4", "2023/1", "2021/9", "2021/5"}));
    ASSERT_TRUE(headers->NavigateRecord(3));
    EXPECT_EQ(at(), QStringLiteral("2025/2"));
}

TEST_F(JournalTest, LineSignAndAccountError)
{
    test::writeJournalEntry(*s_db, {1, 2024, 1});
    auto *lines = create<TdcLDGAsientosLin>();
    // A null pointer leaves the field unset. An account clears the error account given with it,
    // which survives only when there is no account. A wrong sign is refused on a line with an
    // account but goes through on one without, where the amount then lands on the credit side.
    const struct {
        const char *account;
        const char *accountError;
        const char *sign;
        const char *stored; // sign, Debe, Haber, CuentaError; or the refusal
    } cases[] = {
        {"43000001", nullptr, "d", "D 100.0000 0.0000 -"},
        {"43000001", "43999999", "H", "H 0.0000 100.0000 -"},
        {nullptr, "43999999", "H", "H 0.0000 100.0000 43999999"},
        {"43000001", nullptr, "X", "Signo: Signo Incorrecto (Linea: 4)"},
        {nullptr, nullptr, "X", "X 0.0000 100.0000 -"},
    };
    int line = 0;
    for (const auto &c : cases) {
        lines->OpenAndAppend();
        lines->Ejercicio->setAsInteger(2024);
        lines->Numero->setAsInteger(1);
        lines->Linea->setAsInteger(++line);
        if (c.account)
            lines->Cuenta->setAsString(QString::fromLatin1(c.account));
        if (c.accountError)
            lines->CuentaError->setAsString(QString::fromLatin1(c.accountError));
        lines->Signo->setAsString(QString::fromLatin1(c.sign));
        lines->Importe->setAsCurrency(Currency::fromInt(100));
        const QString error = test::RaisedText([&] { lines->Post(); });
        // A refused case keeps its message in the field that otherwise holds the stored line.
        // Nothing was written, so there is no row to read.
        if (!error.isEmpty()) {
            EXPECT_EQ(error, QString::fromLatin1(c.stored)) << line;
            lines->Cancel();
            continue;
        }
        EXPECT_EQ(storedLine(1, line), QString::fromLatin1(c.stored)) << line;
    }
    // Typed, only a debit or a credit is taken.
    lines->OpenAndAppend();
    // setText acts as typing does and checks the sign at once, turning h into H. The cases above
    // used setAsString, which took X without complaint and left the check to Post.
    lines->Signo->setText(QStringLiteral("h"));
    EXPECT_EQ(lines->Signo->AsString(), QStringLiteral("H"));
    EXPECT_EQ(test::RaisedText([&] { lines->Signo->setText(QStringLiteral("x")); }),
        QStringLiteral("Signo: Signo Incorrecto"));
    // The refused text leaves the earlier value in place.
    EXPECT_EQ(lines->Signo->AsString(), QStringLiteral("H"));
    lines->Cancel();
}

// Debe and Haber always follow Signo and Importe, whoever writes the line;
// the computed columns show the amount on its side.
TEST_F(JournalTest, DebitAndCreditFollowSignAndAmount)
{
    test::writeJournalEntry(*s_db,
        {1, 2024, 1, QDate(2024, 1, 15), 1, 1, 1,
            {{"43000001", "D", "100"}, {"70000001", "H", "100"}, {"57200001", "d", "2.5"}}});
    EXPECT_EQ(storedLine(1, 1), QStringLiteral("D 100.0000 0.0000 -"));
    EXPECT_EQ(storedLine(1, 2), QStringLiteral("H 0.0000 100.0000 -"));
    // A small d written directly is stored as it is, since no data class turned it into a capital,
    // and it still counts as a debit.
    EXPECT_EQ(storedLine(1, 3), QStringLiteral("d 2.5000 0.0000 -"));
    // A plain update naming Debe and Haber cannot make them disagree.
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Debe = 7, Haber = 7 WHERE Linea = 2"));
    // The statement sets both columns to 7, and the database puts back the values that follow from
    // H and 100.
    EXPECT_EQ(storedLine(1, 2), QStringLiteral("H 0.0000 100.0000 -"));
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Signo = 'D', Importe = 40 WHERE Linea = 2"));
    // Changing the sign and the amount moves the figure across: the credit of 100 becomes a debit
    // of 40.
    EXPECT_EQ(storedLine(1, 2), QStringLiteral("D 40.0000 0.0000 -"));

    auto *lines = create<TdcLDGAsientosLin>();
    // The key is year, number and line. The company is not part of the list.
    ASSERT_TRUE(lines->SelectByPK(QVariantList {2024, 1, 1}));
    EXPECT_EQ(lines->CALDebe->AsCurrency(), Currency::fromInt(100));
    EXPECT_EQ(lines->CALHaber->AsCurrency(), Currency());
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Signo = 'H' WHERE Linea = 1"));
    lines->SetCalcDebeHaber(true);
    // The sign was changed in the table behind the loaded record, so the line is read again. The
    // computed and the stored columns must then agree on the credit side.
    ASSERT_TRUE(lines->SelectByPK(QVariantList {2024, 1, 1}));
    EXPECT_EQ(lines->CALDebe->AsCurrency(), Currency());
    EXPECT_EQ(lines->CALHaber->AsCurrency(), Currency::fromInt(100));
    EXPECT_EQ(lines->Debe->AsCurrency(), Currency());
    EXPECT_EQ(lines->Haber->AsCurrency(), Currency::fromInt(100));
}

TEST_F(JournalTest, InvoiceKeyOfALine)
{
    test::writeJournalEntry(*s_db, {1, 2024, 1, QDate(2024, 1, 15), 1, 1, 1, {{"43000001", "D", "1"}}});
    auto *lines = create<TdcLDGAsientosLin>();
    ASSERT_TRUE(lines->SelectByPK(QVariantList {2024, 1, 1}));
    // A line that refers to no invoice has a null key.
    EXPECT_TRUE(lines->GetInvoiceKey().isNull());
    const struct {
        int book;
        int invoiceBook;
    } cases[] = {{1, 0}, {2, 1}, {3, -1}, {4, -1}, {0, -1}};
    // Book 1 of the line maps to invoice book 0 and book 2 to 1, and the other values give -1. The
    // key is built in every case, for book 2 as 2024, 1, 12, so a caller has to look at the book
    // to know whether it names an invoice.
    for (const auto &c : cases) {
        s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET FacturaLibro = %1, FacturaNumero = 12").arg(c.book));
        ASSERT_TRUE(lines->SelectByPK(QVariantList {2024, 1, 1}));
        EXPECT_EQ(lines->GetInvoiceBook(), c.invoiceBook) << c.book;
        EXPECT_EQ(lines->GetInvoiceKey(), QVariant(QVariantList {2024, c.invoiceBook, 12})) << c.book;
    }
}

} // namespace
} // namespace talvo
