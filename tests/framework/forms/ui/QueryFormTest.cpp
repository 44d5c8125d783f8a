/*
 * Runs a query window over a customers table in a database and checks how its stored views, filter
 * texts, result page and designer work together. Running the query copies the window's design,
 * with the texts typed as filters, into a separate run maker. The fixture empties the view tables
 * and builds a new session connection and main window for each test, while the customers are
 * loaded once per suite. Prompts and selectors are answered by replaced services and modal windows
 * by timers, which have to be in place before the command that opens them. Views a test needs are
 * stored before the window opens, because it picks its first view then.
 */
#include "framework/forms/queries/fwModuleQuery.h"

#include "framework/forms/queries/fwModuleQueryDesign.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QDialog>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDBSear.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/store/fwModulesXMLCodec.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "tests/support/FixtureTables.h"
#include "tests/support/data/FixtureComponents.h"
#include "tests/support/DeferredSteps.h"
#include "framework/util/fwServices.h"

using namespace talvo;
using talvo::test::settle;

namespace {

// A query over the fixture customers: the design's columns, filters and
// order, nothing of its own.
class TkvQueryClientes : public TfwModuleQuery {
public:
    using TfwModuleQuery::TfwModuleQuery;
    // This design is what the window shows when no view is stored; a stored view replaces it, as
    // the column counts in the first two tests show.
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Consulta Clientes"));
        // Takes the session connection at this point, so SessionConnection must be set before the
        // window is created, as SetUp does.
        dc = TfwDataComponent::Create<TdcFxClientes>(this, QString(), SessionConnection, SessionContext());
        DesignMaker()->Sources().Add(dc);
        DesignMaker()->Cols().Add("fx_clientes", "Codigo");
        DesignMaker()->Cols().Add("fx_clientes", "Nombre");
        DesignMaker()->Filters().Add("fx_clientes", "Codigo");
        DesignMaker()->Filters().Add("fx_clientes", "Nombre");
        DesignMaker()->Order().Add("fx_clientes", "Codigo");
        Options()->Add(QStringLiteral("Máximo"), QStringLiteral("Maximo"), TfwInputField::vtInteger);
        resize(700, 500);
    }
    // Copies the design into the run maker part by part, so later changes to the design do not
    // reach the query that is showing. Prepare and Open come last, once sources, columns, filters
    // and order are all in place.
    void BuildQuery() override
    {
        TfwQueryMaker *run = RunMaker();
        run->Sources().Add(dc);
        for (const auto &c : DesignMaker()->Cols())
            run->Cols().Add(c->TableName, c->FieldName);
        // Expression carries what was typed in the filter. With Casa* on Nombre the run finds C01
        // and C03 but not C02, whose name is Dos.
        for (const auto &f : DesignMaker()->Filters())
            run->Filters().Add(f->TableName, f->FieldName)->Expression = f->Expression;
        for (const auto &o : DesignMaker()->Order())
            run->Order().Add(o->TableName, o->FieldName, o->Descendent);
        run->Prepare();
        run->Open();
    }
    // Keeps the code of the current row, so a test can see which row was chosen and how often.
    void RowChosen() override { chosen << RunMaker()->QueryData()->FieldByName("Codigo")->AsString(); }
    TdcFxClientes *dc = nullptr;
    QStringList chosen;
};

// Moves the cursor of the dataset it reads and leaves it at the end. A test that needs a certain
// row afterwards has to position it again.
QStringList columnValues(dataset::DataSet *ds, const QString &field)
{
    QStringList out;
    for (ds->First(); !ds->Eof(); ds->Next())
        out << ds->FieldByName(field)->AsString();
    return out;
}

// Sends the key press alone, straight to the widget. The text matters for keys that type
// something, since a key code by itself carries no character.
void sendKey(QWidget *w, int key, const QString &text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &e);
}

