/*
 * Drives a query wizard window through its pages (filters, result grid, optional finish page) and
 * checks ticked rows, totals, printing, stored views and refresh. A small wizard subclass supplies
 * a fixed four-row query and records what its hooks receive, so the tests read results from its
 * public fields. The fixture opens one database for the suite and sets up a connection and main
 * window for each test. Table contents and stored views outlive a single test, so a test that
 * changes rows puts them back, and tests that depend on stored views clear them first. Dialogs,
 * prompts and reports are replaced through the service table.
 */
#include "framework/forms/queries/fwModuleQueryWizard.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QMenu>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTimer>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/queries/fwModuleQueryDesign.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "framework/util/fwServices.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/data/FixtureComponents.h"

using namespace talvo;
using talvo::test::settle;

namespace {

// Not owned. SetUpTestSuite points it at the suite's session, and BuildQuery reads it because the
// wizard is created by class name and gets no session argument from the test.
sql::SqlSession *g_wizardSession = nullptr;

// A wizard over fx_rejilla whose total adds up Importe.
class TkvWizardTest : public TfwModuleQueryWizard {
public:
    using TfwModuleQueryWizard::TfwModuleQueryWizard;
    // Tests address the two filters by position: index 0 is Codigo and index 1 is Nombre. Adding,
    // removing or reordering filters here changes the counts and indexes they expect.
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Asistente de Prueba"));
        ShowTotals = true;
        // The design: customers filtered by code and name.
        auto *customers = TfwDataComponent::Create<TdcFxClientes>(this, QString(), SessionConnection, SessionContext());
        DesignMaker()->Sources().Add(customers);
        DesignMaker()->Cols().Add(QStringLiteral("fx_clientes"), QStringLiteral("Codigo"));
        DesignMaker()->Filters().Add(QStringLiteral("fx_clientes"), QStringLiteral("Codigo"));
        DesignMaker()->Filters().Add(QStringLiteral("fx_clientes"), QStringLiteral("Nombre"));
        // The starting value 1 differs from the 3 that one test enters, so that test can tell a
        // restored value from the default.
        Options()->Add(QStringLiteral("Copias"), QStringLiteral("Copias"), TfwInputField::vtInteger)->SetValue(1);
        resize(700, 500);
    }
    // The SQL is fixed and takes nothing from the design's filters, so each run returns the whole
    // table in Codigo order. The expected totals rest on that: 10 + 20.5 + 1.25 + 100 = 131.75.
    void BuildQuery() override
    {
        TfwQuery *q = RunMaker()->GetQuery();
        q->SetSession(g_wizardSession);
        q->SetSQLText(QStringLiteral("Select Codigo, Importe From fx_rejilla Order By Codigo"));
        RunMaker()->Cols().Add(QStringLiteral("fx_rejilla"), QStringLiteral("Codigo"));
        RunMaker()->Cols().Add(QStringLiteral("fx_rejilla"), QStringLiteral("Importe"));
        if (keyed)
            RunMaker()->KeyCols().Add(QStringLiteral("fx_rejilla"), QStringLiteral("Codigo"));
        // Opened last, once the session, text, columns and key columns are all in place.
        RunMaker()->Open();
    }
    // Reads the amount from the row the query currently stands on, so it depends on the cursor
    // being at the row that is added or subtracted.
    Currency RowAmount() override
    {
        return RunMaker()->GetQuery()->FieldByName(QStringLiteral("Importe"))->AsCurrency();
    }
    // The selection holds bookmarks as text, not row numbers. Each one is turned back into a
    // bookmark and visited, which moves the query's cursor away from where the user left it.
    void ProcessSelected() override
    {
        // Starting empty makes a second finish report the same count again: two ticked rows give
        // "Procesadas 2" twice, not 2 and then 4.
        processed.clear();
        TfwQuery *q = RunMaker()->GetQuery();
        for (int i = 0; i < Selection()->Count(); ++i) {
            q->GotoBookmark(dataset::Bookmark::fromText(Selection()->Items(i)));
            processed << q->FieldByName(QStringLiteral("Codigo"))->AsInteger();
        }
        // Counted before this run adds its own entry, so it shows whether entries of an earlier
        // finish are still there.
        incidencesAtStart = Incidences()->Count();
        Incidences()->Add(QStringLiteral("Procesadas %1").arg(processed.size()), ikWarning);
        ShowIncidences();
    }
    // Stays at -1 until ProcessSelected has run, which sets "not run yet" apart from "started with
    // no incidences".
    int incidencesAtStart = -1;
    void BeforeFinishPage() override { ++finishPages; }
    void ShowDetail() override { ++details; }
    int details = 0;
    // Read by BuildQuery, so a change takes effect at the next run of the query, not on the result
    // already on screen.
    bool keyed = true;
    QList<int> processed;
    int finishPages = 0;
};

