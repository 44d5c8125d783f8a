#include "shell/admin/DatabaseBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "framework/data/fwDB.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "platform/core/MessageError.h"
#include "platform/sql/DbBackup.h"
#include "platform/sql/DbScript.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

namespace {

sql::ServerAddress BackupServerAddress(const TfwSessionValues &settings)
{
    sql::ServerAddress address = TfwConnection::ServerAddressFor(settings.DBServerName, settings.DBUserId);
    address.password = settings.DBPassword;
    address.tls = settings.DBServerTls;
    address.applicationName = settings.ConnectionAppName;
    return address;
}

// The progress window's phase and task for the run, closed on every exit.
class BackupProgressScope final {
public:
    BackupProgressScope(TfwScriptProgress *progress, const QString &task)
        : m_progress(progress)
    {
        if (!m_progress)
            return;
        m_progress->Begin();
        m_progress->BeginProgress(0);
        m_progress->SetPhase(QStringLiteral("SQL Server"));
        m_progress->SetTask(task);
    }
    ~BackupProgressScope()
    {
        if (m_progress)
            m_progress->End();
    }
    BackupProgressScope(const BackupProgressScope &) = delete;
    BackupProgressScope &operator=(const BackupProgressScope &) = delete;

private:
    TfwScriptProgress *m_progress;
};

} // namespace

QString BackupRegistryKey()
{
    return QStringLiteral("\\Software\\TALVO\\TALVOSQL\\Modulos\\TGN905");
}

QString DefaultBackupFile(const QString &database)
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return documents + u'/' + database + QStringLiteral(".bak");
}

QString ProposedBackupFile(const QString &database)
{
    const TfwApplicationRegistry registry(BackupRegistryKey());
    if (registry.ValueExists(QStringLiteral("BackupDir")))
        return registry.ReadString(QStringLiteral("BackupDir"), QString());
    return DefaultBackupFile(database);
}

QString BackupCommandText(const QString &database, const QString &file)
{
    return QStringLiteral("pg_dump --format=custom --file='%1' %2").arg(file, database);
}

void RunDatabaseBackup(const TfwSessionValues &settings, const QString &file, TfwScriptProgress *progress)
{
    {
        BackupProgressScope scope(progress, QStringLiteral("Realizando Copia de Seguridad"));
        try {
            sql::dumpDatabase(BackupServerAddress(settings), settings.DBName, file);
        } catch (const std::exception &e) {
            throw MessageError(QStringLiteral("Error Copia Seguridad: ") + BackupCommandText(settings.DBName, file)
                + QStringLiteral(". ") + QString::fromUtf8(e.what()));
        }
    }
    TfwApplicationRegistry(BackupRegistryKey()).WriteString(QStringLiteral("BackupDir"), file);
}

QString MissingRestoreFileText(const QString &file)
{
    return QFileInfo(file).isFile() ? QString() : file + QStringLiteral(": Fichero Inexistente");
}

QString RestoreQuestionText()
{
    return QStringLiteral("ATENCION!\n\nATENCION!\n\nATENCION!\n\nSi confirma este orden, seran sustituidos todos los "
                          "datos actuales por los de la copia.\n\n¿Esta seguro?");
}

QString RestoreFinishedText()
{
    return QStringLiteral("Restauración Finalizada. Se va a cerrar la Aplicación. ");
}

void RestoreDatabase(const TfwSessionValues &settings, const QString &file, TfwScriptProgress *progress)
{
    BackupProgressScope scope(progress, QStringLiteral("Restaurando Copia de Seguridad"));
    try {
        sql::restoreDatabase(BackupServerAddress(settings), settings.DBName, file);
    } catch (const std::exception &e) {
        throw MessageError(QStringLiteral("Error Restaurando Copia Seguridad: ") + file + QStringLiteral(". ")
            + QString::fromUtf8(e.what()));
    }
}

} // namespace talvo