class QueryFormTest : public test::FormsDatabaseTest<QueryFormTest> {
protected:
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvQueryClientes>(QStringLiteral("TkvQueryClientes"));
        InstallModelListForm();
        OpenDatabase(QStringLiteral("fwforms_query"));
        test::createCustomers(*s_db);
        // Three customers belong to company 1, the one SetUp makes current, and C09 belongs to
        // company 2. The rows are shared by the whole suite, so a test that changes one has to put
        // it back.
        test::resetCustomers(*s_db,
            {{1, "C01", "Casa Uno", "Madrid"}, {1, "C02", "Dos", "Lugo"}, {1, "C03", "Casa Tres", "Soria"},
                {2, "C09", "Otra empresa"}});
    }
    void SetUp() override
    {
        test::PointSessionAt(*s_db);
        CurrentCompany = 1;
        // The database outlives the single test. A view or user value left behind would change
        // which view the next window opens with.
        s_db->exec("DELETE FROM _Modules; DELETE FROM _ModulesUser");
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        OpenMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserRights().mayDesign = true;
        // Builds the name queue in place, and its constructor installs the prompt.
        m_names.emplace();
    }
    void TearDown() override
    {
        settle();
        // The order matters: the window goes while its connection still exists, the global then
        // gets its former pointer back, and the connection is destroyed last.
        CloseMainWindow();
        SessionConnection = m_previousSession;
        m_conn.reset();
        // The installed prompt points into m_names, which dies with the fixture, so it must not
        // stay behind.
        ReplaceService(&TfwServices::viewNamePrompt, {}, "viewNamePrompt");
    }
    // Opens the window; `defaults` is the module-design file its first view comes from.
    TkvQueryClientes *open(const QString &defaults = QString())
    {
        // Creating and showing are separate steps because DefaultsFile must be set between them,
        // before the window looks for its first view. When no file is given, the name used is one
        // that no test writes, so nothing is imported.
        auto *f = static_cast<TkvQueryClientes *>(CreateModule(QStringLiteral("TkvQueryClientes")));
        f->Views()->DefaultsFile = defaults.isEmpty() ? m_dir.filePath("none.xml") : defaults;
        f->ShowModule();
        settle();
        return f;
    }
    // Stores a view of the window: its columns and filters by field name.
    void storeView(const QString &name, const QStringList &columns, const QStringList &filters)
    {
        // Needs no open window: the maker is filled first and SaveView then writes what it holds.
        // Neither source nor order is added, so the view is described by its columns and filters.
        TfwQueryMaker maker {CurrentCompany};
        for (const QString &c : columns)
            maker.Cols().Add("fx_clientes", c);
        for (const QString &f : filters)
            maker.Filters().Add("fx_clientes", f);
        TfwQueryViews(m_conn.get(), "TkvQueryClientes", &maker).SaveView(name);
    }
    QStringList storedColumns(const QString &view)
    {
        // Reads into a fresh maker, so the list shows what is stored in the database and not what
        // an open window holds in memory.
        TfwQueryMaker maker {CurrentCompany};
        TfwQueryViews(m_conn.get(), "TkvQueryClientes", &maker).ReadView(view);
        QStringList out;
        for (const auto &c : maker.Cols())
            out << c->FieldName;
        return out;
    }
    // Gives the first column of each row as text, so a count comes back as "3". A failing
    // statement is reported with its SQL and yields an empty list.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Index follows the order in which the view's filters were added: with Codigo and Nombre,
    // index 1 is Nombre. Null means that the sheet has no filter group.
    static TfwDataSheetNode *filterNode(TkvQueryClientes *f, int index)
    {
        TfwDataSheetNode *group = f->Sheet()->NodeByName("Filtros");
        return group ? group->Child(index) : nullptr;
    }
    // Leaves out the node for adding more filters, so the length of the list is the number of real
    // filters. Without a filter group the list is empty.
    static QStringList filterTexts(TkvQueryClientes *f)
    {
        QStringList out;
        TfwDataSheetNode *group = f->Sheet()->NodeByName("Filtros");
        for (int i = 0; group && i < group->ChildCount(); ++i)
            if (group->Child(i)->Name() != "AGREGARMASFILTROS")
                out << group->Child(i)->GetEditText();
        return out;
    }
    // Compares the whole text, ampersand and dots included. Callers use the result directly, so
    // the text they pass must match the menu exactly.
    static QAction *menuItem(TkvQueryClientes *f, const QString &text)
    {
        for (QAction *a : f->ViewMenu()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    QTemporaryDir m_dir;
    test::SessionGuard m_guard;
    TfwScriptedMessages m_boxes;
    std::unique_ptr<TfwConnection> m_conn;
    TfwConnection *m_previousSession = nullptr;
    // The name dialog answers from this queue.
    struct Names {
        // The lambda keeps this pointer, so the object must stay where it is while the prompt is
        // installed.
        Names()
        {
            ReplaceService(
                &TfwServices::viewNamePrompt,
                [this](const QString &caption, const QString &preset) {
                    asked << caption + "|" + preset;
                    // Each question uses up one answer. With the queue empty no name is returned,
                    // so a test has to queue a name for each prompt it wants answered.
                    return answers.isEmpty() ? std::optional<QString>() : std::optional<QString>(answers.takeFirst());
                },
                "viewNamePrompt");
        }
        QStringList answers;
        QStringList asked;
    };
    // Optional, so that the prompt is installed in SetUp and not already when the fixture is
    // constructed.
    std::optional<Names> m_names;
};

TEST_F(QueryFormTest, FirstOpeningImportsTheWindowsDefaultsAndRemembersTheFirstByName)
{
    TfwQueryMaker design {CurrentCompany};
    design.Cols().Add("fx_clientes", "Nombre");
    design.Filters().Add("fx_clientes", "Nombre");
    const QString text = TfwQueryViews(m_conn.get(), "TkvQueryClientes", &design).DesignText();
    const QString file = m_dir.filePath("TalvoModules.xml");
    // Two views belong to this window and one to another. They are given out of order, so that
    // taking the first by name, Abiertos, differs from taking the first in the file.
    ASSERT_TRUE(writeModulesXml(file,
        {{"TkvQueryClientes", "Pendientes", 2, "", text}, {"TkvQueryClientes", "Abiertos", 2, "", text},
            {"TkvOtra", "Ajena", 2, "", text}}));
    QPointer<TkvQueryClientes> f = open(file);
    EXPECT_EQ(f->ActiveView(), "Abiertos");
    // The view chosen on opening is written down as the user's active one, and the row of the
    // other window was not imported.
    EXPECT_EQ(rows("SELECT V_String FROM _ModulesUser WHERE VarName = 'ActiveModel'"), QStringList {"Abiertos"});
    EXPECT_EQ(rows("SELECT Name FROM _Modules ORDER BY Name"), (QStringList {"Abiertos", "Pendientes"}));
    // The view's single column has taken the place of the two the window builds for itself.
    EXPECT_EQ(f->DesignMaker()->Cols().Count(), 1);
    EXPECT_EQ(f->Sheet()->GetItem(1)->Name(), "Vista");
    EXPECT_EQ(f->Sheet()->GetItem(1)->GetValue().toString(), "Abiertos");
    EXPECT_EQ(filterTexts(f).size(), 1);
    f->Free();
}

TEST_F(QueryFormTest, WithoutAnyStoredViewTheWindowKeepsItsOwnDesign)
{
    QPointer<TkvQueryClientes> f = open();
    EXPECT_EQ(f->ActiveView(), "Estandard");
    EXPECT_EQ(f->DesignMaker()->Cols().Count(), 2);
    EXPECT_EQ(filterTexts(f), (QStringList {"", ""}));
    // Opening with the window's own design writes no view, although the active view already has
    // the name Estandard.
    EXPECT_TRUE(rows("SELECT Name FROM _Modules").isEmpty());
    f->Free();
}

TEST_F(QueryFormTest, FilterTextsComeBackWithTheViewAndEscapeGoesBackThenCloses)
{
    storeView("Estandard", {"Codigo", "Nombre"}, {"Codigo", "Nombre"});
    QPointer<TkvQueryClientes> f = open();
    filterNode(f, 1)->SetText("Casa*");
    f->ExecuteButton()->click();
    // On failure this prints the first recorded message, if there is one, which may say why the
    // run gave no result.
    ASSERT_TRUE(f->ResultPageShown()) << (m_boxes.messages.isEmpty() ? "" : m_boxes.messages[0].text.toStdString());
    TfwQuery *query = f->RunMaker()->QueryData();
    EXPECT_EQ(columnValues(query, "Codigo"), (QStringList {"C01", "C03"}));
    EXPECT_TRUE(f->Grid()->isVisibleTo(f));
    EXPECT_FALSE(f->ExecuteButton()->isEnabled());
    EXPECT_TRUE(f->SelectButton()->isEnabled());
    EXPECT_FALSE(f->ViewButton()->isVisibleTo(f));

    // Reading the codes left the query at its end; back on the first row, Return must choose C01.
    query->First();
    sendKey(f->Grid(), Qt::Key_Return);
    EXPECT_EQ(f->chosen, QStringList {"C01"});

    // Escape works by page: on the result it goes back to the filters, and on the sheet it closes
    // the window.
    sendKey(f->Grid(), Qt::Key_Escape);
    settle();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->ResultPageShown());
    EXPECT_FALSE(f->SelectButton()->isEnabled());
    EXPECT_FALSE(f->Grid()->isVisibleTo(f));

    sendKey(f->Sheet(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(f) << "Esc on the filter page closes the window";

    f = open();
    // The window is a new one, so Casa* can only have come from storage. The filter left blank
    // comes back blank.
    EXPECT_EQ(filterTexts(f), (QStringList {"", "Casa*"}));
    f->Free();
}

TEST_F(QueryFormTest, TypingOnTheResultOpensTheFindDialogOnTheResult)
{
    storeView("Estandard", {"Codigo", "Nombre"}, {"Codigo"});
    int shown = 0;
    dataset::DataSet *searched = nullptr;
    // The hook writes to locals of this test and has to be taken off before they go out of scope.
    TfwDBSearch::SetWindowHook([&](TfwDBSearch &s) {
        ++shown;
        searched = s.DataSet();
    });
    QPointer<TkvQueryClientes> f = open();
    f->ExecuteButton()->click();
    sendKey(f->Grid(), Qt::Key_C, "c");
    // Character 2 is the control character that Ctrl+B produces. Three keys are sent but two
    // openings expected; the cursor key, sent last, carries no text.
    sendKey(f->Grid(), Qt::Key_B, QString(QChar(2)), Qt::ControlModifier);
    sendKey(f->Grid(), Qt::Key_Down);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(searched, f->RunMaker()->QueryData());
    EXPECT_TRUE(f->ResultPageShown());
    TfwDBSearch::SetWindowHook(nullptr);
    f->Free();
}

TEST_F(QueryFormTest, ViewCommandsNeedTheDesignRight)
{
    storeView("Estandard", {"Codigo"}, {"Codigo"});
    // Withdrawn before the window opens, so that the menu is built without the right.
    CurrentUserRights().mayDesign = false;
    QPointer<TkvQueryClientes> f = open();
    EXPECT_FALSE(menuItem(f, "Diseñar...")->isEnabled());
    // These three commands stay enabled and refuse when triggered, unlike the design command,
    // which is disabled.
    for (const QString &item : {QString("&Nueva..."), QString("&Guardar Como..."), QString("&Eliminar...")}) {
        SCOPED_TRACE(item.toStdString());
        // Cleared on each pass, so that the single message belongs to the command just triggered.
        m_boxes.messages.clear();
        menuItem(f, item)->trigger();
        ASSERT_EQ(m_boxes.messages.size(), 1);
        EXPECT_EQ(m_boxes.messages[0].text, "No tiene permisos para realizar esta acción.");
    }
    m_boxes.messages.clear();
    // The column choice on the grid is held to the same right and gives the same refusal.
    f->GridPanel()->OnShowColumns();
    ASSERT_EQ(m_boxes.messages.size(), 1);
    EXPECT_EQ(m_boxes.messages[0].text, "No tiene permisos para realizar esta acción.");
    // The refusal comes before the name prompt: nobody was asked, and the stored views are
    // unchanged.
    EXPECT_TRUE(m_names->asked.isEmpty());
    EXPECT_EQ(rows("SELECT Name FROM _Modules"), QStringList {"Estandard"});
    f->Free();
}

TEST_F(QueryFormTest, SaveAsLeavesTheOldDesignAndCarriesTheFilterTextsToTheNewName)
{
    storeView("Estandard", {"Codigo"}, {"Codigo", "Nombre"});
    QPointer<TkvQueryClientes> f = open();
    filterNode(f, 0)->SetText("C0*");
    // Changes the design in memory alone. Saving under another name must write both columns to Mia
    // and leave the stored Estandard with one.
    f->DesignMaker()->Cols().Add("fx_clientes", "Nombre");
    m_names->answers = {"Mia"};
    menuItem(f, "&Guardar Como...")->trigger();
    EXPECT_EQ(m_names->asked, QStringList {"Guardar Vista como|Estandard"});
    EXPECT_EQ(f->ActiveView(), "Mia");
    EXPECT_EQ(storedColumns("Estandard"), QStringList {"Codigo"});
    EXPECT_EQ(storedColumns("Mia"), (QStringList {"Codigo", "Nombre"}));
    EXPECT_EQ(filterTexts(f), (QStringList {"C0*", ""}));
    // The prefix "UserData." has 9 characters, which is the length compared. The single row shows
    // that the filter texts were stored under the new name and not under the old one.
    EXPECT_EQ(rows("SELECT VarName FROM _ModulesUser WHERE left(VarName, 9) = 'UserData.' ORDER BY 1"),
        QStringList {"UserData.Mia"});
    f->Free();
}

TEST_F(QueryFormTest, NewViewStoresThePresentDesignAndRefusesATakenName)
{
    storeView("Estandard", {"Codigo"}, {"Codigo"});
    storeView("Otra", {"Nombre"}, {"Nombre"});
    QPointer<TkvQueryClientes> f = open();
    // Differs from the stored Otra in case alone, so the check for a taken name must ignore case.
    m_names->answers = {"otra"};
    menuItem(f, "&Nueva...")->trigger();
    ASSERT_EQ(m_boxes.messages.size(), 1);
    EXPECT_EQ(m_boxes.messages[0].text, "Ya existe otra vista con este nombre");
    EXPECT_EQ(storedColumns("Otra"), QStringList {"Nombre"});
    EXPECT_EQ(f->ActiveView(), "Estandard");

    // The designer opens right after: it is closed at once.
    QTimer::singleShot(0, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "Diseñar Consulta" && w->isVisible())
                static_cast<QDialog *>(w)->accept();
    });
    m_names->answers = {"Nueva"};
    menuItem(f, "&Nueva...")->trigger();
    // Nothing follows the bar, because a new view is offered no preset name, whereas saving as
    // offers the active one.
    EXPECT_EQ(m_names->asked.last(), "Nueva Vista|");
    EXPECT_EQ(f->ActiveView(), "Nueva");
    EXPECT_EQ(storedColumns("Nueva"), QStringList {"Codigo"});
    f->Free();
}

