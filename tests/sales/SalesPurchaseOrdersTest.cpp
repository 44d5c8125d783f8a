// Purchase orders from the lines of a sales order: the suppliers and the
// open purchase order proposed, the "2;" key of the finder, and the run that
// orders what is left of the order in one purchase order and one
// transaction (the purchase-order appender is a recording double).
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "sales/SalesPurchaseOrders.h"
#include "sales/dmDocumentosVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::sales {
namespace {

// Every age in this suite is an offset from this fixed day. orders() feeds it to the object
// through Today, so the limit on how old a proposed purchase order may be does not move with the
// clock.
const QDate kToday(2026, 7, 20);

// Stands in for the code that appends a line to a purchase order. It writes nothing to the
// database, so a link found in the sales lines afterwards was stored by Accept from the number
// returned here.
class RecordingPurchaseOrderLines final : public IPurchaseOrderLines {
public:
    QString AddOrderLine(const TPurchaseOrderLineRequest &request, const TdcDocumentosVentasLin &line) override
    {
        // The call is noted before the failure check, so failAt counts from 1 and its default 0
        // never matches. With failAt = 2 the first line gets its number and the second one throws.
        calls << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(request.Pedido)
                     .arg(request.Proveedor)
                     .arg(request.Serie)
                     .arg(request.Fecha.toString(Qt::ISODate), request.Producto)
                     .arg(line.Linea->AsInteger());
        if (failAt == calls.size())
            throw EStop(QStringLiteral("No hay contador de Pedido Compras"));
        // An empty Pedido asks for a new purchase order and gets PN1, PN2 and so on. A given
        // number comes back unchanged, which is how later lines of one run stay in the same
        // purchase order.
        return request.Pedido.isEmpty() ? QStringLiteral("PN%1").arg(++made) : request.Pedido;
    }
    QStringList calls;
    int made = 0;
    int failAt = 0;
};

class SalesPurchaseOrdersTest : public test::DataConnectionTest<SalesPurchaseOrdersTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_purchase_orders"));
        for (const auto &[code, name] : {std::pair {1, "Habitual SA"}, std::pair {2, "Ultimo SL"}}) {
            test::FxSupplier supplier;
            supplier.code = code;
            supplier.name = QString::fromLatin1(name);
            test::writeSupplier(*s_db, supplier);
        }
        for (const char *code : {"P001", "P002", "P003"})
            test::writeProduct(*s_db, test::FxProduct {.code = QString::fromLatin1(code)});
        // P001 has two different suppliers, P002 just the usual one and P003 none, which gives
        // SuggestSuppliers its three outcomes.
        s_db->exec(
            QStringLiteral("UPDATE Productos SET PreveedorHabitual = 1, ProveedorUltimo = 2 WHERE Codigo = 'P001';"
                           "UPDATE Productos SET PreveedorHabitual = 1 WHERE Codigo = 'P002'"));
        const auto order = [](const char *numero, int proveedor, const QDate &fecha, int estado) {
            test::FxPurchaseHeader h;
            h.kind = test::FxPurchaseKind::Order;
            h.numero = QString::fromLatin1(numero);
            h.proveedor = proveedor;
            h.fecha = fecha;
            h.estado = estado;
            test::writePurchaseDocument(*s_db, h, {});
        };
        // PC5 is the newest order of supplier 2 with estado 0. PC6 and PC9 are newer still, so a
        // choice by date that ignored the state would pick one of them.
        order("PC1", 2, kToday.addDays(-10), 0);
        order("PC5", 2, kToday.addDays(-3), 0);
        order("PC6", 2, kToday.addDays(-1), 1); // served: not open
        order("PC8", 1, kToday.addDays(-8), 0);
        order("PC9", 2, kToday.addDays(-1), 2); // closed
    }

    void SetUp() override
    {
        test::DataConnectionTest<SalesPurchaseOrdersTest>::SetUp();
        // Each test gets order PV1 with four lines: 10000 already linked to a purchase order,
        // 20000 and 40000 still to be ordered, and 30000 with quantity zero.
        test::FxSalesHeader h;
        h.kind = test::FxSalesKind::Order;
        h.numero = QStringLiteral("PV1");
        QList<test::FxSalesLine> lines;
        for (const auto &[linea, cantidad] :
            {std::pair {10000, "2"}, std::pair {20000, "3"}, std::pair {30000, "0"}, std::pair {40000, "1"}}) {
            test::FxSalesLine l = LineOf(linea);
            l.unidades = QString::fromLatin1(cantidad);
            lines << l;
        }
        test::writeSalesDocument(*s_db, h, lines);
        s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET PedidoCompraNumero = 'PCX' WHERE Linea = 10000"));
    }

    std::unique_ptr<TSalesPurchaseOrders> orders()
    {
        // The object works on the fixture's own appender, so a test can change failAt or read
        // calls after this has returned.
        auto o = std::make_unique<TSalesPurchaseOrders>(nullptr, m_conn.get(), 1, appender);
        o->Today = [] { return kToday; };
        return o;
    }

    QStringList links()
    {
        // COALESCE turns a missing link into empty text, so a line not yet ordered reads "20000|".
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT Linea, COALESCE(PedidoCompraNumero, '') FROM DocumentosVentasLin ORDER BY Linea"));
    }

    RecordingPurchaseOrderLines appender;
};

