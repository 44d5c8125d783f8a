#pragma once

#include <QString>

#include "framework/data/fwRuleNotes.h"

// The handheld sales system's desktop program, which carries the exchange
// files to and from the devices. The send starts it and goes on; the receive
// starts it and waits. The exchange folder is chosen per user and may be a
// share anyone writes to, so the program's path is an installation setting
// an administrator writes in the system-wide settings file
// (TALVO/TALVOSQL.ini in the first folder of XDG_CONFIG_DIRS,
// /etc/xdg/TALVO/TALVOSQL.ini); without it the program is the exchange
// folder's vOduPC.exe. Users' own settings are never read for it.
namespace talvo::pos {

// The key of the path in the system-wide settings.
inline constexpr const char *HandheldProgramSetting = "Handheld/ProgramPath";
// The program's file name in the exchange folder.
inline constexpr const char *HandheldProgramFile = "vOduPC.exe";

// The path the setting holds (trimmed), empty when there is none.
QString ConfiguredHandheldProgram();
// The program to start for `exchangeFolder`: the setting, else the folder's
// vOduPC.exe.
QString HandheldProgramPath(const QString &exchangeFolder);
// The warning after the runner's own error when the program did not start.
QString HandheldProgramFailureText(const QString &path, int errorCode);

// Starts the program without arguments, waiting for it to end (the
// interface keeps serving its events) when `wait`. A failed start shows the
// runner's error and then the warning through `ask`; the caller goes on
// either way. True when it started.
bool RunHandheldProgram(const QString &exchangeFolder, bool wait, const TfwAsk &ask);

} // namespace talvo::pos
