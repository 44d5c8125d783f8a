/*
 * Checks a query window whose result can be edited: a pending edit has to be settled before the
 * window goes back to its filters, closes or switches view. The result is a memory table, so a
 * test can put a row into edit state and inspect the table afterwards. Message boxes are scripted:
 * an answer is queued before the call that raises the question, and the box is recorded for
 * checking. Further tests cover a stored grid layout, the help box and the right to design views.
 */
#include "framework/forms/queries/fwModuleQueryBrowse.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMenu>
#include <QSqlQuery>
#include <QPushButton>
#include <QStackedWidget>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/util/fwServices.h"
#include "platform/dataset/core/MemTable.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/framework/forms/ui/FormsDatabaseTest.h"

using namespace talvo;
using dataset::DataSetState;
using talvo::test::settle;

namespace {

// Tariffs edited row by row: three rows in memory.
class TkvBrowseTest : public TfwModuleQueryBrowse {
public:
    using TfwModuleQueryBrowse::TfwModuleQueryBrowse;
    // Fills the table once per window. Rows posted in one run are therefore still there in the
    // next, which the test of the Yes answer relies on.
    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Revisión de Tarifas"));
        table = new dataset::MemTable(this);
        table->addFieldDef(QStringLiteral("Codigo"), dataset::FieldType::Integer);
        table->addFieldDef(QStringLiteral("Precio"), dataset::FieldType::String, 20);
        table->addFieldDef(QStringLiteral("Nota"), dataset::FieldType::String, 20);
        table->CreateTable();
        for (int i = 1; i <= 3; ++i) {
            table->Append();
            table->FieldByName(QStringLiteral("Codigo"))->setValue(i);
            table->FieldByName(QStringLiteral("Precio"))->setValue(QStringLiteral("%1,00").arg(i));
            table->Post();
        }
        // Nota is left out on purpose of the default columns, so a layout made of Nota can be told
        // from the defaults.
        SetDefaultColumns(QStringLiteral("Codigo;Precio"));
        resize(700, 500);
    }
    // Hands over the same table on each run, rewound to its first row, which is the one edit and
    // price then work on.
    void BuildQuery() override
    {
        table->First();
        SetResultDataSet(table);
    }
    // Does not post: the row stays in edit state, and that is the pending change the window has to
    // ask about.
    void edit(const QString &price)
    {
        table->Edit();
        table->FieldByName(QStringLiteral("Precio"))->setValue(price);
    }
    QString price() const { return table->FieldByName(QStringLiteral("Precio"))->AsString(); }
    dataset::MemTable *table = nullptr;
};

class QueryBrowseTest : public test::FormsDatabaseTest<QueryBrowseTest> {
protected:
    // The class must be registered before OpenModule can create the window by name. The database
    // is opened once and shared by the tests of the suite, so rows stored by one test can be met
    // by another.
    static void SetUpTestSuite()
    {
        RegisterModuleClass<TkvBrowseTest>(QStringLiteral("TkvBrowseTest"));
        OpenDatabase(QStringLiteral("fwforms_qbrowse"));
    }
    void SetUp() override
    {
        // Views are stored through the program's session connection.
        test::PointSessionAt(*s_db);
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        // The global borrows the pointer and m_conn owns the connection. TearDown therefore closes
        // the main window first, then clears the global, and destroys the connection last.
        SessionConnection = m_conn.get();
        OpenMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        settle();
        CloseMainWindow();
        SessionConnection = nullptr;
        m_conn.reset();
    }
    // Declared before m_conn and boxes, so it is destroyed after them.
    test::SessionGuard m_guard;
    std::unique_ptr<TfwConnection> m_conn;
    // Returns the window with its result showing and the table on its first row. The cast holds
    // because the name was registered with this very class.
    TkvBrowseTest *openWithResult()
    {
        auto *f = static_cast<TkvBrowseTest *>(OpenModule(QStringLiteral("TkvBrowseTest")));
        settle();
        f->ExecuteButton()->click();
        settle();
        return f;
    }
    TfwScriptedMessages boxes;
};

const QString kBrowsePendingQuestion = QStringLiteral("¿Desea guardar los cambios pendientes?");

} // namespace

