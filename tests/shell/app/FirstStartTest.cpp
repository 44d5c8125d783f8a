// The whole first start on a fresh embedded server in a folder of its own:
// the database is created, the first company saved, the administrator sets
// a password and the main window opens the company with its menu; a second
// start asks only for the login.
#include <QImage>

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/util/fwClass.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "tests/shell/app/FreshInstallation.h"

#include <gtest/gtest.h>

namespace {

using talvo::TfwScriptedMessages;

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
        ASSERT_TRUE(form.StartUp()) << messages.texts().join(u'\n').toStdString();
        password = form.autoNewPassword;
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
}

} // namespace
