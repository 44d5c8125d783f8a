#include "shell/core/DatabaseCreation.h"

#include <QSqlDatabase>
#include <QUuid>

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
    sql::createDatabaseIfMissing(request.server, request.databaseName, sql::defaultScriptPath());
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
    const QString name = QStringLiteral("talvo_create_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = sql::openConnection(name, server, database);
        try {
            sql::runCreationScript(db, scriptPath, afterBatch);
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace talvo
