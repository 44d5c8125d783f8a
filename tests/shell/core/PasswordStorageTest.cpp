// User password storage: the scrambler of older values and the salted hash.
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QStringList>

#include "shell/core/PasswordHash.h"
#include "shell/core/PasswordScrambler.h"
#include "shell/core/ShellServices.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// The whole windows-1252 range, the five undefined bytes included.
QString everyAnsiCharacter()
{
    // The loop leaves out the 27 bytes that windows-1252 maps to typographic characters and adds
    // 228 others, the five undefined ones among them. The literal at the end supplies those 27 as
    // their real Unicode characters, which makes 255. Byte 0 is not included.
    QString s;
    for (int b = 1; b < 256; ++b) {
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D) {
            s += QChar(char16_t(b));
            continue;
        }
        s += QString::fromLatin1("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97"
                                 "\x98\x99\x9A\x9B\x9C\x9E\x9F")
                 .contains(QChar(char16_t(b)))
            ? QString()
            : QString(QChar(char16_t(b)));
    }
    // The upper control range of windows-1252 holds typographic characters.
    s += QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ");
    return s;
}

TEST(PasswordScrambler, EveryByteRoundTripsUnderSeveralKeys)
{
    const QString all = everyAnsiCharacter();
    ASSERT_EQ(all.size(), 255);
    // The fixed keys cover both ends of the 16-bit range and the highest bit alone; the last is a
    // key as a user would get it.
    for (const quint16 key : {quint16(0), quint16(1), quint16(0x8000), quint16(0xFFFF), UserPasswordKey(7)}) {
        const QString s = ScrambleText(all, key);
        // Each character takes two groups of "$" and two hexadecimal digits, hence six characters
        // of output for one of input.
        EXPECT_EQ(s.size(), all.size() * 6);
        EXPECT_TRUE(IsScrambledText(s));
        EXPECT_EQ(UnscrambleText(s, key), all) << key;
        // One character at a time too: the state starts again with each text.
        for (const QChar ch : all)
            ASSERT_EQ(UnscrambleText(ScrambleText(QString(ch), key), key), QString(ch)) << int(ch.unicode());
    }
}

TEST(PasswordScrambler, LengthsKeysAndEmptyText)
{
    const QString five = ScrambleText(QStringLiteral("clave"), 1234);
    EXPECT_EQ(five.size(), 30);
    EXPECT_TRUE(five.startsWith(QLatin1Char('$')));
    const QString other = ScrambleText(QStringLiteral("clave"), 4321);
    EXPECT_EQ(other.size(), 30);
    EXPECT_NE(five, other);
    // Two users, one password: their keys differ, so do their texts.
    EXPECT_NE(UserPasswordKey(1), UserPasswordKey(2));
    // The key comes from the user's number, so equal passwords of two users can't be recognised by
    // equal stored texts.
    EXPECT_NE(ScrambleText(QStringLiteral("clave"), UserPasswordKey(1)),
        ScrambleText(QStringLiteral("clave"), UserPasswordKey(2)));
    EXPECT_TRUE(ScrambleText(QString(), 99).isEmpty());
    EXPECT_TRUE(UnscrambleText(QString(), 99).isEmpty());
    // A trailing odd group stands for half a character and is ignored.
    EXPECT_EQ(UnscrambleText(five + QStringLiteral("$41"), 1234), QStringLiteral("clave"));
}

TEST(PasswordScrambler, PlainOrDamagedValuesFail)
{
    // The first value has no "$" at all, the second has a G where a hexadecimal digit belongs and
    // the third ends one digit short. IsScrambledText has to refuse exactly what makes
    // UnscrambleText throw, so that callers can ask first.
    for (const QString &bad : {QStringLiteral("clave"), QStringLiteral("$4G$00"), QStringLiteral("$41$0")}) {
        EXPECT_THROW(UnscrambleText(bad, 1), std::runtime_error) << bad.toStdString();
        EXPECT_FALSE(IsScrambledText(bad));
    }
}

// Lowers the iteration count for each test, because the default of 600000 would make every hash
// slow. The count is shared by the program, so TearDown sets it back to 0, which means no
// override.
class PasswordHashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShellServices::Replace(&TShellServices::passwordHashIterations, 1000, "PasswordHashIterations");
    }
    void TearDown() override
    {
        ShellServices::Replace(&TShellServices::passwordHashIterations, 0, "PasswordHashIterations");
    }
};

