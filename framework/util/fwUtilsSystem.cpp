/*
 * Installs the program-wide format settings, keeps the default currency decimals, and describes
 * the version, the session and window bounds as text. InitFrameworkSettings has to run before code
 * that reads numbers or dates by those settings, such as CleanStrToFloat. It also resets the
 * decimals to 2, so a company's own value must be set after it.
 */
#include "framework/util/fwUtilsSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QUuid>
#include <atomic>

#include "framework/util/fwException.h"
#include "framework/util/fwUtilsFiles.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/core/FormatSettings.h"

namespace talvo {

namespace {

// Written on the UI thread when a company opens; components made by
// background work read it. Read on every amount format: one atomic load.
std::atomic<int> &defaultCurrencyDecimals()
{
    static std::atomic<int> decimals {2};
    return decimals;
}

} // namespace

void InitFrameworkSettings()
{
    // The settings are completed in a local copy and installed in one call, so the half-changed
    // set is not what gets installed.
    FormatSettings fs = FormatSettings::spanish();
    fs.dateSeparator = u'-';
    fs.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    fs.longTimeFormat = QStringLiteral("hh:mm:ss");
    fs.twoDigitYearCenturyWindow = 20;
    setFormatSettings(fs);
    defaultCurrencyDecimals() = 2;
    // TempFolder raises EfwException when there is no temporary folder; the settings above are
    // already in place by then.
    QDir().mkpath(TempFolder() + QStringLiteral("TALVO/"));
}

int DefaultCurrencyDecimals()
{
    return defaultCurrencyDecimals();
}

void SetDefaultCurrencyDecimals(int decimals)
{
    defaultCurrencyDecimals() = decimals >= 0 && decimals <= 4 ? decimals : 2;
}

QString ProgramVersionText()
{
    // Missing parts count as 0: "5.2" gives "5.2.0 Build: 0".
    const QStringList parts = QCoreApplication::applicationVersion().split(u'.', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("Error al buscar la Versión");
    return parts.value(0) + u'.' + parts.value(1, QStringLiteral("0")) + u'.' + parts.value(2, QStringLiteral("0"))
        + QStringLiteral(" Build: ") + parts.value(3, QStringLiteral("0"));
}

QString NewGuidText(bool strip)
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        throw EfwException(QStringLiteral("Error al crear un GUID"));
    // Id128 gives 32 hex digits without hyphens or braces; the other form has both.
    const QString s = id.toString(strip ? QUuid::Id128 : QUuid::WithBraces).toUpper();
    return s;
}

bool IsRemoteSession()
{
    // A variable set to an empty text counts as unset. TWorkStationInfo::IsRemoteSession also
    // looks at the X display, so the two can give different answers.
    return !qEnvironmentVariableIsEmpty("SSH_CONNECTION") || !qEnvironmentVariableIsEmpty("XRDP_SESSION");
}

QString FormBoundsText(const QRect &bounds)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(std::max(bounds.left(), 0))
        .arg(std::max(bounds.top(), 0))
        .arg(bounds.width())
        .arg(bounds.height());
}

QRect FormBoundsFromText(const QString &text)
{
    // Missing or unreadable parts fall back to the smallest values: "30 40" gives left 30, top 40,
    // width 10 and height 60, while an empty text skips the loop and gives 0, 0, 10, 10.
    const QStringList parts = text.split(u' ');
    int left = std::max(StrToIntOrZero(parts.value(0)), 0);
    int top = 0;
    int width = 10;
    int height = 10;
    for (int i = 1; i < parts.size() && i <= 3; ++i) {
        const int v = StrToIntOrZero(parts[i]);
        if (i == 1)
            top = std::max(v, 0);
        else if (i == 2)
            width = std::max(v, 10);
        else
            height = std::max(v, 10);
        // Once a second part is read, a height of 50 or less is too small to show.
        if (height <= 50)
            height = 60;
    }
    return QRect(left, top, width, height);
}

} // namespace talvo
