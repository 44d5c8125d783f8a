// The import of the previous accounting edition's export file: a fixture
// written by ldg6_fixture.py, what it leaves in each table, the order and
// kind checks, the whole import undone by a bad line, a second run and a
// user numbering entries in the imported year meanwhile.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <thread>

#include "accounting/AccountingServices.h"
#include "accounting/dmLDG.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "interchange/kvLDG6IE.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/MessageError.h"
#include "tax/kvLDGClonarIntracomunitario.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/LedgerBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/treasury/LockWait.h"

namespace talvo {
namespace {

using testsupport::QueryRows;

// Runs the importer on small files made on the spot and compares what it leaves in the tables,
// read back as rows of text. SetUp puts the database into one known state; a test then gets a file
// from fixture() or write(), hands it to import() and checks with rows() or everything(). The
// import works on m_conn, while preparation and checks go through s_db, so a check does not depend
// on the state of the importer's connection. The tests of the suite share one database, so the
// exact numbers they expect hold only because SetUp clears the tables first.
class LDG6ImportTest : public test::DataConnectionTest<LDG6ImportTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("ldg6_import"));
        // The copy of an intra-community invoice into the issued book is made through this
        // service. The expected rows of book 1 and its counter count on it being installed.
        InstallIntraCommunityCloner();
    }
    static void TearDownTestSuite()
    {
        // The service slot outlives this suite, so it is emptied for the suites that run after it
        // in the same process. This static method hides the base one, which therefore has to be
        // called by hand.
        AccountingServices::Replace(&TAccountingServices::intraCommunityCloner, nullptr, "test");
        test::DataConnectionTest<LDG6ImportTest>::TearDownTestSuite();
    }
    void SetUp() override
    {
        test::DataConnectionTest<LDG6ImportTest>::SetUp();
        setFormatSettings(FormatSettings::spanish());
        ASSERT_TRUE(m_dir.isValid());
        // Rows that belong to others go first: VAT lines before invoices, entry lines before
        // entries, shares before cost centres, and accounts and years last. Empresa is not
        // emptied, as writeCompany sets company 1 anew.
        s_db->exec(QStringLiteral(
            "DELETE FROM Efectos; DELETE FROM LDGFacturasIVA; DELETE FROM LDGFacturasCab; DELETE FROM "
            "LDGAsientosLin; DELETE FROM LDGAsientosCab; DELETE FROM LDGCentrosIndirectosReparto; DELETE FROM "
            "LDGCentros; DELETE FROM LDGInmovilizado; DELETE FROM Bancos; DELETE FROM TiposEfecto; DELETE FROM "
            "LDGCuentas; DELETE FROM LDGEjercicios"));
        test::writeCompany(*s_db, {});
        test::writeSmallChart(*s_db);
        // The counter at 5 fixes the numbers the tests expect: the five entries of the fixture
        // become 6 to 10.
        test::writeFiscalYear(*s_db, {.company = 1, .year = 2024, .entryCounter = 5});
    }
    // The fixture file with the generator's options.
    QString fixture(const QStringList &options = {}) const
    {
        // The options are part of the name, so files made with different options in one test stay
        // apart: none gives "ldg6-.txt", "--bad-line-40" gives "ldg6---bad-line-40.txt".
        const QString file = m_dir.filePath(QStringLiteral("ldg6-%1.txt").arg(options.join(QString())));
        QProcess generator;
        // Needs python3 on the path and TALVO_SOURCE_DIR in the environment. The script gets the
        // output file first and the options after it.
        generator.start(QStringLiteral("python3"),
            QStringList {qEnvironmentVariable("TALVO_SOURCE_DIR")
                    + QStringLiteral("/tests/interchange/data/"
                                     "ldg6_fixture.py"),
                file}
                + options);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        // After a failure the path is still returned, and the import that follows fails as well.
        EXPECT_TRUE(generator.waitForFinished(120000));
        EXPECT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
        return file;
    }
    // Writes the bytes as they are, with no change of encoding or line ends. Each call replaces
    // the same file, and the local QFile closes it on return, so the text is on disk before the
    // importer opens it.
    QString write(const QByteArray &bytes) const
    {
        const QString file = m_dir.filePath(QStringLiteral("hecho.txt"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }
    // Gives one string per row, the columns joined by "|". The lists are compared in order, so a
    // query that can return several rows needs its ORDER BY.
    QStringList rows(const QString &sql) const { return QueryRows(s_db->connection(), sql); }
    // Everything an import may write, as text.
    QStringList everything() const
    {
        QStringList all;
        // Accounts, years and the company are compared by content, since an import can change rows
        // that already exist there. For the other tables, which SetUp clears, a count is enough to
        // show that something was added.
        for (const char *sql :
            {"SELECT Cuenta, Titulo, NombreComercial, NIF, CuentaBanco FROM LDGCuentas ORDER BY Cuenta",
                "SELECT Ejercicio, ContadorAsientos, ContadorFrasVenta, ContadorFrasCompra FROM LDGEjercicios "
                "ORDER BY Ejercicio",
                "SELECT count(*) FROM LDGAsientosCab", "SELECT count(*) FROM LDGAsientosLin",
                "SELECT count(*) FROM LDGFacturasCab", "SELECT count(*) FROM LDGFacturasIVA",
                "SELECT count(*) FROM Efectos", "SELECT count(*) FROM LDGCentros",
                "SELECT count(*) FROM LDGCentrosIndirectosReparto", "SELECT count(*) FROM LDGInmovilizado",
                "SELECT count(*) FROM Bancos", "SELECT count(*) FROM TiposEfecto",
                "SELECT NIF, Parametros FROM Empresa WHERE ID = 1"})
            all << rows(QString::fromLatin1(sql));
        return all;
    }
    // Imports, the warnings shown kept in `told`; the error's text, empty
    // when none.
    QString import(const QString &file, QStringList *told = nullptr, const TLDG6Progress &progress = {})
    {
        // Each call makes its own engine, so a second import in the same test can know of the
        // first only through the database.
        TkvLDG6IE engine(nullptr, m_conn.get(), SessionContext());
        engine.Progress = progress;
        // Takes the place of the user: each note is answered at once with 1, so the import does
        // not stop for an answer. The text is kept only when the caller passed a list.
        engine.Ask = [told](const TfwRuleNote &note) {
            if (told)
                *told << note.Text;
            return 1;
        };
        // Both kinds of exception become text, so a test can compare the outcome with one
        // EXPECT_EQ. An empty string means that Import returned normally.
        try {
            engine.Import(file);
        } catch (const MessageError &e) {
            return e.message();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
    // Google Test builds a new fixture object for each test, so each test has its own folder,
    // removed with its files at the end.
    QTemporaryDir m_dir;
};

TEST_F(LDG6ImportTest, TheFileFillsEveryTable)
{
    QStringList told;
    QStringList phases;
    int steps = 0;
    ASSERT_EQ(
        import(fixture(), &told,
            {.begin = [&phases](const QString &phase, int lines) { phases << phase + u':' + QString::number(lines); },
                .step = [&steps](int, const QString &) { ++steps; },
                .end = {}}),
        QString());
    // A good file must raise no note at all; the list is printed on failure to show which one came
    // up.
    EXPECT_TRUE(told.isEmpty()) << told.join(u'\n').toStdString();
    // The file is read twice from start to end, main tables first, so that the entries, invoices
    // and bills of the second phase find their accounts. Both phases announce the same 42 lines.
    EXPECT_EQ(phases,
        QStringList({QStringLiteral("Fase 1 de 2 - Importando Tablas Principales:42"),
            QStringLiteral("Fase 2 de 2: Importar Asientos, Facturas y Cartera:42")}));
    // One step per line and phase: 2 x 42 = 84.
    EXPECT_EQ(steps, 84);

    // Group accounts keep their titles; sub-accounts take the file's, the
    // DOS "Ñ" read; a new one has its long title and tax id.
    EXPECT_EQ(rows(QStringLiteral("SELECT Cuenta, Titulo, COALESCE(NombreComercial, ''), COALESCE(NIF, ''), "
                                  "COALESCE(TipoNIF::text, ''), COALESCE(CuentaBanco, '') FROM LDGCuentas WHERE "
                                  "Cuenta IN ('430', '4000', '43000001', '40000002') ORDER BY Cuenta")),
        QStringList({QStringLiteral("4000|Cuenta 4000||||"),
            QStringLiteral("40000002|PROVEEDOR NUEVO CON UN TITULO LARGO||FR12345678901|2|"),
            QStringLiteral("430|Cuenta 430||||"),
            QStringLiteral("43000001|CLIENTE ESPAÑA|COMERCIAL ESPAÑA|B11111111||21000418450200051331")}));

    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descripcion, Tipo FROM LDGCentros ORDER BY Codigo")),
        QStringList({QStringLiteral("001|TALLER|0"), QStringLiteral("002|OFICINA|0"), QStringLiteral("003|TIENDA|0"),
            QStringLiteral("900|GENERALES|1")}));
    // The indirect centre 900 is shared out between two direct ones, 60 + 40 = 100 per cent; 002
    // has no share and so no row.
    EXPECT_EQ(rows(QStringLiteral("SELECT CentroIndirecto, CentroDirecto, PorcentajeReparto::int FROM "
                                  "LDGCentrosIndirectosReparto ORDER BY CentroDirecto")),
        QStringList({QStringLiteral("900|001|60"), QStringLiteral("900|003|40")}));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Codigo, Descripcion FROM TiposEfecto")), QStringList {QStringLiteral("01|RECIBO")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Nombre, CuentaContable, CCC FROM Bancos")),
        QStringList {QStringLiteral("01|BANCO UNO|57200001|21000418450200051331")});

    // Bought on 1 January the years count whole, on any other day one less.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Nombre, Anyos, Metodo, MetodoImporte::numeric(10,2)::text, "
                                  "LibreNumerico1::numeric(10,2)::text, ValorCompra::numeric(10,2)::text, "
                                  "to_char(FechaCompra, 'YYYY-MM-DD'), NumeroSerie, Ubicacion, "
                                  "COALESCE(CentroInmovilizado, ''), CentroAcumulado FROM LDGInmovilizado ORDER BY "
                                  "Codigo")),
        QStringList({QStringLiteral("1|NAVE|10|0|1200.00|10.00|12000.00|2020-01-01|SN-0001|PLANTA BAJA||001"),
            QStringLiteral("100002|FURGONETA|4|0|1200.00|10.00|12000.00|2020-03-15|MATRICULA 1234-ÑBC|GARAJE||001")}));

    // Entries take the year's next numbers; the opening entry is marked.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Tipo, Mes, to_char(Fecha, 'DD/MM'), COALESCE(Comentario, '') "
                                  "FROM LDGAsientosCab WHERE Ejercicio = 2024 ORDER BY Numero")),
        QStringList({QStringLiteral("6|0|0|01/01|ASIENTO DE APERTURA"), QStringLiteral("7|1|3|15/03|"),
            QStringLiteral("8|1|3|20/03|"), QStringLiteral("9|1|6|30/06|"), QStringLiteral("10|1|6|30/06|")}));
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT Numero, Linea, COALESCE(Cuenta, ''), COALESCE(CuentaError, ''), Signo, "
                  "Importe::numeric(10,2)::text, Concepto, COALESCE(Documento, ''), COALESCE(Centro, ''), "
                  "COALESCE(to_char(FechaValor, 'DD/MM/YY'), ''), COALESCE(FacturaLibro::text, ''), "
                  "COALESCE(FacturaNumero::text, '') FROM LDGAsientosLin WHERE Numero IN (7, 8) ORDER BY Numero, "
                  "Linea")),
        QStringList({QStringLiteral("7|10000|43000001||D|121.00|FACTURA DE VENTA NUMERO UNO|F-1||||"),
            QStringLiteral("7|20000|47700001||H|21.00|IVA FACTURA|F-1||15/03/24|2|1"),
            QStringLiteral("8|10000|40000002||H|242.00|COMPRA INTRACOMUNITARIA|R-7|002|||"),
            QStringLiteral("8|20000||99999999|D|242.00|CUENTA QUE NO EXISTE|R-7||||")}));

    // The issued invoice without a number took the book's next; the
    // received one kept its number and raised the counter; the
    // intra-community one was copied into the issued book.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Libro, Numero, Tipo, Cuenta, Asiento, COALESCE(Documento, ''), "
                            "COALESCE(OtrosImpuestos, 0)::numeric(10,2)::text, COALESCE(NumeroVinculado::text, '') "
                            "FROM LDGFacturasCab ORDER BY Libro, Numero")),
        QStringList({QStringLiteral("0|7|2|40000002|8|FAC-7|0.00|2"), QStringLiteral("1|1|0|43000001|7|FAC-X|-5.00|"),
            QStringLiteral("1|2|2|40000002|8|FAC-7|0.00|7")}));
    // Each rate has its own line with its own base: 50.00 at 21 % gives 10.50 and 50.00 at 10 %
    // gives 5.00.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Libro, Numero, Lin, Base::numeric(10,2)::text, PorcIVA::numeric(10,2)::text, "
                            "CuotaIVA::numeric(10,2)::text FROM LDGFacturasIVA WHERE Libro = 1 AND Numero = 1 ORDER "
                            "BY Lin")),
        QStringList({QStringLiteral("1|1|30000|50.00|21.00|10.50"), QStringLiteral("1|1|40000|50.00|10.00|5.00")}));
    // Each counter holds the last number used: entries 5 + 5 = 10, issued invoices 2 (the sale and
    // the copy of the intra-community one), received invoices 7, the number that came with the
    // file.
    EXPECT_EQ(rows(QStringLiteral("SELECT ContadorAsientos, ContadorFrasVenta, ContadorFrasCompra FROM "
                                  "LDGEjercicios WHERE Ejercicio = 2024")),
        QStringList {QStringLiteral("10|2|7")});

    // The two receivables add up to the sale, 60.50 + 60.50 = 121.00, and the payable equals the
    // purchase of 242.00. The name is the account's trade name, or its title where it has none, as
    // for 40000002.
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT Cartera, Documento, NumeroVto, Cuenta, Nombre, TipoEfecto, "
            "COALESCE(Situacion, 0), ImportePdte::numeric(10,2)::text, to_char(FechaVto, 'DD/MM/YY'), "
            "to_char(FechaFra, 'DD/MM/YY'), COALESCE(CCC, ''), Comentario, COALESCE(Banco, '') FROM Efectos ORDER BY "
            "Cartera, NumeroVto")),
        QStringList({QStringLiteral("0|F-1|1|43000001|COMERCIAL ESPAÑA|01|0|60.50|15/04/24|15/03/24|"
                                    "21000418450200051331|PRIMER PLAZO ESPAÑA|01"),
            QStringLiteral("0|F-1|2|43000001|COMERCIAL ESPAÑA|96|1|60.50|15/05/24|15/03/24|"
                           "21000418450200051331|SEGUNDO PLAZO|01"),
            QStringLiteral("1|R-7|1|40000002|PROVEEDOR NUEVO CON UN TITULO LARGO|97|2|242.00|20/04/24|20/03/24||"
                           "PAGO PROVEEDOR|")}));

    EXPECT_EQ(rows(QStringLiteral("SELECT NIF FROM Empresa WHERE ID = 1")), QStringList {QStringLiteral("B12345674")});
    // The parameters are one text of Name=value pairs. Each is looked for by itself, so their
    // order and any others in the text do not matter.
    const QString parameters = rows(QStringLiteral("SELECT Parametros FROM Empresa WHERE ID = 1")).value(0);
    for (const char *expected : {"NombreFiscal=Empresa Importada, S.L.", "DomicilioFiscal=Calle Mayor 1",
             "CPostal=08001", "Poblacion=Barcelona", "Telefono=934000000", "ContableNivelesPC=6",
             "ContableAnaliticaActivada=1", "ContableSoportadoPorcIVA=21", "ContableSoportadoPorcRE=05",
             "ContableRepercutidoPorcIVA=10", "ContableRepercutidoPorcRE=01"})
        EXPECT_TRUE(parameters.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(LDG6ImportTest, FilesOfAnotherKindOrOutOfOrderChangeNothing)
{
    const QStringList before = everything();
    // The shortest opening record these cases need. With it in front, a case gets past the check
    // of the file's kind and fails at the record it is about.
    const QByteArray company = QByteArray("IP") + QByteArray(40, ' ') + "EMPRESA\r\n";
    // The cases also place good records before the bad one, so there is something to undo: account
    // 70000009 comes before the stray entry line, and an entry header before the stray VAT line,
    // which shows that an entry alone does not count as an invoice.
    const struct {
        const char *name;
        QByteArray text;
        QString error;
    } cases[] = {
        {"no company record first", "IC43000001  OTRO TITULO\r\n" + company,
            QStringLiteral("El contenido del fihcero es desconocido")},
        {"an empty file", "", QStringLiteral("El contenido del fihcero es desconocido")},
        {"an entry line before any entry", company + "IC70000009  NUEVA\r\nLA43000001\r\n",
            QStringLiteral("No es posible importar una linea sin primero crear la cabecera")},
        {"a VAT line before any invoice", company + "CA150324\r\nLR000001000+2100\r\n",
            QStringLiteral("No es posible importar una linea sin primero crear la cabecera factura")},
        {"an effect before its document", company + "LE150424000001000+01\r\n",
            QStringLiteral("No es posible importar una linea sin primero crear la cabecera del Efecto")},
    };
    // One snapshot serves all cases, because each must leave the tables as it found them.
    // SCOPED_TRACE adds the name of the case to a failure.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(import(write(c.text)), c.error);
        EXPECT_EQ(everything(), before);
    }
}

