/*
 * Creates a PostgreSQL database from an XML script and brings an existing one up to date, one
 * revision block at a time. The script file is parsed into SQL text, split into batches at its GO
 * lines, and run batch by batch through one shared loop that asks a handler what to do on an
 * error. Creation goes through three phases: making the database, running the script with its
 * closing rows, and loading the designs. An update compares the version in _Properties with each
 * block's number and runs the newer ones in order. Connection settings, script file and handlers
 * must be set before a run, since every connection is opened from the stored settings.
 */
#include "shell/core/fwBDScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QXmlStreamReader>

#include <algorithm>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/store/fwModulesXML.h"
#include "platform/core/FormatFloat.h"
#include "platform/sql/ConfinedRole.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/ShellServices.h"

namespace talvo {

namespace {

// Runs `work` in a transaction of the session: committed when it returns
// true, rolled back when it returns false or raises.
template<class Work> bool RunInTransaction(sql::SqlSession &session, Work &&work)
{
    // Leaving the function without Commit is what undoes the work, so neither the early return nor
    // an exception needs a rollback call.
    TfwTransaction transaction(session);
    if (!work())
        return false;
    transaction.Commit();
    return true;
}

// This file also marks the data folder: ProgramDataFolder takes the program's own folder only when
// the script lies in it.
const QString ScriptFileName = QStringLiteral("TalvoSQLBDScript.xml");
// Index and view builds may take long.
constexpr int ScriptCommandTimeout = 4000;
constexpr int CreateConnectionTimeout = 30;
const char *const ErrorStars = "********************************************";

// Prefers the server's own message; Qt's general text is used only when the driver gave none.
QString serverText(const QSqlError &e)
{
    const QString text = e.databaseText().trimmed();
    return text.isEmpty() ? e.text().trimmed() : text;
}

// The XML reader hands text over with LF line ends whatever the file held;
// the database gets them as the script was written, CR LF, so function
// bodies come out the same from either kind of file.
QString withScriptLineEnds(QString sql)
{
    // Text that already holds a CR is left alone, since replacing every LF would turn its CR LF
    // into CR CR LF.
    if (!sql.contains(u'\r'))
        sql.replace(u'\n', QStringLiteral("\r\n"));
    return sql;
}

// Runs PostgreSQL's own SQL (the script's dialect) on the connection.
bool execRaw(TfwConnection &connection, const QString &sql, QString *error = nullptr)
{
    QSqlQuery q(connection.Database());
    if (q.exec(sql))
        return true;
    if (error)
        *error = serverText(q.lastError());
    return false;
}

// Turns a failed statement into an exception carrying the server's text, so that CreateDatabase
// can handle all failures of its first phase in one catch.
void execRawOrThrow(TfwConnection &connection, const QString &sql)
{
    QString error;
    if (!execRaw(connection, sql, &error))
        throw std::runtime_error(error.toStdString());
}

// The progress window is open for one top-level call, whatever way it ends.
class ScriptProgressScope final {
public:
    explicit ScriptProgressScope(TfwScriptProgress *progress)
        : m_progress(progress)
    {
        if (m_progress)
            m_progress->Begin();
    }
    ~ScriptProgressScope()
    {
        if (m_progress)
            m_progress->End();
    }
    ScriptProgressScope(const ScriptProgressScope &) = delete;
    ScriptProgressScope &operator=(const ScriptProgressScope &) = delete;

private:
    TfwScriptProgress *m_progress;
};

} // namespace

// Without the script beside the program, a build that defines TALVO_BUILD_DB_SCRIPT uses that
// file's folder. Other builds still return the program's folder, and the missing file shows up
// later, when it is opened. The module and report files are looked for in the same place.
QString ProgramDataFolder()
{
    const QString program = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(program + u'/' + ScriptFileName))
        return program;
#ifdef TALVO_BUILD_DB_SCRIPT
    return QFileInfo(QStringLiteral(TALVO_BUILD_DB_SCRIPT)).absolutePath();
#else
    return program;
#endif
}

