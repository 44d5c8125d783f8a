// The year-end closing of a fiscal year into its regularisation, closing and
// opening entries, its cancellation and the reopening of a closed year.
#include "accounting/kvCierreEjercicio.h"
#include "framework/data/fwExceptions.h"
#include "shell/core/AccountCodes.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Drives the year-end closing and reopening engines against a PostgreSQL database shared by the
// suite, then reads the tables back with plain SQL. SetUp leaves 2024 open with two posted
// entries, numbers 2 and 3, and an entry counter of 3. A test builds an engine whose callbacks
// write into m_asked, m_shown and m_drafts, then calls Prepare, SetGroup, GenerateRegularisation,
// GenerateClosing and GenerateOpening in that order, and ends with SetClosed or Cancel. Reopening
// starts from a year closed that way. Headers and years are compared as texts joined with bars, so
// one comparison covers several columns.
class YearEndClosingTest : public test::LedgerTest<YearEndClosingTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_year_end")); }
    // The database outlives a single test, so the ledger tables are emptied and refilled here
    // before every one. The base SetUp runs first.
    void SetUp() override
    {
        test::LedgerTest<YearEndClosingTest>::SetUp();
        // One test installs this trigger. Left behind by an interrupted run, it would make every
        // later insert of a line numbered 10000 fail, so it goes before anything is written.
        s_db->exec(QStringLiteral("DROP TRIGGER IF EXISTS closing_fails ON LDGAsientosLin"));
        for (const char *table : {"LDGAsientosLin", "LDGAsientosCab", "LDGEjercicios", "LDGCentros"})
            s_db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        test::writeCompany(*s_db, {});
        test::writeSmallChart(*s_db);
        test::writeAccounts(*s_db,
            {{.code = QStringLiteral("60000001"), .title = QStringLiteral("Compras")},
                {.code = QStringLiteral("70000001"), .title = QStringLiteral("Ventas")},
                {.code = QStringLiteral("12900001"), .title = QStringLiteral("Resultado")}});
        // The groups above the three accounts just added, at one to four digits: 12900001 hangs
        // under 1, 12, 129 and 1290. Groups 4 and 5 come with the small chart.
        std::vector<test::FxAccount> groups;
        for (const char *code : {"1", "12", "129", "1290", "6", "60", "600", "6000", "7", "70", "700", "7000"})
            groups.push_back({.code = QString::fromLatin1(code), .title = QStringLiteral("Grupo")});
        test::writeAccounts(*s_db, groups);
        // The counter holds the last number given out. With 3 here, the regularisation becomes
        // entry 4 and the closing entry 5, the numbers the tests look for.
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 3});
        // Expenses 1 000 paid from the bank, income 1 500 owed by a customer.
        writeEntry(2, {{"60000001", "D", "1000"}, {"57200001", "H", "1000"}});
        // Once 60000001 and 70000001 are cancelled into a result of H 500, what remains is D 1500
        // on 43000001 against H 1000 on 57200001 and H 500 on 12900001, which balances.
        writeEntry(3, {{"43000001", "D", "1500"}, {"70000001", "H", "1500"}});
    }
    // The trigger belongs to the shared database and not to the fixture object, so it is dropped
    // here, while the base class has not yet torn anything down.
    void TearDown() override
    {
        s_db->exec(QStringLiteral("DROP TRIGGER IF EXISTS closing_fails ON LDGAsientosLin"));
        test::LedgerTest<YearEndClosingTest>::TearDown();
    }

    // One line of an entry for writeEntry. The sign is D for debit or H for credit.
    struct Line {
        const char *account;
        const char *sign;
        const char *amount;
    };
    // By default writes a posted entry (state 1) of the ordinary type 1. State 0 makes a draft,
    // type 0 an opening, and type 2 a regularisation or closing. The number is given by the caller
    // and the year's counter is not moved.
    static void writeEntry(int number, std::initializer_list<Line> lines, int state = 1, int type = 1, int year = 2024)
    {
        test::FxJournalEntry entry;
        entry.year = year;
        entry.number = number;
        // The date is 10 March of the given year whatever the test, and the month is 3 to match. A
        // year that does not start in January needs the date changed afterwards.
        entry.date = QDate(year, 3, 10);
        entry.state = state;
        entry.type = type;
        entry.month = 3;
        for (const Line &l : lines)
            entry.lines.push_back({.account = QString::fromLatin1(l.account),
                .sign = QString::fromLatin1(l.sign),
                .amount = QString::fromLatin1(l.amount)});
        test::writeJournalEntry(*s_db, entry);
    }
    // State, type, month, date and comment of one header, for example 1|2|13|2024-12-31|Cierre
    // 2024. In SQL a NULL in any of the joined columns makes the whole text NULL, which reads here
    // as an empty string.
    static QString header(int year, int number)
    {
        return value(QStringLiteral("SELECT Estado || '|' || Tipo || '|' || Mes || '|' || to_char(Fecha, "
                                    "'YYYY-MM-DD') || '|' || Comentario FROM LDGAsientosCab WHERE Ejercicio = %1 AND "
                                    "Numero = %2")
                         .arg(year)
                         .arg(number))
            .toString();
    }
    // State, opening date, closing date and entry counter of one year, for example
    // 0|2024-01-01|2024-12-31|3. Tests take the state with left(1) and the counter with
    // section(u'|', 3), so the order of the columns matters.
    static QString yearRow(int year)
    {
        return value(QStringLiteral("SELECT Estado || '|' || to_char(FechaApertura, 'YYYY-MM-DD') || '|' || "
                                    "to_char(FechaCierre, 'YYYY-MM-DD') || '|' || ContadorAsientos FROM LDGEjercicios "
                                    "WHERE Ejercicio = %1")
                         .arg(year))
            .toString();
    }
    static int count(const QString &sql) { return value(sql).toInt(); }

    // An engine whose questions are recorded and answered by `answer`.
    std::unique_ptr<TLDGCierreEjercicio> engine(std::function<int(const TfwRuleNote &)> answer = {})
    {
        // The callbacks capture the fixture, so the engine must not outlive the test that asked
        // for it. Company 1 is the one whose data SetUp writes.
        auto closing = std::make_unique<TLDGCierreEjercicio>(nullptr, m_conn.get(), TfwContext {.Company = 1});
        closing->Ask = [this, answer](const TfwRuleNote &note) {
            m_asked << note.Text;
            // Without an answer function everything is answered 1, which is Yes. Error notices
            // come through the same callback and are recorded in the same list as the questions.
            return answer ? answer(note) : 1;
        };
        closing->ShowEntry = [this](int year, int number) { m_shown << QStringLiteral("%1/%2").arg(year).arg(number); };
        closing->OpenDrafts = [this](int year) { m_drafts << year; };
        return closing;
    }
    // Prepares 2024 and writes the three entries with the default groups.
    void closeThrough(TLDGCierreEjercicio &closing, int steps = 3)
    {
        // A failed ASSERT leaves this helper but not the calling test. Nothing is generated in
        // that case, and the caller goes on to its own expectations.
        ASSERT_TRUE(closing.Prepare(2024));
        // Groups 6 and 7 hold the expenses and the income. The regularisation cancels the accounts
        // under the chosen groups, and the other balances are left to the closing.
        closing.SetGroup(6, true);
        closing.SetGroup(7, true);
        // The dot stands for the zeros that fill the code up to eight digits, so 129.1 becomes
        // 12900001, the result account written by SetUp.
        closing.GenerateRegularisation(
            ExpandAccountCode(QStringLiteral("129.1")), QStringLiteral("Regularización 2024"));
        // With one step the run stops after the regularisation, with two after the closing. The
        // opening reverses the closing, so the order cannot be changed.
        if (steps > 1)
            closing.GenerateClosing(QStringLiteral("Cierre 2024"));
        if (steps > 2)
            closing.GenerateOpening(QStringLiteral("Apertura 2025"));
    }

    // A member of the fixture so that it can reach the engine, the connection and the query
    // helpers. Two tests share it and differ in the flag alone.
    void reopen(bool deleteEntries);

    // Texts of the questions and notices, in the order the engine raised them. A new fixture
    // object starts with empty lists, but several engines within one test add to the same ones, so
    // such tests clear them in between.
    QStringList m_asked;
    // Entries the engine asked to show, as year/number.
    QStringList m_shown;
    // Years for which the engine asked to open the draft diagnosis.
    QList<int> m_drafts;
};

