// The cash-basis VAT of bill collections on PostgreSQL: the proportional
// split with its caps, the lines a collection, a default and an undo write,
// their date checks, and that the lines ride on the caller's transaction.
#include <gtest/gtest.h>

#include <QVariantList>

#include "accounting/dmLDGFacturas.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/core/FormatDateTime.h"
#include "shell/core/CompanyParameters.h"
#include "tax/kvLDGIVACaja.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TaxBookBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/TreasuryServices.h"
#include "treasury/dmEfectos.h"

namespace talvo {
namespace {

// Test amounts are kept as text and parsed here, so values such as 33.06 never pass through a
// binary double.
Currency money(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

TEST(CashSplitTest, SharesOfTheInvoiceCappedByWhatIsLeft)
{
    // Each share is amount / total applied to base and quota, then limited to what the earlier
    // lines left. For 40 of 121 that is 100 * 40 / 121 = 33.06 and 21 * 40 / 121 = 6.94. With
    // those already registered, a further 121 would give 100 and 21 but gets only 66.94 and 14.06.
    // A total of zero has to give zero shares, not a division error, and a negative amount gives
    // negative shares.
    const struct {
        const char *amount, *total, *base, *quota, *cashBase, *cashVat, *wantBase, *wantVat;
    } cases[] = {
        {"60.50", "121", "100", "21", "0", "0", "50.00", "10.50"}, // half the invoice
        {"40", "121", "100", "21", "0", "0", "33.06", "6.94"},
        {"81", "121", "100", "21", "33.06", "6.94", "66.94", "14.06"}, // the rest adds up exactly
        {"121", "121", "100", "21", "33.06", "6.94", "66.94", "14.06"}, // capped by what is left
        {"10", "121", "100", "21", "100", "21", "0.00", "0.00"}, // nothing left
        {"0", "121", "100", "21", "0", "0", "0.00", "0.00"},
        {"50", "0", "100", "21", "0", "0", "0.00", "0.00"},
        {"-60.50", "121", "100", "21", "50", "10.50", "-50.00", "-10.50"}, // a refund
        {"605", "1210", "1000", "210", "0", "0", "500.00", "105.00"},
    };
    for (const auto &c : cases) {
        // Base and Quota are the whole invoice; CashBase and CashVAT are what earlier lines have
        // already registered, so the differences are the caps.
        const TInvoiceCashSums sums {
            .Base = money(c.base), .Quota = money(c.quota), .CashBase = money(c.cashBase), .CashVAT = money(c.cashVat)};
        const TCashSplit split = SplitCashAmount(money(c.amount), money(c.total), sums, 2);
        // The comparison is on text with two decimals, so a share that is out by a cent fails and
        // a zero share has to read 0.00.
        EXPECT_EQ(split.Base.toString(2), QString::fromLatin1(c.wantBase)) << c.amount << " of " << c.total;
        EXPECT_EQ(split.IVA.toString(2), QString::fromLatin1(c.wantVat)) << c.amount << " of " << c.total;
    }
}

// Fixture for the registrar tests. Each test writes invoice and bill rows through s_db, runs the
// registrar on m_conn, then reads back both the cash lines and the line number stored in the bill,
// because the two have to change together.
class CashBasisVatTest : public test::LedgerTest<CashBasisVatTest> {
protected:
    // Runs once for the whole suite, so all the tests share one database and SetUp has to remove
    // the rows of the previous test.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tax_cashvat")); }

    void SetUp() override
    {
        test::LedgerTest<CashBasisVatTest>::SetUp();
        // Starts from empty tables, so line numbers begin at 1 and no earlier cash line uses up
        // part of the invoice's base or quota.
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVACaja; DELETE FROM LDGFacturasIVA; "
                                  "DELETE FROM LDGFacturasCab; DELETE FROM Efectos"));
        test::FxMasterCompany company;
        company.id = 1;
        test::writeCompany(*s_db, company);
        // Settings are reloaded after the company row is written, so the test runs with this
        // company's values. TearDown clears them again so that they do not leak into later tests.
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::LedgerTest<CashBasisVatTest>::TearDown();
    }

