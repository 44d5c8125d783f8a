#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

// The program's error log: one file per user, lines without secrets or
// literal values. It sits in the data layer so that the layers which never
// show a box (a transaction undone in a destructor, a background task) log
// the same way as the error handler of the windows (fwErrors.h).
namespace talvo {

// Appends one line to the program's log, without secrets or literal values,
// in a file only its owner may read. Never raises.
void AppendErrorLog(const QString &message);
// "dd/mm/yy hh:mm <message> - Modulo: <module text>", without the line end.
QString ErrorLogLine(const QDateTime &when, const QString &message, const QString &moduleText);
// In the user's state folder ($XDG_STATE_HOME/TALVO, by default
// ~/.local/state/TALVO), the program's name with the extension ".LOG".
QString ErrorLogPath();
// The user's state folder of the program ($XDG_STATE_HOME/TALVO).
QString UserStateFolder();
// Appends `bytes` to `path`, made owner-only (0600) in an owner-only folder
// when new, never through a link nor into another user's file. False on any
// failure; never raises.
bool AppendOwnerOnlyFile(const QString &path, const QByteArray &bytes);
void SetErrorLogPath(const QString &path); // empty: back to the default
// Class name and caption of the main window's active child window; set by the window library.
void SetModuleTextProvider(std::function<QString()> provider);
// Passwords and connection secrets blanked out of a text bound for the log.
QString ScrubSecrets(const QString &text);
// Literal values (quoted texts, the server's key details, numbers compared,
// assigned or listed) replaced by "?" in a text bound for the log: statements
// carry customer data and typed search text.
QString ScrubLiterals(const QString &text);

} // namespace talvo
