#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "framework/data/fwSession.h"
#include "shell/core/ShellServices.h"

namespace talvo::sql {
struct ServerAddress;
}

namespace talvo {

class TfwConnection;

// The folder the program reads its shipped files from (the database script,
// the design file, the report definitions): the program's own folder, or for
// programs of the build tree that are not in bin/, the folder the build
// assembled the script into. Never the working folder.
QString ProgramDataFolder();
QString ProgramDataFile(const QString &name);
// "TalvoSQLBDScript.xml" in the program's data folder.
QString DatabaseScriptFile();

// The pieces of a SQL text between lines holding exactly "GO" (CR LF or LF
// line ends alike; "go" or "GO x" never split). Empty pieces are batches;
// blank text after the last GO line is not one, any other text is.
QStringList SplitScriptBatches(const QString &sql);

// Where the runner reports its phases; the windows give it the progress
// window, tests a recorder. Every call may be left out.
class TfwScriptProgress {
public:
    virtual ~TfwScriptProgress();
    virtual void Begin() { }
    virtual void SetTask(const QString &) { }
    virtual void SetPhase(const QString &) { }
    virtual void BeginProgress(int) { }
    virtual void StepProgress() { }
    virtual void End() { }
};

// What the user chose for a failing batch.
enum class TScriptErrorAction { Abort, Retry, Ignore };

// One revision block of the script: "Ver_" + Version + "_" + Revision.
struct TfwScriptBlock {
    QString version;
    QString revision;
    QString sql;
    QString key() const { return QStringLiteral("Ver_") + version + u'_' + revision; }
    // Version, the decimal separator and Revision read as one number.
    double number() const;
};

// Runs the database script: the creation script on a new database and the
// revision blocks on an older one. Each block, and the creation script, runs
// in one transaction with a savepoint per batch, so an abort leaves nothing
// of it behind.
class TfwBDScript final : public QObject {
    Q_OBJECT
public:
    explicit TfwBDScript(QObject *owner = nullptr);
    ~TfwBDScript() override;

    QString ScriptFile() const { return m_scriptFile; }
    void SetScriptFile(const QString &fileName) { m_scriptFile = fileName; }
    // Receives each line of the update log.
    void SetLogMemo(std::function<void(const QString &)> memo) { m_logMemo = std::move(memo); }
    QStringList LogLines() const { return m_log; }
    // Server, login and password of every connection the runner opens; the
    // session's values (a copy taken now) until set.
    void SetConnectionSettings(const TfwSessionValues &settings);
    // Not owned; none: no progress shown.
    void SetProgress(TfwScriptProgress *progress) { m_progress = progress; }

    // Asked for each failing batch or statement with the text the user reads;
    // a window sets the box with Abort, Retry and Ignore (ShowScriptBoxes).
    // None: the run aborts.
    std::function<TScriptErrorAction(const QString &message)> OnError;
    // Runs after each batch of the creation script (done, total).
    std::function<void(int done, int total)> AfterBatch;
    // Shows why a creation failed; a window sets the error box
    // (ShowScriptBoxes). None: the caller reads the failure from the result.
    std::function<void(const QString &message)> OnFailure;

    // True when the script holds a creation script; its `DB` attributes.
    bool ReadScriptVersion(QString &version, QString &revision) const;
    // Creates `databaseName` (its data in a tablespace at `folder` when one
    // is given) and runs the creation script; a creation that fails drops
    // what it made.
    bool CreateDatabase(const QString &databaseName, const QString &folder);
    // Runs the revision blocks newer than the database's version on the
    // settings' database; true when all ran and recorded their version.
    bool UpdateDatabase();

    // The revision blocks, sorted by key ignoring case; false when the file
    // cannot be read.
    bool ReadRevisionBlocks(QList<TfwScriptBlock> &blocks) const;
    // The tables, in lower case, a database of `version` (Version and
    // Revision read as one number) holds: those the creation script makes
    // but the ones a newer revision block makes; false when the file cannot
    // be read.
    bool ReadTablesOfVersion(double version, QStringList &tables) const;
    // Every table the creation script and the revision blocks make, as the
    // script spells it (the server keeps names in lower case); false when
    // the file cannot be read.
    bool ReadTableNames(QStringList &tables) const;
    // Runs the creation script and records the version, the group "Admin"
    // and the user "Admin" in one transaction on an open connection.
    bool RunCreationScript(TfwConnection &connection);
    // Runs one block on a connection of its own; true when it recorded its
    // version.
    bool RunRevision(const TfwScriptBlock &block);

    // The report-definitions import of a new database ("TalvoReports.xml"),
    // read from the shell's services (reportDefinitionsImport); none: skipped.
    using ReportImport = TReportDefinitionsImport;

private:
    // `asCreator`: as the settings' creator when there is one.
    std::unique_ptr<TfwConnection> openConnection(
        const QString &database, int connectionTimeout = 0, bool asCreator = false) const;
    bool readCreationScript(QString &version, QString &revision, QString &sql) const;
    bool runBatches(TfwConnection &connection, const QStringList &batches, bool logErrors,
        const std::function<void(int)> &afterBatch);
    TScriptErrorAction ask(const QString &message);
    void log(const QString &line);
    void fail(const QString &message);
    void progressTask(const QString &task, const QString &phase);
    void loadDesigns(TfwConnection &connection);

    QString m_scriptFile;
    QStringList m_log;
    std::function<void(const QString &)> m_logMemo;
    TfwSessionValues m_settings;
    TfwScriptProgress *m_progress = nullptr;
};

// The create dialog's refusals, in their order; each raises EStop with the
// text the user reads. The script's version is compared as text ("031" is
// not 31).
void CheckCreateDatabaseRequest(
    const QString &scriptFile, bool customFolder, const QString &folder, int expectedVersion, int expectedRevision);

// Prepares the confined role users' own SQL runs under in the database the
// connection reaches (sql::prepareConfinedRole); a login that may not is
// left to the first report, which says so.
void PrepareConfinedRoleIn(TfwConnection &connection);
// The runner's connection settings for a server reached by address.
TfwSessionValues ScriptConnectionSettings(const sql::ServerAddress &server);
// Runs the creation script into the existing, empty `database` without
// asking anyone; throws std::runtime_error with the reason on failure (the
// database is then left without its version).
void RunCreationScriptInto(const sql::ServerAddress &server, const QString &database, const QString &scriptFile,
    const std::function<void(int done, int total)> &afterBatch = {});
// Creates `database` from the script without asking anyone (fixtures,
// benchmarks, an unattended start): the first failing batch ends it, nothing
// is left behind, and the reason is thrown as std::runtime_error.
void CreateDatabaseFromScript(const sql::ServerAddress &server, const QString &database, const QString &scriptFile,
    const std::function<void(int done, int total)> &afterBatch = {});

} // namespace talvo
