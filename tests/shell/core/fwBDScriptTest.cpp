// The database script runner: which blocks run, what a failing batch leaves
// behind for each answer, and how scripts are read and split.
#include "shell/core/fwBDScript.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QSqlError>
#include <QUuid>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "platform/sql/ConfinedRole.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "shell/core/ShellServices.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using talvo::TfwBDScript;
using talvo::TfwScriptBlock;
using talvo::TScriptErrorAction;
using talvo::test::TestDatabase;

namespace {

// These tests write small XML scripts into a temporary folder, hand them to the script runner and
// judge it by what is left in a PostgreSQL database, in the log and in the callbacks. The
// ScriptRunner tests start from a database at version 30.1: blocks go through writeScript and
// ranUpdate, and version() and tableExists() then ask the database what was kept. Errors on the
// way are answered from a queue that the test fills before the run. The tests without that fixture
// cover splitting, reading, the checks before a creation, and creation itself.
struct Block {
    const char *version;
    const char *revision;
    QStringList batches;
};

// A script file with the given creation script and revision blocks; the
// batches are written with the chosen line end.
QString writeScript(const QTemporaryDir &dir, const QString &name, const QStringList &creation,
    const QList<Block> &blocks, const QString &eol = QStringLiteral("\r\n"))
{
    // The GO line closes every batch, the last one included. An empty string still counts: {"A",
    // ""} with "\n" gives "\nA\nGO\n\nGO\n", while an empty list gives only a line end and so no
    // batch.
    auto sqlOf = [&](const QStringList &batches) {
        QString text = eol;
        for (const QString &b : batches)
            text += b + eol + QStringLiteral("GO") + eol;
        return text;
    };
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + eol;
    // The root is fixed at 31.0 whatever blocks follow, so tests that compare script versions rely
    // on this line. CDATA lets the SQL hold < and & unescaped, but a batch must not contain "]]>".
    xml += QStringLiteral("<DB Version=\"31\" Revision=\"0\"><script><![CDATA[") + sqlOf(creation)
        + QStringLiteral("]]></script>") + eol;
    for (const Block &b : blocks) {
        // The arg call applies to the literal alone, before the SQL is appended, so a %1 inside a
        // batch would stay untouched.
        xml += QStringLiteral("<DBRevision Version=\"%1\" Revision=\"%2\"><script><![CDATA[")
                   .arg(QLatin1String(b.version), QLatin1String(b.revision))
            + sqlOf(b.batches) + QStringLiteral("]]></script></DBRevision>") + eol;
    }
    xml += QStringLiteral("</DB>") + eol;
    const QString path = dir.filePath(name);
    QFile f(path);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The file is flushed and closed when f goes out of scope, before the caller gives the
    // path to a runner.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xml.toUtf8());
    return path;
}

// What the progress window was told, in order.
struct RecordedProgress final : talvo::TfwScriptProgress {
    // Each entry carries the name of its call, so one list comparison checks both the texts and
    // the order. Steps are counted apart, which keeps the list independent of the number of
    // batches.
    QStringList calls;
    int steps = 0;
    void Begin() override { calls << QStringLiteral("begin"); }
    void SetTask(const QString &text) override { calls << QStringLiteral("task ") + text; }
    void SetPhase(const QString &text) override { calls << QStringLiteral("phase ") + text; }
    void StepProgress() override { ++steps; }
    void End() override { calls << QStringLiteral("end"); }
};

// The statement with which a block records its own version. A block lacking it makes the run fail,
// so blocks meant to succeed end with it.
QString versionUpdate(int version, int revision)
{
    return QStringLiteral("UPDATE _Properties SET Version = %1, Rev = %2").arg(version).arg(revision);
}

// Every test gets its own database, so tables and versions left by one test cannot reach another.
class ScriptRunner : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDatabase>(QStringLiteral("runner"));
        // 30.1 is the baseline for all block lists here: a 30.1 block is already applied, 30.2 and
        // 31.0 are newer.
        db->exec(QStringLiteral("UPDATE _Properties SET Version = 30, Rev = 1"));
        talvo::TfwSessionValues settings = talvo::ScriptConnectionSettings(talvo::test::testServer());
        settings.DBName = db->name();
        script.SetConnectionSettings(settings);
        // The order matters: the message is kept, then the hook may change the database, and only
        // then is the answer given. With no answer left the result is Abort, so an unexpected
        // error ends the run and cannot repeat under Retry.
        script.OnError = [this](const QString &message) {
            errors << message;
            if (onError)
                onError();
            return answers.isEmpty() ? TScriptErrorAction::Abort : answers.takeFirst();
        };
    }
    void TearDown() override { db.reset(); }

    QString scalar(const QString &sql)
    {
        QSqlQuery q(db->connection());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<none>");
        return q.value(0).toString();
    }
    QString version() { return scalar(QStringLiteral("SELECT version || '.' || rev FROM _properties")); }
    // to_regclass gives NULL for an unknown name where a plain cast would raise an error, so a
    // missing table is an ordinary false. The name goes into the literal unescaped, so pass plain
    // identifiers only.
    bool tableExists(const char *name)
    {
        return scalar(QStringLiteral("SELECT to_regclass('%1') IS NOT NULL").arg(QLatin1String(name)))
            == QLatin1String("true");
    }
    // The creation script is left empty, since an update is about the revision blocks. The file
    // name is fixed: a second call in the same test overwrites the first script.
    bool ranUpdate(const QList<Block> &blocks)
    {
        script.SetScriptFile(writeScript(dir, QStringLiteral("update.xml"), {}, blocks));
        return script.UpdateDatabase();
    }

    QTemporaryDir dir;
    std::unique_ptr<TestDatabase> db;
    TfwBDScript script;
    // Taken from the front, one for each error reported. A test that expects two errors must queue
    // two answers.
    QList<TScriptErrorAction> answers;
    QStringList errors;
    // Runs while the runner is waiting for its answer, which lets a test alter the database
    // between the failure and the retry.
    std::function<void()> onError;
};