// Records the rows the grid's print takes.
class RowsLineReport final : public IfwGridLineReport {
public:
    // The list belongs to the caller and must outlive the report. The factory hands the report
    // over as a unique_ptr, so the printed codes have to be kept outside it.
    explicit RowsLineReport(QList<int> *rows)
        : m_rows(rows)
    {
    }
    void SetDataSource(dataset::DataSource *source) override { m_source = source; }
    void SetFont(const QFont &) override { }
    void SetFontTitleCols(const QFont &) override { }
    void SetReportTitle(const QString &) override { }
    void AddTitle(const TitleLine &) override { }
    void AddColumn(const Column &) override { }
    void SetDataFilter(std::function<bool(dataset::DataSet &)> filter) override { m_filter = std::move(filter); }
    // Walks the dataset from its first row and asks the filter with the cursor on each row in
    // turn. Without a filter every row is taken.
    void Execute() override
    {
        dataset::DataSet *ds = m_source->dataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            if (!m_filter || m_filter(*ds))
                *m_rows << ds->FieldByName(QStringLiteral("Codigo"))->AsInteger();
    }

private:
    QList<int> *m_rows;
    dataset::DataSource *m_source = nullptr;
    std::function<bool(dataset::DataSet &)> m_filter;
};

// Sends a key press without a release. sendEvent delivers synchronously, so the widget's handlers
// have run when this returns; work they post to the event loop still needs settle().
void sendWizardKey(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(w, &e);
}

class QueryWizardTest : public test::FormsDatabaseTest<QueryWizardTest> {
protected:
    static void SetUpTestSuite()
    {
        // CreateModule finds the wizard by this name, so the registration has to come before the
        // first open(). The same name is the ID under which the views are stored in _Modules and
        // _ModulesUser.
        RegisterModuleClass<TkvWizardTest>(QStringLiteral("TkvWizardTest"));
        OpenDatabase(QStringLiteral("fwforms_qwizard"));
        // These four amounts are the basis of every total in the tests. The rows are created once
        // for the suite, not once per test.
        test::createGridRows(*s_db,
            {{1, QStringLiteral("Uno"), QStringLiteral("10"), QString(), 0},
                {2, QStringLiteral("Dos"), QStringLiteral("20.5"), QString(), 0},
                {3, QStringLiteral("Tres"), QStringLiteral("1.25"), QString(), 0},
                {4, QStringLiteral("Cuatro"), QStringLiteral("100"), QString(), 0}});
        test::createCustomers(*s_db);
        g_wizardSession = s_session;
    }
    void SetUp() override
    {
        // Views are stored through the program's session connection.
        test::PointSessionAt(*s_db);
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        // Set before a wizard is created, because mfOnCreate passes this connection to the
        // customers component.
        SessionConnection = m_conn.get();
        OpenMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        // Order matters: pending events run first, then the window goes while the connection is
        // still there, then the global pointer is cleared, and last the connection it pointed to
        // is destroyed.
        settle();
        CloseMainWindow();
        SessionConnection = nullptr;
        m_conn.reset();
    }
    test::SessionGuard m_guard;
    std::unique_ptr<TfwConnection> m_conn;
    // HasFinishPage is set before the window shows, since the enabled state of the Next and Finish
    // buttons depends on it. The returned pointer is not owned; tests hold it in a QPointer, which
    // turns null when the window is destroyed.
    TkvWizardTest *open(bool hasFinishPage = false)
    {
        auto *f = static_cast<TkvWizardTest *>(CreateModule(QStringLiteral("TkvWizardTest")));
        f->HasFinishPage = hasFinishPage;
        f->ShowModule();
        settle();
        return f;
    }
    // Runs the query and ticks the rows of the given codes.
    void runAndTick(TkvWizardTest *f, const QList<int> &codes)
    {
        // On the result page of a wizard without a finish page this button is disabled and click()
        // does nothing, so a repeated call there just ticks more rows. An empty code list means
        // "run the query and tick nothing".
        f->NextButton()->click();
        settle();
        TfwQuery *q = f->RunMaker()->GetQuery();
        // ToggleRow acts on the current row, so the inner loop leaves the cursor on the match. It
        // toggles rather than ticks: listing a code that is already ticked unticks it. Codes must
        // exist in the table.
        for (int code : codes) {
            for (q->First(); !q->Eof(); q->Next())
                if (q->FieldByName(QStringLiteral("Codigo"))->AsInteger() == code)
                    break;
            f->ToggleRow();
        }
    }
    // Gives one "Name|Type|first line of Object" text per stored view, sorted by name so that the
    // order of saving does not matter. Only the first line of Object is kept, which leaves the
    // rest of the stored design out of the comparison.
    QStringList viewRows()
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT Name, Type, Object FROM _Modules WHERE ID = 'TkvWizardTest' ORDER BY Name"));
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + u'|' + q.value(1).toString() + u'|'
                    + q.value(2).toString().section(u'\n', 0, 0).trimmed();
        return out;
    }
    // Empties both the shared views and the per-user values, as either could change what a newly
    // opened wizard starts with.
    void clearViews() { s_db->exec("DELETE FROM _Modules; DELETE FROM _ModulesUser"); }
    TfwScriptedMessages boxes;
};