QString ProgramDataFile(const QString &name)
{
    return QDir(ProgramDataFolder()).filePath(name);
}

QString DatabaseScriptFile()
{
    return ProgramDataFile(ScriptFileName);
}

// Cuts the text at lines that are exactly GO. For example, "A\r\nGO\r\nB" gives "A" and "B": the
// GO line starts at 3, `end` steps back over LF and CR to 1, and the next batch starts at 7, after
// the line break of GO.
QStringList SplitScriptBatches(const QString &sql)
{
    QStringList batches;
    qsizetype batchStart = 0;
    qsizetype lineStart = 0;
    while (lineStart <= sql.size()) {
        qsizetype lineEnd = sql.indexOf(u'\n', lineStart);
        const bool last = lineEnd < 0;
        if (last)
            lineEnd = sql.size();
        QStringView line = QStringView(sql).mid(lineStart, lineEnd - lineStart);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The match is on the whole line and on case, so "go", " GO" and "GO;" stay part of the
        // SQL. A line GO splits wherever it stands, even inside a function body.
        if (line == QLatin1String("GO")) {
            // The line break before GO belongs to the separator.
            qsizetype end = lineStart;
            // The bound on `batchStart` keeps `end` from stepping back into the previous
            // separator. Two GO lines in a row therefore give an empty batch, which runBatches
            // counts but does not run.
            if (end > batchStart && sql[end - 1] == u'\n')
                --end;
            if (end > batchStart && sql[end - 1] == u'\r')
                --end;
            batches << sql.mid(batchStart, end - batchStart);
            batchStart = last ? sql.size() : lineEnd + 1;
        }
        if (last)
            break;
        lineStart = lineEnd + 1;
    }
    // Text after the last GO line is run too: dropping it would lose SQL.
    const QString tail = sql.mid(batchStart);
    if (!tail.trimmed().isEmpty())
        batches << tail;
    return batches;
}

TfwScriptProgress::~TfwScriptProgress() = default;

// Reads the two parts as one decimal number: version "4" with revision "25" gives 4.25. Text that
// is no number gives 0.
double TfwScriptBlock::number() const
{
    return QString(version + u'.' + revision).toDouble();
}

TfwBDScript::TfwBDScript(QObject *owner)
    : QObject(owner)
    , m_scriptFile(DatabaseScriptFile())
    , m_settings(Session().Snapshot())
{
}

TfwBDScript::~TfwBDScript() = default;

// Replaces the session's values taken by the constructor. Connections opened before the call keep
// the settings they had.
void TfwBDScript::SetConnectionSettings(const TfwSessionValues &settings)
{
    m_settings = settings;
}

std::unique_ptr<TfwConnection> TfwBDScript::openConnection(
    const QString &database, int connectionTimeout, bool asCreator) const
{
    // Works on a copy, so the changed database name and user never reach m_settings. Asking for
    // the creator when none is set falls back to the program's own login.
    TfwSessionValues settings = m_settings;
    settings.DBName = database;
    if (asCreator && !settings.DBCreatorUserId.isEmpty()) {
        // The creator logs in through the server's own user map.
        settings.DBUserId = settings.DBCreatorUserId;
        settings.DBPassword.clear();
    }
    settings.DefaultCommandTimeout = ScriptCommandTimeout;
    auto connection = std::make_unique<TfwConnection>(settings);
    // Zero or less leaves the connection's own timeout as it is.
    if (connectionTimeout > 0)
        connection->SetConnectionTimeout(connectionTimeout);
    connection->SetCommandTimeout(ScriptCommandTimeout);
    connection->Open();
    return connection;
}

void TfwBDScript::log(const QString &line)
{
    m_log << line;
    if (m_logMemo)
        m_logMemo(line);
}

void TfwBDScript::progressTask(const QString &task, const QString &phase)
{
    if (!m_progress)
        return;
    m_progress->SetTask(task);
    m_progress->SetPhase(phase);
}

