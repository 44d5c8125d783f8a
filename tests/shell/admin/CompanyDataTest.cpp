// A company's rows moved table by table: the whole-company export and
// import through XML data packets (checked whole before anything changes,
// then loaded in one transaction), the accounting copy, export and import and
// the deletion of a company.
#include "shell/admin/CompanyData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "platform/core/MessageError.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/FileMode.h"

namespace {

using namespace talvo;

// Exercises export, import, copy and deletion of a company against a real database, with a
// temporary folder as the exchange place. The fixture resets company 2 as the source and company 3
// as a destination that already holds data. Tests run one operation and then read the tables back
// through short text summaries, comparing them with fixed values or with a state taken beforehand.
// Warnings and commits arrive through the callbacks of report() and pile up in the fixture. A
// second fixture at the end repeats the deletion with an additional schema.
class CompanyDataTest : public test::DataDatabaseTest<CompanyDataTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("company_data")); }
    void SetUp() override
    {
        DataDatabaseTest::SetUp();
        // A fatal failure here keeps the test body from running, so no export is tried without a
        // folder.
        ASSERT_TRUE(m_dir.isValid());
        // The trigger has to be dropped before Movimientos is emptied: if a deletion test stopped
        // halfway, it would still refuse the DELETE. The source gets NULLs on purpose, in a zone's
        // description, a bill's initial amount and an account's bank, and its pending amounts add
        // up to 120.5051, which shows a lost fourth decimal. Company 3 starts with a zone that an
        // import must remove.
        s_db->exec(QStringLiteral(
            "DROP TRIGGER IF EXISTS refuse_delete ON Movimientos; DELETE FROM Movimientos;"
            "DELETE FROM Zonas; DELETE FROM Efectos; DELETE FROM LDGCuentas; DELETE FROM Empresa WHERE ID > 1;"
            "INSERT INTO Empresa (ID, Nombre, NIF, Parametros) VALUES (2, 'Origen', 'B11111111', 'A=1'),"
            " (3, 'Destino', 'B22222222', 'A=2');"
            "INSERT INTO Zonas (Empresa, Codigo, Descripcion) VALUES (2, 'N', 'Norte'), (2, 'S', 'Sur'),"
            " (2, 'E', NULL), (3, 'VIEJA', 'Se va');"
            "INSERT INTO Efectos (Empresa, Numero, Cartera, NumeroVto, Cuenta, ImportePdte, ImporteInicial) VALUES"
            " (2, 10, 0, 1, '43000001', 120.5050, 121), (2, 11, 1, 1, '40000001', 0.0001, NULL);"
            "INSERT INTO LDGCuentas (Empresa, Cuenta, CuentaBanco) VALUES (2, '57200001', 'ES7620770024003102575766'),"
            " (2, '43000001', NULL);"));
    }
    // A failed query, or one without rows, comes back as text in angle brackets instead of
    // stopping the test, so the comparison that follows fails and shows the database's message.
    QString scalar(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<%1>").arg(q.lastError().text());
        return q.value(0).toString();
    }
    // The company's record and what it holds of the tables the tests fill.
    QString companyState(int company)
    {
        // Gives one line that can be compared before and after an operation. A company without a
        // record yields "-", and one without rows yields "0/0" for bills and accounts and "0:" for
        // zones. A zone with a NULL description is counted but not listed, because the
        // concatenation is NULL and string_agg skips it: company 2 ends in "3:NNorte,SSur".
        return scalar(QStringLiteral("SELECT coalesce((SELECT Nombre || ' ' || NIF || ' ' || Parametros FROM Empresa "
                                     "WHERE ID = %1), '-')")
                          .arg(company))
            + u' ' + summary(QStringLiteral("Efectos"), QStringLiteral("ImportePdte"), company) + u' '
            + summary(QStringLiteral("LDGCuentas"), QStringLiteral("0"), company) + u' '
            + scalar(QStringLiteral("SELECT count(*) || ':' || coalesce(string_agg(Codigo || Descripcion, ',' ORDER "
                                    "BY Codigo), '') FROM Zonas WHERE Empresa = %1")
                         .arg(company));
    }
    static QByteArray readFile(const QString &name)
    {
        QFile f(name);
        // An unopenable file and an empty one both give an empty array, so callers that need the
        // contents must check for that.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(name);
        // A failure here leaves only this helper; the calling test goes on, though it is already
        // marked as failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Rows and the sum of an amount column of a table for a company.
    QString summary(const QString &table, const QString &amount, int company)
    {
        // Table and column are pasted into the SQL as text, so the column may also be a constant:
        // with "0" the result is just the row count, as in "2/0". NULL amounts are counted as rows
        // but add nothing, and an empty table gives "0/0" thanks to coalesce.
        return scalar(QStringLiteral("SELECT count(*) || '/' || coalesce(sum(%1), 0) FROM %2 WHERE Empresa = %3")
                          .arg(amount, table)
                          .arg(company));
    }

    QTemporaryDir m_dir;
    // Both lists grow over all runs within a test, so a test that checks a second run on its own
    // has to clear them first.
    QStringList m_warnings;
    QList<std::pair<QString, int>> m_commits;
    TCompanyRunReport report()
    {
        // The callbacks capture the fixture, so the report must not outlive it. The ask and
        // beforeRow callbacks stay unset; tests that need them add them to their copy.
        TCompanyRunReport r;
        r.warn = [this](const QString &text) { m_warnings << text; };
        r.committed = [this](const QString &table, int rows) { m_commits.append({table, rows}); };
        return r;
    }
};