// Answers the view-name dialog and records its captions.
struct ScriptedViewNames {
    ScriptedViewNames()
    {
        // The replacement captures this object, so it must not stay installed after the object is
        // gone. The destructor puts the previous prompt back, also when an ASSERT_ leaves the test
        // early.
        m_previous = ReplaceService(
            &TfwServices::viewNamePrompt,
            [this](const QString &caption, const QString &preset) {
                asked << caption + u'|' + preset;
                // With no answer queued the prompt returns no name at all. Queued names are used
                // up in order, one per call.
                if (answers.isEmpty())
                    return std::optional<QString>();
                return std::optional<QString>(answers.takeFirst());
            },
            "viewNamePrompt");
    }
    ~ScriptedViewNames() { ReplaceService(&TfwServices::viewNamePrompt, m_previous, "viewNamePrompt"); }
    QStringList answers;
    QStringList asked;
    TfwViewNamePrompt m_previous;
};

// The text must match completely, including the "&" mnemonic and the trailing dots. Returns null
// when no entry matches.
QAction *wizardMenuItem(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Closes "Diseñar Consulta" as soon as it shows.
void closeDesignDialogWhenShown()
{
    // The timer is queued before the dialog opens and fires inside the dialog's own modal event
    // loop. Call this directly before the command that opens it: if events are processed earlier,
    // the timer finds no dialog and nothing closes it later.
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<TfwModuleQueryDesign *>(QApplication::activeModalWidget()))
            d->CloseButton()->click();
    });
}

} // namespace

