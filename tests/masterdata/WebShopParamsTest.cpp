// The web shop's values: the tokens never rest in clear in _ModulesUser, a
// token an older program stored in clear is still read, a changed or
// foreign value reads as empty; the key comes from the system-wide settings
// before the user's, and a first save without one says where it should go;
// the page addresses.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/forms/core/fwUserStore.h"
#include "masterdata/WebShopParams.h"
#include "shell/core/SharedSecretKey.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// The fields are given by position: URL, TokenProductos, TokenClientes, TokenPedidos. The third
// token holds a letter outside ASCII and the fourth a quote, a semicolon and SQL comment marks, so
// a round trip through the table fails if a value is pasted into the SQL text or loses its
// encoding.
const TPrestaShopParams kValues {QStringLiteral("https://tienda.example/admin123/index.php"),
    QStringLiteral("a1b2c3d4e5f60718293a4b5c6d7e8f90"), QStringLiteral("CLI-TOKEN-ñ"), QStringLiteral("pedidos'--;/*")};
// Serves twice: as the VarName of the row and as the name handed to DecipherShopToken. The name
// takes part in the check of the enciphered text, so both uses have to agree or the token reads as
// empty.
const QString kTokenName = QStringLiteral("TokenClientes");

// Gives each test an emptied _ModulesUser, an INI file in a temporary folder as the user's
// settings, and a system-wide settings path moved into that same folder. The helpers plant keys in
// either place and read the table directly with SQL, past the functions under test, so a test can
// tell what was really stored from what ReadWebShopParams makes of it.
class WebShopParamsTest : public test::DataDatabaseTest<WebShopParamsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_webshop")); }
    void SetUp() override
    {
        test::DataDatabaseTest<WebShopParamsTest>::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The whole table is emptied, not just this module's rows, because rowsHolding and
        // storedValues look at whatever a previous test left.
        s_db->exec(QStringLiteral("DELETE FROM _ModulesUser"));
        m_settings = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("TALVOSQL.ini")), QSettings::IniFormat);
        m_session = std::make_unique<sql::SqlSession>(s_db->connection());
        m_session->open();
        // The system-wide settings of this test, as XDG_CONFIG_DIRS would place them.
        m_systemPath = QFileInfo(QFileInfo(SharedSecretSettingsFile()).absolutePath()).absolutePath();
        // QSettings keeps this path for the whole process, so the previous root has to be worked
        // out before this call. SharedSecretSettingsFile answers root/TALVO/TALVOSQL.ini; taking
        // absolutePath twice drops the file name and then the folder, which leaves the root that
        // setPath expects.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_dir.filePath(QStringLiteral("xdg")));
    }
    void TearDown() override
    {
        // Without this, later tests in the same process would look for the system-wide file in a
        // temporary folder that is gone.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_systemPath);
        test::DataDatabaseTest<WebShopParamsTest>::TearDown();
    }
    // What an administrator writes in the system-wide file; an empty key removes the file.
    void setSystemKey(const QByteArray &key)
    {
        const QString file = SharedSecretSettingsFile();
        QFile::remove(file);
        if (key.isEmpty())
            return;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Security]\nWebShopTokenKey=" + key.toBase64() + "\n");
    }
    void setUserKey(const QByteArray &key)
    {
        // Removing the entry differs from storing an empty one: contains() then answers false,
        // which is what the tests about keys not being made look at.
        if (key.isEmpty())
            m_settings->remove(QLatin1String(SharedSecretKeySetting));
        else
            m_settings->setValue(QLatin1String(SharedSecretKeySetting), QString::fromLatin1(key.toBase64()));
        m_settings->sync();
    }
    QString storedValue(const QString &name)
    {
        // A missing row and a NULL value both come back as a null QString. The failure check is an
        // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
        QSqlQuery q(s_db->connection());
        q.prepare(
            QStringLiteral("SELECT V_String FROM _ModulesUser WHERE ID = 'TkvGN071' AND Usr = -1 AND VarName = ?"));
        q.addBindValue(name);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return q.next() ? q.value(0).toString() : QString();
    }
    // Gives each row as "name=value", with NULL shown as empty text. Sorted by name, a full save
    // comes out as TokenClientes, TokenPedidos, TokenProductos, URL, so the address is at index 3.
    QStringList storedValues()
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        q.exec(QStringLiteral("SELECT VarName, COALESCE(V_String, '') FROM _ModulesUser"
                              " WHERE ID = 'TkvGN071' AND Usr = -1 ORDER BY VarName"));
        while (q.next())
            out << q.value(0).toString() + u'=' + q.value(1).toString();
        return out;
    }
    // Searches the values of every module and user, so a clear copy left under another row is
    // found too. The "C" collation on both sides makes it an exact comparison, free of the
    // column's own language rules, and the cast gives the placeholder a type to which a collation
    // can be applied.
    int rowsHolding(const QString &text)
    {
        QSqlQuery q(s_db->connection());
        q.prepare(QStringLiteral(
            "SELECT COUNT(*) FROM _ModulesUser WHERE strpos(V_String COLLATE \"C\", ?::text COLLATE \"C\") > 0"));
        q.addBindValue(text);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        EXPECT_TRUE(q.next());
        return q.value(0).toInt();
    }

    // Declared before m_settings so that it is destroyed after it: the QSettings object may still
    // write its file on destruction, and needs the folder to be there.
    QTemporaryDir m_dir;
    QString m_systemPath;
    std::unique_ptr<QSettings> m_settings;
    std::unique_ptr<sql::SqlSession> m_session;
};

