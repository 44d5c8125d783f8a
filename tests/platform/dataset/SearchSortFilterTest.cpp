/*
 * Checks bookmarks, Locate and Lookup, filters, sort texts, and the indexes and attached views of
 * MemTable. Most tests build a fresh table from fiveRows(), whose rows carry Codigo 1 to 5 in
 * stored order, so expected rows and their order are written as lists of codes. RecNo() tells the
 * position in the current order and currentCode() which row the cursor is on, and the two are
 * checked apart. A change to the sample rows shifts expected lists throughout.
 */
#include <gtest/gtest.h>

#include "platform/dataset/core/DatabaseError.h"
#include "tests/platform/dataset/TestTable.h"

using namespace talvo::dataset;
using namespace talvo::dataset::test;

namespace {

TEST(Bookmarks, SurviveSortingAndFiltering)
{
    auto t = makeTable(fiveRows());
    t->setRecNo(4);
    const Bookmark b = t->GetBookmark();
    t->setSort("Codigo DESC");
    EXPECT_EQ(codes(*t), (QList<int> {5, 4, 3, 2, 1}));
    t->GotoBookmark(b);
    EXPECT_EQ(currentCode(*t), 4);
    // The sort moved row 4 from position 4 to 2; the bookmark follows the row, not the position.
    EXPECT_EQ(t->RecNo(), 2);
    // Through text and back.
    t->First();
    t->GotoBookmark(Bookmark::fromText(b.toText()));
    EXPECT_EQ(currentCode(*t), 4);
    // A filtered-out or deleted row's bookmark is no longer valid.
    t->setFilter("Codigo <> 4");
    t->setFiltered(true);
    EXPECT_FALSE(t->BookmarkValid(b));
    EXPECT_THROW(t->GotoBookmark(b), DatabaseError);
    // Hiding a row only suspends its bookmark, which works again once the filter is off; deleting
    // the row ends it.
    t->setFiltered(false);
    EXPECT_TRUE(t->BookmarkValid(b));
    t->GotoBookmark(b);
    t->Delete();
    EXPECT_FALSE(t->BookmarkValid(b));
    EXPECT_FALSE(t->BookmarkValid(Bookmark()));
}

// Under Codigo DESC row 5 comes before row 2, yet b2 still compares lower. A null bookmark
// compares below a real one.
TEST(Bookmarks, OrderIsTheRowsOrderNotTheSortOrder)
{
    auto t = makeTable(fiveRows());
    t->setRecNo(2);
    const Bookmark b2 = t->GetBookmark();
    t->setRecNo(5);
    const Bookmark b5 = t->GetBookmark();
    t->setSort("Codigo DESC");
    EXPECT_LT(t->CompareBookmarks(b2, b5), 0);
    EXPECT_GT(t->CompareBookmarks(b5, b2), 0);
    EXPECT_EQ(t->CompareBookmarks(b5, b5), 0);
    EXPECT_LT(t->CompareBookmarks(Bookmark(), b2), 0);
}

TEST(Bookmarks, BookmarkAtFollowsTheCurrentOrder)
{
    auto t = makeTable(fiveRows());
    t->setRecNo(2);
    const Bookmark b2 = t->GetBookmark();
    t->setSort("Codigo DESC");
    // BookmarkAt counts from 0 and RecNo() from 1, so code 2 is index 3 but position 4. Five rows
    // give indexes 0 to 4; outside them the result is a null bookmark, not an exception.
    EXPECT_EQ(t->BookmarkAt(3), b2); // 5, 4, 3, 2, 1
    EXPECT_EQ(t->RecNo(), 4); // asking moves nothing
    EXPECT_TRUE(t->BookmarkAt(5).isNull());
    EXPECT_TRUE(t->BookmarkAt(-1).isNull());
}

TEST(Bookmarks, NewRowHasNoBookmarkUntilPosted)
{
    auto t = makeTable(fiveRows());
    t->Append();
    EXPECT_TRUE(t->GetBookmark().isNull());
    t->FieldByName("Codigo")->setAsInteger(6);
    t->Post();
    EXPECT_FALSE(t->GetBookmark().isNull());
}

struct LocateCase {
    const char *fields;
    QVariant values;
    LocateOptions options;
    int expectedCode; // 0 = not found
};

class Locate : public ::testing::TestWithParam<LocateCase> { };

// Starting on row 3 shows that a search begins at the first row and not at the cursor: "Pérez"
// gives 1, not 5.
TEST_P(Locate, FindsTheFirstMatchingRow)
{
    const LocateCase c = GetParam();
    auto t = makeTable(fiveRows());
    t->setRecNo(3);
    const bool found = t->Locate(QString::fromLatin1(c.fields), c.values, c.options);
    EXPECT_EQ(found, c.expectedCode != 0);
    EXPECT_EQ(currentCode(*t), c.expectedCode ? c.expectedCode : 3); // not found: the cursor stays
}

// Values are converted to the field's type, so the text "7.25" matches an amount, while "abc" for
// Codigo finds nothing instead of raising. A null value finds row 3, whose Importe is null, and 0
// finds row 4, so null and zero stay distinct. Field names ignore case whatever the options.
INSTANTIATE_TEST_SUITE_P(Options, Locate,
    ::testing::Values(LocateCase {"Nombre", QStringLiteral("Pérez"), 0, 1},
        LocateCase {"Nombre", QStringLiteral("pérez"), 0, 0},
        LocateCase {"Nombre", QStringLiteral("pérez"), LocateCaseInsensitive, 1},
        LocateCase {"Nombre", QStringLiteral("Zap"), 0, 0},
        LocateCase {"Nombre", QStringLiteral("Zap"), LocatePartialKey, 3},
        LocateCase {"Nombre", QStringLiteral("IBÁ"), LocatePartialKey | LocateCaseInsensitive, 4},
        LocateCase {"Nombre;Importe", QVariantList {QStringLiteral("Pérez"), QStringLiteral("7.25")}, 0, 5},
        LocateCase {"nombre;FECHA", QVariantList {QStringLiteral("Pérez"), QDate(2024, 3, 5)}, 0, 5},
        LocateCase {"Importe", QVariant(), 0, 3}, LocateCase {"Codigo", QStringLiteral("abc"), 0, 0},
        LocateCase {"Codigo", 4, 0, 4}, LocateCase {"Importe", 0, 0, 4}));

TEST(Locate, UnknownFieldRaises)
{
    auto t = makeTable(fiveRows());
    EXPECT_THROW(t->Locate("NoExiste", 1), DatabaseError);
}

TEST(Locate, LookupDoesNotMove)
{
    auto t = makeTable(fiveRows());
    t->setRecNo(2);
    // Several result fields come back as one list in the order asked; a key without a match gives
    // an invalid QVariant.
    EXPECT_EQ(t->Lookup("Codigo", 5, "Nombre;Importe").toList().value(0).toString(), QStringLiteral("Pérez"));
    EXPECT_FALSE(t->Lookup("Codigo", 99, "Nombre").isValid());
    EXPECT_EQ(t->RecNo(), 2);
}

struct FilterCase {
    const char *filter;
    FilterOptions options;
    QList<int> expected;
};

class Filters : public ::testing::TestWithParam<FilterCase> { };

TEST_P(Filters, SelectRows)
{
    const FilterCase c = GetParam();
    auto t = makeTable(fiveRows());
    t->setFilterOptions(c.options);
    t->setFilter(QString::fromUtf8(c.filter));
    t->setFiltered(true);
    EXPECT_EQ(codes(*t), c.expected);
    EXPECT_EQ(t->RecordCount(), c.expected.size());
}

// Dates are read day first: 10-01-2024 is 10 January and so lies before '01-02-2024', 1 February.
// Row 3, with a null Importe, fails both Importe <> 0 and Importe >= 0. A trailing * matches any
// ending unless FilterNoPartialCompare makes it an ordinary character. A doubled quote stands for
// one, so 'O''Hara' parses and matches no row.
INSTANTIATE_TEST_SUITE_P(Expressions, Filters,
    ::testing::Values(FilterCase {"Codigo = 3", 0, {3}}, FilterCase {"Codigo=1 or Fecha is null", 0, {1, 3}},
        FilterCase {"Codigo<>1", 0, {2, 3, 4, 5}}, FilterCase {"Importe > 0", 0, {1, 5}},
        FilterCase {"Importe >= 0 and not (Codigo = 1)", 0, {4, 5}}, FilterCase {"Importe <> 0", 0, {1, 2, 5}},
        FilterCase {"Fecha = '10-01-2024'", 0, {1, 4}},
        FilterCase {"Fecha is not null and Fecha < '01-02-2024'", 0, {1, 4}}, FilterCase {"Nombre = 'pérez'", 0, {}},
        FilterCase {"Nombre = 'pérez'", FilterCaseInsensitive, {1, 5}}, FilterCase {"Nombre = 'P*'", 0, {1, 5}},
        FilterCase {"Nombre = 'P*'", FilterNoPartialCompare, {}},
        FilterCase {"[Nombre] = 'Zapata' or (Codigo < 2)", 0, {1, 3}}, FilterCase {"Nombre = 'O''Hara'", 0, {}}));

// setFilter checks syntax and field names at once, so a bad text raises there, before it can
// replace the filter in force.
TEST(Filters, BadTextOrUnknownFieldRaisesAndKeepsTheOldFilter)
{
    auto t = makeTable(fiveRows());
    t->setFilter("Codigo > 3");
    t->setFiltered(true);
    EXPECT_THROW(t->setFilter("Codigo = = 3"), DatabaseError);
    EXPECT_THROW(t->setFilter("Nada = 3"), DatabaseError);
    EXPECT_THROW(t->setFilter("Codigo = 'x"), DatabaseError);
    EXPECT_EQ(t->Filter(), "Codigo > 3");
    EXPECT_EQ(codes(*t), (QList<int> {4, 5}));
}

TEST(Filters, PostedRowLeavesAFilteredView)
{
    auto t = makeTable(fiveRows());
    t->setFilter("Codigo < 10");
    t->setFiltered(true);
    t->Locate("Codigo", 2);
    t->Edit();
    t->FieldByName("Codigo")->setAsInteger(20);
    t->Post();
    // Codigo 20 fails the filter, so Post takes the row out of the view; it is still stored, as
    // the later count of 5 shows.
    EXPECT_EQ(t->RecordCount(), 4);
    t->setFiltered(false);
    EXPECT_EQ(t->RecordCount(), 5);
}

TEST(Filters, OnFilterRecordSeesEachRow)
{
    auto t = makeTable(fiveRows());
    // No filter text is needed: setFiltered(true) alone puts the handler to work, and ds reads the
    // row being tested.
    t->OnFilterRecord = [](DataSet &ds) { return ds.FieldByName("Codigo")->AsInteger() % 2 == 0; };
    t->setFiltered(true);
    EXPECT_EQ(codes(*t), (QList<int> {2, 4}));
}

struct SortCase {
    const char *sort;
    QList<int> expected;
};

class SortText : public ::testing::TestWithParam<SortCase> { };

// Rows 1 and 5 are both Pérez, so "nombre" keeps 1 before 5 and a second key Codigo DESC puts 5
// first. Null counts as lowest: row 3 leads "Importe" but ends "Fecha DESC".
TEST_P(SortText, OrdersRows)
{
    const SortCase c = GetParam();
    auto t = makeTable(fiveRows());
    t->setSort(QString::fromUtf8(c.sort));
    EXPECT_EQ(codes(*t), c.expected);
}

// Text sorts ignore case; ties keep the previous order; nulls come first.
INSTANTIATE_TEST_SUITE_P(Texts, SortText,
    ::testing::Values(SortCase {"Codigo DESC", {5, 4, 3, 2, 1}},
        SortCase {"[Nombre] ASC, Codigo DESC", {2, 4, 5, 1, 3}}, SortCase {"Importe", {3, 2, 4, 5, 1}},
        SortCase {"Fecha DESC, Codigo", {5, 2, 1, 4, 3}}, SortCase {"nombre", {2, 4, 1, 5, 3}},
        SortCase {"", {1, 2, 3, 4, 5}}));

TEST(SortText, BadTextOrUnknownFieldRaises)
{
    auto t = makeTable(fiveRows());
    EXPECT_THROW(t->setSort("Codigo SIDEWAYS"), DatabaseError);
    EXPECT_THROW(t->setSort("[Codigo"), DatabaseError);
    EXPECT_THROW(t->setSort("Nada"), DatabaseError);
    EXPECT_EQ(t->Sort(), "");
}

TEST(SortText, ParsesBracketedNamesWithBlanks)
{
    const QList<SortKey> keys = parseSortText("[Fecha Valor] DESC, F2, [X Y]");
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0].field, "Fecha Valor");
    EXPECT_TRUE(keys[0].descending);
    EXPECT_EQ(keys[1].field, "F2");
    EXPECT_FALSE(keys[1].descending);
    EXPECT_EQ(keys[2].field, "X Y");
}

