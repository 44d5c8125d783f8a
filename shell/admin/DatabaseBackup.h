#pragma once

#include <QString>

class QSqlDatabase;

// The backup ("Copia de Seguridad") and restore of the program's database:
// what the two windows and the restore command run, without a screen. The
// archive is a file on this workstation written by pg_dump and read by
// pg_restore of the server's version.
namespace talvo {

struct TfwSessionValues;
class TfwScriptProgress;

// The window's key of the application registry; `BackupDir` is kept there.
QString BackupRegistryKey();
// The last successful backup file; else the documents folder + "/" +
// database + ".bak".
QString ProposedBackupFile(const QString &database);
QString DefaultBackupFile(const QString &database);

// The command shown in an error box (never the password).
QString BackupCommandText(const QString &database, const QString &file);

// Backs the settings' database up into `file` (replaced when present) and
// remembers the file as BackupDir; throws MessageError "Error Copia
// Seguridad: " + command + ". " + the program's message, and then keeps the
// former BackupDir. `progress` may be null.
void RunDatabaseBackup(const TfwSessionValues &settings, const QString &file, TfwScriptProgress *progress);

// The restore window's refusal of a file that does not exist; empty when
// the file exists.
QString MissingRestoreFileText(const QString &file);
// The question before a restore (Yes/No, No preselected).
QString RestoreQuestionText();
QString RestoreFinishedText();

// Why a restored database is not the program's, empty when it is: a version
// in _Properties no newer than this program's and every table the script
// makes for that version. Read on the connection of the role that restored it.
QString RestoredDatabaseRefusal(QSqlDatabase &restored);

// Restores the settings' database from `file`, refused as
// RestoredDatabaseRefusal says before it replaces the old one. The caller has released its
// own connections; any other session makes it fail. The database is left as
// it was on every failure. Throws MessageError "Error Restaurando Copia
// Seguridad: " + file + ". " + the message.
void RestoreDatabase(const TfwSessionValues &settings, const QString &file, TfwScriptProgress *progress);

} // namespace talvo