// Without a handler the message is dropped and the caller learns of the failure only from the
// returned false.
void TfwBDScript::fail(const QString &message)
{
    if (OnFailure)
        OnFailure(message);
}

// With no handler set, every error aborts; nothing is retried or skipped unasked.
TScriptErrorAction TfwBDScript::ask(const QString &message)
{
    return OnError ? OnError(message) : TScriptErrorAction::Abort;
}

// Takes the first non-empty `script` that follows a `DB` start tag and stops at its end tag, so
// the rest of the file is neither read nor checked. The text is appended to `sql`, which must come
// in empty. False may still leave `version` and `revision` filled.
bool TfwBDScript::readCreationScript(QString &version, QString &revision, QString &sql) const
{
    QFile f(m_scriptFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&f);
    bool watching = false;
    bool inScript = false;
    bool found = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("DB")) {
                version = xml.attributes().value(QLatin1String("Version")).toString();
                revision = xml.attributes().value(QLatin1String("Revision")).toString();
                watching = true;
            } else {
                inScript = watching && xml.name() == QLatin1String("script");
            }
            break;
        case QXmlStreamReader::EndElement:
            // The text of the first `script` may come in several parts.
            if (inScript && found) {
                sql = withScriptLineEnds(sql);
                return true;
            }
            // Any element that closes first ends the search under this `DB`, so its `script` must
            // come before any closed sibling.
            watching = false;
            inScript = false;
            break;
        case QXmlStreamReader::Characters:
            if (inScript) {
                sql += xml.text();
                found = true;
            }
            break;
        default:
            break;
        }
    }
    return false;
}