TEST(SortText, CurrentRowStaysCurrentAfterSorting)
{
    auto t = makeTable(fiveRows());
    t->Locate("Codigo", 2);
    t->setSort("Codigo DESC");
    EXPECT_EQ(currentCode(*t), 2);
    EXPECT_EQ(t->RecNo(), 4);
}

// ---- memory table: indexes and views ------------------------------------

TEST(MemTableIndexes, NamedIndexesOrderAndFind)
{
    auto t = makeTable(fiveRows());
    t->AddIndex("porNombre", "Nombre;Codigo", IndexCaseInsensitive);
    t->AddIndex("porImporteDesc", "Importe", IndexDescending);
    EXPECT_THROW(t->AddIndex("PORNOMBRE", "Codigo"), DatabaseError);
    t->setIndexName("porNombre");
    EXPECT_EQ(codes(*t), (QList<int> {2, 4, 1, 5, 3}));
    // One value for this two-field index matches on Nombre alone and stops at the first Pérez;
    // adding Codigo reaches row 5.
    EXPECT_TRUE(t->FindKey({QStringLiteral("PÉREZ")}));
    EXPECT_EQ(currentCode(*t), 1);
    EXPECT_TRUE(t->FindKey({QStringLiteral("pérez"), 5}));
    EXPECT_EQ(currentCode(*t), 5);
    EXPECT_FALSE(t->FindKey({QStringLiteral("Q")}));
    EXPECT_EQ(currentCode(*t), 5);
    // The failed FindKey left the cursor on 5. FindNearest goes to the first row not below the
    // key, and for a key beyond every name to the last row; both are row 3 here.
    t->FindNearest({QStringLiteral("Q")});
    EXPECT_EQ(currentCode(*t), 3);
    t->FindNearest({QStringLiteral("zz")});
    EXPECT_EQ(currentCode(*t), 3);
    t->setIndexName("porImporteDesc");
    EXPECT_EQ(codes(*t), (QList<int> {1, 5, 4, 2, 3}));
    EXPECT_TRUE(t->FindKey({QStringLiteral("-3")}));
    EXPECT_EQ(currentCode(*t), 2);
    EXPECT_THROW(t->setIndexName("nada"), DatabaseError);
    t->setIndexName(QString());
    EXPECT_EQ(codes(*t), (QList<int> {1, 2, 3, 4, 5}));
    // With the index name emptied the stored order is back and FindKey has no index to search, so
    // it raises.
    EXPECT_THROW(t->FindKey({1}), DatabaseError);
}

