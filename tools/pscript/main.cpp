// pscript: runs a script file in the script host with no database and no window.
//
//   pscript [--timeout SEGUNDOS] FICHERO
//
// WriteLn/Write go to standard output; compile or run messages to standard
// error, with exit status 1. The script sees what a customer process sees
// (the host's routines and classes, the program's Spanish number formats).
// With --timeout, a compile and run that has not ended after that many
// seconds is stopped with a message and exit status 3. Ctrl+C (SIGINT) ends
// the run as a run error at the line it was on, with exit status 1.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>

#include "customisation/host/uScriptCompiler.h"
#include "framework/data/fwContext.h"
#include "framework/util/fwUtils.h"
#include "platform/core/ProcessTimeZone.h"

namespace {

constexpr int TimedOutStatus = 3;
// Longest time --timeout takes: alarm() counts in whole seconds.
constexpr int MaximumTimeoutSeconds = 24 * 60 * 60;

// Written before the alarm is armed: the handler may only write and leave.
char timeoutMessage[128];
std::size_t timeoutMessageLength = 0;

extern "C" void onTimeout(int)
{
    (void)!::write(STDERR_FILENO, timeoutMessage, timeoutMessageLength);
    ::_exit(TimedOutStatus);
}

void armTimeout(int seconds)
{
    const QByteArray text
        = QStringLiteral("pscript: tiempo agotado: el script no terminó en %1 segundos\n").arg(seconds).toUtf8();
    timeoutMessageLength = std::min<std::size_t>(std::size_t(text.size()), sizeof timeoutMessage);
    std::memcpy(timeoutMessage, text.constData(), timeoutMessageLength);
    struct sigaction action { };
    action.sa_handler = onTimeout;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(static_cast<unsigned>(seconds));
}

extern "C" void onInterrupt(int)
{
    talvo::RequestScriptStop();
}

void stopOnInterrupt()
{
    struct sigaction action { };
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const auto usage = [&err] {
        err << "uso: pscript [--timeout SEGUNDOS] FICHERO\n";
        return 2;
    };
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("timeout"), QStringLiteral("Segundos como máximo"), QStringLiteral("segundos")});
    if (!parser.parse(QCoreApplication::arguments()) || parser.positionalArguments().size() != 1)
        return usage();
    int timeout = 0;
    if (parser.isSet(QStringLiteral("timeout"))) {
        bool ok = false;
        timeout = parser.value(QStringLiteral("timeout")).toInt(&ok);
        if (!ok || timeout < 1 || timeout > MaximumTimeoutSeconds) {
            err << "pscript: --timeout necesita un número de segundos entre 1 y " << MaximumTimeoutSeconds << '\n';
            return usage();
        }
    }
    const QString path = parser.positionalArguments().constFirst();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "No se puede abrir " << path << ": " << file.errorString() << "\n";
        return 2;
    }
    if (timeout > 0)
        armTimeout(timeout);
    stopOnInterrupt();
    talvo::InitFrameworkSettings();

    QTextStream out(stdout);
    // The script runs for the session's values (the first company and user).
    talvo::TScriptCompiler host(talvo::SessionIdentity());
    host.ProcessMode = true;
    host.Script = QString::fromUtf8(file.readAll());
    file.close();
    host.OnWriteLn = [&out](const QString &line) { out << line << "\n"; };
    const bool ok = host.Run(true);
    out.flush();
    if (!ok) {
        for (const QString &m : std::as_const(host.Messages))
            err << m << "\n";
        return 1;
    }
    return 0;
}
