/*
 * Pins the XTEA text cipher to fixed vectors, so that stored values stay readable after a change,
 * and then checks its edges: padding, key length, single blocks and the key used for registry
 * passwords. Text is handled in blocks of 8 bytes and the original length is not kept, so callers
 * get trailing zero bytes back.
 */
#include "framework/util/Xtea.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

using namespace talvo;

namespace {

// Vectors written by a separate implementation of the cipher's steps.
TEST(Xtea, KnownVectors)
{
    // The second plain text is split after \xf1 because a hex escape takes in every hex digit that
    // follows, and the next letter, a, is one.
    struct Case {
        QByteArray plain;
        QByteArray key;
        const char *hex;
    } cases[] = {
        {QByteArray("secreto1"), QByteArray("0123456789abcdef"), "dde1dcf115807529"},
        {QByteArray("Contrase\xf1"
                    "a"),
            QByteArray("usuarioTALVOsql#Registro"), "88533437537fb1bf950d13dfdeb01908"},
        {QByteArray(8, '\0'), QByteArray(), "aa2296e56c61f345"},
    };
    for (const auto &c : cases) {
        const QByteArray cipher = EncryptText(c.plain, c.key);
        EXPECT_EQ(cipher.toHex(), QByteArray(c.hex)) << c.hex;
        QByteArray padded = c.plain;
        // Fills the expected text up to the cipher's length: 10 bytes need two blocks, so 6 zeros
        // are added.
        padded.append(QByteArray(cipher.size() - c.plain.size(), '\0'));
        EXPECT_EQ(DecryptText(cipher, c.key), padded) << c.hex;
    }
}

TEST(Xtea, LengthsAndPadding)
{
    const QByteArray key("clave");
    EXPECT_TRUE(EncryptText(QByteArray(), key).isEmpty());
    EXPECT_TRUE(DecryptText(QByteArray(), key).isEmpty());
    const QByteArray nine("123456789");
    const QByteArray cipher = EncryptText(nine, key);
    EXPECT_EQ(cipher.size(), 16);
    EXPECT_EQ(DecryptText(cipher, key), nine + QByteArray(7, '\0'));
    // An exact multiple of 8 gets no extra block: 16 bytes come back as 16.
    const QByteArray sixteen("exactly16bytes!!");
    EXPECT_EQ(DecryptText(EncryptText(sixteen, key), key), sixteen);
    // Any byte value may appear in the enciphered text; all of them round-trip.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(DecryptText(EncryptText(all, key), key), all);
}

TEST(Xtea, OnlyTheFirstSixteenKeyBytesCount)
{
    const QByteArray plain("password");
    EXPECT_EQ(
        EncryptText(plain, QByteArray("0123456789abcdefEXTRA")), EncryptText(plain, QByteArray("0123456789abcdef")));
    // Short keys are filled with zero bytes: 5 letters and 11 zeros make the 16.
    EXPECT_EQ(EncryptText(plain, QByteArray("short")), EncryptText(plain, QByteArray("short") + QByteArray(11, '\0')));
    EXPECT_NE(EncryptText(plain, QByteArray("short")), EncryptText(plain, QByteArray("shorT")));
    EXPECT_NE(EncryptText(plain, QByteArray("0123456789abcdef")), plain);
}

TEST(Xtea, BlocksInPlace)
{
    const XteaKey key = XteaKeyFromText(QByteArray("0123456789abcdef"));
    // The characters 0 to 3 are bytes 0x30 to 0x33, and the first one becomes the lowest byte of
    // the word.
    EXPECT_EQ(key[0], 0x33323130u); // little-endian words
    XteaBlock block {0x01234567u, 0x89ABCDEFu};
    const XteaBlock original = block;
    EncryptBlock(block, key);
    EXPECT_NE(block, original);
    DecryptBlock(block, key);
    EXPECT_EQ(block, original);
}

TEST(Xtea, TheInstallationKeyTextIsASetting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings settings(dir.filePath(QStringLiteral("talvo.ini")), QSettings::IniFormat);
    const QString builtIn = RegistryPasswordKeyText(&settings);
    EXPECT_FALSE(builtIn.isEmpty());
    EXPECT_EQ(RegistryPasswordKey(QStringLiteral("ana"), &settings), QByteArray("ana") + builtIn.toLatin1());
    // The same key writes and reads the stored password.
    const QByteArray key = RegistryPasswordKey(QStringLiteral("ana"), &settings);
    // Two characters come back as a block of 8, so only the first 2 are compared.
    EXPECT_EQ(DecryptText(EncryptText(QByteArray("pw"), key), key).left(2), QByteArray("pw"));
    settings.setValue(QStringLiteral("Security/RegistryPasswordKeyText"), QStringLiteral("OtraClave"));
    EXPECT_EQ(RegistryPasswordKeyText(&settings), QStringLiteral("OtraClave"));
    // The user name is turned into Latin-1, where é is the single byte 0xe9; UTF-8 would give two
    // bytes and another key.
    EXPECT_EQ(RegistryPasswordKey(QStringLiteral("José"), &settings), QByteArray("Jos\xe9OtraClave"));
}

} // namespace
