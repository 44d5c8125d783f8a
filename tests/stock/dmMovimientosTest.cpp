// The movement and stock-row components over their tables.
#include <QSqlQuery>

#include "stock/dmMovimientos.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// Fixture for components that read and write movements, stock rows and manual batch costs. The
// tests fill tables by SQL and read through a component, or save through a component and check by
// SQL, so each side is checked against the other.
class MovimientosComponentsTest : public test::DataConnectionTest<MovimientosComponentsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("stock_movement_components")); }
    void SetUp() override
    {
        test::DataConnectionTest<MovimientosComponentsTest>::SetUp();
        // The pending and production tables used further down are not cleared here; the test that
        // needs them empties them itself.
        s_db->exec(QStringLiteral("DELETE FROM DiarioMovProductosLin; DELETE FROM DiarioMovProductosCab;"
                                  " DELETE FROM Movimientos; DELETE FROM ProductosStocks"));
    }
};

TEST_F(MovimientosComponentsTest, AJournalLineMovementReadsBackThroughTheComponent)
{
    // Two lines with the same journal, number and line go in, one for company 1 and one for
    // company 2, so that a missing company filter would show up as a second row. The amounts are
    // given outright, 3.5 x 1.25 = 4.375, because no component calculates them on this path.
    s_db->exec(QStringLiteral(
        "INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Fecha) VALUES (1, 1, 7, '2024-03-05');"
        " INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto, Almacen, Unidades,"
        " Cantidad, PrecioNeto, Importe) VALUES (1, 1, 7, 2, 1, 'P1', 'A1', 3.5, 3.5, 1.25, 4.375);"
        " INSERT INTO DiarioMovProductosCab (Empresa, CodDiario, Numero, Fecha) VALUES (2, 1, 7, '2024-03-05');"
        " INSERT INTO DiarioMovProductosLin (Empresa, CodDiario, Numero, Linea, Tipo, Producto, Almacen, Unidades)"
        " VALUES (2, 1, 7, 2, 0, 'P9', 'A9', 1)"));
    auto *dc = create<TdcMovimientos>();
    // Leaves the component on the first row, so its fields can be read at once.
    ASSERT_TRUE(dc->SelectAll(QStringLiteral("Numero")));
    EXPECT_EQ(dc->Producto->AsString(), QStringLiteral("P1"));
    EXPECT_EQ(dc->Almacen->AsString(), QStringLiteral("A1"));
    EXPECT_EQ(dc->Tipo->AsInteger(), 1);
    EXPECT_EQ(dc->Origen->AsInteger(), 1);
    // The journal's number arrives as text in Documento, and its line number as an integer in
    // DocumentoLin.
    EXPECT_EQ(dc->Documento->AsString(), QStringLiteral("7"));
    EXPECT_EQ(dc->DocumentoLin->AsInteger(), 2);
    EXPECT_EQ(dc->Fecha->AsDateTime().date(), QDate(2024, 3, 5));
    // Raw values count ten-thousandths: 35000 is 3.5, 12500 is 1.25 and 43750 is 4.375.
    EXPECT_EQ(dc->Unidades->AsCurrency(), Currency::fromRaw(35000));
    EXPECT_EQ(dc->PrecioNeto->AsCurrency(), Currency::fromRaw(12500));
    EXPECT_EQ(dc->Importe->AsCurrency(), Currency::fromRaw(43750));
    EXPECT_TRUE(dc->FechaActualizado->IsNull()) << "only a work-order loading has a date";
    EXPECT_TRUE(dc->Proyecto->IsNull());
    // Stepping past the first row must reach the end; the movement of company 2 for P9 would
    // otherwise appear here.
    dc->Next();
    EXPECT_TRUE(dc->Eof()) << "only the current company's movement";
}

// Only the minimum stock is filled in. Current stock and average cost must still be stored as
// 0.0000; a null would read back as an empty string and fail the comparison.
TEST_F(MovimientosComponentsTest, AStockRowIsMadeWithZeroFigures)
{
    auto *dc = create<TdcProductosStocks>();
    dc->OpenAndAppend();
    dc->Producto->setAsString(QStringLiteral("P1"));
    dc->Almacen->setAsString(QStringLiteral("A1"));
    dc->StockMinimo->setAsCurrency(Currency::fromRaw(20000));
    dc->Post();
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT StockMinimo::text, StockActual::text, CosteMedio::text FROM"
                                      " ProductosStocks WHERE Empresa = 1 AND Producto = 'P1' AND Almacen = 'A1'")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("2.0000"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("0.0000"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("0.0000"));
}

