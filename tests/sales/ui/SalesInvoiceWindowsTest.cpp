// The invoice roll-back window, the invoice's bills grid and the move of
// delivery notes to history, offscreen on a database.
#include <QPushButton>
#include <memory>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/forms/data/fwMemData.h"
#include "sales/ui/SalesWindows.h"
#include "sales/dmFacturasVentas.h"
#include "sales/ui/kvVE392.h"
#include "sales/ui/kvVE403.h"
#include "sales/ui/kvVE404.h"
#include "sales/ui/kvVE405.h"
#include "sales/ui/kvVE412.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/CustomerBankBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "tests/support/SalesBuilders.h"
#include "treasury/dmEfectos.h"

namespace talvo {
namespace {

using sales::TkvVE392;
using sales::TkvVE405;
using sales::TkvVE412;
using sales::TkvVE412A;

// Fixture that clears the tables but writes no rows of its own. Each test builds its invoices or
// notes with the two helpers below or with the builders directly.
class SalesInvoiceWindowsTest : public test::AreaWindowTest<SalesInvoiceWindowsTest, sales::RegisterSalesWindows> {
protected:
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("sales_invoice_windows")); }
    void SetUp() override
    {
        test::AreaWindowTest<SalesInvoiceWindowsTest, sales::RegisterSalesWindows>::SetUp();
        // The database lives as long as the suite, so invoices, notes, counters and payment
        // accounts of the previous test are removed before each one.
        s_db->clearTables({QStringLiteral("FacturasVentas"), QStringLiteral("FacturasVentasIVA"),
            QStringLiteral("FacturasVentasComi"), QStringLiteral("FacturasVentasAlba"), QStringLiteral("Efectos"),
            QStringLiteral("AlbaranesVentasCab"), QStringLiteral("AlbaranesVentasLin"), QStringLiteral("Contadores"),
            QStringLiteral("ClientesCtaPago")});
    }

    // The date is fixed because the bill test expects it again as the due date of a new bill. The
    // payment account is optional, and just that test passes one.
    static void invoice(const QString &numero, const QString &ctaPago = QString())
    {
        test::FxInvoiced f;
        f.header.numero = numero;
        f.header.fecha = QDate(2024, 3, 1);
        f.ctaPago = ctaPago;
        test::writeInvoiced(*s_db, f);
    }
    // Writes a note with one default line. As the history test shows, state 0 brings up the
    // question about notes not invoiced, 2 does not, and 3 is the state after the move.
    static void note(const QString &numero, int estado)
    {
        test::FxSalesHeader h;
        h.numero = numero;
        h.estado = estado;
        test::writeSalesDocument(*s_db, h, {test::FxSalesLine {}});
    }
};

