// Copying a product into a company that lacks its master rows: the masters,
// tariffs, variants and units arrive; a second run adds nothing; a value the
// destination cannot hold stops the copy with its error inside the caller's
// transaction.

#include "framework/data/fwExceptions.h"
#include "platform/sql/SqlSession.h"
#include "stock/SincronizarProductos.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// Runs TSincronizarProductos against a test database and judges it by the rows it leaves there,
// read back with plain SQL. SetUp rebuilds the same starting data before each test: a full product
// P1 in company 1, and a company 2 that holds just one of the VAT rates P1 needs. Each test then
// makes its own synchroniser on m_conn, calls EnsureProduct or UpdateProduct, and compares tables
// through rows(). The tests differ in what the destination holds beforehand: nothing, a product
// with the same code, the origin's own company, or a code column too short for the value.
class SincronizarProductosTest : public test::DataConnectionTest<SincronizarProductosTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("stock_sync_products")); }
    // The database is opened once for the suite, so rows from one test would reach the next
    // without these deletes. The seed is uneven on purpose of the checks: tariff T2 goes in before
    // T1, the two variants share number 1 and differ only in Atributo, PALET is a unit that P1
    // does not use, and REDUCIDO already exists in company 2.
    void SetUp() override
    {
        test::DataConnectionTest<SincronizarProductosTest>::SetUp();
        s_db->exec(QStringLiteral(
            "DELETE FROM Productos; DELETE FROM ProductosNotas; DELETE FROM ProductosTarifas;"
            " DELETE FROM ProductosVariantes; DELETE FROM ProductosUnidadesMed; DELETE FROM ProductosCategorias;"
            " DELETE FROM TiposIVA; DELETE FROM GruposContablesProductos; DELETE FROM UnidadesMedida;"
            " INSERT INTO Productos (Empresa, Codigo, Nombre, Categoria, TipoIVA, TipoIVAEspecial, GrupoContable,"
            " UnidadMedidaBase, UnidadMedidaVenta, TVTarifaVenta, DimVariantes) VALUES (1, 'P1', 'Camisa',"
            " 'ROPA:CAMISAS', 'GENERAL', 'REDUCIDO', 'MERC', 'UD', 'UD', 12.3456, 1);"
            " INSERT INTO ProductosNotas (Empresa, Producto, Notas) VALUES (1, 'P1', 'Lavar en frío');"
            " INSERT INTO ProductosCategorias (Empresa, Codigo, Descripcion) VALUES (1, 'ROPA:CAMISAS', 'Camisas');"
            " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21), (1, 'REDUCIDO', 10),"
            " (2, 'REDUCIDO', 10);"
            " INSERT INTO GruposContablesProductos (Empresa, Codigo, Descripcion) VALUES (1, 'MERC', 'Mercaderías');"
            " INSERT INTO UnidadesMedida (Empresa, Codigo, Descripcion) VALUES (1, 'UD', 'Unidad'), (1, 'CAJA',"
            " 'Caja'), (1, 'PALET', 'Palet');"
            " INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, PrecioVenta) VALUES (1, 'P1', 'T2', 9.5),"
            " (1, 'P1', 'T1', 10);"
            " INSERT INTO ProductosVariantes (Empresa, CodProducto, NumVariante, Atributo) VALUES (1, 'P1', 1,"
            " 'AZUL'), (1, 'P1', 1, 'ROJO');"
            " INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad, EAN) VALUES (1, 'P1',"
            " 'CAJA', 12, '8410000000024')"));
    }
    // Gives one string per row with the columns joined by a bar, as in 'T1|10.0000'. Row order is
    // the query's, so a query that can return several rows needs an ORDER BY to be comparable.
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
};

