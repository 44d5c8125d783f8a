/*
 * Backs the session's database up to a file and restores it from one, handing the dump and the
 * restore to the sql layer and turning their exceptions into MessageError with the window's
 * Spanish text. Both runs build the server address from the session values and hold a progress
 * scope while they work. A finished backup stores its file name in the registry, where the next
 * proposal reads it. The restore hands RestoredDatabaseRefusal over as a callback, which judges
 * the restored copy by its version and its tables.
 */
#include "shell/admin/DatabaseBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <utility>

#include "framework/data/fwDB.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "platform/core/MessageError.h"
#include "platform/sql/DbBackup.h"
#include "platform/sql/DbScript.h"
#include "shell/core/CompanyOpening.h"
#include "shell/core/fwBDScript.h"

namespace talvo {

namespace {

// The name and user go through ServerAddressFor; password, TLS and application name are added
// here, so dump and restore connect with the same values.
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
    // A null progress makes both ends of the scope do nothing. There are no rows to count here, so
    // BeginProgress gets 0.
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
    // A copy would call End a second time for one Begin.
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
    // Qt returns an empty path when it can't determine the folder; without the home folder the
    // file would land in the root, as "/" + database + ".bak".
    if (documents.isEmpty())
        documents = QDir::homePath();
    return documents + u'/' + database + QStringLiteral(".bak");
}

QString ProposedBackupFile(const QString &database)
{
    const TfwApplicationRegistry registry(BackupRegistryKey());
    // The test is for the value's existence, not its content, so a stored text wins over the
    // default whatever it holds.
    if (registry.ValueExists(QStringLiteral("BackupDir")))
        return registry.ReadString(QStringLiteral("BackupDir"), QString());
    return DefaultBackupFile(database);
}

QString BackupCommandText(const QString &database, const QString &file)
{
    // Both texts go into one arg call, which replaces them in a single pass: a file name that
    // itself contains "%2" stays as it is. The result is for messages; the dump itself gets its
    // values as separate arguments.
    return QStringLiteral("pg_dump --format=custom --file='%1' %2").arg(file, database);
}

void RunDatabaseBackup(const TfwSessionValues &settings, const QString &file, TfwScriptProgress *progress)
{
    {
        // The inner block closes the progress window before the registry is written, and on an
        // exception while it leaves the function.
        BackupProgressScope scope(progress, QStringLiteral("Realizando Copia de Seguridad"));
        try {
            sql::dumpDatabase(BackupServerAddress(settings), settings.DBName, file);
        } catch (const std::exception &e) {
            throw MessageError(QStringLiteral("Error Copia Seguridad: ") + BackupCommandText(settings.DBName, file)
                + QStringLiteral(". ") + QString::fromUtf8(e.what()));
        }
    }
    // Reached only when the dump did not throw, which is how a failed run keeps the former
    // BackupDir.
    TfwApplicationRegistry(BackupRegistryKey()).WriteString(QStringLiteral("BackupDir"), file);
}

QString MissingRestoreFileText(const QString &file)
{
    // isFile is also false for a folder, so a folder's path gets the same refusal as a missing
    // file.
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

// The checks build on each other and the first one that fails gives the answer: the _Properties
// table exists, it has a version, the version is not newer than the program's, and the tables of
// that version are there. A query that fails returns the server's own text instead.
QString RestoredDatabaseRefusal(QSqlDatabase &restored)
{
    const QString untouched = QStringLiteral(" La base de datos actual no se ha modificado.");
    QSqlQuery q(restored);
    // to_regclass gives NULL for an unknown name where a plain SELECT would raise an error, so a
    // foreign database gets a clear refusal. The name is in lower case because PostgreSQL folds
    // the unquoted _Properties to that.
    if (!q.exec(QStringLiteral("SELECT to_regclass('_properties') IS NOT NULL")) || !q.next())
        return q.lastError().databaseText();
    if (!q.value(0).toBool())
        return QStringLiteral("La copia no es de una base de datos de TALVO sql: no tiene la tabla _Properties.")
            + untouched;
    if (!q.exec(QStringLiteral("SELECT Version, Rev FROM _Properties WHERE Version IS NOT NULL LIMIT 1")))
        return q.lastError().databaseText();
    if (!q.next())
        return QStringLiteral("La copia no tiene versión de base de datos en _Properties: no es una base de datos "
                              "completa de TALVO sql.")
            + untouched;
    // A NULL Rev reads as 0.
    const DBVersion version {q.value(0).toInt(), q.value(1).toInt()};
    // Pairs compare the version first and the revision only on a tie. Were the program at 26.3,
    // copies of 26.4 and 27.0 would be refused, while 25.9 and 26.3 go on to the table check.
    if (std::pair(version.version, version.revision) > std::pair(ProgramDBVersion, ProgramDBRevision))
        return QStringLiteral("La copia es de la versión %1.%2 de la base de datos, posterior a la de este programa "
                              "(%3.%4).")
                   .arg(version.version)
                   .arg(version.revision)
                   .arg(ProgramDBVersion)
                   .arg(ProgramDBRevision)
            + untouched;
    // The tables are asked for the copy's version, not the program's, so an older copy is not
    // refused for lacking tables that came later.
    TfwBDScript script;
    QStringList needed;
    // Version and revision read as one number, as the revision blocks are.
    if (!script.ReadTablesOfVersion(
            QStringLiteral("%1.%2").arg(version.version).arg(version.revision).toDouble(), needed))
        return QStringLiteral("No se puede leer el script de la base de datos %1 para comprobar la copia.")
                   .arg(script.ScriptFile())
            + untouched;
    // A table of an area's own schema is named with it, as the script names it.
    if (!q.exec(
            QStringLiteral("SELECT CASE WHEN n.nspname = 'public' THEN c.relname ELSE n.nspname || '.' || c.relname "
                           "END FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                           "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE "
                           "'pg\\_%' AND c.relkind IN ('r', 'p')")))
        return q.lastError().databaseText();
    // Holds ordinary and partitioned tables (relkind r and p); a view with a needed name does not
    // count. The lookup below is exact in letter case, so the script's names must be spelled as
    // the catalogue returns them.
    QSet<QString> present;
    while (q.next())
        present.insert(q.value(0).toString());
    QStringList missing;
    for (const QString &table : std::as_const(needed)) {
        if (!present.contains(table))
            missing << table;
    }
    if (missing.isEmpty())
        return QString();
    // Keeps the message short: with 13 tables missing it names ten and adds " y 3 más".
    constexpr qsizetype shown = 10;
    QString list = QStringList(missing.mid(0, shown)).join(QStringLiteral(", "));
    if (missing.size() > shown)
        list += QStringLiteral(" y %1 más").arg(missing.size() - shown);
    return QStringLiteral("A la copia le faltan tablas que el programa necesita: %1.").arg(list) + untouched;
}

void RestoreDatabase(const TfwSessionValues &settings, const QString &file, TfwScriptProgress *progress)
{
    BackupProgressScope scope(progress, QStringLiteral("Restaurando Copia de Seguridad"));
    try {
        // The refusal function is passed, not called, because the database it must inspect exists
        // only once the restore is under way.
        sql::restoreDatabase(BackupServerAddress(settings), settings.DBName, file, RestoredDatabaseRefusal);
    } catch (const std::exception &e) {
        throw MessageError(QStringLiteral("Error Restaurando Copia Seguridad: ") + file + QStringLiteral(". ")
            + QString::fromUtf8(e.what()));
    }
}

} // namespace talvo
