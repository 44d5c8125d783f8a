#include "framework/data/fwRegist.h"

#include "framework/data/fwSession.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using talvo::TfwApplicationRegistry;

namespace {

const QString kKey = QStringLiteral("\\Software\\TALVO\\TALVOSQL\\DB_TALVO");

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("registry.ini")));
    }
    void TearDown() override { TfwApplicationRegistry::SetStorageFile(QString()); }

    QTemporaryDir m_dir;
};

// A window stand-in with the members the position helpers use.
struct FakeWindow {
    QRect bounds {5, 6, 400, 300};
    bool maximized = false;
    bool minimized = false;
    QRect geometry() const { return bounds; }
    void setGeometry(const QRect &r) { bounds = r; }
    bool isMaximized() const { return maximized; }
    bool isMinimized() const { return minimized; }
};

TEST_F(RegistryTest, ValuesOfEveryKindSurviveANewObject)
{
    QByteArray binary;
    for (int i = 0; i < 255; ++i)
        binary.append(char(i));
    {
        TfwApplicationRegistry reg(kKey);
        reg.WriteString(QStringLiteral("ServerName"), QStringLiteral("servidor,1433 ñ"));
        reg.WriteString(QStringLiteral("Vacío"), QString());
        reg.WriteInteger(QStringLiteral("UltimaEmpresa"), -42);
        reg.WriteBinary(QStringLiteral("InitialKey"), binary);
        reg.WriteBinary(QStringLiteral("Raw"), "\x00\x01\xff", 3);
    }
    TfwApplicationRegistry reg(kKey);
    EXPECT_EQ(reg.ReadString(QStringLiteral("ServerName"), QStringLiteral("x")), QStringLiteral("servidor,1433 ñ"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Vacío"), QStringLiteral("x")), QString());
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("UltimaEmpresa"), 0), -42);
    EXPECT_EQ(reg.ReadBinaryAsString(QStringLiteral("InitialKey")), binary);
    EXPECT_EQ(reg.ReadBinaryAsString(QStringLiteral("Raw")), QByteArray("\x00\x01\xff", 3));
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("InitialKey")));
}

TEST_F(RegistryTest, MissingOrMistypedValuesGiveTheDefault)
{
    TfwApplicationRegistry reg(kKey);
    reg.WriteString(QStringLiteral("Texto"), QStringLiteral("abc"));
    reg.WriteBinary(QStringLiteral("Bin"), QByteArray("xyz"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Nada"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Nada"), 7), 7);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Texto"), 7), 7);
    EXPECT_TRUE(reg.ReadBinaryAsString(QStringLiteral("Nada")).isEmpty());
    EXPECT_TRUE(reg.ReadBinaryAsString(QStringLiteral("Texto")).isEmpty()); // not binary
    EXPECT_EQ(reg.ReadString(QStringLiteral("Bin"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_FALSE(reg.ValueExists(QString()));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Nada")));
}

TEST_F(RegistryTest, BinaryFromTextKeepsAtMost255Bytes)
{
    TfwApplicationRegistry reg(kKey);
    const QByteArray text(300, 'k');
    reg.WriteStringAsBinary(QStringLiteral("Clave"), text);
    EXPECT_EQ(reg.ReadBinaryAsString(QStringLiteral("Clave")), text.left(255));
    reg.WriteStringAsBinary(QStringLiteral("Corta"), QByteArray("abc"));
    EXPECT_EQ(reg.ReadBinaryAsString(QStringLiteral("Corta")), QByteArray("abc"));
}

TEST_F(RegistryTest, KeysAreSeparate)
{
    TfwApplicationRegistry a(kKey);
    TfwApplicationRegistry b(kKey + QStringLiteral("\\MonitorSQL"));
    a.WriteString(QStringLiteral("Position"), QStringLiteral("1 2 3 4"));
    EXPECT_FALSE(b.ValueExists(QStringLiteral("Position")));
    // A value name with a path lands in the sub-key, for every operation alike.
    a.WriteInteger(QStringLiteral("MonitorSQL\\Ancho"), 640);
    EXPECT_TRUE(a.ValueExists(QStringLiteral("MonitorSQL\\Ancho")));
    EXPECT_EQ(b.ReadInteger(QStringLiteral("Ancho"), 0), 640);
}

TEST_F(RegistryTest, IntegerInRange)
{
    struct Case {
        const char *name;
        int stored; // INT_MIN: none stored
        int minimum, defaultValue, maximum, expected;
    };
    const Case cases[] = {
        {"outside above", 7, 1, 1, 3, 1},
        {"missing", INT_MIN, 1, 1, 3, 1},
        {"inside", 2, 1, 1, 3, 2},
        {"at maximum", 3, 1, 1, 3, 3},
        {"below", 0, 1, 2, 3, 2},
        {"no limits", 99999, 0, 5, 0, 99999},
        {"no limits negative", -5, 0, 5, 0, -5},
        {"only maximum", -1, 0, 4, 10, 4},
    };
    TfwApplicationRegistry reg(kKey);
    for (const Case &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        if (c.stored != INT_MIN)
            reg.WriteInteger(name, c.stored);
        EXPECT_EQ(reg.ReadIntegerInRange(name, c.minimum, c.defaultValue, c.maximum), c.expected) << c.name;
    }
}

TEST_F(RegistryTest, WindowPositions)
{
    TfwApplicationRegistry reg(kKey + QStringLiteral("\\MonitorSQL"));
    FakeWindow w;
    EXPECT_FALSE(reg.RestorePosition(&w));
    EXPECT_EQ(w.bounds, QRect(5, 6, 400, 300));

    w.bounds = QRect(10, 20, 640, 480);
    reg.SavePosition(&w);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Position"), QString()), QStringLiteral("10 20 640 480"));

    // Maximised or minimised windows keep the last normal position.
    w.bounds = QRect(0, 0, 1900, 1000);
    w.maximized = true;
    reg.SavePosition(&w);
    w.maximized = false;
    w.minimized = true;
    reg.SavePosition(&w);

    FakeWindow other;
    EXPECT_TRUE(reg.RestorePosition(&other));
    EXPECT_EQ(other.bounds, QRect(10, 20, 640, 480));
}

TEST_F(RegistryTest, DefaultDatabasePasswordIsAnInstallationSetting)
{
    const QString installation = QStringLiteral("\\Software\\TALVO\\TALVOSQL");
    EXPECT_EQ(talvo::InstallationDefaultDBPassword(installation), QString());
    TfwApplicationRegistry(installation).WriteString(QStringLiteral("DefaultDBPassword"), QStringLiteral("clave"));
    EXPECT_EQ(talvo::InstallationDefaultDBPassword(installation), QStringLiteral("clave"));
}

TEST(BoundsText, ReadsBack)
{
    struct Case {
        const char *text;
        QRect expected;
    };
    const Case cases[] = {
        {"10 20 300 40", QRect(10, 20, 300, 60)},
        {"10 20 300 51", QRect(10, 20, 300, 51)},
        {"10 20 300", QRect(10, 20, 300, 60)},
        {"10", QRect(10, 0, 10, 10)},
        {"-5 -7 5 5", QRect(0, 0, 10, 60)},
        {"abc 3 200 200", QRect(0, 3, 200, 200)},
        {"", QRect(0, 0, 10, 10)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TfwApplicationRegistry::BoundsFromText(QString::fromLatin1(c.text)), c.expected) << c.text;
    EXPECT_EQ(TfwApplicationRegistry::BoundsText(QRect(-3, 4, 100, 200)), QStringLiteral("0 4 100 200"));
}

} // namespace
