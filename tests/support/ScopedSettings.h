#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>

namespace talvo::test {

// The program's own settings and the system-wide ones in a folder of the
// test's while the object lives: the user's under `folder`, the system-wide
// file under `folder`/xdg, as XDG_CONFIG_DIRS would place it.
class ScopedSettingsFolder final {
public:
    explicit ScopedSettingsFolder(const QString &folder)
        : m_organization(QCoreApplication::organizationName())
        , m_userPath(settingsFolder(QSettings::UserScope))
        , m_systemPath(settingsFolder(QSettings::SystemScope))
    {
        QCoreApplication::setOrganizationName(QStringLiteral("TALVOtest"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, QDir(folder).filePath(QStringLiteral("xdg")));
    }
    ~ScopedSettingsFolder()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_userPath);
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_systemPath);
        QCoreApplication::setOrganizationName(m_organization);
    }
    ScopedSettingsFolder(const ScopedSettingsFolder &) = delete;
    ScopedSettingsFolder &operator=(const ScopedSettingsFolder &) = delete;

private:
    // The folder a scope's files are kept under ("<folder>/<organization>/<application>.ini").
    static QString settingsFolder(QSettings::Scope scope)
    {
        const QSettings probe(QSettings::IniFormat, scope, QStringLiteral("o"), QStringLiteral("a"));
        return QFileInfo(QFileInfo(probe.fileName()).absolutePath()).absolutePath();
    }

    QString m_organization;
    QString m_userPath;
    QString m_systemPath;
};

} // namespace talvo::test
