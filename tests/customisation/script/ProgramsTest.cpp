// The table of small programs in programs/: each NAME.pas runs and writes
// exactly NAME.out. Programs whose first line is "// fpc" also run through
// Free Pascal (-Mobjfpc -Sh, with SysUtils and the Spanish formats) as an
// oracle, which must print the same.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/core/FormatSettings.h"
#include "tests/customisation/script/ScriptTestSupport.h"

using namespace talvo::script;

namespace {

// TALVO_SOURCE_DIR must name the root of the source tree. It is first read while gtest registers
// the tests, so setting it in SetUp would be too late.
QString programsDir()
{
    return qEnvironmentVariable("TALVO_SOURCE_DIR") + u"/tests/customisation/script/programs"_qs;
}

// A file that can't be opened gives an empty string, which is why the first test asserts that the
// source isn't empty. Line breaks are kept as they are in the file, since the comparison is exact.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The names become test names unchanged, so a program's file name may hold letters, digits and
// underscores but no hyphens or spaces. chopped(4) drops '.pas'.
std::vector<std::string> programNames()
{
    std::vector<std::string> names;
    const QStringList files = QDir(programsDir()).entryList({u"*.pas"_qs}, QDir::Files, QDir::Name);
    for (const QString &f : files)
        names.push_back(f.chopped(4).toStdString());
    return names;
}

// Sets the Spanish number and date formats before the program's main block.
const char *const oracleFormatsUnit = R"(unit talvoes;
{$mode objfpc}{$H+}
interface
implementation
uses SysUtils;
initialization
  DefaultFormatSettings.DecimalSeparator := ',';
  DefaultFormatSettings.ThousandSeparator := '.';
  DefaultFormatSettings.DateSeparator := '-';
  DefaultFormatSettings.ShortDateFormat := 'dd/mm/yyyy';
end.
)";

class Programs : public ::testing::TestWithParam<std::string> {
protected:
    // Puts the interpreter on the formats that the unit above gives Free Pascal, so both can be
    // held to one .out file.
    void SetUp() override { talvo::setFormatSettings(talvo::FormatSettings::spanish()); }
    QString name() const { return QString::fromStdString(GetParam()); }
    QString source() const { return readText(programsDir() + u'/' + name() + u".pas"_qs); }
    QString expected() const { return readText(programsDir() + u'/' + name() + u".out"_qs); }
};

} // namespace

TEST_P(Programs, PrintsItsExpectedOutput)
{
    const QString src = source();
    ASSERT_FALSE(src.isEmpty());
    const test::ScriptRun r = test::runScript(src);
    ASSERT_TRUE(r.compiled) << r.messages.join(u'\n').toStdString();
    EXPECT_TRUE(r.ran) << r.error.toStdString();
    EXPECT_EQ(r.output, expected());
}

TEST_P(Programs, FreePascalPrintsTheSame)
{
    const QString src = source();
    if (!src.startsWith(u"// fpc"_qs))
        GTEST_SKIP() << "not an oracle program";
    const QString fpc = QStandardPaths::findExecutable(u"fpc"_qs);
    if (fpc.isEmpty())
        GTEST_SKIP() << "fpc is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile unit(dir.filePath(u"talvoes.pas"_qs));
    ASSERT_TRUE(unit.open(QIODevice::WriteOnly));
    unit.write(oracleFormatsUnit);
    // Closing flushes the text to disk before the compiler reads it.
    unit.close();
    QFile prog(dir.filePath(u"prog.pas"_qs));
    ASSERT_TRUE(prog.open(QIODevice::WriteOnly));
    // The uses clause goes in front of the program text, so an oracle program can't begin with a
    // program header or a uses clause of its own.
    prog.write(("{$mode objfpc}{$H+}\nuses SysUtils, talvoes;\n" + src).toUtf8());
    prog.close();
    QProcess build;
    // The compiler finds talvoes.pas and leaves the executable in this folder, which is removed
    // when dir goes out of scope.
    build.setWorkingDirectory(dir.path());
    build.start(fpc, {u"-Mobjfpc"_qs, u"-Sh"_qs, u"-v0"_qs, u"prog.pas"_qs});
    ASSERT_TRUE(build.waitForFinished(120000));
    ASSERT_EQ(build.exitCode(), 0) << build.readAllStandardOutput().toStdString();
    QProcess run;
    run.start(dir.filePath(u"prog"_qs), {});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(run.readAllStandardOutput()), expected());
}

INSTANTIATE_TEST_SUITE_P(Table, Programs, ::testing::ValuesIn(programNames()),
    [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });
