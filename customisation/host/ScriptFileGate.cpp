#include "customisation/host/ScriptFileGate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <unistd.h>

#include "customisation/host/CustomisationServices.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "platform/sql/LocalServer.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SharedSecretKey.h"

namespace talvo {

namespace {

// Links followed before a path counts as a loop (as the system's own limit).
constexpr int kMaxLinks = 40;

QString linkTarget(const QString &link)
{
    const QByteArray name = QFile::encodeName(link);
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(name.constData(), target.data(), size_t(target.size()));
    return n > 0 ? QFile::decodeName(target.left(n)) : QString();
}

QString childOf(const QString &folder, const QString &name)
{
    return folder == u'/' ? QString(u'/' + name) : QString(folder + u'/' + name);
}

// Where a path leads, one name at a time as the system follows it: a link
// by its target, also one that leads nowhere yet (a file a write would
// create), and ".." from the folder reached, not from the text. The path
// need not exist.
QString resolvedPath(const QString &path, int &links)
{
    // Not QFileInfo's absolute path: it folds ".." by the text.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    QString resolved = QStringLiteral("/");
    for (const QString &name : absolute.split(u'/', Qt::SkipEmptyParts)) {
        if (name == u'.')
            continue;
        if (name == QLatin1String("..")) {
            resolved = QFileInfo(resolved).path();
            continue;
        }
        const QString next = childOf(resolved, name);
        const QString target = QFileInfo(next).isSymLink() ? linkTarget(next) : QString();
        if (target.isEmpty() || ++links > kMaxLinks) {
            resolved = next;
            continue;
        }
        resolved = resolvedPath(QDir::isAbsolutePath(target) ? target : childOf(resolved, target), links);
    }
    return resolved;
}

QString resolvedPath(const QString &path)
{
    int links = 0;
    return resolvedPath(path, links);
}

bool isAtOrUnder(const QString &path, const QString &location)
{
    return path == location || path.startsWith(location == u'/' ? location : location + u'/');
}

// Devices and the process pseudo-files are no documents: a script reading
// them could block the program or read another program's memory.
const char *const kSystemFolders[] = {"/dev", "/proc", "/sys"};

// What the registry interface and the database keep from scripts must not
// be reached as files either: the program's settings and its key, the
// system-wide settings, and the embedded server's folder (its data, socket
// and log). The tax library's Tributor.ini lives in the program's own
// configuration folder, which its layer cannot name here: the folder goes
// whole.
QStringList programLocations()
{
    return {TfwApplicationRegistry::StorageFile(), InstallationSecretKeyFile(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/TALVO"),
        SharedSecretSettingsFile(), sql::LocalServer::defaultBaseDir()};
}

} // namespace

TScriptFileGate::~TScriptFileGate() = default;

QString TScriptFileGate::Check(Access access, const QString &path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        throw EStop(QStringLiteral("Nombre de archivo vacío"));
    // A link is judged by where it leads.
    const QString resolved = resolvedPath(trimmed);
    const auto refuse = [&] {
        throw EStop(QStringLiteral("Acceso no permitido al archivo: ") + trimmed + QStringLiteral(" (")
            + AccessName(access) + u')');
    };
    for (const char *folder : kSystemFolders)
        if (isAtOrUnder(resolved, QLatin1String(folder)))
            refuse();
    for (const QString &location : programLocations())
        if (!location.isEmpty() && isAtOrUnder(resolved, resolvedPath(location)))
            refuse();
    return resolved;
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
    if (TScriptFileGate *gate = CustomisationServices::Get(&TCustomisationServices::scriptFileGate))
        return gate;
    // The program's own gate judges paths and keeps nothing of its own.
    static TScriptFileGate programGate;
    return &programGate;
}

} // namespace talvo
