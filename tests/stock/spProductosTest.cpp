// Stock figures and costs read by the program: the stock queries against a
// GROUP BY over the movements, the cost of an outgoing line along its three
// paths, and the program's calls of the cost procedures.
#include <QSqlError>
#include <QSqlQuery>

#include "platform/core/MessageError.h"
#include "stock/kvStock.h"
#include "stock/spProductos.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

// Compares the program's stock and cost readers with figures worked out from a small set of seeded
// movements. The fixture writes them once, with prices chosen so that each route to a cost gives a
// number that can be told from its likely rivals. One test follows the cost of an outgoing line,
// one holds the stock readers against a sum over Movimientos, and one calls the cost procedures on
// temporary kits. That last test changes standard costs and must put them back, because the others
// read the same products.
class SpProductosTest : public test::DataConnectionTest<SpProductosTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("stock_queries"));
        test::writeWarehouse(*s_db, {1, QStringLiteral("Central"), QStringLiteral("Central"), {}, true});
        test::writeWarehouse(*s_db, {1, QStringLiteral("Tienda"), QStringLiteral("Tienda"), {}, true});
        struct {
            const char *code;
            const char *standardCost;
            // All five products share the standard cost 7, which lets the last test restore them
            // with one UPDATE. The last costs differ: 3 or -3 shows whether it is used and whether
            // its sign is dropped, and 0 marks products priced by their movements.
            const char *lastCost;
        } products[]
            = {{"TRAZ", "7", "0"}, {"MEDIO", "7", "3"}, {"ULTIMO", "7", "-3"}, {"NETO", "7", "3"}, {"LOTE", "7", "0"}};
        for (const auto &p : products) {
            test::FxProduct fx;
            fx.code = QString::fromLatin1(p.code);
            fx.standardCost = QString::fromLatin1(p.standardCost);
            fx.lastCost = QString::fromLatin1(p.lastCost);
            test::writeProduct(*s_db, fx);
        }
        // Only TRAZ is priced by batch. LOTE has a batch of the same name but stays without the
        // flag.
        s_db->exec(QStringLiteral("UPDATE Productos SET Trazabilidad = 1 WHERE Codigo = 'TRAZ'"));
        // Batch LC of TRAZ: bought 2 at 10 and 2 at 14 in two warehouses;
        // the transfer's entry and the sale do not price it.
        move("TRAZ", "Central", 0, 4, "2", "10", "LC", "2026-01-01");
        // With the entry in Central, batch LC costs (2 x 10 + 2 x 14) / 4 = 12, taken over both
        // warehouses.
        move("TRAZ", "Tienda", 0, 4, "2", "14", "LC", "2026-01-01");
        // Origin 2 is the transfer. Counted in, its 5 units at 100 would lift the batch to 548 /
        // 9, about 60.89, so a wrong inclusion cannot go unnoticed.
        move("TRAZ", "Tienda", 0, 2, "5", "100", "LC", "2026-01-01");
        move("TRAZ", "Central", 1, 5, "1", "50", "LC", "2026-01-01");
        // TRAZ in Central also has an average of its own: (2 x 10 + 4 x 25) / 6.
        move("TRAZ", "Central", 0, 0, "4", "25", "OTRO", "2026-02-01");
        // The same batch name on a product without traceability.
        move("LOTE", "Central", 0, 4, "3", "9", "LC", "2026-01-01");
        move("MEDIO", "Central", 0, 0, "4", "2.5");
        // Origin 1 brings units into stock but leaves the average alone, so ULTIMO has a stock row
        // without an average and its cost falls back to the last one.
        move("ULTIMO", "Central", 0, 1, "4", "8"); // regularisation: no average
    }

    static void move(const char *producto, const char *almacen, int tipo, int origen, const char *unidades,
        const char *precio, const char *lote = "", const char *caducidad = nullptr, const char *atributo1 = "")
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral(
            "INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Atributo1, NumeroSerie,"
            " FechaCaducidad, Unidades, Cantidad, PrecioNeto) VALUES (1, '2024-01-15', ?, ?, ?, ?, ?, ?,"
            " CAST(? AS timestamp), CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric))"));
        // Type and origin are neighbouring ints, so swapping them compiles. The type gives the
        // direction, 0 in and 1 out; the origin says what kind of movement it is and so whether
        // its price counts.
        q.addBindValue(tipo);
        q.addBindValue(origen);
        q.addBindValue(QString::fromLatin1(producto));
        q.addBindValue(QString::fromLatin1(almacen));
        q.addBindValue(QString::fromLatin1(atributo1));
        q.addBindValue(QString::fromLatin1(lote));
        // The date is passed as text and cast by the statement; a null pointer becomes a typed
        // null, which the cast keeps as NULL.
        q.addBindValue(caducidad ? QVariant(QString::fromLatin1(caducidad)) : QVariant(QMetaType(QMetaType::QString)));
        q.addBindValue(QString::fromLatin1(unidades));
        q.addBindValue(QString::fromLatin1(unidades));
        q.addBindValue(QString::fromLatin1(precio));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // The stock counted by a GROUP BY over the movements, as text.
    static QString groupedStock(const QString &producto, const QString &almacen, const QString &extra = {})
    {
        QSqlQuery q(s_db->connection());
        // Entries add and the other type subtracts. coalesce turns the sum over no rows into 0,
        // and numeric(19,4) as text gives the four decimals that text() produces, so both sides
        // compare as strings. The condition in extra is appended to the WHERE as it stands.
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT coalesce(sum(CASE Tipo WHEN 0 THEN Unidades ELSE -Unidades END),"
                                          " 0)::numeric(19,4)::text FROM Movimientos WHERE Empresa = 1 AND"
                                          " Producto = '%1' AND Almacen = '%2' %3")
                               .arg(producto, almacen, extra)))
            << q.lastError().text().toStdString();
        return q.next() ? q.value(0).toString() : QString();
    }

    static QString text(Currency c) { return c.toString(4); }
};

