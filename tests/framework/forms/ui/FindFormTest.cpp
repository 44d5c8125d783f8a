/*
 * Checks the find window from the outside, against a real table of 1500 rows that is refilled
 * before each test. A small test module supplies the columns, filters and query, and counts its
 * searches and accepted rows, so a test can tell whether something ran as well as what it
 * returned. A test creates the window, sets a link key, preset filters or a defaults file if it
 * needs them, and then shows it; those settings must come before showing because the window acts
 * on them while it opens. Stored views and user values are read back through a separate database
 * handle, so the checks see what reached the tables.
 */
#include "framework/forms/queries/fwFindForm.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/data/fwBookmarkList.h"
#include "framework/forms/store/fwModulesXMLCodec.h"
#include "framework/forms/store/fwQueryViews.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwException.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/sql/SqlDataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

using namespace talvo;
using talvo::test::settle;

namespace {

// fx_buscar: B0001..B1500; rows 1..1000 are "Casa Grande n", the rest "Mesa n",
// row 1500 carries quotes, comment marks and brackets.
class TdcFxBuscar : public TfwDataComponent {
public:
    using TfwDataComponent::TfwDataComponent;

protected:
    void GetParams(TfwDCParams &p) override
    {
        p.TableName = QStringLiteral("fx_buscar");
        p.PrimaryKeyFields = QStringLiteral("Codigo");
        // The table has no company column, so the component must not treat its rows as split by
        // company.
        p.PerCompany = false;
        Customizable = false;
    }
    void DefineFields() override
    {
        AddStringField(QStringLiteral("Codigo"));
        AddStringField(QStringLiteral("Nombre"));
        AddIntegerField(QStringLiteral("Numero"));
    }
};

const QString kFindTable = QStringLiteral("fx_buscar");

// Counts its own work: BuildQuery raises searches and AcceptRow raises accepted. Tests compare
// these counters to prove that a key press or a click did, or did not, start a search.
class TkvFxBuscar : public TfwModuleFind {
public:
    using TfwModuleFind::TfwModuleFind;
    // Static because CreateModule builds the window from a class name and leaves no place to pass
    // a connection. SetUp assigns it before a window exists, and mfOnCreate reads it.
    static inline TfwConnection *connection = nullptr;
    int searches = 0;
    int accepted = 0;

    void mfOnCreate() override
    {
        SetModuleCaption(QStringLiteral("Buscar Pruebas"));
        auto *dc = TfwDataComponent::Create<TdcFxBuscar>(this, QString(), connection, SessionContext());
        // The same component feeds both makers: RunMaker builds the query that is executed, while
        // DesignMaker holds the columns and filters of the view.
        RunMaker()->Sources().Add(dc);
        RunMaker()->SetConnection(connection);
        RunMaker()->KeyCols().AssignKeyFields(dc);
        DesignMaker()->Sources().Add(dc);
        AddSelectMenu();
        resize(700, 500);
    }
    void DefineStandardView() override
    {
        DesignMaker()->Cols().Add(kFindTable, QStringLiteral("Codigo"));
        DesignMaker()->Cols().Add(kFindTable, QStringLiteral("Nombre"));
        DesignMaker()->Cols().Add(kFindTable, QStringLiteral("Numero"));
        // The order of the filters sets their index in the sheet: filterNode(w, 0) is Nombre and
        // filterNode(w, 1) is Numero.
        DesignMaker()->Filters().Add(kFindTable, QStringLiteral("Nombre"));
        DesignMaker()->Filters().Add(kFindTable, QStringLiteral("Numero"));
        DesignMaker()->Order().Add(kFindTable, QStringLiteral("Codigo"));
    }
    void BuildQuery() override
    {
        ++searches;
        // The flag marks a numeric column. Such a column is compared with = and only when the text
        // reads as a number, while the other two are matched with LIKE: "+1234" adds "Numero =
        // 1234", and "ca sa" leaves Numero out.
        BuildStandardQuery(kFindTable, QStringLiteral("Codigo"),
            {{QStringLiteral("fx_buscar.Codigo"), false}, {QStringLiteral("fx_buscar.Nombre"), false},
                {QStringLiteral("fx_buscar.Numero"), true}});
    }
    void AcceptRow() override
    {
        // Counted before the mode is looked at, so accepting a row in a window that was not opened
        // as a lookup still shows in the counter, although the window stays open.
        ++accepted;
        if (Link()->Mode() != QStringLiteral("LOOKUP"))
            return;
        // Kind and value go into the link before closing, because the opener reads them once the
        // modal call has returned.
        Link()->SetResultKind(QStringLiteral("PK"));
        Link()->ResultValue = RunMaker()->KeyCols().FieldValues();
        CloseWithResult(mrOk);
    }
};

// sendEvent delivers at once, so the effects of the key are in place when this returns and the
// caller can check them on the next line.
void findKey(QWidget *w, int k, const QString &text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QCoreApplication::sendEvent(w, &release);
}

void findType(QLineEdit *edit, const QString &text)
{
    // Letters get their own key code: 's' becomes 'S', 18 places after 'A', which gives Key_S.
    // Digits and blanks are sent as Key_Space with their own text, which is enough because a line
    // edit inserts the text of the event and not its key code.
    for (QChar c : text)
        findKey(edit, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - u'A') : Qt::Key_Space, QString(c));
}

