// Ticking of journal lines from the account statement: the stored tick, the
// totals that follow it, the manual and automatic reconciliations and the
// bulk tick up to a date.
#include "accounting/AccountStatement.h"
#include "accounting/LedgerTicking.h"
#include "accounting/dmLDGAsientos.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/StatementBuilders.h"

namespace talvo {
namespace {

// Ticks bank lines one by one, by chosen rows, by document and in bulk, and checks the effect in
// the loaded view, in the stored lines and in the totals. A test first writes entries with bank(),
// then calls load() to build the statement and the line component that the ticking functions work
// with. The view is a copy in memory, so entries written after load() need another load(). Stored
// ticks are read back from the database with ticks(), independently of the view.
const QString kBank = QStringLiteral("57200001");
// A fixed day passed in as today, so the value date stored by a tick can be compared exactly.
const QDate kToday(2024, 6, 30);

class LedgerTickingTest : public test::LedgerTest<LedgerTickingTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_ticking")); }
    void SetUp() override
    {
        test::LedgerTest<LedgerTickingTest>::SetUp();
        for (const char *table : {"LDGEjercicios", "LDGAsientosCab", "LDGAsientosLin", "LDGCuentas"})
            s_db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        test::writeCompany(*s_db, {});
        // The settings are read again after the company's row is written, so that they reflect
        // this test's company.
        ReloadCompanySettings(m_conn.get());
        test::writeSmallChart(*s_db);
        // State 1 makes 2023 the closed year of the tests below; 2024 keeps the builder's default
        // state.
        test::writeFiscalYear(*s_db, {.year = 2023, .state = 1});
        test::writeFiscalYear(*s_db, {.year = 2024});
        m_number = 0;
    }
    // One entry of 2024 with lines on the bank: sign, amount, document.
    void bank(std::vector<test::FxEntryLine> lines, int state = 1, int year = 2024, QDate date = QDate(2024, 3, 1))
    {
        // Every line goes to the bank account, which is why the tests leave the account empty in
        // their lines.
        for (test::FxEntryLine &l : lines)
            l.account = kBank;
        // The number goes up with every call, whatever the year, so the second call writes entry 2
        // even when it belongs to 2023. State 1 is a journal entry and state 0 a draft.
        test::writeJournalEntry(
            *s_db, {.year = year, .number = ++m_number, .date = date, .state = state, .lines = std::move(lines)});
    }
    void load()
    {
        m_statement = std::make_unique<TLDGExtracto>(nullptr, m_conn.get(), TfwContext {.Company = 1});
        m_statement->ReadFiscalYears();
        m_statement->Load(kBank);
        m_lines.reset(TfwDataComponent::Create<TdcLDGAsientosLin>(
            nullptr, QStringLiteral("Punteo"), m_conn.get(), SessionContext()));
    }
    TfwMemoryDataSet &view() { return *m_statement->Lines(); }
    // Goes to the line `number`/`line` of 2024 in the view.
    void go(int number, int line = 1)
    {
        // Compares entry and line but not the year, which is enough because bank() never repeats a
        // number within a test. The view is left on the line found; if there is none the test
        // fails and the view stands at its end.
        for (view().First(); !view().Eof(); view().Next())
            if (view().FieldByName(QStringLiteral("Numero"))->AsInteger() == number
                && view().FieldByName(QStringLiteral("Linea"))->AsInteger() == line)
                return;
        ADD_FAILURE() << "no line " << number << "/" << line;
    }
    std::vector<int> recNos(const std::vector<std::pair<int, int>> &keys)
    {
        // Turns entry and line pairs into record numbers of the view as it is now ordered. It
        // moves the current row, and the numbers hold only until the view is sorted, filtered or
        // loaded again.
        std::vector<int> out;
        for (const auto &[number, line] : keys) {
            go(number, line);
            out.push_back(view().RecNo());
        }
        return out;
    }
    // One text per bank line, with the tick, a bar and the value date: "1|2024-06-30" when ticked,
    // "0|" when not.
    QStringList ticks() { return test::lineTicks(*s_db, kBank); }
    static QString totalsText(const TLDGPunteoTotales &t)
    {
        // Ticked lines stand left of the bar and unticked ones right of it, each side as debit
        // count, debit amount, credit count and credit amount.
        return QStringLiteral("%1 %2 %3 %4 | %5 %6 %7 %8")
            .arg(t.DebeCount)
            .arg(t.DebeImporte.toString(2))
            .arg(t.HaberCount)
            .arg(t.HaberImporte.toString(2))
            .arg(t.DebeCountNP)
            .arg(t.DebeImporteNP.toString(2))
            .arg(t.HaberCountNP)
            .arg(t.HaberImporteNP.toString(2));
    }
    TLDGPunteoTotales readTotals()
    {
        // Counts afresh from the database; only the account's balance is taken from the loaded
        // statement.
        TLDGPunteoTotales t;
        t.Read(m_conn.get(), 1, kBank, m_statement->Cabecera().Saldo);
        return t;
    }

