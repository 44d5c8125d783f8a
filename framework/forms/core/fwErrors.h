#pragma once

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>

#include "framework/data/fwErrorLog.h"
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

// The explanation of a database error from the words of its message: the
// documented fallback for errors that come as text only (a script's, the old
// drivers' English and Spanish texts of a row changed by another user).
QString TranslateDatabaseErrorText(const QString &message);
// The same for a server error, classified by its SQLSTATE: the explanation
// followed by the error's own Spanish text, never its statement.
QString TranslateSqlError(const sql::SqlError &error);
// Whether a server error goes to the program's log (its server text and
// statement, without literal values): the ones a user cannot mend, which
// point at the program or the database.
bool SqlErrorIsLogged(const sql::SqlError &error);

TfwErrorReport ClassifyException(std::exception_ptr error);

// Shows the error in the framework's error box and logs the unexpected ones. Never raises.
// The message service shows the box (fwMessages.cpp): logic calls it as its last stop.
void HandleApplicationException(std::exception_ptr error = std::current_exception());

} // namespace talvo