TEST_F(QueryWizardTest, TheTotalAddsAndSubtractsTheTickedRowsExactly)
{
    QPointer<TkvWizardTest> f = open();
    EXPECT_EQ(f->CurrentPage(), TfwWizardPage::Filters);
    EXPECT_FALSE(f->TotalsPanel()->isVisibleTo(f));
    f->NextButton()->click();
    settle();
    ASSERT_EQ(f->CurrentPage(), TfwWizardPage::Grid);
    EXPECT_TRUE(f->TotalsPanel()->isVisibleTo(f));
    EXPECT_EQ(f->TotalLabel()->text(), QStringLiteral("0,0"));

    // Space ticks the current row and moves on.
    TfwDBGrid *grid = f->Grid();
    grid->setFocus();
    // The cursor goes to the top because the keys act on the current row: three presses tick rows
    // 1, 2 and 3, and row 4 with its 100 stays out of the total.
    f->RunMaker()->GetQuery()->First();
    for (int i = 0; i < 3; ++i)
        sendWizardKey(grid, Qt::Key_Space);
    EXPECT_EQ(f->Selection()->Count(), 3);
    // The raw value counts ten-thousandths: 10 + 20.5 + 1.25 = 31.75, and 31.75 × 10000 = 317500.
    // Comparing raw values checks the sum without rounding by the label's text.
    EXPECT_EQ(f->SelectionTotal(), Currency::fromRaw(317500));
    EXPECT_EQ(f->TotalLabel()->text(), QStringLiteral("31,75"));

    // Record numbers start at 1, so this is the row with 20.5: 31.75 - 20.5 = 11.25.
    f->RunMaker()->GetQuery()->setRecNo(2);
    f->ToggleRow();
    EXPECT_EQ(f->TotalLabel()->text(), QStringLiteral("11,25"));
    EXPECT_EQ(f->Selection()->Count(), 2);
}

TEST_F(QueryWizardTest, TodoTicksEveryRowAndOneRowsCheckUnticksItButKeepsTheRest)
{
    QPointer<TkvWizardTest> f = open();
    f->NextButton()->click();
    settle();
    ASSERT_TRUE(f->CheckAll()->isVisibleTo(f));
    f->CheckAll()->click();
    EXPECT_TRUE(f->CheckAll()->isChecked());
    EXPECT_EQ(f->Selection()->Count(), 4);
    EXPECT_EQ(f->TotalLabel()->text(), QStringLiteral("131,75"));

    // Unticking the row with 10 must clear the check box without clearing the other ticks: 131.75
    // - 10 = 121.75.
    f->RunMaker()->GetQuery()->setRecNo(1);
    f->ToggleRow();
    EXPECT_FALSE(f->CheckAll()->isChecked());
    EXPECT_EQ(f->Selection()->Count(), 3);
    EXPECT_EQ(f->TotalLabel()->text(), QStringLiteral("121,75"));

    // From a partial selection the first click ticks everything again; the second click, from the
    // checked state, empties the selection.
    f->CheckAll()->click();
    EXPECT_TRUE(f->CheckAll()->isChecked());
    f->CheckAll()->click();
    EXPECT_EQ(f->Selection()->Count(), 0);
    EXPECT_EQ(f->TotalLabel()->text(), QStringLiteral("0,0"));
}

TEST_F(QueryWizardTest, ButtonStatesFollowThePagesWithAndWithoutAFinishPage)
{
    {
        QPointer<TkvWizardTest> f = open(false);
        EXPECT_TRUE(f->NextButton()->isEnabled());
        EXPECT_FALSE(f->PriorButton()->isEnabled());
        EXPECT_FALSE(f->FinishButton()->isEnabled());
        f->NextButton()->click();
        settle();
        EXPECT_FALSE(f->NextButton()->isEnabled());
        EXPECT_TRUE(f->FinishButton()->isEnabled());
        EXPECT_TRUE(f->PriorButton()->isEnabled());
        EXPECT_FALSE(f->ViewButton()->isVisibleTo(f));
        EXPECT_TRUE(f->DetailButton()->isVisibleTo(f));
        f->PriorButton()->click();
        EXPECT_EQ(f->CurrentPage(), TfwWizardPage::Filters);
        EXPECT_TRUE(f->ViewButton()->isVisibleTo(f));
        EXPECT_FALSE(f->DetailButton()->isVisibleTo(f));
        // The first window is freed and its events are settled before the second wizard of the
        // same class opens.
        f->Free();
        settle();
    }
    QPointer<TkvWizardTest> f = open(true);
    runAndTick(f, {});
    EXPECT_TRUE(f->NextButton()->isEnabled());
    EXPECT_FALSE(f->FinishButton()->isEnabled());

    // Nothing ticked: the finish page is refused.
    f->NextButton()->click();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Ningun Registro Seleccionado"));
    EXPECT_EQ(f->CurrentPage(), TfwWizardPage::Grid);
    EXPECT_EQ(f->finishPages, 0);

    f->RunMaker()->GetQuery()->setRecNo(2);
    f->ToggleRow();
    f->NextButton()->click();
    EXPECT_EQ(f->CurrentPage(), TfwWizardPage::Finish);
    // Still 1 after two clicks on Next: the refused attempt did not reach BeforeFinishPage.
    EXPECT_EQ(f->finishPages, 1);
    EXPECT_FALSE(f->NextButton()->isEnabled());
    EXPECT_TRUE(f->FinishButton()->isEnabled());
    EXPECT_TRUE(f->PriorButton()->isEnabled());
    EXPECT_FALSE(f->CheckAll()->isVisibleTo(f));

    // Back to the result: still one check column, the selection kept.
    f->PriorButton()->click();
    EXPECT_EQ(f->CurrentPage(), TfwWizardPage::Grid);
    // Entering the result page again must not insert a second check column. The column is
    // recognised by its caption, a single space.
    int checkColumns = 0;
    for (int i = 0; i < f->Grid()->Columns().count(); ++i)
        if (f->Grid()->Columns().item(i)->Title()->Caption() == QStringLiteral(" "))
            ++checkColumns;
    EXPECT_EQ(checkColumns, 1);
    EXPECT_EQ(f->Grid()->Columns().item(0), f->CheckColumn());
    EXPECT_EQ(f->Selection()->Count(), 1);
}