// The batch average comes first, then the warehouse average, then the product's own costs. LC with
// an expiry one day off matches no batch entry and falls to Central's average, 120 / 6 = 20.
// ULTIMO has no average and gives its last cost -3 as 3. NETO has no movements, and its 7 shows
// that the last cost of 3 is passed over there.
TEST_F(SpProductosTest, TheCostOfAnOutgoingLineFollowsItsThreePaths)
{
    TkvStock stock(nullptr, m_conn.get(), 1);
    struct Case {
        const char *name;
        const char *producto;
        const char *almacen;
        const char *lote;
        QDate caducidad;
        const char *cost;
    } cases[] = {
        {"traceable batch: average of its entries", "TRAZ", "Central", "LC", QDate(2026, 1, 1), "12.0000"},
        {"the batch's own expiry date only", "TRAZ", "Central", "LC", QDate(2026, 1, 2), "20.0000"},
        {"traceable without batch: warehouse average", "TRAZ", "Central", "", QDate(), "20.0000"},
        {"batch of a product without traceability", "LOTE", "Central", "LC", QDate(2026, 1, 1), "9.0000"},
        {"warehouse average cost", "MEDIO", "Central", "", QDate(), "2.5000"},
        {"no average: the last cost, positive", "ULTIMO", "Central", "", QDate(), "3.0000"},
        {"no stock row: the net cost", "NETO", "Central", "", QDate(), "7.0000"},
        {"unknown product", "NADA", "Central", "", QDate(), "0.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(stock.GetCost(QString::fromLatin1(c.producto), QString::fromLatin1(c.almacen),
                      QString::fromLatin1(c.lote), c.caducidad)),
            QString::fromLatin1(c.cost));
    }
}

TEST_F(SpProductosTest, StockQueriesEqualTheMovements)
{
    // Three readers of the same figure: this one takes the company with each call, the other two
    // when they are built.
    TkvGetStock getStock(nullptr, m_conn.get());
    TkvStock stock(nullptr, m_conn.get(), 1);
    TqpCalcularStock calc(nullptr, m_conn.get(), 1);
    for (const char *producto : {"TRAZ", "MEDIO", "ULTIMO", "NETO"}) {
        for (const char *almacen : {"Central", "Tienda"}) {
            SCOPED_TRACE(std::string(producto) + " " + almacen);
            const QString p = QString::fromLatin1(producto);
            const QString a = QString::fromLatin1(almacen);
            // For TRAZ this is 2 - 1 + 4 = 5 in Central and 2 + 5 = 7 in Tienda. Transfers and
            // sales count for stock even though they do not count for the cost.
            const QString expected = groupedStock(p, a);
            EXPECT_EQ(text(getStock.Execute(1, p, a)), expected);
            EXPECT_EQ(text(stock.GetStock(p, a)), expected);
            // Works through its fields: product and warehouse go in, Calculate() runs, and the
            // result is read from Stock. Without the call, Stock would still hold the pair before.
            calc.Producto = p;
            calc.Almacen = a;
            calc.Calculate();
            EXPECT_EQ(text(calc.Stock), expected);
        }
    }
    // An empty product, or a company without movements, gives zero and no error.
    EXPECT_EQ(text(getStock.Execute(1, QString(), QStringLiteral("Central"))), QStringLiteral("0.0000"));
    EXPECT_EQ(text(getStock.Execute(2, QStringLiteral("TRAZ"), QStringLiteral("Central"))), QStringLiteral("0.0000"));

    // The expected sum filters by batch name alone, which is enough because LC has a single expiry
    // date in Tienda.
    TkvGetStockLote lote(nullptr, m_conn.get());
    EXPECT_EQ(text(lote.Execute(
                  1, QStringLiteral("TRAZ"), QStringLiteral("Tienda"), QDate(2026, 1, 1), QStringLiteral("LC"))),
        groupedStock(QStringLiteral("TRAZ"), QStringLiteral("Tienda"), QStringLiteral("AND NumeroSerie = 'LC'")));
    // 2 units came in and 1 was sold. The 4 units of OTRO stay out.
    EXPECT_EQ(text(lote.Execute(
                  1, QStringLiteral("TRAZ"), QStringLiteral("Central"), QDate(2026, 1, 1), QStringLiteral("LC"))),
        QStringLiteral("1.0000"));
    // The date belongs to batch OTRO. Name and date must match together, so LC finds nothing.
    EXPECT_EQ(text(lote.Execute(
                  1, QStringLiteral("TRAZ"), QStringLiteral("Central"), QDate(2026, 2, 1), QStringLiteral("LC"))),
        QStringLiteral("0.0000"));
    // Without batch and date, the stock held without them is found: the 4 units of MEDIO.
    EXPECT_EQ(text(lote.Execute(1, QStringLiteral("MEDIO"), QStringLiteral("Central"), QDate(), QString())),
        QStringLiteral("4.0000"));
    EXPECT_EQ(
        text(lote.Execute(1, QString(), QStringLiteral("Central"), QDate(), QString())), QStringLiteral("0.0000"));
}

