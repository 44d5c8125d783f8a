// "Importar Albaranes de Ventas a Albaranes de Compra" offscreen: the run
// query lists the origin company's notes with their totals, and the copy of
// the ticked ones fills the result list opened by "Documentos Generados".
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwProcess.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/ui/PurchaseWindows.h"
#include "purchases/ui/kvPV330.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::purchases {
namespace {

// The database is filled once and shared by the tests, which each open a wizard, drive it directly
// and free it. The query test only reads; the copy test writes purchase notes, and its expected
// numbers start at A000001, so a test that creates purchase notes earlier in this suite would
// shift them.
class PurchaseSalesNoteCopyWindowTest
    : public test::AreaWindowTest<PurchaseSalesNoteCopyWindowTest, RegisterPurchaseWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("purchase_sales_note_copy_window"));
        test::writeCompany(*s_db, {.id = 1, .name = QStringLiteral("Compradora")});
        test::writeCompany(*s_db, {.id = 2, .name = QStringLiteral("Vendedora")});
        test::writeSupplier(*s_db, test::FxSupplier {});
        // Both companies get the same master data, because the notes belong to company 2 and the
        // copies are made outside it.
        for (int company : {1, 2}) {
            test::writeWarehouse(*s_db, {.company = company});
            test::writeProduct(*s_db, {.company = company});
            test::writeVatTypes(*s_db, {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21")}}, company);
        }
        // Company 2's notes V-1 (two lines, 10 + 5) and V-2 (no lines); company
        // 1's own V-9 stays out of the list.
        test::FxSalesHeader v1 {.company = 2, .numero = QStringLiteral("V-1")};
        test::writeSalesDocument(*s_db, v1, {{.linea = 1}, {.linea = 2, .importe = QStringLiteral("5")}});
        test::FxSalesHeader v2 {.company = 2, .numero = QStringLiteral("V-2")};
        test::writeSalesDocument(*s_db, v2, {});
        test::FxSalesHeader v9 {.company = 1, .numero = QStringLiteral("V-9")};
        test::writeSalesDocument(*s_db, v9, {});
        for (const char *numero : {"V-1", "V-2"})
            test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QString::fromLatin1(numero), 0,
                {{QStringLiteral("Centro"), QStringLiteral("TIENDA")},
                    {QStringLiteral("GrupoContable"), QStringLiteral("NAC")},
                    {QStringLiteral("FormaPago"), QStringLiteral("CONTADO")}},
                2);
    }

    // Options are set before the window is handed over, since both BuildQuery and CopySelected
    // depend on the origin company. The caller ends with Free.
    TkvPV330 *wizard()
    {
        auto *w = static_cast<TkvPV330 *>(CreateModule(QStringLiteral("TkvPV330")));
        w->Options()->FindField(QStringLiteral("EmpresaOrigen"))->SetValue(2);
        w->Options()->FindField(QStringLiteral("ProveedorDestino"))->SetValue(1);
        return w;
    }
};

TEST_F(PurchaseSalesNoteCopyWindowTest, RunQueryListsTheOriginCompanysNotesWithTheirTotals)
{
    TkvPV330 *w = wizard();
    w->BuildQuery();
    TfwQuery *q = w->RunMaker()->GetQuery();
    QStringList listed;
    for (q->First(); !q->Eof(); q->Next())
        listed << q->FieldByName(QStringLiteral("Numero"))->AsString() + QStringLiteral("|")
                + q->FieldByName(QStringLiteral("Importe"))->AsCurrency().toString();
    // The whole list is compared, so order counts and V-9 must be absent. V-2 has no lines and
    // must still appear with a zero total, which a query joining only notes with lines would lose.
    EXPECT_EQ(listed, (QStringList {QStringLiteral("V-1|15.0000"), QStringLiteral("V-2|0.0000")}));
    w->Free();
}

TEST_F(PurchaseSalesNoteCopyWindowTest, CopiedNotesFillTheResultList)
{
    TkvPV330 *w = wizard();
    QStringList shown;
    // Set before the copy, as CopySelected calls it with the finished list. The numbers are taken
    // out during the call, so the list need not outlive it.
    w->ShowResults = [&](TfwMemoryDataSet *list) {
        for (list->First(); !list->Eof(); list->Next())
            shown << list->FieldByName(QStringLiteral("Numero"))->AsString();
    };
    // The notes are passed in the reverse of the listed order, to show that copies are numbered in
    // the order given: V-2 becomes A000001 and V-1 becomes A000002.
    ASSERT_TRUE(w->CopySelected({QStringLiteral("V-2"), QStringLiteral("V-1")}));
    EXPECT_EQ(shown, (QStringList {QStringLiteral("A000001"), QStringLiteral("A000002")}));
    EXPECT_EQ(test::purchaseNoteLineNumbers(*s_db, QStringLiteral("A000002")),
        (QStringList {QStringLiteral("10000"), QStringLiteral("20000")}));
    w->Free();
}

} // namespace
} // namespace talvo::purchases