// Expenses 1 000 and income 1 500: the regularisation cancels them against
// the profit and loss account (result H 500), the closing cancels the rest
// and the opening of the next year, which is created, is its exact reverse
// with line numbers going on. All three reach the journal.
TEST_F(YearEndClosingTest, ClosesTheYearIntoThreePostedEntries)
{
    auto closing = engine();
    closeThrough(*closing);
    // The fields are line number, account, sign and amount. Income of 1500 less expenses of 1000
    // leaves 500, which goes to the credit of the result account, so both sides add up to 1500.
    EXPECT_EQ(test::journalEntryLines(*s_db, 2024, 4),
        (QStringList {QStringLiteral("5000|60000001|H|1000.00"), QStringLiteral("10000|70000001|D|1500.00"),
            QStringLiteral("20000|12900001|H|500.00")}));
    // Every balance left after the regularisation is written on its opposite side: H 500 becomes D
    // 500, D 1500 becomes H 1500 and H 1000 becomes D 1000. Afterwards no account of 2024 has a
    // balance.
    EXPECT_EQ(test::journalEntryLines(*s_db, 2024, 5),
        (QStringList {QStringLiteral("5000|12900001|D|500.00"), QStringLiteral("10000|43000001|H|1500.00"),
            QStringLiteral("15000|57200001|D|1000.00")}));
    EXPECT_EQ(test::journalEntryLines(*s_db, 2025, 1),
        (QStringList {QStringLiteral("25000|12900001|H|500.00"), QStringLiteral("35000|43000001|D|1500.00"),
            QStringLiteral("45000|57200001|H|1000.00")}));
    // The regularisation and the closing share type 2, month 13 and the last day of the year.
    // Their numbers and comments tell them apart.
    EXPECT_EQ(header(2024, 4), QStringLiteral("1|2|13|2024-12-31|Regularización 2024"));
    EXPECT_EQ(header(2024, 5), QStringLiteral("1|2|13|2024-12-31|Cierre 2024"));
    // The opening has type 0 and month 0 and is dated the first day of the new year.
    EXPECT_EQ(header(2025, 1), QStringLiteral("1|0|0|2025-01-01|Apertura 2025"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosLin WHERE Ejercicio = 2024 AND Numero = 4 "
                                   "AND (Documento <> '2024' OR Concepto <> 'Regularización 2024')")),
        0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosLin WHERE Ejercicio = 2025 AND Documento <> "
                                   "'2025'")),
        0);
    // The successor is created open, and its counter is 1 because the opening entry took that
    // number.
    EXPECT_EQ(yearRow(2025), QStringLiteral("0|2025-01-01|2025-12-31|1"));
    EXPECT_EQ(m_shown, (QStringList {QStringLiteral("2024/4"), QStringLiteral("2024/5"), QStringLiteral("2025/1")}));
    EXPECT_TRUE(m_asked.isEmpty()) << m_asked.join(u'\n').toStdString();
    // Writing the three entries does not close the year. SetClosed is a step of its own that
    // changes the state and records the date of the closing.
    EXPECT_EQ(yearRow(2024).left(1), QStringLiteral("0"));
    closing->SetClosed();
    EXPECT_EQ(yearRow(2024).left(1), QStringLiteral("1"));
    EXPECT_FALSE(value(QStringLiteral("SELECT UltimaFechaCierre FROM LDGEjercicios WHERE Ejercicio = 2024")).isNull());
}

