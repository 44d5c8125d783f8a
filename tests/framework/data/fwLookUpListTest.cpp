/*
 * Exercises drop-down look-up lists at two levels: over a small in-memory table, for typing,
 * locating, widths and the popup menu, and over database tables, for the queries and connections
 * the lists make themselves. In the first group SetUp fills the table, a TluPrueba hands it to the
 * base list in PrepareList, and ShowList has to run before keys are typed. The clock, the time of
 * the last search key and the module opener are static in TfwLookUpList and outlive a single list,
 * so LookUpListTest resets them around its tests. The database group also leans on the globals
 * SessionConnection and CurrentCompany, which a test sets for itself where it needs them.
 */
#include "framework/data/fwLookUpList.h"

#include <gtest/gtest.h>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/MemTable.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/FixtureTables.h"

using namespace talvo;

namespace {

// A list over an in-memory table, as a descendant would prepare it.
class TluPrueba : public TfwLookUpList {
    Q_OBJECT
public:
    // The table is borrowed: only the pointer is kept and nothing here deletes it, so it must
    // outlive the list.
    TluPrueba(dataset::DataSet *table, QString keyField, QString listFields)
        : m_table(table)
        , m_key(std::move(keyField))
        , m_list(std::move(listFields))
    {
    }
    void PrepareList() override
    {
        // Base first, so that the three settings below have the last word.
        TfwLookUpList::PrepareList();
        SetListDataSet(m_table);
        SetKeyField(m_key);
        SetListField(m_list);
    }
    bool OpenList() override
    {
        // SetUp leaves the table open with its rows, so this matters for a list shown again after
        // CloseList, which closes the table.
        m_table->Open();
        return true;
    }

private:
    dataset::DataSet *m_table;
    QString m_key;
    QString m_list;
};

// Manual clock: every list shares one last-key time, so each test starts it afresh.
class LookUpListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_now = 100000;
        // The clock is static but captures this fixture, so TearDown must take it out before the
        // fixture is destroyed.
        TfwLookUpList::SetClock([this] { return m_now; });
        TfwLookUpList::ResetLastSearchKeyTime();
        m_table.addFieldDef("Codigo", dataset::FieldType::Integer);
        m_table.addFieldDef("Nombre", dataset::FieldType::String, 40);
        m_table.CreateTable();
        add(1, "Uno");
        add(3, "Tres");
        add(12, "Doce");
        // Forty letters fill the field and exceed the 32 characters a search may hold, so the
        // length test can type past the limit and still have a matching row.
        add(40, QString(40, u'a'));
        // Display widths, not the field size of 40, feed the expected column widths in the width
        // cases.
        m_table.FieldByName("Nombre")->setDisplayWidth(10);
        m_table.FieldByName("Codigo")->setDisplayWidth(4);
    }
    void TearDown() override
    {
        TfwLookUpList::SetClock(nullptr);
        TfwLookUpList::SetModuleOpener(nullptr);
    }
    void add(int code, const QString &name)
    {
        m_table.Append();
        m_table.FieldByName("Codigo")->setValue(code);
        m_table.FieldByName("Nombre")->setValue(name);
        m_table.Post();
    }
    // Time moves before each key. Steps of 100 ms stay far below the two-second pause, so the
    // whole string counts as one search.
    void type(TfwLookUpList &list, const QString &keys, qint64 stepMs = 100)
    {
        for (QChar c : keys) {
            m_now += stepMs;
            list.ProcessSearchKey(c);
        }
    }

    qint64 m_now = 0;
    dataset::MemTable m_table;
};

