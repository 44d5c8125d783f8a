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
    // Only the product name is checked, because the rest of the text depends on the server the
    // tests run against.
    EXPECT_TRUE(GetSqlServerVersion(m_conn.get()).contains(QStringLiteral("PostgreSQL")));
}

TEST_F(SystemInfoTest, AboutTexts)
{
    EXPECT_EQ(AboutCaption(QStringLiteral("TALVO sql")), QStringLiteral("Acerca de TALVO sql"));
    EXPECT_EQ(
        AboutNameText(QStringLiteral("TALVO sql")), QStringLiteral("TALVO sql - Gestión Empresarial y Financiera"));
    EXPECT_EQ(AboutDatabaseVersionText(QStringLiteral("TALVO")), QStringLiteral("Versión Base Datos (TALVO): 31.0"));
    // The number that follows changes with the build, so only the fixed beginning is compared.
    EXPECT_TRUE(AboutProgramVersionText().startsWith(QStringLiteral("Versión Aplicación: ")));
    EXPECT_TRUE(ClientLibraryVersionText().startsWith(QStringLiteral("Qt ")));
    EXPECT_TRUE(ClientLibraryVersionText().contains(QStringLiteral(", libpq ")));
}

// From 10 on the number is major x 10000 + minor: 150018 gives 15 and 18. Below 100000 it holds
// three parts: 90605 gives 9, 06 and 05, shown as 9.6.5.
TEST_F(SystemInfoTest, PostgreSqlClientVersionNumbers)
{
    const struct {
        int number;
        const char *text;
    } cases[] = {{150018, "15.18"}, {100000, "10.0"}, {160002, "16.2"}, {90605, "9.6.5"}, {90124, "9.1.24"}};
    for (const auto &c : cases)
        EXPECT_EQ(PostgreSqlClientVersion(c.number), QString::fromLatin1(c.text)) << c.number;
}

// The server's version on a closed connection opens and closes it; a database
// that cannot be reached gives the error's text instead.
TEST_F(SystemInfoTest, ServerVersionOrErrorText)
{
    TfwConnection closed;
    EXPECT_TRUE(ServerVersionOrError(closed).contains(QStringLiteral("PostgreSQL")));
    EXPECT_FALSE(closed.Connected());
    EXPECT_TRUE(ServerVersionOrError(*m_conn).contains(QStringLiteral("PostgreSQL")));
    // A connection that was already open has to stay open; only one opened for the question is
    // closed again.
    EXPECT_TRUE(m_conn->Connected());
    TfwSessionValues values = Session().Values();
    // Only the database name differs from the working session, so the failure is about the
    // database and its text can be expected to name it.
    values.DBName = QStringLiteral("no_existe_sysinfo");
    TfwConnection missing(values);
    const QString text = ServerVersionOrError(missing);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(QStringLiteral("PostgreSQL ")));
    EXPECT_TRUE(text.contains(QStringLiteral("no_existe_sysinfo"))) << text.toStdString();
    EXPECT_FALSE(missing.Connected());
}

} // namespace
