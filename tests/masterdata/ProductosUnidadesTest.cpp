// A product's units of measure: the row rules, the list of one product's
// units and the conversions of the line editors.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/data/fwExceptions.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/core/FormatFloat.h"
#include "tests/masterdata/ProductTestSupport.h"

namespace talvo {
namespace {

// Checks the rules for a product's units of measure on three levels: conversion functions called
// with plain values, the row component posted to a test database, and the lookup list opened for
// one product. The plain TEST cases need no connection, while the TEST_F cases share the database
// that SetUpTestSuite opens once for the suite. A refused post is judged twice, by the type and
// text of its exception and by the number of rows found in the table afterwards.
class ProductosUnidadesTest : public test::ProductDatabaseTest<ProductosUnidadesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_productos_unidades")); }
};

// Takes text instead of a double so that a value such as 0.3333 goes in with exactly the decimals
// written in the tables.
Currency unitsValue(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// The current quantity is an argument too, because it is the answer when there are no units to
// convert.
TEST(ProductUnitConversions, CantidadFromUnidades)
{
    struct Case {
        const char *name;
        const char *unit;
        // Kept as text and parsed on use. Traced: 30 units at 12 per CAJA give 2.5, and 1 unit at
        // 3 gives 0.3333 because the result holds four decimals. With 0 units the quantity 7
        // survives even beside a factor of 12. A factor of 0 or an empty unit returns the 30 units
        // undivided.
        const char *unidades, *cantidad, *factor, *expected;
    } const cases[] = {
        {"no units keep the quantity, also with a factor", "CAJA", "0", "7", "12", "7"},
        {"divided by the factor", "CAJA", "30", "0", "12", "2.5"},
        {"four decimals, ties to even", "CAJA", "1", "0", "8", "0.125"},
        {"a third", "CAJA", "1", "0", "3", "0.3333"},
        {"no factor: the units", "CAJA", "30", "0", "0", "30"},
        {"no unit: the units", "", "30", "0", "12", "30"},
    };
    for (const Case &c : cases) {
        // The rows of the table share one assertion, so the case name is what identifies the row
        // that failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalcCantidadFromUnidades(QString::fromLatin1(c.unit), unitsValue(c.unidades), unitsValue(c.cantidad),
                      unitsValue(c.factor)),
            unitsValue(c.expected));
    }
}

TEST(ProductUnitConversions, UnidadesFromCantidad)
{
    struct Case {
        const char *name;
        const char *unit;
        const char *unidades, *cantidad, *factor;
        // Matters only when the factor is 0, and then only as a switch: with 6 the quantity 2.5
        // comes back, with 0 the line's own 9 units do. It is not multiplied in, since 2.5 x 6
        // would give 15.
        double perPackage;
        // A quantity of 0 gives 0 whatever units the line had. The last row shows the rounding:
        // 0.3333 x 0.5 is 0.16665, halfway between two four-decimal values, and the even one,
        // 0.1666, is expected where rounding half up would give 0.1667.
        const char *expected;
    } const cases[] = {
        {"no quantity gives 0", "CAJA", "9", "0", "12", 6, "0"},
        {"times the factor", "CAJA", "9", "2.5", "12", 0, "30"},
        {"no factor, a package quantity: the quantity", "CAJA", "9", "2.5", "0", 6, "2.5"},
        {"no factor, no package quantity: the line's units", "CAJA", "9", "2.5", "0", 0, "9"},
        {"no unit: the quantity", "", "9", "2.5", "12", 6, "2.5"},
        {"a product rounded to four decimals", "CAJA", "0", "0.3333", "0.5", 0, "0.1666"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalcUnidadesFromCantidad(QString::fromLatin1(c.unit), unitsValue(c.unidades), unitsValue(c.cantidad),
                      unitsValue(c.factor), c.perPackage),
            unitsValue(c.expected));
    }
}

TEST(ProductUnitConversions, Packages)
{
    EXPECT_DOUBLE_EQ(CalcEnvasesFromUnidades(unitsValue("10"), 4, 3), 10.0 / 3); // not rounded
    // A count per package of zero or less cannot divide, so the 4 packages already on the line
    // come back.
    EXPECT_DOUBLE_EQ(CalcEnvasesFromUnidades(unitsValue("10"), 4, 0), 4);
    EXPECT_DOUBLE_EQ(CalcEnvasesFromUnidades(unitsValue("10"), 4, -2), 4);
    EXPECT_EQ(CalcUnidadesFromEnvases(unitsValue("5"), 2.5, 6), unitsValue("15"));
    // The opposite direction returns a Currency, so a third of a package is rounded to 0.3333 here
    // although the package count itself keeps its full precision.
    EXPECT_EQ(CalcUnidadesFromEnvases(unitsValue("5"), 1.0 / 3, 1), unitsValue("0.3333"));
    // Without a count per package the line keeps its 5 units; 2.5 x 0 would have wiped them.
    EXPECT_EQ(CalcUnidadesFromEnvases(unitsValue("5"), 2.5, 0), unitsValue("5"));
    EXPECT_EQ(GetCantPorUnidadMedidaLabel(), QStringLiteral("Cant. por Und. Medida"));
}