namespace {

// The tables a script's CREATE TABLE statements make (each at the start of a
// line, as the fragments write them), as written; a table of an area's own
// schema is named with it ("travia.Sales").
QStringList CreatedTablesAsWritten(const QString &sql)
{
    // The anchor with the multiline option accepts a statement only at the start of a line, after
    // optional blanks. Group 1 is the schema, if written, and group 2 the table.
    static const QRegularExpression created(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(?:\"?([A-Za-z_][A-Za-z0-9_]*)\"?\\.)?\"?"
                       "([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QStringList tables;
    for (QRegularExpressionMatchIterator it = created.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString schema = match.captured(1);
        // The schemas public and dbo count as the default one and are left out: "dbo.Clientes"
        // gives "Clientes", while "travia.Sales" keeps its schema.
        const bool own = !schema.isEmpty() && schema.compare(QLatin1String("public"), Qt::CaseInsensitive) != 0
            && schema.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0;
        tables << (own ? schema + u'.' + match.captured(2) : match.captured(2));
    }
    return tables;
}

// The same in lower case.
QStringList CreatedTables(const QString &sql)
{
    // One letter case lets removeAll and removeDuplicates match a table that the creation script
    // and a revision block spell differently.
    QStringList tables = CreatedTablesAsWritten(sql);
    for (QString &table : tables)
        table = table.toLower();
    return tables;
}

} // namespace

// Works backwards: it takes the tables of the creation script, which must describe the newest
// schema, and removes those that later blocks create. `tables` is left untouched when the file
// can't be read.
bool TfwBDScript::ReadTablesOfVersion(double version, QStringList &tables) const
{
    QString scriptVersion;
    QString scriptRevision;
    QString sql;
    QList<TfwScriptBlock> blocks;
    if (!readCreationScript(scriptVersion, scriptRevision, sql) || !ReadRevisionBlocks(blocks))
        return false;
    tables = CreatedTables(sql);
    for (const TfwScriptBlock &block : std::as_const(blocks)) {
        // For version 4.1, a table created by block 4.2 is removed, while those of block 4.1
        // itself stay, because the comparison is strict.
        if (block.number() > version) {
            for (const QString &table : CreatedTables(block.sql))
                tables.removeAll(table);
        }
    }
    tables.removeDuplicates();
    return true;
}

// Here the tables of the blocks are added instead of removed, and the spelling is kept. Duplicates
// are compared with case, so two spellings of one table both stay in the list.
bool TfwBDScript::ReadTableNames(QStringList &tables) const
{
    QString scriptVersion;
    QString scriptRevision;
    QString sql;
    QList<TfwScriptBlock> blocks;
    if (!readCreationScript(scriptVersion, scriptRevision, sql) || !ReadRevisionBlocks(blocks))
        return false;
    tables = CreatedTablesAsWritten(sql);
    for (const TfwScriptBlock &block : std::as_const(blocks))
        tables << CreatedTablesAsWritten(block.sql);
    tables.removeDuplicates();
    return true;
}

// The script text is read too and thrown away, so a file that has the version but no creation SQL
// is refused.
bool TfwBDScript::ReadScriptVersion(QString &version, QString &revision) const
{
    QString sql;
    return readCreationScript(version, revision, sql);
}

// Returns the blocks in key order. A `DBRevision` with several `script` elements gives one block
// for each, all with the same version and revision. After a false return the list may hold part of
// the file and must not be used.
bool TfwBDScript::ReadRevisionBlocks(QList<TfwScriptBlock> &blocks) const
{
    blocks.clear();
    QFile f(m_scriptFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&f);
    bool inRevision = false;
    bool inScript = false;
    TfwScriptBlock current;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (xml.name() == QLatin1String("DBRevision")) {
                inRevision = true;
                current = TfwScriptBlock {};
                current.version = xml.attributes().value(QLatin1String("Version")).toString();
                current.revision = xml.attributes().value(QLatin1String("Revision")).toString();
            } else if (inRevision && xml.name() == QLatin1String("script")) {
                inScript = true;
                current.sql.clear();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (inScript && xml.name() == QLatin1String("script")) {
                current.sql = withScriptLineEnds(current.sql);
                blocks << current;
                inScript = false;
            } else if (xml.name() == QLatin1String("DBRevision")) {
                inRevision = false;
            }
            break;
        case QXmlStreamReader::Characters:
            if (inScript)
                current.sql += xml.text();
            break;
        default:
            break;
        }
    }
    // A damaged file is refused as a whole, so that an update never runs only the blocks before
    // the damage.
    if (xml.hasError())
        return false;
    // The sort is stable, so blocks with equal keys keep the order of the file.
    std::stable_sort(blocks.begin(), blocks.end(), [](const TfwScriptBlock &a, const TfwScriptBlock &b) {
        return a.key().compare(b.key(), Qt::CaseInsensitive) < 0;
    });
    return true;
}

// Runs each batch until it succeeds or the handler answers Ignore or Abort; any other answer runs
// the same batch again. Returns false only on Abort, which makes the callers roll back their outer
// transaction.
bool TfwBDScript::runBatches(
    TfwConnection &connection, const QStringList &batches, bool logErrors, const std::function<void(int)> &afterBatch)
{
    int done = 0;
    for (const QString &batch : batches) {
        // An empty batch has nothing to run and counts as done.
        while (!batch.trimmed().isEmpty()) {
            QString error;
            {
                // A failed batch is undone on its own; the script's
                // transaction goes on.
                TfwTransaction batchScope(connection);
                // After an error PostgreSQL refuses further commands until a rollback. The inner
                // scope gives that rollback to the failed batch alone, and it ends before the
                // handler is asked, so a retry or the next batch can run.
                if (execRaw(connection, batch, &error)) {
                    batchScope.Commit();
                    break;
                }
            }
            QString message;
            // With logging, the SQL goes to the log and the message stays short; without it, the
            // message must carry the SQL itself.
            if (logErrors) {
                log(QString::fromLatin1(ErrorStars));
                log(QStringLiteral("ERROR:"));
                log(error);
                log(QStringLiteral("Comando SQL:"));
                log(batch);
                message = QStringLiteral("Error:") + error;
            } else {
                message = QStringLiteral("Error: ") + error + QStringLiteral("\n\nSQL: ") + batch;
            }
            const TScriptErrorAction action = ask(message);
            if (action == TScriptErrorAction::Abort)
                return false;
            if (action == TScriptErrorAction::Ignore)
                break;
        }
        // Ignored and empty batches are counted as well, so the progress reaches the number given
        // to BeginProgress.
        if (m_progress)
            m_progress->StepProgress();
        if (afterBatch)
            afterBatch(++done);
    }
    return true;
}

// Expects an open connection to the new, still empty database. An unreadable file is reported
// through OnFailure, a failing statement through OnError; in both cases the result is false.
bool TfwBDScript::RunCreationScript(TfwConnection &connection)
{
    QString version;
    QString revision;
    QString sql;
    if (!readCreationScript(version, revision, sql)) {
        fail(QStringLiteral("Error Leyendo el fichero: ") + m_scriptFile);
        return false;
    }
    const QStringList batches = SplitScriptBatches(sql);
    if (m_progress)
        m_progress->BeginProgress(int(batches.size()));
    progressTask(QStringLiteral("Ejecutando Script Base Datos"), QStringLiteral("Fase 2 de 3"));

    sql::SqlSession &session = connection.ADOConnection();
    return RunInTransaction(session, [&] {
        const int total = int(batches.size());
        if (!runBatches(connection, batches, false, [this, total](int done) {
                if (AfterBatch)
                    AfterBatch(done, total);
            })) {
            return false;
        }
        // The version marks the database complete: written with the closing
        // rows, in the script's transaction, or not at all.
        const QStringList closing = {
            QStringLiteral("INSERT INTO _Properties (Version, Rev) VALUES ( %1, %2)")
                .arg(version.toInt())
                .arg(revision.toInt()),
            QStringLiteral("INSERT INTO UsuariosGrupos (Nombre, Descripcion) VALUES ('Admin', 'Administradores' )"),
            // The first administrator: every right, no password (set at the first login).
            QStringLiteral("INSERT INTO Usuarios (Id, Nombre, Login, Password, Grupo, Centro, AccesoAreasRestingidas, "
                           "PermisoDisenyar, PermisoBorrar, PermisoCambiarPrecios, PermisoCambioCentro) "
                           "VALUES (0, 'Admin', 'Admin', null, 'Admin', 'Central', 1, 1, 1, 1, 1)"),
        };
        TfwDBCommand command;
        command.SetDBConnection(&connection);
        command.SetCommandTimeout(ScriptCommandTimeout);
        for (const QString &statement : closing) {
            command.SetCommandText(statement);
            // Execute reports a failure by raising. Success and Ignore leave this loop for the
            // next statement, Abort rolls back the whole script, and any other answer tries the
            // statement again.
            for (;;) {
                try {
                    command.Execute();
                    break;
                } catch (const std::exception &e) {
                    const TScriptErrorAction action = ask(QStringLiteral("Error: ") + QString::fromUtf8(e.what())
                        + QStringLiteral("\n\nSQL: ") + statement);
                    if (action == TScriptErrorAction::Abort) {
                        return false;
                    }
                    if (action == TScriptErrorAction::Ignore)
                        break;
                }
            }
        }
        return true;
    });
}

// Runs after the script's transaction has been committed. A missing module file or an unregistered
// report import is skipped, but an exception from either reaches CreateDatabase, which drops the
// database.
void TfwBDScript::loadDesigns(TfwConnection &connection)
{
    if (m_progress)
        m_progress->BeginProgress(0);
    progressTask(QStringLiteral("Cargando Formularios..."), QStringLiteral("Fase 3 de 3"));
    const QString designs = ProgramDataFile(QStringLiteral("TalvoModules.xml"));
    if (QFileInfo::exists(designs)) {
        TfwModulesXML xml;
        xml.ImportAll(designs, &connection);
    }
    if (const ReportImport import = ShellServices::Get(&TShellServices::reportDefinitionsImport))
        import(connection, ProgramDataFile(QStringLiteral("TalvoReports.xml")));
}

bool TfwBDScript::CreateDatabase(const QString &databaseName, const QString &folder)
{
    ScriptProgressScope scope(m_progress);
    progressTask(QStringLiteral("Creando Base Datos"), QStringLiteral("Fase 1 de 3"));

    // The name is created exactly as the connection will ask for it.
    const QString database = sql::quoteIdentifier(databaseName);
    // A database "Ventas" gets the tablespace "Ventas_Data", and only when a folder is given; a
    // blank folder leaves the server's default place.
    const QString tablespace = sql::quoteIdentifier(databaseName + QStringLiteral("_Data"));
    const QString place = folder.trimmed();
    bool madeTablespace = false;
    // A creator makes the database for the program's role, which then runs
    // the script and owns all it makes.
    const bool byCreator = !m_settings.DBCreatorUserId.isEmpty();
    try {
        auto server = openConnection(QStringLiteral("postgres"), CreateConnectionTimeout, true);
        if (byCreator) {
            QSqlDatabase db = server->Database();
            // The program's role must exist before CREATE DATABASE can name it as owner.
            sql::createProgramRoles(db, m_settings.DBUserId);
        }
        if (!place.isEmpty()) {
            execRawOrThrow(*server,
                QStringLiteral("CREATE TABLESPACE ") + tablespace + QStringLiteral(" LOCATION ")
                    + sql::quotedString(place));
            // Set only once the statement has succeeded. If the name was already taken, the
            // cleanup must not drop a tablespace that this call did not make.
            madeTablespace = true;
        }
        QString create = QStringLiteral("CREATE DATABASE ") + database;
        if (byCreator)
            create += QStringLiteral(" OWNER ") + sql::quoteIdentifier(m_settings.DBUserId);
        if (!place.isEmpty())
            create += QStringLiteral(" TABLESPACE ") + tablespace;
        // PostgreSQL allows neither CREATE DATABASE nor CREATE TABLESPACE in a transaction block,
        // so they are undone by hand. A failure here returns before dropHalfMade exists, which
        // spares a database that already had this name.
        execRawOrThrow(*server, create);
    } catch (const std::exception &e) {
        if (madeTablespace) {
            try {
                auto server = openConnection(QStringLiteral("postgres"), CreateConnectionTimeout, true);
                execRaw(*server, QStringLiteral("DROP TABLESPACE IF EXISTS ") + tablespace);
            } catch (...) {
                // The creation's own error is the one the user reads.
            }
        }
        fail(QStringLiteral("Error:") + QString::fromUtf8(e.what()));
        return false;
    }

    // From here on the database is ours: a failure takes it away again.
    auto dropHalfMade = [&]() {
        try {
            auto server = openConnection(QStringLiteral("postgres"), CreateConnectionTimeout, true);
            // FORCE ends sessions still connected to the database. It must go before its
            // tablespace, because PostgreSQL doesn't drop a tablespace that still holds objects.
            execRaw(*server, QStringLiteral("DROP DATABASE IF EXISTS ") + database + QStringLiteral(" WITH (FORCE)"));
            if (madeTablespace)
                execRaw(*server, QStringLiteral("DROP TABLESPACE IF EXISTS ") + tablespace);
        } catch (...) {
            // Nothing more can be done here; the start-up finds the database
            // without its version and offers to create it again.
        }
    };
    try {
        auto connection = openConnection(databaseName);
        if (!RunCreationScript(*connection)) {
            // Closes our own session before the drop; in the catch branches below, leaving the try
            // block has already closed it.
            connection.reset();
            dropHalfMade();
            return false;
        }
        PrepareConfinedRoleIn(*connection);
        loadDesigns(*connection);
    } catch (const std::exception &e) {
        dropHalfMade();
        fail(QStringLiteral("Error:") + QString::fromUtf8(e.what()));
        return false;
    } catch (...) {
        dropHalfMade();
        throw;
    }
    return true;
}

// Each block has its own connection and transaction, so the blocks completed earlier stay when a
// later one fails.
bool TfwBDScript::RunRevision(const TfwScriptBlock &block)
{
    const QStringList batches = SplitScriptBatches(block.sql);
    if (m_progress)
        m_progress->BeginProgress(int(batches.size()));
    auto connection = openConnection(m_settings.DBName);
    sql::SqlSession &session = connection->ADOConnection();
    return RunInTransaction(session, [&] {
        if (!runBatches(*connection, batches, true, {})) {
            return false;
        }
        // Read inside the transaction, this sees the version the block has just written. The
        // block's SQL must update _Properties itself: if the batch doing so was ignored, the whole
        // block is rolled back.
        QSqlQuery q = session.exec(QStringLiteral("SELECT Version, Rev\nFROM\n    _Properties"));
        const bool recorded
            = q.next() && q.value(0).toInt() == block.version.toInt() && q.value(1).toInt() == block.revision.toInt();
        q.finish();
        // A block that did not reach its version is not kept half done.
        if (!recorded) {
            return false;
        }
        return true;
    });
}

bool TfwBDScript::UpdateDatabase()
{
    log(QStringLiteral("Iniciando Actualización..."));
    bool ok = true;
    {
        QList<TfwScriptBlock> blocks;
        if (!QFileInfo(m_scriptFile).isFile() || !ReadRevisionBlocks(blocks)) {
            log(QStringLiteral("Error Leyendo el fichero: ") + m_scriptFile);
            ok = false;
        } else {
            try {
                // Stays 0 when _Properties has no row, and then every block numbered above 0 runs.
                double current = 0;
                {
                    // The inner scope closes this connection before the first block opens its own.
                    auto connection = openConnection(m_settings.DBName);
                    QSqlQuery q = connection->ADOConnection().exec(
                        QStringLiteral("SELECT Version, Rev\nFROM\n    _Properties"));
                    if (q.next())
                        current = QString(q.value(0).toString() + u'.' + q.value(1).toString()).toDouble();
                }
                ScriptProgressScope shown(m_progress);
                if (m_progress)
                    m_progress->SetTask(QStringLiteral("Actualizando Base de Datos"));
                const int n = int(blocks.size());
                for (int i = 0; i < n && ok; ++i) {
                    if (m_progress)
                        m_progress->SetPhase(QStringLiteral("Fase %1 de %2").arg(i + 1).arg(n));
                    const TfwScriptBlock &block = blocks[i];
                    // `current` is read once and not refreshed, so several blocks with the same
                    // number all run. The skipped blocks still count in the phase shown above.
                    if (!(current < block.number()))
                        continue;
                    const QString line = QStringLiteral("Actualizando a Versión: ") + FloatToStr(block.number());
                    if (m_progress)
                        m_progress->SetTask(line);
                    log(line);
                    ok = RunRevision(block);
                }
            } catch (const std::exception &e) {
                // Failures of an update end in the log and in the returned false; OnFailure is not
                // called.
                log(QString::fromUtf8(e.what()));
                ok = false;
            }
        }
    }
    if (ok) {
        log(QStringLiteral("=============================================="));
        log(QStringLiteral("Proceso Finalizado Correctamente."));
    } else {
        log(QString::fromLatin1(ErrorStars));
        log(QStringLiteral("***************   ERROR   ******************"));
        log(QStringLiteral("*** Proceso Finalizado INCORRECTAMENTE *****"));
        log(QString::fromLatin1(ErrorStars));
    }
    return ok;
}

// Each check stops the request through RaiseStop, and the later ones count on the earlier: the
// version is read only from a file known to exist.
void CheckCreateDatabaseRequest(
    const QString &scriptFile, bool customFolder, const QString &folder, int expectedVersion, int expectedRevision)
{
    if (!QFileInfo::exists(scriptFile))
        RaiseStop(QStringLiteral("El fichero: ") + scriptFile + QStringLiteral(" no existe "));
    if (customFolder && folder.trimmed().isEmpty())
        RaiseStop(QStringLiteral("Debe Indicar una carpeta para ubicar los archivos de la Base de Datos"));
    TfwBDScript script;
    script.SetScriptFile(scriptFile);
    QString version;
    QString revision;
    if (!script.ReadScriptVersion(version, revision))
        RaiseStop(QStringLiteral("Error Leyendo el fichero: ") + scriptFile);
    // Compared as text, so the script must write its numbers plainly: a revision "07" does not
    // match 7.
    if (version != QString::number(expectedVersion) || revision != QString::number(expectedRevision))
        RaiseStop(QStringLiteral("La versión BD de la aplicación: ") + QString::number(expectedVersion) + u'.'
            + QString::number(expectedRevision) + QStringLiteral(" no coincide con la versión del fihero script: ")
            + scriptFile);
}

// A std::exception ends here, so a role that can't be prepared never makes a creation fail, and
// the caller isn't told.
void PrepareConfinedRoleIn(TfwConnection &connection)
{
    try {
        QSqlDatabase db = connection.Database();
        sql::prepareConfinedRole(db);
    } catch (const std::exception &) {
        // A login that may not prepare it leaves that to the first report,
        // which says what the server's administrator must do.
    }
}

// DBName is left unset: the caller fills it in, or CreateDatabase names the database for each
// connection.
TfwSessionValues ScriptConnectionSettings(const sql::ServerAddress &server)
{
    TfwSessionValues settings;
    // Host "db1" with port 5433 becomes "db1,5433". PostgreSQL's default port 5432 is left out,
    // and a host starting with "/" is a socket folder, which gets no port.
    settings.DBServerName = server.host.startsWith(u'/') || server.port == 5432
        ? server.host
        : server.host + u',' + QString::number(server.port);
    settings.DBUserId = server.user;
    settings.DBCreatorUserId = server.creator;
    settings.DBPassword = server.password;
    settings.DBServerTls = server.tls;
    settings.ConnectionAppName = server.applicationName;
    return settings;
}

namespace {

// Unattended runs: the first error aborts the script, and its text is kept
// for the exception.
void AbortOnFirstError(TfwBDScript &script, QString &reason)
{
    // Both handlers hold a reference to `reason`, which must outlive every run of the script. A
    // later message replaces an earlier one.
    script.OnError = [&reason](const QString &message) {
        reason = message;
        return TScriptErrorAction::Abort;
    };
    script.OnFailure = [&reason](const QString &message) { reason = message; };
}

[[noreturn]] void CreationFailed(const QString &database, const QString &reason)
{
    throw std::runtime_error(
        QStringLiteral("No se pudo crear la base de datos %1.\n%2").arg(database, reason).toStdString());
}

} // namespace

// The database must already exist. A failed script is rolled back, but the database itself stays,
// and no module or report designs are loaded.
void RunCreationScriptInto(const sql::ServerAddress &server, const QString &database, const QString &scriptFile,
    const std::function<void(int done, int total)> &afterBatch)
{
    TfwBDScript script;
    script.SetScriptFile(scriptFile);
    TfwSessionValues settings = ScriptConnectionSettings(server);
    settings.DBName = database;
    script.SetConnectionSettings(settings);
    script.AfterBatch = afterBatch;
    QString reason;
    AbortOnFirstError(script, reason);
    TfwConnection connection(settings);
    connection.SetCommandTimeout(ScriptCommandTimeout);
    connection.Open();
    if (!script.RunCreationScript(connection))
        CreationFailed(database, reason);
    PrepareConfinedRoleIn(connection);
}

void CreateDatabaseFromScript(const sql::ServerAddress &server, const QString &database, const QString &scriptFile,
    const std::function<void(int done, int total)> &afterBatch)
{
    TfwBDScript script;
    script.SetScriptFile(scriptFile);
    script.SetConnectionSettings(ScriptConnectionSettings(server));
    script.AfterBatch = afterBatch;
    QString reason;
    AbortOnFirstError(script, reason);
    // The empty folder means no tablespace of its own. Unlike RunCreationScriptInto, this path
    // also loads the designs and drops the database when a later phase fails.
    if (!script.CreateDatabase(database, QString()))
        CreationFailed(database, reason);
}

} // namespace talvo
