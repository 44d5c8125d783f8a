// The explosion of an order's kit: depth-first order, quantities and flags
// multiplied down the branch, the order's own components under the kit, and
// the limit of nesting levels.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "manufacturing/kvExplosionarConjuntoLineaOP.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ProductionBuilders.h"

namespace talvo {
namespace {

// Seeds one database for the whole suite with products and kit lines, then lets each test write
// its own orders and run the explosion over them. explode() builds the header by hand and returns
// the rows; rowsText() flattens them so that a whole result compares as a list of strings. The
// product and kit tables are state shared between the tests, so orders are told apart by number,
// and a test that edits a kit line changes it for whatever runs next on that database.
class ProductionExplosionTest : public test::DataConnectionTest<ProductionExplosionTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_explosion"));
        test::TestDatabase &db = *s_db;
        for (const char *code : {"K", "A", "B", "C", "D"})
            test::writeProductionProduct(db, {.code = QString::fromLatin1(code)});
        // Restricted at product level: an order of this kit gives Acceso 0 to the kit row and to
        // the component under it, with no flag on the order's own rows.
        test::writeProductionProduct(db, {.code = QStringLiteral("KR"), .restricted = true});
        // A's kit holds C 4 a unit; B's holds D 5 a unit.
        test::writeKitLine(db, {.kit = QStringLiteral("A"), .line = 1, .element = QStringLiteral("C"), .quantity = 4});
        test::writeKitLine(db, {.kit = QStringLiteral("B"), .line = 1, .element = QStringLiteral("D"), .quantity = 5});
        // A chain P1 -> P2 -> ... -> P32, each exploding into the next; the
        // product LOOP holds itself.
        for (int n = 1; n <= 32; ++n) {
            const QString code = QStringLiteral("P%1").arg(n);
            // P32 gets a product row but no kit line, so the chain is finite and its length alone
            // decides whether the limit is hit.
            test::writeProductionProduct(db, {.code = code});
            if (n < 32)
                test::writeKitLine(db,
                    {.kit = code, .line = 1, .element = QStringLiteral("P%1").arg(n + 1), .quantity = 1, .explode = 1});
        }
        test::writeProductionProduct(db, {.code = QStringLiteral("LOOP")});
        test::writeKitLine(db,
            {.kit = QStringLiteral("LOOP"), .line = 1, .element = QStringLiteral("LOOP"), .quantity = 1, .explode = 1});
    }

    // The header carries a description and a unit (CAJA) unlike those the products have, so that a
    // test can tell which source a row took them from. With the default of 10, a component of 2 a
    // unit needs 20.
    std::vector<TExplosionRow> explode(const QString &numero, const QString &kit, double cantidad = 10)
    {
        TkvExplosionarConjuntoLineaOP explosion(nullptr, m_conn.get());
        TExplosionHeader header;
        header.Empresa = 1;
        header.Numero = numero;
        header.CodConjunto = kit;
        header.DescripcionConjunto = QStringLiteral("Conjunto ") + kit;
        header.Cantidad = cantidad;
        header.UnidadMedida = QStringLiteral("CAJA");
        explosion.Explode(header);
        return explosion.Result();
    }

    // "Pos Nivel Elemento CantNecesaria EsConjunto Acceso Imprimir" a row.
    static QStringList rowsText(const std::vector<TExplosionRow> &rows)
    {
        // The chained arg() calls fill the markers from the lowest number up, so their order is
        // the column order the expected strings follow.
        QStringList out;
        for (const TExplosionRow &r : rows)
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(r.Pos)
                       .arg(r.Nivel)
                       .arg(r.Elemento)
                       .arg(r.CantNecesaria)
                       .arg(r.EsConjunto)
                       .arg(r.Acceso)
                       .arg(r.Imprimir);
        return out;
    }
};

struct ExplosionCase {
    const char *name;
    const char *kit;
    std::vector<test::FxOrderComponent> components;
    QStringList expected;
};

TEST_F(ProductionExplosionTest, ExplodesDepthFirstWithTheFactorsOfTheBranch)
{
    using C = test::FxOrderComponent;
    // 10 of K with A at 2 a unit gives 20 A, and C at 4 a unit of A gives 80; B at 3 gives 30, and
    // D at 5 gives 150. Flags go down a branch but not across: the restricted A passes Acceso 0 to
    // C while B keeps 1, and the unprinted B passes Imprimir 0 to D alone. EsConjunto is S just
    // where rows follow below, so K without components reads N.
    const std::vector<ExplosionCase> cases {
        {"A exploding, B not", "K",
            {C {.line = 1, .product = "A", .quantity = 2, .explode = 1}, C {.line = 2, .product = "B", .quantity = 3}},
            {"1 0 K 10 S 1 1", "2 1 A 20 S 1 1", "3 2 C 80 N 1 1", "4 1 B 30 N 1 1"}},
        {"A not exploding", "K",
            {C {.line = 1, .product = "A", .quantity = 2}, C {.line = 2, .product = "B", .quantity = 3}},
            {"1 0 K 10 S 1 1", "2 1 A 20 N 1 1", "3 1 B 30 N 1 1"}},
        {"restricted A, B not printed", "K",
            {C {.line = 1, .product = "A", .quantity = 2, .explode = 1, .restricted = true},
                C {.line = 2, .product = "B", .quantity = 3, .explode = 1, .print = 0}},
            {"1 0 K 10 S 1 1", "2 1 A 20 S 0 1", "3 2 C 80 N 0 1", "4 1 B 30 S 1 0", "5 2 D 150 N 1 0"}},
        {"restricted kit", "KR", {C {.line = 1, .product = "A", .quantity = 2}}, {"1 0 KR 10 S 0 1", "2 1 A 20 N 0 1"}},
        {"components in line order", "K",
            {C {.line = 20, .product = "B", .quantity = 3}, C {.line = 10, .product = "A", .quantity = 2}},
            {"1 0 K 10 S 1 1", "2 1 A 20 N 1 1", "3 1 B 30 N 1 1"}},
        {"no components", "K", {}, {"1 0 K 10 N 1 1"}},
    };
    int n = 0;
    for (const ExplosionCase &c : cases) {
        // A fresh number for each case (EX1, EX2 and so on) keeps the components of one case out
        // of the next, as nothing is deleted in between.
        const QString numero = QStringLiteral("EX%1").arg(++n);
        test::writeProductionOrder(*s_db, {.number = numero, .kit = QString::fromLatin1(c.kit)});
        for (const test::FxOrderComponent &component : c.components)
            test::writeOrderComponent(*s_db, numero, component);
        EXPECT_EQ(rowsText(explode(numero, QString::fromLatin1(c.kit))), c.expected) << c.name;
    }
}

