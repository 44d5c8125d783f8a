/*
 * Checks that the view lookups list the stored designs of one kind for one module, the one whose
 * class name the active-module provider returns. The rows are inserted once for the suite and the
 * tests leave them alone; what changes is m_active, which the provider set in SetUp reads at each
 * call. A test opens a list with ShowList and collects what it shows through names().
 */
#include "framework/forms/store/fwFormStore.h"

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"

using namespace talvo;

namespace {

class LookUpVistasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_db = new test::TestDatabase("fwlookupvistas");
        // TkvA has designs of all four types, and its queries go in out of alphabetical order, so
        // a missing filter or sort would show. The doubled quote is SQL for the name Tkv'X.
        s_db->exec("DELETE FROM _Modules;"
                   "INSERT INTO _Modules (ID, Name, Type) VALUES"
                   " ('TkvA', 'Pendientes', 2), ('TkvA', 'Abiertos', 2), ('TkvA', 'Form', 1),"
                   " ('TkvA', 'Resumen', 3), ('TkvA', 'Etiquetas', 4), ('TkvA', 'Factura', 4),"
                   " ('TkvB', 'Otra', 2), ('Tkv''X', 'Comilla', 2)");
    }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        test::PointSessionAt(*s_db);
        TluVistas::SetActiveModuleClassProvider([this] { return m_active; });
    }
    // The provider is static and its lambda holds this fixture's address, so it must not outlive
    // the test.
    void TearDown() override { TluVistas::SetActiveModuleClassProvider(nullptr); }
    static QStringList names(TfwLookUpList &list)
    {
        QStringList out;
        dataset::DataSet *ds = list.GetListDataSet();
        // Starts from the first row wherever the list stood, and leaves the dataset at its end.
        for (ds->First(); !ds->Eof(); ds->Next())
            out << ds->FieldByName("Name")->AsString();
        return out;
    }

    QString m_active = "TkvA";
    test::SessionGuard m_guard;
    static inline test::TestDatabase *s_db = nullptr;
};

struct KindCase {
    const char *name;
    // A plain function pointer, so the lambdas can capture nothing. They spell out the base return
    // type because a lambda returning the derived pointer would not convert.
    TfwLookUpList *(*make)();
    int kind;
    QStringList expected;
};

TEST_F(LookUpVistasTest, EachLookupListsItsKindOfViewForTheWindowInFrontByName)
{
    const KindCase cases[] = {
        {"Query", []() -> TfwLookUpList * { return new TluVistasQuery; }, dkQuery, {"Abiertos", "Pendientes"}},
        {"LineReport", []() -> TfwLookUpList * { return new TluVistasLineReport; }, dkLineReport, {"Resumen"}},
        {"PageReport", []() -> TfwLookUpList * { return new TluVistasPageReport; }, dkPageReport,
            {"Etiquetas", "Factura"}},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TfwLookUpList> list(c.make());
        EXPECT_EQ(static_cast<TluVistas *>(list.get())->Kind(), c.kind);
        list->ShowList();
        EXPECT_EQ(names(*list), c.expected);
        EXPECT_EQ(list->KeyField(), "Name");
        EXPECT_EQ(list->ListField(), "Name");
        EXPECT_EQ(static_cast<TluVistas *>(list.get())->Store()->Connection()->Mode(), TConnectMode::Read);
    }
}

TEST_F(LookUpVistasTest, FollowsTheWindowInFrontOnEachOpening)
{
    TluVistasQuery list;
    list.ShowList();
    EXPECT_EQ(names(list), (QStringList {"Abiertos", "Pendientes"}));
    TfwDCFormStore *store = list.Store();

    m_active = "TkvB";
    list.CloseList();
    list.ShowList();
    EXPECT_EQ(names(list), QStringList {"Otra"});
    EXPECT_EQ(list.Store(), store) << "the store is made once";

    // The class name is a value, not part of the statement.
    m_active = "Tkv'X";
    // No CloseList this time: ShowList on a list that is already open has to pick up the new
    // module as well.
    list.ShowList();
    EXPECT_EQ(names(list), QStringList {"Comilla"});

    m_active.clear();
    list.ShowList();
    EXPECT_TRUE(names(list).isEmpty()) << "no window in front: no views";
}

TEST_F(LookUpVistasTest, TypingPicksAViewByItsName)
{
    TluVistasPageReport list;
    list.ShowList();
    list.ProcessSearchKey(u'f');
    // Etiquetas is first in the list, so Factura can only come from the typed letter, matched
    // without regard to case.
    EXPECT_EQ(list.KeyValue(), "Factura");
}

} // namespace
