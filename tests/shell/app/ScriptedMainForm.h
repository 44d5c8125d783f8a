#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "shell/app/TkvMainForm.h"

// The main window with its login window and own password dialog answered
// from a script instead of a person.
class ScriptedMainForm : public TkvMainForm {
public:
    struct Typed {
        QString login, password;
        bool cancel = false;
    };
    // Answers of the login window, in order; once used up, the automatic one.
    QList<Typed> logins;
    QString autoLogin = QStringLiteral("Admin");
    QString autoPassword;
    // The program's own login window instead, for a test that types into it.
    bool realLoginWindow = false;
    // Answers of the own password dialog (empty text: cancelled).
    QStringList newPasswords;
    QString autoNewPassword = QStringLiteral("Clave#2026x");
    // The program's own dialog instead, for a test that types into it.
    bool realPasswordDialog = false;

    // The company chooser's answers, in order; once used up, cancelled.
    QList<int> chosenCompanies;
    int choosersShown = 0;

    // What was asked.
    int loginsAsked = 0;
    QStringList passwordDialogs; // "Asignar" or "Cambiar"

    using TkvMainForm::AuditLogout;
    using TkvMainForm::ChangePassword;

protected:
    bool AskLogin(QString &login, QString &password) override
    {
        ++loginsAsked;
        if (realLoginWindow)
            return TkvMainForm::AskLogin(login, password);
        if (!logins.isEmpty()) {
            const Typed t = logins.takeFirst();
            if (t.cancel)
                return false;
            login = t.login;
            password = t.password;
            return true;
        }
        login = autoLogin;
        password = autoPassword;
        return true;
    }
    std::optional<int> RunCompanyChooser() override
    {
        ++choosersShown;
        if (chosenCompanies.isEmpty())
            return std::nullopt;
        return chosenCompanies.takeFirst();
    }
    bool RunOwnPasswordDialog(bool hasPassword, QString &newPassword) override
    {
        passwordDialogs << (hasPassword ? QStringLiteral("Cambiar") : QStringLiteral("Asignar"));
        if (realPasswordDialog)
            return TkvMainForm::RunOwnPasswordDialog(hasPassword, newPassword);
        const QString answer = newPasswords.isEmpty() ? autoNewPassword : newPasswords.takeFirst();
        if (answer.isEmpty())
            return false;
        newPassword = answer;
        return true;
    }
};