TEST_F(CompanyDataTest, ExportedCompanyImportsWithTheSameRowsAndAmounts)
{
    TTALVOEmpresas().ExportCompany(2, m_dir.path(), report());
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join(u'\n').toStdString();
    const QStringList files = QDir(m_dir.path()).entryList({QStringLiteral("TALVO_*.xml")}, QDir::Files);
    EXPECT_TRUE(files.contains(QStringLiteral("TALVO_Empresa.xml")));
    EXPECT_TRUE(files.contains(QStringLiteral("TALVO_Zonas.xml")));
    // The files hold IBANs and the company's parameters: the owner's only.
    for (const QString &file : files) {
        // Needs xmllint on the path: if it cannot be started, execute returns a negative value and
        // the check fails just as for malformed XML.
        EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), m_dir.filePath(file)}), 0)
            << file.toStdString();
        EXPECT_EQ(testsupport::fileMode(m_dir.filePath(file)), 0600) << file.toStdString();
    }
    QString name;
    // The name comes from the folder alone, without naming a company number.
    ASSERT_TRUE(ReadExportedCompanyName(m_dir.path(), name));
    EXPECT_EQ(name, QStringLiteral("Origen"));

    // The folder came from company 2 and is loaded under number 3, so the rows must take the
    // destination's number.
    TTALVOEmpresas().ImportCompany(3, m_dir.path(), report());
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join(u'\n').toStdString();
    EXPECT_EQ(summary(QStringLiteral("Efectos"), QStringLiteral("ImportePdte"), 3),
        summary(QStringLiteral("Efectos"), QStringLiteral("ImportePdte"), 2));
    // One of the two bills has no initial amount. It still counts as a row, and the sum is the
    // other bill's 121.
    EXPECT_EQ(summary(QStringLiteral("Efectos"), QStringLiteral("ImporteInicial"), 3), QStringLiteral("2/121.0000"));
    EXPECT_EQ(summary(QStringLiteral("LDGCuentas"), QStringLiteral("Estatus"), 3), QStringLiteral("2/0"));
    // Replaced, not added to: the stale zone is gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(Codigo || '=' || coalesce(Descripcion, '-'), ',' ORDER BY "
                                    "Codigo) FROM Zonas WHERE Empresa = 3")),
        QStringLiteral("E=-,N=Norte,S=Sur"));
    // The record keeps its ID of 3 but takes name, tax number and parameters from the file. The
    // accounting import treats the name differently.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nombre || ' ' || NIF || ' ' || Parametros FROM Empresa WHERE ID = 3")),
        QStringLiteral("Origen B11111111 A=1"));
    // The source still has its three zones, so the import did not move them.
    EXPECT_EQ(summary(QStringLiteral("Zonas"), QStringLiteral("0"), 2), QStringLiteral("3/0"));
    // The bills came with their numbers: the next bill is numbered after them.
    EXPECT_EQ(scalar(QStringLiteral("INSERT INTO Efectos (Empresa, Cartera, NumeroVto, Cuenta) VALUES (3, 0, 1,"
                                    " '43000001') RETURNING Numero")),
        QStringLiteral("12"));
}