// Codigo comes first and is numeric, so the digits build a code: "1" finds 1, "12" finds 12, and
// "127" finds nothing and is refused. The closing 3 arrives 2001 ms after the refused 7 and 4001
// ms after the 2, so it starts a new search whichever of the two keys set the time.
TEST_F(LookUpListTest, NumericListSearchesTheKeyByTypedDigitsAndRestartsAfterAPause)
{
    TluPrueba list(&m_table, "Codigo", "Codigo;Nombre");
    list.ShowList();
    type(list, "1");
    EXPECT_EQ(list.KeyValue(), 1);
    type(list, "2");
    EXPECT_EQ(list.SearchText(), "12");
    EXPECT_EQ(list.KeyValue(), 12);

    // Exactly two seconds still continue the search; one more millisecond starts anew.
    m_now += 2000;
    list.ProcessSearchKey(u'7');
    EXPECT_EQ(list.SearchText(), "12") << "127 is not a code: the text stays";
    m_now += 2001;
    list.ProcessSearchKey(u'3');
    EXPECT_EQ(list.SearchText(), "3");
    EXPECT_EQ(list.KeyValue(), 3);
}

// Nombre comes first here, so the search runs on the text while KeyValue still comes from Codigo:
// "dO" reaches Doce and yields 12. "dOx" matches nothing, so both text and key stay as they were.
TEST_F(LookUpListTest, TextListSearchesTheFirstListFieldIgnoringCase)
{
    TluPrueba list(&m_table, "Codigo", "Nombre;Codigo");
    list.ShowList();
    type(list, "dO");
    EXPECT_EQ(list.SearchText(), "dO");
    EXPECT_EQ(list.KeyValue(), 12) << "the key of the row found is picked";
    type(list, "x");
    EXPECT_EQ(list.SearchText(), "dO") << "no row starts so: the text is kept";
    EXPECT_EQ(list.KeyValue(), 12);
}

TEST_F(LookUpListTest, SearchTextKeepsAtMost32Characters)
{
    TluPrueba list(&m_table, "Codigo", "Nombre");
    list.ShowList();
    type(list, QString(33, u'a'));
    // The 33rd letter is dropped. Only the text proves the limit, because 33 letters would match
    // the row of forty just as well.
    EXPECT_EQ(list.SearchText(), QString(32, u'a'));
    EXPECT_EQ(list.KeyValue(), 40);
}

TEST_F(LookUpListTest, BackspaceAndEscapeClearTheSearch)
{
    TluPrueba list(&m_table, "Codigo", "Nombre");
    list.ShowList();
    // 8 is backspace and 27 is escape. Backspace drops the whole text, not just its last letter.
    // The second round relies on the first clear: its keys follow within 100 ms and would
    // otherwise continue the old "tr".
    for (char16_t clear : {char16_t(8), char16_t(27)}) {
        type(list, "tr");
        ASSERT_EQ(list.SearchText(), "tr");
        list.ProcessSearchKey(QChar(clear));
        EXPECT_EQ(list.SearchText(), "") << int(clear);
    }
}

TEST_F(LookUpListTest, ReadOnlyOrClosedListIgnoresTyping)
{
    TluPrueba list(&m_table, "Codigo", "Nombre");
    list.ShowList();
    list.SetReadOnly(true);
    EXPECT_FALSE(list.CanModify());
    type(list, "u");
    EXPECT_EQ(list.SearchText(), "");

    // Read-only is lifted before closing, so that from here on the closed list alone accounts for
    // the refused key.
    list.SetReadOnly(false);
    list.CloseList();
    EXPECT_EQ(list.GetListDataSet(), nullptr);
    EXPECT_FALSE(m_table.Active());
    EXPECT_FALSE(list.CanModify());
    type(list, "u");
    EXPECT_EQ(list.SearchText(), "");
}

TEST_F(LookUpListTest, LocateKeyFindsTheKeyIgnoringCaseOnTextKeys)
{
    TluPrueba list(&m_table, "Nombre", "Nombre");
    list.ShowList();
    EXPECT_FALSE(list.LocateKey()) << "null key";
    // Keys are set after ShowList because showing the list clears the key.
    list.SetKeyValue("");
    EXPECT_FALSE(list.LocateKey()) << "empty key";
    list.SetKeyValue("tRES");
    EXPECT_TRUE(list.LocateKey());
    // LocateKey moves the table's own cursor, so the other fields can be read from the row found:
    // Tres has code 3.
    EXPECT_EQ(m_table.FieldByName("Codigo")->Value(), 3);
    list.SetKeyValue("Cuatro");
    EXPECT_FALSE(list.LocateKey());

    TluPrueba wrongKey(&m_table, "NoHay", "Nombre");
    wrongKey.ShowList();
    wrongKey.SetKeyValue(3);
    // A key field the table lacks gives false, not an exception.
    EXPECT_FALSE(wrongKey.LocateKey());
}

