// The fiscal years' rules and the search for the first unbalanced entry.
#include "accounting/LedgerUtilities.h"
#include "accounting/dmLDG.h"
#include "framework/data/fwExceptions.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuildersChecks.h"

namespace talvo {
namespace {

// Checks the rules for deleting, renumbering, re-dating and forcing the state of fiscal years, and
// the search for the first posted entry that does not balance. SetUp empties the three ledger
// tables and writes the years 2024 and 2025 again, so a test sees no entries but its own. The
// usual path is to write entries through s_db, call the function under test on m_conn and read the
// result back with SQL. Refusals are compared by the text they raise, where an empty text means
// that nothing was raised.
class LedgerUtilitiesTest : public test::LedgerTest<LedgerUtilitiesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_utilities")); }
    void SetUp() override
    {
        test::LedgerTest<LedgerUtilitiesTest>::SetUp();
        // Lines go first, then headers, then years, so that no row outlives the one it belongs to.
        for (const char *table : {"LDGAsientosLin", "LDGAsientosCab", "LDGEjercicios"})
            s_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        test::writeSmallChart(*s_db);
        // The counter of 9 is above every entry number written here (the highest is 7), so a
        // message that names 7 must have read the entries and not this counter.
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 9});
        test::writeFiscalYear(*s_db, {.year = 2025});
    }
    // One debit line and one credit line, so different amounts make the entry unbalanced. State 1
    // is a posted entry and 0 a draft.
    static void writeEntry(int year, int number, const char *debit, const char *credit, int state = 1)
    {
        test::FxJournalEntry entry;
        entry.year = year;
        entry.number = number;
        entry.date = QDate(year, 1, 15);
        entry.state = state;
        entry.lines = {
            {.account = QStringLiteral("43000001"), .sign = QStringLiteral("D"), .amount = QString::fromLatin1(debit)},
            {.account = QStringLiteral("57200001"),
                .sign = QStringLiteral("H"),
                .amount = QString::fromLatin1(credit)}};
        test::writeJournalEntry(*s_db, entry);
    }
    static int count(const QString &sql) { return value(sql).toInt(); }
};

TEST_F(LedgerUtilitiesTest, RightsAreCheckedInOrder)
{
    // Three bits give the eight combinations of rights, and only 7 (all three) passes. With 5,
    // Administrator and RestrictedAreas are set but MayDelete is not, and the call raises.
    for (int mask = 0; mask < 8; ++mask) {
        const TFiscalYearUser user {
            .Administrator = (mask & 1) != 0, .MayDelete = (mask & 2) != 0, .RestrictedAreas = (mask & 4) != 0};
        SCOPED_TRACE(mask);
        const QString raised = test::RaisedText([&] { CheckFiscalYearRights(user); });
        EXPECT_EQ(raised, mask == 7 ? QString() : QStringLiteral("No tiene permiso para realizar esta acción"));
    }
}

TEST_F(LedgerUtilitiesTest, DeletingAYearDeletesItsEntriesAndLines)
{
    writeEntry(2024, 2, "10", "10");
    writeEntry(2024, 3, "20", "20", 0);
    writeEntry(2025, 2, "30", "30");
    DeleteFiscalYear(*m_conn, 1, 2024);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGEjercicios WHERE Ejercicio = 2024")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosCab WHERE Ejercicio = 2024")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosLin WHERE Ejercicio = 2024")), 0);
    // Entry number 2 exists in both years. Its two lines in 2025 must remain, which fails if lines
    // are deleted by number without the year.
    EXPECT_EQ(test::journalEntryLines(*s_db, 2025, 2).size(), 2);
}

TEST_F(LedgerUtilitiesTest, CounterAndDateRules)
{
    writeEntry(2024, 7, "10", "10");
    EXPECT_EQ(test::RaisedText([&] { CheckEntryCounter(*m_conn, 1, 2024, 6); }),
        QStringLiteral("Número Incorrecto. El último número de asiento que ya existe es el número: 7"));
    // The counter may equal the last number in use but not fall below it: 7 passes where 6 was
    // refused.
    EXPECT_EQ(test::RaisedText([&] { CheckEntryCounter(*m_conn, 1, 2024, 7); }), QString());
    EXPECT_EQ(test::RaisedText([&] { CheckDateChange(*m_conn, 1, 2024); }),
        QStringLiteral("Solo es posible modificar la fecha si no hay asientos"));
    EXPECT_EQ(test::RaisedText([&] { CheckDateChange(*m_conn, 1, 2025); }), QString());
}

