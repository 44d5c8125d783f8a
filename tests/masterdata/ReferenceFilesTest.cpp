// The start-up file imports of countries, postal codes and bank identifiers
// over Windows-1252 fixtures, their batches and failures, and their
// registration with the first load of a new database.
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwTxtFil.h"
#include "masterdata/ReferenceFiles.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/BaseTables.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// Runs the three importers against a real database and compares what they store, report and throw
// with fixed expectations. Each test writes its fixture with writeFile into a temporary directory,
// passes the path to an importer and reads the table back through rows or count on s_db. SetUp
// lends m_conn to the global SessionConnection and empties the three tables, so the expected lists
// and counts can be exact whatever test ran before. The failure tests also check how much of a
// file survives and that no transaction stays open on m_conn.
class ReferenceFilesTest : public test::DataConnectionTest<ReferenceFilesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_reference_files")); }
    void SetUp() override
    {
        test::DataConnectionTest<ReferenceFilesTest>::SetUp();
        SessionConnection = m_conn.get();
        s_db->exec(QStringLiteral("DELETE FROM Paises; DELETE FROM CodigosPostales; DELETE FROM BancosBIC"));
    }
    void TearDown() override
    {
        // SessionConnection is a raw pointer borrowed from m_conn, so it is cleared before the
        // base tear-down and never points at a connection the fixture has given up.
        SessionConnection = nullptr;
        test::DataConnectionTest<ReferenceFilesTest>::TearDown();
    }
    // A file of the given lines (CR LF) in the Windows code page.
    QString writeFile(const QString &name, const QStringList &lines)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte per character: "ñ" goes out as F1, not as the two bytes of UTF-8. The accented
        // names in the expected rows therefore match only if the importer decodes the same code
        // page.
        QStringEncoder ansi("windows-1252");
        // The last line gets its CR LF too, and an empty string in the list becomes a blank line
        // in the file.
        for (const QString &line : lines)
            f.write(ansi.encode(line + QStringLiteral("\r\n")));
        return path;
    }
    // Cells are joined by bars and a NULL is written as <null>, so it can't be mistaken for an
    // empty string: a row of 'AD' and NULL reads "AD|<null>".
    QStringList rows(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            out << cells.join(u'|');
        }
        return out;
    }
    // The text is pasted straight after FROM, so a caller may add a condition to the table name.
    // If the query fails, value(0) gives an empty string and the comparison fails without a crash.
    QString count(const QString &table) { return rows(QStringLiteral("SELECT count(*) FROM ") + table).value(0); }

    // Googletest builds a new fixture for each test, so every test has its own directory and file
    // names can be reused between tests.
    QTemporaryDir m_dir;
};

// The third field is the two-letter code: it fills CodigoFiscal of a new
// country and of one that has none; a code typed in the table stays.
TEST_F(ReferenceFilesTest, CountriesAreAddedOrRenamed)
{
    // Three starting states: 250 has a code of its own, which must outlive the file's FR; 300 has
    // NULL and 380 a single blank, and both count as having none, so they receive GR and IT.
    s_db->exec(QStringLiteral("INSERT INTO Paises (Codigo, Descripcion, CodigoFiscal) VALUES "
                              "('250', 'Francia vieja', 'F'), ('300', 'Grecia vieja', NULL), ('380', 'Italia', ' ')"));
    // The lines cover blanks around the fields, a fourth field to ignore, an empty line, a line
    // without a country code, which is skipped, and one without the third field, which is still
    // added.
    const QString path = writeFile(QStringLiteral("Paises.txt"),
        {QStringLiteral("724\tEspaña\tES"), QStringLiteral("  250 \t Francia  \t FR \tignored"), QString(),
            QStringLiteral("\tsin código\tXX"), QStringLiteral("531\tCuraçao"), QStringLiteral("300\tGrecia\tGR"),
            QStringLiteral("380\tItalia\tIT")});
    auto *countries = create<TdcPaises>();
    ImportCountriesFile(*countries, path);
    const QStringList expected {QStringLiteral("250|Francia|F"), QStringLiteral("300|Grecia|GR"),
        QStringLiteral("380|Italia|IT"), QStringLiteral("531|Curaçao|"), QStringLiteral("724|España|ES")};
    // coalesce makes a NULL and an empty CodigoFiscal read alike, so the row of 531 passes
    // whichever of the two is stored.
    const QString query
        = QStringLiteral("SELECT Codigo, Descripcion, coalesce(CodigoFiscal, '') FROM Paises ORDER BY Codigo");
    EXPECT_EQ(rows(query), expected);
    // A second run changes nothing and fails nowhere.
    ImportCountriesFile(*countries, path);
    EXPECT_EQ(rows(query), expected);
}

