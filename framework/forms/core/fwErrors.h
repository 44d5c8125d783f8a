#pragma once

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

#include "platform/core/MessageError.h"

// The one place every escaping exception ends: what the user sees, and which
// errors go to the program's log.
namespace talvo {

namespace sql {
class SqlError;
}

// Stands for the platform's invalid memory access: raised where code meets
// an object that is gone.
class EAccessViolation : public MessageError {
public:
    using MessageError::MessageError;
};

enum class TfwErrorKind { Silent, Business, AccessViolation, Database, Unexpected };

struct TfwErrorReport {
    TfwErrorKind kind = TfwErrorKind::Silent;
    QString boxText; // empty: nothing is shown
    QString logText; // empty: nothing is logged
};

// The explanation of a database error from the words of its message.
QString TranslateDatabaseErrorText(const QString &message);
// The same for a server error, classified by its SQLSTATE.
QString TranslateSqlError(const sql::SqlError &error);

TfwErrorReport ClassifyException(std::exception_ptr error);

// Shows the error in the framework's error box and logs the unexpected ones. Never raises.
void HandleApplicationException(std::exception_ptr error = std::current_exception());

// Appends one line to the program's log, without secrets or literal values,
// in a file only its owner may read. Never raises.
void AppendErrorLog(const QString &message);
// "dd/mm/yy hh:mm <message> - Modulo: <module text>", without the line end.
QString ErrorLogLine(const QDateTime &when, const QString &message, const QString &moduleText);
// In the user's state folder ($XDG_STATE_HOME/TALVO, by default
// ~/.local/state/TALVO), the program's name with the extension ".LOG".
QString ErrorLogPath();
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