// Shares one database and table across the suite, and gives each test fresh rows, no stored views,
// a main window and a user with the ADMIN group.
class FindFormTest : public test::DataConnectionTest<FindFormTest> {
protected:
    static void SetUpTestSuite()
    {
        // create() asks for the window by this name, so the class has to be registered before the
        // first test runs.
        RegisterModuleClass<TkvFxBuscar>(QStringLiteral("TkvFxBuscar"));
        OpenDatabase(QStringLiteral("fwforms_find"),
            QStringLiteral("CREATE TABLE fx_buscar (Codigo varchar(10) COLLATE es_ci PRIMARY KEY,"
                           " Nombre varchar(60) COLLATE es_ci, Numero integer)"));
    }
    void SetUp() override
    {
        // Refilled per test because some tests delete rows.
        s_db->exec(QStringLiteral("DELETE FROM fx_buscar"));
        // Zero padding makes text order equal number order: 7 becomes B0007, and the 1000th code
        // is B1000. "Mesa" covers 1001 to 1499, which is 499 rows, since 1500 has its own name.
        s_db->exec(QStringLiteral("INSERT INTO fx_buscar SELECT 'B' || lpad(i::text, 4, '0'),"
                                  " CASE WHEN i = 1500 THEN 'O''Brien --;/*[x]' WHEN i <= 1000 THEN 'Casa Grande ' || "
                                  "i ELSE 'Mesa ' || i END,"
                                  " i FROM generate_series(1, 1500) AS i"));
        // Without stored views or user values the next window opens as if for the first time, in
        // simple mode and with a newly stored standard view.
        s_db->exec(QStringLiteral("DELETE FROM _ModulesUser; DELETE FROM _Modules"));
        DataConnectionTest::SetUp();
        // The session connection, user rights and user id are globals, so TearDown has to put them
        // back for whatever test runs next.
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        TkvFxBuscar::connection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserId = 5;
    }
    void TearDown() override
    {
        // Turned off here as well as in the test, since a failed ASSERT leaves the test early and
        // one test ends with the trace still running.
        fwTrace()->SetActive(false);
        // The window is closed while the connection is still in place; the base TearDown comes
        // last.
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        DataConnectionTest::TearDown();
    }
    // `defaults`: the module-design file the window's first views come from.
    TkvFxBuscar *create(const QString &defaults = QString())
    {
        auto *w = static_cast<TkvFxBuscar *>(CreateModule(QStringLiteral("TkvFxBuscar")));
        // The default name points into the empty temporary folder, where no such file exists, so
        // the first view comes from DefineStandardView. The path must be set before ShowModule,
        // which loads the views.
        w->Views()->DefaultsFile = defaults.isEmpty() ? m_dir.filePath(QStringLiteral("none.xml")) : defaults;
        return w;
    }
    // Gives the first column of each row as text. Several columns have to be joined in the SQL, as
    // the test on _Modules does with '/'.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // A view of the window: its columns and filters by field name.
    void storeView(const QString &name, const QStringList &columns, const QStringList &filters)
    {
        // Works without a window: the view is saved under the module's class name, which is how a
        // window opened later finds it. Saving a name that exists replaces that view.
        TfwQueryMaker maker {CurrentCompany};
        for (const QString &c : columns)
            maker.Cols().Add(kFindTable, c);
        for (const QString &f : filters)
            maker.Filters().Add(kFindTable, f);
        maker.Order().Add(kFindTable, QStringLiteral("Codigo"));
        TfwQueryViews(m_conn.get(), QStringLiteral("TkvFxBuscar"), &maker).SaveView(name);
    }
    // The children of "Filtros" follow the view's filter order, and the row for adding more
    // filters comes after them. Gives null when the group is absent or the index is past the end.
    static TfwDataSheetNode *filterNode(TkvFxBuscar *w, int index)
    {
        TfwDataSheetNode *group = w->Sheet()->NodeByName(QStringLiteral("Filtros"));
        return group && index < group->ChildCount() ? group->Child(index) : nullptr;
    }
    // For tests that need nothing set before showing. With no key and no preset filters, opening
    // runs no search.
    TkvFxBuscar *open()
    {
        TkvFxBuscar *w = create();
        w->ShowModule();
        settle();
        return w;
    }
    // Moves the dataset's cursor, so a test that depends on the current row has to position it
    // again afterwards. Comparing with a one-item list also proves there is no second row, because
    // up to five are read.
    static QStringList codes(dataset::DataSet *ds, int max = 5)
    {
        QStringList out;
        for (ds->First(); !ds->Eof() && out.size() < max; ds->Next())
            out << ds->FieldByName(QStringLiteral("Codigo"))->AsString();
        return out;
    }
    static int tableRows()
    {
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT count(*) FROM fx_buscar"));
        q.next();
        return q.value(0).toInt();
    }
    QString current(TkvFxBuscar *w) { return w->Result()->FieldByName(QStringLiteral("Codigo"))->AsString(); }
    // Calls Search directly and so skips the typing timer. An empty text lists the whole table
    // here.
    void search(TkvFxBuscar *w, const QString &text)
    {
        w->SearchEdit()->setText(text);
        w->Search();
    }

