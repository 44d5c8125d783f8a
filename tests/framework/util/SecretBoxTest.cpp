/*
 * Checks that a sealed secret opens only with the same key and the same place name, and that the
 * key file is created, reused and refused by the right rules. Sealing throws on a bad key, while
 * opening reports failure as an empty optional.
 */
#include "framework/util/SecretBox.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "framework/util/fwException.h"

using namespace talvo;

TEST(SecretBox, SealedValuesOpenOnlyWithTheirKeyAndPlace)
{
    const QByteArray key = NewSecretKey();
    const QByteArray other = NewSecretKey();
    ASSERT_EQ(key.size(), 32);
    ASSERT_NE(key, other);
    const QString sealed = SealSecret("contraseña", key, "lugar");
    EXPECT_TRUE(IsSealedSecret(sealed));
    EXPECT_FALSE(sealed.contains(QStringLiteral("contra")));
    // A fresh nonce each time.
    EXPECT_NE(SealSecret("contraseña", key, "lugar"), sealed);
    EXPECT_EQ(OpenSecret(sealed, key, "lugar"), QByteArray("contraseña"));

    QString tampered = sealed;
    // Swaps one character near the end, A for B and anything else for A, so the text is sure to
    // differ while its length and prefix stay intact.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == u'A' ? u'B' : u'A';
    const struct {
        const char *label;
        QString stored;
        QByteArray key, place;
    } refused[] = {
        {"another key", sealed, other, "lugar"},
        {"another place", sealed, key, "otro"},
        {"changed", tampered, key, "lugar"},
        {"cut short", QStringLiteral("enc1:AAAA"), key, "lugar"},
        {"not sealed", QStringLiteral("texto"), key, "lugar"},
        {"short key", sealed, key.left(16), "lugar"},
    };
    for (const auto &c : refused)
        EXPECT_FALSE(OpenSecret(c.stored, c.key, c.place).has_value()) << c.label;
    // The key must have exactly 32 bytes; 31 already throws here.
    EXPECT_THROW(SealSecret("x", key.left(31), "lugar"), EfwException);
    // An empty secret opens to an empty array, which is not the same as the empty optional of a
    // failure.
    EXPECT_EQ(OpenSecret(SealSecret(QByteArray(), key, "v"), key, "v"), QByteArray());
}

TEST(SecretBox, KeyFileIsPrivateAndKept)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nueva/carpeta/clave.key"));
    // With false a missing file just gives an empty key. With true the file and both missing
    // folders are created.
    EXPECT_TRUE(SecretKeyFile(file, false).isEmpty());
    const QByteArray key = SecretKeyFile(file, true);
    ASSERT_EQ(key.size(), 32);
    EXPECT_EQ(SecretKeyFile(file, true), key);
    // Only the owner may read and write the file, and only the owner may enter its folder.
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("nueva/carpeta"))).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Never through a link.
    const QString link = dir.filePath(QStringLiteral("enlace.key"));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_TRUE(SecretKeyFile(link, true).isEmpty());
    // Others may read it: refused.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    EXPECT_TRUE(SecretKeyFile(file, true).isEmpty());
}
