#pragma once

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "shell/core/ProgramStart.h"
#include "shell/ui/TGN901B.h"
#include "shell/ui/TMainMenuForm.h"
#include "shell/ui/fwCreateBD.h"
#include "tests/shell/app/ScriptedMainForm.h"

#include <sys/stat.h>

// A new installation in a folder of its own: the embedded server's data, the
// settings file and the first company's window answered with OK. Everything
// is put back when it goes.
class FreshInstallation final {
public:
    FreshInstallation()
        // A folder the server's own user can reach when the tests run as root.
        : m_home(QStringLiteral("/tmp/talvo-first-XXXXXX"))
        , m_previousData(qgetenv("XDG_DATA_HOME"))
    {
        ::chmod(QFile::encodeName(m_home.path()).constData(), 0755);
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/data")));
        // The settings folder is the owner's alone; the server's folder is not in it.
        talvo::TfwApplicationRegistry::SetStorageFile(m_home.filePath(QStringLiteral("config/TALVOSQL.ini")));
        m_keyring = talvo::SetKeyringEnabled(false);
        talvo::TGN901B::SetDefaultModalRunner([](talvo::TGN901B &w) {
            w.OkButton()->click();
            return w.result();
        });
    }
    ~FreshInstallation()
    {
        talvo::TGN901B::SetDefaultModalRunner({});
        talvo::SetKeyringEnabled(m_keyring);
        talvo::TfwApplicationRegistry::SetStorageFile(QString());
        if (m_previousData.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_previousData);
    }
    FreshInstallation(const FreshInstallation &) = delete;
    FreshInstallation &operator=(const FreshInstallation &) = delete;

    bool isValid() const { return m_home.isValid(); }
    QString filePath(const QString &name) const { return m_home.filePath(name); }

private:
    QTemporaryDir m_home;
    QByteArray m_previousData;
    bool m_keyring = false;
};

// Presses "Crear BD" in the create-database dialog when it comes up.
class CreateDatabaseAnswer final {
public:
    CreateDatabaseAnswer()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<talvo::TfrmCreateBD *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            m_timer.stop();
            ++shown;
            try {
                dialog->Button1Click();
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
                dialog->reject();
            }
        });
        m_timer.start();
    }
    int shown = 0;
    // What the creation raised, empty when it went through.
    QString error;

private:
    QTimer m_timer;
};

inline talvo::TMainMenuForm *mainMenuOf(const ScriptedMainForm &form)
{
    for (QMdiSubWindow *window : form.mdiArea()->subWindowList())
        if (auto *menu = qobject_cast<talvo::TMainMenuForm *>(window->widget()))
            return menu;
    return nullptr;
}