    int m_number = 0;
    std::unique_ptr<TLDGExtracto> m_statement;
    std::unique_ptr<TdcLDGAsientosLin> m_lines;
};

TEST_F(LedgerTickingTest, TickAndUntickRestoreTheLineAndTheTotals)
{
    bank({{{}, "D", "100"}, {{}, "H", "30"}});
    bank({{{}, "D", "5"}}, 1, 2023, QDate(2023, 3, 1)); // closed year: in the totals
    bank({{{}, "D", "7"}}, 0); // draft: nowhere
    load();
    TLDGPunteoTotales totals = readTotals();
    const QString before = totalsText(totals);
    EXPECT_EQ(before, QStringLiteral("0 0.00 0 0.00 | 2 105.00 1 30.00"));
    // The balance is 100 - 30 from the open year. The 5 of 2023 is in the unticked debits, 100 + 5
    // = 105, but not in this balance.
    EXPECT_EQ(totals.SaldoActual, Currency::fromInt(70));

    go(1, 1);
    ASSERT_TRUE(ToggleStatementTick(*m_lines, view(), kToday, &totals));
    EXPECT_EQ(view().FieldByName(QStringLiteral("Punteo"))->AsInteger(), 1);
    // Index 1, because the stored lines come in order of year and the line of 2023 takes index 0.
    EXPECT_EQ(ticks().at(1), QStringLiteral("1|2024-06-30"));
    EXPECT_EQ(totalsText(totals), QStringLiteral("1 100.00 0 0.00 | 1 5.00 1 30.00"));
    EXPECT_EQ(totalsText(totals), totalsText(readTotals())); // followed as the database counts
    // The ticked lines now add up to 100 against a balance of 70, which leaves 30.
    EXPECT_EQ(totals.Diferencia(), Currency::fromInt(30));

    go(1, 1);
    ASSERT_TRUE(ToggleStatementTick(*m_lines, view(), kToday, &totals));
    // Unticking also clears the value date, both in the stored line and in the view, so nothing of
    // the tick remains.
    EXPECT_EQ(ticks().at(1), QStringLiteral("0|"));
    EXPECT_TRUE(view().FieldByName(QStringLiteral("FechaValor"))->IsNull());
    EXPECT_EQ(totalsText(totals), before);
    EXPECT_EQ(totalsText(readTotals()), before);
}

TEST_F(LedgerTickingTest, PromptRowsAreNotTickedAndStayInEveryFilter)
{
    bank({{{}, "D", "100"}, {{}, "H", "30"}});
    // An entry in an earlier year makes the statement show its year prompt as an extra row after
    // the two lines of 2024.
    bank({{{}, "D", "5"}}, 1, 2023, QDate(2023, 3, 1));
    load();
    ASSERT_TRUE(m_statement->YearPromptShown());
    view().Last(); // the year prompt
    EXPECT_FALSE(ToggleStatementTick(*m_lines, view(), kToday));
    go(1, 2);
    ToggleStatementTick(*m_lines, view(), kToday);
    const struct {
        int mode;
        int rows;
    } cases[] = {{1, 2}, {2, 2}, {0, 3}};
    // One line is ticked and the other is not, so modes 1 and 2 each show a single line plus the
    // prompt, 2 rows. Mode 0 shows both lines and the prompt, 3 rows.
    for (const auto &c : cases) {
        SetStatementTickFilter(view(), c.mode);
        EXPECT_EQ(view().RecordCount(), c.rows) << c.mode;
    }
}

TEST_F(LedgerTickingTest, ManualReconciliation)
{
    bank({{{}, "D", "100"}, {{}, "H", "100"}, {{}, "D", "5"}, {{}, "H", "5"}});
    load();
    QStringList informed;
    const auto inform = [&informed](const QString &text) { informed << text; };

    // A single row cannot be reconciled; the refusal is raised as an error and does not go through
    // the inform call-back.
    EXPECT_EQ(test::RaisedText([&] {
        ReconcileStatementRows(*m_lines, view(), recNos({{1, 1}}), kToday, inform);
    }),
        ReconcileTwoLinesText());
    // 100 - 100 + 5 leaves 5, so the rows do not cancel out and are refused.
    EXPECT_EQ(test::RaisedText([&] {
        ReconcileStatementRows(*m_lines, view(), recNos({{1, 1}, {1, 2}, {1, 3}}), kToday, inform);
    }),
        ReconcileNotZeroText());
    // A refused reconciliation must leave no line ticked, not even the pair that would have
    // balanced.
    EXPECT_EQ(ticks(), (QStringList {"0|", "0|", "0|", "0|"}));

    ReconcileStatementRows(*m_lines, view(), recNos({{1, 1}, {1, 2}}), kToday, inform);
    EXPECT_EQ(ticks(), (QStringList {"1|2024-06-30", "1|2024-06-30", "0|", "0|"}));

    // A ticked line among the chosen: told, then nothing.
    EXPECT_THROW(ReconcileStatementRows(*m_lines, view(), recNos({{1, 1}, {1, 3}, {1, 4}}), kToday, inform), EAbort);
    // The rows chosen add up to 100 + 5 - 5 = 100, yet the message is about the tick and not the
    // sum, so the tick is checked first. It is also the only text informed in the whole test.
    EXPECT_EQ(informed, QStringList {ReconcileAlreadyTickedText()});
    EXPECT_EQ(ticks(), (QStringList {"1|2024-06-30", "1|2024-06-30", "0|", "0|"}));
}

TEST_F(LedgerTickingTest, AutomaticReconciliationByDocument)
{
    // Entry 1: document A nets to 0 over three lines; B is a single line of
    // 0; lines without a document; C has a ticked line and two that net 0;
    // E and F each net 0.
    bank({{{}, "D", "100", "A"}, {{}, "H", "60", "A"}, {{}, "H", "40", "A"}, {{}, "D", "0", "B"}, {{}, "D", "10"},
        {{}, "H", "10"}, {{}, "D", "3", "C"}, {{}, "D", "8", "C"}, {{}, "H", "8", "C"}, {{}, "D", "1", "E"},
        {{}, "H", "1", "E"}, {{}, "D", "2", "F"}, {{}, "H", "2", "F"}});
    test::setLineTick(*s_db, 1, 2024, 1, 7, 1, QDate(2024, 1, 1));

    // The answers are used up in the order the documents are asked: A, C, E, F. In the third case
    // No goes to A and the yes to all is given at C, so C, E and F make 3 groups. Cancelling at C
    // keeps A, which was already ticked.
    const struct {
        const char *name;
        std::vector<TReconcileAnswer> answers;
        int groups;
        QStringList ticked; // documents whose lines end ticked (C's first always is)
    } cases[] = {
        {"yes to every one",
            {TReconcileAnswer::Yes, TReconcileAnswer::Yes, TReconcileAnswer::Yes, TReconcileAnswer::Yes}, 4,
            {"A", "C", "E", "F"}},
        {"no skips one document",
            {TReconcileAnswer::Yes, TReconcileAnswer::No, TReconcileAnswer::Yes, TReconcileAnswer::Yes}, 3,
            {"A", "E", "F"}},
        {"yes to all stops asking", {TReconcileAnswer::No, TReconcileAnswer::YesToAll}, 3, {"C", "E", "F"}},
        {"cancel keeps the groups before", {TReconcileAnswer::Yes, TReconcileAnswer::Cancel}, 1, {"A"}},
    };
    for (const auto &c : cases) {
        s_db->exec(QStringLiteral("UPDATE LDGAsientosLin SET Punteo = 0, FechaValor = NULL WHERE Linea <> 7"));
        load();
        QStringList asked;
        size_t next = 0;
        const auto ask = [&](const QString &document) {
            asked << document;
            // Once the listed answers run out, any further question is answered yes.
            return next < c.answers.size() ? c.answers[next++] : TReconcileAnswer::Yes;
        };
        EXPECT_EQ(ReconcileStatementByDocument(*m_lines, view(), kToday, ask), c.groups) << c.name;
        const QStringList all = ticks();
        const char *documents[] = {"A", "A", "A", "B", "", "", "C", "C", "C", "E", "E", "F", "F"};
        QStringList ticked;
        for (int i = 0; i < all.size(); ++i)
            if (i != 6 && all[i].startsWith(u'1') && !ticked.contains(QLatin1String(documents[i])))
                ticked << QString::fromLatin1(documents[i]);
        EXPECT_EQ(ticked, c.ticked) << c.name;
        EXPECT_TRUE(all[6].startsWith(QStringLiteral("1|2024-01-01"))) << c.name;
        EXPECT_FALSE(asked.contains(QStringLiteral("B"))) << c.name;
        // Back in date order: the newest line last.
        view().Last();
        EXPECT_EQ(view().FieldByName(QStringLiteral("Linea"))->AsInteger(), 13) << c.name;
    }
}

TEST_F(LedgerTickingTest, BulkTickUpToADateTakesDraftsAndEveryYear)
{
    bank({{{}, "D", "100"}}, 1, 2024, QDate(2024, 3, 1));
    bank({{{}, "D", "7"}}, 0, 2024, QDate(2024, 3, 2)); // draft
    bank({{{}, "H", "5"}}, 1, 2023, QDate(2023, 3, 1)); // closed year
    bank({{{}, "H", "9"}}, 1, 2024, QDate(2024, 5, 1)); // after the date
    load();
    // The limit is inclusive, as the draft dated on that very day is ticked. The date stored is
    // today's and not the limit. The draft's 7 still stays out of the totals, whose ticked debit
    // is the 100 alone.
    BulkTickStatement(m_conn.get(), 1, kBank, QDate(2024, 3, 2), true, kToday);
    // By year, entry and line: the closed year's line first, the later one last.
    EXPECT_EQ(ticks(), (QStringList {"1|2024-06-30", "1|2024-06-30", "1|2024-06-30", "0|"}));
    // The totals count journal entries only.
    EXPECT_EQ(totalsText(readTotals()), QStringLiteral("1 100.00 1 5.00 | 0 0.00 1 9.00"));

    // The same run with the flag off unticks, and its later limit also reaches the line of May.
    BulkTickStatement(m_conn.get(), 1, kBank, QDate(2024, 12, 31), false, kToday);
    EXPECT_EQ(ticks(), (QStringList {"0|", "0|", "0|", "0|"}));
}

TEST_F(LedgerTickingTest, BulkTickAsksForTheDateAndConfirms)
{
    bank({{{}, "D", "100"}}, 1, 2024, QDate(2024, 3, 1));
    bank({{{}, "H", "9"}}, 1, 2024, QDate(2024, 5, 1));
    using Answer = TfwScriptedMessages;
    // The cases share the same two entries and build on each other: the third ticks the line of
    // March and the fourth needs that tick to have something to undo. A limit of 1 April leaves
    // the line of May out. The date is typed with slashes and shown with dashes in the question.
    const struct {
        const char *name;
        bool tick;
        std::vector<TfwScriptedMessages::Answer> answers;
        bool done;
        QStringList ticks;
        const char *question;
    } cases[] = {
        {"date cancelled", true, {Answer::cancel()}, false, {"0|", "0|"}, ""},
        {"question refused", true, {Answer::text("01/04/2024"), Answer::result(mrNo)}, false, {"0|", "0|"},
            "¿Confirma el punteo de todos los apuntes hasta la Fecha 01-04-2024?"},
        {"ticked", true, {Answer::text("01/04/2024"), Answer::result(mrYes)}, true, {"1|2024-06-30", "0|"},
            "¿Confirma el punteo de todos los apuntes hasta la Fecha 01-04-2024?"},
        {"unticked", false, {Answer::text("31/12/2024"), Answer::result(mrYes)}, true, {"0|", "0|"},
            "¿Confirma el despunteo de todos los apuntes hasta la Fecha 31-12-2024?"},
    };
    for (const auto &c : cases) {
        TfwScriptedMessages boxes;
        for (const auto &a : c.answers)
            boxes.answer(a);
        EXPECT_EQ(AskAndBulkTickStatement(m_conn.get(), 1, kBank, c.tick, kToday, WindowAsk(), WindowAskText()), c.done)
            << c.name;
        EXPECT_EQ(ticks(), c.ticks) << c.name;
        // A cancelled date ends the run before the confirmation, so no question is expected in
        // that case.
        EXPECT_EQ(boxes.texts(), *c.question ? QStringList {QString::fromUtf8(c.question)} : QStringList()) << c.name;
        if (!boxes.messages.isEmpty()) {
            EXPECT_EQ(boxes.messages.front().defaultButton, 2) << c.name;
        }
    }
}

// Without a window the run asks through the call-backs it is given: the date
// offered is today's, the confirmation is a caution with No as the default,
// and neither reaches the message service.
TEST_F(LedgerTickingTest, BulkTickIsAnsweredThroughItsCallBacks)
{
    bank({{{}, "D", "100"}}, 1, 2024, QDate(2024, 3, 1));
    // An absent date stands for a cancelled prompt. Answer 1 accepts the confirmation and 0
    // refuses it; only the last case changes the line, so the earlier ones find it unticked.
    const struct {
        const char *name;
        std::optional<QString> date;
        int answer;
        bool done;
        int questions;
    } cases[] = {
        {"date cancelled", std::nullopt, 1, false, 0},
        {"question refused", QStringLiteral("01/04/2024"), 0, false, 1},
        {"ticked", QStringLiteral("01/04/2024"), 1, true, 1},
    };
    for (const auto &c : cases) {
        // Nothing is queued here: it is present only to show that no message reached it.
        TfwScriptedMessages boxes;
        QStringList offered;
        QList<TfwRuleNote> notes;
        const TfwAskText askText = [&](const TfwTextQuestion &q) {
            offered << q.Caption + u'|' + q.Value;
            return c.date;
        };
        const TfwAsk ask = [&](const TfwRuleNote &note) {
            notes << note;
            return c.answer;
        };
        EXPECT_EQ(AskAndBulkTickStatement(m_conn.get(), 1, kBank, true, kToday, ask, askText), c.done) << c.name;
        // The prompt offers today's date, 30 June 2024, already written in the Spanish format the
        // fixture sets.
        EXPECT_EQ(offered, QStringList {QStringLiteral("Puntear|30-06-2024")}) << c.name;
        // Stops the test on a wrong count, because the checks below read the first note by its
        // index.
        ASSERT_EQ(notes.size(), c.questions) << c.name;
        if (c.questions == 1) {
            EXPECT_EQ(notes[0].Kind, TfwRuleKind::Question) << c.name;
            EXPECT_EQ(notes[0].Look, TfwRuleLook::Caution) << c.name;
            EXPECT_EQ(notes[0].DefaultAnswer, 2) << c.name;
            EXPECT_EQ(
                notes[0].Text, QString::fromUtf8("¿Confirma el punteo de todos los apuntes hasta la Fecha 01-04-2024?"))
                << c.name;
        }
        EXPECT_TRUE(boxes.messages.isEmpty()) << c.name;
        EXPECT_EQ(ticks().value(0), c.done ? QStringLiteral("1|2024-06-30") : QStringLiteral("0|")) << c.name;
    }
}

} // namespace
} // namespace talvo
