// The customer credit check over fixture bills, delivery notes and orders:
// the amounts pending to invoice and to serve, the available credit and the
// dialogs of the check, answered by script.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "sales/cCreditoDisponibleCliente.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

using testsupport::C;

// Given to the check as TPVClienteContado; it must differ from customers 1 and 2, which the tests
// use as ordinary customers.
constexpr int kCounterCustomer = 9;

// The helpers insert raw rows with just a few columns, all in company 1 and for customer 1. The
// check asks and warns through WindowAsk, and a TfwScriptedMessages alive at that moment records
// the dialogs and answers them from its queue.
class CreditoClienteTest : public test::DataConnectionTest<CreditoClienteTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_credit")); }

    // Customer 1 (account 4300001) may owe 1000; customer 2 has no limit.
    void SetUp() override
    {
        test::DataConnectionTest<CreditoClienteTest>::SetUp();
        CurrentCompany = 1;
        s_db->exec(QStringLiteral("DELETE FROM Efectos; DELETE FROM Clientes; DELETE FROM AlbaranesVentasLin; DELETE "
                                  "FROM AlbaranesVentasCab; "
                                  "DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab"));
        for (int code : {1, 2, kCounterCustomer}) {
            test::FxMasterCustomer c;
            c.code = code;
            test::writeCustomer(*s_db, c);
        }
        // '430000' joined to code 1 gives 4300001, the account bill() writes to; without it the
        // bills would not be found for the customer. A limit of 0 means no limit, so customer 1
        // alone can exceed one.
        s_db->exec(QStringLiteral("UPDATE Clientes SET CuentaContable = '430000' || Codigo, "
                                  "LimiteCredito = CASE Codigo WHEN 1 THEN 1000 ELSE 0 END"));
    }

    // The situations used in these tests are 0 pending, 1 unpaid, 2 credit note and 3 paid on
    // account. The amount is text put straight into the SQL, so it takes a decimal point.
    void bill(int number, int situation, const char *amount)
    {
        s_db->exec(QStringLiteral("INSERT INTO Efectos (Empresa, Numero, Cuenta, Situacion, Cancelado, ImportePdte, "
                                  "Cartera) VALUES (1, %1, '4300001', %2, 0, %3, 0)")
                       .arg(number)
                       .arg(situation)
                       .arg(QLatin1String(amount)));
    }
    // A delivery note of customer 1 with one line.
    void note(const char *number, int state, const char *withVat, const char *outlays, const char *rate = "1")
    {
        // Each arg() fills the lowest marker left, so the calls follow the numbering: %1 number,
        // used in both inserts, %2 state, %3 rate, %4 and %5 the line's amounts.
        s_db->exec(QStringLiteral("INSERT INTO AlbaranesVentasCab (Empresa, Numero, Estado, VenCliente, FraCliente, "
                                  "Cotizacion) VALUES (1, '%1', %2, 1, 1, %3); "
                                  "INSERT INTO AlbaranesVentasLin (Empresa, Numero, Linea, ImporteConIVA, "
                                  "ImporteSuplidos) VALUES (1, '%1', 1, %4, %5)")
                       .arg(QLatin1String(number))
                       .arg(state)
                       .arg(QLatin1String(rate))
                       .arg(QLatin1String(withVat))
                       .arg(QLatin1String(outlays)));
    }
    // A quote (1) or order (2) of customer 1 with one line.
    void document(int kind, const char *number, int state, const char *withVat, const char *toSend)
    {
        // toSend is what remains to be served: 0 makes the order count as served.
        s_db->exec(QStringLiteral("INSERT INTO DocumentosVentasCab (Empresa, TipoDoc, Numero, Estado, VenCliente, "
                                  "FraCliente) VALUES (1, %1, '%2', %3, 1, 1); "
                                  "INSERT INTO DocumentosVentasLin (Empresa, TipoDoc, Numero, Linea, ImporteConIVA, "
                                  "CantAEnviar) VALUES (1, %1, '%2', 1, %4, %5)")
                       .arg(kind)
                       .arg(QLatin1String(number))
                       .arg(state)
                       .arg(QLatin1String(withVat))
                       .arg(QLatin1String(toSend)));
    }

    TCreditCheckSettings settings(bool right) const
    {
        TCreditCheckSettings s;
        s.TPVClienteContado = kCounterCustomer;
        s.AccesoAreasRestingidas = right;
        return s;
    }
};