TEST(MemTableIndexes, NewRowsTakeTheirIndexPlace)
{
    auto t = makeTable(fiveRows());
    t->setIndexFieldNames("Codigo");
    t->Append();
    t->FieldByName("Codigo")->setAsInteger(0);
    t->Post();
    EXPECT_EQ(currentCode(*t), 0);
    // Code 0 sorts first, so Post moves the new row and the cursor to position 1, which pushes row
    // 3 to position 4.
    EXPECT_EQ(t->RecNo(), 1);
    EXPECT_TRUE(t->FindKey({3}));
    EXPECT_EQ(t->RecNo(), 4);
}

TEST(MemTableIndexes, UniqueIndexRefusesADuplicate)
{
    auto t = makeTable(fiveRows());
    t->AddIndex("pk", "Codigo", IndexUnique);
    t->Append();
    t->FieldByName("Codigo")->setAsInteger(3);
    EXPECT_THROW(t->Post(), DatabaseError);
    // The refused row is still being inserted, so its values can be corrected or cancelled.
    EXPECT_EQ(t->State(), DataSetState::Insert);
}

TEST(MemTableIndexes, SortOnWithOptions)
{
    auto t = makeTable(fiveRows());
    t->SortOn("Nombre;Codigo", IndexCaseInsensitive | IndexDescending);
    // IndexDescending reverses each field in the list, so among the two Pérez rows 5 comes before
    // 1.
    EXPECT_EQ(codes(*t), (QList<int> {3, 5, 1, 4, 2}));
}