TEST_F(PasswordHashTest, VerifiesOnlyTheRightPassword)
{
    const QString h = HashPassword(QStringLiteral("Contraseña1"));
    EXPECT_TRUE(IsPasswordHash(h));
    EXPECT_TRUE(h.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    // The stored text has four parts joined by "$": method, count, salt and hash. Here that is 13
    // + 4 + 24 + 44 characters and three "$", 88 in all; the default count adds two digits more.
    EXPECT_LE(h.size(), 128); // fits the Password column
    EXPECT_FALSE(h.contains(QStringLiteral("Contraseña1")));
    EXPECT_TRUE(VerifyPasswordHash(QStringLiteral("Contraseña1"), h));
    // The wrong ones differ by letter case, a missing last character or a trailing blank, so the
    // password is neither folded nor trimmed before hashing.
    for (const QString &wrong :
        {QString(), QStringLiteral("contraseña1"), QStringLiteral("Contraseña"), QStringLiteral("Contraseña1 ")})
        EXPECT_FALSE(VerifyPasswordHash(wrong, h)) << wrong.toStdString();
    // The empty password hashes and verifies like any other.
    EXPECT_TRUE(VerifyPasswordHash(QString(), HashPassword(QString())));
}

TEST_F(PasswordHashTest, SamePasswordStoresDifferentTexts)
{
    // Each call draws a new salt, so a password can't be checked by hashing it again and comparing
    // texts. VerifyPasswordHash has to read the salt out of the stored value.
    QSet<QString> seen;
    for (int i = 0; i < 5; ++i)
        seen.insert(HashPassword(QStringLiteral("igual")));
    EXPECT_EQ(seen.size(), 5);
    for (const QString &h : seen)
        EXPECT_TRUE(VerifyPasswordHash(QStringLiteral("igual"), h));
}

TEST_F(PasswordHashTest, MalformedStoredValuesNeverMatch)
{
    const QString good = HashPassword(QStringLiteral("x"));
    const QStringList parts = good.split(QLatin1Char('$'));
    // The damaged values reuse the salt and hash of a good one, so each fails for a single reason:
    // method, count of zero, count not a number, shortened hash, unreadable salt or a fifth part.
    // Plain and scrambled texts must fail too.
    const QStringList bad {
        QStringLiteral("x"),
        ScrambleText(QStringLiteral("x"), 5),
        QString(),
        QStringLiteral("pbkdf2-sha1$1000$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$abc$%1$%2").arg(parts[2], parts[3]),
        QStringLiteral("pbkdf2-sha256$1000$%1$%2").arg(parts[2], parts[3].left(20)),
        QStringLiteral("pbkdf2-sha256$1000$!!$%1").arg(parts[3]),
        good + QStringLiteral("$extra"),
    };
    for (const QString &b : bad) {
        EXPECT_FALSE(IsPasswordHash(b)) << b.toStdString();
        EXPECT_FALSE(VerifyPasswordHash(QStringLiteral("x"), b)) << b.toStdString();
    }
}

TEST_F(PasswordHashTest, PythonHashlibComputesTheSameHash)
{
    // The letters outside ASCII matter here: the hashes agree only if both sides work on the UTF-8
    // bytes. The count of 1234 differs from the fixture's 1000, which shows that the argument
    // wins.
    const QString password = QStringLiteral("Ñandú€ 2026");
    const QString h = HashPassword(password, 1234);
    const QStringList parts = h.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[1], QStringLiteral("1234"));
    QProcess py;
    // Needs python3 on the path. The password goes through standard input as raw bytes, while the
    // salt and the count are passed as arguments.
    py.start(QStringLiteral("python3"),
        {QStringLiteral("-c"),
            QStringLiteral("import sys,base64,hashlib;"
                           "pw=sys.stdin.buffer.read();"
                           "salt=base64.b64decode(sys.argv[1]);"
                           "print(base64.b64encode(hashlib.pbkdf2_hmac('sha256',pw,salt,int(sys.argv[2]))).decode())"),
            parts[2], parts[1]});
    ASSERT_TRUE(py.waitForStarted());
    py.write(password.toUtf8());
    // Python reads until the end of its input, so without closing the channel it would wait on and
    // the process would not finish.
    py.closeWriteChannel();
    ASSERT_TRUE(py.waitForFinished());
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLatin1(py.readAllStandardOutput()).trimmed(), parts[3]);
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
}

TEST(PasswordHashSettings, DefaultCountAndOverride)
{
    ShellServices::Replace(&TShellServices::passwordHashIterations, 0, "PasswordHashIterations");
    // The file can't be created, so the values live only in this QSettings object, which still
    // returns what was set on it.
    QSettings s(QStringLiteral("/nonexistent/none.ini"), QSettings::IniFormat);
    EXPECT_EQ(PasswordHashIterations(&s), 600000);
    s.setValue(QStringLiteral("Security/PasswordHashIterations"), 2000);
    EXPECT_EQ(PasswordHashIterations(&s), 2000);
    // A count that isn't positive is treated as if it were missing.
    s.setValue(QStringLiteral("Security/PasswordHashIterations"), -3);
    EXPECT_EQ(PasswordHashIterations(&s), 600000);
    // An override other than 0 goes before the settings and the default alike.
    ShellServices::Replace(&TShellServices::passwordHashIterations, 50, "PasswordHashIterations");
    EXPECT_EQ(PasswordHashIterations(&s), 50);
    ShellServices::Replace(&TShellServices::passwordHashIterations, 0, "PasswordHashIterations");
}

} // namespace
