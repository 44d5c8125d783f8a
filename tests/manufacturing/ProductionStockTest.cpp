// Production orders and the stock: the movements of origin 3 mirror the
// consumed and produced quantities of the order lines whatever writes them
// (a consumption line and the output line of one number kept apart), the
// summaries of the order lines equal their GROUP BY, and the pending
// quantities, the planning calendar and the pallet search read them for the
// caller's company.
#include <QSqlDatabase>

#include <utility>

#include "framework/data/fwDebug.h"
#include "framework/data/fwExceptions.h"
#include "manufacturing/kvStockProduccion.h"
#include "platform/core/FormatSettings.h"
#include "stock/dmMovimientos.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ProductionSummaries.h"
#include "tests/support/StockMirror.h"
#include "tests/support/SummaryCheck.h"

namespace talvo {
namespace {

// The movements the order lines must have: consumed quantities out, produced
// quantities in, lines without product or warehouse nothing.
const char *const kProductionMirror
    = "SELECT Empresa, 3 AS Origen, Numero AS Documento, Linea AS DocumentoLin, NULL::timestamp AS FechaActualizado,"
      " Fecha, 1 AS Tipo, Producto, Almacen, COALESCE(Atributo1, '') AS Atributo1, COALESCE(Atributo2, '') AS"
      " Atributo2, COALESCE(Atributo3, '') AS Atributo3, COALESCE(UnidadMedida, '') AS UnidadMedida,"
      " COALESCE(NumeroSerie, '') AS NumeroSerie, FechaCaducidad, CantConsumida AS Unidades, CantConsumida AS"
      " Cantidad, COALESCE(Importe, 0) AS Importe, NULL::varchar AS Proyecto FROM OrdenesProduccionCon"
      " WHERE COALESCE(CantConsumida, 0) <> 0 AND COALESCE(Producto, '') <> '' AND COALESCE(Almacen, '') <> ''"
      " UNION ALL SELECT Empresa, 3, Numero, Linea, NULL, Fecha, 0, Producto, Almacen, COALESCE(Atributo1, ''),"
      " COALESCE(Atributo2, ''), COALESCE(Atributo3, ''), COALESCE(UnidadMedida, ''), COALESCE(NumeroSerie, ''),"
      " FechaCaducidad, Unidades, Cantidad, COALESCE(Importe, 0), NULL FROM OrdenesProduccionEnt"
      " WHERE COALESCE(Cantidad, 0) <> 0 AND COALESCE(Producto, '') <> '' AND COALESCE(Almacen, '') <> ''";

using test::kProductionSummaries;

class ProductionStockTest : public test::DataConnectionTest<ProductionStockTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("production_stock")); }

    void SetUp() override
    {
        test::DataConnectionTest<ProductionStockTest>::SetUp();
        run("DELETE FROM OrdenesProduccionCab; DELETE FROM Movimientos; DELETE FROM ProductosStocks");
    }

    static void run(const char *sql) { test::RunSql(s_db->connection(), QString::fromUtf8(sql)); }

    static QStringList mirrorDifferences()
    {
        QStringList out = test::StockMirrorDifferences(
            s_db->connection(), QStringLiteral("3"), QString::fromLatin1(kProductionMirror));
        out << test::StockRowDifferences(s_db->connection());
        return out;
    }

    static int count(const char *sql)
    {
        const QStringList values = test::FirstColumn(s_db->connection(), QString::fromLatin1(sql));
        return values.isEmpty() ? -1 : values.first().toInt();
    }

    // The statements the SQL monitor saw that contain `text`.
    static int traced(const QString &text)
    {
        int n = 0;
        for (const QString &line : fwTrace()->Lines())
            if (line.contains(text) && !line.startsWith(TfwTraceStatement::translatedPrefix()))
                ++n;
        return n;
    }
};