TEST_F(QueryWizardTest, FinishProcessesOnlyTheTickedRowsAndRefusesAnEmptySelection)
{
    QPointer<TkvWizardTest> f = open();
    runAndTick(f, {});
    f->FinishButton()->click();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("Ningun Registro Seleccionado"));
    EXPECT_EQ(boxes.messages[0].type, mtInformation);
    EXPECT_TRUE(f->processed.isEmpty());

    QStringList shown;
    // The replacement holds a reference to the local list, so the saved service has to be back in
    // place before the test ends.
    const auto saved = ReplaceService(
        &TfwServices::incidencesWindow,
        [&shown](const TfwIncidenceCollection &incidences, const QString &title) {
            // Reads the last incidence, which requires at least one. ProcessSelected adds its own
            // before it shows the window.
            shown << title + u'|' + incidences.Items(incidences.Count() - 1)->Text;
        },
        "test");
    runAndTick(f, {4, 2});
    f->FinishButton()->click();
    // The one message is still the earlier refusal; a finish with ticked rows asks and reports
    // nothing through message boxes.
    EXPECT_EQ(boxes.messages.size(), 1);
    // Ticked as 4 and then 2, but processed in row order.
    EXPECT_EQ(f->processed, QList<int>({2, 4}));
    f->FinishButton()->click();
    EXPECT_EQ(f->incidencesAtStart, 0) << "every finish starts without incidences";
    ReplaceService(&TfwServices::incidencesWindow, saved, "test");
    EXPECT_EQ(shown,
        QStringList(
            {QStringLiteral("Asistente de Prueba|Procesadas 2"), QStringLiteral("Asistente de Prueba|Procesadas 2")}));
}

TEST_F(QueryWizardTest, ThePrintTakesOnlyTheTickedRowsWhilePrintSelectedOnly)
{
    QPointer<TkvWizardTest> f = open();
    runAndTick(f, {1, 3});
    QList<int> printed;
    // The factory makes a new report for each print, and all of them append to the same list. That
    // is why the list is cleared between the two prints.
    const TfwGridReportFactory old = ReplaceService(
        &TfwServices::gridReportFactory, [&printed] { return std::make_unique<RowsLineReport>(&printed); },
        "gridReportFactory");
    f->GridPanel()->PrintGrid();
    EXPECT_EQ(printed, QList<int>({1, 3}));
    printed.clear();
    // The ticks stay as they are; only the switch changes, and the print grows from rows 1 and 3
    // to all four.
    f->PrintSelectedOnly = false;
    f->GridPanel()->PrintGrid();
    EXPECT_EQ(printed, QList<int>({1, 2, 3, 4}));
    ReplaceService(&TfwServices::gridReportFactory, old, "gridReportFactory");
}