TEST_F(QueryBrowseTest, BackWithAPendingEditAsksAndFollowsTheAnswer)
{
    // A QPointer turns null when the window is destroyed, so a test can tell a closed window from
    // an open one.
    QPointer<TkvBrowseTest> f = openWithResult();
    ASSERT_TRUE(f->ResultShown());
    EXPECT_TRUE(f->Grid()->isVisibleTo(f));
    EXPECT_FALSE(f->ExecuteButton()->isEnabled());
    EXPECT_TRUE(f->BackButton()->isEnabled());

    // Cancel: the result stays, and so does the edit.
    f->edit(QStringLiteral("9,99"));
    // Queued before the click, since the box is answered while the click is being handled.
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    f->BackButton()->click();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, kBrowsePendingQuestion);
    EXPECT_EQ(boxes.messages[0].caption, QStringLiteral("Revisión de Tarifas"));
    EXPECT_EQ(boxes.messages[0].buttons, MsgButtons({mbYes, mbNo, mbCancel}));
    EXPECT_TRUE(f->ResultShown());
    EXPECT_EQ(f->table->State(), DataSetState::Edit);
    EXPECT_EQ(f->GridSource()->dataSet(), f->table);

    // No: the edit is dropped and the filters show.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    f->BackButton()->click();
    EXPECT_EQ(boxes.messages.size(), 2);
    EXPECT_FALSE(f->ResultShown());
    // Browse state and the first price, 1,00, show that the edit was cancelled and not posted. The
    // grid source has let go of the table as well.
    EXPECT_EQ(f->table->State(), DataSetState::Browse);
    EXPECT_EQ(f->price(), QStringLiteral("1,00"));
    EXPECT_EQ(f->GridSource()->dataSet(), nullptr);
    EXPECT_TRUE(f->ExecuteButton()->isEnabled());
    EXPECT_FALSE(f->BackButton()->isEnabled());

    // Yes: the edit is posted.
    f->ExecuteButton()->click();
    f->edit(QStringLiteral("7,50"));
    boxes.answer(TfwScriptedMessages::result(mrYes));
    f->BackButton()->click();
    EXPECT_EQ(boxes.messages.size(), 3);
    EXPECT_FALSE(f->ResultShown());
    EXPECT_EQ(f->table->State(), DataSetState::Browse);
    // Rewinds so that price reads the edited first row, wherever the table stood after the post.
    f->table->First();
    EXPECT_EQ(f->price(), QStringLiteral("7,50"));

    // Nothing pending: no question.
    f->ExecuteButton()->click();
    f->BackButton()->click();
    // The list of messages grows through the whole test, so an unchanged 3 means that no question
    // was asked.
    EXPECT_EQ(boxes.messages.size(), 3);
}

TEST_F(QueryBrowseTest, ClosingAsksFirstYesPostsAndCancelKeepsTheWindow)
{
    QPointer<TkvBrowseTest> f = openWithResult();
    f->edit(QStringLiteral("5,55"));
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    // False tells the caller that closing was refused; the window and its edit must both survive.
    EXPECT_FALSE(f->CloseModule());
    settle();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->table->State(), DataSetState::Edit);

    QPointer<dataset::MemTable> table = f->table;
    QString posted;
    // The table is created with the window as its parent and cannot be read once the window is
    // gone. The posted price is therefore caught at the moment of the post.
    table->setEvent(dataset::DataSetEvent::AfterPost,
        [&posted](dataset::DataSet &ds) { posted = ds.FieldByName(QStringLiteral("Precio"))->AsString(); });
    boxes.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_TRUE(f->CloseModule());
    settle();
    EXPECT_FALSE(f);
    EXPECT_EQ(boxes.messages.size(), 2);
    EXPECT_EQ(posted, QStringLiteral("5,55"));
}

TEST_F(QueryBrowseTest, SwitchingTheViewWithAPendingEditCanBeRefused)
{
    QPointer<TkvBrowseTest> f = openWithResult();
    const QString before = f->ActiveView();
    f->edit(QStringLiteral("3,30"));
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    // A refused switch is reported by an exception, so a caller cannot carry on as if the new view
    // were active. View and edit stay as they were.
    EXPECT_ANY_THROW(f->ChangeView(QStringLiteral("Otra")));
    EXPECT_EQ(f->ActiveView(), before);
    EXPECT_EQ(f->table->State(), DataSetState::Edit);

    // With No the edit is dropped and the switch goes through; the old result no longer feeds the
    // grid.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    f->ChangeView(QStringLiteral("Otra"));
    EXPECT_EQ(f->ActiveView(), QStringLiteral("Otra"));
    EXPECT_EQ(f->GridSource()->dataSet(), nullptr);
    EXPECT_EQ(f->table->State(), DataSetState::Browse);
}

