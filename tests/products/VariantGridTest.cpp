// The variant grid without a screen: the view orders and the key, the rows
// and their stock against the movements, the variant prices under their
// key, the prices with and without VAT, the barcodes and the selector's
// units; then the attribute lists' protections and the templates.
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/dmProductos.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "products/VariantAttributes.h"
#include "products/VariantGrid.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/VariantKitBuilders.h"

namespace talvo {
namespace {

// A view lists the dimensions from the outer level to the inner one. The key ignores that order,
// so a variant keeps one key, and with it its prices and barcode, whichever view is shown.
TEST(VariantViewTest, ViewsTakeTheDimensionsInTheirOrderAndKeysGoBackToDimensionOrder)
{
    const struct {
        int view;
        std::array<int, 3> dims;
        // In view 3 the values arrive as dimensions 3, 1, 2, so A belongs to the third dimension,
        // B to the first and C to the second, and the key in dimension order is B:C:A.
        const char *key; // of the values A, B, C
    } cases[] = {
        {1, {1, 2, 3}, "A:B:C"},
        {2, {2, 1, 3}, "B:A:C"},
        {3, {3, 1, 2}, "B:C:A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.view);
        EXPECT_EQ(ViewDimensions(c.view), c.dims);
        EXPECT_EQ(VariantKeyOf(c.view, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")),
            QString::fromLatin1(c.key));
    }
    // Two dimensions in view 2: the colour first, the key still size:colour.
    EXPECT_EQ(VariantKeyOf(2, QStringLiteral("Blue"), QStringLiteral("S"), QString()), QStringLiteral("S:Blue"));
    // Empty values at the end leave no separators behind: the key is "S" and not "S::".
    EXPECT_EQ(VariantKeyOf(1, QStringLiteral("S"), QString(), QString()), QStringLiteral("S"));
}

// A row shows its innermost value, indented five spaces for each level above it. With no value at
// all it is the totals row.
TEST(VariantViewTest, LabelsMenuAndDimensionCount)
{
    EXPECT_EQ(VariantRowLabel(QStringLiteral("S"), QString(), QString()), QStringLiteral("S"));
    EXPECT_EQ(VariantRowLabel(QStringLiteral("S"), QStringLiteral("Red"), QString()), QStringLiteral("     Red"));
    EXPECT_EQ(VariantRowLabel(QStringLiteral("S"), QStringLiteral("Red"), QStringLiteral("X")),
        QStringLiteral("          X"));
    EXPECT_EQ(VariantRowLabel(QString(), QString(), QString()), QStringLiteral("    T O T A L E S .........."));

    const std::array<QString, 3> names {QStringLiteral("Talla"), QStringLiteral("Color"), QStringLiteral("Manga")};
    // The two flags tell whether the second and the third dimension are in use. Each one in use
    // adds a view that puts it first, so one, two or three views result.
    const std::vector<TVariantViewItem> two = VariantViewItems(names, true, false);
    // An ASSERT, because the lines below index into the list and would read past its end if it
    // were shorter.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].caption, QStringLiteral("por Talla y Color"));
    EXPECT_EQ(two[1].view, 2);
    EXPECT_EQ(two[1].caption, QStringLiteral("por Color y Talla"));
    const std::vector<TVariantViewItem> three = VariantViewItems(names, true, true);
    ASSERT_EQ(three.size(), 3u);
    // The names follow the order of view 3: third dimension, then first, then second.
    EXPECT_EQ(three[2].caption, QStringLiteral("por Manga y Talla y Color"));
    EXPECT_EQ(VariantViewItems(names, false, false).at(0).caption, QStringLiteral("por Talla"));
    EXPECT_EQ(VariantViewCaption(two[0].caption, true), QStringLiteral("Ver: por Talla y Color"));
    EXPECT_EQ(VariantViewCaption(QString(), false), QStringLiteral("No tiene Variantes"));

    EXPECT_EQ(VariantDimensionCount(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")), 3);
    // Counting stops at the first blank name, so a third name behind a blank second one does not
    // count, and a blank first name gives 0 whatever follows. A single space is as good as empty.
    EXPECT_EQ(VariantDimensionCount(QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("c")), 1);
    EXPECT_EQ(VariantDimensionCount(QStringLiteral(" "), QStringLiteral("b"), QString()), 0);
}

// The tests work on two products of the shared kit. VAR has sizes M and S in Blue and Red, with 3
// units of M:Red and 7 of S:Blue, and NOVAR has no variant values.
class VariantGridTest : public test::DataConnectionTest<VariantGridTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_variant_grid")); }
    void SetUp() override
    {
        test::DataConnectionTest<VariantGridTest>::SetUp();
        test::FxMasterCompany company;
        // The seven digits that new barcodes begin with. One test empties the parameter to see the
        // generation stop.
        company.parameters = {QStringLiteral("NumeroEANFabricante=8412345")};
        test::writeCompany(*s_db, company);
        test::writeVariantFixture(*s_db);
        m_product = create<TdcProductos>(QStringLiteral("Productos"));
    }
    // Selects the product, builds the grid over it and loads the rows through ProductChanged.
    // Whatever a test wants the grid to read, such as prices or changed values, must be in the
    // database before this call.
    TVariantGrid *grid(VariantGridMode mode, const QString &product = QStringLiteral("VAR"))
    {
        m_product->SelectByPK(product);
        // The warehouse names become columns, named Almacen_ and the warehouse. The grid is made
        // with m_owner as its owner and the tests do not delete it.
        auto *g = new TVariantGrid(
            m_owner.get(), mode, m_product, m_conn.get(), {QStringLiteral("Central"), QStringLiteral("Norte")});
        g->Ask = WindowAsk();
        g->ProductChanged();
        return g;
    }
    // "label|key|master|stock" of every row.
    static QStringList rows(TVariantGrid *g)
    {
        // Walks the rows from first to last and leaves the cursor at the end, so a test has to
        // move to a row again before it reads or edits one.
        QStringList out;
        dataset::DataSet *ds = g->Rows()->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(g->Rows()->Variante->AsString(), g->Rows()->Clave->AsString())
                       .arg(g->Rows()->Master->AsInteger())
                       .arg(g->Rows()->StockTotal->AsFloat());
        return out;
    }
    // Puts the cursor on a variant by its key. Group and totals rows have an empty key and are
    // reached with First or by walking. The ASSERT leaves this function but not the test, so after
    // a failure here the cursor is not on the variant wanted.
    static void go(TVariantGrid *g, const QString &key)
    {
        ASSERT_TRUE(g->Rows()->DataSet()->Locate(QStringLiteral("Clave"), key)) << key.toStdString();
    }
    // The grid works on this same object, so selecting another product in it also concerns grids
    // made earlier in the test.
    TdcProductos *m_product = nullptr;
};

TEST_F(VariantGridTest, ViewOneGroupsBySizeWithTheStockOfEachVariant)
{
    TVariantGrid *g = grid(VariantGridMode::Stocks);
    // A group row adds up its variants, M = 0 + 3 and S = 7 + 0, and the totals row adds up the
    // groups, 3 + 7 = 10. These rows have master 1 and no key.
    EXPECT_EQ(rows(g),
        QStringList({QStringLiteral("M||1|3"), QStringLiteral("     Blue|M:Blue|0|0"),
            QStringLiteral("     Red|M:Red|0|3"), QStringLiteral("S||1|7"), QStringLiteral("     Blue|S:Blue|0|7"),
            QStringLiteral("     Red|S:Red|0|0"), QStringLiteral("    T O T A L E S ..........||1|10")}));
    // Each variant's stock is the sum of its movements.
    for (const QString &group : test::variantStockByGroup(*s_db, QStringLiteral("VAR"))) {
        // The kit gives texts such as "S/Blue=7". The part before the equals sign is turned into
        // the key S:Blue and the part after it is the stock expected on that row.
        const QString values = group.section(u'=', 0, 0);
        const QString key = values.section(u'/', 0, 0) + u':' + values.section(u'/', 1, 1);
        go(g, key);
        EXPECT_EQ(g->Rows()->StockTotal->AsFloat(), group.section(u'=', 1).toDouble()) << key.toStdString();
    }
    go(g, QStringLiteral("S:Blue"));
    // The stock is also split by warehouse, and the two columns add up to the 7 of the row, 5 + 2.
    EXPECT_EQ(g->Rows()->DataSet()->FieldByName(QStringLiteral("Almacen_Central"))->AsFloat(), 5);
    EXPECT_EQ(g->Rows()->DataSet()->FieldByName(QStringLiteral("Almacen_Norte"))->AsFloat(), 2);
    EXPECT_EQ(g->ViewCaption(), QStringLiteral("Ver: por Talla y Color"));
}

TEST_F(VariantGridTest, ViewTwoGroupsByColourAndKeepsTheKeyInDimensionOrder)
{
    // Stored before the grid is made, so that the price is read when the rows are loaded.
    test::writeVariantPrice(*s_db, QStringLiteral("VAR"), QStringLiteral("S:Blue"), QStringLiteral("10"));
    TVariantGrid *g = grid(VariantGridMode::Tariffs);
    // The view is chosen first and the rebuild then makes the rows for it. The tests that change
    // the view make both calls in this order.
    g->SetView(2);
    g->RebuildGrid();
    // Blue comes first as a group, with 0 + 7 units, and the sizes are the rows under it. The keys
    // still begin with the size.
    EXPECT_EQ(rows(g).mid(0, 3),
        QStringList(
            {QStringLiteral("Blue||1|7"), QStringLiteral("     M|M:Blue|0|0"), QStringLiteral("     S|S:Blue|0|7")}));
    go(g, QStringLiteral("S:Blue"));
    // V1 is the first value in the order of the view, here the colour, although the key has the
    // size in front.
    EXPECT_EQ(g->Rows()->V1->AsString(), QStringLiteral("Blue"));
    EXPECT_EQ(g->Rows()->PrecioVenta->AsCurrency(), Currency::fromInt(10));
    // The price with VAT is worked out from the stored 10 at 21 %: 10 x 1.21 = 12.1.
    EXPECT_EQ(g->Rows()->PrecioVentaConIVA->AsCurrency(), Currency::fromDouble(12.1));
    // Written back under the same key.
    dataset::DataSet *ds = g->Rows()->DataSet();
    ds->Edit();
    g->Rows()->PrecioVenta->setAsCurrency(Currency::fromInt(20));
    ds->Post();
    // The kit shows a price row as key=price|reference|barcode, with a dash for an empty part. One
    // row means that the old price was replaced and no second row appeared under Blue:S.
    EXPECT_EQ(
        test::variantPriceRows(*s_db, QStringLiteral("VAR")), QStringList({QStringLiteral("S:Blue=20.0000|-|-")}));
    EXPECT_EQ(g->ViewCaption(), QStringLiteral("Ver: por Color y Talla"));
}

TEST_F(VariantGridTest, AVariantWithNothingOfItsOwnHasNoPriceRow)
{
    TVariantGrid *g = grid(VariantGridMode::Tariffs);
    dataset::DataSet *ds = g->Rows()->DataSet();
    go(g, QStringLiteral("M:Red"));
    // The variant has no price row yet. A reference alone is enough to create one, with price 0.
    ds->Edit();
    g->Rows()->Referencia->setAsString(QStringLiteral("REF-1"));
    ds->Post();
    EXPECT_EQ(
        test::variantPriceRows(*s_db, QStringLiteral("VAR")), QStringList({QStringLiteral("M:Red=0.0000|REF-1|-")}));
    ds->Edit();
    // A reference of blanks counts as none, and with nothing else left on the variant its row is
    // deleted instead of being kept empty.
    g->Rows()->Referencia->setAsString(QStringLiteral("  "));
    ds->Post();
    EXPECT_TRUE(test::variantPriceRows(*s_db, QStringLiteral("VAR")).isEmpty());
    ds->Edit();
    g->Rows()->Referencia->Clear();
    // A discount by itself also calls for a row. It does not show in the kit's text, so the row
    // appears with price 0 and two dashes.
    g->Rows()->DtoVenta->setAsCurrency(Currency::fromInt(5));
    ds->Post();
    EXPECT_EQ(test::variantPriceRows(*s_db, QStringLiteral("VAR")), QStringList({QStringLiteral("M:Red=0.0000|-|-")}));
}

TEST_F(VariantGridTest, PriceWithVATAndWithoutFollowEachOther)
{
    TVariantGrid *g = grid(VariantGridMode::Tariffs);
    dataset::DataSet *ds = g->Rows()->DataSet();
    go(g, QStringLiteral("S:Red"));
    ds->Edit();
    // The other price follows at once, before any Post: 121 / 1.21 = 100.
    g->Rows()->PrecioVentaConIVA->setAsCurrency(Currency::fromInt(121));
    EXPECT_EQ(g->Rows()->PrecioVenta->AsCurrency(), Currency::fromInt(100));
    // A price of zero means that the variant has none of its own, so the price with VAT is cleared
    // and does not become 0.
    g->Rows()->PrecioVenta->setAsCurrency(Currency());
    EXPECT_TRUE(g->Rows()->PrecioVentaConIVA->IsNull());
    ds->Cancel();
}

TEST_F(VariantGridTest, ZeroValuesShowTheProductsOwnAndGroupRowsShowNothing)
{
    TVariantGrid *g = grid(VariantGridMode::Tariffs);
    go(g, QStringLiteral("S:Red"));
    // S:Red has no price and falls back to the product's 50 when the second argument is true. With
    // false the zero shows as an empty text. The expected text uses the field's own format, so a
    // change of format does not break the test.
    EXPECT_EQ(g->ValueText(*g->Rows()->PrecioVenta, true),
        FormatCurr(g->Rows()->PrecioVenta->DisplayFormat(), Currency::fromInt(50)));
    EXPECT_EQ(g->ValueText(*g->Rows()->PrecioVenta, false), QString());
    // The first row is the size M, a group. It stands for no single variant, so it shows no price
    // even with the fallback on.
    g->Rows()->DataSet()->First();
    EXPECT_EQ(g->ValueText(*g->Rows()->PrecioVenta, true), QString());
}

TEST_F(VariantGridTest, RowsCannotBeAddedOrRemovedAndGroupRowsAreNotEdited)
{
    TVariantGrid *g = grid(VariantGridMode::Tariffs);
    dataset::DataSet *ds = g->Rows()->DataSet();
    EXPECT_THROW(ds->Append(), EAbort);
    EXPECT_THROW(ds->Delete(), EAbort);
    // The cursor goes to a group row, where even Edit is refused because there is no variant to
    // store a price for.
    ds->First();
    EXPECT_THROW(ds->Edit(), EAbort);
    // Two sizes and four variants, all still there after the refusals. The totals row belongs to
    // the stock mode and is not counted here.
    EXPECT_EQ(ds->RecordCount(), 6);
}

TEST_F(VariantGridTest, WithoutSecondDimensionValuesKeysHaveOneValueAndTheThirdIsHidden)
{
    // Removes the colours and adds a value to the third dimension. With the second one empty the
    // third is not used, so Larga must not appear in any row or key.
    s_db->exec(QStringLiteral("DELETE FROM ProductosVariantes WHERE NumVariante = 2;"
                              " INSERT INTO ProductosVariantes (Empresa, CodProducto, NumVariante, Atributo)"
                              " VALUES (1, 'VAR', 3, 'Larga')"));
    TVariantGrid *g = grid(VariantGridMode::Tariffs);
    // With one dimension the sizes are the variants themselves: no groups, no indent and master 0.
    // M still has its 3 units, although they were moved as Red.
    EXPECT_EQ(rows(g), QStringList({QStringLiteral("M|M|0|3"), QStringLiteral("S|S|0|7")}));
}

TEST_F(VariantGridTest, AProductWithoutValuesHasAnEmptyGridOrOnlyTheTotals)
{
    TVariantGrid *tariffs = grid(VariantGridMode::Tariffs, QStringLiteral("NOVAR"));
    EXPECT_TRUE(rows(tariffs).isEmpty());
    EXPECT_EQ(tariffs->ViewCaption(), QStringLiteral("No tiene Variantes"));
    // The stock mode adds its totals row even when there is nothing to add up, so the grid has one
    // row with 0.
    TVariantGrid *stocks = grid(VariantGridMode::Stocks, QStringLiteral("NOVAR"));
    EXPECT_EQ(rows(stocks), QStringList({QStringLiteral("    T O T A L E S ..........||1|0")}));
}

TEST_F(VariantGridTest, NewBarcodeIsManufacturerCounterAndCheckDigit)
{
    TVariantGrid *g = grid(VariantGridMode::Tariffs);
    go(g, QStringLiteral("M:Blue"));
    // Created before the call so that it catches any message. The first barcode of a variant must
    // raise none.
    TfwScriptedMessages boxes;
    g->ReplaceBarcode();
    EXPECT_TRUE(boxes.messages.isEmpty());
    // Made of the manufacturer's 8412345, the counter as 00123 and the check digit. The digits in
    // odd places add up to 19 and those in even places to 14, and 19 + 3 x 14 = 61 needs 9 to
    // reach 70.
    EXPECT_EQ(g->Rows()->CodBarras->AsString(), QStringLiteral("8412345001239"));
    // The code is already stored although the test has not posted anything.
    EXPECT_EQ(test::variantPriceRows(*s_db, QStringLiteral("VAR")),
        QStringList({QStringLiteral("M:Blue=0.0000|-|8412345001239")}));
    // Replacing it asks first; No keeps it.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    // Answering No ends in EAbort, so the caller stops without a second message and the barcode
    // stays as it was.
    EXPECT_THROW(g->ReplaceBarcode(), EAbort);
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("¿Sustituir el Código Actual?")}));
    EXPECT_EQ(g->Rows()->CodBarras->AsString(), QStringLiteral("8412345001239"));
}

TEST_F(VariantGridTest, BarcodesGoToEveryVariantWithoutOneAndAnotherProductsBarcodeStops)
{
    // Gives the other product a barcode of its own, which the last part of the test tries to take.
    s_db->exec(QStringLiteral("UPDATE Productos SET CodBarras = '8412345000010' WHERE Codigo = 'NOVAR'"));
    TVariantGrid *g = grid(VariantGridMode::Tariffs);
    TfwScriptedMessages boxes;
    boxes.answer(TfwScriptedMessages::result(mrYes));
    g->GenerateMissingBarcodes();
    EXPECT_EQ(boxes.texts(), QStringList({QStringLiteral("¿Generar Codigos de Barras?")}));
    // Two sizes by two colours make four variants. None had a barcode, so each now has a price row
    // to hold one.
    EXPECT_EQ(test::variantPriceRows(*s_db, QStringLiteral("VAR")).size(), 4);
    dataset::DataSet *ds = g->Rows()->DataSet();
    go(g, QStringLiteral("S:Red"));
    const QString own = g->Rows()->CodBarras->AsString();
    go(g, QStringLiteral("M:Red"));
    ds->Edit();
    // Another variant's barcode of the same product passes.
    g->Rows()->CodBarras->setAsString(own);
    try {
        // The check runs when the value is set, not at Post, so the user learns of the duplicate
        // while still in the field.
        g->Rows()->CodBarras->setAsString(QStringLiteral("8412345000010"));
        ADD_FAILURE() << "another product's barcode was taken";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Código Duplicado. El Producto: NOVAR tiene el mismo Código de Barras."));
    }
    ds->Cancel();
}

TEST_F(VariantGridTest, BarcodeWithoutManufacturerNumberStops)
{
    // Emptied before the grid is made, so that no step can have taken the number from the
    // parameter yet.
    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("NumeroEANFabricante"), QString());
    TVariantGrid *g = grid(VariantGridMode::Tariffs);
    go(g, QStringLiteral("M:Blue"));
    try {
        g->ReplaceBarcode();
        ADD_FAILURE() << "no stop";
    } catch (const MessageError &e) {
        EXPECT_EQ(
            e.message(), QStringLiteral("Debe Asginar el \"Número EAN Fabricante\" en los parámetros de la empresa"));
    }
    // The flag that marks a generation in progress must be down again after the error, or the grid
    // would stay marked as generating.
    EXPECT_FALSE(g->Generating());
    // The stop comes before anything is stored, so the variant gets no row without a barcode.
    EXPECT_TRUE(test::variantPriceRows(*s_db, QStringLiteral("VAR")).isEmpty());
}

TEST_F(VariantGridTest, SelectorTakesTheInitialUnitsOnceAndKeepsTypedUnitsAcrossViews)
{
    m_product->SelectByPK(QStringLiteral("VAR"));
    auto *g = new TVariantGrid(m_owner.get(), VariantGridMode::Selector, m_product, m_conn.get(), {});
    // Must come before ProductChanged, which loads the rows and places the units, and for that
    // reason the grid() helper is not used here. The values are given in lower case and still find
    // S:Blue.
    g->SetInitialVariant(QStringLiteral("s"), QStringLiteral("blue"), QString(), 3);
    g->ProductChanged();
    go(g, QStringLiteral("S:Blue"));
    EXPECT_EQ(g->Rows()->Unidades->AsFloat(), 3);
    dataset::DataSet *ds = g->Rows()->DataSet();
    go(g, QStringLiteral("M:Red"));
    ds->Edit();
    g->Rows()->Unidades->setAsFloat(2);
    ds->Post();
    // Overwrites the initial 3 with 4, so that the rebuild below can show whether the initial
    // units are applied a second time.
    go(g, QStringLiteral("S:Blue"));
    ds->Edit();
    g->Rows()->Unidades->setAsFloat(4);
    ds->Post();
    g->SetView(2);
    g->RebuildGrid();
    go(g, QStringLiteral("S:Blue"));
    EXPECT_EQ(g->Rows()->Unidades->AsFloat(), 4); // not the initial 3 again
    const std::vector<TChosenVariant> chosen = g->ChosenVariants();
    // An ASSERT, since the checks below index both entries.
    ASSERT_EQ(chosen.size(), 2u);
    // Grid order of view 2 (Blue before Red), values in dimension order.
    EXPECT_EQ(chosen[0].Atributo1, QStringLiteral("S"));
    EXPECT_EQ(chosen[0].Atributo2, QStringLiteral("Blue"));
    EXPECT_EQ(chosen[0].Unidades, 4);
    EXPECT_EQ(chosen[1].Atributo1, QStringLiteral("M"));
    EXPECT_EQ(chosen[1].Atributo2, QStringLiteral("Red"));
    EXPECT_EQ(chosen[1].Unidades, 2);
}

TEST_F(VariantGridTest, SelectorWithoutInitialUnitsStandsOnTheFirstVariant)
{
    m_product->SelectByPK(QStringLiteral("VAR"));
    auto *g = new TVariantGrid(m_owner.get(), VariantGridMode::Selector, m_product, m_conn.get(), {});
    // With 0 units the initial variant is not taken, so M:Red is not where the cursor goes.
    g->SetInitialVariant(QStringLiteral("M"), QStringLiteral("Red"), QString(), 0);
    g->ProductChanged();
    // The cursor skips the group row M, which takes no units, and stands on the first variant
    // under it.
    EXPECT_EQ(g->Rows()->Clave->AsString(), QStringLiteral("M:Blue"));
    // Variants without units are not part of the choice, so confirming now would give an empty
    // list.
    EXPECT_TRUE(g->ChosenVariants().empty());
}

// ---- attribute lists and templates

class VariantAttributesTest : public test::DataConnectionTest<VariantAttributesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_variant_attributes")); }
    void SetUp() override
    {
        test::DataConnectionTest<VariantAttributesTest>::SetUp();
        test::writeCompany(*s_db, test::FxMasterCompany());
        test::writeVariantFixture(*s_db);
    }
    // Gives the text of the refusal, or an empty string when the value may be changed or deleted.
    // Another kind of exception is not caught and fails the test.
    QString refusal(const QString &value, int dimension)
    {
        TVariantAttributeRules rules(m_owner.get(), m_conn.get());
        try {
            rules.CheckAttributeNotInUse(1, QStringLiteral("VAR"), dimension, value);
        } catch (const MessageError &e) {
            return e.message();
        }
        return QString();
    }
};

