#include "shell/core/ProgramStart.h"

#include <QStringDecoder>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/Xtea.h"
#include "shell/core/fwBDScript.h"

#include <pwd.h>
#include <unistd.h>

namespace talvo {

QString InstallationKey()
{
    return QStringLiteral("\\Software\\TALVO\\TALVOSQL\\DB_TALVO");
}

namespace {

QString operatingSystemUser()
{
    if (const passwd *pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

InstallationSettings ReadInstallationSettings(const QString &installationKey)
{
    InstallationSettings s;
    TfwApplicationRegistry registry(installationKey);
    s.serverName = registry.ReadString(QStringLiteral("ServerName"), QString()).trimmed();
    s.userId = registry.ReadString(QStringLiteral("DabaBaseUserID"), QString()).trimmed();
    s.password = InstallationDefaultDBPassword(installationKey);
    const QByteArray cipher = registry.ReadBinaryAsString(QStringLiteral("InitialKey"));
    if (!cipher.isEmpty()) {
        QByteArray plain = DecryptText(cipher, RegistryPasswordKey(operatingSystemUser()));
        const qsizetype end = plain.indexOf('\0');
        if (end >= 0)
            plain.truncate(end);
        QStringDecoder ansi("windows-1252");
        const QString stored = ansi.decode(plain);
        if (!stored.isEmpty())
            s.password = stored;
    }
    return s;
}

bool IsEmbeddedServer(const QString &serverName)
{
    const QString name = serverName.trimmed();
    return name.isEmpty() || name.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0;
}

bool PrepareProgramDatabase(const sql::ServerAddress &server, const QString &database, const QString &scriptPath,
    const sql::BatchHook &afterBatch, const std::function<bool()> &cancelRequested)
{
    sql::PrepareOptions options;
    options.create = [&] { CreateDatabaseFromScript(server, database, scriptPath, afterBatch); };
    options.cancelRequested = cancelRequested;
    // Destructive: No is the preselected answer.
    options.confirmRecreate = [](const QString &message) { return ConfirmYesWarning(message, QString(), 2); };
    return sql::prepareDatabase(server, database, options) != sql::PrepareResult::Refused;
}

} // namespace talvo
