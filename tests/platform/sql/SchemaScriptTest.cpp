// The shipped database script is assembled from the schema fragment of each
// owner (cmake/AssembleDbScript.cmake, ordered in data/CMakeLists.txt).
#include "platform/sql/DbScript.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TextFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <gtest/gtest.h>

#include <algorithm>

using talvo::test::testServer;

namespace {

using talvo::testsupport::readTextFile;

QString sourceDir()
{
    return qEnvironmentVariable("TALVO_SOURCE_DIR");
}

// Every schema/*.sql of the source tree, relative to it. Build trees (they
// hold a CMakeCache.txt) and hidden folders are not sources.
QStringList fragmentsOnDisk()
{
    QStringList found;
    const QDir root(sourceDir());
    QStringList folders {root.absolutePath()};
    while (!folders.isEmpty()) {
        const QDir dir(folders.takeFirst());
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            continue;
        for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            folders << sub.absoluteFilePath();
        if (dir.dirName() == QLatin1String("schema")) {
            for (const QFileInfo &f : dir.entryInfoList({QStringLiteral("*.sql")}, QDir::Files))
                found << root.relativeFilePath(f.absoluteFilePath());
        }
    }
    found.sort();
    return found;
}

TEST(SchemaScript, EveryFragmentIsPartOfTheShippedScript)
{
    // The fragments stand verbatim in the script's CDATA section.
    const QString scriptText = readTextFile(qEnvironmentVariable("TALVO_DB_SCRIPT"));
    ASSERT_TRUE(scriptText.contains(QStringLiteral("<DB Version=\"31\" Revision=\"0\"><script><![CDATA[")));
    const QStringList fragments = fragmentsOnDisk();
    ASSERT_TRUE(fragments.contains(QStringLiteral("platform/sql/schema/runtime.sql")))
        << fragments.join(u' ').toStdString();
    for (const QString &fragment : fragments) {
        QString text = readTextFile(sourceDir() + u'/' + fragment);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
        ASSERT_FALSE(text.isEmpty()) << fragment.toStdString();
        EXPECT_TRUE(scriptText.contains(text))
            << fragment.toStdString() << " is not in the database script: list it in data/CMakeLists.txt";
    }
}

// The SQL dialect's run-time needs nothing of the areas: it builds an empty
// database into one where translated statements run.
TEST(SchemaScript, RunTimeFragmentStandsAlone)
{
    if (!talvo::test::testServerAvailable())
        GTEST_SKIP() << "no test cluster";
    QString text = readTextFile(sourceDir() + QStringLiteral("/platform/sql/schema/runtime.sql"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    const QStringList batches = text.split(QStringLiteral("\r\nGO\r\n"), Qt::SkipEmptyParts);
    ASSERT_GT(batches.size(), 10);

    const QString name = QStringLiteral("t_runtime_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    talvo::sql::createDatabaseFromTemplate(testServer(), name, QStringLiteral("template1"));
    {
        QSqlDatabase db = talvo::sql::openConnection(name, testServer(), name);
        QSqlQuery q(db);
        for (const QString &batch : batches)
            EXPECT_TRUE(q.exec(batch)) << q.lastError().text().toStdString() << "\n" << batch.left(200).toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT talvo_like('Núñez', 'nú[ñn]%', ''), 'a' + 'b', "
                                          "datediff_day(timestamp '2024-01-01', timestamp '2024-03-01')")));
        ASSERT_TRUE(q.next());
        EXPECT_TRUE(q.value(0).toBool());
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("ab"));
        EXPECT_EQ(q.value(2).toInt(), 60);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    talvo::sql::dropDatabase(testServer(), name);
}

// One line per object of the public schema, in an order of its own, so two
// databases compare as two lists of lines.
QStringList catalogue(QSqlDatabase db)
{
    static const char *const queries[] = {
        // The ICU locale column has been renamed between server versions.
        "SELECT 'collation ' || c.collname || ' provider=' || c.collprovider::text || ' locale='"
        " || coalesce(to_jsonb(c) ->> 'colliculocale', to_jsonb(c) ->> 'colllocale', c.collcollate)"
        " || ' deterministic=' || c.collisdeterministic::text"
        " FROM pg_collation c JOIN pg_namespace n ON n.oid = c.collnamespace WHERE n.nspname = 'public'",
        "SELECT 'relation ' || c.relname || ' kind=' || c.relkind::text"
        " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public'",
        "SELECT 'column ' || c.relname || '.' || a.attname || ' #' || a.attnum::text || ' ' || format_type(a.atttypid, "
        "a.atttypmod)"
        " || coalesce(' collate ' || co.collname, '') || CASE WHEN a.attnotnull THEN ' not null' ELSE '' END"
        " || coalesce(' default ' || pg_get_expr(d.adbin, d.adrelid), '')"
        " || CASE WHEN a.attidentity <> '' THEN ' identity=' || a.attidentity::text ELSE '' END"
        " FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
        " LEFT JOIN pg_collation co ON co.oid = a.attcollation AND a.attcollation <> 100"
        " LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
        " WHERE n.nspname = 'public' AND a.attnum > 0 AND NOT a.attisdropped AND c.relkind IN ('r', 'v', 'm', 'p')",
        "SELECT 'constraint ' || c.relname || ' ' || k.conname || ' ' || pg_get_constraintdef(k.oid)"
        " FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
        " WHERE n.nspname = 'public'",
        "SELECT 'index ' || pg_get_indexdef(i.indexrelid)"
        " FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
        " WHERE n.nspname = 'public'",
        "SELECT 'function ' || p.proname || '(' || pg_get_function_arguments(p.oid) || ') returns '"
        " || pg_get_function_result(p.oid) || ' language ' || l.lanname || ' volatile=' || p.provolatile::text"
        " || ' strict=' || p.proisstrict::text || ' parallel=' || p.proparallel::text || ' body=' || md5(p.prosrc)"
        " FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace JOIN pg_language l ON l.oid = p.prolang"
        " WHERE n.nspname = 'public'",
        "SELECT 'operator ' || format_type(o.oprleft, NULL) || ' ' || o.oprname || ' '"
        " || format_type(o.oprright, NULL) || ' = ' || o.oprcode::regproc || ' returns '"
        " || format_type(o.oprresult, NULL)"
        " FROM pg_operator o JOIN pg_namespace n ON n.oid = o.oprnamespace WHERE n.nspname = 'public'",
        "SELECT 'trigger ' || pg_get_triggerdef(t.oid)"
        " FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
        " WHERE n.nspname = 'public' AND NOT t.tgisinternal",
    };
    QStringList lines;
    for (const char *sql : queries) {
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(sql))) {
            ADD_FAILURE() << q.lastError().text().toStdString() << "\n" << sql;
            continue;
        }
        while (q.next())
            lines << q.value(0).toString();
    }
    lines.sort();
    return lines;
}

