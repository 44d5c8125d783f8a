// The bill card's rules that need no screen: a Spanish account code typed as
// a bank account, its bank's BIC, the amount and situation refusals and the
// card's settlement date.
#include <gtest/gtest.h>

#include <QDateTime>

#include "accounting/dmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "masterdata/BankAccountCodes.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProveedores.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/BillCardRules.h"
#include "treasury/dmEfectos.h"

namespace talvo {
namespace {

// The refusal depends only on the amount and the situation, so this test needs no database, unlike
// the fixture tests below. Situation 2 demands an amount below zero, and the other situations
// tried here demand zero or more. An empty text means the pair is accepted.
TEST(BillCardRules, AmountAndSituationRefusals)
{
    const QString negative = QStringLiteral("El campo situación debe ser Abono si el importe es negativo");
    const QString credit = QStringLiteral("El Importe debe ser negativo si la situación es Abono");
    // Zero is the edge: it counts as not negative, so it is refused with situation 2 and accepted
    // with situation 0.
    const struct {
        const char *amount;
        int situacion;
        QString refusal;
    } cases[] = {
        {"-1", 0, negative},
        {"-1", 1, negative},
        {"-0.5", 2, QString()},
        {"0", 2, credit},
        {"12.5", 2, credit},
        {"0", 0, QString()},
        {"12.5", 3, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " / " + std::to_string(c.situacion));
        EXPECT_EQ(BillAmountRefusal(Currency::parse(QString::fromLatin1(c.amount)), c.situacion), c.refusal);
    }
}

// Fixture for the rules that work on datasets or look up tables. The database is opened once for
// the suite, and each test starts with no bills, no bank codes and freshly loaded settings for
// company 1.
class BillCardRulesDbTest : public test::DataConnectionTest<BillCardRulesDbTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_bill_card_rules")); }
    void SetUp() override
    {
        test::DataConnectionTest<BillCardRulesDbTest>::SetUp();
        // The bank codes are emptied too, because the BIC test relies on an entity being absent
        // from the table.
        s_db->exec(QStringLiteral("DELETE FROM Efectos; DELETE FROM BancosBIC"));
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
        CurrentCompany = 1;
    }
    void TearDown() override
    {
        // The settings were loaded through the base fixture's connection, so they are dropped
        // before the base tears down.
        ClearCompanySettings();
        test::DataConnectionTest<BillCardRulesDbTest>::TearDown();
    }
};

// The bill's IBAN is stored as typed in its electronic form; a valid
// 20-digit Spanish code becomes its IBAN.
TEST_F(BillCardRulesDbTest, ATypedAccountIsStoredAsAnIban)
{
    // The ninth and tenth digits, 45, check the rest. For account 0200051332 the weighted sum is
    // 105, which leaves 6 on division by 11, and 11 - 6 = 5 matches the second check digit. Ending
    // in 3 instead makes the sum 111, whose check digit is 1, so that code stays as typed. Outer
    // blanks and the spaces of a printed IBAN are removed.
    const struct {
        const char *typed;
        const char *stored;
    } cases[] = {
        {"21000418450200051332", "ES9121000418450200051332"},
        {" 21000418450200051332 ", "ES9121000418450200051332"},
        {"21000418450200051333", "21000418450200051333"}, // check digits do not match
        {"2100041845020005133", "2100041845020005133"}, // 19 digits
        {"ES91 2100 0418 4502 0005 1332", "ES9121000418450200051332"},
        {"", ""},
    };
    auto *bills = create<TdcEfectos>();
    // One appended row serves all the cases, each overwriting the value before it. The last case
    // therefore also shows that an empty text clears an earlier IBAN.
    bills->OpenAndAppend();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Nothing runs between this assignment and the read below, so the conversion has to happen
        // as the text is set.
        bills->CCC->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(bills->CCC->AsString(), QString::fromLatin1(c.stored));
    }
    // The row was only a place to type into and is dropped without being posted.
    bills->Cancel();
}

