// Receiving pending purchase-order lines into a delivery note: the grid's
// conversions, part and full receipts with and without keeping history,
// closing a line without receiving it, the order the lines are written in,
// the locked period's roll-back, a quoted warehouse code and the pending
// quantity query.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/kvPV302P.h"
#include "shell/core/CompanyParameters.h"
#include "tests/purchases/PurchaseNoteSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases::notetest {
namespace {

using testsupport::C;

// The tests start from the same stored order P-1, type quantities into the receipt's grid, call
// Accept() and read the tables back with plain SQL, so what is checked is what was stored and not
// what the component remembers.
class PendingOrderReceiptTest : public test::DataConnectionTest<PendingOrderReceiptTest> {
protected:
    // The master data is loaded once for the suite; writeOrder() renews only documents, counters,
    // movements and stocks between tests.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("pu_pending_receipt"), QString::fromUtf8(kNoteMasterData));
    }

    void SetUp() override
    {
        test::DataConnectionTest<PendingOrderReceiptTest>::SetUp();
        writeOrder();
    }

    // Clears the documents and writes the order again, so it can also be called in the middle of a
    // test, as the history cases do. Lines are deleted before their headers. Emptying Contadores
    // makes a new note's number start from an empty counter table.
    static void writeOrder()
    {
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesComprasLin; DELETE FROM AlbaranesComprasCab;"
                                  " DELETE FROM DocumentosComprasLin; DELETE FROM DocumentosComprasCab;"
                                  " DELETE FROM Contadores; DELETE FROM Movimientos; DELETE FROM ProductosStocks"));
        // Order P-1 of supplier 1: 10 of P001 and 5 of P002, both pending in Central.
        test::FxPurchaseHeader order;
        order.kind = test::FxPurchaseKind::Order;
        order.numero = QStringLiteral("P-1");
        // Product and price are left to the builder's defaults, which the tests rely on as P001 at
        // 10 each: 10 units make the 100 of the amount.
        test::FxPurchaseLine first;
        first.linea = 10000;
        first.unidades = QStringLiteral("10");
        first.importe = QStringLiteral("100");
        test::FxPurchaseLine second;
        second.linea = 20000;
        second.producto = QStringLiteral("P002");
        second.unidades = QStringLiteral("5");
        second.precio = QStringLiteral("4");
        second.importe = QStringLiteral("20");
        test::writePurchaseDocument(*s_db, order, {first, second});
        s_db->exec(QStringLiteral(
            "UPDATE DocumentosComprasCab SET Serie = 1, Almacen = 'Central', Centro = 'CENTRAL', FormaPago = 'CONTADO',"
            " GrupoContable = 'NAC', FrarProveedor = 1;"
            " UPDATE DocumentosComprasLin SET TipoIVA = 'GENERAL', GrupoContable = 'MERC', Envases = 0,"
            " TotCantRecibida = 0, TotUnidadesRecibidas = 0, TotEnvasesRecibidos = 0,"
            " Descripcion = CASE Producto WHEN 'P001' THEN 'B uno' ELSE 'A dos' END"));
    }

    // The company settings live outside the fixture object. Without clearing them the locked
    // period loaded by one test would still apply in the next.
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<PendingOrderReceiptTest>::TearDown();
    }

    // Builds a receipt for supplier 1 and loads its grid, so changes to the stored order must be
    // made before this call. An empty number asks for a new delivery note, a given one adds to
    // that note. The receipt is created under the fixture's owner, and callers do not delete it.
    TPendingOrderReceipt *receipt(
        bool history = false, const QString &numero = QString(), const QString &almacen = QStringLiteral("Central"))
    {
        TPendingReceiptInput input {.Numero = numero,
            .Proveedor = 1,
            .Almacen = almacen,
            .Fecha = QDateTime(QDate(2024, 7, 1), QTime()),
            .Serie = 1,
            .ProvAlbaran = QStringLiteral("ALB-9")};
        TPendingReceiptSettings settings {.PedidosComprasGuardarHistorico = history,
            .GrupoContableNego = QStringLiteral("NAC"),
            .CentroUsuario = QStringLiteral("CENTRAL")};
        auto *r = new TPendingOrderReceipt(m_owner.get(), m_conn.get(), TfwContext {.Company = 1}, input, settings);
        r->LoadPendingLines();
        return r;
    }

    // Types `field` := `value` on the grid row of the product.
    static void type(TPendingOrderReceipt *r, const QString &product, const char *field, const char *value)
    {
        dataset::DataSet *rows = r->Rows();
        // ASSERT_TRUE leaves only this helper, not the calling test, so the product is named in
        // the message.
        ASSERT_TRUE(rows->Locate(QStringLiteral("Producto"), product)) << product.toStdString();
        rows->Edit();
        rows->FieldByName(QString::fromLatin1(field))->setAsString(QString::fromLatin1(value));
        // After the post the cursor is still on this product's row; callers read the converted
        // fields from the grid without locating it again.
        rows->Post();
    }

    // Gives one string per result row with the columns joined by "|", which is the form of the
    // expected values below.
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }

    TfwScriptedMessages messages;
};

