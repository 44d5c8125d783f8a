#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

// The byte files the sends must write, kept under tests/pos/golden. With
// TALVO_WRITE_GOLDEN set a run writes what it made there instead (to be
// reviewed before it is committed).
namespace talvo::test {

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file read by iconv as windows-1252; empty when iconv refuses it.
inline QString iconvFrom1252(const QString &path)
{
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"),
        {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"), QStringLiteral("-t"), QStringLiteral("UTF-8"), path});
    if (!iconv.waitForFinished(60000) || iconv.exitStatus() != QProcess::NormalExit || iconv.exitCode() != 0)
        return QString();
    return QString::fromUtf8(iconv.readAllStandardOutput());
}

inline void expectGolden(const QString &written, const QString &golden)
{
    const QString goldenPath = qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/pos/golden/") + golden;
    ASSERT_TRUE(QFile::exists(written)) << written.toStdString();
    if (qEnvironmentVariableIsSet("TALVO_WRITE_GOLDEN")) {
        QFile::remove(goldenPath);
        ASSERT_TRUE(QFile::copy(written, goldenPath));
        return;
    }
    const QByteArray expected = fileBytes(goldenPath);
    ASSERT_FALSE(expected.isEmpty()) << "no golden file " << goldenPath.toStdString();
    EXPECT_EQ(fileBytes(written), expected) << golden.toStdString();
}

} // namespace talvo::test