TEST_F(QueryWizardTest, EscapeOnTheGridGoesBackAndElsewhereClosesTheWindow)
{
    QPointer<TkvWizardTest> f = open();
    runAndTick(f, {1});
    f->Grid()->setFocus();
    settle();
    sendWizardKey(f->Grid(), Qt::Key_Escape);
    settle();
    // The window must still exist here, as the next lines use it. After the second Escape the
    // QPointer is expected to be null, which shows that the window was destroyed and not just
    // hidden.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->CurrentPage(), TfwWizardPage::Filters);
    EXPECT_FALSE(f->CheckAll()->isChecked());
    sendWizardKey(f->FilterSheet(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(f);
}

TEST_F(QueryWizardTest, ViewCommandsNeedTheDesignRight)
{
    clearViews();
    CurrentUserRights().mayDesign = false;
    ScriptedViewNames names;
    // Names are queued although none should be needed: the empty list of questions at the end then
    // proves that the right is checked before the prompt appears.
    names.answers << QStringLiteral("Mia") << QStringLiteral("Mia");
    QPointer<TkvWizardTest> f = open();
    QMenu *menu = f->ViewsMenu();
    EXPECT_FALSE(wizardMenuItem(menu, QStringLiteral("Diseñar..."))->isEnabled());
    for (const QString &item :
        {QStringLiteral("&Nueva..."), QStringLiteral("&Guardar Como..."), QStringLiteral("&Eliminar...")}) {
        // Cleared for each command so that the size check counts that command's refusal alone.
        boxes.messages.clear();
        wizardMenuItem(menu, item)->trigger();
        ASSERT_EQ(boxes.messages.size(), 1) << item.toStdString();
        EXPECT_EQ(boxes.messages[0].text, QStringLiteral("No tiene permisos para realizar esta acción."));
    }
    // Called directly, without the menu, the missing right shows up as an exception.
    EXPECT_ANY_THROW(f->DesignQuery());
    EXPECT_TRUE(names.asked.isEmpty());
    EXPECT_TRUE(viewRows().isEmpty());
}

TEST_F(QueryWizardTest, WithoutStoredViewsSaveAsStoresTheSubclassDesignAndNewAsksNuevoVista)
{
    clearViews();
    CurrentUserRights().mayDesign = true;
    ScriptedViewNames names;
    QPointer<TkvWizardTest> f = open();
    EXPECT_EQ(f->ActiveView(), QStringLiteral("Estandard"));
    EXPECT_EQ(f->DesignMaker()->Filters().Count(), 2);
    ASSERT_NE(f->FilterSheet()->NodeByName(QStringLiteral("Vista")), nullptr);
    EXPECT_EQ(
        f->FilterSheet()->NodeByName(QStringLiteral("Vista"))->GetValue().toString(), QStringLiteral("Estandard"));
    EXPECT_NE(f->FilterSheet()->NodeByName(QStringLiteral("AGREGARMASFILTROS")), nullptr);

    names.answers << QStringLiteral("Pendientes");
    wizardMenuItem(f->ViewsMenu(), QStringLiteral("&Guardar Como..."))->trigger();
    // The prompt is offered the active view's name as its preset, while the command for a new view
    // below offers an empty one.
    EXPECT_EQ(names.asked, QStringList({QStringLiteral("Guardar Vista como|Estandard")}));
    EXPECT_EQ(f->ActiveView(), QStringLiteral("Pendientes"));
    EXPECT_EQ(viewRows(), QStringList({QStringLiteral("Pendientes|2|object TfwModuleQueryWizardStore")}));
    EXPECT_EQ(f->ReadString(QStringLiteral("ActiveModel"), QString()), QStringLiteral("Pendientes"));

    names.answers << QStringLiteral("Nueva");
    // Creating a view opens the design dialog, which would block the trigger below until somebody
    // closes it.
    closeDesignDialogWhenShown();
    wizardMenuItem(f->ViewsMenu(), QStringLiteral("&Nueva..."))->trigger();
    EXPECT_EQ(names.asked.last(), QStringLiteral("Nuevo Vista|"));
    EXPECT_EQ(f->ActiveView(), QStringLiteral("Nueva"));
    EXPECT_EQ(viewRows().size(), 2);
    EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(QueryWizardTest, DeletingSwitchesToTheFirstRemainingViewAndTheLastKeepsTheName)
{
    clearViews();
    CurrentUserRights().mayDesign = true;
    ScriptedViewNames names;
    QPointer<TkvWizardTest> f = open();
    // Two saves use these up in order, so "A" is saved last and is the active view when the
    // deleting starts.
    names.answers << QStringLiteral("B") << QStringLiteral("A");
    f->SaveViewAs();
    f->SaveViewAs();
    ASSERT_EQ(f->ActiveView(), QStringLiteral("A"));

    // Queued beforehand because the question is asked and answered inside DeleteView.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    f->DeleteView();
    EXPECT_EQ(boxes.messages.last().text, QStringLiteral("¿Esta seguro que desea borrar la Vista: A?"));
    EXPECT_EQ(f->ActiveView(), QStringLiteral("B"));

    boxes.answer(TfwScriptedMessages::result(mrYes));
    f->DeleteView();
    EXPECT_TRUE(viewRows().isEmpty());
    // With no stored view left the name "B" stays active, and the design still has the two filters
    // that mfOnCreate added.
    EXPECT_EQ(f->ActiveView(), QStringLiteral("B"));
    EXPECT_EQ(f->DesignMaker()->Filters().Count(), 2);
}

TEST_F(QueryWizardTest, TheUsersFilterTextsAndOptionsComeBackWithTheView)
{
    clearViews();
    {
        QPointer<TkvWizardTest> f = open();
        TfwDataSheetNode *group = f->FilterSheet()->NodeByName(QStringLiteral("Filtros"));
        ASSERT_NE(group, nullptr);
        // Child 1 is the Nombre filter, the same position as in the design's filter list, so the
        // text must come back in item 1 and leave item 0 empty.
        group->Child(1)->SetText(QStringLiteral("Ana*"));
        f->FilterSheet()->NodeByName(QStringLiteral("Copias"))->SetValue(3);
        f->Free();
        settle();
    }
    {
        // A window freed before it showed read nothing and stores nothing.
        QPointer<TfwModuleForm> unseen = CreateModule(QStringLiteral("TkvWizardTest"));
        unseen->Free();
        settle();
    }
    QPointer<TkvWizardTest> f = open();
    EXPECT_EQ(f->DesignMaker()->Filters().GetItem(0)->Expression, QString());
    EXPECT_EQ(f->DesignMaker()->Filters().GetItem(1)->Expression, QStringLiteral("Ana*"));
    EXPECT_EQ(f->Options()->FindField(QStringLiteral("Copias"))->GetValue().toInt(), 3);
    QSqlQuery q(s_db->connection());
    q.exec(QStringLiteral("SELECT VarName FROM _ModulesUser WHERE ID = 'TkvWizardTest'"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    // The per-user values are kept under a prefix plus the name of the active view.
    EXPECT_TRUE(names.contains(QStringLiteral("UserQuery.Estandard"))) << names.join(u',').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("UserData.Estandard")));
}

TEST_F(QueryWizardTest, DesignQueryWithTheRightRebuildsTheSheetAndStoresTheView)
{
    clearViews();
    CurrentUserRights().mayDesign = true;
    QPointer<TkvWizardTest> f = open();
    // Stands in for the dialog that picks filters: it drops the first filter and returns true, and
    // returns false for the other design parts.
    TfwDesignSelector previous = ReplaceService(
        &TfwServices::designSelector,
        [](TfwDesignPart part, TfwCustomQueryMaker &maker) {
            if (part != TfwDesignPart::Filters)
                return false;
            maker.Filters().Delete(0);
            return true;
        },
        "designSelector");
    // Queued before DesignQuery because that call does not return until the dialog closes. Filters
    // is clicked first so that the change is made before Close ends the dialog.
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<TfwModuleQueryDesign *>(QApplication::activeModalWidget())) {
            d->FiltersButton()->click();
            d->CloseButton()->click();
        }
    });
    f->DesignQuery();
    ReplaceService(&TfwServices::designSelector, previous, "designSelector");
    // One filter and "[Más Filtros...]".
    EXPECT_EQ(f->FilterSheet()->NodeByName(QStringLiteral("Filtros"))->ChildCount(), 2);
    EXPECT_EQ(f->DesignMaker()->Filters().Count(), 1);
    // The wizard started without a stored view, so the design is stored under the name that was
    // active, "Estandard".
    EXPECT_EQ(viewRows(), QStringList({QStringLiteral("Estandard|2|object TfwModuleQueryWizardStore")}));
}

