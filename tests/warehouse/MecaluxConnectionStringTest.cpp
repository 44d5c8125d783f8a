#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "framework/util/SecretBox.h"
#include "shell/core/SharedSecretKey.h"
#include "shell/core/WarehouseConnectionString.h"
#include "tests/support/ScopedSettings.h"
#include "warehouse/dmMecaluxConexion.h"

using namespace talvo;
using namespace talvo::warehouse;

namespace {

TEST(MecaluxConnectionString, AdoStringsBecomeFreeTdsOdbcStrings)
{
    const struct {
        const char *ado;
        const char *odbc;
    } cases[] = {
        {"Provider=SQLOLEDB.1;Password=secreto;Persist Security Info=True;User ID=sa;Initial Catalog=MECALUX;"
         "Data Source=SRVALM",
            "DRIVER={FreeTDS};SERVER=SRVALM;PORT=1433;DATABASE=MECALUX;UID=sa;PWD=secreto"},
        // The port after a comma; keys in any case, blanks around them.
        {"data source = 10.0.0.5,1500 ; initial catalog=WMS;user id=talvo;pwd=x",
            "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1500;DATABASE=WMS;UID=talvo;PWD=x"},
        // A named instance leaves the port to the server.
        {"Data Source=SRV\\SQLEXPRESS;Initial Catalog=WMS;User ID=u;Password=p",
            "DRIVER={FreeTDS};SERVER=SRV\\SQLEXPRESS;DATABASE=WMS;UID=u;PWD=p"},
        // A quoted password holding ";" and "}" goes in braces, "}" doubled.
        {"Server=tcp:wms.local,1433;Database=WMS;UID=u;Password=\"a;b}c\"",
            "DRIVER={FreeTDS};SERVER=wms.local;PORT=1433;DATABASE=WMS;UID=u;PWD={a;b}}c}"},
        {"Data Source=S;User ID=u;Password='it''s=ok'", "DRIVER={FreeTDS};SERVER=S;PORT=1433;UID=u;PWD={it's=ok}"},
        {"Data Source=S;Password=' p '", "DRIVER={FreeTDS};SERVER=S;PORT=1433;PWD={ p }"},
        // Parts the driver has no use for are left out.
        {"Provider=SQLNCLI11;Data Source=S;Integrated Security=SSPI;;", "DRIVER={FreeTDS};SERVER=S;PORT=1433"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OdbcConnectionString(QString::fromUtf8(c.ado)), QString::fromUtf8(c.odbc)) << c.ado;
}

TEST(MecaluxConnectionString, AStringWithoutServerIsRefused)
{
    for (const char *ado : {"", "Initial Catalog=WMS;User ID=u", "Data Source=;Password=p"}) {
        try {
            OdbcConnectionString(QString::fromUtf8(ado));
            ADD_FAILURE() << ado;
        } catch (const TmxError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("servidor"))) << e.message().toStdString();
        }
    }
}

// The password part is stored sealed, shown masked and typed over its mask
// without losing it; a clear one stored by an older program still works.
TEST(MecaluxConnectionString, ThePasswordIsSealedMaskedAndOpenedForTheDriver)
{
    QTemporaryDir dir;
    const test::ScopedSettingsFolder settings(dir.path());
    QSettings().setValue(QLatin1String(SharedSecretKeySetting), QString::fromLatin1(NewSecretKey().toBase64()));
    const QString clear = QStringLiteral("Data Source=SRV,1433;Initial Catalog=WMS;User ID=sa;Password=\"cl;ave\"");

    const QString sealed = SealWarehousePassword(clear, SharedSecretKey());
    EXPECT_TRUE(sealed.contains(QStringLiteral("Password=enc1:"))) << sealed.toStdString();
    EXPECT_FALSE(sealed.contains(QStringLiteral("cl;ave")));
    EXPECT_TRUE(sealed.startsWith(QStringLiteral("Data Source=SRV,1433;Initial Catalog=WMS;User ID=sa;")));
    // Sealing again changes nothing.
    EXPECT_EQ(SealWarehousePassword(sealed, SharedSecretKey()), sealed);
    const QString odbc = QStringLiteral("DRIVER={FreeTDS};SERVER=SRV;PORT=1433;DATABASE=WMS;UID=sa;PWD={cl;ave}");
    EXPECT_EQ(OdbcConnectionString(sealed), odbc);
    EXPECT_EQ(OdbcConnectionString(clear), odbc);

    const QString masked = MaskWarehousePassword(sealed);
    EXPECT_EQ(masked, QStringLiteral("Data Source=SRV,1433;Initial Catalog=WMS;User ID=sa;Password=********"));
    EXPECT_EQ(MaskWarehousePassword(clear), masked);
    // The user changes the server and leaves the mask: the password stays.
    const QString edited = UnmaskWarehousePassword(
        QStringLiteral("Data Source=OTRO;Initial Catalog=WMS;User ID=sa;Password=********"), sealed);
    EXPECT_EQ(OdbcConnectionString(edited),
        QStringLiteral("DRIVER={FreeTDS};SERVER=OTRO;PORT=1433;DATABASE=WMS;UID=sa;PWD={cl;ave}"));
    // A new password typed replaces it.
    EXPECT_EQ(UnmaskWarehousePassword(QStringLiteral("Data Source=S;Password=nueva"), sealed),
        QStringLiteral("Data Source=S;Password=nueva"));
    // A string without a password is left alone.
    EXPECT_EQ(
        SealWarehousePassword(QStringLiteral("Data Source=S"), SharedSecretKey()), QStringLiteral("Data Source=S"));

    // Another installation's key opens nothing: the driver gets no password.
    QSettings().setValue(QLatin1String(SharedSecretKeySetting), QString::fromLatin1(NewSecretKey().toBase64()));
    EXPECT_EQ(
        OdbcConnectionString(sealed), QStringLiteral("DRIVER={FreeTDS};SERVER=SRV;PORT=1433;DATABASE=WMS;UID=sa"));
}

} // namespace
