/*
 * Drives the windows that design a module's saved views, together with the menus and sheet nodes
 * that offer those views, against a real database. Name prompts, column selectors and message
 * boxes are replaced by scripted ones, so button handlers run without a user. SetUp stores three
 * views, each with one column that carries the view's own name, so a test can tell whose design
 * was copied or changed. Results are read back from the tables and not only from the list on
 * screen.
 */
#include "framework/forms/queries/fwModuleQueryDesign.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"
#include "framework/util/fwServices.h"

using namespace talvo;

namespace {

// Module ID the views are stored under; rows with another ID appear in some tests to prove they
// are left alone.
const QString kModule = QStringLiteral("TkvVistas");

// Answers the name dialog from a queue and records its captions and presets.
struct ScriptedNames {
    ScriptedNames()
    {
        // ReplaceService hands back the service it replaces, which the destructor puts back. The
        // lambda captures this, so the object has to stay where it was built while it is
        // installed.
        m_previous = ReplaceService(
            &TfwServices::viewNamePrompt,
            [this](const QString &caption, const QString &preset) {
                asked << caption + "|" + preset;
                // An exhausted queue gives no name at all, which differs from giving an empty one.
                if (answers.isEmpty())
                    return std::optional<QString>();
                return std::optional<QString>(answers.takeFirst());
            },
            "viewNamePrompt");
    }
    ~ScriptedNames() { ReplaceService(&TfwServices::viewNamePrompt, m_previous, "viewNamePrompt"); }
    QStringList answers;
    QStringList asked;
    TfwViewNamePrompt m_previous;
};

// The selectors: each run adds a column, a filter or an order item.
struct ScriptedSelectors {
    ScriptedSelectors()
    {
        m_previous = ReplaceService(
            &TfwServices::designSelector,
            [this](TfwDesignPart part, TfwCustomQueryMaker &maker) {
                // Recorded before the change check, so a run that changes nothing still counts in
                // runs.
                runs << int(part);
                if (!change)
                    return false;
                if (part == TfwDesignPart::Columns)
                    maker.Cols().Add("Clientes", "Nuevo");
                else if (part == TfwDesignPart::Filters)
                    maker.Filters().Add("Clientes", "Nuevo");
                else
                    maker.Order().Add("Clientes", "Nuevo");
                // The result tells the caller whether the maker was altered; the flags of the
                // design windows depend on it.
                return true;
            },
            "designSelector");
    }
    ~ScriptedSelectors() { ReplaceService(&TfwServices::designSelector, m_previous, "designSelector"); }
    bool change = true;
    QList<int> runs;
    TfwDesignSelector m_previous;
};

class ViewDesignTest : public test::FormsDatabaseTest<ViewDesignTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("fwforms_viewdesign")); }
    void SetUp() override
    {
        // The session must point at the test database before the connection below is made and
        // opened.
        test::PointSessionAt(*s_db);
        s_db->exec("DELETE FROM _Modules; DELETE FROM _ModulesUser");
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        // The views object keeps working on m_design: SaveView stores whatever that maker holds at
        // the time.
        m_views = std::make_unique<TfwQueryViews>(m_conn.get(), kModule, &m_design, TfwQueryViewStyle::Find());
        for (const char *name : {"Abiertos", "Cerrados", "Pendientes"}) {
            // Cleared on each round, otherwise the second view would also hold the first one's
            // column.
            m_design.Cols().Clear();
            m_design.Cols().Add("Clientes", name);
            m_views->SaveView(name);
        }
        // Leaves the shared design without columns, so nothing from the last saved view leaks into
        // a test.
        m_design.Cols().Clear();
    }
    void TearDown() override
    {
        // The views were given a raw pointer to the connection, so they go first.
        m_views.reset();
        m_conn.reset();
    }
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    static QStringList listed(TfwModuleViewDesign &d)
    {
        QStringList out;
        for (int i = 0; i < d.ListBox()->count(); ++i)
            out << d.ListBox()->item(i)->text();
        return out;
    }
    QStringList columnsOf(const QString &view)
    {
        // Reads the view into a fresh maker through a separate views object, so the answer comes
        // from what is stored and not from what m_design happens to hold.
        TfwQueryMaker maker {CurrentCompany};
        TfwQueryViews(m_conn.get(), kModule, &maker).ReadView(view);
        QStringList out;
        for (const auto &c : maker.Cols())
            out << c->FieldName;
        return out;
    }
    std::unique_ptr<TfwModuleViewDesign> designer(const QString &active)
    {
        auto d = std::make_unique<TfwModuleViewDesign>(m_views.get());
        // ActiveView has to be set before FillList, which selects the entry of that name. Execute
        // is not called, so the tests can press buttons without a modal loop.
        d->ActiveView = active;
        d->FillList();
        return d;
    }

    test::SessionGuard m_guard;
    TfwScriptedMessages m_boxes;
    ScriptedNames m_names;
    // Declared before m_views, which holds a pointer to it; members are destroyed in reverse
    // order, so the maker outlives its user.
    TfwQueryMaker m_design {CurrentCompany};
    std::unique_ptr<TfwConnection> m_conn;
    std::unique_ptr<TfwQueryViews> m_views;
};