    // Answers must be queued before the call that opens the box, and are used up in order.
    TfwScriptedMessages boxes;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FindFormTest, ThousandRowsShowWithoutMessageAndMoreShowTheLimitText)
{
    TkvFxBuscar *w = open();
    ASSERT_TRUE(w->SimpleMode());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Buscar Pruebas - Estandard"));
    // One more than the 1000 rows shown: the extra row tells the window that there is more. 1000
    // matches bring no message, while 1500 matches fetch 1001, show 1000 and bring the message.
    EXPECT_EQ(w->RunMaker()->Top, 1001);

    search(w, QStringLiteral("ca sa"));
    // The blank turns into % and another % closes the pattern, so "ca sa" finds names that start
    // with "ca" and have "sa" later, such as "Casa Grande 1".
    EXPECT_TRUE(w->RunMaker()->SQLText().contains(
        QStringLiteral("(fx_buscar.Codigo LIKE 'ca%sa%' OR fx_buscar.Nombre LIKE 'ca%sa%')")))
        << w->RunMaker()->SQLText().toStdString();
    ASSERT_TRUE(w->ResultOpen());
    EXPECT_EQ(w->ResultRowCount(), 1000);
    EXPECT_TRUE(w->MessageBar()->isHidden());
    EXPECT_TRUE(w->Grid()->isVisible());

    search(w, QString());
    EXPECT_EQ(w->ResultRowCount(), 1000);
    EXPECT_FALSE(w->MessageBar()->isHidden());
    EXPECT_EQ(w->GetMessageBarText().trimmed(),
        QStringLiteral("Solo se muestran 1000 Registros. (Haga clic aquí para ver más)"));
    // The extra row is fetched but must not be visible, so the last code is B1000 and not B1001.
    EXPECT_EQ(codes(w->Result(), 1000).constLast(), QStringLiteral("B1000"));
    // The rows stay in memory, away from the connection.
    auto *result = qobject_cast<dataset::SqlDataSet *>(w->Result());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->session(), nullptr);
    // A number is looked for in the number column too, as a number.
    search(w, QStringLiteral("+1234"));
    // The plus sign is dropped for the number comparison. No code or name starts with "+1234", so
    // the single row found comes from the Numero column.
    EXPECT_TRUE(w->RunMaker()->SQLText().contains(QStringLiteral("OR fx_buscar.Numero = 1234)")));
    EXPECT_EQ(codes(w->Result()), QStringList {QStringLiteral("B1234")});
    EXPECT_TRUE(w->MessageBar()->isHidden());
}

