#include "shell/app/ProgramMain.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QSocketNotifier>
#include <QThread>

#include "framework/forms/ui/fwDlgs.h"
#include "shell/app/TkvMainForm.h"
#include "shell/core/SessionState.h"
#include "shell/ui/TSplashForm.h"

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFd[2] = {-1, -1};
volatile sig_atomic_t g_terminate = 0;
// Set while the start waits on something that needs no clean-up (a
// configured server): a termination request then ends the process at once.
volatile sig_atomic_t g_exitAtOnce = 0;
// The main window of this run, and whether its own message loop runs (the
// start-up runs before it, in the dialogs' loops).
TkvMainForm *g_mainForm = nullptr;
bool g_inMainLoop = false;

// Only what is safe in a signal handler: a flag and a byte down the pipe.
void onTerminate(int signal)
{
    g_terminate = 1;
    if (g_exitAtOnce)
        ::_exit(128 + signal);
    const char c = 1;
    (void)!::write(g_signalFd[1], &c, 1);
}

// The request, back in the user-interface thread. With nothing but the main
// message loop running, the loop ends and the program leaves the usual way.
// Anywhere else (a message box, a dialog, a modal window, a step of the
// start) the code under the open loop would go on with answers nobody gave:
// the session and the embedded server are released here and the process
// ends without going back into it.
void endOnRequest()
{
    if (g_inMainLoop && QThread::currentThread()->loopLevel() == 1) {
        QCoreApplication::exit(0);
        return;
    }
    if (g_mainForm) {
        try {
            g_mainForm->Shutdown();
        } catch (...) {
            // Leaving all the same: the next instance adopts a server left behind.
        }
    }
    std::fflush(nullptr);
    ::_exit(0);
}

void installTerminationHandler(QApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFd) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_signalFd[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] {
        char c;
        (void)!::read(g_signalFd[0], &c, 1);
        // One request is enough: later signals change nothing.
        notifier->setEnabled(false);
        endOnRequest();
    });
    struct sigaction sa { };
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &sa, nullptr);
}

} // namespace

bool DisableCoreDumps()
{
    return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0 && ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
}

QTranslator *InstallQtTranslations(QCoreApplication &app, const QString &folder)
{
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto *translator = new QTranslator(&app);
    if (!translator->load(
            QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"), from)
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

int RunTALVOsql(int argc, char **argv)
{
    DisableCoreDumps();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TALVOsql"));
    QApplication::setOrganizationName(QStringLiteral("TALVO"));
    QApplication::setApplicationVersion(QStringLiteral(TALVO_VERSION));
    installTerminationHandler(app);
    InstallQtTranslations(app, QString());
    // Questions asked during the start go through the framework's boxes.
    talvo::InstallDialogMessageService();

    auto *splash = new talvo::TSplashForm;
    splash->setAttribute(Qt::WA_DeleteOnClose, false);
    talvo::SetSplash(splash);
    splash->show();
    splash->repaint();
    QApplication::setApplicationDisplayName(talvo::SessionState::DefaultApplicationTitle());

    int rc = 1;
    {
        TkvMainForm mainForm;
        g_mainForm = &mainForm;
        mainForm.SetStartControl({[] { return g_terminate != 0; }, [](bool on) { g_exitAtOnce = on ? 1 : 0; }});
        mainForm.FormCreate(app.arguments().mid(1));
        if (mainForm.StartUp() && g_terminate == 0) {
            mainForm.ShowMainWindow();
            g_inMainLoop = true;
            rc = app.exec();
            g_inMainLoop = false;
        }
        delete talvo::Splash();
        mainForm.Shutdown();
        g_mainForm = nullptr;
    }
    // Ended on request: a clean end, whatever step the start had reached.
    return g_terminate != 0 ? 0 : rc;
}
