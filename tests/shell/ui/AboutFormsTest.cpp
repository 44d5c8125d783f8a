// The About window and the system-information dialog, offscreen.
#include <QApplication>
#include <QPushButton>

#include "framework/data/fwDB.h"
#include "framework/util/fwWorkStation.h"
#include "shell/ui/TfwSystemInfoForm.h"
#include "shell/ui/TfwfrmAbout.h"
#include "tests/framework/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Builds the two dialogs against a test database and reads their texts through accessors, without
// showing a window. The database is opened once for the suite and supplies the session whose
// values the last test copies to aim at a database that does not exist.
class AboutFormsTest : public test::DataConnectionTest<AboutFormsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("aboutforms")); }
};

TEST_F(AboutFormsTest, AboutTextsAndSystemInfoButton)
{
    TfwfrmAbout about;
    about.Fill(QStringLiteral("TALVO sql"), QStringLiteral("EMPRESA"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Acerca de TALVO sql"));
    EXPECT_EQ(about.NameText(), QStringLiteral("TALVO sql - Gestión Empresarial y Financiera"));
    // Only the label is compared, so a new program version does not break the test.
    EXPECT_TRUE(about.ProgramVersionText().startsWith(QStringLiteral("Versión Aplicación: ")));
    EXPECT_EQ(about.DatabaseVersionText(), QStringLiteral("Versión Base Datos (EMPRESA): 31.0"));
    int shown = 0;
    about.SetSystemInfoCallback([&] { ++shown; });
    ASSERT_EQ(about.SystemInfoButton()->text(), QStringLiteral("Info. Sistema"));
    // click() calls the connected slots before it returns, so the counter can be read on the next
    // line without an event loop.
    about.SystemInfoButton()->click();
    EXPECT_EQ(shown, 1);
}

TEST_F(AboutFormsTest, SystemInfoShowsVersions)
{
    TfwSystemInfoForm info;
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Información del Sistema"));
    EXPECT_TRUE(info.ClientVersionText().contains(QStringLiteral("libpq "))) << info.ClientVersionText().toStdString();
    EXPECT_TRUE(info.ServerVersionText().contains(QStringLiteral("PostgreSQL")));
    // The expected value follows the session the test runs in, so it holds locally and remotely.
    // The leading space is part of the text.
    EXPECT_EQ(
        info.RemoteSessionValue(), TWorkStationInfo::IsRemoteSession() ? QStringLiteral(" Sí") : QStringLiteral(" No"));
}

// A server that cannot be reached still opens the dialog, with the error
// where the version would be.
TEST_F(AboutFormsTest, SystemInfoShowsTheConnectionError)
{
    // Only the database name changes. Server and login stay valid, so the error concerns the
    // database, and PostgreSQL names it in the message.
    TfwSessionValues values = Session().Values();
    values.DBName = QStringLiteral("no_existe_about");
    TfwConnection missing(values);
    TfwSystemInfoForm info(nullptr, &missing);
    EXPECT_TRUE(info.ServerVersionText().contains(QStringLiteral("no_existe_about")))
        << info.ServerVersionText().toStdString();
    // The client version must still be filled in when the connection fails.
    EXPECT_FALSE(info.ClientVersionText().isEmpty());
}

} // namespace
