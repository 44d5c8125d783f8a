// The shared company builder writes a row the shell's loader reads.
#include <gtest/gtest.h>

#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo {
namespace {

class CompanyBuilderTest : public test::DataConnectionTest<CompanyBuilderTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_company")); }
};

TEST_F(CompanyBuilderTest, ParametersReachTheCompanyRecord)
{
    test::FxMasterCompany company;
    // One value is read as a number and the other as text; the semicolon inside 41;40 must not
    // split it into two parameters.
    company.parameters
        = {QStringLiteral("ContableSubcuentasLong=10"), QStringLiteral("ContableGruposProveedores=41;40")};
    test::writeCompany(*s_db, company);
    ReloadCompanySettings(m_conn.get());
    EXPECT_EQ(kvRegistroEmpresaActiva().ContableSubcuentasLong, 10);
    EXPECT_EQ(kvRegistroEmpresaActiva().ContableGruposProveedores, QStringLiteral("41;40"));
    // The settings are global and would outlive this test, so they are cleared before another one
    // can read them.
    ClearCompanySettings();
}

} // namespace
} // namespace talvo
