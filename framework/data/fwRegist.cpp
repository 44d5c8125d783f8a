/*
 * Reads and writes typed values in one INI file, through a QSettings that each object opens on the
 * path StorageFile gives at construction; a later SetStorageFile does not move objects already
 * made. Names go through settingsKey, which turns the backslash path into QSettings groups. Reads
 * sync before they look and writes sync after they store, so that objects open on the same file
 * see each other's values. The typed writers all end in write, which also keeps the file's mode.
 */
#include "framework/data/fwRegist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include "framework/util/fwServices.h"
#include "framework/util/fwUtils.h"

namespace talvo {

namespace {

QString defaultStorageFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TALVO"), QStringLiteral("TALVOSQL"))
        .fileName();
}

// "\Software\TALVO" -> "Software/TALVO": QSettings separates groups with '/'.
QString groupPath(QString path)
{
    path.replace(u'\\', u'/');
    // Skipping empty parts drops leading, trailing and doubled separators: "\A\\B\" gives "A/B".
    QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    return parts.join(u'/');
}

// The file holds logins and an enciphered password: only its owner may read
// it. Made before the first write, so that every rewrite keeps its mode.
void makeOwnerOnly(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists()) {
        QDir().mkpath(info.absolutePath());
        QFile::setPermissions(info.absolutePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile file(fileName);
        // NewOnly makes the open fail if another process has created the file since the check, so
        // its contents are not truncated.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            file.close();
    }
    // Done for a file that was already there too, which may have been made with a wider mode.
    QFile::setPermissions(fileName, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

TfwApplicationRegistry::TfwApplicationRegistry(const QString &key)
    : m_key(key)
    , m_settings(std::make_unique<QSettings>(StorageFile(), QSettings::IniFormat))
{
}

// Defined here because the header only forward-declares QSettings, and unique_ptr needs the
// complete type to delete it.
TfwApplicationRegistry::~TfwApplicationRegistry() = default;

void TfwApplicationRegistry::SetStorageFile(const QString &fileName)
{
    ReplaceService(&TfwServices::registryFile, fileName, "RegistryStorageFile");
}

QString TfwApplicationRegistry::StorageFile()
{
    const QString file = Service(&TfwServices::registryFile);
    return file.isEmpty() ? defaultStorageFile() : file;
}

// The value's key is everything before the last backslash of key + "\" + name;
// every operation addresses the part after it inside that key.
QString TfwApplicationRegistry::settingsKey(const QString &name) const
{
    // With key "\Software\TALVO" and name "Sub\Value" the cut falls before "Value", giving
    // "Software/TALVO/Sub/Value". The added backslash means that lastIndexOf always finds one.
    const QString full = m_key + u'\\' + name;
    const qsizetype cut = full.lastIndexOf(u'\\');
    return groupPath(full.left(cut)) + u'/' + full.mid(cut + 1);
}

// What another registry object may have written since is read too.
QVariant TfwApplicationRegistry::read(const QString &name) const
{
    m_settings->sync();
    return m_settings->value(settingsKey(name));
}

QString TfwApplicationRegistry::ReadString(const QString &name, const QString &defaultValue) const
{
    const QVariant v = read(name);
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray)
        return defaultValue;
    // A hand-written value with commas ("127.0.0.1,5999") reads back as a
    // list from the INI file; the value is the text as written.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

QByteArray TfwApplicationRegistry::ReadBinaryAsString(const QString &name) const
{
    const QVariant v = read(name);
    if (v.typeId() != QMetaType::QByteArray)
        return {};
    return v.toByteArray();
}

int TfwApplicationRegistry::ReadInteger(const QString &name, int defaultValue) const
{
    const QVariant v = read(name);
    if (!v.isValid() || v.typeId() == QMetaType::QByteArray)
        return defaultValue;
    bool ok = false;
    // The INI file keeps numbers as text, so this parses: "42" gives 42, while "abc" clears ok and
    // gives the default.
    const int result = v.toInt(&ok);
    return ok ? result : defaultValue;
}

int TfwApplicationRegistry::ReadIntegerInRange(const QString &name, int minimum, int defaultValue, int maximum) const
{
    const int v = ReadInteger(name, defaultValue);
    // With 1 to 10 and default 5, a stored 20 gives 5. Both limits at 0 switch the check off. The
    // default itself may lie outside the limits.
    if ((minimum != 0 || maximum != 0) && (v < minimum || v > maximum))
        return defaultValue;
    return v;
}

void TfwApplicationRegistry::write(const QString &name, const QVariant &value)
{
    makeOwnerOnly(m_settings->fileName());
    m_settings->setValue(settingsKey(name), value);
    // Puts the value on disk now; QSettings would otherwise hold it back until later.
    m_settings->sync();
    // The sync may put a new file in place of the old one, so the mode is set again.
    QFile::setPermissions(m_settings->fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

void TfwApplicationRegistry::WriteString(const QString &name, const QString &value)
{
    write(name, value);
}

void TfwApplicationRegistry::WriteStringAsBinary(const QString &name, const QByteArray &value)
{
    write(name, value.left(255));
}

void TfwApplicationRegistry::WriteBinary(const QString &name, const void *buffer, qsizetype size)
{
    // QByteArray copies the bytes, so the buffer need only live during the call. A negative size
    // makes it read up to the first zero byte.
    write(name, QByteArray(static_cast<const char *>(buffer), size));
}

void TfwApplicationRegistry::WriteBinary(const QString &name, const QByteArray &value)
{
    write(name, value);
}

void TfwApplicationRegistry::WriteInteger(const QString &name, int value)
{
    write(name, value);
}

bool TfwApplicationRegistry::ValueExists(const QString &name) const
{
    // An empty name leaves settingsKey no value part to address.
    if (name.isEmpty())
        return false;
    m_settings->sync();
    return m_settings->contains(settingsKey(name));
}

bool TfwApplicationRegistry::RestoreBounds(QRect &bounds) const
{
    static const QString position = QStringLiteral("Position");
    if (!ValueExists(position))
        return false;
    // The current bounds serve as the default, so a binary value, or one gone since the check,
    // leads back to them through the same text form.
    bounds = BoundsFromText(ReadString(position, BoundsText(bounds)));
    return true;
}

void TfwApplicationRegistry::SaveBounds(const QRect &bounds)
{
    WriteString(QStringLiteral("Position"), BoundsText(bounds));
}

QString TfwApplicationRegistry::BoundsText(const QRect &bounds)
{
    return FormBoundsText(bounds);
}

QRect TfwApplicationRegistry::BoundsFromText(const QString &text)
{
    return FormBoundsFromText(text);
}

} // namespace talvo
