#pragma once

#include <QString>
#include <functional>

#include "platform/sql/DbScript.h"
#include "shell/core/ShellServices.h"

// How the start-up has the program's database made when it is missing (or
// half made): through the create-database dialog, which the program puts in
// the shell's services at start (ShellServices.h), and the script runner.
namespace talvo {

// What the start-up hands the create-database dialog.
struct CreateDatabaseRequest {
    QString scriptFileName = QStringLiteral("TalvoSQLBDScript.xml"); // in the program's data folder
    int version = 31;
    int revision = 0;
    QString databaseName; // exactly as the connection asks for it
    sql::ServerAddress server; // the server the start-up reached (its maintenance database)
};

// The dialog of the shell's services (createDatabaseDialog); without one, the
// database is created from the script beside the program without asking.
bool ShowCreateDatabaseDialog(const CreateDatabaseRequest &request);

// Runs the creation script of `scriptPath` into the existing, empty
// `database`; throws on failure (the database is then not complete).
void RunCreationScript(const sql::ServerAddress &server, const QString &database, const QString &scriptPath,
    const sql::BatchHook &afterBatch = {});

} // namespace talvo