TEST_F(CompanyDataTest, MissingTableFileIsReportedAndTheRestLoads)
{
    TTALVOEmpresas().ExportCompany(2, m_dir.path(), {});
    // Only a table's file is removed. The company's own file stays, since without that one the
    // import is refused, as the next test shows.
    ASSERT_TRUE(QFile::remove(ExportFileOf(m_dir.path(), QStringLiteral("Zonas"))));
    TTALVOEmpresas().ImportCompany(3, m_dir.path(), report());
    // One warning means that the absent file is the only thing reported; the bills checked below
    // were loaded in the same run.
    ASSERT_EQ(m_warnings.size(), 1);
    EXPECT_TRUE(m_warnings.first().startsWith(QStringLiteral("Problema al Importar la Tabla Zonas: ")));
    EXPECT_EQ(summary(QStringLiteral("Efectos"), QStringLiteral("ImportePdte"), 3), QStringLiteral("2/120.5051"));
}

TEST_F(CompanyDataTest, ImportWithoutCompanyFileDeletesNothing)
{
    TTALVOEmpresas().ExportCompany(2, m_dir.path(), {});
    ASSERT_TRUE(QFile::remove(ExportFileOf(m_dir.path(), QStringLiteral("Empresa"))));
    // The refusal is an EStop here, not a MessageError with a text to compare.
    EXPECT_THROW(TTALVOEmpresas().ImportCompany(3, m_dir.path(), {}), EStop);
    // The one zone is the one seeded for company 3, so the refusal came before the deletion of the
    // old rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Zonas WHERE Empresa = 3")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nombre FROM Empresa WHERE ID = 3")), QStringLiteral("Destino"));
}