    // Issued cash-basis invoice 5 of 2026 (`total`, one VAT line) and the
    // receivable bill 700 of `amount` for it, collected on `paid`.
    void writeInvoiceAndBill(const char *total, const char *base, const char *vat, const char *amount,
        const QDate &paid = QDate(2026, 3, 20), int kind = 7)
    {
        // The kind decides whether the registrar acts: with the default 7 a collection writes a
        // line, while with 0 it writes none. No issue date is set here, so the builder's default
        // applies.
        test::FxVatInvoice invoice;
        invoice.book = 1;
        invoice.number = 5;
        invoice.kind = kind;
        invoice.account = QStringLiteral("43000001");
        invoice.total = QString::fromLatin1(total);
        invoice.lines = {{.base = QString::fromLatin1(base), .vat = QString::fromLatin1(vat)}};
        test::writeVatInvoice(*s_db, invoice);
        writeBill(amount, paid);
    }
    void writeBill(const char *amount, const QDate &paid, int number = 700)
    {
        test::FxBill bill;
        bill.number = number;
        bill.amount = QString::fromLatin1(amount);
        // This number and the book and year set by the UPDATE below tie the bill to the invoice.
        // They must match what writeInvoiceAndBill stores, or the registrar would not find the
        // invoice.
        bill.accountingInvoice = 5;
        bill.ccc = QStringLiteral("ES7620770024003102575766");
        test::writeBill(*s_db, bill);
        // Sets the columns the registrar works from: means 0, so that it need not ask, the
        // collection date that a collection line takes, and the default date, 2 April, that a
        // reversal takes.
        s_db->exec(QStringLiteral("UPDATE Efectos SET FraContableLibro = 1, FraContableEjercicio = 2026, "
                                  "MedioCobroPago = 0, FechaCobroPago = '%1', FechaImpago = '2026-04-02' "
                                  "WHERE Numero = %2")
                       .arg(paid.toString(Qt::ISODate))
                       .arg(number));
    }
    // Loads the bill afresh on every call, so a step that follows another sees the line number
    // just stored in the table. A missing bill fails the test but does not stop it.
    TdcEfectos *bill(int number = 700)
    {
        auto *bills = create<TdcEfectos>();
        EXPECT_TRUE(bills->SelectByPK(number));
        return bills;
    }
    // The lines come back as text, with the fields number, date, amount, base, VAT, means, bill
    // and remark separated by bars.
    QStringList cashLines() { return test::vatInvoiceCashLines(*s_db, 1, 2026, 1, 5); }
    // Number of the cash line the bill points to. NULL is read as 0, so 0 means that the bill has
    // no line.
    QVariant billLine(int number = 700)
    {
        return value(
            QStringLiteral("SELECT COALESCE(FraContableIVACajaLinea, 0) FROM Efectos WHERE Numero = %1").arg(number));
    }
};

TEST_F(CashBasisVatTest, CollectionsSplitTheInvoiceAndStopWhenItIsFullyRegistered)
{
    // The three bills come to 131 against an invoice of 121. The first two add up to 40 + 81 = 121
    // and use up base and quota exactly (33.06 + 66.94 = 100 and 6.94 + 14.06 = 21), so nothing is
    // left for the third.
    writeInvoiceAndBill("121", "100", "21", "40");
    writeBill("81", QDate(2026, 3, 25), 701);
    writeBill("10", QDate(2026, 3, 26), 702);
    TkvLDGRegistrarMovimientoIVACaja registrar(nullptr, *m_conn, SessionContext());
    EXPECT_EQ(registrar.RegisterCollectionOrPayment(*bill(700)).toString(2), QStringLiteral("6.94"));
    EXPECT_EQ(registrar.RegisterCollectionOrPayment(*bill(701)).toString(2), QStringLiteral("14.06"));
    EXPECT_EQ(registrar.RegisterCollectionOrPayment(*bill(702)).toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(cashLines(),
        QStringList({QStringLiteral("1|2026-03-20|40.00|33.06|6.94|0|700|"),
            QStringLiteral("2|2026-03-25|81.00|66.94|14.06|0|701|")}));
    EXPECT_EQ(billLine(700).toInt(), 1);
    EXPECT_EQ(billLine(701).toInt(), 2);
    // A collection with nothing left to register is not an error: it returns zero, adds no line of
    // zeros and leaves the bill without a line.
    EXPECT_EQ(billLine(702).toInt(), 0);
}

TEST_F(CashBasisVatTest, BillsOutsideTheSchemeWriteNothing)
{
    // Two ways to be outside: bill 700 belongs to an invoice of kind 0, and bill 703 is never
    // linked to an invoice by this test. Collecting, defaulting and undoing must then all pass
    // quietly, as none of them raises here.
    writeInvoiceAndBill("121", "100", "21", "40", QDate(2026, 3, 20), 0);
    test::FxBill loose;
    loose.number = 703;
    test::writeBill(*s_db, loose);
    TkvLDGRegistrarMovimientoIVACaja registrar(nullptr, *m_conn, SessionContext());
    // raw() is compared so that the result must be exactly zero, not just an amount that rounds to
    // 0.00.
    EXPECT_EQ(registrar.RegisterCollectionOrPayment(*bill(700)).raw(), 0);
    EXPECT_EQ(registrar.RegisterCollectionOrPayment(*bill(703)).raw(), 0);
    EXPECT_EQ(registrar.RegisterUnpaid(*bill(703)).raw(), 0);
    registrar.CancelRegistration(*bill(703));
    EXPECT_TRUE(cashLines().isEmpty());
}

TEST_F(CashBasisVatTest, UnpaidReversesTheLineAndTheBillPointsToTheReversal)
{
    writeInvoiceAndBill("1210", "1000", "210", "605");
    TkvLDGRegistrarMovimientoIVACaja registrar(nullptr, *m_conn, SessionContext());
    TdcEfectos *collected = bill();
    EXPECT_EQ(registrar.RegisterCollectionOrPayment(*collected).toString(2), QStringLiteral("105.00"));
    // The bill is read again, so the default starts from the line the collection has just stored.
    EXPECT_EQ(registrar.RegisterUnpaid(*bill()).toString(2), QStringLiteral("-105.00"));
    // The collection line stays and a second one with the signs changed cancels it, so base and
    // VAT add up to zero. The reversal takes the default date, not the collection date, and means
    // 2 although the bill has 0.
    EXPECT_EQ(cashLines(),
        QStringList({QStringLiteral("1|2026-03-20|605.00|500.00|105.00|0|700|"),
            QStringLiteral("2|2026-04-02|-605.00|-500.00|-105.00|2|700|Impagado")}));
    EXPECT_EQ(billLine().toInt(), 2);
}

TEST_F(CashBasisVatTest, DatesOutsideTheLineWindowAreRefused)
{
    // Both ends of the window are tested. For an invoice of 2026 the last day accepted is 31
    // December 2027, and the next day is refused. The lower end is the issue date, which comes
    // from the invoice builder, so changing that default can break the 28 February case.
    const struct {
        QDate paid;
        QString error; // empty: accepted
    } cases[] = {
        {QDate(2027, 12, 31), QString()},
        {QDate(2028, 1, 1),
            QStringLiteral("La Fecha del registro del IVA de Caja no puede ser superior a ")
                + DateToStr(QDate(2027, 12, 31))},
        {QDate(2026, 2, 28),
            QStringLiteral("La Fecha del registro del IVA de Caja no puede ser inferior a la Fecha de Emisión")},
    };
    for (const auto &c : cases) {
        writeInvoiceAndBill("121", "100", "21", "40", c.paid);
        TkvLDGRegistrarMovimientoIVACaja registrar(nullptr, *m_conn, SessionContext());
        // RaisedText gives an empty string when nothing is raised, which is what the accepted case
        // expects.
        const QString raised = test::RaisedText([&] { registrar.RegisterCollectionOrPayment(*bill()); });
        if (c.error.isEmpty()) {
            EXPECT_EQ(raised, QString()) << c.paid.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(cashLines().size(), 1);
        } else {
            EXPECT_TRUE(raised.contains(c.error)) << raised.toStdString();
            EXPECT_TRUE(cashLines().isEmpty());
            // A refusal must leave no trace: neither a line nor a line number in the bill.
            EXPECT_EQ(billLine().toInt(), 0);
        }
    }
}

TEST_F(CashBasisVatTest, UndoIsRefusedOnOrBeforeTheSettlementDate)
{
    writeInvoiceAndBill("121", "100", "21", "40");
    TkvLDGRegistrarMovimientoIVACaja registrar(nullptr, *m_conn, SessionContext());
    registrar.RegisterCollectionOrPayment(*bill());
    // The line is dated 20 March. A settlement up to that same day already closes it, so the limit
    // is inclusive.
    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha"), DateToStr(QDate(2026, 3, 20)));
    const QString raised = test::RaisedText([&] { registrar.CancelRegistration(*bill()); });
    EXPECT_TRUE(raised.startsWith(QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS")))
        << raised.toStdString();
    EXPECT_TRUE(raised.contains(DateToStr(QDate(2026, 3, 20))));
    EXPECT_EQ(cashLines().size(), 1);

    // With the settlement one day earlier the same undo goes through: it deletes the line and sets
    // the bill's pointer back to 0, with no reversal line as a default would write.
    SetCompanyParameter(m_conn.get(), 1, QStringLiteral("LiquidacionIVAHastaFecha"), DateToStr(QDate(2026, 3, 19)));
    registrar.CancelRegistration(*bill());
    EXPECT_TRUE(cashLines().isEmpty());
    EXPECT_EQ(billLine().toInt(), 0);
}

// A bill without its means asks for them through the registrar's call-back:
// the option chosen is the line's means; a cancel, or no call-back, stops
// the collection with nothing written.
TEST_F(CashBasisVatTest, TheMeansOfABillWithoutThemAreAskedThroughItsCallBack)
{
    const struct {
        const char *name;
        bool asks;
        int answer;
        QStringList lines;
    } cases[] = {
        {"cheque", true, 1, {QStringLiteral("1|2026-03-20|40.00|33.06|6.94|1|700|")}},
        {"other", true, 2, {QStringLiteral("1|2026-03-20|40.00|33.06|6.94|2|700|")}},
        {"cancelled", true, -1, {}},
        {"no call-back", false, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs only once for the whole loop, so each case clears the tables itself;
        // otherwise the line of the case before would be counted.
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVACaja; DELETE FROM LDGFacturasIVA; "
                                  "DELETE FROM LDGFacturasCab; DELETE FROM Efectos"));
        writeInvoiceAndBill("121", "100", "21", "40");
        // The means must be NULL to count as absent, since 0 is a valid choice, the bank account.
        s_db->exec(QStringLiteral("UPDATE Efectos SET MedioCobroPago = NULL WHERE Numero = 700"));
        TkvLDGRegistrarMovimientoIVACaja registrar(nullptr, *m_conn, SessionContext());
        QList<TfwRuleNote> asked;
        if (c.asks)
            registrar.Ask = [&asked, answer = c.answer](const TfwRuleNote &note) {
                asked.append(note);
                return answer;
            };
        TfwScriptedMessages boxes; // nothing reaches the message service
        bool aborted = false;
        try {
            registrar.RegisterCollectionOrPayment(*bill());
        } catch (const EAbort &) {
            aborted = true;
        }
        // The collection aborts exactly in the cases that expect no lines, so a cancel cannot pass
        // as a collection that silently wrote nothing.
        EXPECT_EQ(aborted, c.lines.isEmpty());
        EXPECT_EQ(cashLines(), c.lines);
        EXPECT_TRUE(boxes.messages.isEmpty() && boxes.optionRequests.isEmpty());
        // ASSERT is needed here because first() below must not be called on an empty list.
        ASSERT_EQ(asked.size(), c.asks ? 1 : 0);
        if (c.asks) {
            const TfwRuleNote &question = asked.first();
            EXPECT_EQ(question.Caption, QStringLiteral("Medio Pago/Cobro Factura"));
            EXPECT_EQ(question.Text, QStringLiteral("¿Medio de Pago o Cobro?"));
            EXPECT_EQ(question.Options,
                (QStringList {QStringLiteral("Cuenta Bancaria"), QStringLiteral("Cheque"), QStringLiteral("Otros")}));
            EXPECT_EQ(question.DefaultAnswer, 0);
            EXPECT_EQ(question.CancelAnswer, -1) << "the bank account, option 0, is a real choice";
        }
    }
}

TEST_F(CashBasisVatTest, TheLineIsWrittenInTheCallersTransaction)
{
    writeInvoiceAndBill("121", "100", "21", "40");
    // The registrar is reached here through the treasury service, not built directly as in the
    // other tests. The installation outlives this test unless it is removed, hence the Replace
    // with nullptr further down.
    InstallCashBasisVatRegistrar({});
    {
        // The transaction is opened on the same connection the registrar receives and is destroyed
        // without a commit, which rolls it back. If the registrar committed by itself, the line
        // and the bill's pointer would survive the block and the last two checks would fail.
        TfwTransaction transaction(*m_conn);
        std::unique_ptr<TCashBasisVatRegistrar> registrar = CreateCashBasisVatRegistrar(*m_conn, SessionContext());
        EXPECT_EQ(registrar->Register(*bill()).toString(2), QStringLiteral("6.94"));
        // Not committed: the collection is undone with its line.
    }
    TreasuryServices::Replace(&TTreasuryServices::cashBasisVat, nullptr, "cashBasisVat");
    EXPECT_TRUE(cashLines().isEmpty());
    EXPECT_EQ(billLine().toInt(), 0);
}

} // namespace
} // namespace talvo