TEST_F(PendingOrderReceiptTest, GridRowsStartWithNothingReceivedAndEverythingPending)
{
    TPendingOrderReceipt *r = receipt();
    dataset::DataSet *grid = r->Rows();
    ASSERT_EQ(grid->RecordCount(), 2);
    grid->First();
    EXPECT_EQ(grid->FieldByName(QStringLiteral("Producto"))->AsString(), QStringLiteral("P002")) << "by description";
    EXPECT_EQ(grid->FieldByName(QStringLiteral("CantRecibida"))->AsCurrency(), C("0"));
    // In the grid TotCantRecibida holds what is still pending, here all 5, and its label says so.
    // The order table's column of the same name holds what has been received so far, so the two
    // must not be compared directly.
    EXPECT_EQ(grid->FieldByName(QStringLiteral("TotCantRecibida"))->AsCurrency(), C("5"));
    EXPECT_EQ(grid->FieldByName(QStringLiteral("TotCantRecibida"))->DisplayLabel(), QStringLiteral("Cant. Pdte."));
    EXPECT_EQ(
        grid->FieldByName(QStringLiteral("TotUnidadesRecibidas"))->DisplayLabel(), QStringLiteral("Unidades Pdtes."));
    EXPECT_EQ(
        grid->FieldByName(QStringLiteral("TotEnvasesRecibidos"))->DisplayLabel(), QStringLiteral("Envases Pdtes."));
    EXPECT_EQ(grid->FieldByName(TPendingOrderReceipt::PosField)->DisplayLabel(), QStringLiteral("Pos"));
    // Position 0 marks a row in which nothing has been typed yet.
    EXPECT_EQ(grid->FieldByName(TPendingOrderReceipt::PosField)->AsInteger(), 0);
}

TEST_F(PendingOrderReceiptTest, ReceivedQuantityConvertsThroughTheUnitFactor)
{
    // The stored line has to agree with itself before it is loaded: 10 boxes of 6 are 60 units.
    s_db->exec(QStringLiteral("UPDATE DocumentosComprasLin SET CantPorUnidadMedida = 6, UnidadMedida = 'CAJA',"
                              " Unidades = 60 WHERE Producto = 'P001'"));
    TPendingOrderReceipt *r = receipt();
    dataset::DataSet *grid = r->Rows();
    // Typing 10 boxes gives 10 x 6 = 60 units and 10 to invoice, and brings both pending figures
    // down to 0.
    type(r, QStringLiteral("P001"), "CantRecibida", "10");
    EXPECT_EQ(grid->FieldByName(QStringLiteral("UnidadesRecibidas"))->AsCurrency(), C("60"));
    EXPECT_EQ(grid->FieldByName(QStringLiteral("CantAFacturar"))->AsCurrency(), C("10"));
    EXPECT_EQ(grid->FieldByName(QStringLiteral("TotCantRecibida"))->AsCurrency(), C("0"));
    EXPECT_EQ(grid->FieldByName(QStringLiteral("TotUnidadesRecibidas"))->AsCurrency(), C("0"));
    // Back to 0 first, so that the 10 found afterwards can only come from dividing the 60 typed
    // units by 6.
    type(r, QStringLiteral("P001"), "CantRecibida", "0");
    type(r, QStringLiteral("P001"), "UnidadesRecibidas", "60");
    EXPECT_EQ(grid->FieldByName(QStringLiteral("CantRecibida"))->AsCurrency(), C("10"));
    EXPECT_GT(grid->FieldByName(TPendingOrderReceipt::PosField)->AsInteger(), 0);
}

TEST_F(PendingOrderReceiptTest, PartReceiptLeavesTheRemainderOnTheOrder)
{
    TPendingOrderReceipt *r = receipt();
    type(r, QStringLiteral("P001"), "CantRecibida", "4");
    r->Accept();
    // Accept() writes the new number back into Input. The expected rows are built from it, so an
    // empty one stops the test.
    ASSERT_FALSE(r->Input.Numero.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Serie, ComProveedor, ComNombre, ProvAlbaran, Almacen"
                                  " FROM AlbaranesComprasCab")),
        QStringList {r->Input.Numero + QStringLiteral("|1|1|Proveedor Uno|ALB-9|Central")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Cantidad, Unidades, CantPdte, PedidoCompraNumero,"
                                  " PedidoCompraLinea, Importe FROM AlbaranesComprasLin")),
        QStringList {QStringLiteral("10000|P001|4|4|6|P-1|10000|40")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Cantidad, TotCantRecibida, CantRecibida, CantAFacturar"
                                  " FROM DocumentosComprasLin ORDER BY Linea")),
        QStringList({QStringLiteral("10000|6|4|6|6"), QStringLiteral("20000|5|0|0|5")}));
    // The counter row did not exist before, so numbering the note must create it and store the
    // number just given.
    EXPECT_EQ(rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 5 AND Serie = 1")),
        QStringList {r->Input.Numero});
}