// One transaction for the whole import: a row that fails late undoes the
// deletion and every table loaded before it.
TEST_F(CompanyDataTest, ImportIsOneTransactionThatAFailingRowUndoes)
{
    // The table is made large enough that loading it in several commits would show up as several
    // entries in the list checked below.
    s_db->exec(QStringLiteral("DELETE FROM Zonas; INSERT INTO Zonas (Empresa, Codigo, Descripcion) SELECT 2, 'Z' || "
                              "g, 'Zona ' || g FROM generate_series(1, 4500) g"));
    TTALVOEmpresas().ExportCompany(2, m_dir.path(), {});
    TTALVOEmpresas().ImportCompany(3, m_dir.path(), report());
    QList<int> zoneCommits;
    for (const auto &[table, rows] : std::as_const(m_commits)) {
        if (table == QLatin1String("Zonas"))
            zoneCommits << rows;
    }
    // A single entry with all 4500 rows: the callback reports the table's total, not parts of it.
    EXPECT_EQ(zoneCommits, (QList<int> {4500}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Zonas WHERE Empresa = 3")), QStringLiteral("4500"));

    // The first import made companies 2 and 3 alike, so a half-done second import could pass
    // unnoticed. The changed descriptions and bill 50, which the folder lacks, make any leftover
    // of it visible.
    s_db->exec(QStringLiteral("UPDATE Zonas SET Descripcion = 'Antes' WHERE Empresa = 3;"
                              "INSERT INTO Efectos (Empresa, Numero, Cartera, NumeroVto, Cuenta, ImportePdte) VALUES"
                              " (3, 50, 0, 1, '43000009', 7)"));
    const QString before = companyState(3);
    // The successful import above filled the list; without clearing it the final check for no
    // commits would fail.
    m_commits.clear();
    TCompanyRunReport failing = report();
    // The hook is called with the table and row number before a row is loaded. Throwing at row
    // 4100 of 4500 strikes when thousands of zones are already in.
    failing.beforeRow = [](const QString &table, int row) {
        if (table == QLatin1String("Zonas") && row == 4100)
            throw MessageError(QStringLiteral("fallo inyectado"));
    };
    try {
        TTALVOEmpresas().ImportCompany(3, m_dir.path(), failing);
        ADD_FAILURE() << "imported";
    } catch (const MessageError &e) {
        // The hook's own text is wrapped between the table's name and the assurance that nothing
        // was imported, so the whole message is compared.
        EXPECT_EQ(e.message(),
            QStringLiteral("Problema al Importar la Tabla Zonas: fallo inyectado\n\nNo se ha importado nada: la "
                           "empresa conserva sus datos."));
    }
    EXPECT_EQ(companyState(3), before);
    // No table is reported as committed, not even those loaded before the zones.
    EXPECT_TRUE(m_commits.isEmpty());
}

// A file that cannot be read refuses either import before anything changes:
// the company keeps its record, its bills and its other rows.
TEST_F(CompanyDataTest, UnreadableFileRefusesTheImportAndChangesNothing)
{
    // Company 3 gets three bills and an account of its own, so that deleting or replacing them
    // would change its state text.
    s_db->exec(QStringLiteral("INSERT INTO Efectos (Empresa, Numero, Cartera, NumeroVto, Cuenta, ImportePdte) VALUES"
                              " (3, 20, 0, 1, '43000002', 1), (3, 21, 0, 1, '43000002', 2), (3, 22, 0, 1, '43000002',"
                              " 3); INSERT INTO LDGCuentas (Empresa, Cuenta) VALUES (3, '43000002')"));
    TTALVOEmpresas().ExportCompany(2, m_dir.path(), {});
    const QString before = companyState(3);
    enum class Import { WholeCompany, Accounting };
    enum class Damage { CutInHalf, Removed };
    struct Case {
        const char *name;
        Import import;
        const char *table;
        Damage damage;
        const char *says;
    };
    // Both imports are tried with a damaged bills file, and each also with its company file, cut
    // for one and absent for the other. A cut file is expected to be named in the message with
    // "Fichero de datos", an absent one with "No existe el fichero".
    const Case cases[] = {
        {"whole company, bills cut in half", Import::WholeCompany, "Efectos", Damage::CutInHalf,
            "TALVO_Efectos.xml: Fichero de datos"},
        {"whole company, company file cut in half", Import::WholeCompany, "Empresa", Damage::CutInHalf,
            "TALVO_Empresa.xml: Fichero de datos"},
        {"accounting, bills cut in half", Import::Accounting, "Efectos", Damage::CutInHalf,
            "TALVO_Efectos.xml: Fichero de datos"},
        {"accounting, no company file", Import::Accounting, "Empresa", Damage::Removed, "No existe el fichero"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = ExportFileOf(m_dir.path(), QString::fromLatin1(c.table));
        // The intact bytes are kept so the file can be put back after the case; an empty read
        // would make the damage meaningless, hence the check.
        const QByteArray whole = readFile(file);
        ASSERT_FALSE(whole.isEmpty());
        if (c.damage == Damage::Removed)
            ASSERT_TRUE(QFile::remove(file));
        else
            writeFile(file, whole.left(whole.size() / 2));
        try {
            if (c.import == Import::WholeCompany)
                TTALVOEmpresas().ImportCompany(3, m_dir.path(), report());
            else
                TLDGEmpresas().ImportCompany(3, m_dir.path(), report());
            ADD_FAILURE() << "imported";
        } catch (const MessageError &e) {
            // The start names the folder, the middle the file or its problem, and the end promises
            // that the data are kept. They are checked apart because the text between them is not
            // fixed here.
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("No se pueden leer estos ficheros de la carpeta %1:\n").arg(m_dir.path())))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.says))) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith(QLatin1String("No se ha importado nada: la empresa conserva sus datos.")));
        }
        // The state was taken once before the loop, so a change made by any earlier case would
        // show here too.
        EXPECT_EQ(companyState(3), before);
        // Restoring the file leaves the next case with only its own damage.
        writeFile(file, whole);
    }
}

