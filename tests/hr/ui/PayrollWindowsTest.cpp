// The payroll windows offscreen at 1280x800: the card with its docked lines,
// a payroll pasted from a scripted clipboard with its totals, the payment
// methods' first rows and the earlier-transfer picker's literal search.
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwPasteFromExcel.h"
#include "framework/forms/ui/fwTotalsForm.h"
#include "hr/Payroll.h"
#include "hr/dmNominas.h"
#include "hr/ui/HrArea.h"
#include "hr/ui/kvPE151.h"
#include "hr/ui/kvPE161.h"
#include "platform/core/FormatSettings.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/ModalAnswers.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/PayrollBuilders.h"

namespace talvo::hr {
namespace {

class PayrollWindowsTest : public test::AreaWindowTest<PayrollWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<PayrollWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("hr_payroll_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        // Amounts and dates are typed and checked in Spanish form: 15/03/2024 is day first, and
        // 1500,50 has a decimal comma.
        setFormatSettings(FormatSettings::spanish());
        test::clearPayroll(*s_db);
    }
};

TEST_F(PayrollWindowsTest, PayrollTypedPastedAndTotalled)
{
    // The agency codes G1 and G2 are what ties the pasted rows to these payees.
    test::writePayee(*s_db, {.code = 1, .name = QStringLiteral("Ana"), .agencyCode = QStringLiteral("G1")});
    test::writePayee(*s_db,
        {.code = 2,
            .name = QStringLiteral("Bea"),
            .surname1 = QStringLiteral("Gil"),
            .agencyCode = QStringLiteral("G2"),
            .method = QStringLiteral("CHEQUE")});
    auto *card = open<TkvPE151>(QStringLiteral("TkvPE151"));
    ASSERT_NE(card->Lines(), nullptr);
    card->NewPayroll();
    TdcRHEmpleadosNomina *header = card->Document()->Nomina;
    header->Fecha->setText(QStringLiteral("15/03/2024"));
    EXPECT_EQ(header->Descripcion->AsString(), QStringLiteral("MARZO - 2024"));
    // Saved before pasting, which gives the payroll the number 1 that the lines are read by below.
    card->SaveChanges();
    EXPECT_EQ(header->Numero->AsInteger(), 1);

    // The agency's sheet: an agency code no employee has changes nothing.
    QApplication::clipboard()->setText(QStringLiteral("1\tG1\tAna Pegada\t1500,50\t450,10\t95\t225,5\t1180\r\n"
                                                      "\tG2\t\t2000\t600\t127\t300\t1573\r\n"
                                                      "9\tNADIE\tSin Ficha\t10\t0\t0\t0\t10\r\n"));
    // Set up before the paste, because the dialog holds up PasteFromSpreadsheet until it is
    // accepted.
    const test::DeferredContext pasting = test::answerDialog<TfwFormPasteFromExcel>([](TfwFormPasteFromExcel *dialog) {
        dialog->PasteRows();
        dialog->accept();
    });
    card->PasteFromSpreadsheet();
    EXPECT_EQ(test::payrollLineRows(*s_db, 1),
        (QStringList {QStringLiteral("1|G1|Ana Pegada|TRANSFER|null|1500.50|1180.00"),
            QStringLiteral("2|G2|Bea Gil|CHEQUE|null|2000.00|1573.00"),
            QStringLiteral("9|NADIE|Sin Ficha|null|null|10.00|10.00")}));

    QStringList shown;
    const test::DeferredContext totalling = test::answerDialog<TfwTotalsForm>([&shown](TfwTotalsForm *dialog) {
        for (const TfwFieldTotal &total : dialog->Totals())
            shown << total.Caption + u'=' + total.Text();
        dialog->AcceptButton()->click();
    });
    card->ShowTotals();
    // Guards the positions read next. Neto is 1180 + 1573 + 10 = 2763 and Bruto 1500,50 + 2000 +
    // 10 = 3510,50; Embargos shows an empty text and not 0,00.
    ASSERT_EQ(shown.size(), 13);
    EXPECT_EQ(shown.at(0), QStringLiteral("Neto=2.763,00"));
    EXPECT_EQ(shown.at(1), QStringLiteral("Bruto=3.510,50"));
    EXPECT_TRUE(shown.contains(QStringLiteral("Embargos=")));
}

TEST_F(PayrollWindowsTest, PaymentMethodsComeBackAtTheNextOpening)
{
    const QStringList three {QStringLiteral("CHEQUE"), QStringLiteral("EFECTIVO"), QStringLiteral("TRANSFER")};
    auto *methods = open<TkvPE171>(QStringLiteral("TkvPE171"));
    EXPECT_EQ(methods->ModuleCaption(), QStringLiteral("Formas de Pago"));
    dataset::DataSet *rows = methods->Table()->DataSet();
    EXPECT_EQ(rows->RecordCount(), 3);
    // Goes back to the first row before each deletion until none is left; the window does not
    // refill the table while it is open.
    while (!rows->IsEmpty()) {
        rows->First();
        rows->Delete();
    }
    EXPECT_TRUE(test::payrollMethodRows(*s_db).isEmpty());
    methods->close();
    // Opening on an empty table writes the three methods again, in the database as well as in the
    // grid.
    auto *again = open<TkvPE171>(QStringLiteral("TkvPE171"));
    EXPECT_EQ(again->Table()->DataSet()->RecordCount(), 3);
    EXPECT_EQ(test::payrollMethodRows(*s_db), three);
}

TEST_F(PayrollWindowsTest, EarlierTransferSearchTakesQuotesAndPercents)
{
    auto *find = open<TkvPE161LB>(QStringLiteral("TkvPE161LB"));
    // These characters have a meaning in SQL or in a search pattern. The check is that the search
    // runs and gives a result set, not which rows it holds.
    for (const char *typed : {"'", "%", "O'Brien 100%", "*"}) {
        find->SearchEdit()->setText(QString::fromUtf8(typed));
        EXPECT_NO_THROW(find->Search()) << typed;
        EXPECT_NE(find->Result(), nullptr) << typed;
    }
}

} // namespace
} // namespace talvo::hr