TEST_F(ViewDesignTest, ListsTheWindowsViewsByNameAndSelectsTheActiveOneExactly)
{
    // One row has this module's ID but another type, the other has another module's ID; neither
    // may show up in the list.
    s_db->exec("INSERT INTO _Modules (ID, Name, Type) VALUES ('TkvVistas', 'Informe', 3), ('TkvOtro', 'B', 2)");
    EXPECT_EQ(listed(*designer("Cerrados")), (QStringList {"Abiertos", "Cerrados", "Pendientes"}));
    EXPECT_EQ(designer("Cerrados")->SelectedName(), "Cerrados");
    EXPECT_EQ(designer("cerrados")->SelectedName(), "") << "the comparison is exact";

    auto d = std::make_unique<TfwModuleViewDesign>(m_views.get());
    d->ActiveView = "Pendientes";
    // Execute blocks until the window closes, so the click is queued first and runs once its event
    // loop starts.
    QTimer::singleShot(0, d.get(), [&d] { d->CloseButton()->click(); });
    EXPECT_TRUE(d->Execute());
    EXPECT_EQ(d->SelectedName(), "Pendientes");
    EXPECT_EQ(d->windowTitle(), "Diseñar Vistas");
}

TEST_F(ViewDesignTest, NewAndRenameRefuseNamesTakenAlsoTheSameName)
{
    auto d = designer("Abiertos");
    // Each case must end in the same refusal and leave the list as it was.
    struct Case {
        const char *label;
        bool rename;
        QString answer;
    };
    // The first case differs from the stored Cerrados only in its capital letter, so the check for
    // taken names ignores case, unlike the exact match that selects the active view.
    const Case cases[] = {
        {"new view named like another", false, "cerrados"},
        {"rename to another view's name", true, "Pendientes"},
        {"rename to its own name", true, "Abiertos"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The boxes pile up in one list, so it is emptied to let each case count its own single
        // message.
        m_boxes.messages.clear();
        m_names.answers = {c.answer};
        if (c.rename)
            d->btnRenameClick();
        else
            d->btnNewViewClick();
        ASSERT_EQ(m_boxes.messages.size(), 1);
        EXPECT_EQ(m_boxes.messages[0].text, "Ya existe otra vista con este nombre");
        EXPECT_EQ(listed(*d), (QStringList {"Abiertos", "Cerrados", "Pendientes"}));
    }
    // A new view is asked for with an empty preset, a rename with the current name. The name is
    // asked for once per case: a refusal does not open the prompt again.
    EXPECT_EQ(m_names.asked,
        (QStringList {"Nueva Vista|", "Cambiar Nombre de la Vista|Abiertos", "Cambiar Nombre de la Vista|Abiertos"}));
    EXPECT_EQ(m_views->ViewNames(), (QStringList {"Abiertos", "Cerrados", "Pendientes"}));
}

TEST_F(ViewDesignTest, NewCopiesTheSelectedViewAndRenameKeepsTheUsersRowsUnderTheOldName)
{
    // A user's own row for the view, there to show what a rename does to it.
    s_db->exec(
        "INSERT INTO _ModulesUser (ID, Usr, VarName, V_Object) VALUES ('TkvVistas', 1, 'UserData.Cerrados', 'x')");
    auto d = designer("Cerrados");
    m_names.answers = {"Zeta"};
    d->btnNewViewClick();
    EXPECT_EQ(listed(*d), (QStringList {"Abiertos", "Cerrados", "Pendientes", "Zeta"}));
    EXPECT_EQ(d->SelectedName(), "Zeta");
    // Zeta holds the column named Cerrados, which proves that the selected view was copied and not
    // an empty design.
    EXPECT_EQ(columnsOf("Zeta"), QStringList {"Cerrados"});

    // Row 1 is Cerrados; the selection had moved to the new view.
    d->ListBox()->setCurrentRow(1);
    m_names.answers = {"Archivados"};
    d->btnRenameClick();
    EXPECT_EQ(listed(*d), (QStringList {"Abiertos", "Archivados", "Pendientes", "Zeta"}));
    EXPECT_EQ(columnsOf("Archivados"), QStringList {"Cerrados"});
    // The design moved to the new name but the user's row did not: its VarName still ends in the
    // old one.
    EXPECT_EQ(rows("SELECT VarName FROM _ModulesUser"), QStringList {"UserData.Cerrados"});
    EXPECT_TRUE(m_boxes.messages.isEmpty());
}

TEST_F(ViewDesignTest, DeleteRemovesTheDesignAndEveryUsersRowsOfThatViewOnly)
{
    // The first three rows belong to Pendientes for three different users and must go. The other
    // three must stay: another view's row, a row tied to no view, and a row of the same name under
    // another module.
    s_db->exec("INSERT INTO _ModulesUser (ID, Usr, VarName, V_Object) VALUES"
               " ('TkvVistas', 1, 'Grid.Pendientes', 'x'), ('TkvVistas', 2, 'UserData.Pendientes', 'x'),"
               " ('TkvVistas', 3, 'Grid.Pendientes', 'x'), ('TkvVistas', 1, 'UserData.Abiertos', 'x'),"
               " ('TkvVistas', 1, 'ActiveModel', 'x'), ('TkvOtro', 1, 'Grid.Pendientes', 'x')");
    auto d = designer("Pendientes");

    // Answering No first shows that the question alone removes nothing.
    m_boxes.answer(TfwScriptedMessages::result(mrNo));
    d->btnDeleteClick();
    EXPECT_EQ(listed(*d).size(), 3);
    ASSERT_EQ(m_boxes.messages.size(), 1);
    EXPECT_EQ(m_boxes.messages[0].text, "¿Esta seguro que desea borrar la Vista: Pendientes?");

    m_boxes.answer(TfwScriptedMessages::result(mrYes));
    d->btnDeleteClick();
    EXPECT_EQ(listed(*d), (QStringList {"Abiertos", "Cerrados"}));
    EXPECT_EQ(d->SelectedName(), "Cerrados") << "the last entry went: the new last is selected";
    EXPECT_EQ(m_views->ViewNames(), (QStringList {"Abiertos", "Cerrados"}));
    EXPECT_EQ(rows("SELECT ID || '/' || VarName FROM _ModulesUser ORDER BY 1"),
        (QStringList {"TkvOtro/Grid.Pendientes", "TkvVistas/ActiveModel", "TkvVistas/UserData.Abiertos"}));

    // Deleting row 0, Abiertos, moves Cerrados up into its place, and the selection stays on that
    // row.
    d->ListBox()->setCurrentRow(0);
    m_boxes.answer(TfwScriptedMessages::result(mrYes));
    d->btnDeleteClick();
    EXPECT_EQ(d->SelectedName(), "Cerrados") << "the entry at the same place";
}

TEST_F(ViewDesignTest, DesignButtonsNeedASelectionAndOnlyColumnsSetTheFlag)
{
    ScriptedSelectors selectors;
    auto d = designer("");
    // With no view selected the handler stops at the message, and the empty runs list proves the
    // selector was not opened.
    d->btnColumnsClick();
    ASSERT_EQ(m_boxes.messages.size(), 1);
    EXPECT_EQ(m_boxes.messages[0].text, "Seleccione la vista a Modificar");
    EXPECT_TRUE(selectors.runs.isEmpty());

    d->ListBox()->setCurrentRow(0);
    // The selector reports a change in both runs, so the flag stays false because of the part
    // edited and not for lack of a change.
    d->btnFiltersClick();
    d->btnOrderByClick();
    EXPECT_FALSE(d->ColumnsChanged) << "filters and order leave the flag alone";
    selectors.change = false;
    d->btnColumnsClick();
    EXPECT_FALSE(d->ColumnsChanged) << "no change reported";
    EXPECT_EQ(columnsOf("Abiertos"), QStringList {"Abiertos"});
    selectors.change = true;
    d->btnColumnsClick();
    EXPECT_TRUE(d->ColumnsChanged);
    // The new column is already in the database after the click, with no separate save, and only
    // in the selected view.
    EXPECT_EQ(columnsOf("Abiertos"), (QStringList {"Abiertos", "Nuevo"}));
    EXPECT_EQ(columnsOf("Cerrados"), QStringList {"Cerrados"});
    // Filters, order, then columns twice: the run that changed nothing is listed, the click
    // without a selection is not.
    EXPECT_EQ(selectors.runs, (QList<int> {1, 2, 0, 0}));
}

TEST_F(ViewDesignTest, QueryDesignFlagsTellWhatChanged)
{
    ScriptedSelectors selectors;
    TfwModuleQueryDesign d(&m_design);
    EXPECT_EQ(d.windowTitle(), "Diseñar Consulta");
    EXPECT_EQ(d.FiltersButton()->toolTip(), "Permite Seleccionar que campos deseamos filtrar.");
    EXPECT_EQ(d.ColumnsButton()->toolTip(), "Permite Seleccionar los Campos que aparecen en la vista.");
    EXPECT_EQ(d.OrderButton()->toolTip(), "Permite Seleccionar el orden en que aparecen los datos.");
    // Queued before Execute for the same reason as above. The filter run reports a change and the
    // column run does not, so only one flag may be set.
    QTimer::singleShot(0, &d, [&] {
        d.FiltersButton()->click();
        selectors.change = false;
        d.ColumnsButton()->click();
        d.CloseButton()->click();
    });
    EXPECT_TRUE(d.Execute());
    EXPECT_TRUE(d.FiltersChanged);
    EXPECT_FALSE(d.ColumnsChanged);
    EXPECT_FALSE(d.OrderChanged);
    // The filter landed in the maker passed to the constructor: the window edits the caller's
    // design directly and not a copy.
    EXPECT_EQ(m_design.Filters().Count(), 1);
}

TEST_F(ViewDesignTest, ViewsMenusInTheirOrderAndTheDesignItemFollowsTheRight)
{
    QWidget parent;
    int runs = 0;
    TfwViewMenuCommands commands;
    commands.SaveViewAs = [&runs] { ++runs; };
    // The right to design only enables or disables the first item; the texts and the other
    // commands must be the same in both passes.
    for (bool may : {true, false}) {
        QMenu *menu = CreateViewsMenu(&parent, may, commands);
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << (a->isSeparator() ? "-" : a->text());
        EXPECT_EQ(texts,
            (QStringList {"Diseñar...", "-", "&Nueva...", "&Guardar Como...", "&Eliminar...", "-", "Importar...",
                "Exportar...", "-", "Propiedades"}));
        EXPECT_EQ(menu->actions()[0]->isEnabled(), may);
        menu->actions()[3]->trigger();
        menu->actions()[2]->trigger(); // no command set: nothing
    }
    // Saving under a name ran once per pass, so it works without the design right too.
    EXPECT_EQ(runs, 2);

    QMenu choice;
    QString chosen;
    // The active name is given in lower case and still ticks Cerrados. The false argument is the
    // design right, so the last item is there but disabled, and its command can be null.
    FillViewChoiceMenu(
        &choice, {"Abiertos", "Cerrados"}, "cerrados", false, [&](const QString &n) { chosen = n; }, nullptr);
    // Two views, one entry between, and the design item at index 3.
    ASSERT_EQ(choice.actions().size(), 4);
    EXPECT_FALSE(choice.actions()[0]->isChecked());
    EXPECT_TRUE(choice.actions()[1]->isChecked());
    EXPECT_EQ(choice.actions()[3]->text(), "Diseñar");
    EXPECT_FALSE(choice.actions()[3]->isEnabled());
    choice.actions()[0]->trigger();
    EXPECT_EQ(chosen, "Abiertos");
}

TEST_F(ViewDesignTest, ViewNodeSwitchesOnlyOnTheUsersChange)
{
    TfwDataSheet sheet;
    QMenu menu;
    QStringList switched;
    // Giving the node its first value must not call the callback, or opening a window would
    // already switch its view.
    TfwDataSheetNode *node = AddViewNode(&sheet, "Abiertos", &menu, [&](const QString &n) { switched << n; });
    EXPECT_EQ(node->Name(), "Vista");
    EXPECT_EQ(node->GetCaption(), "Vista");
    EXPECT_EQ(node->GetValue().toString(), "Abiertos");
    EXPECT_EQ(node->LookupClass, "TluVistasQuery");
    EXPECT_EQ(node->PopupMenu, &menu);
    EXPECT_TRUE(switched.isEmpty());
    node->SetText("Cerrados");
    EXPECT_EQ(switched, QStringList {"Cerrados"});

    // The extra node lives inside the group named Filtros, so without that group nothing is added
    // and the result is null.
    EXPECT_EQ(AddMoreFiltersNode(&sheet, [] {}), nullptr) << "no filter group yet";
    TfwDataSheetNode *group = sheet.AddNode("Filtros", "Filtros", ntGroup);
    int clicks = 0;
    TfwDataSheetNode *more = AddMoreFiltersNode(&sheet, [&clicks] { ++clicks; });
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->Parent(), group);
    EXPECT_EQ(more->Name(), "AGREGARMASFILTROS");
    EXPECT_EQ(more->GetCaption(), "[Más Filtros...]");
    EXPECT_EQ(more->ValueType(), ntButtonText);
    more->OnButtonClick(more);
    EXPECT_EQ(clicks, 1);
}

} // namespace
