#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "customisation/host/CustomisationServices.h"
#include "customisation/host/ScriptFileGate.h"
#include "customisation/host/uScriptCompiler.h"
#include "framework/util/fwExecut.h"

namespace talvo::test {

// Sees every file access of a script and lets it through; installs itself for its lifetime.
class RecordingGate final : public TScriptFileGate {
public:
    RecordingGate()
    {
        m_previous = CustomisationServices::Replace(&TCustomisationServices::scriptFileGate, this, "test");
    }
    ~RecordingGate() override
    {
        CustomisationServices::Replace(&TCustomisationServices::scriptFileGate, m_previous, "test");
    }
    RecordingGate(const RecordingGate &) = delete;
    RecordingGate &operator=(const RecordingGate &) = delete;

    QString Check(Access access, const QString &path) override
    {
        const QString allowed = TScriptFileGate::Check(access, path);
        seen << AccessName(access) + QStringLiteral(" ") + QFileInfoName(allowed);
        return allowed;
    }
    static QString QFileInfoName(const QString &path) { return path.section(u'/', -1); }

    QStringList seen; // "access file-name", in order

private:
    TScriptFileGate *m_previous = nullptr;
};

// Records what would be started instead of starting it.
class RecordingDesktop final : public TfwDesktop {
public:
    RecordingDesktop() { m_previous = SetDesktop(this); }
    ~RecordingDesktop() override { SetDesktop(m_previous); }
    RecordingDesktop(const RecordingDesktop &) = delete;
    RecordingDesktop &operator=(const RecordingDesktop &) = delete;

    bool StartDetached(const QString &program, const QStringList &arguments) override
    {
        started << program + QStringLiteral(" ") + arguments.join(u'|');
        return true;
    }
    bool OpenUrl(const QUrl &url) override
    {
        started << url.toString();
        return true;
    }
    QStringList started;

private:
    TfwDesktop *m_previous = nullptr;
};

// What one run of a script gave.
struct ScriptOutcome {
    bool ok = false;
    QStringList lines;
    QStringList messages;
    int errorPos = 0;
};

// Compiles and runs a script in a new host of the mode given.
inline ScriptOutcome RunScript(
    const QString &script, bool processMode = true, const std::function<void(TScriptCompiler &)> &prepare = {})
{
    TScriptCompiler host {SessionIdentity()};
    host.ProcessMode = processMode;
    host.Script = script;
    ScriptOutcome out;
    host.OnWriteLn = [&out](const QString &line) { out.lines << line; };
    if (prepare)
        prepare(host);
    out.ok = host.Run(true);
    out.messages = host.Messages;
    out.errorPos = host.ErrorPos;
    return out;
}

} // namespace talvo::test
