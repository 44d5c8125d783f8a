// pscript: runs a script file in the script host with no database and no window.
//
//   pscript FILE
//
// WriteLn/Write go to standard output; compile or run messages to standard
// error, with exit status 1. The script sees what a customer process sees
// (the host's routines and classes, the program's Spanish number formats).

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "customisation/host/uScriptCompiler.h"
#include "framework/util/fwUtils.h"
#include "platform/core/ProcessTimeZone.h"

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "uso: pscript FICHERO\n";
        return 2;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "No se puede abrir " << args[1] << ": " << file.errorString() << "\n";
        return 2;
    }
    talvo::InitFrameworkSettings();

    QTextStream out(stdout);
    talvo::TScriptCompiler host;
    host.ProcessMode = true;
    host.Script = QString::fromUtf8(file.readAll());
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
