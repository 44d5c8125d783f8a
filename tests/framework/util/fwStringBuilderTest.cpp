/*
 * Checks how the string builder grows its buffer, reuses it after Clear and writes its text to
 * disk. Capacities are compared as exact numbers, so a change to the growth rule shows up here.
 */
#include "framework/util/fwStringBuilder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "framework/util/fwException.h"

using talvo::TStringBuilder;

namespace {

QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(TStringBuilder, GrowsByDoublingAndKeepsTheText)
{
    TStringBuilder small(10);
    // A request below 1024 is raised to 1024.
    EXPECT_EQ(small.Capacity(), 1024);

    TStringBuilder b(1024);
    const QString big(5000, QLatin1Char('x'));
    b.Append(big);
    // Doubling goes on until the text fits: 1024, 2048, 4096, 8192.
    EXPECT_EQ(b.Capacity(), 8192);
    EXPECT_EQ(b.GetText(), big);

    TStringBuilder exact(1024);
    exact.Append(QString(1023, QLatin1Char('a')));
    // One place stays spare: 1023 characters fit in 1024, and the next one doubles it.
    EXPECT_EQ(exact.Capacity(), 1024);
    exact.Append(QStringLiteral("b"));
    EXPECT_EQ(exact.Capacity(), 2048);
    EXPECT_EQ(exact.GetText(), QString(1023, QLatin1Char('a')) + QLatin1Char('b'));
}

TEST(TStringBuilder, ClearKeepsTheBuffer)
{
    TStringBuilder b;
    b.Append(QString(3000, QLatin1Char('z')));
    b.Clear();
    EXPECT_EQ(b.GetText(), QString());
    EXPECT_EQ(b.Capacity(), 4096);
    // The hundred lines come to 890 characters, well within the 4096 kept.
    for (int i = 0; i < 100; ++i)
        b.Append(QStringLiteral("línea %1\n").arg(i));
    EXPECT_EQ(b.Capacity(), 4096);
    EXPECT_TRUE(b.GetText().startsWith(QStringLiteral("línea 0\nlínea 1\n")));
    EXPECT_TRUE(b.GetText().endsWith(QStringLiteral("línea 99\n")));
}

TEST(TStringBuilder, SavesUtf8WithCrLfLines)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.txt"));
    // LF, CR LF and a lone CR each end a line and come out as CR LF. An unterminated last line
    // gets one too, but empty text writes no bytes.
    const std::pair<const char *, QByteArray> cases[] = {
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\nb", "a\r\nb\r\n"},
        {"a\r\n\r\nb\rc", "a\r\n\r\nb\r\nc\r\n"},
        {"año €", "a\xC3\xB1o \xE2\x82\xAC\r\n"},
        {"", ""},
    };
    for (const auto &[text, bytes] : cases) {
        TStringBuilder b;
        b.Append(QString::fromUtf8(text));
        b.SaveToFile(name);
        EXPECT_EQ(fileBytes(name), bytes) << text;
    }
    TStringBuilder b;
    EXPECT_THROW(b.SaveToFile(dir.filePath(QStringLiteral("no/such/dir.txt"))), talvo::EfwException);
}

} // namespace
