// The purchase-order line appender on PostgreSQL: lines appended to one
// order, new orders from the user's work centre, the three kinds of source,
// whole purchase units, the supplier tariff's unit and the caller's
// transaction.
#include "framework/data/fwDBQuery.h"
#include "purchases/kvPV295.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::purchases {
namespace {

using testsupport::QueryRows;

// Every test shares one suite database, so SetUp empties and refills tables instead of relying on
// what the test before left. The user's centre lives in the shell state outside the database and
// is therefore saved and restored separately.
class PurchaseOrderAppenderTest : public test::DataConnectionTest<PurchaseOrderAppenderTest> {
protected:
    static void SetUpTestSuite()
    {
        // Runs once before the first test, so this extra table outlives each test and SetUp has to
        // empty it.
        OpenDatabase(QStringLiteral("purchase_order_appender"),
            // The work-order lines, as the appender reads them.
            QStringLiteral("CREATE TABLE OTOrdenLinFixture (Descripcion varchar(100), Atributo1 varchar(20),"
                           " Atributo2 varchar(20), Atributo3 varchar(20), Atributo4 varchar(20),"
                           " UnidadMedida varchar(20), CantPorUnidadMedida numeric(19,4), GrupoContable varchar(20),"
                           " TipoIVA varchar(20), IVA numeric(19,4), LibreClave1 varchar(20), LibreClave2 varchar(20),"
                           " LibreTexto1 varchar(60), LibreFecha1 timestamp, LibreEntero1 integer,"
                           " LibreNumerico1 numeric(19,4))"));
    }
    void SetUp() override
    {
        test::DataConnectionTest<PurchaseOrderAppenderTest>::SetUp();
        // The exempt series is 0, which keeps it apart from series 1 and 3 that the orders here
        // get.
        PublishCompanySettings([](TkvRegistroEmpresa &record) {
            record.Decimales = 2;
            record.GrupoContableNego = QStringLiteral("NAC");
            record.SerieIVAExento = 0;
        });
        m_centre = State().UserCentre();
        s_db->clearTables({QStringLiteral("DocumentosComprasCab"), QStringLiteral("Contadores"),
            QStringLiteral("ProductosProveedores"), QStringLiteral("ProductosUnidadesMed"), QStringLiteral("Centros"),
            QStringLiteral("DocumentosVentasLin"), QStringLiteral("OTOrdenLinFixture")});
        writeWarehouse(*s_db, {});
        writeSupplier(*s_db, {.code = 7, .name = QStringLiteral("Suministros Norte")});
        writeVatTypes(*s_db,
            {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")},
                {.name = QStringLiteral("REDUCIDO"), .iva = QStringLiteral("10")}});
        writeProduct(*s_db, {.code = QStringLiteral("P001"), .name = QStringLiteral("Tornillo")});
        // Bought in boxes of 12.
        writeProduct(*s_db, {.code = QStringLiteral("P-CAJA"), .name = QStringLiteral("Tuerca")});
        // One CAJA holds 12 base units. Centre TIENDA brings series 3 and warehouse Tienda, values
        // that differ from the series 1 and Central of product(), so a test can tell where a
        // header got them.
        s_db->exec(QStringLiteral("UPDATE Productos SET UnidadMedidaCompra = 'CAJA' WHERE Codigo = 'P-CAJA';"
                                  " INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad,"
                                  " CantPorEnvase) VALUES (1, 'P-CAJA', 'CAJA', 12, 0);"
                                  " INSERT INTO Centros (Empresa, Codigo, Almacen, Serie) VALUES (1, 'TIENDA',"
                                  " 'Tienda', 3)"));
        writeWarehouse(*s_db, {.code = QStringLiteral("Tienda"), .name = QStringLiteral("Tienda")});
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown after a failed assertion too, so TIENDA does not leak into the
        // next test.
        State().SetUserCentre(m_centre);
        test::DataConnectionTest<PurchaseOrderAppenderTest>::TearDown();
    }