// An impossible date at line 40, or an invoice of a VAT period already
// declared (line 24), undoes the accounts, entries, invoices, bills and
// counters written before it, and the line is named.
TEST_F(LDG6ImportTest, ABadLineLeavesEverythingAsBefore)
{
    // The options spoil the file itself; the parameters leave the file good and make the company
    // refuse it. In the second case the VAT is declared up to 31 March 2024, so an invoice of 15
    // March falls in the closed period.
    const struct {
        const char *name;
        QStringList options;
        QStringList parameters;
        QString error;
        int line;
    } cases[] = {
        {"an impossible date", {QStringLiteral("--bad-line-40")}, {},
            QStringLiteral("La fecha del asiento (\"310224\") no es válida"), 40},
        {"a declared VAT period", {}, {QStringLiteral("LiquidacionIVAHastaFecha=31-03-2024")},
            QStringLiteral("PERIODO CERRADO PARA CONTABILIZACIÓN FACTURAS"), 24},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The company is written before the snapshot, since everything() includes its Parametros.
        // It also replaces the parameters of the case before.
        test::writeCompany(*s_db, {.parameters = c.parameters});
        const QStringList before = everything();
        QStringList told;
        const QString error = import(fixture(c.options), &told);
        // Only the start is compared, so the message may go on after it.
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
        // The line number comes as a note through Ask, apart from the exception, and must be the
        // only note.
        EXPECT_EQ(told, QStringList {QStringLiteral("Error procesando línea: ") + QString::number(c.line)});
        EXPECT_EQ(everything(), before);
        // The tables alone would not show a transaction left open, which would keep its locks and
        // carry over into the next case on the same connection.
        EXPECT_FALSE(m_conn->InTransaction());
    }
}

