// The copy of a journal entry: amounts scaled by the new amount, texts
// replaced where they equal the first line's, all or nothing.
#include "accounting/EntryDuplicate.h"
#include "framework/data/fwExceptions.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

// Runs the copying and the creation of entries against a real database and reads the results back
// with plain SQL, so that nothing rests on the engine's own view. Each test starts from the same
// state: fiscal year 2024 with counter 7, fiscal year 2025 with counter 3, and a single three-line
// entry, number 5 of 2024. Requests date the copy in 2025, so source and copy lie in different
// years and each year's counter can be checked apart.
class EntryDuplicateTest : public test::LedgerTest<EntryDuplicateTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_entry_duplicate")); }
    void SetUp() override
    {
        test::LedgerTest<EntryDuplicateTest>::SetUp();
        // Lines go before headers and headers before years, so no row outlives the one it belongs
        // to.
        for (const char *table : {"LDGAsientosLin", "LDGAsientosCab", "LDGEjercicios"})
            s_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 7});
        test::writeFiscalYear(*s_db, {.year = 2025, .entryCounter = 3});
        test::FxJournalEntry entry;
        entry.number = 5;
        entry.lines = {
            {.account = QStringLiteral("43000001"),
                .sign = QStringLiteral("D"),
                .amount = QStringLiteral("100"),
                .document = QStringLiteral("F-1")},
            {.account = QStringLiteral("57200001"),
                .sign = QStringLiteral("H"),
                .amount = QStringLiteral("60"),
                .document = QStringLiteral("F-1")},
            {.account = QStringLiteral("40000001"),
                .sign = QStringLiteral("H"),
                .amount = QStringLiteral("40"),
                .document = QStringLiteral("X")},
        };
        test::writeJournalEntry(*s_db, entry);
        s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Concepto = CASE WHEN Linea = 3 THEN 'Otro' ELSE "
                                  "'Alquiler' END, Punteo = 1"));
    }
    // Folds an entry into a single string in line order, so one comparison covers the number of
    // lines, their order and their contents. The cast fixes two decimals, which makes 250 read as
    // 250.00. A null in one of the joined columns would make that line vanish from the result,
    // because string_agg skips nulls.
    static QString lines(int year, int number)
    {
        return value(QStringLiteral("SELECT string_agg(Linea || ' ' || Signo || ' ' || CAST(Importe AS "
                                    "numeric(19,2)) || ' ' || Concepto || ' ' || Documento || ' ' || Punteo, '|' "
                                    "ORDER BY Linea) FROM LDGAsientosLin WHERE Ejercicio = %1 AND Numero = %2")
                         .arg(year)
                         .arg(number))
            .toString();
    }
    static int counter(int year)
    {
        return value(QStringLiteral("SELECT ContadorAsientos FROM LDGEjercicios WHERE Ejercicio = %1").arg(year))
            .toInt();
    }
    // The default texts equal those of the first line, so a request that gives just an amount
    // changes no text.
    TEntryDuplicateRequest request(
        const char *amount, const char *conceptText = "Alquiler", const char *document = "F-1")
    {
        return {.Ejercicio = 2024,
            .Numero = 5,
            .NuevaFecha = QDate(2025, 2, 10),
            .NuevoConcepto = QString::fromLatin1(conceptText),
            .NuevoDocumento = QString::fromLatin1(document),
            .NuevoImporte = Currency::parse(QString::fromLatin1(amount)),
            .Decimales = 2};
    }
};

TEST_F(EntryDuplicateTest, FirstLineFillsTheDialog)
{
    TEntryDuplicator engine(nullptr, m_conn.get(), TfwContext {.Company = 1});
    const TEntryFirstLine first = engine.FirstLine(2024, 5);
    EXPECT_EQ(first.Concepto, QStringLiteral("Alquiler"));
    EXPECT_EQ(first.Documento, QStringLiteral("F-1"));
    EXPECT_EQ(first.Importe, Currency::fromInt(100));
    // An entry that does not exist raises an error instead of giving back an empty first line.
    EXPECT_FALSE(test::RaisedText([&] { engine.FirstLine(2024, 99); }).isEmpty());
}

