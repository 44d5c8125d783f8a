// The whole first start on a fresh embedded server in a folder of its own:
// the database is created, the first company saved, the administrator sets
// a password and the main window opens the company with its menu; a second
// start asks only for the login.
#include <QDir>
#include <QFile>
#include <QImage>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/util/fwClass.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/ServerConnection.h"
#include "shell/core/SessionState.h"
#include "tests/shell/app/FreshInstallation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using talvo::TfwScriptedMessages;

// What the process writes on its standard error while it lives: the server
// library's notices ("NOTICE: ... does not exist, skipping") would land there.
class StandardErrorCapture final {
public:
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        m_file = std::tmpfile();
        if (m_file)
            ::dup2(::fileno(m_file), STDERR_FILENO);
    }
    ~StandardErrorCapture() { restore(); }
    StandardErrorCapture(const StandardErrorCapture &) = delete;
    StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;
    // Stops capturing and gives what was written.
    QString text()
    {
        restore();
        return m_text;
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
        if (!m_file)
            return;
        std::rewind(m_file);
        QByteArray bytes;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            bytes.append(buffer, qsizetype(n));
        std::fclose(m_file);
        m_file = nullptr;
        m_text = QString::fromUtf8(bytes);
        // Shown again, so a failing run still has its messages.
        std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    }
    int m_saved = -1;
    std::FILE *m_file = nullptr;
    QString m_text;
};

// The embedded server's own log (its "log" folder) as one text.
QString serverLog(const QString &dataHome)
{
    QString text;
    const QDir folder(dataHome + QStringLiteral("/TALVO/pgsql/log"));
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

TEST(FirstStartTest, NewInstallationToTheMainMenu)
{
    FreshInstallation home;
    ASSERT_TRUE(home.isValid());
    QString password;
    {
        TfwScriptedMessages messages;
        messages.answer(TfwScriptedMessages::option(0)); // "&Crear Nueva Base de Datos"
        ScriptedMainForm form;
        form.FormCreate({});
        const CreateDatabaseAnswer create;
        StandardErrorCapture terminal;
        ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
        const QString written = terminal.text();
        password = form.autoNewPassword;
        // The question names the embedded server as the program does
        // elsewhere, with "&Crear Nueva Base de Datos" preselected: a new
        // installation's answer (the create-database dialog still asks).
        ASSERT_FALSE(messages.optionRequests.isEmpty());
        EXPECT_EQ(messages.optionRequests[0].message,
            talvo::MissingDatabaseText(QStringLiteral("(local)"), talvo::State().DatabaseName()));
        EXPECT_FALSE(messages.optionRequests[0].message.contains(QStringLiteral("\"\"")));
        EXPECT_EQ(messages.optionRequests[0].optionIndex, 0);
        // The optional bank and postal-code files are not shipped: no box.
        EXPECT_TRUE(messages.texts().filter(QStringLiteral("Bancos BIC")).isEmpty())
            << messages.texts().join(u'\n').toStdString();
        EXPECT_TRUE(messages.texts().filter(QStringLiteral("Codigos Postales")).isEmpty());
        // Nothing of the server's chatter on the terminal, and no statement
        // ran before the database's collation existed.
        EXPECT_FALSE(written.contains(QStringLiteral("NOTICE"))) << written.toStdString();
        const QString log = serverLog(home.filePath(QStringLiteral("data")));
        EXPECT_TRUE(log.contains(QStringLiteral("ready to accept connections"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("es_ci"))) << log.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("ERROR"))) << log.toStdString();
        EXPECT_EQ(create.shown, 1);
        EXPECT_EQ(form.passwordDialogs, QStringList {QStringLiteral("Asignar")});
        EXPECT_EQ(form.windowTitle(), QStringLiteral("TALVO sql  -  1   EMPRESA 1"));
        form.resize(1200, 800);
        form.show();
        QApplication::processEvents();
        talvo::TMainMenuForm *menu = mainMenuOf(form);
        ASSERT_NE(menu, nullptr);
        // One tab per area of the catalogue (an installation switch adds one more).
        int areas = 0;
        const talvo::TfwModulesCollection &catalogue = talvo::ModuleCatalogue();
        for (int i = 0; i < catalogue.Count(); ++i)
            if (catalogue.GetItem(i)->Level == 0 && catalogue.GetItem(i)->Visible)
                ++areas;
        EXPECT_GE(areas, 15);
        EXPECT_EQ(menu->AreaCount(), areas);
        EXPECT_EQ(menu->TitleText(), QStringLiteral("1. EMPRESA 1"));
        const QString shot = home.filePath(QStringLiteral("main-window.png"));
        ASSERT_TRUE(form.grab().save(shot));
        EXPECT_FALSE(QImage(shot).isNull());
        form.Shutdown();
    }
    {
        // Started again: only the login, and the empty password no longer opens it.
        TfwScriptedMessages messages;
        ScriptedMainForm form;
        form.logins = {{QStringLiteral("Admin"), QString()}, {QStringLiteral("Admin"), password}};
        form.FormCreate({});
        ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
        EXPECT_EQ(form.loginsAsked, 2);
        EXPECT_TRUE(messages.optionRequests.isEmpty());
        EXPECT_TRUE(form.passwordDialogs.isEmpty());
        EXPECT_EQ(talvo::Session().Values().CurrentCompany, 1);
        EXPECT_TRUE(talvo::State().CompanyOpen());
        EXPECT_NE(mainMenuOf(form), nullptr);
        form.Shutdown();
    }
    // Neither start made the server refuse a statement.
    const QString log = serverLog(home.filePath(QStringLiteral("data")));
    EXPECT_FALSE(log.contains(QStringLiteral("ERROR"))) << log.toStdString();
}

} // namespace