TEST_F(SalesInvoiceWindowsTest, RollBackGoesFromTheHighestNumberDown)
{
    // The counter must agree with the highest invoice. Rolling back is tied to the last number
    // used, and the counter steps down with each one.
    test::writeInvoiceCounter(*s_db, 1, QStringLiteral("A000009"), QDate(2024, 3, 1));
    for (const char *n : {"A000007", "A000008", "A000009"})
        invoice(QString::fromLatin1(n));
    auto *w = open<TkvVE412>(QStringLiteral("TkvVE412"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Retroceso de Facturas"));
    auto listed = std::make_shared<QStringList>();
    // The list of results comes up as a modal window inside RollBackSelected, so its answer is
    // prepared beforehand. It is read before closing, as its data may not outlive the window.
    const test::DeferredContext answering = test::answerModals<TkvVE412A>({[listed](TkvVE412A *list) {
        *listed = test::ColumnValues(list->MainDataSet(), QStringLiteral("NumFactura"));
        list->CloseModule();
    }});
    // The numbers are passed out of order on purpose: 7, 9, 8. The window has to sort them itself,
    // and the list shows 9, 8, 7.
    w->RollBackSelected({QStringLiteral("A000007"), QStringLiteral("A000009"), QStringLiteral("A000008")});
    EXPECT_EQ(*listed, QStringList({QStringLiteral("A000009"), QStringLiteral("A000008"), QStringLiteral("A000007")}));
    // Each number was the last of the series in its turn: all went back.
    EXPECT_EQ(test::salesInvoiceNumbers(*s_db), QStringList());
    // The counter went from 9 to 8 to 7 to 6, so the next invoice of the series can take A000007
    // again without a gap.
    EXPECT_EQ(test::invoiceCounterLastUsed(*s_db, 1), QStringLiteral("A000006"));
}

TEST_F(SalesInvoiceWindowsTest, NewBillCarriesTheMandateOfThePaymentAccount)
{
    test::FxMasterCustomer customer;
    customer.account = QStringLiteral("43000001");
    test::writeCustomer(*s_db, customer);
    test::FxCustomerAccount account;
    account.code = QStringLiteral("C1");
    account.bic = QStringLiteral("CAIXESBBXXX");
    account.mandateType = 1;
    account.reference = QStringLiteral("MANDATO-7");
    account.signature = QDate(2023, 6, 1);
    account.suffix = QStringLiteral("001");
    test::writeCustomerAccount(*s_db, account);
    invoice(QStringLiteral("A000001"), QStringLiteral("C1"));
    // A second bill of the same invoice, already cancelled. It has no part in the checks of the
    // new bill and is used at the end to test the refusal.
    test::FxBill settled;
    settled.number = 90;
    settled.document = QStringLiteral("A000001");
    settled.invoice = QStringLiteral("A000001");
    settled.cancelled = 1;
    settled.cancelledOn = QDate(2024, 3, 2);
    test::writeBill(*s_db, settled);

    auto *w = open<TkvVE405>(QStringLiteral("TkvVE405"), QStringLiteral("A000001"));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Efectos"));
    TdcEfectos *bill = w->Bills();
    // Append alone has to fill the new bill. The expectations below trace the sources: number and
    // date from the invoice, ledger account from the customer, bank and mandate data from payment
    // account C1.
    bill->Append();
    EXPECT_EQ(bill->Factura->AsString(), QStringLiteral("A000001"));
    EXPECT_EQ(bill->Documento->AsString(), QStringLiteral("A000001"));
    EXPECT_EQ(bill->Cuenta->AsString(), QStringLiteral("43000001"));
    EXPECT_EQ(bill->ImportePdte->AsCurrency(), Currency());
    // The due date starts as the date of the invoice, 1 March 2024, and not as today's date.
    EXPECT_EQ(bill->FechaVto->AsDateTime().date(), QDate(2024, 3, 1));
    EXPECT_EQ(bill->CCC->AsString(), account.account);
    EXPECT_EQ(bill->Swift->AsString(), QStringLiteral("CAIXESBBXXX"));
    EXPECT_EQ(bill->SEPA_TipoMandato->AsInteger(), 1);
    EXPECT_EQ(bill->SEPA_ReferenciaMandato->AsString(), QStringLiteral("MANDATO-7"));
    EXPECT_EQ(bill->SEPA_FechaFirmaMandato->AsDateTime().date(), QDate(2023, 6, 1));
    EXPECT_EQ(bill->SEPA_Sufijo->AsString(), QStringLiteral("001"));
    // Setting the pending amount on the new bill also sets the initial amount. The test writes one
    // field and reads the other, so the link between them is what is checked.
    bill->ImportePdte->setAsCurrency(Currency::fromInt(50));
    EXPECT_EQ(bill->ImporteInicial->AsCurrency(), Currency::fromInt(50));
    bill->Post();

    // A settled bill is neither edited nor deleted.
    ASSERT_TRUE(bill->DataSet()->Locate(QStringLiteral("Numero"), 90));
    try {
        // The refusal is an EStop with a text for the user, unlike the silent EAbort, so the
        // message is compared too.
        bill->Edit();
        ADD_FAILURE() << "a cancelled bill was edited";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Efecto Cancelado"));
    }
}

TEST_F(SalesInvoiceWindowsTest, VATAndCommissionGridsFollowTheirInvoice)
{
    test::FxInvoiced f;
    f.header.numero = QStringLiteral("A000001");
    // Written in an order that is not alphabetical, so the expected EXENTO, GENERAL, REDUCIDO can
    // come from the sorting of the grid and not from the order of insertion.
    f.tiposIVA = {QStringLiteral("REDUCIDO"), QStringLiteral("EXENTO"), QStringLiteral("GENERAL")};
    test::writeInvoiced(*s_db, f);
    auto *vat = open<sales::TkvVE403>(QStringLiteral("TkvVE403"), QStringLiteral("A000001"));
    EXPECT_EQ(vat->ModuleCaption(), QStringLiteral("IVA"));
    EXPECT_EQ(test::ColumnValues(vat->Rows()->DataSet(), QStringLiteral("Tipo")),
        QStringList({QStringLiteral("EXENTO"), QStringLiteral("GENERAL"), QStringLiteral("REDUCIDO")}));

    // Given the opener's invoice, the commissions still read on their own connection.
    auto *invoices = create<sales::TdcFacturasVentas>(QStringLiteral("FacturasVentas"));
    // The window is opened without a key and takes its invoice from this object, which therefore
    // has to stand on the right record beforehand.
    ASSERT_TRUE(invoices->SelectByPK(QStringLiteral("A000001")));
    auto *commissions = open<sales::TkvVE404>(QStringLiteral("TkvVE404"), {}, invoices);
    EXPECT_EQ(commissions->Invoices(), invoices);
    // The invoice object is shared with the opener, as the line above shows, but the rows are not
    // read through its connection.
    EXPECT_NE(commissions->Rows()->Connection(), invoices->Connection());
    EXPECT_EQ(test::ColumnValues(commissions->Rows()->DataSet(), QStringLiteral("Vendedor")),
        QStringList {QStringLiteral("V1")});
}

TEST_F(SalesInvoiceWindowsTest, HistoryAsksOnlyForNotesNotInvoiced)
{
    note(QStringLiteral("N1"), 2);
    note(QStringLiteral("N2"), 2);
    auto *w = open<TkvVE392>(QStringLiteral("TkvVE392"));
    // Goes back to the filter page each time, so that Next reads the notes again. Without this the
    // second round would not see N3, which is written after the first.
    const auto runAll = [w] {
        w->ShowFiltersPage();
        w->NextButton()->click();
        test::settle();
        w->SelectAll();
        w->SetConfirmed(true);
        w->ProcessSelected();
    };
    runAll();
    // Both notes have state 2, so the move runs without a question. The recorded texts are shown
    // if the check fails.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'\n').toStdString();
    EXPECT_EQ(test::deliveryNoteStates(*s_db), QStringList({QStringLiteral("N1=3"), QStringLiteral("N2=3")}));

    note(QStringLiteral("N3"), 0);
    // Queued before the run, because the question comes up inside ProcessSelected. With No the run
    // ends without an exception and N3 keeps state 0.
    boxes.answer(TfwScriptedMessages::result(mrNo));
    runAll();
    EXPECT_EQ(boxes.texts(),
        QStringList {QStringLiteral("ATENCIÓN: Ha seleccionado albaranes que no estan "
                                    "facturados!\r\n¿Confirma que desea Continuar?")});
    // N3 has the highest number and so comes last in the states, which is why last() is enough to
    // pick it out.
    EXPECT_EQ(test::deliveryNoteStates(*s_db).last(), QStringLiteral("N3=0"));
    // The same note and the same question, now answered with Yes: the warning can be overruled,
    // and N3 goes to state 3.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    runAll();
    EXPECT_EQ(test::deliveryNoteStates(*s_db).last(), QStringLiteral("N3=3"));
}

} // namespace
} // namespace talvo
