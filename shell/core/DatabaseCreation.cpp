#include "shell/core/DatabaseCreation.h"

#include "shell/core/ShellServices.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

bool ShowCreateDatabaseDialog(const CreateDatabaseRequest &request)
{
    if (const CreateDatabaseDialog dialog = ShellServices::Get(&TShellServices::createDatabaseDialog))
        return dialog(request);
    // No dialog in this build: the database comes from the script beside the program.
    if (!sql::databaseExists(request.server, request.databaseName))
        CreateDatabaseFromScript(request.server, request.databaseName, ProgramDataFile(request.scriptFileName));
    return sql::databaseState(request.server, request.databaseName) == sql::DatabaseState::Complete;
}

void RunCreationScript(const sql::ServerAddress &server, const QString &database, const QString &scriptPath,
    const sql::BatchHook &afterBatch)
{
    RunCreationScriptInto(server, database, scriptPath, afterBatch);
}

} // namespace talvo