TEST_F(LedgerUtilitiesTest, ForcingFlipsTheStateOnly)
{
    writeEntry(2024, 2, "10", "10");
    std::unique_ptr<TdcLDGEjercicios> years(
        TfwDataComponent::Create<TdcLDGEjercicios>(nullptr, QString(), m_conn.get(), TfwContext {.Company = 1}));
    years->SelectByPKOrRaise(QVariantList {2024});
    // The caption names the action that would come next, not the present state, so it changes with
    // each flip.
    EXPECT_EQ(FiscalYearForceCaption(years->Estado->AsInteger()), QStringLiteral("Forzar Cierre"));
    ForceFiscalYearState(*years);
    EXPECT_EQ(count(QStringLiteral("SELECT Estado FROM LDGEjercicios WHERE Ejercicio = 2024")), 1);
    EXPECT_EQ(FiscalYearForceCaption(years->Estado->AsInteger()), QStringLiteral("Forzar Apertura"));
    EXPECT_FALSE(
        value(QStringLiteral("SELECT UltimaFechaCierreForzoso FROM LDGEjercicios WHERE Ejercicio = 2024")).isNull());
    // The second call on the same component takes Estado from 1 back to 0.
    ForceFiscalYearState(*years);
    EXPECT_EQ(count(QStringLiteral("SELECT Estado FROM LDGEjercicios WHERE Ejercicio = 2024")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosCab")), 1);
    EXPECT_EQ(FiscalYearForceConfirmation(QStringLiteral("Forzar Cierre"), 2024),
        QStringLiteral("¿Confirma la acción de \"Forzar Cierre\" para el ejercicio 2024?"));
}

// Of two unbalanced entries the lower is reported; a draft that does not
// balance is not; a time of day goes even from an entry that balances.
TEST_F(LedgerUtilitiesTest, FirstUnbalancedPostedEntry)
{
    writeEntry(2024, 2, "10", "10");
    writeEntry(2024, 3, "10", "9", 0);
    // Entry 5 is written before entry 4, so reporting 4 depends on the order of numbers and not on
    // that of insertion.
    writeEntry(2024, 5, "10", "8");
    writeEntry(2024, 4, "10", "7");
    test::setEntryDateTime(*s_db, 1, 2024, 2, QDateTime(QDate(2024, 1, 15), QTime(10, 30)));
    TLDGBuscarDescuadres search(nullptr, m_conn.get(), TfwContext {.Company = 1});
    QStringList steps;
    // Step receives one text for each entry examined. The list shows that draft 3 is passed over
    // and that the search stops at 4 without reaching 5.
    search.Step = [&steps](const QString &task) { steps << task; };
    const TUnbalancedEntry found = search.Run(2024);
    EXPECT_TRUE(found.Found);
    EXPECT_EQ(found.Numero, 4);
    EXPECT_FALSE(found.Error.isEmpty());
    EXPECT_EQ(steps, (QStringList {QStringLiteral("Asiento: 2"), QStringLiteral("Asiento: 4")}));
    EXPECT_EQ(value(QStringLiteral("SELECT to_char(Fecha, 'HH24:MI') FROM LDGAsientosCab WHERE Numero = 2")).toString(),
        QStringLiteral("00:00"));
    // Once the lower one is put right, the next run finds the other.
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Importe = 10 WHERE Numero = 4"));
    EXPECT_EQ(search.Run(2024).Numero, 5);
    s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Importe = 10 WHERE Numero = 5"));
    EXPECT_FALSE(search.Run(2024).Found);
    // A year that does not exist raises an error; it is not reported as a year without unbalanced
    // entries.
    EXPECT_FALSE(test::RaisedText([&] { search.Run(2030); }).isEmpty());
}

} // namespace
} // namespace talvo