TEST_F(PendingOrderReceiptTest, FullReceiptClosesTheOrderByTheHistorySetting)
{
    struct Case {
        const char *name;
        bool history;
        bool receiveSecond; // else its pending quantity is set to 0
        QStringList orders; // "Estado|lines"
        QStringList orderLines;
    };
    // With history, both lines stay at quantity 0 and the order goes to state 2. Without it, a
    // received line is deleted, and the header goes too once its last line has gone. In the third
    // case P002 was set to nothing pending but never received: its line stays at 0, and so the
    // order remains in state 0.
    const Case cases[] = {
        {"history kept", true, false, {QStringLiteral("2|2")},
            {QStringLiteral("10000|0|10"), QStringLiteral("20000|0|0")}},
        {"lines deleted, order gone", false, true, {}, {}},
        {"a closed line not received stays", false, false, {QStringLiteral("0|1")}, {QStringLiteral("20000|0|0")}},
    };
    for (const Case &k : cases) {
        // SetUp() runs once per test, not per case, so each case needs its own fresh order.
        writeOrder();
        TPendingOrderReceipt *r = receipt(k.history);
        type(r, QStringLiteral("P001"), "CantRecibida", "10");
        if (k.receiveSecond)
            type(r, QStringLiteral("P002"), "CantRecibida", "5");
        else
            type(r, QStringLiteral("P002"), "TotCantRecibida", "0");
        r->Accept();
        // A deleted header yields no row at all, hence the empty list in the second case rather
        // than a count of 0.
        EXPECT_EQ(rows(QStringLiteral("SELECT c.Estado || '|' || (SELECT COUNT(*) FROM DocumentosComprasLin l"
                                      " WHERE l.Numero = c.Numero) FROM DocumentosComprasCab c")),
            k.orders)
            << k.name;
        EXPECT_EQ(
            rows(QStringLiteral("SELECT Linea, Cantidad, TotCantRecibida FROM DocumentosComprasLin ORDER BY Linea")),
            k.orderLines)
            << k.name;
        // A line closed by hand adds nothing to the delivery note; only typed receipts become note
        // lines.
        EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasLin")), k.receiveSecond ? 2 : 1)
            << k.name;
    }
}

TEST_F(PendingOrderReceiptTest, LinesFollowTheTypingOrderAfterTheNotesOwnLines)
{
    test::FxPurchaseHeader note;
    note.numero = QStringLiteral("C9");
    note.fecha = QDate(2024, 7, 2);
    test::FxPurchaseLine own;
    own.linea = 10000;
    test::writePurchaseDocument(*s_db, note, {own});
    // The note is in Norte while the receipt is asked for Central, which shows where new lines
    // take their warehouse from: they follow the note's header. The note's own line keeps Central.
    s_db->exec(QStringLiteral("UPDATE AlbaranesComprasCab SET Serie = 1, Almacen = 'Norte', Centro = 'CENTRAL',"
                              " FormaPago = 'CONTADO', GrupoContable = 'NAC', FrarProveedor = 1"));
    TPendingOrderReceipt *r = receipt(false, QStringLiteral("C9"));
    type(r, QStringLiteral("P001"), "CantRecibida", "1");
    type(r, QStringLiteral("P002"), "CantRecibida", "2");
    // Typing again replaces the 1 with 3 and gives the row a later position, so it moves behind
    // P002 instead of keeping its first place.
    type(r, QStringLiteral("P001"), "CantRecibida", "3"); // typed again: now after P002
    r->Accept();
    EXPECT_EQ(r->Input.Numero, QStringLiteral("C9"));
    // Numbering goes on from the note's last line in steps of 10000: after 10000 come 20000 and
    // 30000.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Cantidad, Almacen FROM AlbaranesComprasLin ORDER BY Linea")),
        QStringList({QStringLiteral("10000|P001|1|Central"), QStringLiteral("20000|P002|2|Norte"),
            QStringLiteral("30000|P001|3|Norte")}));
}