TEST_F(ReferenceFilesTest, ACountryErrorOtherThanADuplicateStopsTheImport)
{
    // The bad line stands between two good ones, so the stored rows tell a stop from a skip: with
    // a skip, ZW would be there as well.
    const QString path = writeFile(QStringLiteral("Paises.txt"),
        {QStringLiteral("AD\tAndorra"), QStringLiteral("DEMASIADO\tCódigo largo"), QStringLiteral("ZW\tZimbabue")});
    auto *countries = create<TdcPaises>();
    EXPECT_ANY_THROW(ImportCountriesFile(*countries, path));
    // What was stored before the failing line stays; nothing after it is read.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM Paises")), QStringList {QStringLiteral("AD")});
}

TEST_F(ReferenceFilesTest, PostalCodesAreReadWithTheirAccents)
{
    // The second line has only a blank as its code and is skipped. The third must lose the blanks
    // around each field, and the fourth has a fifth field that is ignored.
    const QString path = writeFile(QStringLiteral("CodigosPostales.txt"),
        {QStringLiteral("ES\t08001\tBarcelona\tBarcelona"), QStringLiteral("ES\t \tsin código\tx"),
            QStringLiteral(" ES \t 31001 \t Pamplona/Iruña \t Navarra "),
            QStringLiteral("FR\t75001\tFrançois\tParis\textra")});
    // Starts at -1 so that a total that was never reported can't pass for a reported number.
    int total = -1;
    int steps = 0;
    QStringList tasks;
    // The callbacks go by position: the total, the title of the task, then one call per step.
    ImportPostalCodesFile(
        *m_conn, path, {[&](int n) { total = n; }, [&](const QString &t) { tasks << t; }, [&] { ++steps; }});
    EXPECT_EQ(rows(QStringLiteral("SELECT Pais, Codigo, Poblacion, Estado FROM CodigosPostales ORDER BY Codigo")),
        (QStringList {QStringLiteral("ES|08001|Barcelona|Barcelona"), QStringLiteral("ES|31001|Pamplona/Iruña|Navarra"),
            QStringLiteral("FR|75001|François|Paris")}));
    // Total and steps count the lines of the file, not the rows stored: four here against three
    // rows, as the skipped line advances the progress too.
    EXPECT_EQ(total, 4);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(tasks, QStringList {QStringLiteral("Cargando Tabla de Codigos Postales")});
    EXPECT_FALSE(m_conn->InTransaction());
}

TEST_F(ReferenceFilesTest, APostalCodeDuplicateKeepsTheCommittedBatchesOnly)
{
    QStringList lines;
    // The number is padded to five digits, so the codes run from 00001 to 25000 and their text
    // order is also their numeric order. The check on max(Codigo) below relies on that.
    for (int i = 1; i <= 25000; ++i)
        lines << QStringLiteral("ES\t%1\tPoblación %1\tProvincia").arg(i, 5, 10, QLatin1Char('0'));
    lines[14999] = QStringLiteral("ES\t00001\tRepetido\tProvincia"); // line 15 000 repeats line 1
    const QString path = writeFile(QStringLiteral("CodigosPostales.txt"), lines);
    try {
        ImportPostalCodesFile(*m_conn, path);
        ADD_FAILURE() << "the duplicate went unnoticed";
    } catch (const sql::SqlError &e) {
        // 23505 is PostgreSQL's state for a unique violation; any other database error would fail
        // here.
        EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
    }
    EXPECT_EQ(count(QStringLiteral("CodigosPostales")), QStringLiteral("10000"));
    EXPECT_EQ(rows(QStringLiteral("SELECT max(Codigo) FROM CodigosPostales")), QStringList {QStringLiteral("10000")});
    EXPECT_FALSE(m_conn->InTransaction());
}

