// The texts of the About window and the system-information dialog.
#include "framework/data/fwDB.h"
#include "shell/core/SystemInfo.h"
#include "tests/framework/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

class SystemInfoTest : public test::DataConnectionTest<SystemInfoTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sysinfo")); }
};

TEST_F(SystemInfoTest, ServerVersionThroughTheDialect)
{
    EXPECT_TRUE(GetSqlServerVersion(m_conn.get()).contains(QStringLiteral("PostgreSQL")));
}

TEST_F(SystemInfoTest, AboutTexts)
{
    EXPECT_EQ(AboutCaption(QStringLiteral("TALVO sql")), QStringLiteral("Acerca de TALVO sql"));
    EXPECT_EQ(
        AboutNameText(QStringLiteral("TALVO sql")), QStringLiteral("TALVO sql - Gestión Empresarial y Financiera"));
    EXPECT_EQ(AboutDatabaseVersionText(QStringLiteral("TALVO")), QStringLiteral("Versión Base Datos (TALVO): 31.0"));
    EXPECT_TRUE(AboutProgramVersionText().startsWith(QStringLiteral("Versión Aplicación: ")));
    EXPECT_TRUE(ClientLibraryVersionText().startsWith(QStringLiteral("Qt ")));
}

} // namespace
