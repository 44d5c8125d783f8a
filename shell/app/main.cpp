// TALVOsql: starts the database (the embedded local server when none is
// configured), creates the program's database from its script when missing,
// and shows the main window until it closes.
#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QSqlDatabase>

#include "framework/data/fwDB.h"
#include "framework/forms/ui/fwDlgs.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "shell/app/FrameworkServices.h"
#include "shell/app/TkvMainForm.h"
#include "shell/core/ProgramStart.h"

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFd[2] = {-1, -1};
volatile sig_atomic_t g_terminate = 0;
// Set while the start waits on something that needs no clean-up (a
// configured server): a termination request then ends the process at once.
volatile sig_atomic_t g_exitAtOnce = 0;

void onTerminate(int signal)
{
    g_terminate = 1;
    if (g_exitAtOnce)
        ::_exit(128 + signal);
    const char c = 1;
    (void)!::write(g_signalFd[1], &c, 1);
}

bool terminateRequested()
{
    return g_terminate != 0;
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

// Seconds the start waits for a server before giving up on it; the
// creation script's batches may take long (index builds).
constexpr int ConnectTimeoutSeconds = 20;
constexpr int StatementTimeoutSeconds = 4000;

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TALVOsql"));
    QApplication::setOrganizationName(QStringLiteral("TALVO"));
    QApplication::setApplicationDisplayName(QStringLiteral("TALVO sql"));

    // SIGTERM/SIGINT end a start in progress, and close the main window the
    // normal way once it is up.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFd) == 0) {
        auto *notifier = new QSocketNotifier(g_signalFd[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
            char c;
            (void)!::read(g_signalFd[0], &c, 1);
            for (QWidget *w : QApplication::topLevelWidgets())
                w->close();
            QApplication::quit();
        });
        struct sigaction sa { };
        sa.sa_handler = onTerminate;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
    }
    // Questions asked during the start go through the framework's boxes.
    talvo::InstallDialogMessageService();

    const CommandLine cl = readCommandLine(app.arguments());
    const talvo::InstallationSettings settings = talvo::ReadInstallationSettings(talvo::InstallationKey());

    std::unique_ptr<talvo::sql::LocalServer> local;
    const QString connectionName = QStringLiteral("SessionConnection");
    try {
        talvo::sql::ServerAddress address;
        if (talvo::IsEmbeddedServer(settings.serverName)) {
            talvo::sql::LocalServer::Options options;
            options.cancelRequested = terminateRequested;
            local = std::make_unique<talvo::sql::LocalServer>(talvo::sql::LocalServer::defaultBaseDir(), options);
            local->start();
            talvo::TfwConnection::SetEmbeddedServerHost(local->socketDir());
            address = talvo::TfwConnection::ServerAddressFor(QString(), settings.userId);
        } else {
            g_exitAtOnce = 1;
            if (g_terminate)
                return 128 + SIGTERM;
            address = talvo::TfwConnection::ServerAddressFor(settings.serverName, settings.userId);
            address.password = settings.password;
        }
        address.connectTimeoutSeconds = ConnectTimeoutSeconds;
        address.statementTimeoutSeconds = StatementTimeoutSeconds;
        const bool ready = talvo::PrepareProgramDatabase(
            address, cl.database, talvo::DatabaseScriptFile(),
            [](int, int) {
                if (terminateRequested())
                    throw talvo::sql::PrepareCancelled();
            },
            terminateRequested);
        if (!ready)
            return 1;
        address.statementTimeoutSeconds = 0;
        address.applicationName = QApplication::applicationDisplayName();
        talvo::sql::openConnection(connectionName, address, cl.database);
        g_exitAtOnce = 0;
    } catch (const std::exception &e) {
        g_exitAtOnce = 0;
        if (!terminateRequested())
            QMessageBox::critical(nullptr, QApplication::applicationDisplayName(), QString::fromUtf8(e.what()));
        return 1;
    }

    int rc = 0;
    if (!terminateRequested()) {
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
