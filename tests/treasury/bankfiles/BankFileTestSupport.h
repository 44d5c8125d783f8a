#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "framework/data/fwExceptions.h"
#include "framework/util/fwTxtFil.h"
#include "tests/support/CurrencyLiteral.h"

// What the bank-file tests share: the fixed clock, the files, xmllint and
// the golden files.
namespace talvo::test {

using testsupport::C;

inline QString sourcePath(const QString &relative)
{
    return qEnvironmentVariable("TALVO_SOURCE_DIR") + u'/' + relative;
}

inline QByteArray readBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The moment every fixture file is written at.
inline QDateTime fixedNow()
{
    return QDateTime(QDate(2014, 3, 5), QTime(9, 7, 2, 45));
}

// xmllint against a schema of the repository's standards/sepa; the tool's
// complaints in `output`.
inline bool schemaValid(const QString &schemaFile, const QString &file, QString *output)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"),
        {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
            sourcePath(QStringLiteral("standards/sepa/")) + schemaFile, file});
    p.waitForFinished(120000);
    *output = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The file against tests/treasury/bankfiles/golden/<name>, byte for byte.
// TALVO_WRITE_GOLDEN=1 rewrites the golden file instead (to be read by eye).
inline void expectGolden(const QString &file, const QString &name)
{
    const QString golden = sourcePath(QStringLiteral("tests/treasury/bankfiles/golden/") + name);
    const QByteArray actual = readBytes(file);
    if (qEnvironmentVariableIntValue("TALVO_WRITE_GOLDEN") == 1)
        writeBytes(golden, actual);
    EXPECT_EQ(actual, readBytes(golden)) << name.toStdString();
}

// The records of a written file, split at CR LF; the file must end with one.
inline QList<QByteArray> recordsOf(const QByteArray &bytes)
{
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QList<QByteArray> out = bytes.split('\n');
    out.removeLast();
    for (QByteArray &r : out) {
        EXPECT_TRUE(r.endsWith('\r'));
        r.chop(1);
    }
    return out;
}

// Positions are 1-based, as the banks' layouts count them.
inline QByteArray at(const QByteArray &record, int from, int to)
{
    return record.mid(from - 1, to - from + 1);
}

inline QString stopText(const std::function<void()> &step)
{
    try {
        step();
    } catch (const EStop &e) {
        return e.message();
    }
    return QString();
}

// A temporary folder and the text file's overwrite question answered by
// `answer`, every question kept.
class BankFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TfwCustomTextFile::SetConfirmFunction([this](const QString &question) {
            m_questions << question;
            return m_answer;
        });
    }
    void TearDown() override { TfwCustomTextFile::SetConfirmFunction({}); }

    QString path(const QString &name) const { return m_dir.path() + u'/' + name; }

    QTemporaryDir m_dir;
    QStringList m_questions;
    bool m_answer = false;
};

} // namespace talvo::test
