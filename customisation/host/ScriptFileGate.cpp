#include "customisation/host/ScriptFileGate.h"

#include <QDir>
#include <QFileInfo>

#include "framework/data/fwExceptions.h"

namespace talvo {

namespace {

TScriptFileGate g_defaultGate;
TScriptFileGate *g_gate = &g_defaultGate;

} // namespace

TScriptFileGate::~TScriptFileGate() = default;

QString TScriptFileGate::Check(Access access, const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        throw EStop(QStringLiteral("Nombre de archivo vacío"));
    // Devices and the process pseudo-files are no documents: a script reading
    // them could block the program or read another program's memory.
    const QString absolute = QDir::cleanPath(QFileInfo(trimmed).absoluteFilePath());
    for (const char *prefix : {"/dev/", "/proc/", "/sys/"}) {
        if (absolute.startsWith(QLatin1String(prefix)) || absolute + u'/' == QLatin1String(prefix))
            throw EStop(QStringLiteral("Acceso no permitido al archivo: ") + trimmed + QStringLiteral(" (")
                + AccessName(access) + u')');
    }
    return absolute;
}

QString TScriptFileGate::AccessName(Access access)
{
    switch (access) {
    case Read:
        return QStringLiteral("lectura");
    case Write:
        return QStringLiteral("escritura");
    case Append:
        return QStringLiteral("añadir");
    case Inspect:
        return QStringLiteral("consulta");
    case Picked:
        return QStringLiteral("selección");
    case Attach:
        return QStringLiteral("adjunto");
    }
    return QString();
}

TScriptFileGate *ScriptFileGate()
{
    return g_gate;
}

TScriptFileGate *SetScriptFileGate(TScriptFileGate *gate)
{
    TScriptFileGate *previous = g_gate;
    g_gate = gate ? gate : &g_defaultGate;
    return previous;
}

} // namespace talvo
