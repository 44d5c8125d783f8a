// The bank card's rules: the ledger accounts a code proposes (only for a new
// bank or an empty account), the typed account, IBAN and tax identifier, the
// name check before a save and the account the card's commands need.
#include <gtest/gtest.h>

#include "framework/data/fwFields.h"
#include "masterdata/dmBancos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DatabaseError.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/BankCard.h"

namespace talvo {
namespace {

// Computed once with python3-stdnum (stdnum.es.ccc.to_iban).
const QString kCaixaCcc = QStringLiteral("21000418450200051332");
// The same account in electronic form: ES, the check digits 91, then the twenty digits of the code
// above unchanged.
const QString kCaixaIban = QStringLiteral("ES9121000418450200051332");

TEST(BankAccountsFromCode, OnlyANewBankOrAnEmptyAccountTakesTheProposal)
{
    // Default parameters stand for ledger accounts of eight digits here, as every complete account
    // in the cases shows.
    const TAccountParameters eight;
    const TBankAccounts empty;
    const TBankAccounts filled {QStringLiteral("57200001"), QStringLiteral("43110099"), QStringLiteral("52080099")};
    // A short code is padded with zeros behind each four-digit prefix, so 12 gives 4311 + 0012 =
    // 43110012 and 5208 + 0012 = 52080012. A code of eight digits becomes the ledger account
    // itself and lends its first four digits to the others: 57200012 gives 43115720.
    const struct {
        const char *name;
        TBankAccounts current;
        QString code;
        bool isNew;
        TBankAccounts expected;
    } cases[] = {
        {"new, short code", empty, QStringLiteral("12"), true,
            {QString(), QStringLiteral("43110012"), QStringLiteral("52080012")}},
        {"new, code of eight", empty, QStringLiteral("57200012"), true,
            {QStringLiteral("57200012"), QStringLiteral("43115720"), QStringLiteral("52085720")}},
        {"new replaces what it proposed before", filled, QStringLiteral("12"), true,
            {QStringLiteral("57200001"), QStringLiteral("43110012"), QStringLiteral("52080012")}},
        {"existing, filled", filled, QStringLiteral("12"), false, filled},
        {"existing, empty accounts", empty, QStringLiteral("7"), false,
            {QString(), QStringLiteral("43110007"), QStringLiteral("52080007")}},
    };
    // In the case where a new bank has filled accounts, 57200001 stays because a short code
    // proposes no ledger account. For an existing bank the same code leaves all three accounts as
    // they were.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccountsFromBankCode(c.current, c.code, c.isNew, eight), c.expected);
    }
}

// An empty result means the account can be used; otherwise the result is the message to show. The
// refused values are one digit short, one digit long, eight characters with a letter, and empty.
TEST(BankLedgerAccount, OnlyASubaccountOfDigitsServesTheCommands)
{
    const TAccountParameters eight;
    EXPECT_EQ(BankLedgerAccountError(QStringLiteral("57200001"), eight), QString());
    for (const char *wrong : {"5720001", "572000012", "5720000A", ""})
        EXPECT_EQ(
            BankLedgerAccountError(QLatin1String(wrong), eight), QStringLiteral("La cuenta contable no es correcta"))
            << wrong;
}

class BankCardTest : public test::DataConnectionTest<BankCardTest> {
protected:
    // The company and the BIC row are written once for the suite, since SetUp empties only Bancos.
    // TypedValues needs the row of entity 2100 to find CAIXESBBXXX.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("tr_bank_card"));
        test::writeCompany(*s_db, {});
        test::writeBankBic(*s_db, QStringLiteral("CAIXESBBXXX"), QStringLiteral("2100"), QStringLiteral("Caixa"));
    }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        s_db->clearTables({QStringLiteral("Bancos")});
        // Questions are answered here instead of being shown: each text is recorded and
        // confirmAnswer is returned, so a test chooses the answer before it triggers the question.
        SetFieldConfirmation([this](const QString &text, int) {
            confirmations << text;
            return confirmAnswer;
        });
        banks = create<TdcBancos>(QStringLiteral("Bancos"));
        rules = new TBankCardRules(m_owner.get(), banks, m_conn.get(), TAccountParameters());
        // Attached before a test touches a field, so that the edits of banks go through the rules.
        rules->Attach();
    }
    void TearDown() override
    {
        // The handler holds a pointer to this fixture, so it must be removed before the fixture is
        // destroyed; a later question would otherwise use a dead object.
        SetFieldConfirmation(nullptr);
        DataConnectionTest::TearDown();
    }

    TdcBancos *banks = nullptr;
    TBankCardRules *rules = nullptr;
    // The texts asked so far, in order. TypedValues clears it between groups of steps, so that a
    // comparison with one text proves that exactly one question was asked.
    QStringList confirmations;
    bool confirmAnswer = true;
};

TEST_F(BankCardTest, ANewBankTakesItsAccountsFromTheCode)
{
    banks->OpenAndAppend();
    banks->Codigo->setAsString(QStringLiteral("12"));
    // The code 12 is too short to be a ledger account, so this field gets no proposal while the
    // other two do.
    EXPECT_TRUE(banks->CuentaContable->IsNull());
    EXPECT_EQ(banks->CuentaEfecDescontados->AsString(), QStringLiteral("43110012"));
    EXPECT_EQ(banks->CuentaDeudasPorEfectos->AsString(), QStringLiteral("52080012"));
    banks->Nombre->setAsString(QStringLiteral("Caixa"));
    banks->Post();
    EXPECT_TRUE(confirmations.isEmpty());
}