TEST_F(ProductionStockTest, TheMovementsMirrorTheConsumedAndProducedQuantities)
{
    // Order OP1 of ten components: its tenth consumption line and its output
    // line are both 100000. OP1 of company 2 and OP2 share numbers with it.
    run("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Estado) VALUES (1, 'OP1', 1), (1, 'OP2', 1),"
        " (2, 'OP1', 1)");
    const char *const steps[] = {
        // Components 1..9 consumed 1 each (3 without warehouse, 4 without
        // consumption), the tenth 2, with batch, expiry and attributes.
        "INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Fecha, Producto, Almacen, CantNecesaria,"
        " CantConsumida, Precio, Importe) SELECT 1, 'OP1', n * 10000, '2026-05-04', 'C' || n,"
        " CASE n WHEN 3 THEN NULL ELSE 'W' END, 2, CASE n WHEN 4 THEN 0 ELSE 1 END, 1.5, 1.5"
        " FROM generate_series(1, 9) n",
        "INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Fecha, Producto, Almacen, Atributo1, UnidadMedida,"
        " NumeroSerie, FechaCaducidad, CantNecesaria, CantConsumida, Precio, Importe) VALUES (1, 'OP1', 100000,"
        " '2026-05-04', 'C10', 'W', 'ROJO', 'KG', 'L1', '2027-01-01', 2, 2, 3, 6)",
        "INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Fecha, Almacen, Producto, NumeroSerie,"
        " FechaCaducidad, CantidadNecesaria, Cantidad, Unidades, CantidadRechazo, Precio, Importe) VALUES"
        " (1, 'OP1', 100000, '2026-05-05', 'W', 'K', 'LK', '2027-05-05', 10, 4, 4, 1, 2.5, 12.5),"
        " (1, 'OP2', 100000, '2026-05-05', 'W', 'K', NULL, NULL, 10, 0, 0, 3, 2.5, 7.5),"
        " (2, 'OP1', 100000, '2026-05-05', 'W', 'K', NULL, NULL, 10, 7, 7, 0, 1, 7)",
        // The consumption line 100000 edited, then the output line 100000.
        "UPDATE OrdenesProduccionCon SET CantConsumida = 3, Importe = 9, NumeroSerie = 'L2'"
        " WHERE Empresa = 1 AND Numero = 'OP1' AND Linea = 100000",
        "UPDATE OrdenesProduccionEnt SET Cantidad = 6, Unidades = 6, Almacen = 'W2'"
        " WHERE Empresa = 1 AND Numero = 'OP1' AND Linea = 100000",
        // Only rejection: still no stock.
        "UPDATE OrdenesProduccionEnt SET CantidadRechazo = 5 WHERE Numero = 'OP2'",
        // A shop-floor mark that moves no stock, then components 3 and 4 get
        // what they lacked.
        "UPDATE OrdenesProduccionCon SET CantProcesada = 1, FechaActualizado = now() WHERE Numero = 'OP1'",
        "UPDATE OrdenesProduccionCon SET Almacen = 'W' WHERE Producto = 'C3'",
        "UPDATE OrdenesProduccionCon SET CantConsumida = 2 WHERE Producto = 'C4'",
        // Consumption 100000 taken back to nothing, then given again.
        "UPDATE OrdenesProduccionCon SET CantConsumida = 0 WHERE Empresa = 1 AND Numero = 'OP1' AND Linea = 100000",
        "UPDATE OrdenesProduccionCon SET CantConsumida = 1 WHERE Empresa = 1 AND Numero = 'OP1' AND Linea = 100000",
        // Each line 100000 deleted in turn leaves the other's movement.
        "DELETE FROM OrdenesProduccionCon WHERE Empresa = 1 AND Numero = 'OP1' AND Linea = 100000",
        "INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Fecha, Producto, Almacen, CantConsumida, Precio,"
        " Importe) VALUES (1, 'OP1', 100000, '2026-05-06', 'C10', 'W', 4, 1, 4)",
        "DELETE FROM OrdenesProduccionEnt WHERE Empresa = 1 AND Numero = 'OP1' AND Linea = 100000",
        // The header's state changes move nothing; its new number takes its
        // lines' movements along; its delete takes them away.
        "UPDATE OrdenesProduccionCab SET Estado = 2 WHERE Empresa = 1 AND Numero = 'OP1'",
        "UPDATE OrdenesProduccionCab SET Estado = 0 WHERE Empresa = 1 AND Numero = 'OP1'",
        "UPDATE OrdenesProduccionCab SET Numero = 'OP9' WHERE Empresa = 1 AND Numero = 'OP1'",
        "DELETE FROM OrdenesProduccionCab WHERE Empresa = 1 AND Numero = 'OP9'",
    };
    for (const char *step : steps) {
        run(step);
        EXPECT_EQ(mirrorDifferences(), QStringList()) << step;
    }
    // Company 2's order is all that is left; its price went with it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Movimientos WHERE Empresa = 2 AND Tipo = 0 AND PrecioNeto = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Movimientos"), 1);
}

