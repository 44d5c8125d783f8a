#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "customisation/script/ScriptEngine.h"

namespace talvo::script::test {

struct ScriptRun {
    bool compiled = false;
    QStringList messages;
    int errorPos = 0;
    bool ran = false;
    QString output; // WriteLn adds a line break, Write does not
    QString error;
};

// Compiles and runs `source` against `env` (a plain environment when null).
inline ScriptRun runScript(const QString &source, std::shared_ptr<Environment> env = nullptr)
{
    if (!env)
        env = std::make_shared<Environment>();
    ScriptRun r;
    CompileResult c = compile(env, source);
    r.compiled = c.ok;
    r.messages = c.messages;
    r.errorPos = c.errorPos;
    if (!c.ok)
        return r;
    Execution ex(c.code);
    ex.setOutput([&](const QString &t) { r.output += t + u'\n'; }, [&](const QString &t) { r.output += t; });
    r.ran = ex.run();
    r.error = ex.errorMessage();
    return r;
}

} // namespace talvo::script::test