TEST_F(VariantAttributesTest, AValueIsProtectedByAKeyHoldingItOrByItsStock)
{
    // The key holds XS and Rojo, neither of them a value of the product, so the cases that expect
    // the properties text can be traced to this row.
    test::writeVariantPrice(*s_db, QStringLiteral("VAR"), QStringLiteral("XS:Rojo"), QStringLiteral("1"));
    // L gets two movements of 2 units that cancel each other out: it has a history but no stock.
    s_db->exec(QStringLiteral(
        "INSERT INTO ProductosVariantes (Empresa, CodProducto, NumVariante, Atributo) VALUES (1, 'VAR', 1, 'L');"
        " INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades, Atributo1, Atributo2)"
        " VALUES (1, '2026-02-01', 0, 0, 'VAR', 'Central', 2, 'L', 'Red'),"
        " (1, '2026-02-02', 1, 5, 'VAR', 'Central', 2, 'L', 'Red')"));
    const QString properties = AttributeWithPropertiesText();
    const QString stock = AttributeWithStockText();
    const struct {
        // S also has 7 units in stock, yet the properties text is expected, so the keys are looked
        // at before the stock. The key is searched for the text itself, which is why the S inside
        // XS is enough to protect S.
        const char *value;
        int dimension;
        // An empty text means that the value is free to be changed or deleted.
        QString expected;
    } cases[] = {
        {"S", 1, properties}, // part of XS:Rojo
        {"rojo", 2, properties}, // any case
        {"M", 1, stock}, // M/Red holds 3
        {"Blue", 2, stock},
        {"L", 1, {}}, // its movements net to zero
        {"Verde", 2, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(refusal(QString::fromLatin1(c.value), c.dimension), c.expected);
    }
    // The cases compare with the function's own text, so the wording itself is checked once here.
    EXPECT_EQ(properties,
        QStringLiteral("No es posible Modificar/Borrar este atributo porque tiene propiedades especiales tipo Precio, "
                       "EAN, ... Primero debera borrar todas sus propiedades para poder realizar esta acción."));
}

TEST_F(VariantAttributesTest, ADimensionWithoutNameTakesNoValues)
{
    auto *product = create<TdcProductos>(QStringLiteral("Productos"));
    product->SelectByPK(QStringLiteral("VAR"));
    // VAR has a name for dimension 2 and none for dimension 3, so the same product gives both
    // outcomes.
    EXPECT_NO_THROW(TVariantAttributeRules::CheckDimensionNamed(*product, 2));
    try {
        TVariantAttributeRules::CheckDimensionNamed(*product, 3);
        ADD_FAILURE() << "dimension 3 has no name";
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Primero debe Indicar un nombre en la definición de la variante 3"));
    }
}

TEST_F(VariantAttributesTest, ATemplateAddsOnlyTheMissingValues)
{
    // Each value is written as dimension:value, so "2:red" is a colour. It is in lower case on
    // purpose, to meet the product's Red.
    test::writeVariantTemplate(*s_db, QStringLiteral("TC"), {QStringLiteral("Talla"), QStringLiteral("Color")},
        {QStringLiteral("1:S"), QStringLiteral("1:XL"), QStringLiteral("2:red"), QStringLiteral("2:Green")});
    auto *product = create<TdcProductos>(QStringLiteral("Productos"));
    product->SelectByPK(QStringLiteral("NOVAR"));
    product->Edit();
    product->PlantillaVariantes->setAsString(QStringLiteral("TC"));
    // NOVAR has no values, so all four of the template are added and counted.
    EXPECT_EQ(ApplyVariantTemplate(*product), 4);
    // The template also gives the product the names of its dimensions, read here from the stored
    // row without a Post by the test.
    EXPECT_EQ(
        test::variantProductRow(*s_db, QStringLiteral("NOVAR")).section(u'|', 0, 1), QStringLiteral("Talla|Color"));

    product->SelectByPK(QStringLiteral("VAR"));
    product->Edit();
    product->PlantillaVariantes->setAsString(QStringLiteral("TC"));
    // S is already there and red matches Red whatever the case, so XL and Green are the two that
    // are added.
    EXPECT_EQ(ApplyVariantTemplate(*product), 2);
    // The product's own values stay, M and Blue included, which the template does not have. Red
    // keeps its spelling and gets no lower-case twin.
    EXPECT_EQ(test::variantValueRows(*s_db, QStringLiteral("VAR")),
        QStringList({QStringLiteral("1:M"), QStringLiteral("1:S"), QStringLiteral("1:XL"), QStringLiteral("2:Blue"),
            QStringLiteral("2:Green"), QStringLiteral("2:Red")}));
}

} // namespace
} // namespace talvo