TEST_F(ProductionStockTest, BothLinesOfOneNumberKeepTheirOwnMovementWithPrice)
{
    run("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Estado) VALUES (1, 'OP1', 1);"
        " INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Fecha, Producto, Almacen, CantConsumida, Precio,"
        " Importe, Descripcion) VALUES (1, 'OP1', 100000, '2026-05-04', 'C10', 'W', 2, 3, 6, 'Tornillo');"
        " INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Fecha, Producto, Almacen, Cantidad, Unidades,"
        " Precio, Importe) VALUES (1, 'OP1', 100000, '2026-05-05', 'K', 'W', 5, 5, 2.5, 12.5)");
    const QStringList rows = test::FirstColumn(s_db->connection(),
        QStringLiteral("SELECT Tipo || ' ' || Producto || ' ' || PrecioNeto || ' ' || COALESCE(Descripcion, '')"
                       " FROM Movimientos WHERE Origen = 3 ORDER BY Tipo"));
    EXPECT_EQ(rows, QStringList({QStringLiteral("0 K 2.5000 "), QStringLiteral("1 C10 3.0000 Tornillo")}));
    // The produced entry is valued at its price in the warehouse's cost.
    EXPECT_EQ(
        test::FirstColumn(s_db->connection(),
            QStringLiteral("SELECT CosteMedio::text FROM ProductosStocks WHERE Producto = 'K' AND Almacen = 'W'")),
        QStringList({QStringLiteral("2.5000")}));
}

TEST_F(ProductionStockTest, ARolledBackLineLeavesNoMovement)
{
    run("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Estado) VALUES (1, 'OP1', 1);"
        " INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Producto, Almacen, CantConsumida)"
        " VALUES (1, 'OP1', 10000, 'C1', 'W', 2)");
    QSqlDatabase db = s_db->connection();
    ASSERT_TRUE(db.transaction());
    run("UPDATE OrdenesProduccionCon SET CantConsumida = 7 WHERE Numero = 'OP1';"
        " INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Producto, Almacen, Cantidad, Unidades)"
        " VALUES (1, 'OP1', 100000, 'K', 'W', 3, 3)");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Movimientos"), 2);
    ASSERT_TRUE(db.rollback());
    EXPECT_EQ(mirrorDifferences(), QStringList());
    EXPECT_EQ(count("SELECT SUM(Unidades)::int FROM Movimientos"), 2);
}