    // Builds the arguments for supplier 7, series 1 and warehouse Central. An empty order asks the
    // appender for a new one, a number adds to that order; the quantity stays text up to
    // Currency::parse and so is never handled here as a double.
    static TOrderLineArgs product(const QString &codigo, const char *quantity, const QString &order = {})
    {
        return {.OrderNumber = order,
            .Supplier = 7,
            .Serie = 1,
            .Fecha = QDate(2026, 4, 1),
            .FechaEntrega = QDate(2026, 4, 15),
            .Proyecto = {},
            .Centro = QStringLiteral("Central"),
            .Almacen = QStringLiteral("Central"),
            .Producto = codigo,
            .Quantity = Currency::parse(QString::fromLatin1(quantity))};
    }

    static QStringList rows(const QString &sql) { return QueryRows(s_db->connection(), sql); }

    // The appender receives only the raw pointer, so the returned query must stay alive in the
    // test until AddOrderLine is done.
    std::unique_ptr<TfwQuery> source(const QString &sql)
    {
        auto q = std::make_unique<TfwQuery>();
        q->SetDBConnection(m_conn.get());
        q->SetSQLText(sql);
        q->Open();
        return q;
    }

    QString m_centre;
};

// Two calls into one order; the quantity in boxes is rounded up to whole
// boxes; the line follows the product and the order's delivery date.
TEST_F(PurchaseOrderAppenderTest, LinesIntoOneOrder)
{
    TkvPV295 appender(nullptr, m_conn.get(), TfwContext {.Company = 1});
    appender.AddOrderLine(product(QStringLiteral("P001"), "5"));
    const QString order = appender.NewOrderNumber;
    // Passing an empty number to the second call would ask for another order, so the test stops
    // here if none came back.
    ASSERT_FALSE(order.isEmpty());
    // 25 pieces need 25 / 12, rounded up to 3 boxes, and therefore 3 * 12 = 36 units.
    appender.AddOrderLine(product(QStringLiteral("P-CAJA"), "25", order));
    EXPECT_EQ(appender.NewOrderNumber, order);
    // P001 has no purchase unit, so its quantity and units are both 5 and the factor stays 0. For
    // P-CAJA the ordered, received and to-invoice quantities count 3 boxes while the unit columns
    // count 36. Lines are numbered in steps of 10000.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Linea, Producto, Descripcion, COALESCE(UnidadMedida, '-'), Cantidad,"
                            " Unidades, CantRecibida, UnidadesRecibidas, CantAFacturar, CantPorUnidadMedida,"
                            " TipoIVA, IVA, FechaEntrega::date, Almacen FROM DocumentosComprasLin ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|P001|Tornillo|-|5|5|5|5|5|0|GENERAL|21|2026-04-15|Central"),
            QStringLiteral("20000|P-CAJA|Tuerca|CAJA|3|36|3|36|3|12|GENERAL|21|2026-04-15|Central")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT TipoDoc, Serie, ComProveedor, ComNombre, GrupoContable, FrarProveedor,"
                                  " Centro FROM DocumentosComprasCab")),
        QStringList {QStringLiteral("2|1|7|Suministros Norte|NAC|7|Central")});
}

TEST_F(PurchaseOrderAppenderTest, NewOrderFromTheWorkCentre)
{
    State().SetUserCentre(QStringLiteral("TIENDA"));
    TOrderLineArgs args = product(QStringLiteral("P001"), "1");
    // Serie -1 and an empty warehouse leave both to the user's centre. Centro still says Central
    // in the arguments, so 3 and Tienda can only have come from TIENDA.
    args.Serie = -1;
    args.Almacen.clear();
    TkvPV295 appender(nullptr, m_conn.get(), TfwContext {.Company = 1});
    appender.AddOrderLine(args);
    EXPECT_EQ(rows(QStringLiteral("SELECT c.Serie, c.Almacen, l.Almacen FROM DocumentosComprasCab c JOIN"
                                  " DocumentosComprasLin l ON l.Numero = c.Numero")),
        QStringList {QStringLiteral("3|Tienda|Tienda")});
    EXPECT_TRUE(appender.NewOrderNumber.startsWith(QStringLiteral("C"))) << appender.NewOrderNumber.toStdString();
}