TEST_F(ReferenceFilesTest, BankIdentifiers)
{
    // 120 characters, of which 100 are expected back. The first is not ASCII, so a cut counted in
    // UTF-8 bytes would keep one character fewer and fail.
    const QString longName = QStringLiteral("Ñ") + QString(119, u'x');
    const QString path = writeFile(QStringLiteral("BIC.txt"),
        {QStringLiteral("CAIXESBBXXX\t2100\tCaixaBank"), QStringLiteral("\t9999\tsin BIC"),
            QStringLiteral(" BSCHESMMXXX \t 0049 \t") + longName,
            QStringLiteral("BCOEESMM\t3058\tCajamar Caja Rural, S.C.C. ç")});
    int steps = 0;
    QStringList tasks;
    // The first callback is left empty: an importer has to run without a listener for the total.
    ImportBankBICFile(*m_conn, path, {{}, [&](const QString &t) { tasks << t; }, [&] { ++steps; }});
    EXPECT_EQ(rows(QStringLiteral("SELECT CodigoBIC, CodigoEntidadEs, Nombre FROM BancosBIC ORDER BY CodigoBIC")),
        (QStringList {QStringLiteral("BCOEESMM|3058|Cajamar Caja Rural, S.C.C. ç"),
            QStringLiteral("BSCHESMMXXX|0049|") + longName.left(100), QStringLiteral("CAIXESBBXXX|2100|CaixaBank")}));
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(tasks, QStringList {QStringLiteral("Cargando Tabla Bancos (BIC)")});

    // One BIC already there: nothing of the file stays.
    s_db->exec(QStringLiteral("DELETE FROM BancosBIC"));
    // The third line repeats the BIC of the first with another entity and name, so the BIC alone
    // makes the duplicate. Unlike the postal codes, this import is all or nothing: the two good
    // lines before the error go as well.
    const QString duplicate = writeFile(QStringLiteral("BIC2.txt"),
        {QStringLiteral("AAAAESMMXXX\t0001\tUno"), QStringLiteral("BBBBESMMXXX\t0002\tDos"),
            QStringLiteral("AAAAESMMXXX\t0003\tOtra vez")});
    EXPECT_THROW(ImportBankBICFile(*m_conn, duplicate), sql::SqlError);
    EXPECT_EQ(count(QStringLiteral("BancosBIC")), QStringLiteral("0"));
    EXPECT_FALSE(m_conn->InTransaction());
}

TEST_F(ReferenceFilesTest, AMissingFileIsAnError)
{
    const QString missing = m_dir.filePath(QStringLiteral("no-existe.txt"));
    auto *countries = create<TdcPaises>();
    EXPECT_THROW(ImportCountriesFile(*countries, missing), EfwTextFileError);
    EXPECT_THROW(ImportPostalCodesFile(*m_conn, missing), EfwTextFileError);
    EXPECT_THROW(ImportBankBICFile(*m_conn, missing), EfwTextFileError);
    // Checked after all three failures: a file that can't be opened must not leave a transaction
    // begun on the connection.
    EXPECT_FALSE(m_conn->InTransaction());
}

TEST_F(ReferenceFilesTest, TheCountriesFileMadeFromIsoCodes)
{
    // Made by the build beside the database script when iso-codes is installed.
    const QString path
        = QFileInfo(qEnvironmentVariable("TALVO_DB_SCRIPT")).dir().filePath(QStringLiteral("LDG/Paises.txt"));
    // The file is optional, so its absence skips the test instead of failing it.
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "no countries file was made";
    auto *countries = create<TdcPaises>();
    ImportCountriesFile(*countries, path);
    EXPECT_EQ(rows(QStringLiteral("SELECT Descripcion, CodigoFiscal FROM Paises WHERE Codigo = '724'")),
        QStringList {QStringLiteral("España|ES")});
    EXPECT_EQ(count(QStringLiteral("Paises WHERE length(trim(CodigoFiscal)) <> 2")), QStringLiteral("0"));
    // A lower bound, so a country more or less in the installed list doesn't break the test.
    EXPECT_GT(count(QStringLiteral("Paises")).toInt(), 240);
}

TEST_F(ReferenceFilesTest, TheFirstLoadUsesTheImports)
{
    RegisterReferenceTableLoaders();
    // The three names are fixed: the loaders look for them in the directory passed to
    // LoadBaseTables.
    writeFile(QStringLiteral("Paises.txt"), {QStringLiteral("ES\tEspaña")});
    writeFile(QStringLiteral("BIC.txt"), {QStringLiteral("CAIXESBBXXX\t2100\tCaixaBank")});
    writeFile(QStringLiteral("CodigosPostales.txt"), {QStringLiteral("ES\t08001\tBarcelona\tBarcelona")});
    LoadBaseTables(*m_conn, TfwAsk(), {}, m_dir.path());
    EXPECT_EQ(count(QStringLiteral("Paises")), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("BancosBIC")), QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("CodigosPostales")), QStringLiteral("1"));
    // The registrations outlive the fixture, so each step gets an empty loader again; otherwise
    // later tests in the same process would still run these imports. The checks above are EXPECT,
    // not ASSERT, so a failed one doesn't skip this.
    for (BaseTableStep step : {BaseTableStep::Countries, BaseTableStep::BankBIC, BaseTableStep::PostalCodes})
        RegisterBaseTableLoader(step, {});
}

} // namespace
} // namespace talvo