TEST_F(CompanyDataTest, DeletionKeepsTheCompanyWhenATableRefuses)
{
    // A row-level trigger fires only when there is a row to delete, so company 2 needs a row in
    // Movimientos for the refusal to happen.
    s_db->exec(QStringLiteral(
        "CREATE OR REPLACE FUNCTION refuse_delete() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
        "'borrado rechazado'; END $$; CREATE TRIGGER refuse_delete BEFORE DELETE ON Movimientos FOR EACH ROW "
        "EXECUTE FUNCTION refuse_delete();"
        "INSERT INTO Movimientos (Empresa, Producto, Almacen) VALUES (2, 'P1', 'Central');"));
    TEmpresaBorrar deletion;
    EXPECT_FALSE(deletion.DeleteCompany(2, report()));
    // One warning is for the table that refused and the last one says that the company remains.
    // The database's own error text must be part of the first.
    ASSERT_EQ(m_warnings.size(), 2) << m_warnings.join(u'\n').toStdString();
    EXPECT_TRUE(m_warnings.first().startsWith(QStringLiteral("ERROR Borrando datos en Tabla: Movimientos\n\n")));
    EXPECT_TRUE(m_warnings.first().contains(QLatin1String("borrado rechazado")));
    EXPECT_EQ(m_warnings.last(), CompanyNotDeletedText());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Empresa WHERE ID = 2")), QStringLiteral("1"));
    // The other tables were emptied all the same.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Efectos WHERE Empresa = 2")), QStringLiteral("0"));

    // The row behind the refusal is still there, so the second attempt has something left to
    // delete.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Movimientos WHERE Empresa = 2")), QStringLiteral("1"));
    s_db->exec(QStringLiteral("DROP TRIGGER refuse_delete ON Movimientos"));
    m_warnings.clear();
    // The same object is used again. Once the trigger is gone it finishes, although most tables
    // were already emptied by the first attempt.
    EXPECT_TRUE(deletion.DeleteCompany(2, report()));
    EXPECT_TRUE(m_warnings.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Empresa WHERE ID = 2")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM LDGCuentas WHERE Empresa = 2")), QStringLiteral("0"));
    // The zone of company 3 shows that the deletion is limited to the company asked for.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Zonas WHERE Empresa = 3")), QStringLiteral("1"));
}

TEST_F(CompanyDataTest, AccountingCopyAndFolderRoundTrip)
{
    // Source and destination must differ; copying a company onto itself is stopped.
    EXPECT_THROW(TLDGEmpresas().CopyCompany(2, 2, QStringLiteral("X"), {}), EStop);
    // Company 4 does not exist yet, so the copy creates its record, with the name given here and
    // the tax number and parameters of the source.
    TLDGEmpresas().CopyCompany(2, 4, QStringLiteral("Nueva"), {});
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nombre || ' ' || NIF || ' ' || Parametros FROM Empresa WHERE ID = 4")),
        QStringLiteral("Nueva B11111111 A=1"));
    EXPECT_EQ(summary(QStringLiteral("Efectos"), QStringLiteral("ImportePdte"), 4), QStringLiteral("2/120.5051"));
    EXPECT_EQ(summary(QStringLiteral("LDGCuentas"), QStringLiteral("0"), 4), QStringLiteral("2/0"));
    // Zones are no accounting data.
    EXPECT_EQ(summary(QStringLiteral("Zonas"), QStringLiteral("0"), 4), QStringLiteral("0/0"));

    TLDGEmpresas().ExportCompany(2, m_dir.path(), {});
    // This time the destination already exists and has rows of its own.
    TLDGEmpresas().ImportCompany(3, m_dir.path(), report());
    EXPECT_TRUE(m_warnings.isEmpty()) << m_warnings.join(u'\n').toStdString();
    EXPECT_EQ(summary(QStringLiteral("Efectos"), QStringLiteral("ImportePdte"), 3), QStringLiteral("2/120.5051"));
    // An existing company keeps its own name and takes only the tax number from the folder, while
    // the whole-company import would have made it "Origen".
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nombre || ' ' || NIF FROM Empresa WHERE ID = 3")),
        QStringLiteral("Destino B11111111"));
}

