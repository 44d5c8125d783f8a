#pragma once

#include <QString>
#include <functional>

#include "platform/sql/DbScript.h"

// How the start-up has the program's database made when it is missing (or
// half made): through the create-database dialog and the script runner, which
// the program installs here at start. Tests install their own.
namespace talvo {

// What the start-up hands the create-database dialog.
struct CreateDatabaseRequest {
    QString scriptFileName = QStringLiteral("TalvoSQLBDScript.xml"); // in the program's data folder
    int version = 31;
    int revision = 0;
    QString databaseName; // exactly as the connection asks for it
    sql::ServerAddress server; // the server the start-up reached (its maintenance database)
};

// True when the database was created and recorded its version.
using CreateDatabaseDialog = std::function<bool(const CreateDatabaseRequest &request)>;
// Returns the previous one; an empty one restores the fallback.
CreateDatabaseDialog SetCreateDatabaseDialog(CreateDatabaseDialog dialog);
// The installed dialog; without one, the database is created from the script
// beside the program without asking.
bool ShowCreateDatabaseDialog(const CreateDatabaseRequest &request);

// Runs the creation script of `scriptPath` into the existing, empty
// `database`; throws on failure (the database is then not complete).
using CreationScriptRunner = std::function<void(const sql::ServerAddress &server, const QString &database,
    const QString &scriptPath, const sql::BatchHook &afterBatch)>;
CreationScriptRunner SetCreationScriptRunner(CreationScriptRunner runner);
void RunCreationScript(const sql::ServerAddress &server, const QString &database, const QString &scriptPath,
    const sql::BatchHook &afterBatch = {});

} // namespace talvo