TEST_F(FindFormTest, TheMoreRowsBoxSetsTheTopCount)
{
    TkvFxBuscar *w = open();
    search(w, QString());
    // The trace has to run before the click, as the SQL text is read from its lines.
    fwTrace()->SetActive(true);

    boxes.answer(TfwScriptedMessages::text(QStringLiteral("50")));
    w->MessageBarClick();
    // 50 rows wanted plus the extra one that detects more.
    EXPECT_EQ(w->RunMaker()->Top, 51);
    EXPECT_TRUE(fwTrace()->Lines().join(u'\n').contains(QStringLiteral("SELECT TOP 51")));
    EXPECT_EQ(w->ResultRowCount(), 50);
    EXPECT_EQ(w->GetMessageBarText().trimmed(),
        QStringLiteral("Solo se muestran 50 Registros. (Haga clic aquí para ver más)"));

    // Switching off and on starts with empty lines; otherwise the earlier "TOP 51" would still be
    // there and the check for no TOP would fail.
    fwTrace()->SetActive(false);
    fwTrace()->SetActive(true);
    boxes.answer(TfwScriptedMessages::text(QStringLiteral("0")));
    w->MessageBarClick();
    // Zero means no limit, so it stays 0 and does not become 1; the statement then carries no TOP
    // and the full 1500 rows arrive.
    EXPECT_EQ(w->RunMaker()->Top, 0);
    const QString lines = fwTrace()->Lines().join(u'\n');
    EXPECT_TRUE(lines.contains(QStringLiteral("FROM"))) << lines.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("TOP"))) << lines.toStdString();
    EXPECT_EQ(w->ResultRowCount(), 1500);
    EXPECT_TRUE(w->MessageBar()->isHidden());

    // Not a number, or cancelled: nothing changes and nothing is searched.
    const int before = w->searches;
    // One answer for each of the two clicks below: first a text that is no number, then a
    // cancelled box.
    boxes.answer({TfwScriptedMessages::text(QStringLiteral("muchas")), TfwScriptedMessages::cancel()});
    w->MessageBarClick();
    w->MessageBarClick();
    EXPECT_EQ(w->RunMaker()->Top, 0);
    EXPECT_EQ(w->searches, before);
    EXPECT_TRUE(boxes.messages.isEmpty());
}

TEST_F(FindFormTest, HostileSearchTextsStayLiterals)
{
    TkvFxBuscar *w = open();
    struct Case {
        const char *text;
        int rows;
    };
    // Matching is by prefix and ignores case, so "o'b" finds row 1500, while "]" finds nothing
    // although that name ends in one. The twenty-digit number exceeds a 64-bit integer and must
    // give an empty result, not an error.
    const Case cases[] = {
        {"O'Brien --;/*[x]", 1},
        {"o'b", 1},
        {"x' OR 1=1 --", 0},
        {"'; DELETE FROM fx_buscar; --", 0},
        {"/*", 0},
        {"*/ OR 1=1 /*", 0},
        {"]", 0},
        {"[a-z]", 0},
        {"a[", 0},
        {"o'brien --;/*[x", 1},
        {"%' OR '%' = '", 0},
        {"99999999999999999999", 0},
        {"1; DROP TABLE fx_buscar", 0},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // A text that broke out of its quotes would make the statement fail or change the count,
        // so both are checked for every case.
        ASSERT_NO_THROW(search(w, text)) << c.text;
        ASSERT_TRUE(w->ResultOpen()) << c.text;
        EXPECT_EQ(w->ResultRowCount(), c.rows) << c.text << "\n" << w->RunMaker()->SQLText().toStdString();
    }
    search(w, QStringLiteral("O'Brien"));
    EXPECT_TRUE(w->RunMaker()->SQLText().contains(QStringLiteral("fx_buscar.Nombre LIKE 'O''Brien%'")));
    // The texts holding DELETE and DROP were searched as plain text, so the table still has its
    // rows.
    EXPECT_EQ(tableRows(), 1500);
}

