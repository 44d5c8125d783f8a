/*
 * Finds, makes and removes the key that shared secrets are sealed with, looking in the system-wide
 * settings file and then in the user's own settings. Readers take the whole list from
 * SharedSecretKeys, while a save takes its first key through SharedSecretKeyToSeal, which makes
 * one in the user's settings when the list is empty. A caller that gets a file name in `madeIn`
 * can show the notice, or drop the key again with ForgetMadeSharedSecretKey if nothing was stored.
 */
#include "shell/core/SharedSecretKey.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <memory>

#include "framework/util/SecretBox.h"
#include "framework/util/fwException.h"

namespace talvo {

namespace {

std::unique_ptr<QSettings> systemSettings()
{
    auto settings = std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("TALVO"), QStringLiteral("TALVOSQL"));
    // Without this QSettings would also look in the organisation's general file, and a key could
    // come from a file other than the one SharedSecretSettingsFile names.
    settings->setFallbacksEnabled(false);
    return settings;
}

// Runs `use` on `settings`, or on the program's own user settings when null.
template<class Use> auto withUserSettings(QSettings *settings, Use use)
{
    if (settings)
        return use(*settings);
    // This object ends with the call, so `use` must return a value that doesn't refer to it.
    QSettings own;
    return use(own);
}

QByteArray keyFrom(const QSettings &settings)
{
    const QByteArray key = QByteArray::fromBase64(settings.value(QLatin1String(SharedSecretKeySetting)).toByteArray());
    // A missing, cut or overlong key counts as no key: the 32 bytes take 44 base64 characters, and
    // a text that decodes to 31 bytes gives an empty result.
    return key.size() == SecretKeySize ? key : QByteArray();
}

QByteArray makeKey(QSettings &settings, const QString &secrets)
{
    const QByteArray key = NewSecretKey();
    settings.setValue(QLatin1String(SharedSecretKeySetting), QString::fromLatin1(key.toBase64()));
    // setValue only changes the copy in memory. The sync writes the file, so that status() can
    // tell whether the key was stored before anything is sealed with it.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw EfwException(QStringLiteral("No se pudo guardar la clave de %1 en %2").arg(secrets, settings.fileName()));
    // The key deciphers shared credentials: only its owner reads the file.
    QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return key;
}

} // namespace

QString SharedSecretSettingsFile()
{
    return systemSettings()->fileName();
}

QList<QByteArray> SharedSecretKeys(QSettings *userSettings)
{
    QList<QByteArray> keys;
    const QByteArray system = keyFrom(*systemSettings());
    if (!system.isEmpty())
        keys << system;
    const QByteArray user = withUserSettings(userSettings, [](QSettings &s) { return keyFrom(s); });
    // A user who has a copy of the system key gets one entry, not two. With two different keys the
    // system one stays first, which is what makes it the sealing key.
    if (!user.isEmpty() && user != system)
        keys << user;
    return keys;
}

QByteArray SharedSecretKey(QSettings *userSettings)
{
    const QList<QByteArray> keys = SharedSecretKeys(userSettings);
    return keys.isEmpty() ? QByteArray() : keys.first();
}

TSealingKey SharedSecretKeyToSeal(QSettings *userSettings, const QString &secrets)
{
    TSealingKey sealing {SharedSecretKey(userSettings), QString()};
    if (!sealing.key.isEmpty())
        return sealing;
    const QString system = SharedSecretSettingsFile();
    // An unreadable file looks like a file without a key to keyFrom, so the two are told apart
    // here. A missing file, or a readable one that holds no key, goes on to make a key.
    if (QFileInfo::exists(system) && !QFileInfo(system).isReadable())
        throw EfwException(QStringLiteral("No tiene permiso para leer %1, donde está la clave de %2. Pida a un "
                                          "administrador que le añada al grupo de los usuarios del programa.")
                               .arg(system, secrets));
    return withUserSettings(userSettings, [&secrets](QSettings &s) {
        const QByteArray made = makeKey(s, secrets);
        return TSealingKey {made, s.fileName()};
    });
}

void ForgetMadeSharedSecretKey(QSettings *userSettings)
{
    // Touches the user's settings alone; a key in the system-wide file stays.
    withUserSettings(userSettings, [](QSettings &s) {
        s.remove(QLatin1String(SharedSecretKeySetting));
        s.sync();
        return 0;
    });
}

QString SharedSecretKeyMadeNotice(const QString &userFile, const QString &secrets)
{
    // The section and line named in the text are the two halves of SharedSecretKeySetting, so they
    // have to change together with it.
    return QStringLiteral("No había ninguna clave para cifrar %1. Se ha creado una clave nueva en la configuración "
                          "de este usuario (%2), así que por ahora sólo este usuario puede descifrar lo guardado."
                          "\r\n\r\nPara que todos los usuarios puedan, un administrador debe copiar la línea "
                          "\"WebShopTokenKey\" de la sección [Security] de ese archivo en la sección [Security] del "
                          "archivo de configuración del sistema %3, con permisos 0640 y el grupo de los usuarios del "
                          "programa.")
        .arg(secrets, userFile, SharedSecretSettingsFile());
}

} // namespace talvo