TEST_F(YearEndClosingTest, NextYearFollowsTheClosingDate)
{
    const struct {
        const char *name;
        // The new year opens the day after the old one closes. 29 February 2024 has no counterpart
        // in 2025, so that successor closes on 28 February, the day before its opening date comes
        // round again.
        QDate opening, closing, nextOpening, nextClosing;
    } cases[] = {
        {"calendar", {2024, 1, 1}, {2024, 12, 31}, {2025, 1, 1}, {2025, 12, 31}},
        {"July to June", {2024, 7, 1}, {2025, 6, 30}, {2025, 7, 1}, {2026, 6, 30}},
        {"closing on a leap day", {2023, 3, 1}, {2024, 2, 29}, {2024, 3, 1}, {2025, 2, 28}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TFiscalYearDates next = NextFiscalYearDates(c.opening, c.closing);
        EXPECT_EQ(next.opening, c.nextOpening);
        EXPECT_EQ(next.closing, c.nextClosing);
    }
}

// A July-June year gets a July-June successor in the database as well, and
// its entries fall in the closing month and the opening one.
TEST_F(YearEndClosingTest, JulyToJuneYearGetsAJulyToJuneSuccessor)
{
    // SetUp has already written 2024 as a calendar year. This gives it its new dates and keeps the
    // counter at 3.
    test::writeFiscalYear(
        *s_db, {.year = 2024, .opening = QDate(2024, 7, 1), .closing = QDate(2025, 6, 30), .entryCounter = 3});
    // 10 March 2024 lies before this year opens on 1 July, so the entries move to September.
    // September is the third month from July, which is why Mes stays 3.
    s_db->exec(QStringLiteral("UPDATE LDGAsientosCab SET Fecha = '2024-09-10', Mes = 3"));
    auto closing = engine();
    closeThrough(*closing);
    // The successor is numbered 2025, one more than its predecessor, although it runs into June
    // 2026.
    EXPECT_EQ(yearRow(2025), QStringLiteral("0|2025-07-01|2026-06-30|1"));
    // Nineteen characters take in the state, type, month and date and just enough of the comment
    // to tell a closing from an opening.
    EXPECT_EQ(header(2024, 5).left(19), QStringLiteral("1|2|13|2025-06-30|C"));
    EXPECT_EQ(header(2025, 1).left(19), QStringLiteral("1|0|0|2025-07-01|Ap"));
}

// With analytic accounting each sub-account and centre gets its own line, a
// zero balance none, and the opening carries the centres over.
TEST_F(YearEndClosingTest, AnalyticsGiveALinePerSubaccountAndCentre)
{
    test::writeCompany(*s_db, {.parameters = {"ContableAnaliticaActivada=True", "ContableAnaliticaGrupos=6;7"}});
    test::writeCentre(*s_db, 1, QStringLiteral("C1"));
    test::writeCentre(*s_db, 1, QStringLiteral("C2"));
    // A second expense on the same sub-account, later put in another centre. Numbers 6 and 7 leave
    // 4 and 5 free for the generated entries, since the counter still stands at 3.
    writeEntry(6, {{"60000001", "D", "300"}, {"57200001", "H", "300"}});
    test::setLineDetail(*s_db, {.year = 2024, .number = 2, .line = 1, .centre = QStringLiteral("C1")});
    test::setLineDetail(*s_db, {.year = 2024, .number = 6, .line = 1, .centre = QStringLiteral("C2")});
    test::setLineDetail(*s_db, {.year = 2024, .number = 3, .line = 2, .centre = QStringLiteral("C1")});
    // A sub-account whose balance is zero.
    writeEntry(7, {{"40000001", "D", "80"}, {"40000001", "H", "80"}});
    auto closing = engine();
    closeThrough(*closing);
    const QStringList regularisation = test::journalEntryLines(*s_db, 2024, 4);
    // Two lines for 60000001, one for each centre, one for 70000001 in C1, and the result line.
    EXPECT_EQ(regularisation.size(), 4);
    // The amounts stay apart, 1000 in C1 and 300 in C2, and are not added up to 1300.
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(Cuenta || ':' || COALESCE(Centro, '-') || ':' || Signo || "
                                   "CAST(Importe AS numeric(19,2)), ' ' ORDER BY Linea) FROM LDGAsientosLin WHERE "
                                   "Ejercicio = 2024 AND Numero = 4 AND substr(Cuenta, 1, 1) = '6'"))
                  .toString(),
        QStringLiteral("60000001:C1:H1000.00 60000001:C2:H300.00"));
    // The sub-account was debited and credited 80 in entry 7, so neither the closing nor the
    // opening may mention it.
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM LDGAsientosLin WHERE Cuenta = '40000001' AND Numero <> 7")), 0);
    // Compares the centres of the opening with those of the closing, line by line. The dash keeps
    // lines without a centre in the list, because string_agg leaves out NULLs.
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(COALESCE(Centro, '-'), ',' ORDER BY Linea) FROM LDGAsientosLin "
                                   "WHERE Ejercicio = 2025 AND Numero = 1"))
                  .toString(),
        value(QStringLiteral("SELECT string_agg(COALESCE(Centro, '-'), ',' ORDER BY Linea) FROM LDGAsientosLin "
                             "WHERE Ejercicio = 2024 AND Numero = 5"))
            .toString());
    EXPECT_EQ(header(2025, 1).left(2), QStringLiteral("1|"));
}