TEST_F(SalesPurchaseOrdersTest, LastSupplierWinsWithItsRecentOpenOrder)
{
    auto o = orders();
    const TSalesPurchaseOrders::TSuggestion both = o->SuggestSuppliers(QStringLiteral("P001"));
    EXPECT_EQ(both.Choices,
        (QStringList {QStringLiteral("1 Habitual SA (Habitual)"), QStringLiteral("2 Ultimo SL (Último)")}));
    // Both suppliers are offered, but the last one is preselected. P002 below, which has no last
    // supplier, falls back to the usual one.
    EXPECT_EQ(both.Value, QStringLiteral("2 Ultimo SL (Último)"));
    EXPECT_EQ(o->SuggestPurchaseOrder(both.Value), QStringLiteral("PC5"));
    // Eight days old is too old; no supplier or a text gives a new order.
    EXPECT_EQ(o->SuggestPurchaseOrder(QStringLiteral("1 Habitual SA (Habitual)")), QStringLiteral("NUEVO"));
    EXPECT_EQ(o->SuggestPurchaseOrder(QString()), QStringLiteral("NUEVO"));
    EXPECT_EQ(o->SuggestSuppliers(QStringLiteral("P002")).Value, QStringLiteral("1 Habitual SA (Habitual)"));
    EXPECT_TRUE(o->SuggestSuppliers(QStringLiteral("P003")).Choices.isEmpty());
    EXPECT_TRUE(o->SuggestSuppliers(QStringLiteral("NOEXISTE")).Choices.isEmpty());

    // The finder's key carries a part before the semicolon and a name after the number. Both are
    // dropped, and cleared reports that this happened.
    bool cleared = false;
    EXPECT_EQ(
        TSalesPurchaseOrders::PurchaseOrderText(QStringLiteral("2;PC1 Ultimo SL"), cleared), QStringLiteral("PC1"));
    EXPECT_TRUE(cleared);
    // cleared is still true from the call before, so the check that follows proves that a plain
    // number sets it back to false.
    EXPECT_EQ(TSalesPurchaseOrders::PurchaseOrderText(QStringLiteral("PC9"), cleared), QStringLiteral("PC9"));
    EXPECT_FALSE(cleared);
}

TEST_F(SalesPurchaseOrdersTest, AllLinesGoIntoOnePurchaseOrder)
{
    auto o = orders();
    // Starts as the opposite of the expected result, so the check below shows that Accept really
    // writes it.
    bool nothing = true;
    EXPECT_EQ(o->Accept(QStringLiteral("PV1"), 20000, TSalesPurchaseOrders::TodasLasLineas,
                  QStringLiteral("2 Ultimo SL (Último)"), QStringLiteral("NUEVO"), nothing),
        QStringLiteral("PN1"));
    EXPECT_FALSE(nothing);
    // Linked and zero-quantity lines are skipped; the new number carries on.
    EXPECT_EQ(appender.calls,
        (QStringList {QStringLiteral("|2|1|2026-07-20|P001|20000"), QStringLiteral("PN1|2|1|2026-07-20|P001|40000")}));
    EXPECT_EQ(links(),
        (QStringList {QStringLiteral("10000|PCX"), QStringLiteral("20000|PN1"), QStringLiteral("30000|"),
            QStringLiteral("40000|PN1")}));

    // Nothing left: with "NUEVO" nothing is created; a named order comes back.
    EXPECT_EQ(o->Accept(QStringLiteral("PV1"), 20000, TSalesPurchaseOrders::TodasLasLineas, QStringLiteral("2"),
                  QStringLiteral("NUEVO"), nothing),
        QString());
    EXPECT_TRUE(nothing);
    EXPECT_EQ(o->Accept(QStringLiteral("PV1"), 30000, TSalesPurchaseOrders::LineaSeleccionada, QStringLiteral("2"),
                  QStringLiteral(" PC5 "), nothing),
        QStringLiteral("PC5"));
    EXPECT_FALSE(nothing);
    // Still the two calls of the first run: neither of the later ones reached the appender.
    EXPECT_EQ(appender.calls.size(), 2);
}