// A second import skips the receivables already there, with a warning
// each, and numbers its entries after the first run's.
TEST_F(LDG6ImportTest, ASecondImportSkipsTheReceivablesAndNumbersOn)
{
    // With this option the received invoice takes its number from the counter, 1 and then 2,
    // instead of bringing the same number in both runs.
    const QString file = fixture({QStringLiteral("--no-file-numbers")});
    ASSERT_EQ(import(file), QString());
    QStringList told;
    ASSERT_EQ(import(file, &told), QString());
    // A receivable is recognised by account, document and instalment number, the three parts of
    // the message.
    EXPECT_EQ(told,
        QStringList({QStringLiteral("El Efecto ya Existe: 43000001 - F-1 - 1"),
            QStringLiteral("El Efecto ya Existe: 43000001 - F-1 - 2")}));
    // Only receivables are skipped: book 0 stays at 2, while the payable is added by each run and
    // makes 2 in book 1.
    EXPECT_EQ(rows(QStringLiteral("SELECT Cartera, count(*) FROM Efectos GROUP BY Cartera ORDER BY Cartera")),
        QStringList({QStringLiteral("0|2"), QStringLiteral("1|2")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT string_agg(Numero::text, ',' ORDER BY Numero) FROM LDGAsientosCab")),
        QStringList {QStringLiteral("6,7,8,9,10,11,12,13,14,15")});
    // Each run adds two issued invoices, the sale and the copy of the intra-community one: 1 and
    // 2, then 3 and 4.
    EXPECT_EQ(rows(QStringLiteral("SELECT Libro, string_agg(Numero::text, ',' ORDER BY Numero) FROM LDGFacturasCab "
                                  "GROUP BY Libro ORDER BY Libro")),
        QStringList({QStringLiteral("0|1,2"), QStringLiteral("1|1,2,3,4")}));
}

// A user writing an entry of the imported year while the import runs waits
// for it and then gets the number after the import's last.
TEST_F(LDG6ImportTest, AnEntryNumberedMeanwhileWaitsAndFollowsTheImport)
{
    // The session's values and context are taken on the test's own thread and copied into the
    // other, which opens its own connection with them.
    const TfwSessionValues values = Session().Snapshot();
    const TfwContext context = SessionContext();
    // The thread holds its own share of the results, so they last as long as either side needs
    // them.
    auto number = std::make_shared<std::atomic<int>>(0);
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto error = std::make_shared<QString>();
    std::unique_ptr<std::thread> user;
    int phases = 0;
    TLDG6Progress progress;
    progress.begin = [&phases](const QString &, int) { ++phases; };
    // Once the import has numbered its first entries of 2024.
    progress.step = [&](int line, const QString &) {
        if (phases != 2 || line != 25 || user)
            return;
        user = std::make_unique<std::thread>([values, context, number, done, error] {
            // An exception leaving a thread function would end the whole process, so it is turned
            // into text for the test to compare after the join.
            try {
                TfwConnection connection(values);
                connection.Open();
                std::unique_ptr<TdcLDGEjercicios> years(
                    TfwDataComponent::Create<TdcLDGEjercicios>(nullptr, QString(), &connection, context));
                // The year is loaded while the import is still uncommitted, so the counter seen
                // here is 5. Getting 11 later shows that NextEntryNumber takes the counter as it
                // stands after the wait; from the loaded value it would give 6.
                years->SelectByPK(2024);
                TfwTransaction transaction(connection);
                *number = years->NextEntryNumber();
                transaction.Commit();
            } catch (const std::exception &e) {
                *error = QString::fromUtf8(e.what());
            }
            *done = true;
        });
        // The import stands still inside this callback, its transaction open, until the other
        // connection is seen waiting for a lock. The query goes through s_db, as m_conn is busy
        // with the import.
        test::waitForLockWaiter(
            [this] { return rows(QString::fromLatin1(test::kLockWaitersQuery)).value(0).toInt(); }, *done);
        // done is set after an error too, so false means that the thread is still held up. EXPECT
        // lets the import go on and end, which is what releases the thread.
        EXPECT_FALSE(*done) << "the other user did not wait";
    };
    const QString result = import(fixture(), nullptr, progress);
    ASSERT_TRUE(user);
    // Joined before the result is asserted: an ASSERT that left the test with the thread still
    // joinable would end the process. After the join, error can be read without a lock.
    user->join();
    ASSERT_EQ(result, QString());
    EXPECT_EQ(*error, QString());
    EXPECT_EQ(number->load(), 11);
    // The user only took number 11 and wrote no entry with it, so the last entry is still the
    // import's 10.
    EXPECT_EQ(rows(QStringLiteral("SELECT max(Numero) FROM LDGAsientosCab")), QStringList {QStringLiteral("10")});
}

} // namespace
} // namespace talvo