TEST_F(MovimientosComponentsTest, TheStockRowCalculatesItsFiguresFromTheSummaries)
{
    // P1 in A1: 10 in at 2.5, 3 out; 5 units pending to serve in two
    // variants, 2 to receive; production of launched orders: 5 still to come
    // in (10 less 4 produced and 1 rejected), 5 still to go out. Other
    // warehouses and companies do not count.
    s_db->exec(QStringLiteral(
        "INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades, Cantidad, PrecioNeto)"
        " VALUES (1, '2024-01-01', 0, 0, 'P1', 'A1', 10, 10, 2.5), (1, '2024-01-02', 1, 5, 'P1', 'A1', 3, 3, 9),"
        " (1, '2024-01-02', 0, 0, 'P1', 'A2', 100, 100, 1), (2, '2024-01-02', 0, 0, 'P1', 'A1', 1, 1, 1);"
        " DELETE FROM VistaProductosPdtServir; DELETE FROM VistaProductosPdtRecibir;"
        " DELETE FROM VistaProductosOPLanzadasEntrada; DELETE FROM VistaProductosOPLanzadasConsumo;"
        " INSERT INTO VistaProductosPdtServir (Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3,"
        " Unidades, Lineas) VALUES (1, 'A1', 'P1', 'ROJO', '', '', 4, 2), (1, 'A1', 'P1', 'AZUL', '', '', 1, 1),"
        " (1, 'A2', 'P1', '', '', '', 50, 1);"
        " INSERT INTO VistaProductosPdtRecibir (Empresa, Almacen, Producto, Atributo1, Atributo2, Atributo3,"
        " Unidades, Lineas) VALUES (1, 'A1', 'P1', '', '', '', 2, 1), (2, 'A1', 'P1', '', '', '', 70, 1);"
        " INSERT INTO VistaProductosOPLanzadasEntrada (Empresa, Producto, Almacen, CantNecesaria, CantProducida,"
        " CantRechazo, NumMovi) VALUES (1, 'P1', 'A1', 10, 4, 1, 2);"
        " INSERT INTO VistaProductosOPLanzadasConsumo (Empresa, Producto, Almacen, CantNecesaria, CantConsumida,"
        " NumMovi) VALUES (1, 'P1', 'A1', 8, 3, 1)"));
    auto *dc = create<TdcProductosStocks>();
    // The key names product and warehouse, and the company is the current one. No statement above
    // inserts into ProductosStocks, which SetUp emptied, yet the row must be found.
    ASSERT_TRUE(dc->SelectByPK(QVariantList {QStringLiteral("P1"), QStringLiteral("A1")}));
    // The average stays at the entry's 2.5; the price of 9 on the outgoing movement has no effect
    // on it.
    EXPECT_EQ(dc->CosteMedio->AsCurrency(), Currency::fromRaw(25000));
    EXPECT_EQ(dc->StockActual->AsCurrency(), Currency::fromInt(7));
    // The variants are added together, 4 of ROJO and 1 of AZUL; the 50 belong to warehouse A2 and
    // stay out.
    EXPECT_EQ(dc->StockPdtServir->AsCurrency(), Currency::fromInt(5));
    EXPECT_EQ(dc->StockPdtRecibir->AsCurrency(), Currency::fromInt(2));
    // Stock times average cost: 7 x 2.5 = 17.5, which is 175000 raw.
    EXPECT_EQ(dc->CALValorExistencias->AsCurrency(), Currency::fromRaw(175000));
    // Until production figures are asked for, their fields are hidden and read as zero, even
    // though the tables already hold rows for this product.
    EXPECT_FALSE(dc->CALPdteEntradaProduccion->Visible());
    EXPECT_EQ(dc->CALPdteEntradaProduccion->AsCurrency(), Currency());

    // The row was loaded without production figures, so it is refreshed after the switch before
    // they are read.
    dc->SetProductionPending(true);
    dc->Refresh();
    EXPECT_TRUE(dc->CALPdteSalidaProduccion->Visible());
    EXPECT_EQ(dc->CALPdteEntradaProduccion->AsCurrency(), Currency::fromInt(5));
    // What is needed less what has been consumed: 8 - 3 = 5. It equals the incoming figure by the
    // choice of numbers, not because the two are linked.
    EXPECT_EQ(dc->CALPdteSalidaProduccion->AsCurrency(), Currency::fromInt(5));

    // A row of another company reads that company's figures.
    ASSERT_TRUE(dc->SelectByPKInCompany(2, QVariantList {QStringLiteral("P1"), QStringLiteral("A1")}));
    // Company 2 has one unit in at a price of 1, so stock and value are both 1. It has no row
    // pending to serve, which must read as zero, and its 70 to receive replace the 2 of company 1.
    EXPECT_EQ(dc->StockActual->AsCurrency(), Currency::fromInt(1));
    EXPECT_EQ(dc->StockPdtServir->AsCurrency(), Currency());
    EXPECT_EQ(dc->StockPdtRecibir->AsCurrency(), Currency::fromInt(70));
    EXPECT_EQ(dc->CALValorExistencias->AsCurrency(), Currency::fromInt(1));
}

TEST_F(MovimientosComponentsTest, AManualBatchCostIsKeptPerProductBatchAndExpiry)
{
    auto *dc = create<TdcProductosLotesCostesManuales>();
    // Both rows share product P1 and batch L1 and differ in expiry date, so the second Post
    // succeeds only if the date is part of what makes a row unique. The same component is reused,
    // with a new append after each save.
    for (int day : {1, 2}) {
        dc->OpenAndAppend();
        EXPECT_EQ(dc->Activo->AsInteger(), 1);
        dc->Producto->setAsString(QStringLiteral("P1"));
        dc->Lote->setAsString(QStringLiteral("L1"));
        dc->FechaCaducidad->setValue(QDateTime(QDate(2025, 1, day), QTime(0, 0)));
        // The cost depends on the day, 1.5 for the first and 3.0 for the second, so a row that
        // overwrote the other would be noticed.
        dc->Coste->setAsFloat(1.5 * day);
        dc->Post();
    }
    QSqlQuery q(s_db->connection());
    // Sorting by expiry date fixes which cost is read first.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Coste FROM ProductosLotesCostesManuales WHERE Empresa = 1 AND"
                                      " Producto = 'P1' AND Lote = 'L1' ORDER BY FechaCaducidad")));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 1.5);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 3.0);
}

} // namespace
} // namespace talvo