TEST_F(BillCardRulesDbTest, BicComesFromTheSpanishBankEntity)
{
    test::writeBankBic(*s_db, QStringLiteral("CAIXESBBXXX"), QStringLiteral("2100"), QStringLiteral("CaixaBank"));
    test::writeBankBic(*s_db, QStringLiteral("BSCHESMMXXX"), QStringLiteral("0049"), QStringLiteral("Santander"));
    // In a Spanish IBAN the bank entity is the four digits after the country code and check
    // digits, so ES91 2100 leads to 2100. The second case has spaces, which must not shift that
    // position, and ES12 is too short to hold an entity.
    const struct {
        const char *iban;
        const char *bic; // null: not known, the BIC typed stays
    } cases[] = {
        {"ES9121000418450200051332", "CAIXESBBXXX"},
        {"ES60 0049 1500 0512 3456 7892", "BSCHESMMXXX"},
        {"ES1000810000000000000000", nullptr}, // entity not in the table
        {"DE89370400440532013000", nullptr}, // not Spanish
        {"ES12", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.iban);
        const std::optional<QString> bic = BicForAccount(m_conn.get(), QString::fromLatin1(c.iban));
        // An unknown bank must give no value at all, not an empty text, so that a caller can tell
        // it apart and keep the BIC already typed.
        EXPECT_EQ(bic.has_value(), c.bic != nullptr);
        if (c.bic) {
            EXPECT_EQ(bic.value_or(QString()), QString::fromLatin1(c.bic));
        }
    }
}

// The card dates a settlement with the day only; an unsettled bill keeps none.
TEST_F(BillCardRulesDbTest, SettlementDateFollowsCancelado)
{
    // Bill 1 starts settled with a past date and bill 2 starts open, so one covers keeping and
    // clearing a date and the other covers setting it.
    test::writeBill(*s_db, {.number = 1, .cancelled = 1, .cancelledOn = QDate(2026, 5, 1)});
    test::writeBill(*s_db, {.number = 2});
    auto *bills = create<TdcEfectos>();

    ASSERT_TRUE(bills->SelectByPK(2));
    bills->Edit();
    bills->Cancelado->setAsInteger(1);
    ApplyCardSettlementDate(*bills);
    // An invalid time beside a valid date becomes midnight, so a settlement stamped with the
    // current time of day would fail here.
    EXPECT_EQ(bills->FechaCancel->AsDateTime(), QDateTime(QDate::currentDate(), QTime()));
    bills->Cancel();

    ASSERT_TRUE(bills->SelectByPK(1));
    bills->Edit();
    // Cancelado is still 1 and a date is present, so this first call must change nothing. The
    // second call, after Cancelado goes to 0, must empty the date.
    ApplyCardSettlementDate(*bills);
    EXPECT_EQ(bills->FechaCancel->AsDateTime().date(), QDate(2026, 5, 1)) << "a set date stays";
    bills->Cancelado->setAsInteger(0);
    ApplyCardSettlementDate(*bills);
    EXPECT_TRUE(bills->FechaCancel->IsNull());
    bills->Cancel();
}

