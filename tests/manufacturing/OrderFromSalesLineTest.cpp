// Production orders made from a sales order line on PostgreSQL: the lines
// that give nothing, the order's header and the line's own components, the
// link back to the line, and a failing counter that leaves nothing.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "manufacturing/kvVE202OP.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"

namespace talvo {
namespace {

// Each test writes a sales order into PostgreSQL, runs TOrderFromSalesLine on one of its lines and
// reads the resulting rows back with plain SQL. The products are written once for the suite, while
// the sales documents, counters and production orders are emptied and rewritten before each test,
// so no test depends on what another one made. Create answers with the new order's number, or with
// an empty text when the line gives nothing. The date is fixed so that the order's header can be
// compared as literal text and so that a counter can be made to start after it.
const QDate kFechaOP(2026, 5, 4);

class OrderFromSalesLineTest : public test::DataConnectionTest<OrderFromSalesLineTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("order_from_sales_line"));
        test::TestDatabase &db = *s_db;
        // The cost of 2.5 comes back as the order's Precio, and Importe is taken on the 10 made,
        // not on the 120 carried: 10 x 2.5 = 25.
        test::writeProduct(db, {.code = QStringLiteral("KIT"), .name = QStringLiteral("Mesa"), .standardCost = "2.5"});
        test::writeProduct(db, {.code = QStringLiteral("PLAIN"), .name = QStringLiteral("Suelto")});
        // B and C stand in no kit definition, so finding them in an order's list proves that they
        // came from the sales line.
        for (const char *code : {"A", "B", "C"})
            test::writeProductionProduct(db, {.code = QString::fromLatin1(code)});
        // The kit's definition holds A alone.
        test::writeKitLine(db, {.kit = "KIT", .line = 1, .element = "A", .quantity = 4});
    }

    void SetUp() override
    {
        test::DataConnectionTest<OrderFromSalesLineTest>::SetUp();
        // Contadores is emptied too: the failing-counter test leaves a series 9 row that starts in
        // 2099, and another test reads the number last used in series 2.
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLinComponentes; DELETE FROM DocumentosVentasLin;"
                                  " DELETE FROM DocumentosVentasCab; DELETE FROM Contadores"));
        test::clearProductionOrders(*s_db);
        writeOrder(QStringLiteral("PV1"), 2);
    }

    // Sales order `numero` of series `serie`: 10000 KIT 10 units of 120 with
    // three components of its own, 20000 KIT without units, 30000 KIT
    // already linked, 40000 a product that is no kit, 50000 KIT without
    // components, 60000 a text line.
    static void writeOrder(const QString &numero, int serie)
    {
        test::FxSalesHeader h;
        h.kind = test::FxSalesKind::Order;
        h.numero = numero;
        h.serie = serie;
        h.cliente = 7;
        // The names cross over on the way to the production order: the line's unidades (10) become
        // its Cantidad, and the line's cantidad (120) becomes its Unidades.
        const auto line = [](int linea, const char *producto, const char *unidades, const char *cantidad) {
            test::FxSalesLine l;
            l.linea = linea;
            l.producto = QString::fromLatin1(producto);
            l.unidades = QString::fromLatin1(unidades);
            l.cantidad = QString::fromLatin1(cantidad);
            return l;
        };
        test::writeSalesDocument(*s_db, h,
            {line(10000, "KIT", "10", "120"), line(20000, "KIT", "0", "0"), line(30000, "KIT", "1", "1"),
                line(40000, "PLAIN", "1", "1"), line(50000, "KIT", "2", "2"), line(60000, "", "1", "1")});
        s_db->exec(QStringLiteral(
            "UPDATE DocumentosVentasCab SET Centro = 'C1', VenNombre = 'Cliente Siete', Proyecto = 'PRY'"
            " WHERE Numero = '%1';"
            "UPDATE DocumentosVentasLin SET Descripcion = 'Mesa roble', UnidadMedida = 'CAJA', Atributo1 = 'ROBLE'"
            " WHERE Numero = '%1';"
            "UPDATE DocumentosVentasLin SET NumeroOP = 'OPX' WHERE Numero = '%1' AND Linea = 30000;"
            "INSERT INTO DocumentosVentasLinComponentes (Empresa, TipoDoc, Numero, Linea, LineaComponente, Producto,"
            " Descripcion, Cantidad, AccesoRestringido, Imprimir, Explosionar, Comentario) VALUES"
            " (1, 2, '%1', 10000, 100, 'B', 'Tablero', 1, 0, 1, 0, 'uno'),"
            " (1, 2, '%1', 10000, 200, 'C', 'Pata', 4, 1, 0, 1, NULL),"
            " (1, 2, '%1', 10000, 300, 'A', 'Tornillo', 16, 0, 1, 0, NULL)")
                       .arg(numero));
    }

    QString create(const QString &pedido, int linea)
    {
        // A new maker for each call keeps nothing from the one before, so a second call for the
        // same line can learn of the link only from the database.
        TOrderFromSalesLine maker(nullptr, m_conn.get(), TfwContext {.Company = 1, .User = 3});
        return maker.Create(pedido, linea, kFechaOP, QStringLiteral("PROD"));
    }

    static QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // An unlinked line shows nothing after the colon, whether NumeroOP is NULL or empty. The order
    // by Linea lets the tests pick by position: first() is 10000 and at(4) is 50000.
    static QStringList links(const QString &pedido)
    {
        return rows(QStringLiteral("SELECT Linea || ':' || COALESCE(NumeroOP, '') FROM DocumentosVentasLin"
                                   " WHERE Numero = '%1' ORDER BY Linea")
                        .arg(pedido));
    }
};