struct WidthCase {
    const char *listFields;
    // In the cases below a positive mode is the width itself, 0 takes the parent's width, and -1
    // takes the larger of the columns' sum and the parent's width. With nothing to measure, the
    // width is 120.
    int mode;
    int parentWidth; // -1: no parent
    int expected;
};

class LookUpListWidth : public LookUpListTest, public ::testing::WithParamInterface<WidthCase> { };

// The two columns need 8 * 4 + 7 = 39 and 8 * 10 + 7 = 87, together 126. In mode -1 a parent of
// 500 therefore wins, while one of 50 gives way to the 126.
TEST_P(LookUpListWidth, ShowListWorksOutTheWidth)
{
    const WidthCase c = GetParam();
    TluPrueba list(&m_table, "Codigo", c.listFields);
    list.SetWidthMode(c.mode);
    // Mode and measures go in before ShowList, which is where the width is worked out.
    list.SetMeasures(8, c.parentWidth);
    list.ShowList();
    EXPECT_EQ(list.ClientWidth(), c.expected);
}

// "0" is 8 wide; Codigo shows 4 characters, Nombre 10.
INSTANTIATE_TEST_SUITE_P(Modes, LookUpListWidth,
    ::testing::Values(WidthCase {"", -1, -1, 120}, WidthCase {"Codigo;Nombre", -1, -1, (8 * 4 + 7) + (8 * 10 + 7)},
        WidthCase {"Codigo;Nombre", -1, 500, 500}, WidthCase {"Codigo;Nombre", -1, 50, 126},
        WidthCase {"Codigo", 0, -1, 120}, WidthCase {"Codigo", 0, 300, 300}, WidthCase {"Codigo", 250, 300, 250}));

TEST_F(LookUpListTest, ShowListClearsTheKeyAndSetsTheVisibleRows)
{
    TluPrueba list(&m_table, "Codigo", "Nombre");
    list.SetKeyValue(12);
    list.SetDropDownRows(5);
    list.ShowList();
    // The key goes even though a row with code 12 exists.
    EXPECT_TRUE(list.KeyValue().isNull());
    EXPECT_EQ(list.RowCount(), 5);
    TluPrueba byDefault(&m_table, "Codigo", "Nombre");
    byDefault.ShowList();
    EXPECT_EQ(byDefault.RowCount(), 9);
}

TEST_F(LookUpListTest, EditItemOnlyWithAnEditModuleAndItOpensThatModule)
{
    TluPrueba list(&m_table, "Codigo", "Nombre");
    list.ShowList();
    EXPECT_FALSE(list.HasPopupMenu());

    QString opened;
    // A starting value that is not null, so the null expected later proves that the opener really
    // passed a key.
    QVariant key = "unset";
    // The opener is static and holds references to these locals until TearDown removes it, so no
    // list may call it once this body has ended.
    TfwLookUpList::SetModuleOpener([&](const QString &className, const QVariant &k) {
        opened = className;
        key = k;
    });
    list.EditItemChosen();
    EXPECT_EQ(opened, "") << "nothing to open";

    list.SetEditModule("TkvMA101");
    list.ShowList();
    EXPECT_EQ(list.PopupItems(), QStringList {"Editar..."});
    list.EditItemChosen();
    EXPECT_EQ(opened, "TkvMA101");
    EXPECT_TRUE(key.isNull()) << "no field being edited: no key";

    // The field being edited hands its value to the window as the key to show.
    m_table.Locate("Codigo", 12);
    // The annex reads the field on the current row, hence the Locate just before: the key handed
    // over is 12.
    TfwFieldAnnex annex(m_table.FieldByName("Codigo"), nullptr);
    list.SetAnnex(&annex);
    list.EditItemChosen();
    EXPECT_EQ(key, 12);
}