TEST_F(WebShopParamsTest, SavedTokensAreEncipheredAndReadBack)
{
    StoreWebShopParams(m_session.get(), kValues, m_settings.get());

    for (const QString &token : {kValues.TokenProductos, kValues.TokenClientes, kValues.TokenPedidos}) {
        SCOPED_TRACE(token.toStdString());
        EXPECT_EQ(rowsHolding(token), 0);
    }
    const QStringList stored = storedValues();
    // This has to stop the test on failure, because the lines below index the list.
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[3], QStringLiteral("URL=") + kValues.URL); // the address is not a secret
    // section with start 1 keeps everything after the first "=", including any further "=" in the
    // value: "TokenClientes=enc1:..." gives "enc1:...".
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(stored[i].section(u'=', 1).startsWith(QStringLiteral("enc1:"))) << stored[i].toStdString();
    // The key lives in the installation settings, not in the database.
    EXPECT_EQ(SharedSecretKey(m_settings.get()).size(), 32);
    EXPECT_EQ(rowsHolding(QString::fromLatin1(SharedSecretKey(m_settings.get()).toBase64())), 0);

    // The defaults passed are empty, so a value that could not be read or deciphered would show up
    // as a difference instead of being covered by its default.
    EXPECT_EQ(ReadWebShopParams(m_session.get(), {}, m_settings.get()), kValues);
}

TEST_F(WebShopParamsTest, ATokenStoredInClearByAnOlderProgramIsStillRead)
{
    s_db->exec(QStringLiteral("INSERT INTO _ModulesUser (ID, Usr, VarName, V_String) VALUES"
                              " ('TkvGN071', -1, 'URL', 'https://vieja/admin'),"
                              " ('TkvGN071', -1, 'TokenProductos', '0123456789abcdef')"));
    // Only two of the four rows exist. The third default has a text and the fourth is empty, which
    // separates a default being used from a value merely being absent.
    const TPrestaShopParams read = ReadWebShopParams(
        m_session.get(), {QString(), QString(), QStringLiteral("por defecto"), QString()}, m_settings.get());
    EXPECT_EQ(read.URL, QStringLiteral("https://vieja/admin"));
    EXPECT_EQ(read.TokenProductos, QStringLiteral("0123456789abcdef"));
    EXPECT_EQ(read.TokenClientes, QStringLiteral("por defecto")); // missing: the default
    EXPECT_EQ(read.TokenPedidos, QString());

    // Saving again leaves no clear copy behind.
    StoreWebShopParams(m_session.get(), read, m_settings.get());
    EXPECT_EQ(rowsHolding(QStringLiteral("0123456789abcdef")), 0);
    EXPECT_EQ(ReadWebShopParams(m_session.get(), {}, m_settings.get()).TokenProductos, read.TokenProductos);
}

