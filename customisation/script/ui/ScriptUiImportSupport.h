/*
 * Shared building blocks for the import groups: a constructor wrapper, event properties and a
 * bounded integer conversion. An event assignment becomes a ScriptHandler stored by event name in
 * the widget's ScriptControl, where it is looked up when the event fires.
 */
#pragma once

#include <QApplication>
#include <QThread>

#include "customisation/host/uScriptCompiler.h"
#include "customisation/script/ui/ScriptUiObjects.h"

// Helpers of the visual import groups.
namespace talvo::scriptui {

using scripthost::argObject;
using scripthost::guarded;
using scripthost::hostObject;
using scripthost::method;
using scripthost::objectOf;
using scripthost::readOnly;
using scripthost::readWrite;
using scripthost::selfOf;

// Windows exist only in the program's user-interface thread.
inline void requireWindows()
{
    // The cast gives null both with no application and with a non-widget one, so a script gets an
    // exception it can report instead of Qt aborting the program.
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        throw ScriptException(
            QStringLiteral("EInvalidOperation"), QStringLiteral("Las ventanas no están disponibles en este sistema"));
}

// "constructor Create(AOwner: TComponent)" making the native with `make`.
template<class Make> void visualConstructor(ClassImport &cls, Make make)
{
    // The lambda outlives this call and keeps the address, so cls must stay in place as long as
    // its constructor can be called.
    const ClassImport *c = &cls;
    cls.addConstructor(QStringLiteral("constructor Create(AOwner: TComponent)"), [c, make](CallContext &ctx) -> void * {
        requireWindows();
        QObject *owner = objectOf(ctx.arg(0));
        QObject *object = make(owner);
        setClassOf(object, c);
        return adoptVisual(ctx, object, owner);
    });
    cls.setDestructor(destroyVisual);
}

// An event property: the script's procedure (or nil) for this control.
inline ScriptHandler handlerFrom(CallContext &ctx)
{
    // Returned empty when there is no host or the value is not a procedure; controlEvent then
    // removes the stored handler.
    ScriptHandler h;
    auto *host = static_cast<TScriptCompiler *>(ctx.hostData());
    const Value v = ctx.arg(ctx.argCount() - 1);
    if (!host || v.kind() != Value::Kind::Internal)
        return h;
    h.host = host;
    // Ties the handler to the current run: fireHandler refuses it once the host's serial has moved
    // on.
    h.runSerial = host->RunSerial();
    h.procedure = v;
    return h;
}

inline void controlEvent(ClassImport &cls, const QString &name, const QString &type)
{
    cls.addEvent(QStringLiteral("property ") + name + QStringLiteral(": ") + type, guarded([name](CallContext &ctx) {
        ScriptControl *state = ScriptControl::of(selfOf<QWidget>(ctx));
        const ScriptHandler h = handlerFrom(ctx);
        if (h.procedure.isUnassigned())
            state->handlers.remove(name);
        else
            state->handlers.insert(name, h);
    }));
}

inline int toInt(const Value &v)
{
    // Clamped before narrowing, so 5000000000 becomes 1000000000 instead of wrapping to an
    // unrelated int.
    return static_cast<int>(std::clamp<std::int64_t>(v.toInt(), -1000000000, 1000000000));
}

} // namespace talvo::scriptui
