// The counterpart proposal of model entries.
#include "accounting/kvBuscarContrapartida.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

// One journal line: entry (year, number, date), line, account, model, model
// line, centre.
struct FxModelLine {
    // Year and number, with the company given to writeLines, form the key that groups lines into
    // one entry.
    int year;
    int number;
    const char *date;
    int line;
    const char *account;
    int model; // -1: NULL
    int modelLine;
    // An empty text is stored as NULL, not as an empty string.
    const char *centre;
};

// Works on header and line rows written straight by SQL, so a test controls dates, models and gaps
// that posting rules might not allow.
class BuscarContrapartidaTest : public test::LedgerTest<BuscarContrapartidaTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_counterpart")); }
    void SetUp() override
    {
        test::LedgerTest<BuscarContrapartidaTest>::SetUp();
        // Lines are deleted before their headers, so no line is left without one in between. There
        // is no company filter, as the first test also writes to company 2.
        for (const char *table : {"LDGAsientosLin", "LDGAsientosCab"})
            s_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
    void writeLines(const std::vector<FxModelLine> &lines, int company = 1)
    {
        for (const FxModelLine &l : lines) {
            // Adds the header on the first line of an entry and skips it afterwards. The date of
            // that first line therefore counts, and a different date on a later line would be
            // ignored.
            s_db->exec(QStringLiteral("INSERT INTO LDGAsientosCab (Empresa, Ejercicio, Numero, Fecha) "
                                      "SELECT %1, %2, %3, '%4' WHERE NOT EXISTS (SELECT 1 FROM LDGAsientosCab "
                                      "WHERE Empresa = %1 AND Ejercicio = %2 AND Numero = %3)")
                           .arg(company)
                           .arg(l.year)
                           .arg(l.number)
                           .arg(QLatin1String(l.date)));
            // The texts are pasted between quotes, so accounts and centres must not contain a
            // single quote. Signo is the same on all lines because the search is tested on
            // accounts and models, not on balances.
            s_db->exec(
                QStringLiteral("INSERT INTO LDGAsientosLin (Empresa, Ejercicio, Numero, Linea, Cuenta, "
                               "Signo, Modelo, ModeloLinea, Centro) VALUES (%1, %2, %3, %4, '%5', 'D', %6, "
                               "%7, %8)")
                    .arg(company)
                    .arg(l.year)
                    .arg(l.number)
                    .arg(l.line)
                    .arg(QLatin1String(l.account))
                    .arg(l.model < 0 ? QStringLiteral("NULL") : QString::number(l.model))
                    .arg(l.modelLine)
                    .arg(*l.centre ? QStringLiteral("'%1'").arg(QLatin1String(l.centre)) : QStringLiteral("NULL")));
        }
    }
};