TEST_F(ProductosUnidadesTest, RowRules)
{
    struct Case {
        const char *name;
        const char *cantidad;
        double perPackage;
        int perPallet;
        QString error; // EfwDCError text, empty: none
        QString stop; // EStop text, empty: none
    };
    // Built with the formatter instead of typed out, so the expected message carries whatever
    // separators FormatFloat produces.
    const QString zero = FormatFloat(QStringLiteral("#,##0.00"), 0);
    // Cantidad and CantPorEnvase exclude each other, but either may be filled alone. In the last
    // row all three fields are -1 and the message names Cantidad, so the first failing field
    // decides and the stop about the two fields does not appear.
    const Case cases[] = {
        {"only a quantity", "12", 0, 0, QString(), QString()},
        {"only a package quantity", "0", 6, 40, QString(), QString()},
        {"both", "12", 6, 0, QString(),
            QStringLiteral("Solo puede rellenar uno de estos dos campos: Cant. Por Envase o Cant. por Und. Medida")},
        {"negative pallet", "0", 0, -1,
            QStringLiteral("El valor mínimo permitido para el campo \"CantPorPalet\" es ") + zero
                + QStringLiteral(" (Objeto:TdcProductosUnidadesMed)"),
            QString()},
        {"negative quantity first", "-1", -1, -1,
            QStringLiteral("El valor mínimo permitido para el campo \"Cantidad\" es ") + zero
                + QStringLiteral(" (Objeto:TdcProductosUnidadesMed)"),
            QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly 0 or 1 stored rows at its end, so the row of an accepted
        // earlier case has to go first.
        s_db->exec(QStringLiteral("DELETE FROM ProductosUnidadesMed"));
        auto *dc = create<TdcProductosUnidadesMed>();
        dc->SelectAll();
        dc->Append();
        // Read before any field is set, so these are the values a new row starts with.
        EXPECT_EQ(dc->GetCantidad(), Currency());
        EXPECT_EQ(dc->GetCantPorEnvase(), 0.0);
        EXPECT_EQ(dc->CantPorPalet->AsInteger(), 0);
        // Small letters on purpose: the stored key is compared with P1 further down.
        dc->Producto->setAsString(QStringLiteral("p1"));
        dc->UnidadMedida->setAsString(QStringLiteral("CAJA"));
        dc->Cantidad->setAsCurrency(unitsValue(c.cantidad));
        dc->CantPorEnvase->setAsFloat(c.perPackage);
        dc->CantPorPalet->setAsInteger(c.perPallet);
        QString error, stop;
        // The two kinds of refusal go into separate strings, so a case also fails when the right
        // text arrives through the wrong exception type.
        try {
            dc->Post();
        } catch (const EStop &e) {
            stop = e.message();
        } catch (const EfwDCError &e) {
            error = e.message();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(stop, c.stop);
        if (!error.isEmpty() || !stop.isEmpty())
            dc->Cancel();
        // Counts in the table, not in the component, so a row that was refused but written all the
        // same would show up.
        EXPECT_EQ(storedCount(QStringLiteral("ProductosUnidadesMed")), error.isEmpty() && stop.isEmpty() ? 1 : 0);
        if (error.isEmpty() && stop.isEmpty()) {
            EXPECT_EQ(
                scalar(QStringLiteral("SELECT Producto FROM ProductosUnidadesMed")).toString(), QStringLiteral("P1"));
        }
    }
}

TEST_F(ProductosUnidadesTest, ListShowsOnlyTheProductsUnits)
{
    // Two rows should match. The other two differ in one respect each, P2 in the product and PALE
    // in the company, so a list that dropped either condition would show an extra unit. PACK is
    // inserted ahead of CAJA to make the sorting visible.
    s_db->exec(QStringLiteral("INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad) VALUES "
                              "(1, 'P1', 'PACK', 6), (1, 'P1', 'CAJA', 12), (1, 'P2', 'BOLSA', 3), "
                              "(2, 'P1', 'PALE', 600)"));
    TluProductosUnidadesMed list;
    // Product and company are given before PrepareList, and the list is opened last.
    list.SetFilterValue(QStringLiteral("P1"));
    list.SetCompany(CurrentCompany);
    list.PrepareList();
    ASSERT_TRUE(list.OpenList());
    EXPECT_EQ(test::ColumnValues(list.Component()->DataSet(), QStringLiteral("UnidadMedida")),
        QStringList({QStringLiteral("CAJA"), QStringLiteral("PACK")}));
    EXPECT_EQ(list.KeyField(), QStringLiteral("UnidadMedida"));
    EXPECT_EQ(list.ListField(), QStringLiteral("UnidadMedida;CantPorEnvase;Cantidad"));
    EXPECT_EQ(list.Component()->Cantidad->DisplayFormat(), QStringLiteral("#,##0.##;; "));
    // A new filter value takes effect on the next OpenList without another PrepareList. A product
    // without units makes OpenList return false and leaves an empty data set that can still be
    // asked.
    list.SetFilterValue(QStringLiteral("P3"));
    EXPECT_FALSE(list.OpenList());
    EXPECT_TRUE(list.Component()->DataSet()->IsEmpty());
}

} // namespace
} // namespace talvo