TEST_F(SpProductosTest, TheProgramCallsTheCostProcedures)
{
    TspGetCosteVenta venta(nullptr, m_conn.get());
    EXPECT_EQ(text(venta.Execute(1, QStringLiteral("MEDIO"), QStringLiteral("Central"))), QStringLiteral("2.5000"));
    EXPECT_EQ(text(venta.Execute(1, QStringLiteral("ULTIMO"), QStringLiteral("Central"))), QStringLiteral("3.0000"));
    // Unlike TkvStock::GetCost, which gives 7 for NETO, the procedure does not fall back to the
    // standard cost and returns 0 without movements.
    EXPECT_EQ(text(venta.Execute(1, QStringLiteral("NETO"), QStringLiteral("Central"))), QStringLiteral("0.0000"));

    // Empties both tables first, so that only these rows count. The kits are nested: LOTE holds 3
    // MEDIO, and MEDIO holds 2 NETO.
    s_db->exec(QStringLiteral(
        "DELETE FROM ProductosUnidadesMed; DELETE FROM ProductosConjuntos;"
        " INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad) VALUES (1, 'NETO', 'CAJA', 12);"
        " INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad, NoIncluirEnCoste)"
        " VALUES (1, 'MEDIO', 1, 'NETO', 2, 0), (1, 'LOTE', 1, 'MEDIO', 3, 0)"));
    TspGetUnidadesPorMedida medida(nullptr, m_conn.get());
    EXPECT_DOUBLE_EQ(medida.Execute(1, QStringLiteral("NETO"), QStringLiteral("CAJA")), 12.0);
    // A unit the product does not have gives 0, not 1, so a caller that multiplies or divides by
    // it must expect that.
    EXPECT_DOUBLE_EQ(medida.Execute(1, QStringLiteral("NETO"), QStringLiteral("PALET")), 0.0);

    TspGetCosteActualConjunto conjunto(nullptr, m_conn.get());
    // The cost comes from the elements, 2 x 7 = 14, and not from MEDIO's own stored standard cost
    // of 7.
    EXPECT_EQ(text(conjunto.Execute(1, QStringLiteral("MEDIO"))), QStringLiteral("14.0000"));

    // Recosting NETO's kits sets MEDIO to 14, then LOTE to 3 x 14.
    TspRecalcularCosteConjuntosDelElemento recalcular(nullptr, m_conn.get());
    // The change has to travel upwards in order: LOTE costed before MEDIO would take the old 7 and
    // end at 21.
    recalcular.Execute(1, QStringLiteral("NETO"));
    QSqlQuery q(s_db->connection());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT Codigo, TCCosteEstandard::text FROM Productos WHERE Codigo IN ('MEDIO', 'LOTE') ORDER BY Codigo")));
    // Sorted by code, LOTE comes before MEDIO, so the first row is the outer kit.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("42.0000"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("14.0000"));

    // Kits containing each other: the database's error reaches the caller.
    s_db->exec(QStringLiteral("INSERT INTO ProductosConjuntos (Empresa, Conjunto, Linea, Elemento, Cantidad,"
                              " NoIncluirEnCoste) VALUES (1, 'MEDIO', 2, 'LOTE', 1, 0)"));
    EXPECT_THROW(recalcular.Execute(1, QStringLiteral("NETO")), MessageError);
    // Removes the loop of kits and the unit, then sets the standard cost back to the 7 that the
    // cost test expects for NETO.
    s_db->exec(QStringLiteral("DELETE FROM ProductosConjuntos; DELETE FROM ProductosUnidadesMed;"
                              " UPDATE Productos SET TCCosteEstandard = 7"));
}

} // namespace
} // namespace talvo
