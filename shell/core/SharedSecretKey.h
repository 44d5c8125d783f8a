#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QSettings;

// The key of the secrets every workstation of an installation reads back
// (the web shop's tokens, the companies' certificate passwords), sealed with
// it (SecretBox); never kept in the database. Every user of the installation
// must read it, so it belongs in the system-wide settings file,
// TALVO/TALVOSQL.ini in the first folder of XDG_CONFIG_DIRS
// (/etc/xdg/TALVO/TALVOSQL.ini), which an administrator writes (mode 0640,
// the program's group). The user's own settings are only a fallback.
namespace talvo {

// The setting holding the key (base64 of 32 bytes). It keeps the name it had
// when the web shop's tokens were its only secrets: installations have it.
inline constexpr const char *SharedSecretKeySetting = "Security/WebShopTokenKey";

// The system-wide settings file's name.
QString SharedSecretSettingsFile();
// The keys secrets are read with, the one they are written with first: the
// system-wide key, then the one of `userSettings` (null: the program's own
// user settings). Keys kept in either place stay readable.
QList<QByteArray> SharedSecretKeys(QSettings *userSettings = nullptr);
// The key secrets are written with; empty when there is none.
QByteArray SharedSecretKey(QSettings *userSettings = nullptr);

// The key a save seals with. Without any, one is made at random in the
// user's settings (owner-only), so that the saver reads the secret back at
// once; `madeIn` then names that file. A system-wide file the user may not
// read stops the save (EfwException): a key of the user's own would hide the
// secret from the other users. `secrets` names what is sealed in the
// messages ("los tokens de la tienda").
struct TSealingKey {
    QByteArray key;
    QString madeIn;
};
TSealingKey SharedSecretKeyToSeal(QSettings *userSettings, const QString &secrets);
// Removes a key made for a save that stored nothing, so that the next first
// save still says where the key belongs.
void ForgetMadeSharedSecretKey(QSettings *userSettings);
// The notice of a first save without a key: the key was made in the user's
// settings file `userFile`, and an administrator should copy it to the
// system-wide file for the other users to read what was sealed.
QString SharedSecretKeyMadeNotice(const QString &userFile, const QString &secrets);

} // namespace talvo
