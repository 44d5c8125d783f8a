// The purchase order for a work-order line, on a fixed "today": the
// product's suppliers and the supplier's recent open order proposed, the
// refusals before any write, and an append that fails leaving no purchase
// order behind.
#include <gtest/gtest.h>

#include "framework/data/fwContext.h"
#include "framework/data/fwExceptions.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "workorders/PurchaseFromLine.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {
namespace {

// Order dates are offsets from this day and dialog() hands the same day to Today, so the ages stay
// at 3, 8 and 20 days whenever the suite runs: P-8 falls on 2026-04-07, P-7 on 2026-04-02 and P-8V
// on 2026-03-21.
const QDate kToday(2026, 4, 10);

// The database is opened once for the suite, so SetUp rebuilds the rows the tests count and
// compare, and TearDown puts back the session's centre and the company settings. A test gets its
// dialog from dialog(), already filled for product P1, and changes only what its case needs.
class PurchaseFromLineTest : public test::DataConnectionTest<PurchaseFromLineTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorder_purchase_from_line"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    void SetUp() override
    {
        test::DataConnectionTest<PurchaseFromLineTest>::SetUp();
        PublishCompanySettings([](TkvRegistroEmpresa &record) {
            record.Decimales = 2;
            record.GrupoContableNego = QStringLiteral("NAC");
        });
        test::clearWorkshop(*s_db);
        // Also switched off in TearDown: a test that stops while inserts are refused would
        // otherwise leave the shared database refusing them.
        test::failPurchaseLineInserts(*s_db, false);
        // The counters go with the documents, so the number a new order takes does not depend on
        // the tests run before.
        s_db->clearTables({QStringLiteral("DocumentosComprasCab"), QStringLiteral("DocumentosComprasLin"),
            QStringLiteral("Contadores"), QStringLiteral("Productos")});
        test::writeWarehouse(*s_db, {});
        // The user's work centre, whose warehouse new orders take.
        m_centre = State().UserCentre();
        State().SetUserCentre(QStringLiteral("TALLER"));
        // Deleting first leaves one centre however often SetUp runs. Its code must match the
        // UserCentre that dialog() sets.
        s_db->exec(QStringLiteral("DELETE FROM Centros; INSERT INTO Centros (Empresa, Codigo, Almacen, Serie)"
                                  " VALUES (1, 'TALLER', 'Central', 0)"));
        test::writeVatTypes(*s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}});
        test::writeSupplier(*s_db, {.code = 7, .name = QStringLiteral("Norte")});
        test::writeSupplier(*s_db, {.code = 8, .name = QStringLiteral("Sur")});
        test::writeProduct(*s_db, {.code = QStringLiteral("P1"), .name = QStringLiteral("Filtro")});
        // Supplier 7 comes out as "(Habitual)" in the dialog's list and 8 as "(Último)".
        test::setWorkshopProductExtras(*s_db, QStringLiteral("P1"), QString(), 7, 8);
        // Supplier 8's newest open order is 3 days old, supplier 7's 8 days.
        test::writePurchaseDocument(*s_db,
            {.kind = test::FxPurchaseKind::Order,
                .numero = QStringLiteral("P-8"),
                .fecha = kToday.addDays(-3),
                .proveedor = 8},
            {});
        // Written after P-8 but dated earlier, so a proposal that took the last row stored instead
        // of the newest date would give P-8V.
        test::writePurchaseDocument(*s_db,
            {.kind = test::FxPurchaseKind::Order,
                .numero = QStringLiteral("P-8V"),
                .fecha = kToday.addDays(-20),
                .proveedor = 8},
            {});
        test::writePurchaseDocument(*s_db,
            {.kind = test::FxPurchaseKind::Order,
                .numero = QStringLiteral("P-7"),
                .fecha = kToday.addDays(-8),
                .proveedor = 7},
            {});
        test::writeWorkOrder(*s_db,
            {.lines = {{.kind = 1,
                 .line = 10000,
                 .code = QStringLiteral("P1"),
                 .description = QStringLiteral("Filtro"),
                 .quantity = QStringLiteral("4")}}});
    }
    void TearDown() override
    {
        test::failPurchaseLineInserts(*s_db, false);
        State().SetUserCentre(m_centre);
        test::DataConnectionTest<PurchaseFromLineTest>::TearDown();
        ClearCompanySettings();
    }

    TOTPurchaseFromLine *dialog()
    {
        auto *line = create<TdcOTOrdenLin>(QStringLiteral("Line"));
        line->SelectByPK(QVariantList {int(otcOrden), QStringLiteral("OT-1"), 1, 10000});
        auto *d = new TOTPurchaseFromLine(m_owner.get(), SessionContext(), m_conn.get());
        // Set before SetProduct, because the supplier and its recent order are already proposed
        // when dialog() returns and the order's age is counted from this day.
        d->Today = [] { return kToday; };
        d->OP = QStringLiteral("OT-1");
        d->Line = line->DataSet();
        d->UserCentre = QStringLiteral("TALLER");
        d->SetProduct(QStringLiteral("P1"));
        d->Cantidad = Currency::fromInt(4);
        return d;
    }

    QString m_centre;
};

