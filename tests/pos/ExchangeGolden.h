#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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
