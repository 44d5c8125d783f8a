// The database's product-cost procedures, run as the program calls them
// (EXEC through the dialect layer): kit costs and recosting, the where-used
// expansion of an element, units per unit of measure and the cost of a sale.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QStringList>

#include "platform/sql/SqlSession.h"
#include "tests/support/TestDatabase.h"

namespace talvo {
namespace {

using sql::SqlParams;
using sql::SqlSession;

// Calls the stored cost procedures through SqlSession and checks their results on small sets of
// kits. The fixture shares one database across the suite, while each test starts with empty
// product tables and a session of its own. The helpers product() and component() write the kit
// structure straight into the tables. kitCost, recost and whereUsed then run a procedure on it,
// and netCost reads what recosting stored. Costs are compared as text with four decimals, so the
// scale of the result is checked as well.
class StockFunctionsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new test::TestDatabase(QStringLiteral("stock_functions")); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    void SetUp() override
    {
        s_db->exec(QStringLiteral("DELETE FROM Productos; DELETE FROM ProductosConjuntos; "
                                  "DELETE FROM ProductosUnidadesMed; DELETE FROM ProductosStocks"));
        m_session = std::make_unique<SqlSession>(s_db->connection(QStringLiteral("kitcost")));
    }
    // The session uses a connection of the shared database, so it is released after each test,
    // well before TearDownTestSuite deletes that database.
    void TearDown() override { m_session.reset(); }

    // The cost is passed as text and goes into the SQL as written, so it must be a valid number
    // literal. Estatus is 0 because the query in whereUsed keeps only products with that value.
    static void product(const char *code, const char *cost)
    {
        s_db->exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre, Estatus, TCCosteEstandard) "
                                  "VALUES (1, '%1', '%1', 0, %2)")
                       .arg(QLatin1String(code), QLatin1String(cost)));
    }
    // Says that one unit of the kit holds the given quantity of the element. An excluded component
    // stays part of the kit but is left out of its cost.
    static void component(const char *kit, int line, const char *element, double quantity, bool excluded = false)
    {
        s_db->exec(QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad, "
                                  "NoIncluirEnCoste) VALUES (1, '%1', %2, '%3', %4, %5)")
                       .arg(QLatin1String(kit))
                       .arg(line)
                       .arg(QLatin1String(element))
                       .arg(quantity)
                       .arg(excluded ? 1 : 0));
    }
    // Table of three levels: MESA holds 4 PATA and 1 TABLERO; TABLERO holds
    // 2 LISTON and 0.5 COLA; SALON holds 2 MESA and 6 LISTON; PALLET holds
    // 3 SALON; SILLA holds 4 PATA. The varnish is not costed into MESA.
    static void threeLevels()
    {
        // Only the basic parts get a cost. The kits start at 0 and keep that until a recost stores
        // a value, which the expected results depend on.
        product("PATA", "5");
        product("LISTON", "2");
        product("COLA", "8");
        product("BARNIZ", "100");
        product("TABLERO", "0");
        product("MESA", "0");
        product("SALON", "0");
        product("PALLET", "0");
        component("MESA", 1, "PATA", 4);
        component("MESA", 2, "TABLERO", 1);
        component("MESA", 3, "BARNIZ", 1, true);
        component("TABLERO", 1, "LISTON", 2);
        component("TABLERO", 2, "COLA", 0.5);
        component("SALON", 1, "MESA", 2);
        component("SALON", 2, "LISTON", 6);
        component("PALLET", 1, "SALON", 3);
        product("SILLA", "0");
        component("SILLA", 1, "PATA", 4);
    }

    // Adds up the direct components at the net cost stored for each one. It returns the result
    // without storing it, so a kit inside the kit counts with whatever its last recost left.
    QVariant kitCost(const char *kit)
    {
        return m_session->scalar(QStringLiteral("EXEC GetCosteActualConjunto :@Empresa, :@Conjunto"),
            {{QStringLiteral("@Empresa"), 1}, {QStringLiteral("@Conjunto"), QString::fromLatin1(kit)}});
    }
    // Reads the stored net cost, which is how the tests see the effect of a recost. The tests set
    // TCCosteEstandard and find it reflected here.
    QString netCost(const char *code)
    {
        return m_session
            ->scalar(QStringLiteral("SELECT CosteNeto FROM Productos WHERE Empresa = 1 AND Codigo = :@Codigo"),
                {{QStringLiteral("@Codigo"), QString::fromLatin1(code)}})
            .toString();
    }
    // Starts from an element and recosts the kits that hold it, directly or through other kits.
    // The results are stored in the products, so the tests read them afterwards with netCost.
    void recost(const char *element)
    {
        m_session->exec(QStringLiteral("EXEC RecalcularCosteConjuntosDelElemento :@Empresa, :@Elemento"),
            {{QStringLiteral("@Empresa"), 1}, {QStringLiteral("@Elemento"), QString::fromLatin1(element)}});
    }
    // The where-used batch of the product card's kits window, as it sends it.
    QStringList whereUsed(const char *element)
    {
        // The batch fills a temporary table from the procedure and then joins it to the products.
        // The conditions on P in the WHERE also drop kits that have no product row, so a test must
        // create a product for each kit it expects to see. Sorting by level and then by kit gives
        // the expected lists a fixed order.
        QSqlQuery q = m_session->exec(
            QStringLiteral(
                "SET NOCOUNT ON IF (SELECT OBJECT_ID('tempdb..#Arbol')) IS NOT NULL BEGIN DROP TABLE #Arbol END\n"
                "CREATE TABLE #Arbol (Nivel Smallint, Conjunto Varchar(16), Cant Float)\nSET NOCOUNT ON\n"
                "INSERT INTO #Arbol EXEC ExpandirElemento :@Empresa, :@Elemento\nSET NOCOUNT OFF\n"
                "SELECT A.Nivel, A.Conjunto, P.Nombre, P.Atributo1, P.Atributo2, P.Atributo3, P.Atributo4, A.Cant "
                "FROM #Arbol A\n"
                "LEFT JOIN PRODUCTOS P ON A.Conjunto COLLATE database_default = P.Codigo COLLATE database_default\n"
                "WHERE P.Empresa = :@Empresa2 AND P.Estatus = :@Estatus AND A.Nivel > 0 ORDER BY A.Nivel,  "
                "A.Conjunto"),
            {{QStringLiteral("@Empresa"), 1}, {QStringLiteral("@Elemento"), QString::fromLatin1(element)},
                {QStringLiteral("@Empresa2"), 1}, {QStringLiteral("@Estatus"), 0}});
        QStringList rows;
        // Each row is reduced to level, kit and quantity. Column 7 is Cant, as the name and four
        // attributes lie between it and the kit.
        while (q.next())
            rows << QStringLiteral("%1 %2 %3")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toString())
                        .arg(q.value(7).toDouble());
        return rows;
    }

    static inline test::TestDatabase *s_db = nullptr;
    std::unique_ptr<SqlSession> m_session;
};