TEST_F(WebShopParamsTest, AValueThatFailsItsCheckReadsAsEmpty)
{
    const QByteArray key(32, 'k');
    QByteArray otherKey = key;
    // Flips the lowest bit of the first byte, turning 'k' (0x6B) into 'j' (0x6A): a single wrong
    // bit in the key is enough for the check to fail.
    otherKey[0] = char(otherKey[0] ^ 1);
    const QString stored = EncipherShopToken(QStringLiteral("TokenClientes"), QStringLiteral("secreto"), key);
    EXPECT_EQ(DecipherShopToken(QStringLiteral("TokenClientes"), stored, key), QStringLiteral("secreto"));
    // Same text enciphered twice differs (a fresh nonce each time).
    EXPECT_NE(EncipherShopToken(QStringLiteral("TokenClientes"), QStringLiteral("secreto"), key), stored);

    QString changed = stored;
    // Swaps one character for one that surely differs, an 'A' for 'B' and anything else for 'A',
    // and keeps the length, so the text is refused for its content and not for its size.
    changed[changed.size() - 3] = changed[changed.size() - 3] == u'A' ? u'B' : u'A';
    const struct {
        const char *what;
        QString name;
        QString value;
        QByteArray key;
    } cases[] = {
        {"another key", QStringLiteral("TokenClientes"), stored, otherKey},
        {"moved to another name", QStringLiteral("TokenPedidos"), stored, key},
        {"changed text", QStringLiteral("TokenClientes"), changed, key},
        {"no key", QStringLiteral("TokenClientes"), stored, QByteArray()},
        {"cut short", QStringLiteral("TokenClientes"), QStringLiteral("enc1:AAAA"), key},
    };
    // Each case spoils one thing and leaves the rest valid. The comparison with QString() takes
    // null and empty text alike.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecipherShopToken(c.name, c.value, c.key), QString());
    }
}

TEST_F(WebShopParamsTest, TheKeyComesFromTheSystemSettingsThenTheUsers)
{
    const QByteArray systemKey(32, 's');
    const QByteArray userKey(32, 'u');
    const struct {
        const char *what;
        QByteArray system;
        QByteArray user;
        bool made; // a key made in the user's settings, with the notice
    } cases[] = {
        {"system only", systemKey, {}, false},
        {"the user's as fallback", {}, userKey, false},
        {"both: the system's writes", systemKey, userKey, false},
        {"none: made for the saver", {}, {}, true},
    };
    // The table and both keys are set anew for each case, since the first save of one case would
    // otherwise leave its key behind for the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        s_db->exec(QStringLiteral("DELETE FROM _ModulesUser"));
        setSystemKey(c.system);
        setUserKey(c.user);
        const QString notice = StoreWebShopParams(m_session.get(), kValues, m_settings.get());
        // Read straight from the user's settings, not through SharedSecretKey, to see whether the
        // save itself put or changed a key there.
        const QByteArray user
            = QByteArray::fromBase64(m_settings->value(QLatin1String(SharedSecretKeySetting)).toString().toLatin1());
        if (c.made) {
            EXPECT_EQ(notice, WebShopKeyMadeNotice(m_settings->fileName()));
            EXPECT_TRUE(notice.contains(m_dir.filePath(QStringLiteral("xdg/TALVO/TALVOSQL.ini"))));
            EXPECT_TRUE(notice.contains(m_settings->fileName()));
            EXPECT_EQ(user.size(), 32);
            // Only its owner reads the file holding the key.
            const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
            EXPECT_FALSE(QFileInfo(m_settings->fileName()).permissions() & others);
            EXPECT_FALSE(QFileInfo::exists(SharedSecretSettingsFile()));
        } else {
            EXPECT_EQ(notice, QString());
            EXPECT_EQ(user, c.user); // nothing written there
        }
        // The key expected to have enciphered the tokens: the system's if there is one, otherwise
        // the user's, whether given by the case or just made. With both present, deciphering with
        // the system's key alone has to succeed.
        const QByteArray writer = c.system.isEmpty() ? user : c.system;
        EXPECT_EQ(DecipherShopToken(kTokenName, storedValue(kTokenName), writer), kValues.TokenClientes);
        EXPECT_EQ(ReadWebShopParams(m_session.get(), {}, m_settings.get()), kValues);
        // A second save finds the key: no notice.
        EXPECT_EQ(StoreWebShopParams(m_session.get(), kValues, m_settings.get()), QString());
    }
}