TEST_F(YearEndClosingTest, RefusalsBeforeAnythingIsWritten)
{
    test::writeFiscalYear(*s_db, {.year = 2023, .state = 1});
    auto closing = engine();
    // RaisedText gives the message of the exception, or an empty text when none is raised. The
    // closed year 2023 exists, while 2019 has no row at all, and both are refused by an exception
    // and not by a false result.
    EXPECT_EQ(
        test::RaisedText([&] { closing->Prepare(2023); }), QStringLiteral("Este Ejercicio ya esta Cerrado: 2023"));
    EXPECT_FALSE(test::RaisedText([&] { closing->Prepare(2019); }).isEmpty());
    // The two entries of SetUp are still the whole journal.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosCab")), 2);
}

// Drafts of the year stop every step; on Yes the draft diagnosis opens.
TEST_F(YearEndClosingTest, DraftsStopTheClosing)
{
    writeEntry(8, {{"43000001", "D", "10"}, {"70000001", "H", "10"}}, 0);
    // 0 is No and 1 is Yes.
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        m_asked.clear();
        m_drafts.clear();
        auto closing = engine([answer](const TfwRuleNote &) { return answer; });
        // Prepare gives false for either answer. Yes opens the diagnosis but does not carry on
        // with the closing, which has to be prepared again.
        EXPECT_FALSE(closing->Prepare(2024));
        ASSERT_EQ(m_asked.size(), 1);
        EXPECT_EQ(m_asked.first(),
            QStringLiteral("Hay asientos pendientes de pasar al diario. Para poder cerrar el ejercicio es necesario "
                           "pasar todos los asientos del borrador al diario.  ¿Desea pasarlos ahora?"));
        EXPECT_EQ(m_drafts, answer ? QList<int> {2024} : QList<int> {});
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosCab")), 3);
}