// The menu is recognised by identity, once registered: another QObject of the same type is
// foreign, while null is not.
TEST_F(LookUpListTest, OnlyOtherControlsAreForeign)
{
    TluPrueba list(&m_table, "Codigo", "Nombre");
    QObject menu;
    QObject other;
    list.SetPopupMenuObject(&menu);
    EXPECT_FALSE(list.IsForeignControl(nullptr));
    EXPECT_FALSE(list.IsForeignControl(&menu));
    EXPECT_TRUE(list.IsForeignControl(&other));
}

TEST_F(LookUpListTest, ListsAreCreatedByClassForTheirControl)
{
    QObject control;
    TfwLookUpList *list = TfwLookUpList::CreateLookupListForControl(&control, &TluEmpresa::staticMetaObject);
    ASSERT_NE(list, nullptr);
    // Being a child of the control, the list is deleted with it, so the test frees nothing.
    EXPECT_EQ(list->parent(), &control);
    EXPECT_TRUE(qobject_cast<TluEmpresa *>(list));
    // A class that is no look-up list yields null, as does no class at all.
    EXPECT_EQ(TfwLookUpList::CreateLookupListForControl(&control, &QObject::staticMetaObject), nullptr);
    EXPECT_EQ(TfwLookUpList::CreateLookupListForControl(&control, nullptr), nullptr);
}

// ---- on the database

class TluFxCiudades : public TfwLookUpListFieldDistinct {
    Q_OBJECT
public:
    using TfwLookUpListFieldDistinct::TfwLookUpListFieldDistinct;

protected:
    // Supplies only the table and column; the base builds the query and its company filter from
    // them.
    void GetDistinctSource(QString &tableName, QString &fieldName) const override
    {
        tableName = "fx_clientes";
        fieldName = "Ciudad";
    }
};

class LookUpListDbTest : public test::DataDatabaseTest<LookUpListDbTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase("fwlookuplist");
        // Loaded once for the suite, so tests should only read. Vigo appears twice in company 1 to
        // prove that duplicates collapse, Ávila checks that the accented letter sorts as an A, and
        // company 3 has no customers.
        test::createCustomers(*s_db,
            {{1, "1", {}, "Vigo"}, {1, "2", {}, "Lugo"}, {1, "3", {}, "Vigo"}, {1, "4", {}, "Ávila"},
                {2, "1", {}, "Soria"}, {2, "2", {}, "Cuenca"}});
        test::setCompanies(*s_db, {{1, "Primera", "A1"}, {2, "Segunda", "B2"}, {3, "Tercera", "C3"}});
    }
    void SetUp() override
    {
        DataDatabaseTest::SetUp();
        // This group mostly runs without a manual clock, so a "3" typed by one test could still be
        // recent when another types "s", and the search would become "3s".
        TfwLookUpList::ResetLastSearchKeyTime();
    }
    static QStringList column(TfwLookUpList &list, const QString &name)
    {
        return test::ColumnValues(list.GetListDataSet(), name);
    }
};

TEST_F(LookUpListDbTest, CompanyListShowsEveryCompanyOnAReadConnectionOfItsOwn)
{
    CurrentCompany = 2;
    TluEmpresa list;
    list.ShowList();
    // All three appear although the current company is 2: this list is not filtered by it.
    EXPECT_EQ(column(list, "Nombre"), (QStringList {"Primera", "Segunda", "Tercera"}));
    EXPECT_EQ(list.KeyField(), "Id");
    EXPECT_EQ(list.ListFieldNames(), (QStringList {"Id", "Nombre"}));
    ASSERT_NE(list.Component(), nullptr);
    EXPECT_EQ(list.Component()->Connection()->Mode(), TConnectMode::Read);
    EXPECT_NE(list.Component()->Connection(), SessionConnection);

    // The component and its connection are made once.
    TdcEmpresa *dc = list.Component();
    list.CloseList();
    list.ShowList();
    EXPECT_EQ(list.Component(), dc);

    // Numeric first list field: typed digits search the key.
    list.ProcessSearchKey(u'3');
    EXPECT_EQ(list.KeyValue(), 3);
}

