// The auxiliary windows of the purchase quote and order cards, offscreen on
// a database: the line import, the delivery-note question and the pending
// order lines of a product.
#include <QPointer>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/ui/PurchaseWindows.h"
#include "purchases/ui/kvPV202C.h"
#include "purchases/ui/kvPV202L.h"
#include "purchases/ui/kvPV202X.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

using test::FxPurchaseHeader;
using test::FxPurchaseKind;
using test::FxPurchaseLine;

// Checks three helper windows of purchase documents against real order rows: one copies lines
// between orders, one asks for a number and a date, and one lists what is still to be received of
// a product. This builder and the fixture's order() write the orders, and the support functions
// then mark receipts, links and dates on single lines. The database is opened once for the suite,
// so SetUp empties both order tables before each test. The windows are created by class name and
// driven through their public members, and the results are read from the database, the link or the
// window's query.
FxPurchaseLine line(int linea, const char *producto = "P001", const char *unidades = "5")
{
    FxPurchaseLine l;
    l.linea = linea;
    l.producto = QString::fromLatin1(producto);
    l.unidades = QString::fromLatin1(unidades);
    return l;
}

class PurchaseOrderWindowsTest : public test::AreaWindowTest<PurchaseOrderWindowsTest, RegisterPurchaseWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("purchase_order_windows")); }
    void SetUp() override
    {
        test::AreaWindowTest<PurchaseOrderWindowsTest, RegisterPurchaseWindows>::SetUp();
        s_db->clearTables({QStringLiteral("DocumentosComprasCab"), QStringLiteral("DocumentosComprasLin")});
    }

    // Writes an order with its lines; estado lets a test place it in another state than the
    // default 0, as the pending list depends on it.
    static void order(const char *numero, const QList<FxPurchaseLine> &lines, int estado = 0)
    {
        FxPurchaseHeader h;
        h.kind = FxPurchaseKind::Order;
        h.numero = QString::fromLatin1(numero);
        h.estado = estado;
        test::writePurchaseDocument(*s_db, h, lines);
    }
};

