#include "shell/core/ProgramStart.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <qt6keychain/keychain.h>

#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/util/SecretBox.h"
#include "framework/util/fwException.h"
#include "framework/util/Xtea.h"
#include "shell/core/fwBDScript.h"

#include <pwd.h>
#include <unistd.h>

namespace talvo {

QString InstallationKey()
{
    return QStringLiteral("\\Software\\TALVO\\TALVOSQL\\DB_TALVO");
}

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine cl;
    for (const QString &a : arguments) {
        if (a.isEmpty())
            continue;
        if (a.startsWith(u'/')) {
            if (a.left(2).compare(QLatin1String("/S"), Qt::CaseInsensitive) == 0)
                cl.serviceMode = true;
        } else {
            cl.database = a;
        }
    }
    return cl;
}

QString OperatingSystemUser()
{
    if (const passwd *pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

namespace {

const QString KeyringService = QStringLiteral("TALVOsql");

bool &keyringSwitch()
{
    // Without a session bus there is no keyring to ask (and asking would try
    // to start a bus).
    static bool on = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    return on;
}

// Runs one keyring job to its end; false when the keyring did not answer.
bool runKeyringJob(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError;
}

QString keyringKey(const QString &installationKey, const QString &osUserName)
{
    return osUserName + installationKey;
}

// A sealed password is bound to its installation and its operating-system user.
QByteArray passwordPlace(const QString &installationKey, const QString &osUserName)
{
    return (osUserName + installationKey + QStringLiteral("\\InitialKey")).toUtf8();
}

QString openSealed(const QString &stored, const QString &installationKey, const QString &osUserName)
{
    if (!IsSealedSecret(stored))
        return QString();
    const std::optional<QByteArray> plain
        = OpenSecret(stored, InstallationSecretKey(false), passwordPlace(installationKey, osUserName));
    return plain ? QString::fromUtf8(*plain) : QString();
}

// The older form: the settings' own key text and the user name, in a cipher
// that only hides the value from a casual look.
QString decipherStored(const QByteArray &cipher, const QString &osUserName)
{
    if (cipher.isEmpty())
        return QString();
    QByteArray plain = DecryptText(cipher, RegistryPasswordKey(osUserName));
    const qsizetype end = plain.indexOf('\0');
    if (end >= 0)
        plain.truncate(end);
    QStringDecoder ansi("windows-1252");
    return ansi.decode(plain);
}

} // namespace

bool SetKeyringEnabled(bool on)
{
    return std::exchange(keyringSwitch(), on);
}

QString ReadStoredPassword(const QString &installationKey, const QString &osUserName)
{
    if (keyringSwitch()) {
        QKeychain::ReadPasswordJob job(KeyringService);
        job.setKey(keyringKey(installationKey, osUserName));
        if (runKeyringJob(job))
            return job.textData();
    }
    TfwApplicationRegistry registry(installationKey);
    const QString sealed = registry.ReadString(QStringLiteral("InitialKey"), QString());
    if (IsSealedSecret(sealed))
        return openSealed(sealed, installationKey, osUserName);
    QString stored = decipherStored(registry.ReadBinaryAsString(QStringLiteral("InitialKey")), osUserName);
    if (stored.isEmpty())
        stored = decipherStored(
            registry.ReadString(QStringLiteral("DabaBaseUserPassword"), QString()).toLatin1(), osUserName);
    return stored;
}

void StorePassword(const QString &installationKey, const QString &osUserName, const QString &password)
{
    TfwApplicationRegistry registry(installationKey);
    if (keyringSwitch()) {
        QKeychain::WritePasswordJob job(KeyringService);
        job.setKey(keyringKey(installationKey, osUserName));
        job.setTextData(password);
        if (runKeyringJob(job)) {
            // Kept in one place only.
            registry.WriteStringAsBinary(QStringLiteral("InitialKey"), QByteArray());
            return;
        }
    }
    if (password.isEmpty()) {
        registry.WriteStringAsBinary(QStringLiteral("InitialKey"), QByteArray());
        return;
    }
    const QByteArray key = InstallationSecretKey(true);
    if (key.isEmpty())
        throw EfwException(QStringLiteral("No se puede guardar la contraseña: la clave de cifrado %1 no se puede leer "
                                          "o la pueden leer otros usuarios.")
                               .arg(InstallationSecretKeyFile()));
    registry.WriteString(
        QStringLiteral("InitialKey"), SealSecret(password.toUtf8(), key, passwordPlace(installationKey, osUserName)));
}

QString InstallationSecretKeyFile()
{
    return QFileInfo(TfwApplicationRegistry::StorageFile()).absolutePath() + QStringLiteral("/TALVOSQL.key");
}

QByteArray InstallationSecretKey(bool create)
{
    return SecretKeyFile(InstallationSecretKeyFile(), create);
}

InstallationSettings ReadInstallationSettings(const QString &installationKey)
{
    InstallationSettings s;
    {
        TfwApplicationRegistry registry(installationKey);
        s.serverName = registry.ReadString(QStringLiteral("ServerName"), QString()).trimmed();
        s.userId = registry.ReadString(QStringLiteral("DabaBaseUserID"), QString()).trimmed();
        // Only a mode written out weakens the check.
        s.tls.mode = sql::tlsModeFromName(registry.ReadString(QStringLiteral("ServerSSLMode"), QString()))
                         .value_or(sql::TlsMode::VerifyFull);
        s.tls.caFile = registry.ReadString(QStringLiteral("ServerCAFile"), QString()).trimmed();
        s.lastCompany = registry.ReadInteger(QStringLiteral("EmpresaActiva"), 1);
        s.lastLogin = registry.ReadString(QStringLiteral("UsuarioActivo"), QStringLiteral("Admin"));
    }
    const QString stored = ReadStoredPassword(installationKey, OperatingSystemUser());
    s.password = stored.isEmpty() ? InstallationDefaultDBPassword(installationKey) : stored;
    return s;
}

void StoreServerSettings(
    const QString &installationKey, const QString &serverName, const QString &password, const QString &userId)
{
    {
        TfwApplicationRegistry registry(installationKey);
        registry.WriteString(QStringLiteral("ServerName"), serverName);
    }
    StorePassword(installationKey, OperatingSystemUser(), password);
    TfwApplicationRegistry registry(installationKey);
    registry.WriteString(QStringLiteral("DabaBaseUserID"), userId);
}

bool IsEmbeddedServer(const QString &serverName)
{
    const QString name = serverName.trimmed();
    return name.isEmpty() || name.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0;
}

bool PrepareProgramDatabase(const sql::ServerAddress &server, const QString &database, const QString &scriptPath,
    const TfwAsk &ask, const sql::BatchHook &afterBatch, const std::function<bool()> &cancelRequested)
{
    sql::PrepareOptions options;
    options.create = [&] { CreateDatabaseFromScript(server, database, scriptPath, afterBatch); };
    options.cancelRequested = cancelRequested;
    // Destructive: No is the preselected answer.
    options.confirmRecreate = [ask](const QString &message) { return AskYes(ask, message, 2, TfwRuleLook::Caution); };
    return sql::prepareDatabase(server, database, options) != sql::PrepareResult::Refused;
}

} // namespace talvo
