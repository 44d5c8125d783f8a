// The billing windows of customer-owned goods offscreen: the storage-time
// wizard lists the pending periods only, bills the ticked ones one note per
// customer and shows the notes made, whose rows open their delivery note;
// the order invoicing options remember the series for every user and start
// on today; the creation wizard proposes the lots' next process, refuses an
// empty one and fills the order of the window that opened it.
#include <QPushButton>
#include <memory>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/ui/GoodsStorageArea.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/ui/kvMF055.h"
#include "goodsstorage/ui/kvMF057.h"
#include "goodsstorage/ui/kvMF084.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/GoodsStorageBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WhenShown.h"

namespace talvo::goodsstorage {
namespace {

// Takes the billing and order-creation windows through a full run, from listing the rows to what
// is stored at the end. Both wizards follow the same path: Run, tick the rows, show the finish
// page, finish. The fixture writes the customers and the product, and swaps the function that
// opens other windows for one that writes down the request in a list. Each test then compares the
// windows' values with the rows left in the database.
class OrderBillingWindowsTest : public test::AreaWindowTest<OrderBillingWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<OrderBillingWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("goods_order_billing_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        test::clearGoodsStorage(*s_db);
        // With the counters and delivery notes emptied, the numbers start again at A000001, which
        // the expected rows rely on.
        s_db->clearTables({QStringLiteral("_ModulesUser"), QStringLiteral("Contadores"),
            QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab")});
        test::writeVatTypes(*s_db, {{QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("5.2")}});
        // Two customers, so the billing has to make two notes.
        for (int code : {1, 3}) {
            test::FxMasterCustomer customer;
            customer.code = code;
            customer.name = QStringLiteral("Cliente ") + QString::number(code);
            test::writeCustomer(*s_db, customer);
        }
        test::writeStorageProduct(*s_db, {});
        // No window is really opened: class, key and a modal mark are kept as text, and the caller
        // gets an empty result. The function holds this fixture, so it must not outlive the test.
        m_previousOpener
            = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool modal) -> QVariant {
                  opened << className + QLatin1Char(' ') + key.toString() + (modal ? QStringLiteral(" modal") : "");
                  return {};
              });
    }
    void TearDown() override
    {
        // Put back before the base is taken down, while the fixture that the replacement refers to
        // still exists.
        SetModuleWindowOpener(m_previousOpener);
        Base::TearDown();
    }
    // A period that is pending unless a note is given: the note's number is what marks it as
    // billed.
    static test::FxStoragePeriod period(int customer, const char *lot, const QString &note = {})
    {
        test::FxStoragePeriod p;
        p.customer = customer;
        p.lot = QLatin1String(lot);
        p.deliveryNote = note;
        return p;
    }
    TfwModuleWindowOpener m_previousOpener;
    QStringList opened;
};

TEST_F(OrderBillingWindowsTest, StorageBillingBillsTheTickedPeriodsAndListsTheNotes)
{
    // Customer 3 is written before customer 1, so the notes expected below show that numbering
    // goes by customer and not by the order of writing.
    test::writeStoragePeriod(*s_db, period(3, "L1"));
    test::writeStoragePeriod(*s_db, period(1, "L2"));
    test::writeStoragePeriod(*s_db, period(1, "L3", QStringLiteral("X1")));

    auto *w = open<TkvMF084>(QStringLiteral("TkvMF084"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Facturar Permanencias MFS"));
    EXPECT_EQ(w->BillingDate(), QDate::currentDate());
    EXPECT_EQ(w->BillingSeries(), 1);
    w->Run();
    ASSERT_TRUE(w->RunMaker()->GetQuery()->Active());
    // Two of the three periods: L3 already has its note X1 and is left out.
    EXPECT_EQ(w->RunMaker()->GetQuery()->RecordCount(), 2);
    w->SelectAll();
    w->ShowFinishPage();

    // Shared with the callback, which fills it while Finish runs or when events are settled.
    auto listed = std::make_shared<QStringList>();
    // Set up before Finish, which is what brings up the list of notes. The callback reads the
    // list, picks a row and closes it, so nobody has to answer the window.
    const test::DeferredContext closing = test::whenShown<TkvMF084A>([listed](TkvMF084A *list) {
        EXPECT_EQ(list->ModuleCaption(), QStringLiteral("Albaranes Generados"));
        dataset::DataSet *ds = list->MainDataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            *listed << ds->FieldByName(QStringLiteral("Numero"))->AsString() + QLatin1Char('|')
                    + ds->FieldByName(QStringLiteral("NombreCliente"))->AsString();
        // The loop ends past the last row, so the cursor goes back to the first, whose note is the
        // one to open.
        ds->First();
        list->SelectRow();
        list->CloseModule();
    });
    w->Finish();
    test::settle();

    EXPECT_EQ(*listed, (QStringList {QStringLiteral("A000001|Cliente 1"), QStringLiteral("A000002|Cliente 3")}));
    // Choosing the first row asked for the window of that delivery note, as a modal one.
    EXPECT_EQ(opened, QStringList {QStringLiteral("TkvVE302 A000001 modal")});
    // L2 and L1 now carry the notes of their customers, while L3 keeps X1 even though customer 1
    // was billed again.
    EXPECT_EQ(test::storagePeriodNotes(*s_db),
        (QStringList {QStringLiteral("1|AB|L2|2026-03-01|A000001"), QStringLiteral("1|AB|L3|2026-03-01|X1"),
            QStringLiteral("3|AB|L1|2026-03-01|A000002")}));
}

TEST_F(OrderBillingWindowsTest, InvoicingOptionsRememberTheSeriesForEveryUser)
{
    auto *options = open<TkvMF050A>(QStringLiteral("TkvMF050A"));
    EXPECT_EQ(options->ModuleCaption(), QStringLiteral("Facturar OP"));
    EXPECT_EQ(options->Serie(), 1);
    EXPECT_EQ(options->Fecha(), QDate::currentDate());
    // Changed in the sheet as a user would; the OK button below is what makes it last.
    options->DataSheet()->FindNode(QStringLiteral("Serie"))->SetValue(3);
    options->btnOk()->click();
    test::settle();

    // A second window, opened afresh, so the 3 it shows comes from what was stored and not from
    // the first one.
    auto *again = open<TkvMF050A>(QStringLiteral("TkvMF050A"));
    EXPECT_EQ(again->Serie(), 3);
    EXPECT_EQ(again->Fecha(), QDate::currentDate());
}

TEST_F(OrderBillingWindowsTest, CreationWizardFillsTheOrderOfItsMaster)
{
    // The process on the entry is where the wizard takes its proposal from.
    test::FxStorageDocument entry;
    entry.process = QStringLiteral("LAVADO");
    test::writeStorageDocument(*s_db, entry);
    test::writeStorageLine(*s_db, entry, {});
    // The order window's controller: its header being inserted and its lines.
    QObject controller;
    // Connection, header and lines are all children of the controller, so they go with it at the
    // end of the test.
    auto *connection = new TfwConnection(&controller);
    connection->Open();
    auto *header = TfwDataComponent::Create<TdcMFSOrdenesProduccionCab>(
        &controller, QStringLiteral("Cab"), connection, SessionContext());
    TfwDataComponent::Create<TdcMFSOrdenesProduccionLin>(
        &controller, QStringLiteral("Lin"), connection, SessionContext());
    // The header stays in insert from here until the Post at the end; the wizard fills this same
    // open record.
    header->OpenAndAppend();
    header->Numero->setAsString(QStringLiteral("OP9"));
    header->Centro->setAsString(QStringLiteral("C1"));

    // Opened without a key and with the controller as master, through which it reaches the order.
    auto *w = open<TkvMF057>(QStringLiteral("TkvMF057"), {}, &controller);
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Crear Orden Producción MFS"));
    w->Run();
    ASSERT_EQ(w->RunMaker()->GetQuery()->RecordCount(), 1);
    EXPECT_FALSE(w->DetailButton()->isVisible());
    w->SelectAll();
    w->ShowFinishPage();
    // The lot comes from an entry with the process LAVADO, and that is what the finish page
    // proposes.
    EXPECT_EQ(w->Proceso(), QStringLiteral("LAVADO"));

    w->FinishOptions()->FindField(QStringLiteral("Proceso"))->SetValue(QString());
    // Earlier messages are dropped, so one found after the click belongs to that click.
    boxes.messages.clear();
    w->FinishButton()->click();
    test::settle();
    ASSERT_FALSE(boxes.messages.isEmpty());
    EXPECT_EQ(boxes.messages.last().text, kMFSNoProcessText);
    // The refusal comes before the order is touched: the header still has no customer.
    EXPECT_TRUE(header->Cliente->IsNull());

    // The same wizard is used again: after a refusal it stays on its finish page and can be
    // completed.
    w->FinishOptions()->FindField(QStringLiteral("Proceso"))->SetValue(QStringLiteral("LAVADO"));
    w->FinishButton()->click();
    test::settle();
    // The customer of the lot's entry, which the test never set on the order itself.
    EXPECT_EQ(header->Cliente->AsInteger(), 7);
    EXPECT_EQ(header->Proceso->AsString(), QStringLiteral("LAVADO"));
    header->Post();
    EXPECT_EQ(test::storageMovements(*s_db),
        (QStringList {
            QStringLiteral("0/0/E1/1 AB A1 L1 CAJA 10.00"), QStringLiteral("2/1/OP9/10000 AB A1 L1 CAJA 10.00")}));
}

} // namespace
} // namespace talvo::goodsstorage
