// Qt's own dialogs in Spanish: the program loads Qt's Spanish catalogue
// (qtbase_es.qm, from Debian's qt6-translations-l10n) when it is there and
// starts without it when it is not.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtEndian>

#include "shell/app/ProgramMain.h"

#include <gtest/gtest.h>

namespace {

// Qt's catalogue format, reduced to what a lookup reads: the magic number,
// the hash table and the messages (translation, source text, context).
quint32 qmHash(const QByteArray &text)
{
    quint32 h = 0;
    for (const char c : text) {
        h = (h << 4) + static_cast<uchar>(c);
        if (const quint32 g = h & 0xf0000000u) {
            h ^= g >> 24;
            h &= ~g;
        }
    }
    return h ? h : 1;
}

QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

QByteArray catalogue(const QByteArray &context, const QByteArray &source, const QString &translation)
{
    QByteArray utf16(translation.size() * 2, '\0');
    qToBigEndian<char16_t>(translation.utf16(), translation.size(), utf16.data());
    QByteArray message;
    message += char(3) + be32(quint32(utf16.size())) + utf16; // translation
    message += char(6) + be32(quint32(source.size())) + source; // source text
    message += char(7) + be32(quint32(context.size())) + context; // context
    message += char(1); // end
    const QByteArray hashes = be32(qmHash(source)) + be32(0);
    static const char magic[] = "\x3c\xb8\x64\x18\xca\xef\x9c\x95\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd";
    QByteArray file(magic, 16);
    file += char(0x42) + be32(quint32(hashes.size())) + hashes;
    file += char(0x69) + be32(quint32(message.size())) + message;
    return file;
}

TEST(QtTranslations, SpanishCatalogueIsLoadedWhenPresent)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // No catalogue: the program goes on in Qt's English.
    EXPECT_EQ(InstallQtTranslations(*QCoreApplication::instance(), folder.path()), nullptr);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Open"));

    QFile file(folder.filePath(QStringLiteral("qtbase_es.qm")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(catalogue("QFileDialog", "Open", QStringLiteral("Abrir")));
    file.close();
    QTranslator *spanish = InstallQtTranslations(*QCoreApplication::instance(), folder.path());
    ASSERT_NE(spanish, nullptr);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Abrir"));
    QCoreApplication::removeTranslator(spanish);
    delete spanish;
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Open"));
}

} // namespace