TEST_F(StockFunctionsTest, KitCostCountsComponentsByNetCostLeavingOutTheMarkedOnes)
{
    threeLevels();
    // TABLERO: 2 x 2 + 0.5 x 8; MESA with TABLERO still at 0: 4 x 5.
    EXPECT_EQ(kitCost("TABLERO").toString(), QStringLiteral("8.0000"));
    // The 8 worked out for TABLERO just above was not stored, so it adds nothing here. BARNIZ is
    // marked as excluded, and the result would be 120 if it were counted.
    EXPECT_EQ(kitCost("MESA").toString(), QStringLiteral("20.0000"));
    // A code without components gives zero and not a null value.
    EXPECT_EQ(kitCost("NADA").toString(), QStringLiteral("0.0000"));
}

TEST_F(StockFunctionsTest, RecostingCostsEveryKitHoldingTheElementInnermostFirst)
{
    threeLevels();
    // The order matters because SALON holds LISTON directly and also through MESA. Costed before
    // MESA, it would come to 2 x 0 + 6 x 2 = 12 instead of 68, and PALLET would carry the error
    // on.
    recost("LISTON");
    // TABLERO 8; MESA 20 + 8 = 28; SALON 2 x 28 + 6 x 2 = 68; PALLET 3 x 68.
    EXPECT_EQ(netCost("TABLERO"), QStringLiteral("8.0000"));
    EXPECT_EQ(netCost("MESA"), QStringLiteral("28.0000"));
    EXPECT_EQ(netCost("SALON"), QStringLiteral("68.0000"));
    EXPECT_EQ(netCost("PALLET"), QStringLiteral("204.0000"));
    // A kit not holding the element is left alone.
    EXPECT_EQ(netCost("SILLA"), QStringLiteral("0.0000"));
    // With PATA at 1, SILLA costs 4, MESA 4 x 1 + 8 = 12, SALON 2 x 12 + 12 = 36 and PALLET 3 x 36
    // = 108. TABLERO does not hold PATA, so it keeps the 8 from the first recost, which MESA uses.
    s_db->exec(QStringLiteral("UPDATE Productos SET TCCosteEstandard = 1 WHERE Codigo = 'PATA'"));
    recost("PATA");
    EXPECT_EQ(netCost("SILLA"), QStringLiteral("4.0000"));
    EXPECT_EQ(netCost("MESA"), QStringLiteral("12.0000"));
    EXPECT_EQ(netCost("PALLET"), QStringLiteral("108.0000"));
    EXPECT_EQ(netCost("TABLERO"), QStringLiteral("8.0000"));
}

TEST_F(StockFunctionsTest, WhereUsedGivesQuantitiesMultipliedAlongThePath)
{
    threeLevels();
    // SALON and PALLET appear once for each path and are not added together. Directly, SALON takes
    // 6 LISTON and PALLET 3 x 6 = 18. Through TABLERO and MESA, SALON takes 2 x 1 x 2 = 4 and
    // PALLET 3 x 4 = 12.
    EXPECT_EQ(whereUsed("LISTON"),
        (QStringList {QStringLiteral("1 SALON 6"), QStringLiteral("1 TABLERO 2"), QStringLiteral("2 MESA 2"),
            QStringLiteral("2 PALLET 18"), QStringLiteral("3 SALON 4"), QStringLiteral("4 PALLET 12")}));
    // Level 0 is the element itself, which the window's query leaves out.
    EXPECT_EQ(m_session
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM ExpandirElemento(1, 'LISTON') WHERE Nivel = 0 AND "
                                          "Conjunto = 'LISTON' AND Cant = 1"))
                  .toInt(),
        1);
}