// A database made from the assembled script holds every object, unchanged,
// that the single script written before the split made (the listing of that
// database is checked in). Areas may add objects; none may go missing or
// change without the listing changing with them.
TEST(SchemaScript, AssembledScriptCreatesTheCatalogueOfTheSingleScript)
{
    if (!talvo::test::testServerAvailable())
        GTEST_SKIP() << "no test cluster";
    const QString name = QStringLiteral("t_schema_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    // The run's template is made from the assembled script by its runner.
    talvo::sql::createDatabaseFromTemplate(testServer(), name, talvo::test::templateDatabaseName());
    QStringList actual;
    {
        QSqlDatabase db = talvo::sql::openConnection(name, testServer(), name);
        actual = catalogue(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    talvo::sql::dropDatabase(testServer(), name);

    // TALVO_CATALOGUE_OUT writes the listing, to make the file again on purpose.
    const QString out = qEnvironmentVariable("TALVO_CATALOGUE_OUT");
    if (!out.isEmpty()) {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((actual.join(u'\n') + u'\n').toUtf8());
    }

    const QString expectedText = readTextFile(sourceDir() + QStringLiteral("/tests/platform/sql/schema-catalogue.txt"));
    ASSERT_FALSE(expectedText.isEmpty());
    const QStringList expected = expectedText.split(u'\n', Qt::SkipEmptyParts);
    const QSet<QString> have(actual.cbegin(), actual.cend());
    QStringList missing;
    for (const QString &line : expected) {
        if (!have.contains(line))
            missing << line;
    }
    EXPECT_TRUE(missing.isEmpty()) << "missing or changed:\n" << missing.join(u'\n').toStdString();
    // Sanity of the listing itself: every kind of object is there.
    for (const char *kind : {"collation es_ci", "relation _audit", "column empresa.nombre", "function talvo_like(",
             "operator text + text", "index CREATE INDEX _audit_table"}) {
        EXPECT_TRUE(std::any_of(expected.cbegin(), expected.cend(), [&](const QString &l) {
            return l.startsWith(QLatin1String(kind));
        })) << kind;
    }
}

// The server evaluates index keys also where no search path of ours holds:
// autovacuum's ANALYZE and a dump's restore run with an empty path (only
// pg_catalog), so a key function naming the collation without its schema
// failed there with 'collation "es_ci" ... does not exist'.
TEST(SchemaScript, IndexKeysEvaluateWithoutTheSessionSearchPath)
{
    if (!talvo::test::testServerAvailable())
        GTEST_SKIP() << "no test cluster";
    const QString name = QStringLiteral("t_keys_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    talvo::sql::createDatabaseFromTemplate(testServer(), name, talvo::test::templateDatabaseName());
    {
        QSqlDatabase db = talvo::sql::openConnection(name, testServer(), name);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Movimientos (Empresa, Origen, Documento, DocumentoLin, "
                                          "Producto, Almacen) VALUES (1, 1, 'A-1', 1, 'Ábaco', 'Central')")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("SET search_path = ''")));
        const char *const statements[] = {
            "ANALYZE public.movimientos",
            "REINDEX TABLE public.movimientos",
            "SELECT public.talvo_code_key('ÁBACO') = public.talvo_code_key('ábaco')",
            "SELECT public.talvo_fold('ÁBACO') = 'ábaco'",
        };
        for (const char *sql : statements) {
            EXPECT_TRUE(q.exec(QString::fromUtf8(sql))) << sql << ": " << q.lastError().text().toStdString();
            if (q.isSelect()) {
                ASSERT_TRUE(q.next()) << sql;
                EXPECT_TRUE(q.value(0).toBool()) << sql;
            }
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    talvo::sql::dropDatabase(testServer(), name);
}

} // namespace