TEST_F(ScriptRunner, RunsOnlyTheBlocksNewerThanTheDatabase)
{
    // Written out of order: the runner sorts by key.
    const QList<Block> blocks = {
        {"31", "0", {QStringLiteral("CREATE TABLE t310 (a int)"), versionUpdate(31, 0)}},
        {"30", "1", {QStringLiteral("CREATE TABLE t301 (a int)"), versionUpdate(30, 1)}},
        {"30", "2", {QStringLiteral("CREATE TABLE t302 (a int)"), QString(), versionUpdate(30, 2)}},
    };
    RecordedProgress progress;
    script.SetProgress(&progress);
    ASSERT_TRUE(ranUpdate(blocks)) << script.LogLines().join(u'\n').toStdString();
    EXPECT_EQ(progress.calls.first(), QStringLiteral("begin"));
    EXPECT_EQ(progress.calls.last(), QStringLiteral("end"));
    EXPECT_TRUE(progress.calls.contains(QStringLiteral("task Actualizando Base de Datos")));
    for (const char *phase : {"phase Fase 1 de 3", "phase Fase 2 de 3", "phase Fase 3 de 3"})
        EXPECT_TRUE(progress.calls.contains(QLatin1String(phase))) << phase;
    // Three batches from 30.2, the empty one included, plus two from 31.0 make 5. The two batches
    // of the skipped 30.1 block add nothing.
    EXPECT_EQ(progress.steps, 5) << "a step per batch of the blocks that ran";
    EXPECT_FALSE(tableExists("t301"));
    EXPECT_TRUE(tableExists("t302"));
    EXPECT_TRUE(tableExists("t310"));
    EXPECT_EQ(version(), QStringLiteral("31.0"));
    // One such line is logged for each block that runs, so 2 confirms that 30.1 was skipped and
    // not merely run without effect.
    EXPECT_EQ(script.LogLines().filter(QStringLiteral("Actualizando a Versión: ")).size(), 2);
    EXPECT_EQ(script.LogLines().first(), QStringLiteral("Iniciando Actualización..."));
    EXPECT_EQ(script.LogLines().last(), QStringLiteral("Proceso Finalizado Correctamente."));

    // Up to date: nothing runs, and that is a success.
    TfwBDScript again;
    again.SetConnectionSettings(talvo::ScriptConnectionSettings(talvo::test::testServer()));
    talvo::TfwSessionValues settings = talvo::ScriptConnectionSettings(talvo::test::testServer());
    settings.DBName = db->name();
    again.SetConnectionSettings(settings);
    // The same file is read by a fresh runner. The database is now at 31.0, equal to the newest
    // block, so this also checks that an equal version is not run again.
    again.SetScriptFile(script.ScriptFile());
    EXPECT_TRUE(again.UpdateDatabase());
    EXPECT_TRUE(again.LogLines().filter(QStringLiteral("Actualizando a Versión: ")).isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ScriptRunner, AbortLeavesNothingOfTheBlock)
{
    // The failing batch stands between a good CREATE TABLE and the version update, so the checks
    // can tell undoing the whole block from merely stopping at the error.
    const QList<Block> blocks = {
        {"30", "2",
            {QStringLiteral("CREATE TABLE a302 (a int)"), QStringLiteral("SELECT * FROM no_such_table"),
                versionUpdate(30, 2)}},
        {"31", "0", {QStringLiteral("CREATE TABLE a310 (a int)"), versionUpdate(31, 0)}},
    };
    answers = {TScriptErrorAction::Abort};
    EXPECT_FALSE(ranUpdate(blocks));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Error:"))) << errors[0].toStdString();
    // a302 was created before the error, so its absence shows that the earlier batch was rolled
    // back too. PostgreSQL undoes CREATE TABLE with its transaction.
    EXPECT_FALSE(tableExists("a302"));
    EXPECT_FALSE(tableExists("a310"));
    EXPECT_EQ(version(), QStringLiteral("30.1"));
    const QStringList log = script.LogLines();
    EXPECT_TRUE(log.contains(QStringLiteral("Comando SQL:")));
    EXPECT_TRUE(log.contains(QStringLiteral("SELECT * FROM no_such_table")));
    EXPECT_EQ(log.last(), QStringLiteral("********************************************"));
    EXPECT_TRUE(log.contains(QStringLiteral("*** Proceso Finalizado INCORRECTAMENTE *****")));
    EXPECT_FALSE(log.contains(QStringLiteral("Proceso Finalizado Correctamente.")));
}

TEST_F(ScriptRunner, IgnoreGoesOnPastTheBatch)
{
    const QList<Block> blocks = {
        {"30", "2",
            {QStringLiteral("CREATE TABLE i302 (a int)"), QStringLiteral("SELECT * FROM no_such_table"),
                versionUpdate(30, 2)}},
        {"31", "0", {QStringLiteral("CREATE TABLE i310 (a int)"), versionUpdate(31, 0)}},
    };
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back, wholly or to a savepoint. Ignore must therefore undo the failed batch alone: i302,
    // made before it, and the version update after it both have to survive.
    answers = {TScriptErrorAction::Ignore};
    EXPECT_TRUE(ranUpdate(blocks)) << script.LogLines().join(u'\n').toStdString();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(tableExists("i302"));
    EXPECT_TRUE(tableExists("i310"));
    EXPECT_EQ(version(), QStringLiteral("31.0"));
}

TEST_F(ScriptRunner, BlockThatDidNotRecordItsVersionStopsTheRun)
{
    // Block 30.2 has no version update, and its only error is ignored. What fails the run is thus
    // the version still being 30.1 at the end of the block, not the SQL error.
    const QList<Block> blocks = {
        {"30", "2", {QStringLiteral("CREATE TABLE v302 (a int)"), QStringLiteral("UPDATE no_such_table SET a = 1")}},
        {"31", "0", {QStringLiteral("CREATE TABLE v310 (a int)"), versionUpdate(31, 0)}},
    };
    answers = {TScriptErrorAction::Ignore};
    EXPECT_FALSE(ranUpdate(blocks));
    // The block is undone although its first batch succeeded and the error was ignored. Keeping
    // v302 would make the next run, again from 30.1, fail on a table that already exists.
    EXPECT_FALSE(tableExists("v302"));
    EXPECT_FALSE(tableExists("v310"));
    EXPECT_EQ(version(), QStringLiteral("30.1"));
    EXPECT_TRUE(script.LogLines().contains(QStringLiteral("*** Proceso Finalizado INCORRECTAMENTE *****")));
}

TEST_F(ScriptRunner, RetryRunsTheBatchAgain)
{
    // The target table does not exist yet, so the first try must fail whatever the data.
    const QList<Block> blocks = {
        {"30", "2", {QStringLiteral("INSERT INTO retry_fix VALUES (7)"), versionUpdate(30, 2)}},
    };
    // The user mends the cause while the box is up, then retries.
    onError = [this] { db->exec(QStringLiteral("CREATE TABLE retry_fix (a int)")); };
    answers = {TScriptErrorAction::Retry};
    EXPECT_TRUE(ranUpdate(blocks)) << script.LogLines().join(u'\n').toStdString();
    EXPECT_EQ(errors.size(), 1);
    // The sum tells one insert from two: a batch applied twice would give 14.
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum(a) FROM retry_fix")), QStringLiteral("7"));
    EXPECT_EQ(version(), QStringLiteral("30.2"));
}

TEST_F(ScriptRunner, MissingOrBrokenScriptFails)
{
    script.SetScriptFile(dir.filePath(QStringLiteral("none.xml")));
    EXPECT_FALSE(script.UpdateDatabase());
    EXPECT_FALSE(script.LogLines().contains(QStringLiteral("Proceso Finalizado Correctamente.")));
    EXPECT_TRUE(script.LogLines().contains(QStringLiteral("*** Proceso Finalizado INCORRECTAMENTE *****")));

    QFile broken(dir.filePath(QStringLiteral("broken.xml")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The XML stops inside a script element, after a block newer than the database has begun. The
    // run must fail and not treat the text read so far as a block.
    broken.write("<DB Version=\"31\" Revision=\"0\"><DBRevision Version=\"30\" Revision=\"2\"><script>x");
    broken.close();
    TfwBDScript other;
    other.SetScriptFile(broken.fileName());
    EXPECT_FALSE(other.UpdateDatabase());
    EXPECT_FALSE(other.LogLines().contains(QStringLiteral("Proceso Finalizado Correctamente.")));
    EXPECT_EQ(version(), QStringLiteral("30.1"));
}

TEST(ScriptBatches, SplitAtLinesHoldingOnlyGo)
{
    using talvo::SplitScriptBatches;
    struct Case {
        const char *text;
        QStringList batches;
    };
    // The expected batches carry no line end beside the GO lines, while line ends inside a batch
    // stay. In the fourth case only the last line splits, which leaves one batch of four lines.
    const Case cases[] = {
        {"a\r\nGO\r\nb\r\nGO\r\n", {"a", "b"}},
        {"a\nGO\nb\nGO\n", {"a", "b"}},
        // Two GO lines in a row give an empty batch.
        {"a\nGO\nGO\nb\nGO\n", {"a", "", "b"}},
        // "go", "GO x" and GOTO do not split.
        {"a\ngo\nGO x\nGOTO\nGO\n", {"a\ngo\nGO x\nGOTO"}},
        // Blank text after the last GO is no batch; SQL there is not lost.
        {"a\nGO\n  \n", {"a"}},
        {"a\nGO\nb", {"a", "b"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitScriptBatches(QString::fromLatin1(c.text)), c.batches) << c.text;
}

TEST(ScriptFile, CrLfAndLfScriptsReadAlike)
{
    QTemporaryDir dir;
    // 31.0 is written first, so finding 30.2 at index 0 below shows that reading sorts the blocks.
    const QList<Block> blocks = {
        {"31", "0", {QStringLiteral("CREATE TABLE x (a int)"), QStringLiteral("SELECT 1")}},
        {"30", "2", {QStringLiteral("SELECT 2"), QString()}},
    };
    TfwBDScript crlf;
    crlf.SetScriptFile(writeScript(dir, QStringLiteral("crlf.xml"), {QStringLiteral("SELECT 0")}, blocks));
    TfwBDScript lf;
    lf.SetScriptFile(
        writeScript(dir, QStringLiteral("lf.xml"), {QStringLiteral("SELECT 0")}, blocks, QStringLiteral("\n")));
    QList<TfwScriptBlock> a;
    QList<TfwScriptBlock> b;
    ASSERT_TRUE(crlf.ReadRevisionBlocks(a));
    ASSERT_TRUE(lf.ReadRevisionBlocks(b));
    // Fatal checks, because the lines below index into both lists.
    ASSERT_EQ(a.size(), 2);
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(a[0].key(), QStringLiteral("Ver_30_2"));
    EXPECT_EQ(a[1].key(), QStringLiteral("Ver_31_0"));
    // Each block was written with two batches. In 30.2 the second is empty, and it must be counted
    // under both line ends.
    for (int i = 0; i < 2; ++i) {
        const QStringList batches = talvo::SplitScriptBatches(a[i].sql);
        EXPECT_EQ(batches.size(), 2);
        EXPECT_EQ(batches, talvo::SplitScriptBatches(b[i].sql));
    }
    QString version;
    QString revision;
    EXPECT_TRUE(crlf.ReadScriptVersion(version, revision));
    EXPECT_EQ(version + u'.' + revision, QStringLiteral("31.0"));
}

// The server keeps names in lower case; the script has them as the program
// writes them, from the creation script and the revision blocks alike.
TEST(ScriptFile, TableNamesAsTheScriptSpellsThem)
{
    QTemporaryDir dir;
    TfwBDScript script;
    // The samples vary what may surround a name: two statements in one batch, lower-case keywords,
    // indentation, IF NOT EXISTS and a schema prefix. The prefix is dropped, so
    // public.ProductosVariantes is listed as ProductosVariantes.
    script.SetScriptFile(writeScript(dir, QStringLiteral("names.xml"),
        {QStringLiteral("CREATE TABLE LDGCuentasPresupuesto (Empresa smallint)\n  create table Zonas (a int)")},
        {{"31", "1", {QStringLiteral("CREATE TABLE IF NOT EXISTS public.ProductosVariantes (a int)")}}}));
    QStringList names;
    ASSERT_TRUE(script.ReadTableNames(names));
    EXPECT_EQ(names,
        (QStringList {
            QStringLiteral("LDGCuentasPresupuesto"), QStringLiteral("Zonas"), QStringLiteral("ProductosVariantes")}));
    script.SetScriptFile(dir.filePath(QStringLiteral("none.xml")));
    EXPECT_FALSE(script.ReadTableNames(names));
}

TEST(ScriptFile, ShippedScriptHoldsTheCreationScriptOfTheProgram)
{
    // No SetScriptFile call here: the default path is itself under test.
    TfwBDScript shipped;
    EXPECT_EQ(shipped.ScriptFile(), talvo::DatabaseScriptFile());
    QString version;
    QString revision;
    ASSERT_TRUE(shipped.ReadScriptVersion(version, revision));
    EXPECT_EQ(version, QStringLiteral("31"));
    EXPECT_EQ(revision, QStringLiteral("0"));
    // The design file travels beside the script.
    EXPECT_TRUE(QFile::exists(talvo::ProgramDataFile(QStringLiteral("TalvoModules.xml"))));
}

// What the program ships is well-formed XML.
TEST(ScriptFile, ShippedFilesPassXmllint)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is missing";
    const QStringList files = {talvo::DatabaseScriptFile(), talvo::ProgramDataFile(QStringLiteral("TalvoModules.xml")),
        qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/data/TalvoModules.xml")};
    for (const QString &file : files) {
        QProcess lint;
        // xmllint reports errors on stderr. Merging the channels makes readAll return them, so a
        // failure shows what is malformed.
        lint.setProcessChannelMode(QProcess::MergedChannels);
        lint.start(xmllint, {QStringLiteral("--noout"), file});
        // False both when the program does not start and when it runs for over 60 seconds, so the
        // exit code is read only after a finished run.
        ASSERT_TRUE(lint.waitForFinished(60000)) << file.toStdString();
        EXPECT_EQ(lint.exitCode(), 0) << file.toStdString() << "\n" << lint.readAll().toStdString();
    }
}

// The create dialog's refusals, in their order.
TEST(CreateDatabaseRequest, RefusalsInOrder)
{
    QTemporaryDir dir;
    auto scriptWith = [&](const char *name, const char *version, const char *revision) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<DB Version=\"%1\" Revision=\"%2\"><script>SELECT 1\nGO\n</script></DB>")
                    .arg(QLatin1String(version), QLatin1String(revision))
                    .toUtf8());
        return path;
    };
    const QString good = scriptWith("good.xml", "31", "0");
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    const QString noCreation = dir.filePath(QStringLiteral("revisions.xml"));
    {
        QFile f(noCreation);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Well-formed, but with no DB element, so there is neither a script version nor a creation
        // script to read.
        f.write("<DBRevision Version=\"31\" Revision=\"1\"><script>x</script></DBRevision>");
    }
    struct Case {
        QString file;
        bool custom;
        QString folder;
        QString refusal; // empty: accepted
    };
    // Compared character for character with the program's message, spelling included. The file
    // path is appended at the comparison, since these files are created inside the table below.
    const QString mismatch
        = QStringLiteral("La versión BD de la aplicación: 31.0 no coincide con la versión del fihero "
                         "script: ");
    // The first case breaks two rules at once, a missing file and no folder, and must report the
    // file, which fixes the order of the checks. "031" is refused although it equals 31 as a
    // number, so versions are compared as text. Blank folders matter only when custom is true.
    const Case cases[] = {
        {missing, true, QString(), QStringLiteral("El fichero: ") + missing + QStringLiteral(" no existe ")},
        {good, true, QStringLiteral("   "),
            QStringLiteral("Debe Indicar una carpeta para ubicar los archivos de la Base de Datos")},
        {noCreation, false, QString(), QStringLiteral("Error Leyendo el fichero: ") + noCreation},
        {scriptWith("rev1.xml", "31", "1"), false, QString(), mismatch},
        {scriptWith("v031.xml", "031", "0"), false, QString(), mismatch},
        {good, false, QStringLiteral("   "), QString()},
        {good, true, QStringLiteral("/data"), QString()},
    };
    for (const Case &c : cases) {
        try {
            talvo::CheckCreateDatabaseRequest(c.file, c.custom, c.folder, 31, 0);
            // Reached only when nothing was thrown, so a case that expects a refusal fails here
            // instead of passing unnoticed.
            EXPECT_TRUE(c.refusal.isEmpty()) << c.file.toStdString();
        } catch (const talvo::EStop &e) {
            const QString text = QString::fromUtf8(e.what());
            if (c.refusal == mismatch)
                EXPECT_EQ(text, mismatch + c.file);
            else
                EXPECT_EQ(text, c.refusal);
        }
    }
}

// A creation that fails leaves no database behind, and never reports success.
TEST(CreateDatabase, FailedCreationDropsTheDatabase)
{
    QTemporaryDir dir;
    const auto server = talvo::test::testServer();
    // The random part keeps runs on a shared server apart. The capital letter also matters:
    // PostgreSQL folds unquoted names to lower case, so the name has to be quoted wherever it
    // enters SQL.
    const QString name = QStringLiteral("Fallida_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    TfwBDScript script;
    script.SetConnectionSettings(talvo::ScriptConnectionSettings(server));
    QStringList shown;
    // Both callbacks write to one list, so a size of 1 means the user is told once, whichever of
    // them carries the message.
    script.OnFailure = [&](const QString &message) { shown << message; };
    script.OnError = [&](const QString &message) {
        shown << message;
        return TScriptErrorAction::Abort;
    };
    // The first batch succeeds, so the failure comes when the new database already holds a table
    // and has to be dropped, not merely left uncreated.
    script.SetScriptFile(writeScript(dir, QStringLiteral("bad.xml"),
        {QStringLiteral("CREATE TABLE half (a int)"), QStringLiteral("SELECT * FROM no_such_table")}, {}));
    EXPECT_FALSE(script.CreateDatabase(name, QString()));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("\n\nSQL: SELECT * FROM no_such_table"))) << shown[0].toStdString();
    EXPECT_EQ(talvo::sql::databaseState(server, name), talvo::sql::DatabaseState::Missing);

    shown.clear();
    script.SetScriptFile(dir.filePath(QStringLiteral("none.xml")));
    EXPECT_FALSE(script.CreateDatabase(name, QString()));
    EXPECT_EQ(
        shown, QStringList {QStringLiteral("Error Leyendo el fichero: ") + dir.filePath(QStringLiteral("none.xml"))});
    EXPECT_EQ(talvo::sql::databaseState(server, name), talvo::sql::DatabaseState::Missing);
}

// "Personalizada:": the data go to a tablespace at the chosen folder, whose
// path enters the SQL as a quoted literal.
TEST(CreateDatabase, CustomFolderHoldsTheData)
{
    QTemporaryDir base;
    // The space and the hyphen are deliberate: the path works only as a quoted literal.
    const QString folder = base.filePath(QStringLiteral("datos tal-vo"));
    ASSERT_TRUE(QDir().mkpath(folder));
    if (::geteuid() == 0) {
        // The server runs as its own system user, which must own the folder.
        const passwd *pw = ::getpwnam(talvo::sql::LocalServer::superUser().toLocal8Bit().constData());
        ASSERT_NE(pw, nullptr);
        // The parent needs the new owner too. QTemporaryDir makes it accessible to its owner
        // alone, so the server could not reach the folder through it.
        ASSERT_EQ(::chown(base.path().toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid), 0);
        ASSERT_EQ(::chown(folder.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid), 0);
    }
    const auto server = talvo::test::testServer();
    const QString name = QStringLiteral("Lugar_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    TfwBDScript script;
    script.SetConnectionSettings(talvo::ScriptConnectionSettings(server));
    QStringList shown;
    script.OnFailure = [&](const QString &message) { shown << message; };
    // A quote cannot close the literal: the server reads it as part of the
    // path (and refuses such a path), nothing is made.
    const QString quoted = base.filePath(QStringLiteral("x'); DROP DATABASE postgres; --"));
    EXPECT_FALSE(script.CreateDatabase(name, quoted));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Error:"))) << shown[0].toStdString();
    EXPECT_FALSE(talvo::sql::databaseExists(server, name));
    EXPECT_TRUE(talvo::sql::databaseExists(server, QStringLiteral("postgres")));
    shown.clear();
    RecordedProgress progress;
    // Set only after the refused attempt, so the exact list below holds the calls of one creation.
    script.SetProgress(&progress);
    QStringList imported;
    talvo::ShellServices::Replace(
        &talvo::TShellServices::reportDefinitionsImport,
        [&](talvo::TfwConnection &connection, const QString &file) {
            imported << connection.GetDefaultDatabase() << file;
        },
        "reportDefinitionsImport");
    const bool created = script.CreateDatabase(name, folder);
    // Put back before the assertion. ASSERT_TRUE leaves the test on failure, and the lambda would
    // stay installed with a reference to the dead local imported.
    talvo::ShellServices::Replace(&talvo::TShellServices::reportDefinitionsImport, {}, "reportDefinitionsImport");
    ASSERT_TRUE(created) << shown.join(u'\n').toStdString();
    EXPECT_EQ(imported, (QStringList {name, talvo::ProgramDataFile(QStringLiteral("TalvoReports.xml"))}));
    EXPECT_EQ(progress.calls,
        (QStringList {QStringLiteral("begin"), QStringLiteral("task Creando Base Datos"),
            QStringLiteral("phase Fase 1 de 3"), QStringLiteral("task Ejecutando Script Base Datos"),
            QStringLiteral("phase Fase 2 de 3"), QStringLiteral("task Cargando Formularios..."),
            QStringLiteral("phase Fase 3 de 3"), QStringLiteral("end")}));
    // The creator made it for the program's role, which ran the script: the
    // session owns its database and all in it, is no superuser, and the
    // confined role is ready.
    {
        // The block ends the life of q and db before removeDatabase, as Qt requires: a connection
        // must not be removed while queries or handles still use it.
        QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("propia"), server, name);
        QSqlQuery q(db);
        // Three columns: whether the session's role is a superuser, whether it owns this database,
        // and how many relations in public belong to someone else. The last must be 0.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "SELECT r.rolsuper, d.datdba = r.oid, (SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
            "c.relnamespace WHERE n.nspname = 'public' AND c.relowner <> r.oid) FROM pg_roles r, pg_database d "
            "WHERE r.rolname = current_user AND d.datname = current_database()")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.next());
        EXPECT_FALSE(q.value(0).toBool());
        EXPECT_TRUE(q.value(1).toBool());
        EXPECT_EQ(q.value(2).toInt(), 0);
        q.finish();
        EXPECT_TRUE(talvo::sql::confinedRoleReady(db));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("propia"));
    {
        talvo::sql::ServerAddress creator = server;
        // A copy with only the user changed: the tablespace is handled as the creator role, not as
        // the program's role used above.
        creator.user = server.creator;
        QSqlDatabase db = talvo::sql::openConnection(QStringLiteral("lugar"), creator, QStringLiteral("postgres"));
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT t.spcname, pg_tablespace_location(t.oid) FROM pg_database d "
                                 "JOIN pg_tablespace t ON t.oid = d.dattablespace WHERE d.datname = ?"));
        q.addBindValue(name);
        ASSERT_TRUE(q.exec() && q.next()) << q.lastError().text().toStdString();
        EXPECT_EQ(q.value(0).toString(), name + QStringLiteral("_Data"));
        EXPECT_EQ(q.value(1).toString(), folder);
        q.finish();
        // The database goes first, because PostgreSQL refuses to drop a tablespace that still
        // holds objects. Both must be removed here, since a tablespace belongs to the whole server
        // and would outlive the test.
        talvo::sql::dropDatabase(server, name);
        EXPECT_TRUE(
            q.exec(QStringLiteral("DROP TABLESPACE ") + talvo::sql::quoteIdentifier(name + QStringLiteral("_Data"))))
            << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("lugar"));
}

} // namespace