// A typed account brings the ledger account's name and bank details; the
// first customer or supplier of the side posted to it then gives its code
// and, through the payment account it names, the bank account and BIC (and
// a customer's mandate).
TEST_F(BillCardRulesDbTest, AccountBringsNameBankAndParty)
{
    // These bank details and this mandate differ from those of customer 7 below, so each expected
    // value shows whether it came from the ledger account or from the customer.
    test::writeBillAccount(*s_db,
        {.account = QStringLiteral("43000001"),
            .title = QStringLiteral("Cliente Uno"),
            .bankAccount = QStringLiteral("ES9121000418450200051332"),
            .swift = QStringLiteral("CAIXESBBXXX"),
            .mandateReference = QStringLiteral("M-LEDGER"),
            .mandateSigned = QDate(2025, 2, 3),
            .suffix = QStringLiteral("001")});
    // This account has a name only, so the supplier case can get its bank details from nowhere but
    // the payment account.
    test::writeBillAccount(*s_db, {.account = QStringLiteral("40000001"), .title = QStringLiteral("Proveedor Uno")});
    test::writeBillAccount(*s_db,
        {.account = QStringLiteral("43000002"),
            .title = QStringLiteral("Cliente Dos"),
            .bankAccount = QStringLiteral("ES6000491500051234567892")});
    test::writeBillParty(*s_db,
        {.side = 0,
            .code = 7,
            .account = QStringLiteral("43000001"),
            .paymentCode = QStringLiteral("PRINCIPAL"),
            .iban = QStringLiteral("ES1000810000000000000001"),
            .swift = QStringLiteral("BSABESBBXXX"),
            .mandateReference = QStringLiteral("M-CUSTOMER")});
    test::writeBillParty(*s_db,
        {.side = 1,
            .code = 9,
            .account = QStringLiteral("40000001"),
            .paymentCode = QStringLiteral("PAGOS"),
            .iban = QStringLiteral("ES6000491500051234567892"),
            .swift = QStringLiteral("BSCHESMMXXX")});
    // Customer 8 names no payment account, so its code is taken while the bank account of the
    // ledger stays on the bill.
    test::writeBillParty(*s_db, {.side = 0, .code = 8, .account = QStringLiteral("43000002")});
    // All cases share these datasets. Each selection must therefore replace the one before it, or
    // the final case would still show the details of an earlier account.
    const TBillAccountSources sources {.accounts = create<TdcLDGCuentas>(),
        .suppliers = create<TdcProveedores>(),
        .supplierAccounts = create<TdcProveedoresCtaPago>(),
        .customers = create<TdcClientes>(),
        .customerAccounts = create<TdcClientesCtaPago>()};
    // The fourth case uses a customer's account on side 1. No supplier is posted to it, so the
    // ledger values stand, including M-LEDGER, and the party is 0.
    const struct {
        const char *name;
        int side;
        const char *account;
        const char *nombre;
        const char *ccc;
        const char *swift;
        const char *mandate;
        int party;
    } cases[] = {
        {"customer's payment account", 0, "43000001", "Cliente Uno", "ES1000810000000000000001", "BSABESBBXXX",
            "M-CUSTOMER", 7},
        {"supplier's payment account", 1, "40000001", "Proveedor Uno", "ES6000491500051234567892", "BSCHESMMXXX", "",
            9},
        {"customer without one", 0, "43000002", "Cliente Dos", "ES6000491500051234567892", "", "", 8},
        {"customer account on the payables side", 1, "43000001", "Cliente Uno", "ES9121000418450200051332",
            "CAIXESBBXXX", "M-LEDGER", 0},
        {"no such account", 0, "43999999", "", "", "", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *bill = create<TdcEfectos>();
        // The side is set on the dataset before the row is appended. The fill below receives no
        // side of its own, so it has to learn it from the bill.
        bill->SetCartera(c.side);
        bill->SelectAll();
        bill->Append();
        // A name left from before must not survive. With the unknown account the expected name is
        // empty, so the fill has to clear it and not merely skip it.
        bill->Nombre->setAsString(QStringLiteral("antes"));
        bill->Cuenta->setAsString(QString::fromLatin1(c.account));
        // The sources are moved to the typed account first, and the fill is then handed those same
        // sources.
        SelectBillAccount(sources, 1, bill->Cuenta->AsString());
        FillBillFromAccount(*bill, sources, 1);
        EXPECT_EQ(bill->Nombre->AsString(), QString::fromLatin1(c.nombre));
        EXPECT_EQ(bill->CCC->AsString(), QString::fromLatin1(c.ccc));
        EXPECT_EQ(bill->Swift->AsString(), QString::fromLatin1(c.swift));
        EXPECT_EQ(bill->SEPA_ReferenciaMandato->AsString(), QString::fromLatin1(c.mandate));
        EXPECT_EQ(bill->ClienteProveedor->AsInteger(), c.party);
        bill->Cancel();
    }
}

} // namespace
} // namespace talvo