#include <QTemporaryDir>

#include "hr/PayrollCheques.h"
#include "hr/PayrollRemittance.h"
#include "tests/support/PageReportPdf.h"

namespace talvo::hr {
namespace {

// "Copias" outside 1 to 100 prints each line once, with the shipped format.
TEST_F(PayrollWindowsTest, ChequesPrintOneCopyForCopiesOutOfRange)
{
    test::writePayee(*s_db, {.code = 1, .name = QStringLiteral("Ana"), .method = QStringLiteral("CHEQUE")});
    test::writePayee(*s_db, {.code = 2, .name = QStringLiteral("Bea"), .method = QStringLiteral("CHEQUE")});
    test::writePayrollBank(*s_db, {});
    test::writePayroll(*s_db,
        {.number = 1,
            .lines = {{.employee = 1, .name = QStringLiteral("Ana"), .method = QStringLiteral("CHEQUE")},
                {.employee = 2,
                    .name = QStringLiteral("Bea"),
                    .method = QStringLiteral("CHEQUE"),
                    .net = QStringLiteral("750")}}});
    // Gathers the cheque lines of payroll 1 in a remittance, whose number then selects what is
    // printed.
    const int number = CreatePayrollRemittance(*m_conn, SessionContext(), 1, QStringLiteral("CHEQUE"));
    {
        // The block closes the document before printing. The bank is set here because the pages
        // are expected to name it.
        TRemittanceDocument remittance(nullptr, *m_conn, SessionContext());
        remittance.OpenDocument({number});
        remittance.Remesa->Edit();
        remittance.Remesa->Banco->setAsString(QStringLiteral("B1"));
        remittance.Remesa->DataSet()->Post();
    }
    QTemporaryDir folder;
    // There are two lines, so the pages are twice the copies: 2 copies give 4, while 0 and 150
    // fall back to one copy and give 2.
    const struct {
        int copies;
        int pages;
    } cases[] = {{0, 2}, {150, 2}, {2, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.copies);
        auto report = reports::TfwQueryPageReport::Create<TqrCheques>(m_conn.get(), SessionContext());
        report->Options().FindField(QStringLiteral("Copias"))->SetValue(c.copies);
        report->Filters().Add(QStringLiteral("RHRemesasNominasLineas"), QStringLiteral("Numero"))->Expression
            = QString::number(number);
        // The number of copies is part of the file name, so the cases do not write over one
        // another in the folder, which QTemporaryDir removes at the end.
        const QStringList pages
            = testsupport::printPdfPages(*report, folder.path(), QStringLiteral("Cheques%1").arg(c.copies));
        // Asserted and not just expected, as first() and last() need a page.
        ASSERT_EQ(pages.size(), c.pages);
        EXPECT_TRUE(pages.first().contains(QStringLiteral("Ana"))) << pages.first().toStdString();
        EXPECT_TRUE(pages.last().contains(QStringLiteral("Bea"))) << pages.last().toStdString();
        EXPECT_TRUE(pages.last().contains(QStringLiteral("Banco B1"))) << pages.last().toStdString();
    }
}

} // namespace
} // namespace talvo::hr

namespace talvo::hr {
namespace {

// A bank's IBAN that is not valid is confirmed: Cancel keeps the old value,
// OK keeps the typed one; a Spanish account code becomes its IBAN.
TEST_F(PayrollWindowsTest, BankIbanTypedIsConfirmedWhenNotValid)
{
    auto *banks = open<TkvPE172>(QStringLiteral("TkvPE172"));
    EXPECT_EQ(banks->ModuleCaption(), QStringLiteral("Bancos"));
    auto *rows = static_cast<TdcRHBancos *>(banks->Table());
    rows->Append();
    rows->Codigo->setText(QStringLiteral("B1"));
    // The 20 digits of the account stay as they are behind ES and the check digits 91, and no
    // question is asked.
    rows->IBAN->setText(QStringLiteral("21000418450200051332"));
    EXPECT_EQ(rows->IBAN->AsString(), QStringLiteral("ES9121000418450200051332"));
    EXPECT_TRUE(boxes.messages.isEmpty());
    // The answer is queued first, since the question comes up inside setText. Cancel ends the
    // assignment with an exception, so the earlier IBAN survives.
    boxes.answer(TfwScriptedMessages::result(mrCancel));
    EXPECT_ANY_THROW(rows->IBAN->setText(QStringLiteral("ES00 1234")));
    EXPECT_EQ(rows->IBAN->AsString(), QStringLiteral("ES9121000418450200051332"));
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.first().text, QStringLiteral("IBAN: Valor Incorrecto"));
    boxes.answer(TfwScriptedMessages::result(mrOk));
    rows->IBAN->setText(QStringLiteral("ES00 1234"));
    // The confirmed value is kept without its blank, although it is not a valid IBAN, and posting
    // stores it so.
    EXPECT_EQ(rows->IBAN->AsString(), QStringLiteral("ES001234"));
    rows->Post();
    EXPECT_EQ(test::payrollBankRows(*s_db), QStringList {QStringLiteral("B1|ES001234")});
}

} // namespace
} // namespace talvo::hr
