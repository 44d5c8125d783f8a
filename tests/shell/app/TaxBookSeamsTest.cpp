// The program's start fills the seams the tax books serve: the ledger
// writer's intra-community twin, the portfolio's cash-basis VAT and the entry
// editor's invoice card and the cards' tax-identifier check.
#include "accounting/LedgerInvoiceCard.h"
#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "masterdata/TaxIdVerification.h"
#include "shell/app/Registrations.h"
#include "tax/kvLDGClonarIntracomunitario.h"
#include "tax/kvLDGIVACaja.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"
#include "treasury/CashBasisVat.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

TEST(TaxBookSeams, TheProgramInstallsTheTaxBooksImplementations)
{
    RegisterProgramParts();
    test::TestDatabase db(QStringLiteral("shelltaxseams"));
    const test::SessionGuard guard;
    test::PointSessionAt(db);
    TfwConnection connection;
    connection.Open();
    const std::unique_ptr<TkvClonarIntracomunitario> cloner = CreateIntraCommunityCloner(connection);
    EXPECT_NE(dynamic_cast<TkvLDGClonarIntracomunitario *>(cloner.get()), nullptr);
    const std::unique_ptr<TCashBasisVatRegistrar> registrar = CreateCashBasisVatRegistrar(connection, SessionContext());
    EXPECT_NE(dynamic_cast<TkvLDGRegistrarMovimientoIVACaja *>(registrar.get()), nullptr);
    EXPECT_TRUE(HasEntryLineInvoiceEditor());
    EXPECT_TRUE(HasTaxIdVerifier());
    EXPECT_TRUE(HasSIIRecordCanceller());
}

} // namespace