TEST_F(BankCardTest, AnExistingBanksAccountsNeverChangeWithItsCode)
{
    test::writeBank(*s_db,
        {.code = QStringLiteral("12"),
            .discountedAccount = QStringLiteral("43110099"),
            .debtAccount = QStringLiteral("52080099")});
    ASSERT_TRUE(banks->SelectByPK(QStringLiteral("12")));
    banks->Edit();
    // On a new bank this code of eight digits would become the ledger account and change the other
    // two as well. The 57200001 expected below is what writeBank stores when no ledger account is
    // given.
    banks->Codigo->setAsString(QStringLiteral("12345678"));
    EXPECT_EQ(banks->CuentaContable->AsString(), QStringLiteral("57200001"));
    EXPECT_EQ(banks->CuentaEfecDescontados->AsString(), QStringLiteral("43110099"));
    EXPECT_EQ(banks->CuentaDeudasPorEfectos->AsString(), QStringLiteral("52080099"));
    banks->Cancel();
}

TEST_F(BankCardTest, TypedValues)
{
    // One appended record serves all the steps and is cancelled at the end, so each step starts
    // from the values the previous one left.
    banks->OpenAndAppend();
    banks->Codigo->setAsString(QStringLiteral("B9"));
    // A valid Spanish account code becomes its IBAN and finds its BIC.
    banks->CCC->setText(kCaixaCcc);
    EXPECT_EQ(banks->CCC->AsString(), kCaixaIban);
    EXPECT_EQ(banks->Swift->AsString(), QStringLiteral("CAIXESBBXXX"));
    EXPECT_TRUE(confirmations.isEmpty());
    // An IBAN typed in its printed form is stored in the electronic one and
    // shown by four.
    banks->CCC->setText(QStringLiteral("es91 2100 0418 4502 0005 1332 "));
    EXPECT_EQ(banks->CCC->AsString(), kCaixaIban);
    EXPECT_EQ(banks->CCC->DisplayText(), QStringLiteral("ES91 2100 0418 4502 0005 1332"));
    // A Spanish IBAN of a bank not in BancosBIC keeps the BIC typed; a wrong one asks.
    banks->Swift->setAsString(QStringLiteral("BBVAESMMXXX"));
    banks->CCC->setText(QStringLiteral("ES40 0182 2370 4600 1122 3344"));
    EXPECT_EQ(banks->CCC->AsString(), QStringLiteral("ES4001822370460011223344"));
    // No BIC row exists for entity 0182, so the lookup finds nothing and must not empty the field
    // or put back the value of the first account.
    EXPECT_EQ(banks->Swift->AsString(), QStringLiteral("BBVAESMMXXX"));
    EXPECT_TRUE(confirmations.isEmpty());
    // The answer is still yes, so the incorrect value is stored exactly as typed after one
    // question.
    banks->CCC->setText(QStringLiteral("12345"));
    EXPECT_EQ(banks->CCC->AsString(), QStringLiteral("12345"));
    EXPECT_EQ(confirmations, QStringList {QStringLiteral("IBAN: Valor Incorrecto")});
    // Cancel keeps the value typed before.
    confirmations.clear();
    confirmAnswer = false;
    EXPECT_THROW(banks->CCC->setText(QStringLiteral("XX")), dataset::Abort);
    EXPECT_EQ(banks->CCC->AsString(), QStringLiteral("12345"));
    confirmAnswer = true;

    // The ledger account is expanded; a code that is no sub-account asks.
    confirmations.clear();
    // The dot stands for the zeros needed to reach eight digits: 572 + 0000 + 3 gives 57200003.
    // Without a dot, 572 is not expanded and raises the question.
    banks->CuentaContable->setText(QStringLiteral("572.3"));
    EXPECT_EQ(banks->CuentaContable->AsString(), QStringLiteral("57200003"));
    banks->CuentaContable->setText(QStringLiteral("572"));
    EXPECT_EQ(banks->CuentaContable->AsString(), QStringLiteral("572"));
    banks->CuentaContable->setText(QStringLiteral("  "));
    EXPECT_TRUE(banks->CuentaContable->AsString().isEmpty());
    // The single text comes from 572; neither the expanded account nor the blank one asked
    // anything.
    EXPECT_EQ(confirmations, QStringList {QStringLiteral("Cuenta Contable: Valor Incorrecto")});

    // A Spanish tax identifier is checked and normalised.
    confirmations.clear();
    banks->NIF->setText(QStringLiteral("b-12345674"));
    EXPECT_EQ(banks->NIF->AsString(), QStringLiteral("B12345674"));
    EXPECT_TRUE(confirmations.isEmpty());
    // The letter that belongs to 12345678 is Z, so A fails the check although the format is right.
    banks->NIF->setText(QStringLiteral("12345678A"));
    EXPECT_EQ(confirmations, QStringList {QStringLiteral("NIF: Valor Incorrecto")});
    banks->Cancel();
}

TEST_F(BankCardTest, ABankWithoutANameAsksBeforeItIsSaved)
{
    banks->OpenAndAppend();
    banks->Codigo->setAsString(QStringLiteral("B2"));
    confirmAnswer = false;
    EXPECT_THROW(banks->Post(), dataset::Abort);
    EXPECT_EQ(confirmations, QStringList {QStringLiteral("Nombre: Esta sin rellenar")});
    confirmAnswer = true;
    // The refused Post leaves the record in insertion with its values, so the second attempt saves
    // the same bank once the answer is yes.
    banks->Post();
    EXPECT_TRUE(banks->SelectByPK(QStringLiteral("B2")));
}

} // namespace
} // namespace talvo