TEST_F(QueryWizardTest, RefreshKeepsTheTickedRowsAndTheirTotal)
{
    QPointer<TkvWizardTest> f = open();
    runAndTick(f, {1, 3});
    ASSERT_EQ(f->TotalLabel()->text(), QStringLiteral("11,25"));
    f->Grid()->setFocus();
    settle();
    // Another session removes a ticked row meanwhile.
    s_db->exec("DELETE FROM fx_rejilla WHERE Codigo = 3");
    sendWizardKey(f->Grid(), Qt::Key_F5);
    // Put back before the first check that follows, as the table is shared with the other tests.
    // The grid still shows the refreshed result without this row: the total falls from 11.25 to
    // 10.
    s_db->exec("INSERT INTO fx_rejilla (Codigo, \"nombre largo\", Importe, Estado) VALUES (3, 'Tres', 1.25, 0)");
    EXPECT_EQ(f->CurrentPage(), TfwWizardPage::Grid);
    EXPECT_EQ(f->Selection()->Count(), 1);
    EXPECT_EQ(f->TotalLabel()->text(), QStringLiteral("10,0"));
    EXPECT_EQ(f->Grid()->Columns().item(0), f->CheckColumn());
    f->FinishButton()->click();
    EXPECT_EQ(f->processed, QList<int>({1}));

    // Without key columns the ticks cannot follow the rows: none stays.
    f->keyed = false;
    f->PriorButton()->click();
    runAndTick(f, {1, 2});
    f->Refresh();
    EXPECT_EQ(f->Selection()->Count(), 0);
    EXPECT_EQ(f->TotalLabel()->text(), QStringLiteral("0,0"));
}