TEST_F(SincronizarProductosTest, EnsureCreatesMastersAndCopiesTariffsVariantsAndUnitsOnce)
{
    TSincronizarProductos sync(m_owner.get(), m_conn.get());
    sync.EnsureProduct(1, QStringLiteral("P1"), QStringLiteral("P1"), 2);
    // The price is read as text so that all four decimals of 12.3456 are compared exactly, without
    // a detour through a floating-point value.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nombre, Categoria, TVTarifaVenta::text, DimVariantes FROM Productos WHERE"
                                  " Empresa = 2 AND Codigo = 'P1'")),
        QStringList({QStringLiteral("Camisa|ROPA:CAMISAS|12.3456|1")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Notas FROM ProductosNotas WHERE Empresa = 2")),
        QStringList({QStringLiteral("Lavar en frío")}));
    // The letter in front of each row tells which master table it came from, so one sorted list
    // covers four tables. UNION ALL keeps duplicates, so a second copy of REDUCIDO, which company
    // 2 already had, would show up as an extra row. PALET must be missing: P1 refers to UD in its
    // own row and to CAJA through its units, but not to PALET.
    EXPECT_EQ(rows(QStringLiteral("SELECT 'C ' || Codigo || ' ' || Descripcion FROM ProductosCategorias WHERE Empresa"
                                  " = 2 UNION ALL SELECT 'I ' || Nombre || ' ' || IVA::text FROM TiposIVA WHERE"
                                  " Empresa = 2 UNION ALL SELECT 'G ' || Codigo FROM GruposContablesProductos WHERE"
                                  " Empresa = 2 UNION ALL SELECT 'U ' || Codigo FROM UnidadesMedida WHERE Empresa ="
                                  " 2 ORDER BY 1")),
        QStringList(
            {QStringLiteral("C ROPA:CAMISAS Camisas"), QStringLiteral("G MERC"), QStringLiteral("I GENERAL 21.0000"),
                QStringLiteral("I REDUCIDO 10.0000"), QStringLiteral("U CAJA"), QStringLiteral("U UD")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Tarifa, PrecioVenta::text FROM ProductosTarifas WHERE Empresa = 2 AND"
                                  " Producto = 'P1' ORDER BY Tarifa")),
        QStringList({QStringLiteral("T1|10.0000"), QStringLiteral("T2|9.5000")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT NumVariante, Atributo FROM ProductosVariantes WHERE Empresa = 2 ORDER BY 2")),
        QStringList({QStringLiteral("1|AZUL"), QStringLiteral("1|ROJO")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT UnidadMedida, Cantidad::text, EAN FROM ProductosUnidadesMed WHERE Empresa ="
                                  " 2")),
        QStringList({QStringLiteral("CAJA|12.0000|8410000000024")}));
    // Twelve is the sum of the rows that are new in company 2: the product, its note, the
    // category, the rate GENERAL, the accounting group, two units of measure, two tariffs, two
    // variants and one product unit. REDUCIDO was there before and does not count.
    EXPECT_EQ(sync.Added().size(), 12) << sync.Added().join(u'\n').toStdString();

    // Emptied here so that the list checked after the second run can hold nothing but that run's
    // additions.
    sync.ClearAdded();
    sync.EnsureProduct(1, QStringLiteral("P1"), QStringLiteral("P1"), 2);
    EXPECT_EQ(sync.Added(), QStringList());
    // The counts are read from the tables as well, because an empty list alone would not show that
    // no row was written twice.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ProductosTarifas WHERE Empresa = 2")), QStringList({"2"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ProductosVariantes WHERE Empresa = 2")), QStringList({"2"}));
}

TEST_F(SincronizarProductosTest, EnsureLeavesAnExistingProductAndUpdateRewritesIt)
{
    s_db->exec(QStringLiteral("INSERT INTO Productos (Empresa, Codigo, Nombre) VALUES (2, 'P1', 'Local');"
                              " INSERT INTO ProductosNotas (Empresa, Producto, Notas) VALUES (2, 'P1', 'Nota local')"));
    TSincronizarProductos sync(m_owner.get(), m_conn.get());
    // The product's own row stays as the destination has it, yet its two tariffs are still filled
    // in. Ensuring therefore works table by table and does not stop at finding the product.
    sync.EnsureProduct(1, QStringLiteral("P1"), QStringLiteral("P1"), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT Nombre FROM Productos WHERE Empresa = 2")), QStringList({"Local"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM ProductosTarifas WHERE Empresa = 2")), QStringList({"2"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TiposIVA WHERE Empresa = 2")), QStringList({"1"}))
        << "an existing product brings no master rows";

    // Updating overwrites the local name and note with the origin's. The rewritten row now refers
    // to GENERAL, so that rate has to arrive too, which takes company 2 from one VAT rate to two.
    sync.UpdateProduct(1, QStringLiteral("P1"), QStringLiteral("P1"), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT Nombre, TipoIVA FROM Productos WHERE Empresa = 2")),
        QStringList({QStringLiteral("Camisa|GENERAL")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Notas FROM ProductosNotas WHERE Empresa = 2")),
        QStringList({QStringLiteral("Lavar en frío")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TiposIVA WHERE Empresa = 2")), QStringList({"2"}));
}

TEST_F(SincronizarProductosTest, DuplicateUnderANewCodeInTheSameCompany)
{
    TSincronizarProductos sync(m_owner.get(), m_conn.get());
    // Origin and destination company are the same here, so only the code tells the copy from its
    // source. The child rows must carry the new code P2, and the three units of measure must stay
    // three because the company already owns them.
    sync.EnsureProduct(1, QStringLiteral("P1"), QStringLiteral("P2"), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Nombre FROM Productos WHERE Empresa = 1 ORDER BY Codigo")),
        QStringList({QStringLiteral("P1|Camisa"), QStringLiteral("P2|Camisa")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, COUNT(*) FROM ProductosTarifas GROUP BY Producto ORDER BY 1")),
        QStringList({QStringLiteral("P1|2"), QStringLiteral("P2|2")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM UnidadesMedida")), QStringList({"3"}));
}

TEST_F(SincronizarProductosTest, FailuresStopTheCopyInsideTheCallersTransaction)
{
    TSincronizarProductos sync(m_owner.get(), m_conn.get());
    // A missing origin product: the not-found error.
    EXPECT_THROW(sync.EnsureProduct(1, QStringLiteral("NOPE"), QStringLiteral("NOPE"), 2), EfwDCRecordNotFound);

    // A code too long for the destination: its error, and nothing of the
    // copy stays once the caller rolls back.
    const QString tooLong(31, u'X');
    m_conn->BeginTrans();
    try {
        sync.EnsureProduct(1, QStringLiteral("P1"), tooLong, 2);
        // ADD_FAILURE records the failure and carries on, so the rollback below still runs. FAIL
        // would leave the test at once with the transaction open.
        ADD_FAILURE() << "the copy went through";
    } catch (const sql::SqlError &e) {
        // 22001 is the standard SQLSTATE for character data that is too long for its column.
        EXPECT_EQ(e.sqlState(), QStringLiteral("22001"));
        // The synchroniser must leave the transaction open after an error, since ending it is up
        // to the caller who began it.
        EXPECT_TRUE(m_conn->InTransaction());
    }
    m_conn->RollbackTrans();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE Empresa = 2")), QStringList({"0"}));
    // The one rate left is the seeded REDUCIDO. A second one would mean that a master row of the
    // stopped copy had outlived the rollback.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TiposIVA WHERE Empresa = 2")), QStringList({"1"}));
}

} // namespace
} // namespace talvo
