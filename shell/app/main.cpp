// TALVOsql: starts the database (the embedded local server when none is
// configured), creates the program's database from its script when missing,
// and shows the main window until it closes.
#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QSocketNotifier>
#include <QSqlDatabase>

#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "shell/app/FrameworkServices.h"
#include "shell/app/TkvMainForm.h"

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFd[2] = {-1, -1};

void onTerminate(int)
{
    const char c = 1;
    (void)!::write(g_signalFd[1], &c, 1);
}

struct CommandLine {
    QString database = QStringLiteral("TALVO");
    bool serviceMode = false;
};

CommandLine readCommandLine(const QStringList &args)
{
    CommandLine cl;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a.startsWith(u'/')) {
            if (a.left(2).compare(QLatin1String("/S"), Qt::CaseInsensitive) == 0)
                cl.serviceMode = true;
        } else if (!a.isEmpty()) {
            cl.database = a;
        }
    }
    return cl;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TALVOsql"));
    QApplication::setOrganizationName(QStringLiteral("TALVO"));
    QApplication::setApplicationDisplayName(QStringLiteral("TALVO sql"));

    // SIGTERM/SIGINT close the main window the normal way.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalFd) == 0) {
        auto *notifier = new QSocketNotifier(g_signalFd[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
            char c;
            (void)!::read(g_signalFd[0], &c, 1);
            for (QWidget *w : QApplication::topLevelWidgets())
                w->close();
            QApplication::quit();
        });
        std::signal(SIGTERM, onTerminate);
        std::signal(SIGINT, onTerminate);
    }

    const CommandLine cl = readCommandLine(app.arguments());
    QSettings registry;
    const QString serverName = registry.value(QStringLiteral("DB_TALVO/ServerName")).toString();

    std::unique_ptr<talvo::sql::LocalServer> local;
    talvo::sql::ServerAddress address;
    const QString connectionName = QStringLiteral("SessionConnection");
    try {
        if (serverName.isEmpty() || serverName.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0) {
            local = std::make_unique<talvo::sql::LocalServer>(talvo::sql::LocalServer::defaultBaseDir());
            local->start();
            address.host = local->socketDir();
            address.user = talvo::sql::LocalServer::superUser();
        } else {
            const qsizetype colon = serverName.lastIndexOf(u',');
            address.host = colon > 0 ? serverName.left(colon) : serverName;
            if (colon > 0)
                address.port = serverName.mid(colon + 1).toInt();
            address.user = registry.value(QStringLiteral("DB_TALVO/DabaBaseUserID")).toString();
        }
        talvo::sql::createDatabaseIfMissing(address, cl.database, talvo::sql::defaultScriptPath());
        talvo::sql::openConnection(connectionName, address, cl.database);
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), QString::fromUtf8(e.what()));
        return 1;
    }

    int rc = 0;
    {
        TkvMainForm mainForm;
        InstallFrameworkServices(mainForm);
        mainForm.show();
        rc = app.exec();
    }
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (local)
        local->stop();
    return rc;
}