// Budgets go with the accounting: the folder round trip gives the same rows
// under the new number, both ways.
TEST_F(CompanyDataTest, AccountingFolderCarriesTheBudgets)
{
    // The fixture does not empty the budget table, so the test does. Company 3 starts with a
    // budget of 99 that the folder lacks and that must be gone after the import.
    s_db->exec(QStringLiteral("DELETE FROM LDGCuentasPresupuesto; INSERT INTO LDGCuentasPresupuesto (Empresa, "
                              "Ejercicio, Cuenta, Centro, Mes, Debe, Haber) VALUES (2, 2024, '43000001', '', 1, 10, 0),"
                              " (2, 2024, '43000001', 'C1', 2, 0, 5.5), (3, 2024, '57200001', '', 3, 99, 0)"));
    TLDGEmpresas().ExportCompany(2, m_dir.path(), {});
    EXPECT_TRUE(TLDGEmpresas().ImportCompany(3, m_dir.path(), report()));
    const QString rows = QStringLiteral("SELECT Ejercicio, Cuenta, Centro, Mes, Debe, Haber FROM LDGCuentasPresupuesto "
                                        "WHERE Empresa = %1");
    // EXCEPT lists only what the first side has beyond the second, so one direction would miss
    // surplus rows in the other. With both counts at 0 the sets match. Empresa is left out of the
    // columns because it must differ.
    for (const auto &[from, to] : {std::pair {2, 3}, std::pair {3, 2}})
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM (") + rows.arg(from) + QStringLiteral(" EXCEPT ")
                      + rows.arg(to) + QStringLiteral(") d")),
            QStringLiteral("0"));
}

// A folder without some tables' files asks first, naming them; No leaves
// the company untouched, Yes imports the others and leaves those empty.
TEST_F(CompanyDataTest, AccountingImportAsksBeforeTablesWithoutAFileGoEmpty)
{
    // Bill 20 gives company 3 something to lose, so No and Yes lead to different results.
    s_db->exec(QStringLiteral("INSERT INTO Efectos (Empresa, Numero, Cartera, NumeroVto, Cuenta, ImportePdte) VALUES"
                              " (3, 20, 0, 1, '43000002', 1)"));
    TLDGEmpresas().ExportCompany(2, m_dir.path(), {});
    ASSERT_TRUE(QFile::remove(ExportFileOf(m_dir.path(), QStringLiteral("Efectos"))));
    const QString before = companyState(3);
    // No has to come first: it must leave the state taken above unchanged, and Yes then alters it
    // for good.
    for (const int answer : {0, 1}) {
        SCOPED_TRACE(answer);
        QStringList asked;
        TCompanyRunReport r = report();
        // The callback stores the question's text and returns the loop's answer, 0 for No and 1
        // for Yes. The import's result follows that answer.
        r.ask = [&asked, answer](const TfwRuleNote &note) {
            asked << note.Text;
            EXPECT_EQ(note.DefaultAnswer, 2);
            return answer;
        };
        EXPECT_EQ(TLDGEmpresas().ImportCompany(3, m_dir.path(), r), answer == 1);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first(), MissingImportFilesText(m_dir.path(), {QStringLiteral("Efectos")}));
        if (answer == 0) {
            EXPECT_EQ(companyState(3), before);
        } else {
            // Bill 20 is gone and no file replaces it, hence "0/0", while the two accounts come
            // from their file.
            EXPECT_EQ(summary(QStringLiteral("Efectos"), QStringLiteral("ImportePdte"), 3), QStringLiteral("0/0"));
            EXPECT_EQ(summary(QStringLiteral("LDGCuentas"), QStringLiteral("0"), 3), QStringLiteral("2/0"));
        }
    }
    // Without anyone to answer, the question is answered No.
    EXPECT_FALSE(TLDGEmpresas().ImportCompany(2, m_dir.path(), {}));
    // Company 2 was the destination this time; had the import gone ahead, its bills would have
    // been emptied, as the folder has no file for them.
    EXPECT_EQ(summary(QStringLiteral("Efectos"), QStringLiteral("ImportePdte"), 2), QStringLiteral("2/120.5051"));
}