// Text lines of a sales line and of a work-order line keep their own VAT.
TEST_F(PurchaseOrderAppenderTest, TextLinesKeepTheirVat)
{
    s_db->exec(QStringLiteral("INSERT INTO DocumentosVentasLin (Empresa, TipoDoc, Numero, Linea, Descripcion, TipoIVA,"
                              " IVA, Unidades, Cantidad, Envases) VALUES (1, 2, 'V-9', 30000, 'Portes', 'REDUCIDO', 10,"
                              " 1, 1, 0);"
                              " INSERT INTO OTOrdenLinFixture (Descripcion, TipoIVA, IVA, GrupoContable) VALUES"
                              " ('Mano de obra', 'GENERAL', 21, 'SERV')"));
    auto sales = source(QStringLiteral("SELECT * FROM DocumentosVentasLin"));
    auto work = source(QStringLiteral("SELECT * FROM OTOrdenLinFixture"));
    TkvPV295 appender(nullptr, m_conn.get(), TfwContext {.Company = 1});
    // A quantity of 0 with a sales line attached ends up as that line's own quantity, here 1.
    TOrderLineArgs args = product(QString(), "0");
    args.SalesLine = sales.get();
    appender.AddOrderLine(args);
    // Rebuilding the arguments drops the SalesLine pointer, so the second call sees one source
    // only.
    args = product(QString(), "2", appender.NewOrderNumber);
    args.WorkOrderLine = work.get();
    args.NumeroOT = QStringLiteral("OT-5");
    appender.AddOrderLine(args);
    // The sales source leaves its number and line as a link, V-9 and 30000; the work-order source
    // leaves OT-5 and keeps the quantity 2 of the arguments.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Descripcion, TipoIVA, IVA, Cantidad, COALESCE(PedidoVentaNumero, '-'),"
                                  " COALESCE(PedidoVentaLinea, 0), COALESCE(NumeroOT, '-') FROM DocumentosComprasLin"
                                  " ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|Portes|REDUCIDO|10|1|V-9|30000|-"),
            QStringLiteral("20000|Mano de obra|GENERAL|21|2|-|0|OT-5")}));
}

// The supplier's tariff row names a unit: the line takes it and the price
// per unit of it.
TEST_F(PurchaseOrderAppenderTest, TariffUnitMultipliesThePrice)
{
    // PreveedorHabitual points away from supplier 7, so the price has to come from the tariff row
    // of the order's supplier.
    s_db->exec(QStringLiteral("UPDATE Productos SET PreveedorHabitual = 99 WHERE Codigo = 'P-CAJA'"));
    writeSupplierTariff(*s_db,
        {.producto = QStringLiteral("P-CAJA"),
            .proveedor = 7,
            .precio = QStringLiteral("2.5"),
            .dto1 = QStringLiteral("5"),
            .unidadMedida = QStringLiteral("CAJA")});
    TkvPV295 appender(nullptr, m_conn.get(), TfwContext {.Company = 1});
    appender.AddOrderLine(product(QStringLiteral("P-CAJA"), "24"));
    // 24 pieces are 2 boxes; the tariff's 2.5 per piece becomes 2.5 * 12 = 30 per box, and 2 * 30
    // = 60 less 5 % gives 57.
    EXPECT_EQ(rows(QStringLiteral("SELECT UnidadMedida, CantPorUnidadMedida, Cantidad, PrecioCompra, DtoLinea1,"
                                  " Importe FROM DocumentosComprasLin")),
        QStringList {QStringLiteral("CAJA|12|2|30|5|57")});
}

// Nothing is committed by the appender: the caller's roll-back removes the
// order, its line and the number taken.
TEST_F(PurchaseOrderAppenderTest, CallerRollbackLeavesNothing)
{
    TkvPV295 appender(nullptr, m_conn.get(), TfwContext {.Company = 1});
    // The appender works on this same connection, so its writes join this transaction; a commit of
    // its own would leave rows behind after the roll-back.
    m_conn->BeginTrans();
    appender.AddOrderLine(product(QStringLiteral("P001"), "1"));
    m_conn->RollbackTrans();
    EXPECT_EQ(s_db->rowCount(QStringLiteral("DocumentosComprasCab")), 0);
    EXPECT_EQ(s_db->rowCount(QStringLiteral("DocumentosComprasLin")), 0);
    // SetUp emptied the counters, so a row left here would be the number taken by the appender.
    EXPECT_EQ(s_db->rowCount(QStringLiteral("Contadores")), 0);
}

} // namespace
} // namespace talvo::purchases
