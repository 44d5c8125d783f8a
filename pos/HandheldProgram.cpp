/*
 * Settles which path to start, a non-blank system-wide setting before the file in the exchange
 * folder, and runs it. A failed start is told in two messages and comes back as false.
 */
#include "pos/HandheldProgram.h"

#include <QDir>
#include <QSettings>

#include "framework/util/fwExecut.h"

namespace talvo::pos {

QString ConfiguredHandheldProgram()
{
    QSettings system(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("TALVO"), QStringLiteral("TALVOSQL"));
    // With fallbacks on, QSettings would also look for a missing key in the organisation-wide
    // file; here an absent key gives an empty string, which selects the exchange folder's program.
    system.setFallbacksEnabled(false);
    return system.value(QLatin1String(HandheldProgramSetting)).toString().trimmed();
}

QString HandheldProgramPath(const QString &exchangeFolder)
{
    const QString configured = ConfiguredHandheldProgram();
    if (!configured.isEmpty())
        return configured;
    return QDir(exchangeFolder).filePath(QLatin1String(HandheldProgramFile));
}

QString HandheldProgramFailureText(const QString &path, int errorCode)
{
    return path + QStringLiteral(": Ha devuelto el seguiente ErrorLevel = ") + QString::number(errorCode)
        + QStringLiteral("\r\n\r\nPara más detalles de este error pongase en contacto con el servicio técnico de vOdu");
}

bool RunHandheldProgram(const QString &exchangeFolder, bool wait, const TfwAsk &ask)
{
    TfwExecute execute;
    execute.FileName = HandheldProgramPath(exchangeFolder);
    execute.ShowMode = 0;
    execute.Wait = wait;
    if (execute.Execute())
        return true;
    execute.ShowError();
    Tell(ask, HandheldProgramFailureText(execute.FileName, execute.LastError));
    return false;
}

} // namespace talvo::pos
