/*
 * Tests searching for text in the rows of a data set: first the bare text comparison and the
 * placing of the dialog, then whole searches over a four-row in-memory table. A search moves the
 * table to the row it finds, so the tests read the current row's code to see where it stopped.
 * Misses arrive through a not-found hook, shared by all search objects, that collects the
 * messages.
 */
#include "framework/data/fwDBSear.h"

#include <gtest/gtest.h>

#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/dataset/core/Field.h"
#include "platform/dataset/core/MemTable.h"

using namespace talvo;
using dataset::FieldType;

TEST(DBSearchMatch, ModesAndCase)
{
    struct Case {
        const char *display;
        const char *sought;
        bool caseInsensitive;
        quint8 mode;
        bool match;
    };
    const Case cases[] = {
        {"García López", "gar", true, smBeginning, true},
        {"García López", "gar", false, smBeginning, false},
        {"García López", "lóp", true, smBeginning, false},
        {"García López", "lóp", true, smAnywhere, true},
        {"García López", "lop", true, smAnywhere, false}, // accents always count
        {"García López", "GARCÍA", true, smBeginning, true}, // accented capitals fold
        {"GARCÍA", "garcía", true, smWhole, true},
        {"GARCÍA", "garcia", true, smWhole, false},
        {"García López", "garcía lópez", true, smWhole, true},
        {"García López", "García", true, smWhole, false},
        {"abc", "abcd", true, smAnywhere, false}, // longer than the text: never
        {"abc", "abcd", true, smBeginning, false},
        {"abc", "abcd", true, smWhole, false},
        {"1.234,50", "234,5", true, smAnywhere, true},
        {"", "", true, smWhole, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            SearchTextMatches(QString::fromUtf8(c.display), QString::fromUtf8(c.sought), c.caseInsensitive, c.mode),
            c.match)
            << c.display << " / " << c.sought << " mode " << int(c.mode);
}

TEST(DBSearchMatch, DialogPlacement)
{
    const QSize screen(1024, 768);
    const QSize size(300, 200);
    // The dialog opens 40 to the right of the given point and 60 below it. From 700, 550 that
    // would be 740, 610, past the limits of 1024 - 300 = 724 and 768 - 200 = 568, so those are
    // used instead.
    EXPECT_EQ(DBSearchDialogPosition(true, QPoint(100, 50), size, screen), QPoint(140, 110));
    // Too far right or down: flush with the screen's edge.
    EXPECT_EQ(DBSearchDialogPosition(true, QPoint(700, 550), size, screen), QPoint(724, 568));
    // With the flag off the point is ignored and the dialog is centred: (1024 - 300) / 2 = 362 and
    // (768 - 200) / 2 = 284.
    EXPECT_EQ(DBSearchDialogPosition(false, QPoint(700, 550), size, screen), QPoint(362, 284));
}

namespace {

class DBSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Display text depends on these settings: 1234.5 is shown as 1.234,50, and the number
        // searches rely on that form.
        setFormatSettings(FormatSettings::spanish());
        t.addFieldDef("Codigo", FieldType::String, 10);
        t.addFieldDef("Nombre", FieldType::String, 40);
        t.addFieldDef("Importe", FieldType::Float);
        t.addFieldDef("Oculto", FieldType::String, 10);
        t.Open();
        t.FieldByName("Nombre")->setDisplayLabel("Nombre cliente");
        t.FieldByName("Importe")->setDisplayFormat("#,##0.00");
        t.FieldByName("Oculto")->setVisible(false);
        // zzz stands only in the hidden column, in the first and last rows, so a hit on it proves
        // that the column was searched.
        add("C1", "Ana Pérez", 1234.5, "zzz");
        add("C2", "Luis Ana", 10, "");
        add("C3", "Ánade", 2, "");
        add("C4", "Pedro", 0, "zzz");
        search.SetDataSet(&t);
        TfwDBSearch::SetNotFoundHook([this](const QString &m) { messages << m; });
    }
    // The hook captures this fixture and is held by the class, so leaving it set would let a later
    // search call into a destroyed object.
    void TearDown() override { TfwDBSearch::SetNotFoundHook(nullptr); }
    void add(const char *codigo, const char *nombre, double importe, const char *oculto)
    {
        t.Append();
        t.FieldByName("Codigo")->setAsString(codigo);
        t.FieldByName("Nombre")->setAsString(QString::fromUtf8(nombre));
        t.FieldByName("Importe")->setAsFloat(importe);
        t.FieldByName("Oculto")->setAsString(oculto);
        t.Post();
    }
    QString current() const { return t.FieldByName("Codigo")->AsString(); }

    dataset::MemTable t;
    TfwDBSearch search;
    QStringList messages;
};

} // namespace