TEST_F(QueryBrowseTest, AStoredLayoutOfOneColumnGivesTheDefaultColumns)
{
    {
        QPointer<TkvBrowseTest> f = openWithResult();
        // Makes a layout whose single column is not among the defaults, then stores it under the
        // name the window reads for its grid.
        ApplyDefaultColumns(QStringLiteral("Nota"), f->Grid());
        f->WriteObjectText(QStringLiteral("Grid"), f->GridPanel()->LayoutText());
        f->BackButton()->click();
        f->Free();
        settle();
    }
    // The second window finds the stored layout but does not follow it: one column alone counts as
    // no layout, and Codigo and Precio appear.
    QPointer<TkvBrowseTest> f = openWithResult();
    QStringList shown;
    for (int i = 0; i < f->Grid()->ColumnCount(); ++i)
        shown << f->Grid()->ColumnAt(i)->FieldName();
    EXPECT_EQ(shown, QStringList({QStringLiteral("Codigo"), QStringLiteral("Precio")}));
}

TEST_F(QueryBrowseTest, HelpShowsTheFilterExamples)
{
    QPointer<TkvBrowseTest> f = static_cast<TkvBrowseTest *>(OpenModule(QStringLiteral("TkvBrowseTest")));
    settle();
    f->HelpButton()->click();
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].type, mtInformation);
    // The expected text comes from the function itself, so this checks that the button shows it,
    // not how it is worded.
    EXPECT_EQ(boxes.messages[0].text, TfwModuleQuery::FilterHelpText());
}

TEST_F(QueryBrowseTest, NewViewWithoutTheDesignRightIsRefusedAndCreatesNothing)
{
    // Emptied first, because the count of stored views must be 0 further down.
    s_db->exec("DELETE FROM _Modules; DELETE FROM _ModulesUser");
    CurrentUserRights().mayDesign = false;
    int asked = 0;
    // The prompt would supply a name if it were reached, so a count of 0 proves that the right is
    // checked before the user is asked. The lambda holds a reference to a local, hence the old
    // prompt is put back before the test ends.
    const TfwViewNamePrompt previous = ReplaceService(
        &TfwServices::viewNamePrompt,
        [&asked](const QString &, const QString &) {
            ++asked;
            return std::optional<QString>(QStringLiteral("Mia"));
        },
        "viewNamePrompt");
    QPointer<TkvBrowseTest> f = static_cast<TkvBrowseTest *>(OpenModule(QStringLiteral("TkvBrowseTest")));
    settle();
    for (QAction *a : f->ViewsMenu()->actions())
        if (a->text() == QStringLiteral("&Nueva..."))
            a->trigger();
    // The direct call must throw. Between it and the menu command exactly one box is expected.
    EXPECT_ANY_THROW(f->DesignQuery());
    ReplaceService(&TfwServices::viewNamePrompt, previous, "viewNamePrompt");
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages[0].text, QStringLiteral("No tiene permisos para realizar esta acción."));
    EXPECT_EQ(asked, 0);
    QSqlQuery q(s_db->connection());
    q.exec(QStringLiteral("SELECT count(*) FROM _Modules"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);

    CurrentUserRights().mayDesign = true;
    QStringList captions;
    const TfwViewNamePrompt again = ReplaceService(
        &TfwServices::viewNamePrompt,
        [&captions](const QString &caption, const QString &preset) {
            // Joins caption and preset so that one comparison covers both. The preset offered is
            // the name of the active view, Estandard.
            captions << caption + u'|' + preset;
            return std::optional<QString>(QStringLiteral("Copia"));
        },
        "viewNamePrompt");
    f->SaveViewAs();
    ReplaceService(&TfwServices::viewNamePrompt, again, "viewNamePrompt");
    EXPECT_EQ(captions, QStringList({QStringLiteral("Guardar Vista como|Estandard")}));
    // Saving under a new name also makes that view the active one.
    EXPECT_EQ(f->ActiveView(), QStringLiteral("Copia"));
}
