// The bill card's rules that need no screen: a Spanish account code typed as
// a bank account, its bank's BIC, the amount and situation refusals and the
// card's settlement date.
#include <gtest/gtest.h>

#include <QDateTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/BillCardRules.h"
#include "treasury/dmEfectos.h"

namespace talvo {
namespace {

TEST(BillCardRules, TwentyDigitsOfAValidSpanishCodeBecomeItsIban)
{
    const struct {
        const char *typed;
        const char *stored;
    } cases[] = {
        {"21000418450200051332", "ES9121000418450200051332"},
        {" 21000418450200051332 ", "ES9121000418450200051332"},
        {"21000418450200051333", "21000418450200051333"}, // check digits do not match
        {"2100041845020005133", "2100041845020005133"}, // 19 digits
        {"ES9121000418450200051332", "ES9121000418450200051332"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(BillBankAccountText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored));
    }
}

TEST(BillCardRules, AmountAndSituationRefusals)
{
    const QString negative = QStringLiteral("El campo situación debe ser Abono si el importe es negativo");
    const QString credit = QStringLiteral("El Importe debe ser negativo si la situación es Abono");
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

class BillCardRulesDbTest : public test::DataConnectionTest<BillCardRulesDbTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_bill_card_rules")); }
    void SetUp() override
    {
        test::DataConnectionTest<BillCardRulesDbTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM Efectos; DELETE FROM BancosBIC"));
        test::writeCompany(*s_db, {});
        ReloadCompanySettings(m_conn.get());
        CurrentCompany = 1;
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::DataConnectionTest<BillCardRulesDbTest>::TearDown();
    }
};

TEST_F(BillCardRulesDbTest, BicComesFromTheSpanishBankEntity)
{
    test::writeBankBic(*s_db, QStringLiteral("CAIXESBBXXX"), QStringLiteral("2100"), QStringLiteral("CaixaBank"));
    test::writeBankBic(*s_db, QStringLiteral("BSCHESMMXXX"), QStringLiteral("0049"), QStringLiteral("Santander"));
    const struct {
        const char *iban;
        const char *bic;
    } cases[] = {
        {"ES9121000418450200051332", "CAIXESBBXXX"},
        {"ES6000491500051234567892", "BSCHESMMXXX"},
        {"ES1000810000000000000000", ""}, // entity not in the table
        {"DE89370400440532013000", ""}, // not Spanish
        {"ES12", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.iban);
        EXPECT_EQ(BicOfSpanishIban(m_conn.get(), QString::fromLatin1(c.iban)), QString::fromLatin1(c.bic));
    }
}

// The card dates a settlement with the day only; an unsettled bill keeps none.
TEST_F(BillCardRulesDbTest, SettlementDateFollowsCancelado)
{
    test::writeBill(*s_db, {.number = 1, .cancelled = 1, .cancelledOn = QDate(2026, 5, 1)});
    test::writeBill(*s_db, {.number = 2});
    auto *bills = create<TdcEfectos>();

    ASSERT_TRUE(bills->SelectByPK(2));
    bills->Edit();
    bills->Cancelado->setAsInteger(1);
    ApplyCardSettlementDate(*bills);
    EXPECT_EQ(bills->FechaCancel->AsDateTime(), QDateTime(QDate::currentDate(), QTime()));
    bills->Cancel();

    ASSERT_TRUE(bills->SelectByPK(1));
    bills->Edit();
    ApplyCardSettlementDate(*bills);
    EXPECT_EQ(bills->FechaCancel->AsDateTime().date(), QDate(2026, 5, 1)) << "a set date stays";
    bills->Cancelado->setAsInteger(0);
    ApplyCardSettlementDate(*bills);
    EXPECT_TRUE(bills->FechaCancel->IsNull());
    bills->Cancel();
}

} // namespace
} // namespace talvo