TEST_F(FindFormTest, OneSearchPerTypingPauseAndEnterAcceptsAnUnchangedText)
{
    TkvFxBuscar *w = open();
    w->SearchEdit()->setFocus();
    findType(w->SearchEdit(), QStringLiteral("ca"));
    EXPECT_EQ(w->SearchEdit()->text(), QStringLiteral("ca"));
    EXPECT_TRUE(w->Timer()->isActive());
    EXPECT_EQ(w->searches, 0);
    // Called by hand instead of waiting for the timer. The second call finds the text unchanged
    // and must not search again.
    w->TimerTimer();
    w->TimerTimer();
    EXPECT_EQ(w->searches, 1);
    EXPECT_FALSE(w->Timer()->isActive());
    EXPECT_EQ(w->ResultRowCount(), 1000);

    // Enter right after the search accepts the current row.
    findKey(w->SearchEdit(), Qt::Key_Return, QStringLiteral("\r"));
    // The window is not in LOOKUP mode, so accepting leaves it open and the test can go on with
    // it.
    EXPECT_EQ(w->accepted, 1);
    EXPECT_EQ(w->searches, 1);
    EXPECT_FALSE(w->Timer()->isActive());

    // Enter after a change searches instead.
    findType(w->SearchEdit(), QStringLiteral("s"));
    findKey(w->SearchEdit(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(w->searches, 2);
    EXPECT_EQ(w->accepted, 1);

    // Down arrow in the box moves the result; down to blanks clears without a search.
    w->Result()->First();
    findKey(w->SearchEdit(), Qt::Key_Down);
    EXPECT_EQ(current(w), QStringLiteral("B0002"));
    // setText alone is not typing; the key press that follows takes the same path as a user's key,
    // and TimerTimer then sees a text of blanks.
    w->SearchEdit()->setText(QStringLiteral("   "));
    findKey(w->SearchEdit(), Qt::Key_Space, QStringLiteral(" "));
    w->TimerTimer();
    EXPECT_EQ(w->searches, 2);
    EXPECT_FALSE(w->ResultOpen());
}

TEST_F(FindFormTest, LookupFromAnEditSearchesTheKeyOnceAndReturnsItWithOk)
{
    TkvFxBuscar *w = create();
    // Mode and key are set before showing, because the search for the key runs during opening.
    w->Link()->SetMode(QStringLiteral("LOOKUP"));
    w->Link()->KeyValue = QStringLiteral("B0007");
    int result = -1;
    QPointer<TkvFxBuscar> guard(w);
    QObject testScope;
    // ShowModuleModal blocks, so the steps are queued first and run inside its event loop.
    // testScope is the context object: if the test ends early, it is destroyed and the lambda
    // cannot run on dead locals.
    QTimer::singleShot(0, &testScope, [&] {
        EXPECT_EQ(w->searches, 1);
        // The key is used up by the first search; if it stayed, the typed text below would be
        // ignored.
        EXPECT_TRUE(w->LinkKey().isNull());
        // A plain if, since an ASSERT would leave the lambda before the window is closed and the
        // modal call would keep waiting.
        if (w->ResultOpen()) {
            EXPECT_EQ(codes(w->Result()), QStringList {QStringLiteral("B0007")});
        }
        // The next search uses the typed text again.
        w->SearchEdit()->clear();
        findType(w->SearchEdit(), QStringLiteral("mesa 1200"));
        w->TimerTimer();
        EXPECT_EQ(w->searches, 2);
        EXPECT_EQ(w->ResultRowCount(), 1);
        findKey(w->SearchEdit(), Qt::Key_Return, QStringLiteral("\r"));
        // Reached with the window still shown only when Enter did not accept the row. Closing it
        // then ends the modal loop, and the test fails on the result instead of hanging.
        if (guard && w->Shown())
            w->CloseWithResult(mrCancel);
    });
    result = w->ShowModuleModal();
    EXPECT_EQ(result, mrOk);
    // A modal window outlives its closing so that the link can be read; the caller has to free it.
    ASSERT_TRUE(guard);
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("PK"));
    EXPECT_EQ(w->Link()->ResultValue.toString(), QStringLiteral("B1200"));
    w->Free();
}

TEST_F(FindFormTest, KeysThatAreNoValueFindNoRow)
{
    TkvFxBuscar *w = create();
    w->Link()->KeyValue = QStringLiteral("B0001' OR '1'='1");
    w->ShowModule();
    settle();
    // The key is compared as one value, quotes included, so the search runs once and matches no
    // code.
    EXPECT_EQ(w->searches, 1);
    ASSERT_TRUE(w->ResultOpen());
    EXPECT_EQ(w->ResultRowCount(), 0);
}

TEST_F(FindFormTest, RefreshLandsOnTheRowBeforeOneDeletedElsewhere)
{
    TkvFxBuscar *w = open();
    search(w, QStringLiteral("casa"));
    ASSERT_TRUE(w->Result()->Locate(QStringLiteral("Codigo"), QStringLiteral("B0005")));
    // Column 1 is Nombre. The refresh has to keep the column as well as the row.
    w->Grid()->SetSelectedIndex(1);
    // Deleted through the other handle, so the rows the window holds in memory still include B0005
    // until F5.
    s_db->exec(QStringLiteral("DELETE FROM fx_buscar WHERE Codigo = 'B0005'"));
    w->Grid()->setFocus();
    findKey(w->Grid(), Qt::Key_F5);
    EXPECT_EQ(current(w), QStringLiteral("B0004"));
    EXPECT_EQ(w->ResultRowCount(), 999);
    EXPECT_EQ(w->Grid()->SelectedIndex(), 1);

    // With the row still there, F5 stays on it.
    ASSERT_TRUE(w->Result()->Locate(QStringLiteral("Codigo"), QStringLiteral("B0010")));
    w->ExecuteCommand(4);
    EXPECT_EQ(current(w), QStringLiteral("B0010"));
    // A given key is located.
    w->RefreshResult(QStringLiteral("B0020"));
    EXPECT_EQ(current(w), QStringLiteral("B0020"));
}

TEST_F(FindFormTest, PresetFiltersOpenAdvancedSearchAtOnceAndKeepTheStoredMode)
{
    TkvFxBuscar *w = create();
    // Added before showing, which makes the window open in advanced mode and search without a key
    // press.
    w->GetPresetFilters()->Add(kFindTable, QStringLiteral("Nombre"), QStringLiteral("Mesa*"));
    w->ShowModule();
    settle();
    EXPECT_FALSE(w->SimpleMode());
    EXPECT_EQ(w->searches, 1);
    EXPECT_EQ(w->ResultRowCount(), 499);
    // The star becomes a % next to the closing one; LIKE treats two in a row like one.
    EXPECT_TRUE(w->RunMaker()->SQLText().contains(QStringLiteral("([fx_buscar].[Nombre] LIKE 'Mesa%%')")))
        << w->RunMaker()->SQLText().toStdString();
    ASSERT_TRUE(w->CloseModule());
    settle();

    // The user's own mode was simple and stays so.
    w = open();
    EXPECT_TRUE(w->SimpleMode());
    EXPECT_EQ(w->searches, 0);
    // This time the mode is changed on the window itself and not by preset filters, so closing
    // stores it and the next window opens in advanced mode.
    w->SetSimpleMode(false);
    ASSERT_TRUE(w->CloseModule());
    settle();
    w = open();
    EXPECT_FALSE(w->SimpleMode());
}

TEST_F(FindFormTest, SelectedKeysJoinRowsByBar)
{
    TkvFxBuscar *w = open();
    w->SetMultiSelect(true);
    search(w, QStringLiteral("casa grande 1"));
    dataset::DataSet *ds = w->Result();
    TfwBookmarkList *selected = w->Grid()->SelectedRows();
    ASSERT_NE(selected, nullptr);
    // Marked out of order on purpose of the check: the keys come back in the order of the result,
    // not in the order of selection.
    for (const char *code : {"B0100", "B0001", "B0010"}) {
        ASSERT_TRUE(ds->Locate(QStringLiteral("Codigo"), QString::fromLatin1(code)));
        selected->setCurrentRowSelected(true);
    }
    QString keys;
    w->GetSelectedKeys(keys);
    EXPECT_EQ(keys, QStringLiteral("B0001|B0010|B0100"));
    EXPECT_EQ(w->Link()->ResultValue.toString(), keys);
}

TEST_F(FindFormTest, EscapeInTheGridClearsTheResultAndReturnsToTheBox)
{
    TkvFxBuscar *w = open();
    search(w, QStringLiteral("mesa"));
    ASSERT_TRUE(w->ResultOpen());
    w->Grid()->setFocus();
    findKey(w->Grid(), Qt::Key_Escape);
    EXPECT_FALSE(w->ResultOpen());
    EXPECT_EQ(w->SearchEdit()->text(), QString());
    // Closing destroys the window, so the raw pointer may not be used at the end; the guard turns
    // null instead.
    QPointer<TkvFxBuscar> guard(w);
    // Typing in the grid starts a new search text.
    search(w, QStringLiteral("mesa"));
    w->Grid()->setFocus();
    findKey(w->Grid(), Qt::Key_M, QStringLiteral("m"));
    // The typed letter replaces the old text: "m", not "mesam".
    EXPECT_EQ(w->SearchEdit()->text(), QStringLiteral("m"));
    // Esc elsewhere closes the window.
    findKey(w->SearchEdit(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(guard);
}

TEST_F(FindFormTest, FirstOpeningStoresTheStandardViewAndAFixtureFileGivesTheFirstName)
{
    TkvFxBuscar *w = open();
    EXPECT_EQ(w->ActiveView(), QStringLiteral("Estandard"));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID || '/' || Name || '/' || Type FROM _Modules")),
        QStringList {QStringLiteral("TkvFxBuscar/Estandard/2")});
    ASSERT_NE(filterNode(w, 2), nullptr);
    // Index 2 follows the two filters of the standard view and is the row that offers more of
    // them.
    EXPECT_EQ(filterNode(w, 2)->Name(), QStringLiteral("AGREGARMASFILTROS"));
    EXPECT_EQ(filterNode(w, 2)->GetCaption(), QStringLiteral("[Añadir Filtros...]"));
    ASSERT_TRUE(w->CloseModule());
    settle();

    // Emptying both tables makes the next opening a first one again, this time with a defaults
    // file.
    s_db->exec(QStringLiteral("DELETE FROM _Modules; DELETE FROM _ModulesUser"));
    TfwQueryMaker design {CurrentCompany};
    design.Cols().Add(kFindTable, QStringLiteral("Nombre"));
    design.Filters().Add(kFindTable, QStringLiteral("Numero"));
    const QString text = TfwQueryViews(m_conn.get(), QStringLiteral("TkvFxBuscar"), &design).DesignText();
    const QString file = m_dir.filePath(QStringLiteral("TalvoModules.xml"));
    // "Pendientes" stands first in the file, yet "Abiertos" must become active, so the choice goes
    // by name. The view of TkvOtra belongs to another module and must not be stored.
    ASSERT_TRUE(writeModulesXml(file,
        {{"TkvFxBuscar", "Pendientes", 2, "", text}, {"TkvFxBuscar", "Abiertos", 2, "", text},
            {"TkvOtra", "Ajena", 2, "", text}}));
    w = create(file);
    w->ShowModule();
    settle();
    EXPECT_EQ(w->ActiveView(), QStringLiteral("Abiertos"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Buscar Pruebas - Abiertos"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Name FROM _Modules ORDER BY Name")),
        (QStringList {QStringLiteral("Abiertos"), QStringLiteral("Pendientes")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT V_String FROM _ModulesUser WHERE VarName = 'ActiveModel'")),
        QStringList {QStringLiteral("Abiertos")});
    search(w, QStringLiteral("mesa 1499"));
    EXPECT_NE(w->Result()->FindField(QStringLiteral("Nombre")), nullptr);
    // The view has Numero as a filter but not as a column, so the result does not carry it.
    EXPECT_EQ(w->Result()->FindField(QStringLiteral("Numero")), nullptr);
}

TEST_F(FindFormTest, UserValuesComeBackByPositionAndPresetFiltersLeaveThemAlone)
{
    storeView(QStringLiteral("Estandard"), {"Codigo", "Nombre"}, {"Nombre", "Numero"});
    TkvFxBuscar *w = open();
    w->SetSimpleMode(false);
    filterNode(w, 0)->SetText(QStringLiteral("Mesa*"));
    filterNode(w, 1)->SetText(QStringLiteral("1400..1409"));
    w->Search();
    // Both ends of the range count: 1400 to 1409 is 10 rows, and each of them is a "Mesa".
    EXPECT_EQ(w->ResultRowCount(), 10);
    ASSERT_TRUE(w->CloseModule());
    settle();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM _ModulesUser WHERE VarName = 'UserData.Estandard'")),
        QStringList {QStringLiteral("1")});

    // The view's second filter changed: only the first value comes back.
    storeView(QStringLiteral("Estandard"), {"Codigo", "Nombre"}, {"Nombre", "Codigo"});
    w = open();
    ASSERT_FALSE(w->SimpleMode());
    EXPECT_EQ(filterNode(w, 0)->GetEditText(), QStringLiteral("Mesa*"));
    // A value returns when its position still has the same field. Position 1 held Numero and now
    // holds Codigo, so "1400..1409" is dropped.
    EXPECT_EQ(filterNode(w, 1)->GetEditText(), QString());
    ASSERT_TRUE(w->CloseModule());
    settle();

    // Preset filters are the opener's: the user's values stay as stored...
    const QStringList before
        = rows(QStringLiteral("SELECT V_Object FROM _ModulesUser WHERE VarName = 'UserData.Estandard'"));
    w = create();
    w->GetPresetFilters()->Add(kFindTable, QStringLiteral("Codigo"), QStringLiteral("B0001"));
    w->ShowModule();
    settle();
    EXPECT_EQ(w->ResultRowCount(), 1);
    ASSERT_TRUE(w->CloseModule());
    settle();
    EXPECT_EQ(rows(QStringLiteral("SELECT V_Object FROM _ModulesUser WHERE VarName = 'UserData.Estandard'")), before);

    // ...unless the window keeps them.
    w = create();
    // Set before showing and closing; with it the preset value is stored over the user's own, so
    // the stored object differs.
    w->KeepUserValues = true;
    w->GetPresetFilters()->Add(kFindTable, QStringLiteral("Codigo"), QStringLiteral("B0001"));
    w->ShowModule();
    settle();
    ASSERT_TRUE(w->CloseModule());
    settle();
    EXPECT_NE(rows(QStringLiteral("SELECT V_Object FROM _ModulesUser WHERE VarName = 'UserData.Estandard'")), before);
}

TEST_F(FindFormTest, TheViewsMenuSwitchesViewAndSearchesAgain)
{
    storeView(QStringLiteral("Estandard"), {"Codigo", "Nombre", "Numero"}, {"Nombre"});
    storeView(QStringLiteral("Corta"), {"Codigo"}, {"Nombre"});
    TkvFxBuscar *w = open();
    search(w, QStringLiteral("mesa 1499"));
    EXPECT_EQ(w->Result()->FieldCount(), 3);
    const int before = w->searches;

    QMenu *menu = w->ShowViewMenu();
    QStringList texts;
    QAction *corta = nullptr;
    for (QAction *a : menu->actions()) {
        texts << a->text();
        if (a->text() == QStringLiteral("Corta"))
            corta = a;
    }
    // The views come sorted by name, not in the order they were saved; the empty text is the
    // separator before the design entry.
    EXPECT_EQ(texts,
        (QStringList {QStringLiteral("Corta"), QStringLiteral("Estandard"), QString(), QStringLiteral("Diseñar")}));
    ASSERT_NE(corta, nullptr);
    EXPECT_FALSE(corta->isChecked());
    menu->close();
    corta->trigger();
    EXPECT_EQ(w->ActiveView(), QStringLiteral("Corta"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Buscar Pruebas - Corta"));
    // Switching repeats the search once with the text still in the box, now with the columns of
    // the new view.
    EXPECT_EQ(w->searches, before + 1);
    ASSERT_TRUE(w->ResultOpen());
    EXPECT_EQ(w->Result()->FieldCount(), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT V_String FROM _ModulesUser WHERE VarName = 'ActiveModel'")),
        QStringList {QStringLiteral("Corta")});

    // Designing needs the design right.
    CurrentUserRights() = TfwUserRights();
    try {
        w->DesignViews();
        // Reached only if DesignViews did not throw; without it the test would pass when the right
        // is not checked.
        ADD_FAILURE();
    } catch (const EfwException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("No tiene permisos para realizar esta acción."));
    }
}

TEST_F(FindFormTest, TheAdvancedPanelHeightAndTheMessageBarPlace)
{
    TkvFxBuscar *w = open();
    w->SetSimpleMode(false);
    settle();
    w->Splitter()->setSizes({220, 200});
    // setSizes does not emit the splitter's moved signal, so the handler that stores the height is
    // called by hand.
    w->SplitterMoved();
    EXPECT_EQ(rows(QStringLiteral("SELECT V_Integer FROM _ModulesUser WHERE VarName = 'PanViewHeight'")),
        QStringList {QStringLiteral("220")});
    // The row-limit message shows below the result, above the bottom bar.
    search(w, QString());
    auto *layout = qobject_cast<QVBoxLayout *>(w->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_GT(layout->indexOf(w->MessageBar()), layout->indexOf(w->ClientArea()));
    ASSERT_TRUE(w->CloseModule());
    settle();
    w = open();
    ASSERT_FALSE(w->SimpleMode());
    // The height is restored from the stored value, and the panel shows because advanced mode was
    // stored too.
    EXPECT_EQ(w->ViewPanel()->height(), 220);
}
