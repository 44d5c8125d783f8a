// pscript: runs a script file with no database and no window.
//
//   pscript FILE
//
// WriteLn/Write go to standard output; compile or run messages to standard
// error, with exit status 1.

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

#include "customisation/script/ScriptEngine.h"
#include "platform/core/FormatSettings.h"

int main(int argc, char **argv)
{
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
    const QString source = QString::fromUtf8(file.readAll());
    talvo::setFormatSettings(talvo::FormatSettings::spanish());

    auto env = std::make_shared<talvo::script::Environment>();
    const talvo::script::CompileResult compiled = talvo::script::compile(env, source);
    if (!compiled.ok) {
        for (const QString &m : compiled.messages)
            err << m << "\n";
        return 1;
    }
    QTextStream out(stdout);
    talvo::script::Execution run(compiled.code);
    run.setOutput([&](const QString &text) { out << text << "\n"; }, [&](const QString &text) { out << text; });
    const bool ok = run.run();
    out.flush();
    if (!ok) {
        err << run.errorMessage() << "\n";
        return 1;
    }
    return 0;
}
