// The replacement of a fiscal name where the company uses a tax identifier,
// on PostgreSQL: the four tables in order, the invoices it leaves alone, a
// quote in the name, and the report.
#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "shell/core/CompanyParameters.h"
#include "tax/kvLDG590Rules.h"
#include "tests/accounting/LedgerTestSupport.h"
#include "tests/support/LedgerBuildersChecks.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TaxBookBuilders.h"

namespace talvo {
namespace {

// Every test starts with 2025 in state 1, the closed year, and 2026 left in the default state of
// the builder, so the year of an invoice decides whether it may be renamed.
class FiscalNameRenameTest : public test::LedgerTest<FiscalNameRenameTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tax_rename")); }

    void SetUp() override
    {
        test::LedgerTest<FiscalNameRenameTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; DELETE FROM LDGEjercicios; "
                                  "DELETE FROM LDGCuentas; DELETE FROM Clientes; DELETE FROM Proveedores"));
        test::FxMasterCompany company;
        company.id = 1;
        test::writeCompany(*s_db, company);
        // Loads the settings of the company just written; `TearDown` clears them again, as they
        // are not held by the fixture.
        ReloadCompanySettings(m_conn.get());
        test::writeFiscalYear(*s_db, {.company = 1, .year = 2025, .state = 1});
        test::writeFiscalYear(*s_db, {.company = 1, .year = 2026});
    }
    void TearDown() override
    {
        ClearCompanySettings();
        test::LedgerTest<FiscalNameRenameTest>::TearDown();
    }
    // Writes a received invoice under the name Viejo, dated 1 May of its year. Only the year, the
    // number and the SII state vary, since these are what the cases compare.
    void writeInvoice(int year, int number, int siiState)
    {
        test::FxVatInvoice invoice;
        invoice.year = year;
        invoice.number = number;
        invoice.date = invoice.issued = QDate(year, 5, 1);
        invoice.name = QStringLiteral("Viejo");
        invoice.siiState = siiState;
        test::writeVatInvoice(*s_db, invoice);
    }
    // Year, number and name of each invoice in a fixed order, so one comparison shows both the
    // renamed ones and those left alone.
    QStringList invoiceNames()
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT Ejercicio, Numero, Nombre FROM LDGFacturasCab ORDER BY Ejercicio, Numero"));
    }
};

TEST_F(FiscalNameRenameTest, EveryTableOfTheIdentifierInOrderButClosedOrRegisteredInvoices)
{
    test::FxMasterCustomer customer;
    customer.code = 1;
    test::writeCustomer(*s_db, customer);
    s_db->exec(QStringLiteral("UPDATE Clientes SET NIF = 'B12345674'"));
    test::writeAccount(*s_db, 1, QStringLiteral("40000001"), QStringLiteral("Viejo"));
    s_db->exec(QStringLiteral("UPDATE LDGCuentas SET NIF = 'B12345674'"));
    // Invoice 1 is in the closed year and invoice 3 has SII state 3, so both keep their name.
    // Invoices 2 and 4 change: state 2 does not hold a rename back.
    writeInvoice(2025, 1, 0);
    writeInvoice(2026, 2, 0);
    writeInvoice(2026, 3, 3);
    writeInvoice(2026, 4, 2);
    // The apostrophe would end an SQL text early if the name were pasted into the statement as it
    // is, so reading it back whole checks that too.
    const QString name = QStringLiteral("O'Brien & Hijos, S.L.");
    // One line for each table where something changed, each ending in a line break. No supplier
    // was written, so Proveedores is missing from the report.
    EXPECT_EQ(RenameFiscalName(*m_conn, 1, QStringLiteral("B12345674"), name),
        QStringLiteral("· Actualizado en Clientes\r\n· Actualizado en Plan Contable\r\n"
                       "· Actualizado en Libro de Facturas\r\n"));
    EXPECT_EQ(value(QStringLiteral("SELECT NombreFiscal FROM Clientes")).toString(), name);
    EXPECT_EQ(value(QStringLiteral("SELECT Titulo FROM LDGCuentas")).toString(), name);
    EXPECT_EQ(invoiceNames(),
        QStringList({QStringLiteral("2025|1|Viejo"), QStringLiteral("2026|2|") + name, QStringLiteral("2026|3|Viejo"),
            QStringLiteral("2026|4|") + name}));
}

// With no match the report is empty, which is how a caller can tell that nothing was changed.
TEST_F(FiscalNameRenameTest, NothingUnderAnotherIdentifier)
{
    writeInvoice(2026, 2, 0);
    EXPECT_EQ(RenameFiscalName(*m_conn, 1, QStringLiteral("A00000000"), QStringLiteral("Nuevo")), QString());
    EXPECT_EQ(invoiceNames(), QStringList {QStringLiteral("2026|2|Viejo")});
}

// An empty text means the kind is accepted; a refusal is the message to show.
TEST(TaxIdKindTest, OnlySpanishAndIntraCommunityIdentifiers)
{
    for (int kind : {0, 1, 2})
        EXPECT_TRUE(TaxIdKindRefusal(kind).isEmpty()) << kind;
    EXPECT_EQ(TaxIdKindRefusal(3),
        QStringLiteral("Solo es posible verificar un NIF del estado Español o un NIF Intracomunitario"));
}

} // namespace
} // namespace talvo
