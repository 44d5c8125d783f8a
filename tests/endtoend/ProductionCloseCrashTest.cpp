// A production order's close killed half-way: a process of its own closes a
// launched order whose consumption cost 1 000 and whose two output lines
// made 400 and 100 units, and is killed while the close spreads that cost,
// waiting on the second output line (the test holds its row). After it the
// order is still launched with its output unpriced, every stock movement
// of the order is its line's, and closing it again prices both lines and
// closes it.
#include <gtest/gtest.h>

#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "tests/endtoend/KilledChild.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/SummaryCheck.h"

namespace talvo::endtoend {
namespace {

const QString kOrder = QStringLiteral("OPC");

// Closes the order on `connection`, answering "&Si, Cerrar".
void closeOrder(QObject *owner, TfwConnection *connection)
{
    TProductionOrderEnvironment env;
    env.Company = 1;
    env.AlmacenCentral = QStringLiteral("Central");
    auto *poc = new TpcEdicionOrdenesProduccion(owner, connection, env);
    poc->Ask = [](const TfwRuleNote &) { return 0; };
    poc->LoadOrder(kOrder);
    poc->Close();
}

class ProductionCloseCrashTest : public test::DataConnectionTest<ProductionCloseCrashTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("e2e_production_close_crash"),
            QStringLiteral("INSERT INTO Almacenes (Empresa, Codigo, Descripcion) VALUES (1, 'Central', 'Central')"));
        for (const char *code : {"KIT", "A", "B"})
            test::writeProductionProduct(*s_db, {.code = QString::fromLatin1(code)});
        test::writeProductionOrder(*s_db, {.number = kOrder, .state = 1});
        const QString day = QStringLiteral("2026-03-02");
        test::writeConsumptionLine(
            *s_db, kOrder, {.line = 10000, .product = "A", .consumed = "6", .date = day, .amount = "600"});
        test::writeConsumptionLine(
            *s_db, kOrder, {.line = 20000, .product = "B", .consumed = "4", .date = day, .amount = "400"});
        test::writeOutputLine(*s_db, kOrder, {.line = 100000, .product = "KIT", .produced = "400", .date = day});
        test::writeOutputLine(*s_db, kOrder, {.line = 110000, .product = "KIT", .produced = "100", .date = day});
    }
    static QStringList rows(const QString &sql) { return test::FirstColumn(s_db->connection(), sql); }
    // The order's state and its output lines' price and amount.
    static QStringList order()
    {
        return rows(QStringLiteral("SELECT 'Estado ' || Estado FROM OrdenesProduccionCab WHERE Numero = 'OPC'"))
            + rows(QStringLiteral(
                "SELECT Linea || ' ' || Precio || ' ' || Importe FROM OrdenesProduccionEnt ORDER BY Linea"));
    }
    // The order's stock movements that are not their line's: without a
    // line, or of another quantity or amount; and lines without theirs.
    static QStringList strayMovements()
    {
        return rows(QStringLiteral(
            "SELECT 'movimiento ' || m.DocumentoLin FROM Movimientos m WHERE m.Origen = 3 AND m.Documento = 'OPC'"
            " AND NOT EXISTS (SELECT 1 FROM OrdenesProduccionEnt e WHERE m.Tipo = 0 AND e.Numero = m.Documento"
            "   AND e.Linea = m.DocumentoLin AND e.Cantidad = m.Cantidad AND e.Importe = m.Importe)"
            " AND NOT EXISTS (SELECT 1 FROM OrdenesProduccionCon c WHERE m.Tipo = 1 AND c.Numero = m.Documento"
            "   AND c.Linea = m.DocumentoLin AND c.CantConsumida = m.Cantidad AND c.Importe = m.Importe)"
            " UNION ALL SELECT 'línea ' || e.Linea FROM OrdenesProduccionEnt e WHERE NOT EXISTS (SELECT 1 FROM"
            "   Movimientos m WHERE m.Origen = 3 AND m.Tipo = 0 AND m.Documento = e.Numero AND m.DocumentoLin = "
            "e.Linea)"
            " UNION ALL SELECT 'línea ' || c.Linea FROM OrdenesProduccionCon c WHERE NOT EXISTS (SELECT 1 FROM"
            "   Movimientos m WHERE m.Origen = 3 AND m.Tipo = 1 AND m.Documento = c.Numero AND m.DocumentoLin = "
            "c.Linea)"
            " ORDER BY 1"));
    }
};

TEST_F(ProductionCloseCrashTest, KilledCloseLeavesTheOrderLaunchedAndUnpriced)
{
    const QStringList launched
        = {QStringLiteral("Estado 1"), QStringLiteral("100000 0.0000 0.0000"), QStringLiteral("110000 0.0000 0.0000")};
    ASSERT_EQ(order(), launched);
    ASSERT_EQ(strayMovements(), QStringList());

    {
        TLockHold hold(*s_db,
            QStringLiteral("SELECT 1 FROM OrdenesProduccionEnt WHERE Empresa = 1 AND Numero = 'OPC' AND Linea = 110000"
                           " FOR UPDATE"));
        TKilledChild child(QStringLiteral("ProductionCloseCrashChild.ClosesTheOrder"), s_db->name());
        ASSERT_TRUE(hold.WaitBlocked(child)) << child.Said();
        EXPECT_TRUE(child.Kill());
    }

    EXPECT_EQ(order(), launched);
    EXPECT_EQ(strayMovements(), QStringList());

    // Closed again, it prices the output at 1 000 / 500 a unit and closes.
    closeOrder(m_owner.get(), m_conn.get());
    EXPECT_EQ(order(),
        (QStringList {QStringLiteral("Estado 2"), QStringLiteral("100000 2.0000 800.0000"),
            QStringLiteral("110000 2.0000 200.0000")}));
    EXPECT_EQ(strayMovements(), QStringList());
}

// The child of the test above: runs only when started by it.
TEST(ProductionCloseCrashChild, ClosesTheOrder)
{
    if (ChildDatabase().isEmpty())
        GTEST_SKIP() << "started by ProductionCloseCrashTest only";
    const TChildSession session;
    TfwConnection connection;
    connection.Open();
    QObject owner;
    closeOrder(&owner, &connection);
    ADD_FAILURE() << "the close was not killed";
}

} // namespace
} // namespace talvo::endtoend