TEST_F(PendingOrderReceiptTest, NewNoteWithoutReceiptsIsStillNumbered)
{
    TPendingOrderReceipt *r = receipt();
    // Nothing was typed, yet the header is written and numbered; the order's quantities must stay
    // as they were.
    r->Accept();
    EXPECT_FALSE(r->Input.Numero.isEmpty());
    EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasCab")), 1);
    EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasLin")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Cantidad FROM DocumentosComprasLin ORDER BY Linea")),
        QStringList({QStringLiteral("10000|10"), QStringLiteral("20000|5")}));
}

TEST_F(PendingOrderReceiptTest, LockedPeriodRollsEverythingBack)
{
    // The company row must exist before the update can set its date, and the settings are reloaded
    // afterwards because components read the loaded copy, not the table.
    test::writeCompany(*s_db, {});
    s_db->exec(QStringLiteral("UPDATE Empresa SET PeriodoProtegido = '2024-09-01' WHERE ID = 1"));
    ReloadCompanySettings(m_conn.get());
    TPendingOrderReceipt *r = receipt();
    type(r, QStringLiteral("P001"), "CantRecibida", "4");
    // The receipt is dated 1 July 2024, before the protected date of 1 September. EStop is caught
    // by hand to look at its text, and only the fixed start of that text is compared.
    try {
        r->Accept();
        FAIL() << "accepted inside the locked period";
    } catch (const EStop &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Periodo Bloqueado: "))) << e.what();
    }
    // The number goes back to empty together with the tables, so the receipt does not keep the
    // number of a note that was never stored.
    EXPECT_TRUE(r->Input.Numero.isEmpty());
    EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasCab")), 0);
    // Taking a number writes to the counter, so that has to be undone as well, or the failed
    // attempt would use one up.
    EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM Contadores")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Cantidad FROM DocumentosComprasLin ORDER BY Linea")),
        QStringList({QStringLiteral("10000|10"), QStringLiteral("20000|5")}));
    EXPECT_EQ(r->Rows()->RecordCount(), 2) << "the grid keeps what was typed";
}

TEST_F(PendingOrderReceiptTest, TypedWarehouseCodesAreLiteralsOnly)
{
    // Each code contains a quote and must be compared as one whole value, which matches no
    // warehouse. The second would select all rows if it were read as a condition, and the third
    // would empty the order lines, which the count after the loop checks.
    for (const char *code : {"Cen'tral", "x' OR '1'='1", "Central'; DELETE FROM DocumentosComprasLin; --"}) {
        TPendingOrderReceipt *r = receipt(false, QString(), QString::fromLatin1(code));
        EXPECT_EQ(r->Rows()->RecordCount(), 0) << code;
    }
    EXPECT_EQ(CountOf(*s_db, QStringLiteral("SELECT COUNT(*) FROM DocumentosComprasLin")), 2);
    // Upper and lower case do not matter when warehouses are matched: "central" finds the lines in
    // Central.
    EXPECT_EQ(receipt(false, QString(), QStringLiteral("central"))->Rows()->RecordCount(), 2);
}

TEST_F(PendingOrderReceiptTest, DeletingAGridRowDeletesTheOrderLineAtOnce)
{
    TPendingOrderReceipt *r = receipt();
    ASSERT_TRUE(r->Rows()->Locate(QStringLiteral("Producto"), QStringLiteral("P002")));
    // Deleting reaches the order table directly, with no Accept() in between, so leaving the
    // receipt afterwards does not bring the line back.
    r->Rows()->Delete();
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea FROM DocumentosComprasLin")), QStringList {QStringLiteral("10000")});
}

TEST_F(PendingOrderReceiptTest, PendingQuantityQuery)
{
    TkvHayStockPdtRecibirProveedor query(m_owner.get(), m_conn.get());
    struct Case {
        const char *product;
        int supplier;
        const char *warehouse;
        bool pending;
    };
    // Only the first case matches the order. The others each change one value, so supplier,
    // warehouse and product are shown to count separately.
    const Case cases[] = {{"P001", 1, "Central", true}, {"P001", 2, "Central", false}, {"P001", 1, "Norte", false},
        {"P009", 1, "Central", false}};
    for (const Case &k : cases)
        EXPECT_EQ(
            query.Execute(1, QString::fromLatin1(k.product), k.supplier, QString::fromLatin1(k.warehouse)), k.pending)
            << k.product << " " << k.supplier << " " << k.warehouse;
    // The count is taken after the loop, so any query run for the blank arguments would raise it.
    // A warehouse made of spaces counts as blank, just like an empty product.
    const int runs = query.Runs();
    EXPECT_FALSE(query.Execute(1, QStringLiteral("P001"), 1, QStringLiteral("  ")));
    EXPECT_FALSE(query.Execute(1, QString(), 1, QStringLiteral("Central")));
    EXPECT_EQ(query.Runs(), runs) << "blank product or warehouse: no query";
}

} // namespace
} // namespace talvo::purchases::notetest