// An entry that fails its check stays a draft, is told and shown.
TEST_F(YearEndClosingTest, AFailedCheckLeavesTheEntryADraft)
{
    auto closing = engine();
    ASSERT_TRUE(closing->Prepare(2024));
    closing->SetGroup(6, true);
    closing->SetGroup(7, true);
    // A profit and loss account missing from the chart.
    closing->GenerateRegularisation(QStringLiteral("12900009"), QStringLiteral("Regularización 2024"));
    // The failed check raises no exception. The entry keeps its number and type and stays in state
    // 0.
    EXPECT_EQ(header(2024, 4).left(4), QStringLiteral("0|2|"));
    EXPECT_EQ(m_asked, QStringList {QStringLiteral("ERROR al pasar el asiento al diario. Revise el asiento!")});
    EXPECT_EQ(m_shown, QStringList {QStringLiteral("2024/4")});
    // The entry left behind is itself a draft of 2024, so the check now fails because of it.
    EXPECT_FALSE(closing->CheckDrafts());
}

// A failure in the middle of an entry leaves nothing of it, its number
// included.
TEST_F(YearEndClosingTest, AFailureHalfWayLeavesNoHalfEntry)
{
    s_db->exec(QStringLiteral(
        "CREATE OR REPLACE FUNCTION closing_fails() RETURNS trigger AS $$ BEGIN IF NEW.Linea = 10000 THEN RAISE "
        "EXCEPTION 'fallo inyectado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
    s_db->exec(QStringLiteral("CREATE TRIGGER closing_fails BEFORE INSERT ON LDGAsientosLin FOR EACH ROW EXECUTE "
                              "FUNCTION closing_fails()"));
    auto closing = engine();
    ASSERT_TRUE(closing->Prepare(2024));
    closing->SetGroup(6, true);
    closing->SetGroup(7, true);
    EXPECT_ANY_THROW(closing->GenerateRegularisation(QStringLiteral("12900001"), QStringLiteral("Reg")));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosCab WHERE Tipo = 2")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosLin WHERE Numero > 3")), 0);
    // The counter is back at 3, so the number taken for the failed entry is undone together with
    // its rows and leaves no gap.
    EXPECT_EQ(yearRow(2024), QStringLiteral("0|2024-01-01|2024-12-31|3"));
}