// Prepare picks the anchor, the latest line with the account and model, and FindModelLine then
// reads on within that entry. One search object is prepared repeatedly to show that nothing
// survives from the previous anchor.
TEST_F(BuscarContrapartidaTest, TheNewestOtherUseOfTheAccountAnchors)
{
    writeLines({
        {2023, 1, "2023-12-01", 1, "43000001", 5, 1, ""},
        {2023, 1, "2023-12-01", 2, "70000001", 5, 2, "C23"},
        {2024, 3, "2024-02-01", 1, "43000001", 5, 1, ""},
        {2024, 3, "2024-02-01", 2, "70000003", 5, 2, "C3"},
        // Same date, same year: the higher line holding the account wins.
        {2024, 4, "2024-03-01", 1, "43000001", 5, 1, ""},
        {2024, 4, "2024-03-01", 2, "70000004", 5, 2, "C4"},
        {2024, 5, "2024-03-01", 1, "57200001", 5, 9, ""},
        {2024, 5, "2024-03-01", 2, "43000001", 5, 1, ""},
        {2024, 5, "2024-03-01", 3, "70000005", 5, 2, "C5"},
        // The entry being edited, newest of all.
        {2024, 9, "2024-06-01", 1, "43000001", 5, 1, ""},
        {2024, 9, "2024-06-01", 2, "70000009", 5, 2, "C9"},
        // Another company and another model never serve.
        {2024, 20, "2024-12-01", 1, "43000001", 6, 1, ""},
    });
    // This entry matches account and model and is newer than the entries of model 5 in company 1,
    // so the company filter alone keeps 70000030 out of the proposal.
    writeLines(
        {{2024, 30, "2024-12-01", 1, "43000001", 5, 1, ""}, {2024, 30, "2024-12-01", 2, "70000030", 5, 2, ""}}, 2);
    TkvBuscarContrapartida search(nullptr);
    ASSERT_TRUE(search.Prepare(1, QStringLiteral("43000001"), 5, 2024, 9, 1));
    QString cuenta, centro, otro;
    ASSERT_TRUE(search.FindModelLine(2, cuenta, centro, otro));
    EXPECT_EQ(cuenta, QStringLiteral("70000005"));
    EXPECT_EQ(centro, QStringLiteral("C5"));
    // Lines before the anchor's line are not part of the proposal.
    EXPECT_FALSE(search.FindModelLine(9, cuenta, centro, otro));
    // The variable still held 70000005 from the search before, so a failed search has to clear it.
    // The third result stays empty because no line of another model was met.
    EXPECT_TRUE(cuenta.isEmpty());
    EXPECT_TRUE(otro.isEmpty());

    // Editing entry 5's line leaves entry 9 as the newest use.
    ASSERT_TRUE(search.Prepare(1, QStringLiteral("43000001"), 5, 2024, 5, 2));
    ASSERT_TRUE(search.FindModelLine(2, cuenta, centro, otro));
    EXPECT_EQ(cuenta, QStringLiteral("70000009"));

    EXPECT_FALSE(search.Prepare(1, QStringLiteral("43000099"), 5, 0, 0, 0));
    // The object was last prepared with success on entry 9. After a failed Prepare both lookups
    // must fail too, or they would answer for the old account.
    EXPECT_FALSE(search.FindModelLine(2, cuenta, centro, otro));
    EXPECT_FALSE(search.LastLineOfModel(cuenta, centro, otro));
    // An account of blanks counts as none.
    EXPECT_FALSE(search.Prepare(1, QStringLiteral("  "), 5, 0, 0, 0));
}

TEST_F(BuscarContrapartidaTest, AnotherModelsLinesEndTheProposal)
{
    writeLines({
        {2024, 1, "2024-01-10", 1, "43000001", 5, 1, "A"},
        {2024, 1, "2024-01-10", 2, "70000001", 0, 0, "X"}, // Modelo 0 does not stop
        {2024, 1, "2024-01-10", 3, "70000002", -1, 0, "Y"}, // nor an empty one
        {2024, 1, "2024-01-10", 4, "47700001", 5, 2, "B"},
        {2024, 1, "2024-01-10", 5, "57200001", 7, 1, "Z"},
        {2024, 1, "2024-01-10", 6, "40000001", 5, 3, "W"},
    });
    TkvBuscarContrapartida search(nullptr);
    ASSERT_TRUE(search.Prepare(1, QStringLiteral("43000001"), 5, 0, 0, 0));
    QString cuenta, centro, otro;
    ASSERT_TRUE(search.FindModelLine(2, cuenta, centro, otro));
    EXPECT_EQ(cuenta, QStringLiteral("47700001"));
    EXPECT_EQ(centro, QStringLiteral("B"));
    EXPECT_FALSE(search.FindModelLine(3, cuenta, centro, otro));
    EXPECT_EQ(otro, QStringLiteral("7"));
    EXPECT_TRUE(cuenta.isEmpty());
    EXPECT_FALSE(search.LastLineOfModel(cuenta, centro, otro));
    EXPECT_EQ(otro, QStringLiteral("7"));
    EXPECT_EQ(cuenta, QStringLiteral("47700001"));
    EXPECT_EQ(centro, QStringLiteral("B"));
}

TEST_F(BuscarContrapartidaTest, LastLineOfAModelAlone)
{
    writeLines({
        {2024, 1, "2024-01-10", 1, "43000001", 5, 1, ""},
        {2024, 1, "2024-01-10", 2, "70000001", 5, 2, "C1"},
    });
    TkvBuscarContrapartida search(nullptr);
    ASSERT_TRUE(search.Prepare(1, QStringLiteral("43000001"), 5, 0, 0, 0));
    QString cuenta, centro, otro;
    ASSERT_TRUE(search.LastLineOfModel(cuenta, centro, otro));
    EXPECT_EQ(cuenta, QStringLiteral("70000001"));
    EXPECT_EQ(centro, QStringLiteral("C1"));
    EXPECT_TRUE(otro.isEmpty());
}

} // namespace
} // namespace talvo