TEST_F(DBSearchTest, FirstAndNextWalkTheRows)
{
    ASSERT_TRUE(search.SearchFirst("", "ana", true, smAnywhere));
    EXPECT_EQ(current(), "C1");
    EXPECT_TRUE(search.FirstSearch());
    // "Ana" is twice in C2's row, and "Ánade" differs by its accent.
    ASSERT_TRUE(search.SearchNext("", "ana", true, smAnywhere));
    EXPECT_EQ(current(), "C2");
    EXPECT_FALSE(search.FirstSearch());
    // Repeats the last search from the row after the current one. Ánade fails on its accent and
    // Pedro has no ana, so it runs to the end.
    EXPECT_FALSE(search.SearchNextAgain());
    EXPECT_FALSE(search.Found());
    EXPECT_EQ(current(), "C4"); // stays on the last row
    EXPECT_EQ(messages, QStringList {"\"ana\": no hallado."});
    EXPECT_FALSE(t.ControlsDisabled());
    EXPECT_FALSE(search.Searching());
}

TEST_F(DBSearchTest, ColumnsHiddenFieldsAndShownNumbers)
{
    // Numbers are found as they are shown.
    ASSERT_TRUE(search.SearchFirst("Importe", "1.234,5", true, smBeginning));
    EXPECT_EQ(current(), "C1");
    // The digits are there, but the shown text has a dot after the 1, so 1234 is not part of
    // 1.234,50.
    EXPECT_FALSE(search.SearchFirst("Importe", "1234", true, smAnywhere));
    EXPECT_EQ(messages.last(), "\"1234\": no hallado en columna Importe.");
    // Hidden fields are searched only when named.
    EXPECT_FALSE(search.SearchFirst("-1", "zzz", true, smWhole));
    EXPECT_EQ(messages.last(), "\"zzz\": no hallado.");
    ASSERT_TRUE(search.SearchFirst("Oculto", "zzz", true, smWhole));
    EXPECT_TRUE(search.SearchNextAgain());
    EXPECT_EQ(current(), "C4");
    // The column is found without regard to case, and the message uses its display label. The text
    // is missed because a whole match is asked for and the value is Ana Pérez.
    EXPECT_FALSE(search.SearchFirst("nombre", "Pérez", true, smWhole));
    EXPECT_EQ(messages.last(), "\"Pérez\": no hallado en columna Nombre cliente.");
    search.ReportNotFound = false;
    const qsizetype shown = messages.size();
    EXPECT_FALSE(search.SearchFirst("", "nadie", true, smAnywhere));
    EXPECT_EQ(messages.size(), shown);
}

TEST_F(DBSearchTest, EventsRunAroundTheSearch)
{
    QStringList order;
    // Searching is still false in the first event, giving before0, and Found is already set in the
    // second, giving after1.
    search.OnBeforeSearch = [&](TfwDBSearch &s) { order << "before" + QString::number(s.Searching()); };
    search.OnAfterSearch = [&](TfwDBSearch &s) { order << "after" + QString::number(s.Found()); };
    search.SearchFirst("", "Pedro", false, smWhole);
    EXPECT_EQ(order, (QStringList {"before0", "after1"}));
    EXPECT_EQ(search.ColumnName, "");
    EXPECT_EQ(search.SearchText, "Pedro");
    EXPECT_FALSE(search.CaseInsensitive);
    EXPECT_EQ(search.MatchMode, smWhole);
}

TEST_F(DBSearchTest, ExecuteNeedsADataSet)
{
    int shown = 0;
    TfwDBSearch::SetWindowHook([&](TfwDBSearch &) { ++shown; });
    TfwDBSearch none;
    // Without a data set Execute does not call the window hook. Both objects share the hook, so
    // the count of 1 comes from the second call.
    none.Execute();
    search.Execute();
    TfwDBSearch::SetWindowHook(nullptr);
    EXPECT_EQ(shown, 1);
}

TEST_F(DBSearchTest, AnUnshowableValueEndsTheFirstSearchSilently)
{
    t.FieldByName("Nombre")->OnGetText
        = [](dataset::Field &, QString &, bool) { throw dataset::DatabaseError("conversion"); };
    // The same conversion error comes out as Abort from the first search but unchanged from a next
    // search. Afterwards the controls are enabled again and no not-found message has been sent.
    EXPECT_THROW(search.SearchFirst("", "x", true, smAnywhere), dataset::Abort);
    EXPECT_THROW(search.SearchNext("", "x", true, smAnywhere), dataset::DatabaseError);
    EXPECT_FALSE(t.ControlsDisabled());
    EXPECT_TRUE(messages.isEmpty());
}