TEST_F(ProductionStockTest, TheSummariesFollowLinesAndHeaders)
{
    const char *const steps[] = {
        "INSERT INTO OrdenesProduccionCab (Empresa, Numero, Estado) VALUES (1, 'OP1', 0), (1, 'OP2', 1),"
        " (1, 'OP3', 1), (2, 'OP1', 1)",
        // Lines with nulls, in planned and launched orders of both companies.
        "INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Producto, Almacen, CantNecesaria, CantConsumida)"
        " VALUES (1, 'OP1', 10000, 'C1', 'W', 10, 4), (1, 'OP2', 10000, 'C1', 'W', 10, NULL),"
        " (1, 'OP2', 20000, 'C1', 'W', NULL, 3), (1, 'OP3', 10000, 'C1', 'X', 5, 5), (1, 'OP3', 20000, NULL, NULL, 1, "
        "0),"
        " (2, 'OP1', 10000, 'C1', 'W', 8, 1)",
        "INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Producto, Almacen, CantidadNecesaria, Cantidad,"
        " CantidadRechazo, Unidades, UnidadesRechazo) VALUES (1, 'OP1', 100000, 'K', 'W', 100, 0, 0, 0, 0),"
        " (1, 'OP2', 100000, 'K', 'W', 100, 95, 5, 95, NULL), (1, 'OP3', 100000, 'K', 'W', 20, NULL, 2, NULL, 2),"
        " (2, 'OP1', 100000, 'K', 'W', 9, 9, 0, 9, 0)",
        // Launching, closing and undoing by state.
        "UPDATE OrdenesProduccionCab SET Estado = 1 WHERE Empresa = 1 AND Numero = 'OP1'",
        "UPDATE OrdenesProduccionCab SET Estado = 2 WHERE Empresa = 1 AND Numero = 'OP2'",
        "UPDATE OrdenesProduccionCab SET Estado = 1 WHERE Empresa = 1 AND Numero = 'OP2'",
        // Lines moved to another product and warehouse, consumed, deleted.
        "UPDATE OrdenesProduccionCon SET Producto = 'C2', Almacen = 'X' WHERE Empresa = 1 AND Numero = 'OP1'",
        "UPDATE OrdenesProduccionCon SET CantConsumida = COALESCE(CantConsumida, 0) + 1 WHERE Producto = 'C1'",
        "UPDATE OrdenesProduccionEnt SET Cantidad = 18, Unidades = 18 WHERE Numero = 'OP3'",
        "DELETE FROM OrdenesProduccionCon WHERE Empresa = 1 AND Numero = 'OP2' AND Linea = 20000",
        "DELETE FROM OrdenesProduccionEnt WHERE Empresa = 1 AND Numero = 'OP1'",
        // A launched order renumbered, then deleted with its lines.
        "UPDATE OrdenesProduccionCab SET Numero = 'OP7' WHERE Empresa = 1 AND Numero = 'OP3'",
        "DELETE FROM OrdenesProduccionCab WHERE Empresa = 1 AND Numero = 'OP7'",
        "DELETE FROM OrdenesProduccionCab WHERE Empresa = 1 AND Numero = 'OP2'",
    };
    for (const char *step : steps) {
        run(step);
        EXPECT_EQ(test::SummariesDifferences(s_db->connection(), kProductionSummaries), QStringList()) << step;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM VistaProductosOPLanzadasConsumo WHERE Empresa = 1"), 1);
}

TEST_F(ProductionStockTest, PendingQuantitiesOfLaunchedOrders)
{
    // In W, C1 needs 10 and took 4; C2 needs 10 and took 12; the kit K is to
    // be made 100 times, 95 made and 5 rejected; kit K2 has 40 made and 10
    // rejected of 100. OP3 is planned, OP4 of company 2.
    run("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Estado) VALUES (1, 'OP1', 1), (1, 'OP2', 1),"
        " (1, 'OP3', 0), (2, 'OP4', 1);"
        " INSERT INTO OrdenesProduccionCon (Empresa, Numero, Linea, Producto, Almacen, CantNecesaria, CantConsumida)"
        " VALUES (1, 'OP1', 10000, 'C1', 'W', 6, 4), (1, 'OP2', 10000, 'C1', 'W', 4, NULL),"
        " (1, 'OP1', 20000, 'C2', 'W', 10, 12), (1, 'OP3', 10000, 'C1', 'W', 50, 0), (2, 'OP4', 10000, 'C1', 'W', 9, "
        "0);"
        " INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Producto, Almacen, CantidadNecesaria, Cantidad,"
        " Unidades, CantidadRechazo) VALUES (1, 'OP1', 100000, 'K', 'W', 100, 95, 95, 5),"
        " (1, 'OP2', 100000, 'K2', 'W', 100, 40, 40, 10)");
    TkvGetStockProduccion stock(m_owner.get(), m_conn.get());
    auto *row = create<TdcProductosStocks>();
    row->SetProductionPending(true);
    struct Case {
        const char *producto;
        const char *almacen;
        double salida;
        double entrada;
    };
    const Case cases[] = {
        {"C1", "W", 6, 0},
        {"c1", "w", 6, 0}, // codes as the user types them
        {"C1", "X", 0, 0},
        {"C2", "W", 0, 0},
        {"K", "W", 0, 0},
        {"K2", "W", 0, 50},
        {"NADA", "W", 0, 0},
    };
    for (const Case &c : cases) {
        const QString producto = QString::fromLatin1(c.producto);
        const QString almacen = QString::fromLatin1(c.almacen);
        stock.Check(1, producto, almacen);
        EXPECT_EQ(stock.PdteSalida(), c.salida) << c.producto << " " << c.almacen;
        EXPECT_EQ(stock.PdteEntrada(), c.entrada) << c.producto << " " << c.almacen;
        // The stock row's forecasts give the same figures.
        s_db->exec(QStringLiteral("INSERT INTO ProductosStocks (Empresa, Producto, Almacen) VALUES (1, '%1', '%2')"
                                  " ON CONFLICT DO NOTHING")
                       .arg(producto.toUpper(), almacen.toUpper()));
        ASSERT_TRUE(row->SelectByPK(QVariantList {producto.toUpper(), almacen.toUpper()})) << c.producto;
        EXPECT_EQ(row->CALPdteSalidaProduccion->AsCurrency(), Currency::fromDouble(c.salida)) << c.producto;
        EXPECT_EQ(row->CALPdteEntradaProduccion->AsCurrency(), Currency::fromDouble(c.entrada)) << c.producto;
    }
    // Another company's orders are its own.
    stock.Check(2, QStringLiteral("C1"), QStringLiteral("W"));
    EXPECT_EQ(stock.PdteSalida(), 9);

    // Closing an order takes its lines out of both figures.
    run("UPDATE OrdenesProduccionCab SET Estado = 2 WHERE Empresa = 1 AND Numero IN ('OP1', 'OP2')");
    stock.Check(1, QStringLiteral("K2"), QStringLiteral("W"));
    EXPECT_EQ(stock.PdteEntrada(), 0);
    stock.Check(1, QStringLiteral("C1"), QStringLiteral("W"));
    EXPECT_EQ(stock.PdteSalida(), 0);
    run("UPDATE OrdenesProduccionCab SET Estado = 1 WHERE Empresa = 1 AND Numero = 'OP2'");
    stock.Check(1, QStringLiteral("C1"), QStringLiteral("W"));
    EXPECT_EQ(stock.PdteSalida(), 4);

    // A blank product or warehouse gives 0 without asking, on its own read
    // connection too.
    TkvGetStockProduccion own(m_owner.get(), nullptr);
    own.Check(1, QStringLiteral("C1"), QStringLiteral("W"));
    EXPECT_EQ(own.PdteSalida(), 4);
    fwTrace()->SetActive(true);
    for (const auto &[producto, almacen] : {std::pair {"", "W"}, std::pair {"C1", "  "}, std::pair {" ", ""}}) {
        stock.Check(1, QString::fromLatin1(producto), QString::fromLatin1(almacen));
        EXPECT_EQ(stock.PdteSalida(), 0);
        EXPECT_EQ(stock.PdteEntrada(), 0);
    }
    EXPECT_EQ(traced(QStringLiteral("VistaProductosOPLanzadas")), 0);
    stock.Check(1, QStringLiteral("C1"), QStringLiteral("W"));
    EXPECT_EQ(traced(QStringLiteral("VistaProductosOPLanzadas")), 2);
}

class CalendarFormatScope final {
public:
    CalendarFormatScope() { setFormatSettings(FormatSettings::spanish()); }
    ~CalendarFormatScope() { setFormatSettings(m_saved); }

private:
    FormatSettings m_saved = formatSettings();
};

TEST_F(ProductionStockTest, TheCalendarReadsAMonthWithOneQuery)
{
    const CalendarFormatScope spanish;
    // May 2026: two kits on the 3rd (one in two orders), one on the 20th in
    // another warehouse; closed, simulated, kitless and company 2 orders do
    // not count.
    run("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Tipo, Estado, Fecha, CodConjunto, DescripcionConjunto,"
        " AlmacenProduccion, Cantidad) VALUES"
        " (1, 'OP1', 0, 0, '2026-05-03', 'K1', 'Mesa', 'W1', 1000),"
        " (1, 'OP2', 0, 1, '2026-05-03', 'K1', 'Mesa', 'W1', 234.5),"
        " (1, 'OP3', 0, 0, '2026-05-03', 'K2', 'Silla', 'W1', 3),"
        " (1, 'OP4', 0, 1, '2026-05-20', 'K2', 'Silla', 'W2', 2),"
        " (1, 'OP5', 0, 2, '2026-05-03', 'K2', 'Silla', 'W1', 50),"
        " (1, 'OP6', 1, 1, '2026-05-03', 'K2', 'Silla', 'W1', 60),"
        " (1, 'OP7', 0, 0, '2026-05-03', NULL, 'Nada', 'W1', 70),"
        " (2, 'OP1', 0, 0, '2026-05-03', 'K2', 'Silla', 'W1', 80),"
        " (1, 'OP8', 0, 0, '2026-04-30', 'K2', 'Silla', 'W1', 90)");
    TqpBuscarPlanificacionesDia calendar(m_owner.get(), m_conn.get(), 1);
    fwTrace()->SetActive(true);
    QStringList texts;
    double total = 0;
    for (int day = 1; day <= 31; ++day) {
        calendar.Open(QString(), QDate(2026, 5, day));
        double dayTotal = 0;
        QString text;
        calendar.GetDay(QDate(2026, 5, day), dayTotal, text);
        total += dayTotal;
        if (!text.isEmpty())
            texts << text;
    }
    EXPECT_EQ(traced(QStringLiteral("FROM OrdenesProduccionCab")), 1);
    EXPECT_EQ(total, 1239.5);
    EXPECT_EQ(texts,
        QStringList({QStringLiteral("1.234,5: Mesa (03-05-2026)\r\n3: Silla (03-05-2026)"),
            QStringLiteral("2: Silla (20-05-2026)")}));

    // A day before the loaded one opens the query again, from that day.
    calendar.Open(QString(), QDate(2026, 4, 30));
    EXPECT_EQ(traced(QStringLiteral("FROM OrdenesProduccionCab")), 2);
    double dayTotal = 0;
    QString text;
    calendar.GetDay(QDate(2026, 4, 30), dayTotal, text);
    EXPECT_EQ(dayTotal, 90);

    // Another filter builds the query again; the same filter in other case
    // keeps it.
    calendar.Open(QStringLiteral("w2"), QDate(2026, 5, 1));
    calendar.GetDay(QDate(2026, 5, 3), dayTotal, text);
    EXPECT_EQ(dayTotal, 0);
    calendar.GetDay(QDate(2026, 5, 20), dayTotal, text);
    EXPECT_EQ(dayTotal, 2);
    calendar.Open(QStringLiteral("W2"), QDate(2026, 5, 21));
    EXPECT_EQ(traced(QStringLiteral("FROM OrdenesProduccionCab")), 3);

    // A filter the parser refuses stops with its message.
    try {
        calendar.Open(QStringLiteral("=B"), QDate(2026, 5, 1));
        ADD_FAILURE() << "the filter was accepted";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Caracter inválido en expresión de filtro: '='"));
    }

    // After a reset the next open runs the query again.
    calendar.Reset();
    calendar.Open(QString(), QDate(2026, 5, 1));
    EXPECT_EQ(traced(QStringLiteral("FROM OrdenesProduccionCab")), 4);
}

TEST_F(ProductionStockTest, APalletIsFoundByItsCodeInTheCallersCompany)
{
    run("INSERT INTO OrdenesProduccionCab (Empresa, Numero, Estado) VALUES (1, 'OP1', 1), (2, 'OP1', 1);"
        " INSERT INTO OrdenesProduccionEnt (Empresa, Numero, Linea, Producto, Descripcion, Almacen, NumeroSerie,"
        " FechaCaducidad) VALUES (1, 'OP1', 100000, 'K', 'Mesa', 'W', 'L1', '2027-01-31'),"
        " (2, 'OP1', 100000, 'K', 'Mesa', 'W', 'L2', NULL);"
        " INSERT INTO OrdenesProduccionPalets (Empresa, Numero, Linea, NumeroOrden, SSCC, EAN14, CantPorPalet,"
        " UnidadMedidaVenta, UnidadesPorUnidadMedida) VALUES"
        " (1, 'OP1', 100000, 1, '384123450000000017', '18412345000011', 40, 'CAJA', 12.5),"
        " (2, 'OP1', 100000, 1, '384123450000000024', '', 10, NULL, 1)");
    TqpBuscarSSCC search(m_owner.get(), m_conn.get(), 1);
    ASSERT_TRUE(search.Find(QStringLiteral("384123450000000017")));
    EXPECT_EQ(search.Producto(), QStringLiteral("K"));
    EXPECT_EQ(search.Descripcion(), QStringLiteral("Mesa"));
    EXPECT_EQ(search.EAN14(), QStringLiteral("18412345000011"));
    EXPECT_EQ(search.CantPorPalet(), 40);
    EXPECT_EQ(search.NumeroSerie(), QStringLiteral("L1"));
    EXPECT_EQ(search.FechaCaducidad(), QDate(2027, 1, 31));
    EXPECT_EQ(search.UnidadMedidaVenta(), QStringLiteral("CAJA"));
    EXPECT_EQ(search.UnidadesPorUnidadMedida(), 12.5);

    // Company 2's pallet is not company 1's; a miss leaves nothing to read.
    EXPECT_FALSE(search.Find(QStringLiteral("384123450000000024")));
    EXPECT_EQ(search.Producto(), QString());
    EXPECT_EQ(search.CantPorPalet(), 0);
    TqpBuscarSSCC other(m_owner.get(), m_conn.get(), 2);
    ASSERT_TRUE(other.Find(QStringLiteral("384123450000000024")));
    EXPECT_EQ(other.NumeroSerie(), QStringLiteral("L2"));
    EXPECT_FALSE(other.FechaCaducidad().isValid());
}

} // namespace
} // namespace talvo