// A copy failing at a table leaves the destination as it was: its rows, its
// record and the tables copied before the failure.
TEST_F(CompanyDataTest, AccountingCopyFailingAtATableChangesNothing)
{
    const QString before = companyState(3);
    TCompanyRunReport failing = report();
    // The hook ignores the row number and fails at the first row of the bills. Names are compared
    // without regard to case, so the failure does not depend on how the copy spells the table.
    failing.beforeRow = [](const QString &table, int) {
        if (table.compare(QLatin1String("Efectos"), Qt::CaseInsensitive) == 0)
            throw MessageError(QStringLiteral("fallo inyectado"));
    };
    EXPECT_ANY_THROW(TLDGEmpresas().CopyCompany(2, 3, QStringLiteral("Destino"), failing));
    EXPECT_EQ(companyState(3), before);
    // The second copy goes to a number without a company, so the new record must be undone as
    // well.
    EXPECT_ANY_THROW(TLDGEmpresas().CopyCompany(2, 5, QStringLiteral("Nueva"), failing));
    // The dash means no record, followed by no bills, no accounts and no zones.
    EXPECT_EQ(companyState(5), QStringLiteral("- 0/0 0/0 0:"));
    QString name;
    TLDGEmpresas().ExportCompany(2, m_dir.path(), {});
    // The folder was exported from company 2, yet it is found when asking for company 3, and the
    // name returned is the exporter's.
    EXPECT_TRUE(TLDGEmpresas().FindCompanyInFolder(3, m_dir.path(), name));
    EXPECT_EQ(name, QStringLiteral("Origen"));
    EXPECT_FALSE(TLDGEmpresas().FindCompanyInFolder(3, m_dir.path() + QStringLiteral("/nada"), name));
}

// A company's rows in the schema an area keeps its tables in go with the
// company, as those of the program's own schema do.
class CompanyOwnSchemaTest : public test::DataDatabaseTest<CompanyOwnSchemaTest> {
protected:
    static void SetUpTestSuite()
    {
        // The schema is added before the database is opened. The test needs travia.Guides to
        // exist, since it inserts there by its full name.
        sql::AddSearchSchema(QStringLiteral("travia"));
        OpenDatabase(QStringLiteral("company_own_schema"));
    }
    QString count(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        // As in the other fixture, a failing query returns the database's message in place of the
        // count, so the comparison shows the cause.
        return q.exec(sql) && q.next() ? q.value(0).toString() : q.lastError().text();
    }
};

TEST_F(CompanyOwnSchemaTest, DeletionEmptiesTheAreaSchemaToo)
{
    // The guide of company 1 is the control row: it must survive when that of company 2 is
    // deleted.
    s_db->exec(QStringLiteral("DELETE FROM Empresa WHERE ID > 1;"
                              "INSERT INTO Empresa (ID, Nombre, NIF, Parametros) VALUES (2, 'Se va', 'B11111111', '');"
                              "INSERT INTO travia.Guides (Empresa, Name) VALUES (1, 'Queda'), (2, 'Borrada');"));
    QStringList warnings;
    TCompanyRunReport report;
    report.warn = [&warnings](const QString &text) { warnings << text; };
    // The temporary object does the whole deletion in one call, and any warnings gathered are
    // printed if it fails.
    EXPECT_TRUE(TEmpresaBorrar().DeleteCompany(2, report)) << warnings.join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM travia.Guides WHERE Empresa = 2")), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM travia.Guides WHERE Empresa = 1")), QStringLiteral("1"));
}

} // namespace