// Three lines copied after 20000 take 30000 to 50000, the target's delivery
// date and neither receipts nor links; an empty target numbers from 10000;
// a target that does not exist takes nothing.
TEST_F(PurchaseOrderWindowsTest, ImportLinesAppendsClean)
{
    order("P-1", {line(10000), line(20000)});
    test::setPurchaseDeliveryDate(*s_db, 2, QStringLiteral("P-1"), QDate(2026, 6, 30));
    order("P-VACIO", {});
    order("P-2", {line(1, "P001"), line(2, "P002"), line(3, "P003")});
    // Gives the source line a receipt and three links, so that a plain copy of the row would show
    // up in the expected rows as something other than 0.0000 and three empty fields.
    test::markPurchaseLine(*s_db, 2, QStringLiteral("P-2"), 1,
        {.totCantRecibida = QStringLiteral("3"),
            .pedidoVenta = QStringLiteral("V-1"),
            .numeroOP = QStringLiteral("OP-1"),
            .numeroOT = QStringLiteral("OT-1")});
    test::markPurchaseLine(*s_db, 2, QStringLiteral("P-2"), 3, {.totCantRecibida = QStringLiteral("5")});

    // QPointer turns null when the window is destroyed, so the assertions on it also catch a
    // window that has gone.
    QPointer<TkvPV202L> w = static_cast<TkvPV202L *>(CreateModule(QStringLiteral("TkvPV202L")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Importar Líneas"));
    // The same 2 that the support functions take as the document kind of these orders; it applies
    // to both source and target.
    w->DocumentKind = 2;
    w->TargetNumber = QStringLiteral("P-1");
    EXPECT_TRUE(w->ImportLines(QStringLiteral("P-2")));
    // Each row reads line number, product, delivery date, received quantity and the three links.
    // The source numbers 1, 2 and 3 are not kept: the last target line is 20000, so the copies
    // take 30000, 40000 and 50000.
    EXPECT_EQ(test::purchaseLineRows(*s_db, 2, QStringLiteral("P-1")),
        (QStringList {QStringLiteral("10000|P001|||||"), QStringLiteral("20000|P001|||||"),
            QStringLiteral("30000|P001|2026-06-30|0.0000|||"), QStringLiteral("40000|P002|2026-06-30|0.0000|||"),
            QStringLiteral("50000|P003|2026-06-30|0.0000|||")}));

    w->TargetNumber = QStringLiteral("P-VACIO");
    EXPECT_TRUE(w->ImportLines(QStringLiteral("P-2")));
    // value(0) yields an empty string when nothing was imported, so the comparison fails instead
    // of reading past the end of the list.
    EXPECT_EQ(test::purchaseLineRows(*s_db, 2, QStringLiteral("P-VACIO")).value(0).section(u'|', 0, 0),
        QStringLiteral("10000"));
    // No header was written under this number, so the import must return false and leave no orphan
    // lines behind.
    w->TargetNumber = QStringLiteral("P-NADA");
    EXPECT_FALSE(w->ImportLines(QStringLiteral("P-2")));
    EXPECT_TRUE(test::purchaseLineRows(*s_db, 2, QStringLiteral("P-NADA")).isEmpty());
    w->Free();
}

TEST_F(PurchaseOrderWindowsTest, DeliveryNoteQuestionNeedsBothValues)
{
    QPointer<TkvPV202C> w = static_cast<TkvPV202C *>(CreateModule(QStringLiteral("TkvPV202C")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Crear Albarán de Compras"));
    // One value is missing in each case: an empty number, an invalid date, and a number of two
    // spaces, which has to count as empty.
    const struct {
        const char *number;
        QDate date;
    } refused[] = {{"", QDate(2026, 6, 1)}, {"ALB-9", QDate()}, {"  ", QDate(2026, 6, 1)}};
    for (const auto &c : refused) {
        SCOPED_TRACE(c.number);
        w->SetValues(QString::fromLatin1(c.number), c.date);
        try {
            w->Execute();
            // Reached only when Execute did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Debe rellenar todos los campos"));
        }
    }
    w->SetValues(QStringLiteral("ALB-9"), QDate(2026, 6, 1));
    w->Execute();
    // Execute must leave the window alive, because the result is read from its link next.
    ASSERT_TRUE(w);
    // The caller receives the number and the date as one list, in this order.
    EXPECT_EQ(w->Link()->ResultValue, QVariant(QVariantList {QStringLiteral("ALB-9"), QDate(2026, 6, 1)}));
    w->Free();
}

// Never the asking line, an order in history or a line received in full.
TEST_F(PurchaseOrderWindowsTest, PendingReceiptsOfAProduct)
{
    order("P-1", {line(1), line(2), line(3), line(4, "P002")});
    order("P-3", {line(1)}, 2);
    order("P-5", {line(1)}, 1);
    for (const auto &[numero, linea, received] :
        {std::tuple {"P-1", 1, "0"}, std::tuple {"P-1", 2, "0"}, std::tuple {"P-1", 3, "5"}, std::tuple {"P-1", 4, "0"},
            std::tuple {"P-3", 1, "0"}, std::tuple {"P-5", 1, "2"}})
        test::markPurchaseLine(
            *s_db, 2, QString::fromLatin1(numero), linea, {.totCantRecibida = QString::fromLatin1(received)});
    auto *w = open<TkvPV202X>(
        QStringLiteral("TkvPV202X"), QVariantList {1, QStringLiteral("P001"), QStringLiteral("P-1"), 1});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Pendientes de Recibir"));
    QStringList listed;
    TfwQuery *q = w->Query();
    for (q->First(); !q->Eof(); q->Next())
        listed << q->FieldByName(QStringLiteral("Numero"))->AsString() + u'|'
                + q->FieldByName(QStringLiteral("Linea"))->AsString();
    // Sorting makes the comparison independent of the order in which the query returns its rows.
    listed.sort();
    EXPECT_EQ(listed, (QStringList {QStringLiteral("P-1|2"), QStringLiteral("P-5|1")}));
}

} // namespace
} // namespace talvo::purchases