// Both suppliers offered, the last one chosen with its order of 3 days; the
// habitual one's order of 8 days is too old; a pick from the order list
// keeps that order's supplier; a typed number keeps the supplier.
TEST_F(PurchaseFromLineTest, SupplierAndOrderProposals)
{
    TOTPurchaseFromLine *d = dialog();
    EXPECT_EQ(d->SupplierItems, (QStringList {QStringLiteral("7 Norte (Habitual)"), QStringLiteral("8 Sur (Último)")}));
    EXPECT_EQ(d->Supplier, QStringLiteral("8 Sur (Último)"));
    EXPECT_EQ(d->PurchaseOrder, QStringLiteral("P-8"));

    d->SetSupplier(QStringLiteral("7 Norte (Habitual)"));
    EXPECT_EQ(d->PurchaseOrder, TOTPurchaseFromLine::NewOrder);

    // A pick from the list carries a prefix before the semicolon; only the rest becomes
    // PurchaseOrder. The supplier moves from 7 to 8 and loses its "(Último)" suffix.
    d->SetPurchaseOrderText(QStringLiteral("2;P-8"));
    EXPECT_EQ(d->PurchaseOrder, QStringLiteral("P-8"));
    EXPECT_EQ(d->Supplier, QStringLiteral("8 Sur"));

    d->SetPurchaseOrderText(QStringLiteral("P-7"));
    EXPECT_EQ(d->PurchaseOrder, QStringLiteral("P-7"));
    EXPECT_EQ(d->Supplier, QStringLiteral("8 Sur"));
}

// The refusals come before any write.
TEST_F(PurchaseFromLineTest, RefusalsBeforeAnyWrite)
{
    struct Case {
        QString supplier;
        int quantity;
        QString text;
    };
    // A name without its code counts as no supplier, while "7 Norte" is accepted without a suffix
    // and so gets as far as the quantity check.
    for (const Case &c : {Case {QString(), 4, QStringLiteral("Debe seleccionar un Proveedor")},
             Case {QStringLiteral("Norte"), 4, QStringLiteral("Debe seleccionar un Proveedor")},
             Case {QStringLiteral("7 Norte"), 0, QStringLiteral("Cantidad Incorrecta")}}) {
        SCOPED_TRACE(c.text.toStdString() + " / " + c.supplier.toStdString());
        TOTPurchaseFromLine *d = dialog();
        d->SetSupplier(c.supplier);
        d->Cantidad = Currency::fromInt(c.quantity);
        try {
            d->Execute();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "written";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), c.text);
        }
    }
    // The three orders SetUp wrote, and no fourth from any case.
    EXPECT_EQ(test::readWorkshopPurchaseOrders(*s_db).size(), 3);
}

// A new order for the habitual supplier holds the line; when the line's
// write fails the new order's header goes with it.
TEST_F(PurchaseFromLineTest, AppendInOneTransaction)
{
    const QStringList before = test::readWorkshopPurchaseOrders(*s_db);
    TOTPurchaseFromLine *failing = dialog();
    // Supplier 7's only order is too old to propose, so Execute has to create a header. With the
    // default supplier 8 the line would go to P-8 and there would be no new header to undo.
    failing->SetSupplier(QStringLiteral("7 Norte (Habitual)"));
    test::failPurchaseLineInserts(*s_db, true);
    try {
        failing->Execute();
        ADD_FAILURE() << "the line was written";
    } catch (const std::exception &e) {
        // The text shows that the line insert itself was refused; an earlier refusal would also
        // leave the orders unchanged and prove nothing about the header.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("refused by the fixture"))) << e.what();
    }
    EXPECT_EQ(test::readWorkshopPurchaseOrders(*s_db), before);

    test::failPurchaseLineInserts(*s_db, false);
    TOTPurchaseFromLine *d = dialog();
    d->SetSupplier(QStringLiteral("7 Norte (Habitual)"));
    const QString number = d->Execute();
    // The checks below look rows up by this number, so the test stops here without one.
    ASSERT_FALSE(number.isEmpty());
    EXPECT_EQ(test::readWorkshopPurchaseOrders(*s_db).size(), before.size() + 1);
    EXPECT_TRUE(test::readWorkshopPurchaseOrders(*s_db).contains(number + QStringLiteral("|7")));
    EXPECT_EQ(test::purchaseLineRows(*s_db, 2, number).size(), 1);
    // value(0) gives an empty string when there is no row, so a missing line fails the check
    // instead of reading past the list. The row ends with the work order the line was bought for.
    EXPECT_TRUE(test::purchaseLineRows(*s_db, 2, number).value(0).endsWith(QStringLiteral("|OT-1")));
}

} // namespace
} // namespace talvo::workorders