TEST_F(CreditoClienteTest, PendingToInvoiceAndToServe)
{
    note("A1", 0, "121", "5");
    note("A2", 1, "60.5", "0");
    note("A3", 2, "1000", "0"); // invoiced
    note("A4", 0, "100", "0", "1.5"); // in another currency
    document(2, "P1", 0, "242", "2");
    document(2, "P2", 0, "50", "0"); // served
    document(2, "P3", 1, "70", "1"); // in history
    document(1, "Q1", 0, "80", "1"); // a quote
    TkvVentasPdteFacturarConIVA toInvoice(nullptr, m_conn.get(), 1);
    toInvoice.Cliente = 1;
    // A1 gives 121 + 5 outlays = 126, A2 60.5 and A4 100 at a rate of 1.5 = 150; 126 + 60.5 + 150
    // = 336.5.
    EXPECT_EQ(toInvoice.Execute(), C("336.5"));
    TkvVentasPdteServirConIVA toServe(nullptr, m_conn.get(), 1);
    toServe.Cliente = 1;
    // P1 alone counts, with its whole 242: P2 has nothing left to send, P3 is in history and Q1 is
    // a quote.
    EXPECT_EQ(toServe.Execute(), C("242"));
    toServe.Cliente = 2;
    EXPECT_EQ(toServe.Execute(), C("0"));
    TkvVentasPdteFacturarConIVA otherCompany(nullptr, m_conn.get(), 2);
    otherCompany.Cliente = 1;
    EXPECT_EQ(otherCompany.Execute(), C("0"));
}

TEST_F(CreditoClienteTest, AvailableCredit)
{
    bill(1, 0, "100"); // pending collection
    bill(2, 1, "50"); // unpaid
    // This bill and the next are both stored as positive amounts; the situation decides the sign,
    // -30 for the credit note and +20 for the payment on account.
    bill(3, 2, "30"); // credit note
    bill(4, 3, "20"); // paid on account
    note("A1", 0, "121", "0");
    document(2, "P1", 0, "200", "1");
    TcCreditoDisponibleCliente credit(nullptr, m_conn.get(), 1, settings(false));
    // 1000 - 100 - 50 - 121 - 200 - 30 + 20
    EXPECT_EQ(credit.GetAvailableCredit(1), C("519"));
    // The company the check was made for counts, not the one open.
    CurrentCompany = 2;
    EXPECT_EQ(credit.GetAvailableCredit(1), C("519"));
    CurrentCompany = 1;
    // 0 is also the answer for a customer without a limit, so a caller can't read it as credit
    // used up.
    EXPECT_EQ(credit.GetAvailableCredit(2), C("0")); // no limit
    EXPECT_EQ(credit.GetAvailableCredit(kCounterCustomer), C("0"));
}

TEST_F(CreditoClienteTest, UnpaidBillsWarnOnTheFirstCheckOnly)
{
    bill(1, 1, "50");
    TcCreditoDisponibleCliente credit(nullptr, m_conn.get(), 1, settings(false));
    TfwScriptedMessages messages;
    // An amount of 0 stays within the 950 left, so the unpaid bill is the one reason for a dialog.
    credit.Check(1, C("0"), WindowAsk());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().text, QStringLiteral("I M P A G A D O S"));
    EXPECT_EQ(messages.messages.first().type, mtError);
    // The check remembers that it has warned; Reset below makes it warn again.
    credit.Check(1, C("0"), WindowAsk());
    EXPECT_EQ(messages.messages.size(), 1);
    credit.Reset();
    credit.Check(1, C("0"), WindowAsk());
    EXPECT_EQ(messages.messages.size(), 2);
    // The counter customer is passed over, however large the amount.
    credit.Check(kCounterCustomer, C("999999"), WindowAsk());
    EXPECT_EQ(messages.messages.size(), 2);
    EXPECT_TRUE(messages.optionRequests.isEmpty());
}