TEST_F(QueryFormTest, DeletingTheActiveViewSwitchesToTheFirstByNameAndKeepsTheUsersRows)
{
    storeView("Beta", {"Codigo"}, {"Codigo"});
    storeView("Alfa", {"Nombre"}, {"Nombre"});
    storeView("Gamma", {"Codigo", "Nombre"}, {"Codigo"});
    // The first row makes the window open on Gamma, although Alfa is first by name. The second
    // holds the filter values of user 7 for Gamma, which deleting the view must leave alone.
    s_db->exec("INSERT INTO _ModulesUser (ID, Usr, VarName, V_String, V_Object) VALUES"
               " ('TkvQueryClientes', 0, 'ActiveModel', 'Gamma', NULL),"
               " ('TkvQueryClientes', 7, 'UserData.Gamma', NULL, 'x')");
    QPointer<TkvQueryClientes> f = open();
    ASSERT_EQ(f->ActiveView(), "Gamma");

    // With No the three views remain. The same command is repeated with Yes on the unchanged
    // state.
    m_boxes.answer(TfwScriptedMessages::result(mrNo));
    menuItem(f, "&Eliminar...")->trigger();
    EXPECT_EQ(m_boxes.messages.last().text, "¿Esta seguro que desea borrar la Vista: Gamma?");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM _Modules"), QStringList {"3"});

    m_boxes.answer(TfwScriptedMessages::result(mrYes));
    menuItem(f, "&Eliminar...")->trigger();
    EXPECT_EQ(f->ActiveView(), "Alfa");
    // The first column is now Alfa's Nombre, so the design was loaded again along with the name.
    EXPECT_EQ(f->DesignMaker()->Cols().GetItem(0)->FieldName, "Nombre");
    EXPECT_EQ(rows("SELECT Name FROM _Modules ORDER BY Name"), (QStringList {"Alfa", "Beta"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM _ModulesUser WHERE VarName = 'UserData.Gamma'"), QStringList {"1"})
        << "the user's values of a deleted view stay";
    f->Free();
}

TEST_F(QueryFormTest, TheVistaNodeSwitchesViewsAndKeepsEachViewsTexts)
{
    storeView("Alfa", {"Codigo"}, {"Codigo"});
    storeView("Beta", {"Nombre"}, {"Nombre", "Codigo"});
    QPointer<TkvQueryClientes> f = open();
    ASSERT_EQ(f->ActiveView(), "Alfa");
    // Typed into Alfa. Beta also filters by Codigo but must start empty, because texts belong to a
    // view and not to a field; back on Alfa the text returns.
    filterNode(f, 0)->SetText("C01");
    f->Sheet()->NodeByName("Vista")->SetText("Beta");
    settle();
    EXPECT_EQ(f->ActiveView(), "Beta");
    EXPECT_EQ(filterTexts(f), (QStringList {"", ""}));
    f->Sheet()->NodeByName("Vista")->SetText("Alfa");
    settle();
    EXPECT_EQ(filterTexts(f), QStringList {"C01"});
    f->Free();
}

TEST_F(QueryFormTest, ChoosingColumnsRunsAgainOnlyOnAChangeAndStoresTheLayout)
{
    storeView("Estandard", {"Codigo"}, {"Codigo"});
    bool change = false;
    // Takes the place of the column dialog. Its return value tells the window whether anything
    // changed, and the flag lets one test play both cases.
    TfwDesignSelector previous = ReplaceService(
        &TfwServices::designSelector,
        [&change](TfwDesignPart, TfwCustomQueryMaker &maker) {
            if (change)
                maker.Cols().Add("fx_clientes", "Nombre");
            return change;
        },
        "designSelector");
    QPointer<TkvQueryClientes> f = open();
    f->ExecuteButton()->click();
    // The selector reports no change, so the grid keeps its column and no layout is stored.
    f->GridPanel()->OnShowColumns();
    EXPECT_EQ(f->Grid()->Columns().count(), 1);
    EXPECT_TRUE(rows("SELECT VarName FROM _ModulesUser WHERE VarName = 'Grid'").isEmpty());

    change = true;
    // Now a column is added: the view is saved with it, the query runs again with two columns, and
    // the result page stays in front.
    f->GridPanel()->OnShowColumns();
    EXPECT_EQ(storedColumns("Estandard"), (QStringList {"Codigo", "Nombre"}));
    ASSERT_EQ(f->Grid()->Columns().count(), 2);
    EXPECT_EQ(f->Grid()->Columns().item(1)->FieldName().toLower(), "nombre");
    EXPECT_TRUE(f->ResultPageShown());
    EXPECT_EQ(rows("SELECT VarName FROM _ModulesUser WHERE VarName = 'Grid'"), QStringList {"Grid"});
    ReplaceService(&TfwServices::designSelector, previous, "designSelector");
    f->Free();
}

TEST_F(QueryFormTest, HelpTextAsTheUserReadsIt)
{
    // Written out in full, with its spacing and \r\n line ends, so that a change to the wording
    // shows up. The function and the help box are both compared with it.
    const QString expected
        = "Rellene las casillas de filtro con los datos que desea buscar. También puede usar algunos símbolos "
          "especiales o expresiones. A continuación se detallan los distintos formatos que se suelen utilizar:\r\n"
          "\r\n"
          " *casa  :\tTextos que contengan en cualquier parte de la frase la palabra \"casa\". \r\n"
          " 100  :\tNúmero 100.\r\n"
          " 1..100  :\tNúmero del número 1 al 100 ambos inclusive.\r\n"
          " ..100  :\tNúmero hasta el 100.\r\n"
          " 100..  :\tNúmero desde el 100.\r\n"
          " <>Facturado  :\tAlbaranes no Facturados\r\n"
          " <1000  :\tNumeros menores de 1000\r\n"
          " >1000  :\tNumeros mayores de 1000\r\n"
          "\r\n"
          "\r\n"
          "También puede combinar los distintos formatos:\r\n"
          "\r\n"
          " *hotel*|*posada*  :\tTextos que contengan en cualquier parte la palabra \"hotel\" o \"posada\"\r\n"
          " ..100|..200  :\tIncluye los registros que cuyo número sea menor o igual a 100 o  menor o igual a 200\r\n"
          " <1000&&>5000  :\tNúmeros mayores que 1000 y Superiores a 5000.\r\n"
          " Editado|Facturado  :\tAlbaranes Editados o Facturados.\r\n"
          " ...\r\n";
    EXPECT_EQ(TfwModuleQuery::FilterHelpText(), expected);
    QPointer<TkvQueryClientes> f = open();
    f->HelpButton()->click();
    ASSERT_EQ(m_boxes.messages.size(), 1);
    EXPECT_EQ(m_boxes.messages[0].text, expected);
    f->Free();
}

TEST_F(QueryFormTest, ModelListReturnsTheChosenNameInLookupMode)
{
    storeView("Pendientes", {"Codigo"}, {});
    storeView("Abiertos", {"Codigo"}, {});
    storeView("Cerrados", {"Codigo"}, {});
    // A row of another type under the same window; it must not turn up in the list of views.
    s_db->exec("INSERT INTO _Modules (ID, Name, Type) VALUES ('TkvQueryClientes', 'Informe', 3)");
    auto *list = static_cast<TfwModelList *>(CreateModule(QStringLiteral("TfwModelList")));
    list->ModuleClassName = "TkvQueryClientes";
    // A lower-case beginning of a name is enough to place the list on Cerrados.
    list->ViewName = "cer";
    list->Link()->SetMode("LOOKUP");
    // Lets the timer and the end of the test see whether the list still exists before they use it.
    QPointer<TfwModelList> guard(list);
    QString current;
    QObject testScope;
    // Queued first, because ShowModuleModal returns only after the list has closed; the timer
    // fires within its event loop and chooses the row. With testScope as context, the timer is
    // dropped if the test ends early.
    QTimer::singleShot(0, &testScope, [guard, &current] {
        if (!guard)
            return;
        current = guard->Store()->Name->AsString();
        guard->SelectRow();
    });
    ASSERT_EQ(list->ShowModuleModal(), mrOk);
    EXPECT_EQ(current, "Cerrados") << "positioned on the partial name";
    EXPECT_EQ(list->Link()->ResultValue.toString(), "Cerrados");
    EXPECT_EQ(list->ModuleCaption(), "Lista Vistas");
    // Stored as Pendientes, Abiertos, Cerrados, but listed by name.
    EXPECT_EQ(columnValues(list->Store()->DataSet(), "Name"), (QStringList {"Abiertos", "Cerrados", "Pendientes"}));
    if (guard)
        guard->Free();
}

// Closes "Diseñar Consulta" once it shows, after `script` ran on it.
[[nodiscard]] test::DeferredContext whenDesignShown(std::function<void(TfwModuleQueryDesign &)> script)
{
    // The context is the timer's receiver. The caller must keep the returned value until the
    // dialog has opened, since the timer does not fire once its receiver is gone.
    test::DeferredContext context = test::NewDeferredContext();
    // Fires once, in the first event loop that runs. The dialog has to be opened straight after
    // this call, or the timer finds no visible designer and the dialog stays open.
    QTimer::singleShot(0, context.get(), [script] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TfwModuleQueryDesign *>(w); d && d->isVisible()) {
                // The script runs before accept, so its changes are made while the dialog is open
                // and are handled when it closes.
                script(*d);
                d->accept();
            }
    });
    return context;
}

TEST_F(QueryFormTest, DesignDialogChangesAreStoredAndShownAsTheyRequire)
{
    storeView("Estandard", {"Codigo"}, {"Codigo"});
    // Adds Nombre to whichever part the dialog asks for and reports a change, so one selector
    // serves both halves of the test.
    TfwDesignSelector previous = ReplaceService(
        &TfwServices::designSelector,
        [](TfwDesignPart part, TfwCustomQueryMaker &maker) {
            if (part == TfwDesignPart::Columns)
                maker.Cols().Add("fx_clientes", "Nombre");
            else if (part == TfwDesignPart::Filters)
                maker.Filters().Add("fx_clientes", "Nombre");
            return true;
        },
        "designSelector");
    QPointer<TkvQueryClientes> f = open();
    const test::DeferredContext filtering
        = whenDesignShown([](TfwModuleQueryDesign &d) { d.FiltersButton()->click(); });
    menuItem(f, "Diseñar...")->trigger();
    EXPECT_EQ(filterTexts(f).size(), 2) << "the sheet shows the new filter";
    // A change of filters shows on the sheet and leaves the stored columns as they were.
    EXPECT_EQ(storedColumns("Estandard"), QStringList {"Codigo"});

    f->ExecuteButton()->click();
    ASSERT_TRUE(f->ResultPageShown());
    const test::DeferredContext choosingColumns
        = whenDesignShown([](TfwModuleQueryDesign &d) { d.ColumnsButton()->click(); });
    // Called with a result showing. New columns do not fit that result, so it is detached: the
    // grid loses its columns and selecting is switched off until the query runs again.
    f->DesignQuery();
    EXPECT_EQ(f->Grid()->Columns().count(), 0) << "the columns go with the detached result";
    EXPECT_FALSE(f->SelectButton()->isEnabled());
    EXPECT_EQ(storedColumns("Estandard"), (QStringList {"Codigo", "Nombre"}));
    ReplaceService(&TfwServices::designSelector, previous, "designSelector");
    f->Free();
}

TEST_F(QueryFormTest, MoreFiltersRebuildsTheSheetStoresTheViewAndKeepsTheNode)
{
    storeView("Estandard", {"Codigo"}, {"Codigo"});
    int runs = 0;
    TfwDesignSelector previous = ReplaceService(
        &TfwServices::designSelector,
        [&runs](TfwDesignPart part, TfwCustomQueryMaker &maker) {
            EXPECT_EQ(part, TfwDesignPart::Filters);
            // The first call reports no change and the second adds a filter, so both outcomes are
            // met on one window.
            if (++runs == 1)
                return false;
            maker.Filters().Add("fx_clientes", "Nombre");
            return true;
        },
        "designSelector");
    QPointer<TkvQueryClientes> f = open();
    TfwDataSheetNode *more = f->Sheet()->NodeByName("AGREGARMASFILTROS");
    ASSERT_TRUE(more);
    f->Sheet()->SelectNode(filterNode(f, 0));
    // Remembered to check that the same node is selected after the sheet has been built anew.
    const int node = f->Sheet()->GetSelectedItem();
    more->OnButtonClick(more);
    EXPECT_EQ(filterTexts(f).size(), 1) << "no change: nothing rebuilt";
    // Looked up again, because a pointer to a node does not have to outlive a rebuild of the
    // sheet.
    more = f->Sheet()->NodeByName("AGREGARMASFILTROS");
    more->OnButtonClick(more);
    EXPECT_EQ(filterTexts(f).size(), 2);
    EXPECT_EQ(f->Sheet()->GetSelectedItem(), node);
    // Reads the view from the database, so the new filter is known to be stored and not merely
    // shown.
    TfwQueryMaker stored {CurrentCompany};
    TfwQueryViews(m_conn.get(), "TkvQueryClientes", &stored).ReadView("Estandard");
    EXPECT_EQ(stored.Filters().Count(), 2);
    ReplaceService(&TfwServices::designSelector, previous, "designSelector");
    f->Free();
}

TEST_F(QueryFormTest, ClearButtonEmptiesTheFiltersAndRefreshReadsAgain)
{
    storeView("Estandard", {"Codigo", "Nombre"}, {"Codigo", "Nombre"});
    QPointer<TkvQueryClientes> f = open();
    filterNode(f, 0)->SetText("C02");
    f->ExecuteButton()->click();
    // The pointer is kept through the refresh: the same query object must give the new name after
    // its rows are read again.
    TfwQuery *query = f->RunMaker()->QueryData();
    ASSERT_EQ(columnValues(query, "Nombre"), QStringList {"Dos"});
    s_db->exec("UPDATE fx_clientes SET Nombre = 'Dos bis' WHERE Codigo = 'C02'");
    f->ExecuteCommand(4);
    EXPECT_EQ(columnValues(query, "Nombre"), QStringList {"Dos bis"});
    // Puts the shared customer back as it was, for the tests that follow.
    s_db->exec("UPDATE fx_clientes SET Nombre = 'Dos' WHERE Codigo = 'C02'");

    f->BackButton()->click();
    f->UserButton()->click();
    EXPECT_EQ(filterTexts(f), (QStringList {"", ""}));
    EXPECT_FALSE(f->ResultPageShown());
    f->Free();
}

TEST_F(QueryFormTest, AStoredLayoutOfOneColumnMeansOneColumnPerField)
{
    storeView("Estandard", {"Codigo", "Nombre"}, {"Codigo"});
    QPointer<TkvQueryClientes> f = open();
    f->ExecuteButton()->click();
    ASSERT_EQ(f->Grid()->Columns().count(), 2);
    // Cuts the grid to one column and takes the layout text from it, so the text has the form the
    // window itself writes.
    f->Grid()->Columns().removeAt(1);
    f->Grid()->LayoutChanged();
    const QString oneColumn = f->GridPanel()->LayoutText();
    f->Free();
    settle();
    // Removes any layout row present by now, so that the one-column text written next is the one
    // the new window finds.
    s_db->exec("DELETE FROM _ModulesUser WHERE VarName = 'Grid'");
    TfwModuleUserStore user(s_session, "TkvQueryClientes", CurrentUserId);
    user.WriteObjectText("Grid", oneColumn);

    f = open();
    f->ExecuteButton()->click();
    // The view has two fields, and both get a column in spite of the stored layout with one.
    EXPECT_EQ(f->Grid()->Columns().count(), 2);
    f->Free();
}

} // namespace
