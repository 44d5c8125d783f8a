#include "framework/util/fwWorkStation.h"

#include <QSysInfo>

#include "framework/util/fwServices.h"

namespace talvo {

namespace {

// The name once found, kept for the run.
QString &cachedName()
{
    static QString name;
    return name;
}

QString env(const char *name)
{
    const auto lookup = Service(&TfwServices::workStationEnvironment);
    return lookup ? lookup(name) : qEnvironmentVariable(name);
}

QString hostName()
{
    const auto lookup = Service(&TfwServices::workStationHostName);
    return lookup ? lookup() : QSysInfo::machineHostName();
}

// The host part of an IP address or name: a name's first label.
QString shortName(const QString &host)
{
    const QString h = host.trimmed();
    bool numeric = !h.isEmpty();
    for (const QChar c : h)
        numeric = numeric && (c.isDigit() || c == u'.');
    if (numeric || h.contains(u':'))
        return h;
    return h.section(u'.', 0, 0);
}

// The host a DISPLAY names when it is another computer ("pc7:0.0"); empty
// for a local display (":0", "unix:0", "localhost:10.0" of SSH forwarding).
QString displayHost()
{
    const QString display = env("DISPLAY");
    const qsizetype colon = display.lastIndexOf(u':');
    if (colon <= 0)
        return {};
    const QString host = display.left(colon);
    if (host.startsWith(u'/') || host.compare(QLatin1String("unix"), Qt::CaseInsensitive) == 0
        || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("127.0.0.1")
        || host.compare(shortName(hostName()), Qt::CaseInsensitive) == 0
        || host.compare(hostName(), Qt::CaseInsensitive) == 0)
        return {};
    return host;
}

} // namespace

bool TWorkStationInfo::IsRemoteSession()
{
    return !env("SSH_CONNECTION").isEmpty() || !env("XRDP_SESSION").isEmpty() || !displayHost().isEmpty();
}

QString TWorkStationInfo::GetTerminalClientName()
{
    const QString host = displayHost();
    if (!host.isEmpty())
        return shortName(host);
    const QString ssh = env("SSH_CONNECTION").trimmed();
    return ssh.section(u' ', 0, 0, QString::SectionSkipEmpty);
}

QString TWorkStationInfo::GetName()
{
    QString &cached = cachedName();
    if (cached.isEmpty())
        cached = (IsRemoteSession() ? GetTerminalClientName() : shortName(hostName())).toUpper();
    return cached;
}

void TWorkStationInfo::ClearCache()
{
    cachedName().clear();
}

} // namespace talvo