TEST_F(ProductionExplosionTest, RowsCarryTheOrderKitAndProductData)
{
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("DATA"), .kit = QStringLiteral("K")});
    test::writeOrderComponent(*s_db, QStringLiteral("DATA"),
        {.line = 1, .product = "A", .quantity = 2, .explode = 1, .description = "Editada", .unit = "KG", .minutes = 7});
    const std::vector<TExplosionRow> rows = explode(QStringLiteral("DATA"), QStringLiteral("K"));
    // K, A and C; the assertion ends the test before the indexed reads below could run past the
    // end.
    ASSERT_EQ(rows.size(), 3U);
    // The kit: the header's description and unit, the product's type.
    EXPECT_EQ(rows[0].Descripcion, QStringLiteral("Conjunto K"));
    EXPECT_EQ(rows[0].UnidadMedida, QStringLiteral("CAJA"));
    EXPECT_EQ(rows[0].TipoProducto, QStringLiteral("TIPO K"));
    // A component: the order's row as edited.
    EXPECT_EQ(rows[1].Descripcion, QStringLiteral("Editada"));
    EXPECT_EQ(rows[1].UnidadMedida, QStringLiteral("KG"));
    EXPECT_EQ(rows[1].MinutosParaProceso, 7);
    EXPECT_EQ(rows[1].TipoProducto, QStringLiteral("TIPO A"));
    // Below it: the element's product.
    EXPECT_EQ(rows[2].Descripcion, QStringLiteral("Nombre C"));
    EXPECT_EQ(rows[2].UnidadMedida, QStringLiteral("UD"));
    // Cant is the quantity of the kit line for one unit of its parent, 4, not the 80 that 10 x 2 x
    // 4 gives for the whole order.
    EXPECT_EQ(rows[2].Cant, 4);
}

TEST_F(ProductionExplosionTest, StopsBelowTheDeepestLevel)
{
    // P1 at Nivel 1 down to P31 at Nivel 31 (level 32) passes while P31's
    // children are not exploded; letting P31 explode into P32 goes one too deep.
    test::writeProductionOrder(*s_db, {.number = QStringLiteral("DEEP"), .kit = QStringLiteral("K")});
    test::writeOrderComponent(*s_db, QStringLiteral("DEEP"), {.line = 1, .product = "P1", .quantity = 1, .explode = 1});
    // Clears the flag on the line that holds P31, so P31 is still listed but not opened: K plus P1
    // to P31 makes the 32 rows expected.
    s_db->exec(QStringLiteral("UPDATE ProductosConjuntos SET Explosionar = 0 WHERE Conjunto = 'P30'"));
    const std::vector<TExplosionRow> rows = explode(QStringLiteral("DEEP"), QStringLiteral("K"));
    ASSERT_EQ(rows.size(), 32U);
    EXPECT_EQ(rows.back().Elemento, QStringLiteral("P31"));
    EXPECT_EQ(rows.back().Nivel, 31);
    EXPECT_EQ(rows.back().EsConjunto, QStringLiteral("N"));

    // The text names K, the kit of the header, and not the product at which the limit was passed,
    // so both failing orders share it.
    const QString tooDeep = QStringLiteral("Error al Explosionar Conjunto: K. Se ha superado el máximo de niveles de "
                                           "anidamiento permitidos que son 32");
    s_db->exec(QStringLiteral("UPDATE ProductosConjuntos SET Explosionar = 1 WHERE Conjunto = 'P30'"));
    try {
        explode(QStringLiteral("DEEP"), QStringLiteral("K"));
        // Reached when no exception came; without it a silent return would pass the test.
        ADD_FAILURE() << "no stop";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), tooDeep);
    }

    test::writeProductionOrder(*s_db, {.number = QStringLiteral("LOOP"), .kit = QStringLiteral("K")});
    // The component LOOP opens into a kit line holding LOOP again, a branch with no end of its
    // own. The level limit is what stops it, with the same message as for a long chain.
    test::writeOrderComponent(
        *s_db, QStringLiteral("LOOP"), {.line = 1, .product = "LOOP", .quantity = 1, .explode = 1});
    try {
        explode(QStringLiteral("LOOP"), QStringLiteral("K"));
        ADD_FAILURE() << "no stop";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), tooDeep);
    }
}

} // namespace
} // namespace talvo