TEST(MemTableViews, ShareRowsWithOwnCursorSortAndFilter)
{
    auto t = makeTable(fiveRows());
    MemTable view;
    view.setAttachedTo(t.get());
    view.Open();
    EXPECT_EQ(view.RecordCount(), 5);
    view.SortOn("Codigo", IndexDescending);
    view.setFilter("Codigo > 1");
    view.setFiltered(true);
    EXPECT_EQ(codes(view), (QList<int> {5, 4, 3, 2}));
    t->setRecNo(2);
    view.Last();
    EXPECT_EQ(t->RecNo(), 2);
    // An edit through the view is seen by the table.
    view.Locate("Codigo", 3);
    view.Edit();
    view.FieldByName("Nombre")->setAsString("Cambiado");
    view.Post();
    EXPECT_EQ(t->Lookup("Codigo", 3, "Nombre").toString(), "Cambiado");
    // Rows appended to the table appear in views that refresh automatically...
    t->Append();
    t->FieldByName("Codigo")->setAsInteger(6);
    t->Post();
    // Four rows passed Codigo > 1 and the new 6 makes five.
    EXPECT_EQ(view.RecordCount(), 5);
    // ...and only after Refresh in views that do not.
    MemTable manual;
    manual.setAttachedTo(t.get());
    manual.setAttachedAutoRefresh(false);
    manual.Open();
    t->Append();
    t->FieldByName("Codigo")->setAsInteger(7);
    t->Post();
    EXPECT_EQ(manual.RecordCount(), 6);
    manual.Refresh();
    EXPECT_EQ(manual.RecordCount(), 7);
    // Emptying the table empties its views; closing it closes them.
    t->EmptyTable();
    EXPECT_EQ(view.RecordCount(), 0);
    t->Close();
    EXPECT_FALSE(view.Active());
}