TEST_F(EntryDuplicateTest, AmountsTextsAndNumbers)
{
    const struct {
        const char *amount;
        const char *conceptText;
        const char *document;
        const char *lines;
    } cases[] = {
        {"250", "Alquiler", "F-1", "1 D 250.00 Alquiler F-1 0|2 H 150.00 Alquiler F-1 0|3 H 100.00 Otro X 0"},
        {"0", "Alquiler", "F-1", "1 D 0.00 Alquiler F-1 0|2 H 0.00 Alquiler F-1 0|3 H 0.00 Otro X 0"},
        {"100", "Marzo", "F-9", "1 D 100.00 Marzo F-9 0|2 H 60.00 Marzo F-9 0|3 H 40.00 Otro X 0"},
    };
    // The copies of earlier cases stay in the database, so the counter climbs from 3 to 4, 5 and
    // 6, and each copy is read by the number in its returned key.
    int expected = 3;
    for (const auto &c : cases) {
        TEntryDuplicator engine(nullptr, m_conn.get(), TfwContext {.Company = 1});
        const QVariantList key = engine.Duplicate(request(c.amount, c.conceptText, c.document));
        ASSERT_EQ(key.size(), 2);
        EXPECT_EQ(key.at(0).toInt(), 2025); // the year of the new date
        EXPECT_EQ(lines(2025, key.at(1).toInt()), QString::fromLatin1(c.lines)) << c.amount << c.conceptText;
        EXPECT_EQ(counter(2025), ++expected);
    }
    // The number is taken from the counter of the new date's year; the source's year keeps its
    // own.
    EXPECT_EQ(counter(2024), 7);
    // Whichever copy the query picks, the answer is the same: all three have state 0 and a date in
    // February.
    EXPECT_EQ(value(QStringLiteral("SELECT Estado || ' ' || Mes FROM LDGAsientosCab WHERE Ejercicio = 2025 LIMIT 1")),
        QStringLiteral("0 2"));
}

TEST_F(EntryDuplicateTest, AFailureWhileCopyingLinesLeavesNothing)
{
    TEntryDuplicator engine(nullptr, m_conn.get(), TfwContext {.Company = 1});
    engine.BeforeLinePost = [](int linea) {
        if (linea == 2)
            RaiseStop(QStringLiteral("fallo"));
    };
    EXPECT_EQ(test::RaisedText([&] { engine.Duplicate(request("250")); }), QStringLiteral("fallo"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab WHERE Ejercicio = 2025")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosLin WHERE Ejercicio = 2025")).toInt(), 0);
    // The counter goes back too; otherwise the failed copy would leave a gap in the numbering.
    EXPECT_EQ(counter(2025), 3);
}

TEST_F(EntryDuplicateTest, SingleLineEntryInTheYearOfItsDate)
{
    TEntryDuplicator engine(nullptr, m_conn.get(), TfwContext {.Company = 1});
    const QVariantList key = engine.CreateSingleLineEntry(QStringLiteral("57200001"), QStringLiteral("Comisión"),
        Currency::parse(QStringLiteral("12.5")), QStringLiteral("H"), QStringLiteral("EXT-3"), QString(),
        QDate(2025, 3, 4));
    // The counter stood at 3, so the entry gets number 4 and the counter keeps that value.
    EXPECT_EQ(key, (QVariantList {2025, 4}));
    EXPECT_EQ(counter(2025), 4);
    EXPECT_EQ(value(QStringLiteral("SELECT Tipo || ' ' || Mes || ' ' || Estado FROM LDGAsientosCab WHERE Ejercicio = "
                                   "2025")),
        QStringLiteral("1 3 0"));
    // The only line is numbered 10000 rather than 1, and EXT-3 arrives as its document.
    EXPECT_EQ(value(QStringLiteral("SELECT Linea || ' ' || Cuenta || ' ' || Signo || ' ' || CAST(Importe AS "
                                   "numeric(19,2)) || ' ' || Concepto || ' ' || Documento FROM LDGAsientosLin WHERE "
                                   "Ejercicio = 2025")),
        QStringLiteral("10000 57200001 H 12.50 Comisión EXT-3"));
    // No fiscal year for the date: nothing is written.
    EXPECT_FALSE(test::RaisedText([&] {
        engine.CreateSingleLineEntry(QStringLiteral("57200001"), QString(), Currency::fromInt(1), QStringLiteral("D"),
            QString(), QString(), QDate(2027, 1, 1));
    }).isEmpty());
    // The two headers are the fixture's entry and the one created above; the refused call added
    // none.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGAsientosCab")).toInt(), 2);
}

} // namespace
} // namespace talvo
