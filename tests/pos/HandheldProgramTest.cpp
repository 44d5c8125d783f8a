/*
 * Checks which handheld program is chosen, how it is started and what is shown when it does not
 * start. The tests work in a temporary folder of their own, with their own settings, a desktop
 * that collects error texts and shell scripts in place of the program. A script that runs leaves a
 * marker file, and the tests judge a run by that file. The desktop is global, so SetUp installs
 * the collecting one and TearDown brings back the one before it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "framework/util/fwExecut.h"
#include "pos/HandheldProgram.h"
#include "tests/support/ScopedSettings.h"

using namespace talvo;
using namespace talvo::pos;

namespace {

// Keeps the runner's error texts in a list, where a test can count and compare them.
class ErrorDesktop final : public TfwDesktop {
public:
    void ShowError(const QString &text) override { errors << text; }
    QStringList errors;
};

class HandheldProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_settings = std::make_unique<test::ScopedSettingsFolder>(m_dir.filePath(QStringLiteral("settings")));
        m_previous = SetDesktop(&m_desktop);
        QDir(m_dir.path()).mkpath(QStringLiteral("exchange"));
    }
    void TearDown() override
    {
        // The global desktop points at a member of this fixture, so it must be put back before
        // that member is destroyed.
        SetDesktop(m_previous);
        m_settings.reset();
    }

    QString exchange() const { return m_dir.filePath(QStringLiteral("exchange")); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A shell script standing in for the program: it leaves `marker` once
    // it ran (after a short pause, so that a caller that does not wait
    // returns before it).
    void writeScript(const QString &file, const QString &marker) const
    {
        QFile script(file);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The single quotes let the marker's path hold spaces, but the path must not hold a single
        // quote itself.
        script.write(QStringLiteral("#!/bin/sh\nsleep 0.2\necho done > '%1'\n").arg(marker).toUtf8());
        // Closed before it is run, as Linux refuses to execute a file that is still open for
        // writing. It also needs the execute permission set next, whatever its name ends in.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void setSystemProgram(const QString &value) const
    {
        QSettings system(
            QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("TALVO"), QStringLiteral("TALVOSQL"));
        system.setValue(QLatin1String(HandheldProgramSetting), value);
        system.sync();
    }

    static bool waitForFile(const QString &file)
    {
        QDeadlineTimer deadline(60000);
        while (!QFileInfo::exists(file) && !deadline.hasExpired())
            QThread::msleep(20);
        // Looked at once more, since the file may have appeared during the last pause before the
        // deadline.
        return QFileInfo::exists(file);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<test::ScopedSettingsFolder> m_settings;
    ErrorDesktop m_desktop;
    TfwDesktop *m_previous = nullptr;
};

TEST_F(HandheldProgramTest, PathIsTheSystemSettingElseTheFolderProgram)
{
    EXPECT_EQ(HandheldProgramPath(exchange()), QDir(exchange()).filePath(QStringLiteral("vOduPC.exe")));

    // A user's own settings never name the program.
    QSettings user;
    user.setValue(QLatin1String(HandheldProgramSetting), QStringLiteral("/tmp/someone-elses.exe"));
    user.sync();
    EXPECT_EQ(HandheldProgramPath(exchange()), QDir(exchange()).filePath(QStringLiteral("vOduPC.exe")));

    // The spaces around the value are dropped, and the path no longer depends on the exchange
    // folder.
    setSystemProgram(QStringLiteral("  /opt/vodu/vOduPC.exe "));
    EXPECT_EQ(HandheldProgramPath(exchange()), QStringLiteral("/opt/vodu/vOduPC.exe"));
}

TEST_F(HandheldProgramTest, StartsTheProgramWaitingOrNot)
{
    const QString marker = path(QStringLiteral("ran"));
    writeScript(QDir(exchange()).filePath(QStringLiteral("vOduPC.exe")), marker);

    EXPECT_TRUE(RunHandheldProgram(exchange(), true, {}));
    // The script pauses 0.2 seconds before it writes the marker, so finding it at once shows that
    // the call waited.
    EXPECT_TRUE(QFileInfo::exists(marker)) << "a waiting run returns after the program ended";

    // Without this the marker of the first run would pass for that of the second.
    QFile::remove(marker);
    EXPECT_TRUE(RunHandheldProgram(exchange(), false, {}));
    EXPECT_TRUE(waitForFile(marker));
    EXPECT_TRUE(m_desktop.errors.isEmpty());
}

TEST_F(HandheldProgramTest, TheAdministratorsProgramRunsInsteadOfTheFolders)
{
    const QString folderMarker = path(QStringLiteral("folder-ran"));
    const QString adminMarker = path(QStringLiteral("admin-ran"));
    writeScript(QDir(exchange()).filePath(QStringLiteral("vOduPC.exe")), folderMarker);
    writeScript(path(QStringLiteral("installed.sh")), adminMarker);
    setSystemProgram(path(QStringLiteral("installed.sh")));

    // The run must wait for the check on the folder's marker to mean anything: a script started
    // without waiting could still be in its pause.
    EXPECT_TRUE(RunHandheldProgram(exchange(), true, {}));
    EXPECT_TRUE(QFileInfo::exists(adminMarker));
    EXPECT_FALSE(QFileInfo::exists(folderMarker));
}

TEST_F(HandheldProgramTest, AFailedStartShowsTheRunnersErrorThenTheWarning)
{
    QStringList warnings;
    const TfwAsk ask = [&warnings](const TfwRuleNote &note) {
        EXPECT_EQ(note.Kind, TfwRuleKind::Warning);
        warnings << note.Text;
        return 1;
    };
    // No script is written under this name, so the start fails. Both ways of starting must then
    // give the same texts, one error and one warning, and return false.
    const QString program = QDir(exchange()).filePath(QStringLiteral("vOduPC.exe"));
    for (const bool wait : {false, true}) {
        m_desktop.errors.clear();
        warnings.clear();
        EXPECT_FALSE(RunHandheldProgram(exchange(), wait, ask));
        ASSERT_EQ(m_desktop.errors.size(), 1);
        EXPECT_TRUE(m_desktop.errors.first().startsWith(program + QStringLiteral(": ")));
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_EQ(warnings.first(),
            program
                + QStringLiteral(": Ha devuelto el seguiente ErrorLevel = 2\r\n\r\nPara más detalles de este error "
                                 "pongase en contacto con el servicio técnico de vOdu"));
    }
}

} // namespace