TEST(MemTableViews, ViewOfAClosedTableCannotOpen)
{
    MemTable t;
    t.addFieldDef("A", FieldType::Integer);
    MemTable view;
    view.setAttachedTo(&t);
    EXPECT_THROW(view.Open(), DatabaseError);
    EXPECT_THROW(t.setAttachedTo(&t), DatabaseError);
}

TEST(MemTable, LoadFromDataSetCopiesStructureAndRows)
{
    auto src = makeTable(fiveRows());
    MemTable copy;
    // The copy needs no field definitions or Open() first: LoadFromDataSet takes care of both.
    copy.LoadFromDataSet(src.get());
    EXPECT_EQ(copy.FieldCount(), 4);
    EXPECT_EQ(copy.RecordCount(), 5);
    EXPECT_EQ(copy.FieldByName("Nombre")->Size(), 30);
    copy.Last();
    EXPECT_EQ(copy.FieldByName("Importe")->AsCurrency(), talvo::Currency::parse("7.25"));
    EXPECT_TRUE(copy.Locate("Codigo", 3));
    EXPECT_TRUE(copy.FieldByName("Importe")->IsNull());
}

TEST(MemTable, CloseDropsRowsAndDefaultFields)
{
    auto t = makeTable(fiveRows());
    t->Close();
    // Close drops the fields built from the definitions but keeps the definitions, so Open makes
    // the same 4 again over an empty table.
    EXPECT_TRUE(t->Fields().isEmpty());
    t->Open();
    EXPECT_EQ(t->RecordCount(), 0);
    EXPECT_EQ(t->FieldCount(), 4);
}

} // namespace