TEST_F(OrderFromSalesLineTest, LinesWithNothingToProduceCreateNothing)
{
    // No units, already linked, no kit and no components, no product.
    for (const int linea : {20000, 30000, 40000, 60000}) {
        SCOPED_TRACE(linea);
        // A line with nothing to produce is an ordinary answer, not an error: the number is empty
        // and no exception is thrown.
        EXPECT_EQ(create(QStringLiteral("PV1"), linea), QString());
    }
    EXPECT_TRUE(rows(QStringLiteral("SELECT Numero FROM OrdenesProduccionCab")).isEmpty());
    EXPECT_EQ(links(QStringLiteral("PV1")),
        (QStringList {QStringLiteral("10000:"), QStringLiteral("20000:"), QStringLiteral("30000:OPX"),
            QStringLiteral("40000:"), QStringLiteral("50000:"), QStringLiteral("60000:")}));
    EXPECT_EQ(NoKitsToProduceText(), QStringLiteral("No hay Conjuntos Pendientes de Producir para esta OP"));
}

TEST_F(OrderFromSalesLineTest, TheLinesOwnComponentsMakeTheOrdersListAndTheLineIsLinked)
{
    const QString numero = create(QStringLiteral("PV1"), 10000);
    // The number goes into the SQL below, so the test stops here if there is none.
    ASSERT_FALSE(numero.isEmpty());
    // The order makes the line's units (10) and carries its quantity (120).
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT Serie, Fecha::date, Centro, TipoDocumento, Documento, Cliente, Descripcion, Proyecto,"
                  " CodConjunto, DescripcionConjunto, AlmacenProduccion, Cantidad, Unidades, UnidadMedida,"
                  " Atributo1, Precio, Importe, Estado FROM OrdenesProduccionCab")),
        QStringList {QStringLiteral("2|2026-05-04|C1|1|PV1|7|Cliente Siete|PRY|KIT|Mesa roble|PROD|10|120|CAJA|"
                                    "ROBLE|2.5|25|0")});
    // Exactly the line's rows with their numbers, not the kit's definition.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero = '%1', LineaComponente, Producto, Descripcion, Cantidad,"
                                  " AccesoRestringido, Imprimir, Explosionar, COALESCE(Comentario, '-')"
                                  " FROM OrdenesProduccionCabComponentes ORDER BY LineaComponente")
                       .arg(numero)),
        (QStringList {QStringLiteral("true|100|B|Tablero|1|0|1|0|uno"), QStringLiteral("true|200|C|Pata|4|1|0|1|-"),
            QStringLiteral("true|300|A|Tornillo|16|0|1|0|-")}));
    EXPECT_EQ(links(QStringLiteral("PV1")).first(), QStringLiteral("10000:") + numero);
    // SetUp left no counters, so finding this row shows that Create also starts the counter of a
    // series that has none, here the sales order's own series 2.
    EXPECT_EQ(rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 20 AND Serie = 2")),
        QStringList {numero});

    // Linked now, the same line gives nothing a second time.
    EXPECT_EQ(create(QStringLiteral("PV1"), 10000), QString());
    // Still one order: the repeated call returned nothing and wrote nothing.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionCab")), QStringList {QStringLiteral("1")});
}

TEST_F(OrderFromSalesLineTest, AKitLineWithoutComponentsGivesAnOrderWithAnEmptyList)
{
    const QString numero = create(QStringLiteral("PV1"), 50000);
    ASSERT_FALSE(numero.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT CodConjunto, Cantidad FROM OrdenesProduccionCab")),
        QStringList {QStringLiteral("KIT|2")});
    EXPECT_TRUE(rows(QStringLiteral("SELECT Producto FROM OrdenesProduccionCabComponentes")).isEmpty());
    EXPECT_EQ(links(QStringLiteral("PV1")).at(4), QStringLiteral("50000:") + numero);
}

TEST_F(OrderFromSalesLineTest, AFailingCounterLeavesNoOrderAndTheLineUnlinked)
{
    // Series 9's counter starts after the order's date.
    writeOrder(QStringLiteral("PV9"), 9);
    s_db->exec(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento,"
                              " Activo) VALUES (1, 20, 9, '2099-01-01', '', 1, 1)"));
    // The line itself is a good one, the same as PV1's 10000, so the only obstacle is the counter:
    // it starts on 2099-01-01 and the order is dated 2026-05-04.
    EXPECT_THROW(create(QStringLiteral("PV9"), 10000), EfwException);
    EXPECT_TRUE(rows(QStringLiteral("SELECT Numero FROM OrdenesProduccionCab")).isEmpty());
    EXPECT_TRUE(rows(QStringLiteral("SELECT Numero FROM OrdenesProduccionCabComponentes")).isEmpty());
    // An empty link matters as much as the missing order: a line left linked would give nothing on
    // the next try.
    EXPECT_EQ(links(QStringLiteral("PV9")).first(), QStringLiteral("10000:"));
}

TEST_F(OrderFromSalesLineTest, AMissingSalesOrderIsRefused)
{
    // An unknown sales order throws, while a known line with nothing to produce returns an empty
    // number; callers have to handle both.
    EXPECT_THROW(create(QStringLiteral("NOEXISTE"), 10000), EfwDCRecordNotFound);
    EXPECT_TRUE(rows(QStringLiteral("SELECT Numero FROM OrdenesProduccionCab")).isEmpty());
}

} // namespace
} // namespace talvo
