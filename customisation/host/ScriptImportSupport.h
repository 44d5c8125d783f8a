#pragma once

#include <QObject>
#include <QString>

#include "customisation/script/ScriptEngine.h"

// Helpers shared by the import groups of the script host. Every instance a
// script sees is a QObject: callbacks find their native object with
// qobject_cast, so a script object of an unexpected class is an error, never
// a wrong cast.
namespace talvo::scripthost {

using script::CallContext;
using script::ClassImport;
using script::Environment;
using script::NativeFn;
using script::Ownership;
using script::ScriptException;
using script::Value;

// Every native object handed to a script is tracked until it is destroyed,
// so a script holding an object its owner has freed (a field of a closed
// query, an item of a freed collection) meets a run error, not freed memory.
void track(QObject *object);
bool isLive(const QObject *object);

// The native object of a script object; null for nil and for objects gone.
inline QObject *objectOf(const Value &value)
{
    const script::ObjectRef ref = value.toObject();
    if (ref.isNull() || ref.isFreed())
        return nullptr;
    auto *o = static_cast<QObject *>(ref.instance());
    return isLive(o) ? o : nullptr;
}

// The object a method runs on, of the class it needs.
template<class T> T *selfOf(CallContext &ctx)
{
    const script::ObjectRef ref = ctx.self();
    QObject *o = ref.isNull() || ref.isFreed() ? nullptr : static_cast<QObject *>(ref.instance());
    T *t = o && isLive(o) ? qobject_cast<T *>(o) : nullptr;
    if (!t)
        throw ScriptException(QStringLiteral("EAccessViolation"), QStringLiteral("Objeto no válido o ya liberado"));
    return t;
}

// An argument of the class named (nil allowed: null).
template<class T> T *argObject(CallContext &ctx, int index)
{
    QObject *o = objectOf(ctx.arg(index));
    return o ? qobject_cast<T *>(o) : nullptr;
}

// A script value for a native object the host or another object keeps
// (a script's Free on it is refused).
inline Value hostObject(QObject *object, const ClassImport *cls)
{
    if (!object)
        return Value::nil();
    track(object);
    return Value::object(object, cls, Ownership::Host);
}

// Turns the program's own errors into script exceptions of the platform's
// class names, so scripts can catch them by class.
NativeFn guarded(NativeFn fn);

// Days since 1899-12-30 and back.
double toDays(const QDateTime &value);
QDateTime fromDays(double days);

// Declares a read-only property whose value comes from `get`.
template<class T, class Get> void readOnly(ClassImport &cls, const QString &declaration, Get get)
{
    cls.addProperty(declaration, guarded([get](CallContext &ctx) { ctx.setResult(get(selfOf<T>(ctx))); }));
}
template<class T, class Get, class Set> void readWrite(ClassImport &cls, const QString &declaration, Get get, Set set)
{
    cls.addProperty(declaration, guarded([get](CallContext &ctx) { ctx.setResult(get(selfOf<T>(ctx))); }),
        guarded([set](CallContext &ctx) { set(selfOf<T>(ctx), ctx.arg(ctx.argCount() - 1)); }));
}
template<class T, class Do> void method(ClassImport &cls, const QString &declaration, Do fn)
{
    cls.addMethod(declaration, guarded([fn](CallContext &ctx) { fn(selfOf<T>(ctx), ctx); }));
}

// The QObject destructor every script-created instance gets.
inline void destroyObject(void *instance)
{
    delete static_cast<QObject *>(instance);
}

} // namespace talvo::scripthost