TEST_F(StockFunctionsTest, KitsInACycleAreWalkedOnceAndRefuseRecosting)
{
    // A holds B, B holds C, C holds A again; D holds C.
    product("A", "0");
    product("B", "0");
    product("C", "0");
    product("D", "0");
    product("TORNILLO", "1");
    component("A", 1, "B", 2);
    component("A", 2, "TORNILLO", 1);
    component("B", 1, "C", 3);
    component("C", 1, "a", 5); // another case: still the same kit
    component("D", 1, "C", 1);
    // Upwards from C come B with 3, D with 1 and A with 2 x 3 = 6. The next step would reach C
    // again, and the walk ends there instead of going round.
    EXPECT_EQ(
        whereUsed("C"), (QStringList {QStringLiteral("1 B 3"), QStringLiteral("1 D 1"), QStringLiteral("2 A 6")}));
    // One TORNILLO in A gives 5 x 1 = 5 in C, 3 x 5 = 15 in B and 1 x 5 = 5 in D. B leads back to
    // A, which is already on the path and is not listed a second time.
    EXPECT_EQ(whereUsed("TORNILLO"),
        (QStringList {
            QStringLiteral("1 A 1"), QStringLiteral("2 C 5"), QStringLiteral("3 B 15"), QStringLiteral("3 D 5")}));
    // The cost of a single kit looks only at its direct components, so the cycle does no harm
    // here: 2 x 0 for B plus 1 x 1 for TORNILLO.
    EXPECT_EQ(kitCost("A").toString(), QStringLiteral("1.0000"));
    try {
        recost("TORNILLO");
        FAIL() << "recosting a cycle must fail";
    } catch (const std::exception &e) {
        // The message spells out the path from the element to the kit that comes round again, so a
        // user can see which kits to correct. Kit a entered in lower case is reported as A.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("ciclo (TORNILLO > A > C > B > A)")))
            << e.what();
    }
    // A is the first kit on the path and could have been costed at 1. Its cost is still 0, so the
    // failed recost stored nothing for it.
    EXPECT_EQ(netCost("A"), QStringLiteral("0.0000"));
}

TEST_F(StockFunctionsTest, UnitsPerUnitOfMeasure)
{
    s_db->exec(QStringLiteral("INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad) "
                              "VALUES (1, 'PATA', 'CAJA', 12)"));
    // The product is asked for in lower case although the row says PATA, so the lookup must ignore
    // case.
    const auto units = [this](const char *unit) {
        return m_session->scalar(QStringLiteral("EXEC GetProductoUnidadesPorMedida :@E, :@P, :@U"),
            {{QStringLiteral("@E"), 1}, {QStringLiteral("@P"), QStringLiteral("pata")},
                {QStringLiteral("@U"), QString::fromLatin1(unit)}});
    };
    EXPECT_EQ(units("CAJA").toString(), QStringLiteral("12.0000"));
    // A unit the product does not have gives no value at all, which a caller can tell apart from a
    // quantity of zero.
    EXPECT_FALSE(units("PALET").isValid());
}

TEST_F(StockFunctionsTest, SaleCostIsTheAverageElseTheLastCostPositive)
{
    // Both costs are negative to show that the sign is removed. Warehouse B has a stock row with
    // an average of 0, which counts as having no average.
    s_db->exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, UltimoCoste) VALUES (1, 'P', -3.5); "
                              "INSERT INTO ProductosStocks (Empresa, Producto, Almacen, CosteMedio) VALUES "
                              "(1, 'P', 'A', -7.25), (1, 'P', 'B', 0)"));
    struct Case {
        const char *warehouse;
        const char *cost; // nullptr: no row
    };
    // The lower-case b must find warehouse B. C gives no cost although the product has a last
    // cost, because the fallback needs a stock row in that warehouse.
    const Case cases[] = {
        {"A", "7.2500"}, // the average cost, made positive
        {"b", "3.5000"}, // no average: the product's last cost, made positive
        {"C", nullptr}, // no stock row in the warehouse
    };
    for (const Case &c : cases) {
        // Adds the warehouse to the failure messages, since the checks below are the same lines
        // for each case.
        SCOPED_TRACE(c.warehouse);
        const QVariant cost = m_session->scalar(QStringLiteral("EXEC GetCosteVenta :@Empresa, :@Producto, :@Almacen"),
            {{QStringLiteral("@Empresa"), 1}, {QStringLiteral("@Producto"), QStringLiteral("P")},
                {QStringLiteral("@Almacen"), QString::fromLatin1(c.warehouse)}});
        if (c.cost)
            EXPECT_EQ(cost.toString(), QString::fromLatin1(c.cost));
        else
            EXPECT_FALSE(cost.isValid());
    }
}

} // namespace
} // namespace talvo