TEST_F(SalesPurchaseOrdersTest, NoSupplierOrAFailedAppendStoresNothing)
{
    auto o = orders();
    bool nothing = false;
    try {
        o->Accept(QStringLiteral("PV1"), 20000, TSalesPurchaseOrders::TodasLasLineas, QStringLiteral("  "),
            QStringLiteral("NUEVO"), nothing);
        ADD_FAILURE();
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Debe seleccionar un Proveedor"));
    }
    // The first line, 20000, is appended and receives PN1 before the second call throws. Its link
    // must be undone with the rest, which the empty entry for 20000 below proves.
    appender.failAt = 2;
    EXPECT_THROW(o->Accept(QStringLiteral("PV1"), 20000, TSalesPurchaseOrders::TodasLasLineas, QStringLiteral("2"),
                     QStringLiteral("NUEVO"), nothing),
        EStop);
    EXPECT_EQ(links(),
        (QStringList {QStringLiteral("10000|PCX"), QStringLiteral("20000|"), QStringLiteral("30000|"),
            QStringLiteral("40000|")}));
    // The selected line alone.
    appender.failAt = 0;
    // The number is PN2 because the double's counter is no part of the transaction: the failed run
    // had already used up PN1. Of the supplier text "1 X" the leading code is what counts.
    EXPECT_EQ(o->Accept(QStringLiteral("PV1"), 40000, TSalesPurchaseOrders::LineaSeleccionada, QStringLiteral("1 X"),
                  QStringLiteral("NUEVO"), nothing),
        QStringLiteral("PN2"));
    EXPECT_EQ(links().at(3), QStringLiteral("40000|PN2"));
    EXPECT_EQ(links().at(1), QStringLiteral("20000|"));
}

// The line goes only into an open purchase order of the chosen supplier:
// anything else is refused before the appender is called.
TEST_F(SalesPurchaseOrdersTest, APurchaseOrderThatIsNoOpenOrderOfTheSupplierIsRefused)
{
    auto o = orders();
    const QStringList before = links();
    // One reason for refusal each: PC5 is open but belongs to supplier 2, PC9 belongs to the right
    // supplier but is closed, and NOEXISTE is not in the table.
    for (const auto &[proveedor, pedido] :
        {std::pair {"1 Habitual SA", "PC5"}, std::pair {"2 Ultimo SL", "PC9"}, std::pair {"2 Ultimo SL", "NOEXISTE"}}) {
        SCOPED_TRACE(pedido);
        bool nothing = false;
        try {
            o->Accept(QStringLiteral("PV1"), 20000, TSalesPurchaseOrders::LineaSeleccionada,
                QString::fromLatin1(proveedor), QString::fromLatin1(pedido), nothing);
            ADD_FAILURE() << "ordered";
        } catch (const EStop &e) {
            // The message quotes the supplier as SupplierCode reads it from the chosen text, not
            // the whole text.
            EXPECT_EQ(e.message(),
                QStringLiteral("El Pedido de Compra %1 no es un pedido pendiente del proveedor %2")
                    .arg(QString::fromLatin1(pedido))
                    .arg(TSalesPurchaseOrders::SupplierCode(QString::fromLatin1(proveedor))));
        }
    }
    EXPECT_TRUE(appender.calls.isEmpty());
    EXPECT_EQ(links(), before);
}

} // namespace
} // namespace talvo::sales