TEST_F(WebShopParamsTest, TokensOfTheUsersKeyStayReadableOnceTheSystemHasOne)
{
    // The test starts with no key in either place, so this save makes one in the user's settings;
    // the notice, not being empty, confirms it.
    EXPECT_FALSE(StoreWebShopParams(m_session.get(), kValues, m_settings.get()).isEmpty());
    const QString before = storedValue(kTokenName);
    // The administrator puts a key of its own in the system-wide file.
    setSystemKey(QByteArray(32, 'n'));
    // The system's key cannot decipher these tokens, so reading has to go on to the user's key
    // when the first one fails.
    EXPECT_EQ(ReadWebShopParams(m_session.get(), {}, m_settings.get()), kValues);
    // The next save writes with the system's key.
    EXPECT_EQ(StoreWebShopParams(m_session.get(), kValues, m_settings.get()), QString());
    EXPECT_NE(storedValue(kTokenName), before);
    // A fresh nonce alone would make the stored text differ from before; deciphering with the
    // system's key is what shows which key wrote it.
    EXPECT_EQ(DecipherShopToken(kTokenName, storedValue(kTokenName), QByteArray(32, 'n')), kValues.TokenClientes);
    // Without a token to write no key is needed, and none is made.
    setSystemKey({});
    setUserKey({});
    EXPECT_EQ(StoreWebShopParams(m_session.get(), {kValues.URL, {}, {}, {}}, m_settings.get()), QString());
    EXPECT_FALSE(m_settings->contains(QLatin1String(SharedSecretKeySetting)));
}

TEST_F(WebShopParamsTest, ASystemFileTheUserMayNotReadStopsASaveThatWouldMakeAKey)
{
    setSystemKey(QByteArray(32, 's'));
    QFile::setPermissions(SharedSecretSettingsFile(), QFileDevice::ReadOwner);
    if (QFileInfo(SharedSecretSettingsFile()).isReadable())
        GTEST_SKIP() << "the test runs with rights that read any file";
    EXPECT_ANY_THROW(StoreWebShopParams(m_session.get(), kValues, m_settings.get()));
    EXPECT_TRUE(storedValues().isEmpty());
    EXPECT_FALSE(m_settings->contains(QLatin1String(SharedSecretKeySetting)));
}

TEST_F(WebShopParamsTest, AFailedStoreRaisesAndWritesNothing)
{
    // The last token enciphered outgrows its column: its write fails after
    // the other three went in.
    TPrestaShopParams tooLong = kValues;
    tooLong.TokenPedidos = QString(200, u'p');
    // An old value already in place shows that the failed save is undone as a whole: the row has
    // to come back as "antiguo", not merely be absent.
    s_db->exec(QStringLiteral("INSERT INTO _ModulesUser (ID, Usr, VarName, V_String) VALUES"
                              " ('TkvGN071', -1, 'TokenPedidos', 'antiguo')"));
    EXPECT_ANY_THROW(StoreWebShopParams(m_session.get(), tooLong, m_settings.get()));
    EXPECT_EQ(storedValues(), QStringList {QStringLiteral("TokenPedidos=antiguo")});
    // The key made for it went too: the next first save still gives the notice.
    EXPECT_FALSE(m_settings->contains(QLatin1String(SharedSecretKeySetting)));
    EXPECT_FALSE(StoreWebShopParams(m_session.get(), kValues, m_settings.get()).isEmpty());
}

TEST_F(WebShopParamsTest, TheCompanyOpeningPublishesTheStoredValues)
{
    StoreWebShopParams(m_session.get(), kValues, m_settings.get());
    TkvRegistroEmpresa record;
    // Takes the stored values through the company's record and out again, so a field put in one
    // place and read from another would show as a difference.
    PutWebShopParams(record, ReadWebShopParams(m_session.get(), {}, m_settings.get()));
    EXPECT_EQ(WebShopParamsOf(record), kValues);
}

TEST(WebShopAddress, PagesOfTheThreeAreas)
{
    const TPrestaShopParams p {
        QStringLiteral("https://t/admin"), QStringLiteral("TP"), QString(), QStringLiteral("TO")};
    // An area chooses the controller, the name of the id parameter and the action. An empty token
    // leaves out the whole "&token=" part, as the customer page shows, and an empty URL leaves an
    // address that begins at the "?".
    const struct {
        TPrestaShopArea area;
        TPrestaShopParams params;
        const char *expected;
    } cases[] = {
        {TPrestaShopArea::Products, p, "https://t/admin?controller=AdminProducts&id_product=12&updateproduct&token=TP"},
        {TPrestaShopArea::Customers, p, "https://t/admin?controller=AdminCustomers&id_customer=12&viewcustomer"},
        {TPrestaShopArea::Orders, p, "https://t/admin?controller=AdminOrders&id_order=12&vieworder&token=TO"},
        {TPrestaShopArea::Orders, {QString(), QString(), QString(), QStringLiteral("TO")},
            "?controller=AdminOrders&id_order=12&vieworder&token=TO"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(PrestaShopPageAddress(c.params, c.area, QStringLiteral("12")), QString::fromLatin1(c.expected));
    }
}

} // namespace
} // namespace talvo