TEST_F(QueryWizardTest, UserButtonOnlyOnTheFiltersPageSelectAllAfterRunAndDetailKeys)
{
    QPointer<TkvWizardTest> f = open();
    int clicks = 0;
    f->SetUserButton(QStringLiteral("Limpiar"), [&clicks] { ++clicks; });
    EXPECT_TRUE(f->UserButton()->isVisibleTo(f));
    f->UserButton()->click();
    EXPECT_EQ(clicks, 1);
    // Set before the query runs, because it takes effect when the result page is filled.
    f->SelectAllAfterRun = true;
    f->NextButton()->click();
    settle();
    EXPECT_FALSE(f->UserButton()->isVisibleTo(f));
    EXPECT_TRUE(f->CheckAll()->isChecked());
    EXPECT_EQ(f->Selection()->Count(), 4);
    EXPECT_EQ(f->TotalLabel()->text(), QStringLiteral("131,75"));

    f->Grid()->setFocus();
    settle();
    // Return on the grid and the detail button lead to the same ShowDetail hook, so the counter
    // goes to 1 and then 2.
    sendWizardKey(f->Grid(), Qt::Key_Return);
    EXPECT_EQ(f->details, 1);
    f->DetailButton()->click();
    EXPECT_EQ(f->details, 2);

    f->PriorButton()->click();
    EXPECT_TRUE(f->UserButton()->isVisibleTo(f));
    // All rows were ticked on the result page, so this shows that going back resets the check box.
    EXPECT_FALSE(f->CheckAll()->isChecked());
    // Withdraws the button on the Filters page, where it was visible a moment ago, so the page
    // cannot be the reason it is hidden now.
    f->SetUserButton(QString(), nullptr);
    EXPECT_FALSE(f->UserButton()->isVisibleTo(f));
    EXPECT_FALSE(f->UserButton()->isEnabled());
}