TEST_F(YearEndClosingTest, CancelAfterTheRegularisationRestoresTheYear)
{
    auto closing = engine();
    closeThrough(*closing, 1);
    // The regularisation took number 4. This fixes the starting point, so that the 3 after Cancel
    // is known to be a change.
    EXPECT_EQ(yearRow(2024).section(u'|', 3), QStringLiteral("4"));
    closing->Cancel();
    EXPECT_EQ(test::journalEntryNumbers(*s_db, 2024), (QStringList {QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosLin WHERE Numero = 4")), 0);
    EXPECT_EQ(yearRow(2024), QStringLiteral("0|2024-01-01|2024-12-31|3"));
}

TEST_F(YearEndClosingTest, CancelAfterAllThreeDeletesThemAndSetsBothCounters)
{
    auto closing = engine();
    closeThrough(*closing);
    closing->Cancel();
    // The entries of SetUp have type 1, so anything of another type was generated by the closing.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosCab WHERE Tipo <> 1")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosLin WHERE Numero > 3 OR Ejercicio = 2025")), 0);
    EXPECT_EQ(yearRow(2024).section(u'|', 3), QStringLiteral("3"));
    // Cancelling removes the opening entry but not the year 2025 it was written to. The counter
    // goes from 1 back to 0, and the next opening can have number 1 again.
    EXPECT_EQ(yearRow(2025).section(u'|', 3), QStringLiteral("0"));
}

// The next year's opening: number 1 when free, the next number otherwise,
// and the replace question when it already has one.
TEST_F(YearEndClosingTest, OpeningNumberAndReplacement)
{
    // Number 1 of 2025 is taken by an ordinary entry and the counter stands at 6, so the opening
    // has to become number 7.
    test::writeFiscalYear(*s_db, {.year = 2025, .entryCounter = 6});
    writeEntry(1, {{"43000001", "D", "5"}, {"70000001", "H", "5"}}, 1, 1, 2025);
    {
        auto closing = engine();
        closeThrough(*closing);
        EXPECT_EQ(header(2025, 7).left(4), QStringLiteral("1|0|"));
        // Removes the three generated entries, so the next block closes 2024 again from the same
        // start.
        closing->Cancel();
    }
    // An opening of 2025 already there (number 7 now that it was kept).
    writeEntry(7, {{"43000001", "D", "5"}, {"43000002", "H", "5"}}, 1, 0, 2025);
    {
        m_asked.clear();
        auto closing = engine([](const TfwRuleNote &) { return 0; });
        closeThrough(*closing, 2);
        // An empty result says that no opening was written. The old one keeps its two lines, and
        // the closing can still be cancelled.
        EXPECT_TRUE(closing->GenerateOpening(QStringLiteral("Apertura 2025")).isEmpty());
        EXPECT_EQ(m_asked,
            QStringList {QStringLiteral("El Ejercicio 2025 ya tiene asiento de apertura. ¿Confirma la sustitución del "
                                        "actual asiento de apertura por el  que se va a generar ahora?")});
        EXPECT_EQ(test::journalEntryLines(*s_db, 2025, 7).size(), 2);
        EXPECT_TRUE(closing->CancelAllowed());
        closing->Cancel();
    }
    {
        auto closing = engine();
        closeThrough(*closing);
        // On Yes the new opening takes over number 7. It has three lines where the old one had
        // two.
        EXPECT_EQ(test::journalEntryLines(*s_db, 2025, 7).size(), 3);
        EXPECT_EQ(header(2025, 7).right(13), QStringLiteral("Apertura 2025"));
        // The former opening has been replaced by now, and Cancel refuses from here on. Entries 2
        // to 5 of 2024 stay as they are.
        EXPECT_EQ(test::RaisedText([&] { closing->Cancel(); }),
            QStringLiteral("No es posible cancelar el Cierre en este punto."));
        EXPECT_EQ(test::journalEntryNumbers(*s_db, 2024).size(), 4);
    }
}

// Closing-type entries already in the year (kept by a reopening) go only
// once the user, told their numbers, says so.
TEST_F(YearEndClosingTest, EarlierClosingEntriesGoOnlyAfterYes)
{
    writeEntry(9, {{"60000001", "H", "1000"}, {"12900001", "D", "1000"}}, 1, 2);
    {
        auto closing = engine([](const TfwRuleNote &) { return 0; });
        EXPECT_FALSE(closing->Prepare(2024));
        ASSERT_EQ(m_asked.size(), 1);
        EXPECT_TRUE(m_asked.first().contains(QStringLiteral("(números: 9)"))) << m_asked.first().toStdString();
        EXPECT_EQ(test::journalEntryLines(*s_db, 2024, 9).size(), 2);
        // After a refused Prepare the engine has no year to work on, and generating raises EStop
        // before anything is written.
        EXPECT_THROW(closing->GenerateRegularisation(QStringLiteral("12900001"), QStringLiteral("R")), EStop);
    }
    auto closing = engine();
    EXPECT_TRUE(closing->Prepare(2024));
    // Prepare itself deletes the earlier entry once the answer is Yes, before any new one is
    // generated.
    EXPECT_TRUE(test::journalEntryLines(*s_db, 2024, 9).isEmpty());
    EXPECT_EQ(test::journalEntryNumbers(*s_db, 2024), (QStringList {QStringLiteral("2"), QStringLiteral("3")}));
}

// ---- reopening

TEST_F(YearEndClosingTest, OnlyTheMostRecentClosedYearIsOffered)
{
    TLDGReabrirEjercicio reopening(nullptr, m_conn.get(), TfwContext {.Company = 1});
    // 0 means there is no closed year. 2024 exists but is open.
    EXPECT_EQ(reopening.LastClosedYear(), 0);
    test::writeFiscalYear(*s_db, {.year = 2022, .state = 1});
    test::writeFiscalYear(*s_db, {.year = 2023, .state = 1});
    EXPECT_EQ(reopening.LastClosedYear(), 2023);
    EXPECT_EQ(
        test::RaisedText([&] { reopening.Prepare(2024); }), QStringLiteral("Este Ejercicio ya esta Abierto: 2024"));
}

// The year closed through its three entries, then reopened keeping or
// deleting them; the next year's counter is never touched.
void YearEndClosingTest::reopen(bool deleteEntries)
{
    {
        // The closing engine lives in its own block and is gone before the reopening starts.
        auto closing = engine();
        closeThrough(*closing);
        closing->SetClosed();
    }
    // Both counters are set to values that match no entry. A recalculated counter then shows
    // itself by moving away from 40, and an untouched one by staying at 9.
    s_db->exec(QStringLiteral("UPDATE LDGEjercicios SET ContadorAsientos = 40 WHERE Ejercicio = 2024"));
    s_db->exec(QStringLiteral("UPDATE LDGEjercicios SET ContadorAsientos = 9 WHERE Ejercicio = 2025"));
    TLDGReabrirEjercicio reopening(nullptr, m_conn.get(), TfwContext {.Company = 1});
    reopening.Prepare(2024);
    QStringList texts;
    for (const TReopenEntry &e : reopening.Entries())
        texts << e.Text;
    // The list spans both years: the two closing entries of 2024 and the opening of 2025, in order
    // of date.
    EXPECT_EQ(texts,
        (QStringList {QStringLiteral("31-12-2024 - Regularización 2024"), QStringLiteral("31-12-2024 - Cierre 2024"),
            QStringLiteral("01-01-2025 - Apertura 2025")}));
    reopening.Reopen(deleteEntries);
    EXPECT_EQ(yearRow(2024).left(1), QStringLiteral("0"));
    EXPECT_FALSE(value(QStringLiteral("SELECT UltimaFechaAbierto FROM LDGEjercicios WHERE Ejercicio = 2024")).isNull());
    EXPECT_EQ(yearRow(2025).section(u'|', 3), QStringLiteral("9"));
}

TEST_F(YearEndClosingTest, ReopeningKeepingTheEntries)
{
    reopen(false);
    EXPECT_EQ(test::journalEntryNumbers(*s_db, 2024).size(), 4);
    EXPECT_EQ(test::journalEntryLines(*s_db, 2025, 1).size(), 3);
    // The counter comes down from 40 to 5, the highest number still in use in 2024.
    EXPECT_EQ(yearRow(2024).section(u'|', 3), QStringLiteral("5"));
}

TEST_F(YearEndClosingTest, ReopeningDeletingTheEntries)
{
    reopen(true);
    EXPECT_EQ(test::journalEntryNumbers(*s_db, 2024), (QStringList {QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(test::journalEntryNumbers(*s_db, 2025).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM LDGAsientosLin WHERE Numero > 3 OR Ejercicio = 2025")), 0);
    // With entries 4 and 5 gone the highest number left is 3, so the next closing takes up the
    // numbers again without a gap.
    EXPECT_EQ(yearRow(2024).section(u'|', 3), QStringLiteral("3"));
}

} // namespace
} // namespace talvo
