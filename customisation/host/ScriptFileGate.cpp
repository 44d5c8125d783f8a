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
    const QFileInfo info(trimmed);
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    // A link is judged by where it leads.
    const QString canonical = info.canonicalFilePath();
    for (const QString &candidate : {absolute, canonical}) {
        for (const char *root : {"/dev", "/proc", "/sys"}) {
            if (candidate == QLatin1String(root) || candidate.startsWith(QLatin1String(root) + u'/'))
                throw EStop(QStringLiteral("Acceso no permitido al archivo: ") + trimmed + QStringLiteral(" (")
                    + AccessName(access) + u')');
        }
    }
    return canonical.isEmpty() ? absolute : canonical;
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