TEST_F(LookUpListDbTest, DistinctListShowsEachValueOnceForTheListsCompany)
{
    TfwConnection session;
    session.Open();
    SessionConnection = &session;
    {
        // The inner block destroys the list while the session it uses still exists.
        // SessionConnection points at a local, so it is cleared before that local goes.
        TluFxCiudades list;
        list.SetCompany(1);
        list.ShowList();
        EXPECT_EQ(column(list, "Ciudad"), (QStringList {"Ávila", "Lugo", "Vigo"}));
        EXPECT_EQ(list.KeyField(), "Ciudad");
        EXPECT_EQ(list.ListField(), "Ciudad");
        EXPECT_TRUE(list.Query()->SQL().Text().contains("Empresa = :PARAM_EMPRESA"));
        EXPECT_EQ(list.Query()->ParamByName("PARAM_EMPRESA")->Value(), 1);

        // Another company: the open query runs again with the new value.
        list.SetCompany(2);
        list.ShowList();
        EXPECT_EQ(column(list, "Ciudad"), (QStringList {"Cuenca", "Soria"}));

        // Typing searches the text column.
        list.ProcessSearchKey(u's');
        EXPECT_EQ(list.KeyValue(), "Soria");

        // Closed by the editing control, opened again on the next drop-down.
        list.CloseList();
        list.SetCompany(3);
        list.ShowList();
        // A company without customers gives an empty list, not an error.
        EXPECT_TRUE(column(list, "Ciudad").isEmpty());
    }
    SessionConnection = nullptr;
}

TEST_F(LookUpListDbTest, DistinctListWithoutSessionRaises)
{
    // Cleared here so the result does not depend on what an earlier test left in the global.
    SessionConnection = nullptr;
    TluFxCiudades list;
    EXPECT_THROW(list.ShowList(), dataset::DatabaseError);
}

// Idle time runs from the moment the last list showing rows is closed. The first check comes a
// full idle period later but finds the second list still open. After that list closes, one
// millisecond short of the limit keeps the connection and reaching the limit exactly closes it.
TEST_F(LookUpListDbTest, ListsOfOneThreadShareOneReadConnectionClosedWhenIdle)
{
    qint64 now = 500000;
    TfwLookUpList::SetClock([&now] { return now; });
    {
        TluEmpresa first;
        TluEmpresa second;
        first.ShowList();
        second.ShowList();
        TfwConnection *shared = first.Component()->Connection();
        EXPECT_EQ(second.Component()->Connection(), shared);
        EXPECT_EQ(TfwLookUpList::ThreadReadConnection(), shared);
        EXPECT_EQ(shared->Mode(), TConnectMode::Read);

        // Not idle while a list shows rows, nor before the idle time is over.
        first.CloseList();
        now += TfwLookUpList::ReadConnectionIdleMs;
        TfwLookUpList::CloseIdleReadConnection();
        EXPECT_TRUE(shared->Connected());
        second.CloseList();
        now += TfwLookUpList::ReadConnectionIdleMs - 1;
        TfwLookUpList::CloseIdleReadConnection();
        EXPECT_TRUE(shared->Connected());
        now += 1;
        TfwLookUpList::CloseIdleReadConnection();
        EXPECT_FALSE(shared->Connected());

        // A list shown again opens it again and reads.
        first.ShowList();
        EXPECT_TRUE(shared->Connected());
        EXPECT_EQ(column(first, "Nombre"), (QStringList {"Primera", "Segunda", "Tercera"}));
        first.CloseList();
    }
    // The last list gone, nothing holds the server's connection.
    ASSERT_NE(TfwLookUpList::ThreadReadConnection(), nullptr);
    // The clock has not moved since the last CloseList, so it is the end of the lists, not the
    // idle limit, that disconnects. The connection object itself remains for the thread.
    EXPECT_FALSE(TfwLookUpList::ThreadReadConnection()->Connected());
    TfwLookUpList::SetClock(nullptr);
}

} // namespace

#include "fwLookUpListTest.moc"
