/*
 * Runs a small process unit against a real database and checks what stays in the table, which
 * incidences are listed and what Execute answers. Execute(true) handles one item; Execute(false)
 * asks OnNextItem before each item until it sets done. BeforeProcess, the items and their rows
 * share one transaction on ProcessConnection, which is rolled back if an error was listed or an
 * exception raised. AfterProcess comes after that outcome is settled. The fixture reads the table
 * through a second connection and replaces the status text and incidence window services, so that
 * both can be checked without a screen.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>
#include <stdexcept>

#include "framework/forms/core/fwProcessUnit.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"

using namespace talvo;
using namespace talvo::test;

namespace {

// A process that writes one row per item on its own connection; what it
// records or raises at each step is set by the test.
class TpuPrueba : public TfwProcessUnit {
public:
    using TfwProcessUnit::TfwProcessUnit;

    // Entries must not be empty: the switches below are empty when unset, and an empty item would
    // match them.
    QStringList items {QStringLiteral("uno")};
    QString failBefore;
    QString failAfter;
    QString failAtItem;
    QString warnAtItem;
    QString errorAtItem;
    QString abortAtItem; // a silent stop
    // Together with processed, this is never reset by the unit, so a second run on the same object
    // goes on counting.
    int afterCalls = 0;
    int processed = 0;

protected:
    void BeforeProcess() override
    {
        // Written before the possible failure, so that a rollback has a row to undo even when no
        // item is reached.
        write(QStringLiteral("antes"));
        if (!failBefore.isEmpty())
            throw std::runtime_error(failBefore.toStdString());
    }
    void ProcessItem() override
    {
        // value() gives an empty string past the end of the list instead of failing, so OnNextItem
        // has to stop the loop in time.
        const QString item = items.value(processed++);
        write(item);
        // The row is already written at this point; finding the table empty afterwards therefore
        // proves the rollback and not a missing insert.
        if (item == failAtItem)
            throw MessageError(QStringLiteral("Fallo en ") + item);
        if (item == warnAtItem)
            Incidences()->Add(QStringLiteral("Aviso de ") + item, ikWarning);
        if (item == errorAtItem)
            Incidences()->Add(QStringLiteral("Error de ") + item, ikError);
        if (item == abortAtItem) {
            Incidences()->Add(QStringLiteral("Error de ") + item, ikError);
            throw dataset::Abort();
        }
        // Reached after a warning or a listed error, but not after a raise, so OnItemProcessed
        // also runs for an item that will be rolled back.
        DoItemProcessed();
    }
    void AfterProcess() override
    {
        // Counted before the raise, so that a failing call counts too and a second call would
        // show.
        ++afterCalls;
        if (!failAfter.isEmpty())
            throw MessageError(failAfter);
    }

private:
    void write(const QString &text)
    {
        // Goes through the unit's own connection; through any other the row would stay out of the
        // transaction under test.
        ProcessConnection->ADOConnection().execute(
            QStringLiteral("INSERT INTO fx_proceso (Texto) VALUES (:@Texto)"), {{QStringLiteral("@Texto"), text}});
    }
};

// A copy of what the window was given, taken during the call, so that the tests can look at it
// after Execute has returned.
struct ShownWindow {
    QStringList texts;
    QList<int> kinds;
    QString title;
};

// Works with two connections: m_process carries the unit's transaction, and m_conn, from the base
// class, looks at the result from outside. Rows seen through m_conn are therefore committed ones.
class ProcessUnitTest : public DataConnectionTest<ProcessUnitTest> {
protected:
    static void SetUpTestSuite()
    {
        // Both branches of the trigger function return NULL, which PostgreSQL ignores for an AFTER
        // row trigger; only the lookup in fx_lineas matters, for the test of the long run.
        OpenDatabase(QStringLiteral("process_unit"),
            QStringLiteral("CREATE TABLE fx_proceso (Texto varchar(40)); "
                           // A row trigger that looks a key up in another table,
                           // as the ledger's balance triggers do.
                           "CREATE TABLE fx_lineas (Id int PRIMARY KEY); CREATE TABLE fx_cabeceras (Id int); "
                           "CREATE FUNCTION fx_cabeceras_busca() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "IF EXISTS (SELECT 1 FROM fx_lineas l WHERE l.Id = NEW.Id) THEN RETURN NULL; END IF; "
                           "RETURN NULL; END $$; "
                           "CREATE TRIGGER fx_cabeceras_busca AFTER INSERT ON fx_cabeceras FOR EACH ROW "
                           "EXECUTE FUNCTION fx_cabeceras_busca()"));
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // The table is created once for the whole suite, so rows committed by an earlier test have
        // to go first.
        m_conn->ADOConnection().execute(QStringLiteral("DELETE FROM fx_proceso"));
        // Handed over without being opened: Execute opens it when it needs it, and the tests
        // expect it closed again afterwards.
        m_process = std::make_unique<TfwConnection>();
        m_unit.ProcessConnection = m_process.get();
        m_unit.IncidencesTitle = QStringLiteral("Facturación");
        // A fixed text, because an exception puts the current status text in the list ahead of its
        // own message.
        m_savedStatus = ReplaceService(
            &TfwServices::statusText, [] { return QStringLiteral("Procesando albarán 7"); }, "test");
        m_savedWindow = ReplaceService(
            &TfwServices::incidencesWindow,
            [this](const TfwIncidenceCollection &incidences, const QString &title) {
                ShownWindow shown;
                shown.title = title;
                for (int i = 0; i < incidences.Count(); ++i) {
                    shown.texts << incidences.Items(i)->Text;
                    shown.kinds << incidences.Items(i)->Kind;
                }
                m_windows.append(shown);
            },
            "test");
    }
    void TearDown() override
    {
        // The window function holds a pointer to this fixture, so the saved services must be back
        // in place before the fixture is destroyed.
        ReplaceService(&TfwServices::statusText, m_savedStatus, "test");
        ReplaceService(&TfwServices::incidencesWindow, m_savedWindow, "test");
        DataConnectionTest::TearDown();
    }
    QStringList rows()
    {
        QStringList out;
        // Rows come in text order and not in the order written, which is why "antes" follows "a1"
        // and "a2" in the expected lists.
        auto st = m_conn->ADOConnection().prepare(QStringLiteral("SELECT Texto FROM fx_proceso ORDER BY Texto"));
        st.exec();
        while (st.query().next())
            out << st.query().value(0).toString();
        return out;
    }
    QStringList incidenceTexts() const
    {
        QStringList out;
        for (int i = 0; i < m_unit.Incidences()->Count(); ++i)
            out << m_unit.Incidences()->Items(i)->Text;
        return out;
    }

    // Declared before m_unit, which is given a bare pointer to it: members are destroyed in
    // reverse order, so the connection outlives the unit.
    std::unique_ptr<TfwConnection> m_process;
    TpuPrueba m_unit;
    QList<ShownWindow> m_windows;

private:
    std::function<QString()> m_savedStatus;
    std::function<void(const TfwIncidenceCollection &, const QString &)> m_savedWindow;
};

} // namespace

TEST(IncidenceCollection, CountsErrorsAndWarningsByKindAndClearsThem)
{
    TfwIncidenceCollection incidences;
    const struct {
        quint8 kind;
        int errors;
        int warnings;
    } cases[] = {{1, 1, 0}, {2, 1, 1}, {0, 1, 1}, {3, 1, 1}, {1, 2, 1}};
    // The expected counts are running totals over one collection. Kind 1 adds an error and kind 2
    // a warning, while 0 and 3 are stored but counted as neither, so five entries end as two
    // errors and one warning.
    for (const auto &c : cases) {
        incidences.Add(QStringLiteral("x"), c.kind);
        EXPECT_EQ(incidences.ErrorCount(), c.errors);
        EXPECT_EQ(incidences.WarningCount(), c.warnings);
    }
    EXPECT_EQ(incidences.Count(), 5);
    incidences.Clear();
    EXPECT_EQ(incidences.Count(), 0);
    EXPECT_EQ(incidences.ErrorCount(), 0);
    EXPECT_EQ(incidences.WarningCount(), 0);
}

TEST_F(ProcessUnitTest, WarningsOnlyCommitAndAreShownUnderTheTitle)
{
    m_unit.items = {QStringLiteral("a1"), QStringLiteral("a2")};
    m_unit.warnAtItem = QStringLiteral("a2");
    // Asked before each item: with two items the answers are false at 0 and 1 and true at 2, so
    // ProcessItem runs twice.
    m_unit.OnNextItem = [this](TfwProcessUnit *, bool &done) { done = m_unit.processed >= m_unit.items.size(); };
    int handled = 0;
    m_unit.OnItemProcessed = [&handled](TfwProcessUnit *) { ++handled; };

    EXPECT_TRUE(m_unit.Execute(false));

    EXPECT_EQ(rows(), (QStringList {"a1", "a2", "antes"}));
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(m_unit.afterCalls, 1);
    EXPECT_FALSE(m_process->Connected());
    ASSERT_EQ(m_windows.size(), 1);
    EXPECT_EQ(m_windows[0].title, QStringLiteral("Facturación"));
    EXPECT_EQ(m_windows[0].texts, (QStringList {"Aviso de a2"}));
}

TEST_F(ProcessUnitTest, OneErrorRollsEverythingBackAndEndsWithProcesoAbortado)
{
    m_unit.items = {QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")};
    m_unit.errorAtItem = QStringLiteral("b2");
    m_unit.OnNextItem = [this](TfwProcessUnit *, bool &done) { done = m_unit.processed >= m_unit.items.size(); };

    EXPECT_FALSE(m_unit.Execute(false));

    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(m_unit.processed, 3); // an error does not stop the items
    // Execute closes a list that has errors with a blank entry of kind 0 and an error entry, so
    // one error from an item makes three entries. Code that counts incidences must allow for them.
    EXPECT_EQ(incidenceTexts(), (QStringList {"Error de b2", "", "Proceso Abortado!"}));
    EXPECT_EQ(m_unit.Incidences()->Items(1)->Kind, 0);
    EXPECT_EQ(m_unit.Incidences()->Items(2)->Kind, ikError);
    // AfterProcess also runs when the work has been rolled back.
    EXPECT_EQ(m_unit.afterCalls, 1);
    ASSERT_EQ(m_windows.size(), 1);
    // The window is shown after the closing entries are added, so the user sees them too.
    EXPECT_EQ(m_windows[0].texts.last(), QStringLiteral("Proceso Abortado!"));
}

TEST_F(ProcessUnitTest, ExceptionsBecomeTheStatusTextAndTheMessageThenRollBack)
{
    // The two cases also differ in exception type: BeforeProcess raises a plain std::runtime_error
    // and ProcessItem a MessageError, and both must end up as incidences.
    const struct {
        const char *name;
        bool inBefore;
    } cases[] = {{"BeforeProcess", true}, {"ProcessItem", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new unit for each case, since the counters, switches and incidences of the first would
        // carry over into the second.
        TpuPrueba unit;
        unit.ProcessConnection = m_process.get();
        unit.items = {QStringLiteral("c1"), QStringLiteral("c2")};
        if (c.inBefore)
            unit.failBefore = QStringLiteral("Sin contador");
        else
            unit.failAtItem = QStringLiteral("c2");
        unit.OnNextItem = [&unit](TfwProcessUnit *, bool &done) { done = unit.processed >= unit.items.size(); };

        EXPECT_FALSE(unit.Execute(false));

        EXPECT_TRUE(rows().isEmpty());
        // Just the status text and the message: when an exception explains the end, the blank
        // entry and "Proceso Abortado!" are not added.
        ASSERT_EQ(unit.Incidences()->Count(), 2);
        EXPECT_EQ(unit.Incidences()->Items(0)->Text, QStringLiteral("Procesando albarán 7"));
        EXPECT_EQ(unit.Incidences()->Items(0)->Kind, 0);
        EXPECT_EQ(unit.Incidences()->Items(1)->Text,
            c.inBefore ? QStringLiteral("Sin contador") : QStringLiteral("Fallo en c2"));
        EXPECT_EQ(unit.Incidences()->Items(1)->Kind, ikError);
        EXPECT_EQ(unit.afterCalls, 1);
        EXPECT_FALSE(m_process->Connected());
    }
    // One window per case, gathered by the fixture's service although the units are local.
    EXPECT_EQ(m_windows.size(), 2);
}

// A silent stop after the item listed its errors ends the list as any run
// with errors does, with no text of the stop itself.
TEST_F(ProcessUnitTest, ASilentStopEndsWithProcesoAbortado)
{
    m_unit.items = {QStringLiteral("d1"), QStringLiteral("d2")};
    m_unit.abortAtItem = QStringLiteral("d1");
    m_unit.OnNextItem = [this](TfwProcessUnit *, bool &done) { done = m_unit.processed >= m_unit.items.size(); };

    EXPECT_FALSE(m_unit.Execute(false));

    EXPECT_TRUE(rows().isEmpty());
    // The stop leaves the status text, as any exception does, but has no message to add, so the
    // usual closing entry takes that place.
    EXPECT_EQ(incidenceTexts(), (QStringList {"Error de d1", "Procesando albarán 7", "Proceso Abortado!"}));
    EXPECT_EQ(m_unit.Incidences()->Items(2)->Kind, ikError);
}

TEST_F(ProcessUnitTest, AfterProcessRaisingAfterTheCommitKeepsTheWorkAndAnswersTrue)
{
    m_unit.failAfter = QStringLiteral("No se pudo imprimir");

    // The answer tells whether the work was committed, not whether the list is free of errors:
    // here it is true with an ErrorCount of 1.
    EXPECT_TRUE(m_unit.Execute(true));

    EXPECT_EQ(rows(), (QStringList {"antes", "uno"}));
    EXPECT_EQ(m_unit.afterCalls, 1); // not run a second time
    EXPECT_EQ(incidenceTexts(), (QStringList {"Procesando albarán 7", "No se pudo imprimir"}));
    EXPECT_EQ(m_unit.Incidences()->ErrorCount(), 1);
    EXPECT_EQ(m_windows.size(), 1);
}

TEST_F(ProcessUnitTest, AfterProcessRaisingAfterARollbackIsRecordedOnce)
{
    m_unit.errorAtItem = QStringLiteral("uno");
    m_unit.failAfter = QStringLiteral("No se pudo imprimir");

    EXPECT_FALSE(m_unit.Execute(true));

    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(m_unit.afterCalls, 1);
    // The first three entries belong to the rollback and the last two to AfterProcess. The closing
    // entry is not repeated for the second failure.
    EXPECT_EQ(incidenceTexts(),
        (QStringList {"Error de uno", "", "Proceso Abortado!", "Procesando albarán 7", "No se pudo imprimir"}));
}

TEST_F(ProcessUnitTest, WithoutShowingAtTheEndTheCallerReadsTheIncidences)
{
    m_unit.ShowIncidencesAtEnd = false;
    m_unit.warnAtItem = QStringLiteral("uno");

    EXPECT_TRUE(m_unit.Execute(true));

    EXPECT_TRUE(m_windows.isEmpty());
    EXPECT_EQ(incidenceTexts(), (QStringList {"Aviso de uno"}));
}

TEST_F(ProcessUnitTest, NoWindowWithoutIncidencesAndNoItemsInLoopModeWithoutASupplier)
{
    // Without OnNextItem the loop ends before its first item, yet BeforeProcess still runs and its
    // row is committed.
    EXPECT_TRUE(m_unit.Execute(false));

    EXPECT_EQ(m_unit.processed, 0);
    EXPECT_EQ(rows(), (QStringList {"antes"}));
    EXPECT_TRUE(m_windows.isEmpty());
}

TEST_F(ProcessUnitTest, WithoutAConnectionItRaisesAndDoesNothingElse)
{
    m_unit.warnAtItem = QStringLiteral("uno");
    m_unit.ShowIncidencesAtEnd = false;
    // A first run leaves one incidence and one AfterProcess call behind. The later count of 0 then
    // shows that Execute empties the list before it checks the connection, and afterCalls staying
    // at 1 that it goes no further.
    ASSERT_TRUE(m_unit.Execute(true));
    m_unit.ProcessConnection = nullptr;

    try {
        m_unit.Execute(true);
        FAIL() << "no exception";
    } catch (const std::exception &e) {
        // This one reaches the caller as an exception instead of becoming an incidence.
        EXPECT_STREQ(e.what(), "ProcessConnection can't be nil");
    }
    EXPECT_EQ(m_unit.Incidences()->Count(), 0);
    EXPECT_EQ(m_unit.afterCalls, 1);
}

// A run of 300 items, each adding 20 rows to a table that was empty when a
// trigger's lookup by its key was first planned (a scan of the whole
// table, then right): planned again as the run grows, the lookup goes
// through the key's index for most of the run.
TEST_F(ProcessUnitTest, ALongRunPlansItsStatementsForTheTablesAsTheyGrow)
{
    m_conn->ADOConnection().execute(QStringLiteral("DELETE FROM fx_lineas"));
    m_conn->ADOConnection().execute(QStringLiteral("DELETE FROM fx_cabeceras"));
    // PostgreSQL refuses VACUUM inside a transaction block, so this runs on m_conn before the
    // process starts.
    QSqlQuery(m_conn->Database()).exec(QStringLiteral("VACUUM ANALYZE fx_lineas, fx_cabeceras"));
    m_unit.items = QStringList(300, QStringLiteral("x"));
    int written = 0;
    m_unit.OnItemProcessed = [&written](TfwProcessUnit *unit) {
        sql::SqlSession &session = unit->ProcessConnection->ADOConnection();
        const int from = written;
        for (; written < from + 20; ++written)
            session.execute(
                QStringLiteral("INSERT INTO fx_lineas (Id) VALUES (:ID)"), {{QStringLiteral("ID"), written}});
        // The header takes the first of the 20 numbers just written (0, 20, 40 and so on), so the
        // trigger's lookup has a row to find, once per item.
        session.execute(QStringLiteral("INSERT INTO fx_cabeceras (Id) VALUES (:ID)"), {{QStringLiteral("ID"), from}});
    };
    int next = 0;
    // Stays at -1 if the statistics cannot be read; the check for at least 0 keeps that from
    // passing as a low count.
    int scans = -1;
    m_unit.OnNextItem = [&next, &scans](TfwProcessUnit *unit, bool &done) {
        // True on the 301st call, once 300 items are done. The count has to be read here, because
        // pg_stat_xact_user_tables covers only the current transaction, which ends soon after.
        done = next++ == 300;
        if (!done)
            return;
        // The run's own reads of the table so far, its transaction still open.
        QSqlQuery q(unit->ProcessConnection->Database());
        if (q.exec(QStringLiteral("SELECT seq_scan FROM pg_stat_xact_user_tables WHERE relname = 'fx_lineas'"))
            && q.next())
            scans = q.value(0).toInt();
    };

    EXPECT_TRUE(m_unit.Execute(false));

    EXPECT_EQ(written, 6000);
    EXPECT_GE(scans, 0);
    // There are 300 lookups, one per item, so fewer than 150 scans means that more than half of
    // them used the index.
    EXPECT_LT(scans, 150) << "the lookup kept reading the whole table";
}

TEST_F(ProcessUnitTest, WorkOnAnotherConnectionIsNotPartOfTheProcess)
{
    m_unit.errorAtItem = QStringLiteral("uno");
    m_unit.OnItemProcessed = [this](TfwProcessUnit *) {
        // Written and committed through m_conn, outside the unit's transaction, so it survives the
        // rollback that removes "antes" and "uno".
        m_conn->ADOConnection().execute(QStringLiteral("INSERT INTO fx_proceso (Texto) VALUES ('fuera')"));
    };

    EXPECT_FALSE(m_unit.Execute(true));

    EXPECT_EQ(rows(), (QStringList {"fuera"}));
}
