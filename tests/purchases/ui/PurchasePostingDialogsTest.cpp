// The posting dialogs of a purchase invoice offscreen: the accounts dialog
// and its defaults, and the posting dialog's run that opens the entry it
// wrote.
#include <gtest/gtest.h>

#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwModuleOpener.h"
#include "purchases/ui/PurchasesArea.h"
#include "purchases/ui/kvPV402C.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

// Drives the two dialogs that post a purchase invoice to the ledger, on a small chart of accounts
// and one fiscal year. SetUp rebuilds those rows for each test and replaces the module opener with
// a recorder, so a window the posting wants to open becomes a text in a list. The tests follow the
// accounts from defaults to edited values, from storage into the posting dialog, and finally the
// posting itself, whose stored row must agree with the recorded window key.
class PurchasePostingDialogsTest : public test::AreaWindowTest<PurchasePostingDialogsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<PurchasePostingDialogsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("purchases_posting_dialogs")); }
    void SetUp() override
    {
        Base::SetUp();
        s_db->clearTables({QStringLiteral("_ModulesUser"), QStringLiteral("LDGAsientosLin"),
            QStringLiteral("LDGAsientosCab"), QStringLiteral("LDGEjercicios"), QStringLiteral("FacturasCompras")});
        test::writeSmallChart(*s_db);
        test::writeFiscalYear(*s_db, {.year = 2024, .entryCounter = 0});
        test::FxSupplier supplier;
        supplier.account = QStringLiteral("40000001");
        test::writeSupplier(*s_db, supplier);
        // The recorder captures this fixture, so it must not stay installed after the test. It
        // stores the class name, a bar and the key parts joined by commas.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) {
            opened << className + u'|' + key.toStringList().join(u',');
            return QVariant();
        });
    }
    void TearDown() override
    {
        // Puts the earlier opener back while the fixture still exists, since the installed one
        // writes to its list.
        SetModuleWindowOpener(m_previousOpener);
        Base::TearDown();
    }

    QStringList opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(PurchasePostingDialogsTest, ParametersDialogShowsAndGivesBackTheAccounts)
{
    auto *dialog = open<TkvPV402D>(QStringLiteral("TkvPV402D"));
    EXPECT_EQ(dialog->ModuleCaption(), QStringLiteral("Asiento Compras Parametros"));
    // Empty parameters stand for the built-in accounts, which is why the sheet shows 76530001
    // without anything having been stored.
    dialog->SetParameters({});
    TfwDataSheet *sheet = dialog->DataSheet();
    EXPECT_EQ(sheet->FindNode(QStringLiteral("CuentaPPago"))->GetValue().toString(), QStringLiteral("76530001"));
    EXPECT_EQ(sheet->FindNode(QStringLiteral("CuentaFinan"))->GetCaption(), QStringLiteral("Cuenta Financiación"));
    EXPECT_EQ(sheet->FindNode(QStringLiteral("CuentaSuplidos"))->EditModule, QStringLiteral("TkvLDG512C"));
    // Only this account is edited. The checks at the end show that the edit comes back and that
    // CuentaFinan keeps its default 66900001.
    sheet->FindNode(QStringLiteral("CuentaSuplidos"))->SetValue(QStringLiteral("44000001"));
    dialog->Execute();
    // Read before the closed dialog goes with the queued deletions.
    const kvAsientoCompras::TAsientoParametros chosen = dialog->Parameters();
    test::settle();
    EXPECT_EQ(chosen.CuentaSuplidos, QStringLiteral("44000001"));
    EXPECT_EQ(chosen.CuentaFinan, QStringLiteral("66900001"));
}

TEST_F(PurchasePostingDialogsTest, StoredAccountsComeBackForTheDialog)
{
    kvAsientoCompras::TAsientoParametros stored;
    // Differs from the default 76530001, so a dialog that fell back to its defaults would fail the
    // comparison.
    stored.CuentaPPago = QStringLiteral("76500009");
    // Saved under the posting dialog's class name and before it is opened, because the dialog
    // already holds the stored accounts once open returns.
    kvAsientoCompras::SaveParameters(nullptr, QStringLiteral("TkvPV402C"), stored);
    auto *dialog = open<TkvPV402C>(QStringLiteral("TkvPV402C"));
    EXPECT_EQ(dialog->ModuleCaption(), QStringLiteral("Asiento Factura Compras"));
    EXPECT_EQ(dialog->Parametros, stored);
}

TEST_F(PurchasePostingDialogsTest, PostingOpensTheEntryOfTheCurrentCompany)
{
    test::FxPurchaseInvoice invoice;
    invoice.numero = QStringLiteral("A000001");
    test::writePurchaseInvoice(*s_db, invoice);
    auto *dialog = open<TkvPV402C>(QStringLiteral("TkvPV402C"));
    // The date lies in 2024, the only fiscal year that SetUp writes, and the expected posting
    // carries that year.
    dialog->SetFechaAsiento(QDate(2024, 2, 1));
    EXPECT_EQ(dialog->FechaAsiento(), QDate(2024, 2, 1));
    EXPECT_TRUE(dialog->PostInvoice(QStringLiteral("A000001")));
    const QStringList posted = test::purchaseInvoicePostings(*s_db);
    // Stops unless there is exactly one posting, as the lines below index the first row.
    ASSERT_EQ(posted.size(), 1);
    EXPECT_TRUE(posted[0].startsWith(QStringLiteral("3|2024|")));
    // section takes everything after the second bar of the posting row. A row 3|2024|1 would thus
    // require TkvLDG521|2024,1, so the window must open on the very entry that was written.
    EXPECT_EQ(opened, QStringList({QStringLiteral("TkvLDG521|2024,") + posted[0].section(u'|', 2)}));
}

} // namespace
} // namespace talvo::purchases
