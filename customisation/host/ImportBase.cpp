#include <QCoreApplication>

#include "customisation/host/ScriptImports.h"
#include "customisation/host/ScriptObjects.h"
#include "customisation/host/uScriptCompiler.h"

namespace talvo::scripthost {

void *adoptCreated(CallContext &ctx, QObject *object, QObject *owner)
{
    object->setProperty(kScriptCreated, true);
    object->setProperty(kScriptOwner, QVariant::fromValue(owner));
    track(object);
    auto *host = static_cast<TScriptCompiler *>(ctx.hostData());
    if (host)
        host->AdoptCreated(object, owner == host);
    return static_cast<void *>(object);
}

void checkScriptCreated(QObject *object)
{
    // Objects the program hands in keep their names and tags.
    if (!object->property(kScriptCreated).toBool())
        throw ScriptException(
            QStringLiteral("EComponentError"), QStringLiteral("No se puede modificar un objeto del programa"));
}

void ImportBase(Environment &env)
{
    // The exception classes the host's own objects raise, so scripts can catch them by class.
    for (const auto &[name, ancestor] : {std::pair {"EStop", "Exception"}, std::pair {"EDatabaseError", "Exception"},
             std::pair {"EADOError", "EDatabaseError"}, std::pair {"EOleException", "EOleError"},
             std::pair {"EStreamError", "Exception"}, std::pair {"EFOpenError", "EStreamError"},
             std::pair {"EFCreateError", "EStreamError"}, std::pair {"EBitsError", "Exception"},
             std::pair {"ERegistryException", "Exception"}, std::pair {"EIniFileException", "Exception"},
             std::pair {"EComponentError", "Exception"}})
        env.addClass(QString::fromLatin1(name), QString::fromLatin1(ancestor));

    ClassImport &persistent = env.addClass(QStringLiteral("TPersistent"), QStringLiteral("TObject"));
    persistent.addMethod(QStringLiteral("procedure Assign(Source: TPersistent)"), guarded([](CallContext &ctx) {
        auto *target = selfOf<QObject>(ctx);
        auto *strings = qobject_cast<ScriptStrings *>(target);
        auto *source = argObject<ScriptStrings>(ctx, 0);
        if (!strings || !source)
            throw ScriptException(
                QStringLiteral("EConvertError"), QStringLiteral("No se puede asignar un objeto de esta clase"));
        strings->assign(source->lines);
    }));

    ClassImport &component = env.addClass(QStringLiteral("TComponent"), QStringLiteral("TPersistent"));
    component.addConstructor(QStringLiteral("constructor Create(AOwner: TComponent)"),
        [](CallContext &ctx) { return adoptCreated(ctx, new ScriptComponent, objectOf(ctx.arg(0))); });
    component.setDestructor(destroyObject);
    readWrite<QObject>(
        component, QStringLiteral("property Name: string"), [](QObject *o) { return Value(o->objectName()); },
        [](QObject *o, const Value &v) {
            checkScriptCreated(o);
            o->setObjectName(v.toString());
        });
    readWrite<QObject>(
        component, QStringLiteral("property Tag: Longint"),
        [](QObject *o) {
            if (auto *host = qobject_cast<TScriptCompiler *>(o))
                return Value(host->Tag);
            if (auto *c = qobject_cast<ScriptComponent *>(o))
                return Value(c->tag);
            return Value(o->property("Tag").toInt());
        },
        [](QObject *o, const Value &v) {
            checkScriptCreated(o);
            if (auto *c = qobject_cast<ScriptComponent *>(o))
                c->tag = int(v.toInt());
            else
                o->setProperty("Tag", int(v.toInt()));
        });
    readOnly<QObject>(component, QStringLiteral("property Owner: TComponent"), [&env](QObject *o) {
        // A script's own component has the owner it was created with, while that lives.
        const bool created = o->property(kScriptCreated).toBool();
        QObject *owner = created ? o->property(kScriptOwner).value<QObject *>() : o->parent();
        return hostObject(created && !isLive(owner) ? nullptr : owner, env.findClass(QStringLiteral("TComponent")));
    });

    // The application object: only what a script may read of it.
    ClassImport &application = env.addClass(QStringLiteral("TApplication"), QStringLiteral("TComponent"));
    readOnly<QObject>(application, QStringLiteral("property Title: string"),
        [](QObject *) { return Value(QCoreApplication::applicationName()); });
}

} // namespace talvo::scripthost