TEST_F(CreditoClienteTest, OverTheLimitAsksWhatToDo)
{
    // 900 of the 1000 is used, so 100 is left; the check for 150.5 exceeds it by 50.5.
    note("A1", 0, "900", "0");
    // option is the index in the dialog: 0 cancels, 1 opens the statement and also stops the
    // operation, 2 goes on. The scripted answer can pick option 2 even when it is disabled, so the
    // last case shows that the check itself refuses without the right.
    struct Case {
        const char *name;
        bool right;
        int option; // -1: the dialog cancelled
        bool aborts;
        int warnings;
        bool statement;
    };
    const Case cases[] = {
        {"cancel the operation", true, 0, true, 0, false},
        {"the dialog closed", true, -1, true, 0, false},
        {"see the statement", true, 1, true, 0, true},
        {"go on with the right", true, 2, false, 0, false},
        {"go on without the right is refused", false, 2, true, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList opened;
        // This opener captures the local opened, so the old one is put back before the round ends.
        // Catching EAbort below lets that line be reached in the cases that abort.
        const TfwModuleWindowOpener previous
            = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool) {
                  opened << className + u':' + key.toString();
                  return QVariant();
              });
        TcCreditoDisponibleCliente credit(nullptr, m_conn.get(), 1, settings(c.right));
        TfwScriptedMessages messages;
        messages.answer(c.option < 0 ? TfwScriptedMessages::cancel() : TfwScriptedMessages::option(c.option));
        bool aborted = false;
        try {
            credit.Check(1, C("150.5"), WindowAsk()); // 100 left
        } catch (const EAbort &) {
            aborted = true;
        }
        SetModuleWindowOpener(previous);
        EXPECT_EQ(aborted, c.aborts);
        // An ASSERT, since first() on an empty list is undefined.
        ASSERT_EQ(messages.optionRequests.size(), 1);
        const TfwOptionsRequest &r = messages.optionRequests.first();
        EXPECT_EQ(r.caption, QStringLiteral("I R R E G U L A R I D A D E S"));
        EXPECT_EQ(r.message, QStringLiteral("Excede el Límite de Crédito por un Importe de 50,50"));
        EXPECT_EQ(r.options.size(), 3);
        EXPECT_EQ(TfwOptionsDialog::OptionEnabled(r.options.value(2)), c.right);
        ASSERT_EQ(messages.messages.size(), c.warnings);
        if (c.warnings) {
            EXPECT_EQ(messages.messages.first().text, QStringLiteral("No tiene permiso para realizar esta acción"));
        }
        EXPECT_EQ(opened, c.statement ? QStringList {QStringLiteral("TkvVE002E:1")} : QStringList());

        // Within the limit: nothing is asked.
        TfwScriptedMessages quiet;
        // Without Reset, the round that went on would skip this check.
        credit.Reset();
        // 100 is just what is left: reaching the limit is allowed.
        EXPECT_NO_THROW(credit.Check(1, C("100"), WindowAsk()));
        EXPECT_TRUE(quiet.optionRequests.isEmpty());
    }
}

TEST_F(CreditoClienteTest, NoSecondCheckAfterGoingOnUntilReset)
{
    note("A1", 0, "900", "0");
    TcCreditoDisponibleCliente credit(nullptr, m_conn.get(), 1, settings(true));
    TfwScriptedMessages messages;
    messages.answer(TfwScriptedMessages::option(2));
    credit.Check(1, C("500"), WindowAsk());
    // Going on is remembered for the customer, so even ten times the amount raises no question.
    credit.Check(1, C("5000"), WindowAsk());
    EXPECT_EQ(messages.optionRequests.size(), 1);
    credit.Reset();
    messages.answer(TfwScriptedMessages::option(0));
    EXPECT_THROW(credit.Check(1, C("500"), WindowAsk()), EAbort);
    EXPECT_EQ(messages.optionRequests.size(), 2);
    // Refused once, the same customer is asked again.
    messages.answer(TfwScriptedMessages::option(0));
    EXPECT_THROW(credit.Check(1, C("500"), WindowAsk()), EAbort);
    EXPECT_EQ(messages.optionRequests.size(), 3);
}

} // namespace
} // namespace talvo
