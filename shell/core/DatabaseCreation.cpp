#include "shell/core/DatabaseCreation.h"

#include "shell/core/fwBDScript.h"

namespace talvo {

namespace {

CreateDatabaseDialog &installedDialog()
{
    static CreateDatabaseDialog dialog;
    return dialog;
}

CreationScriptRunner &installedRunner()
{
    static CreationScriptRunner runner;
    return runner;
}

} // namespace

CreateDatabaseDialog SetCreateDatabaseDialog(CreateDatabaseDialog dialog)
{
    return std::exchange(installedDialog(), std::move(dialog));
}

bool ShowCreateDatabaseDialog(const CreateDatabaseRequest &request)
{
    if (installedDialog())
        return installedDialog()(request);
    // No dialog in this build: the database comes from the script beside the program.
    if (!sql::databaseExists(request.server, request.databaseName))
        CreateDatabaseFromScript(request.server, request.databaseName, ProgramDataFile(request.scriptFileName));
    return sql::databaseState(request.server, request.databaseName) == sql::DatabaseState::Complete;
}

CreationScriptRunner SetCreationScriptRunner(CreationScriptRunner runner)
{
    return std::exchange(installedRunner(), std::move(runner));
}

void RunCreationScript(const sql::ServerAddress &server, const QString &database, const QString &scriptPath,
    const sql::BatchHook &afterBatch)
{
    if (installedRunner()) {
        installedRunner()(server, database, scriptPath, afterBatch);
        return;
    }
    RunCreationScriptInto(server, database, scriptPath, afterBatch);
}

} // namespace talvo
