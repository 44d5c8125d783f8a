// What a new invoice or bill of an account proposes, on PostgreSQL: the
// account's last invoice of the book (latest year, then number, first VAT
// line) or the company's defaults, and the type and bank of its last bill.
#include <gtest/gtest.h>

#include "accounting/kvLDGUltimosDatos.h"
#include "framework/data/fwDB.h"
#include "shell/core/CompanyParameters.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/TaxBookBuilders.h"
#include "tests/support/TreasuryBuilders.h"

namespace talvo {
namespace {

class LastDataLookupTest : public test::LedgerTest<LastDataLookupTest> {
protected:
    // Runs once for the suite, so its tests share one database and SetUp has to empty the tables
    // between them.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tax_lastdata")); }

    void SetUp() override
    {
        test::LedgerTest<LastDataLookupTest>::SetUp();
        // A row left by an earlier test could be taken as the last invoice or bill of the account.
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; DELETE FROM Efectos"));
        test::FxMasterCompany company;
        company.id = 1;
        test::writeCompany(*s_db, company);
        // Has to follow writeCompany, because the settings loaded here supply the defaults that
        // the tests compare with.
        ReloadCompanySettings(m_conn.get());
    }
    void TearDown() override
    {
        // The settings are not part of the fixture object, so they are dropped here and do not
        // reach the next test.
        ClearCompanySettings();
        test::LedgerTest<LastDataLookupTest>::TearDown();
    }
    // Writes two VAT lines, the given rate at `line` and 4% at `line` + 10000. A lookup that took
    // the last line instead of the first would answer 4.
    void writeInvoice(int year, int number, int kind, const char *rate, int line = 10000)
    {
        test::FxVatInvoice invoice;
        invoice.year = year;
        invoice.number = number;
        invoice.kind = kind;
        invoice.date = invoice.issued = QDate(year, 3, 1);
        invoice.lines = {{.line = line, .vatRate = QString::fromLatin1(rate)},
            {.line = line + 10000, .vatRate = QStringLiteral("4")}};
        test::writeVatInvoice(*s_db, invoice);
    }
};

TEST_F(LastDataLookupTest, TheLatestYearThenNumberAndItsFirstLine)
{
    // Neither the highest number (9, in 2026) nor the invoice written last (2027/1) may win. The
    // year decides first, then the number, which leaves 2027/2 with kind 4 and 21%.
    writeInvoice(2026, 9, 1, "10");
    writeInvoice(2027, 2, 4, "21");
    writeInvoice(2027, 1, 3, "5");
    TkvBuscarDatosUltimaFactura find(nullptr, m_conn.get(), 1);
    const TLastInvoiceData last = find.Find(QStringLiteral("40000001"), false);
    EXPECT_TRUE(last.Found);
    EXPECT_EQ(last.Tipo, 4);
    EXPECT_EQ(last.PorcIVA.toString(2), QStringLiteral("21.00"));
    EXPECT_EQ(last.PorcDeducible.toString(2), QStringLiteral("100.00"));

    // The flag picks the other book, where the account has no invoice. The VAT rate then comes
    // from the company and the rest stays empty.
    const TLastInvoiceData none = find.Find(QStringLiteral("40000001"), true);
    EXPECT_FALSE(none.Found);
    EXPECT_EQ(none.PorcIVA, kvRegistroEmpresaActiva().ContableRepercutidoPorcIVA);
    EXPECT_EQ(none.IRPFPorc.raw(), 0);
    EXPECT_TRUE(none.DescripcionOperacion.isEmpty());
}

// The last invoice of the account has no VAT lines: no VAT is proposed,
// not the company's default.
TEST_F(LastDataLookupTest, AnInvoiceWithoutVatLinesProposesNoVat)
{
    // An earlier invoice with 10% shows that the lookup does not fall back to it when the last one
    // has no lines.
    writeInvoice(2026, 1, 1, "10");
    test::FxVatInvoice bare;
    bare.year = 2026;
    bare.number = 2;
    bare.date = bare.issued = QDate(2026, 4, 1);
    // Leaves a header alone, whatever lines the builder starts with.
    bare.lines.clear();
    test::writeVatInvoice(*s_db, bare);
    // With a company default of 0, the zero expected below would prove nothing.
    ASSERT_NE(kvRegistroEmpresaActiva().ContableSoportadoPorcIVA.raw(), 0);
    TkvBuscarDatosUltimaFactura find(nullptr, m_conn.get(), 1);
    const TLastInvoiceData last = find.Find(QStringLiteral("40000001"), false);
    EXPECT_TRUE(last.Found);
    EXPECT_EQ(last.PorcIVA.raw(), 0);
    EXPECT_EQ(last.PorcRE.raw(), 0);
    EXPECT_EQ(last.PorcDeducible.toString(2), QStringLiteral("100.00"));
}

TEST_F(LastDataLookupTest, TheBillWithTheHighestNumber)
{
    // The highest number, 30, is written in the middle, so neither the first nor the last bill
    // written can pass for it.
    const struct {
        int number;
        const char *type, *bank;
    } bills[] = {{12, "R", "B1"}, {30, "P", "B2"}, {20, "L", "B3"}};
    for (const auto &b : bills) {
        test::FxBill bill;
        bill.number = b.number;
        bill.account = QStringLiteral("40000001");
        bill.billType = QString::fromLatin1(b.type);
        bill.bank = QString::fromLatin1(b.bank);
        test::writeBill(*s_db, bill);
    }
    TkvBuscarDatosUltimoEfecto find(nullptr, m_conn.get(), 1);
    const TLastBillData last = find.Find(QStringLiteral("40000001"));
    EXPECT_EQ(last.TipoEfecto, QStringLiteral("P"));
    EXPECT_EQ(last.Banco, QStringLiteral("B2"));
    // An account without bills gives an empty type, not an error.
    EXPECT_TRUE(find.Find(QStringLiteral("43000009")).TipoEfecto.isEmpty());
}

} // namespace
} // namespace talvo
