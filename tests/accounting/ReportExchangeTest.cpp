// The report-definition exchange file: its export byte for byte, the
// import of older files, the whole import undone when a line fails, the
// folder import and the first load of a new database.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "accounting/dmLDGModelos.h"
#include "accounting/kvLDGInformesIE.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwErrorLog.h"
#include "framework/data/fwTransaction.h"
#include "shell/core/BaseTables.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

// The database is opened once for the whole suite, while the rows and the temporary folder belong
// to a single test.
class ReportExchangeTest : public test::LedgerTest<ReportExchangeTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_report_exchange")); }
    void SetUp() override
    {
        test::LedgerTest<ReportExchangeTest>::SetUp();
        // Tests share the database, so each starts from empty tables. The lines go before the
        // headers, so that none is left without its definition.
        s_db->exec(QStringLiteral("DELETE FROM LDGInformesLin"));
        s_db->exec(QStringLiteral("DELETE FROM LDGInformesCab"));
        // Without the folder no path of the test would be usable; a fatal failure in SetUp keeps
        // the test body from running.
        ASSERT_TRUE(m_dir.isValid());
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        // Creates the parent folders, so a name may carry one, as in "inf/ldginfa.txt".
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        // Leaves this helper, not the test that called it. The file is opened without text
        // translation, so the bytes reach the disk as given, and it is closed when the function
        // returns, before an import reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readBytes(const QString &fileName)
    {
        QFile f(fileName);
        // A file that can't be opened gives empty bytes, the same as an empty file; a caller
        // comparing two files must first check that one of them has contents.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The balance of the golden file, written straight to the tables.
    static void insertBalance(const QString &code = QStringLiteral("BAL"))
    {
        s_db->exec(QStringLiteral("INSERT INTO LDGInformesCab (Codigo, Nombre, FechaCreado, Actualizado) VALUES "
                                  "('%1', 'Balance de situación', now(), now())")
                       .arg(code));
        s_db->exec(QStringLiteral(
            "INSERT INTO LDGInformesLin (Codigo, Linea, TextoI, FormulaI, ImprimirI, TextoD, FormulaD, ImprimirD, "
            "EstiloLetra) VALUES "
            "('%1', 3, 'Caja', 'S(57)', 3, 'Capital', 'S(10)*-1', 0, 3),"
            "('%1', 1, 'ACTIVO', 'A', 0, 'PASIVO', 'P', 1, 2),"
            "('%1', 2, 'Inmovilizado', 'S(20)+S(21)', 2, NULL, NULL, 0, 0)")
                       .arg(code));
    }
    // A definition's header name and lines as text, in line order.
    static QString report(const QString &code)
    {
        // The LEFT JOIN keeps a definition that has no lines, as its name and a bar. COALESCE is
        // needed because joining text with NULL gives NULL, and string_agg would then drop the
        // whole line; the price is that NULL and empty text look the same. Each line reads:
        // number; left text; left formula; left print code; the same three for the right; letter
        // style.
        return value(
            QStringLiteral(
                "SELECT c.Nombre || '|' || COALESCE(string_agg(l.Linea || ';' || COALESCE(l.TextoI, '') || ';' || "
                "COALESCE(l.FormulaI, '') || ';' || l.ImprimirI || ';' || COALESCE(l.TextoD, '') || ';' || "
                "COALESCE(l.FormulaD, '') || ';' || l.ImprimirD || ';' || l.EstiloLetra, '|' ORDER BY l.Linea), "
                "'') FROM LDGInformesCab c LEFT JOIN LDGInformesLin l ON l.Codigo = c.Codigo "
                "WHERE c.Codigo = '%1' GROUP BY c.Nombre")
                .arg(code))
            .toString();
    }
    static QString golden()
    {
        // Needs TALVO_SOURCE_DIR in the environment.
        return qEnvironmentVariable("TALVO_SOURCE_DIR") + QStringLiteral("/tests/accounting/golden/LDGINFBAL.TXT");
    }
    QTemporaryDir m_dir;
};

TEST_F(ReportExchangeTest, ExportWritesTheGoldenFileOverAnOldOne)
{
    insertBalance();
    // An existing file is replaced without a question (unanswered questions
    // would be answered No).
    writeFile(QStringLiteral("LDGINFBAL.TXT"), "old contents that must go\r\n");
    TkvLDGInformesIE engine(nullptr, m_conn.get(), SessionContext());
    engine.Export(QStringLiteral("BAL"), path(QStringLiteral("LDGINFBAL.TXT")));
    const QByteArray expected = readBytes(golden());
    // If the golden file isn't found both sides could be empty and equal, so its contents are
    // required first.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(readBytes(path(QStringLiteral("LDGINFBAL.TXT"))), expected);
}

TEST_F(ReportExchangeTest, ExportOfAMissingDefinitionWritesNothing)
{
    TkvLDGInformesIE engine(nullptr, m_conn.get(), SessionContext());
    // The export must raise an error, whatever its wording, and must do so without leaving an
    // empty file behind.
    EXPECT_FALSE(
        test::RaisedText([&] { engine.Export(QStringLiteral("NADA"), path(QStringLiteral("x.txt"))); }).isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("x.txt"))));
}

TEST_F(ReportExchangeTest, ExportedAndImportedUnderANewCodeRestoresTheDefinition)
{
    insertBalance();
    TkvLDGInformesIE engine(nullptr, m_conn.get(), SessionContext());
    engine.Export(QStringLiteral("BAL"), path(QStringLiteral("b.txt")));
    // The code given here wins over the one in the file, and its blanks are trimmed. With an empty
    // code, as in the golden import below, the file's own code is used.
    engine.Import(QStringLiteral(" COPIA "), path(QStringLiteral("b.txt")));
    EXPECT_EQ(report(QStringLiteral("COPIA")), report(QStringLiteral("BAL")));
    // Compared with fixed text as well: two definitions that were both missing would also be equal
    // to each other.
    EXPECT_EQ(report(QStringLiteral("COPIA")),
        QStringLiteral("Balance de situación|1;ACTIVO;A;0;PASIVO;P;1;2|2;Inmovilizado;S(20)+S(21);2;;;0;0|"
                       "3;Caja;S(57);3;Capital;S(10)*-1;0;3"));
    // The golden file loads under its own code, replacing the old lines.
    s_db->exec(QStringLiteral("INSERT INTO LDGInformesLin (Codigo, Linea, TextoI) VALUES ('BAL', 9, 'sobra')"));
    engine.Import(QString(), golden());
    EXPECT_EQ(report(QStringLiteral("BAL")), report(QStringLiteral("COPIA")));
}

// Letter codes of older files, lines renumbered in file order whenever the
// file's number changes, a formula cut at its TABs joined again, records
// of another kind passed over.
TEST_F(ReportExchangeTest, OlderFilesLoadWithTheirCodesTranslated)
{
    // Fields of a line record: LI, the file's line number, side (1 left, 2 right), text, letter
    // style, print code, formula. Two records in a row with the same number make one line. The 30
    // that returns after 40 starts a new one, and the XX record takes no number.
    writeFile(QStringLiteral("old.txt"),
        "CA\tVIEJO\t  Cuenta de resultados  \r\n"
        "LI\t10\t1\tVentas   \tG\tS\t  S(70)  \t\r\n"
        "LI\t10\t2\tCompras\tN\tN\tS(60)\t\r\n"
        "XX\t15\t1\tno es una l\xednea\r\n"
        "LI\t20\t1\tResultado\tD\t>\tS(7)\tGASTOS\t+ S(6)  \t\r\n"
        "LI\t20\t2\tOtros\tS\t<\tS(8)\t\r\n"
        "LI\t30\t1\tPie\tX\tC\t\t\r\n"
        "LI\t30\t2\tx\t0\tZ\t\t\r\n"
        "LI\t40\t3\tlado desconocido\t12\t0\tF\t\r\n"
        "LI\t30\t1\tVuelve\t1\t1\tR\t\r\n");
    TkvLDGInformesIE engine(nullptr, m_conn.get(), SessionContext());
    engine.Import(QString(), path(QStringLiteral("old.txt")));
    EXPECT_EQ(report(QStringLiteral("VIEJO")),
        QStringLiteral("Cuenta de resultados|1;Ventas;S(70);0;Compras;S(60);1;2|"
                       "2;Resultado;S(7)GASTOS+ S(6);2;Otros;S(8);3;2|3;Pie;;1;x;;0;3|4;;;0;;;0;12|"
                       "5;Vuelve;R;1;;;0;1"));
}

TEST_F(ReportExchangeTest, FilesOfAnotherKindAreRefusedBeforeAnyChange)
{
    insertBalance();
    const QString before = report(QStringLiteral("BAL"));
    TkvLDGInformesIE engine(nullptr, m_conn.get(), SessionContext());
    // The first record must be exactly "CA", in capitals, on the very first line: an empty file,
    // "ca", "CAB", another heading and a blank line before the header all fail.
    for (const char *text :
        {"", "ca\tBAL\tMinusculas\r\n", "CAB\tBAL\tOtro\r\n", "[LDG CUENTAS]\t1.0\r\n", "\r\nCA\tBAL\tSegunda\r\n"}) {
        SCOPED_TRACE(text);
        writeFile(QStringLiteral("x.txt"), QByteArray(text));
        // The bare text, without the "No se ha importado el fichero" that a failure further into
        // the file puts in front.
        EXPECT_EQ(test::RaisedText([&] { engine.Import(QString(), path(QStringLiteral("x.txt"))); }),
            QStringLiteral("El Contenido del fichero no es valido"));
        EXPECT_EQ(report(QStringLiteral("BAL")), before);
    }
}

TEST_F(ReportExchangeTest, AFailingLastLineLeavesTheOldDefinition)
{
    insertBalance();
    const QString before = report(QStringLiteral("BAL"));
    // A good header and two good lines come first, so the import is well under way when the last
    // line fails and there is something to undo.
    const QByteArray head = "CA\tBAL\tNuevo balance\r\nLI\t1\t1\tUno\t0\t0\tS(1)\t\r\nLI\t2\t1\tDos\t0\t0\tS(2)\t\r\n";
    const struct {
        const char *name;
        QByteArray last;
        QString error; // empty: the table's refusal
    } cases[] = {
        {"a line the table refuses", "LI\t3\t1\tRefusada\t0\t0\tS(3)\t\r\n", QString()},
        {"a print code that is no number", "LI\t3\t1\tTres\t0\t1x\tS(3)\t\r\n",
            QStringLiteral("Línea 4: el código de impresión \"1x\" no es un número entero válido")},
    };
    // Makes the database itself refuse one text. The table is shared by the suite, so the
    // constraint has to be dropped at the end; the loop uses EXPECT, which goes on after a failure
    // and still reaches that line.
    s_db->exec(
        QStringLiteral("ALTER TABLE LDGInformesLin ADD CONSTRAINT prueba_refusada CHECK (TextoI <> 'Refusada')"));
    TkvLDGInformesIE engine(nullptr, m_conn.get(), SessionContext());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("f.txt"), head + c.last);
        const QString raised = test::RaisedText([&] { engine.Import(QString(), path(QStringLiteral("f.txt"))); });
        if (c.error.isEmpty())
            EXPECT_FALSE(raised.isEmpty());
        else
            EXPECT_EQ(raised,
                QStringLiteral("No se ha importado el fichero ") + path(QStringLiteral("f.txt")) + QStringLiteral(". ")
                    + c.error);
        EXPECT_EQ(report(QStringLiteral("BAL")), before);
        // A failed import must also close its own transaction, or later work on this connection
        // would join it.
        EXPECT_FALSE(m_conn->InTransaction());
    }
    s_db->exec(QStringLiteral("ALTER TABLE LDGInformesLin DROP CONSTRAINT prueba_refusada"));
}

// A window that deletes a definition and imports another in its own unit
// of work keeps or undoes both together.
TEST_F(ReportExchangeTest, AnImportJoinsTheCallersTransaction)
{
    insertBalance();
    insertBalance(QStringLiteral("OTRO"));
    const QString before = report(QStringLiteral("BAL"));
    writeFile(QStringLiteral("n.txt"), "CA\tNUEVO\tNuevo\r\nLI\t1\t1\tUno\t0\t0\tS(1)\t\r\n");
    TkvLDGInformesIE engine(nullptr, m_conn.get(), SessionContext());
    auto *reports = create<TdcLDGInformesCab>();
    // Read before the loop, because the second pass deletes the definition.
    const QString other = report(QStringLiteral("OTRO"));
    // The undone pass goes first: it leaves OTRO in place for the second one to select and delete.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        {
            // The inner block matters: without Commit the transaction is undone when it goes out
            // of scope, so the results are read after the closing brace.
            TfwTransaction transaction(*m_conn);
            ASSERT_TRUE(reports->SelectByPK(QStringLiteral("OTRO")));
            reports->Delete();
            engine.Import(QString(), path(QStringLiteral("n.txt")));
            // The import must leave the caller's transaction open; ending it here would take the
            // decision to keep or undo away from the caller.
            EXPECT_TRUE(m_conn->InTransaction());
            if (keep)
                transaction.Commit();
        }
        EXPECT_EQ(report(QStringLiteral("NUEVO")),
            keep ? QStringLiteral("Nuevo|1;Uno;S(1);0;;;0;0") : QStringLiteral("<none>"));
        EXPECT_EQ(report(QStringLiteral("OTRO")), keep ? QStringLiteral("<none>") : other);
    }
    EXPECT_EQ(report(QStringLiteral("BAL")), before);
}

TEST_F(ReportExchangeTest, AFolderLoadsItsReportFilesWhateverTheirCase)
{
    // Two files match, one in each letter case. The others fail on one point each: "otro.txt" on
    // the start of the name, "LDGINFD.BAK" on the extension. LDGINFB.TXT also shows that a header
    // without lines is a valid definition.
    writeFile(QStringLiteral("inf/ldginfa.txt"), "CA\tA\tPrimero\r\nLI\t1\t1\tUno\t0\t0\t\t\r\n");
    writeFile(QStringLiteral("inf/LDGINFB.TXT"), "CA\tB\tSegundo\r\n");
    writeFile(QStringLiteral("inf/otro.txt"), "CA\tC\tNo es de informes\r\n");
    writeFile(QStringLiteral("inf/LDGINFD.BAK"), "CA\tD\tCopia\r\n");
    TkvLDGInformesIE engine(nullptr, m_conn.get(), SessionContext());
    EXPECT_TRUE(engine.ImportFolder(path(QStringLiteral("inf"))));
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(Codigo || ':' || Nombre, ',' ORDER BY Codigo) FROM "
                                   "LDGInformesCab"))
                  .toString(),
        QStringLiteral("A:Primero,B:Segundo"));
    QDir().mkpath(path(QStringLiteral("vacia")));
    // An empty folder and a missing one both return false, without raising an error.
    EXPECT_FALSE(engine.ImportFolder(path(QStringLiteral("vacia"))));
    EXPECT_FALSE(engine.ImportFolder(path(QStringLiteral("no-existe"))));
}

// A new database loads the definitions of LDG/Informes; a broken file
// warns and the creation goes on; a missing folder is only logged.
TEST_F(ReportExchangeTest, ANewDatabaseLoadsTheReportFolder)
{
    RegisterReportModelsLoader();
    QStringList told;
    // Keeps the text of each note and answers 1, so the load runs without a user.
    const TfwAsk ask = [&told](const TfwRuleNote &note) {
        told << note.Text;
        return 1;
    };
    const auto nextStepRan = std::make_shared<bool>(false);
    const BaseTableLoader previous = RegisterBaseTableLoader(
        BaseTableStep::EntryModels, [nextStepRan](TfwConnection &, const QString &) { *nextStepRan = true; });
    const QString folder = path(QStringLiteral("LDG"));
    writeFile(QStringLiteral("LDG/LDGModelosAsiento.txt"), "[LDG ASIENTOS MODELO]\t1.0\r\n");
    // The folder has to exist first, since QFile::copy doesn't create it.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("LDG/Informes"))));
    ASSERT_TRUE(QFile::copy(golden(), path(QStringLiteral("LDG/Informes/LDGINFBAL.TXT"))));
    LoadBaseTables(*m_conn, ask, {}, folder);
    // Filtered because other steps of the load may have notes of their own.
    EXPECT_TRUE(told.filter(QStringLiteral("Informes")).isEmpty()) << told.join(u'\n').toStdString();
    EXPECT_TRUE(report(QStringLiteral("BAL")).startsWith(QStringLiteral("Balance de situación|1;ACTIVO;A;0;")));

    // Joins the good file in the same folder; its first record is XX instead of CA, which the
    // import refuses.
    writeFile(QStringLiteral("LDG/Informes/ldginfz.txt"), "XX\tZ\tRoto\r\n");
    *nextStepRan = false;
    LoadBaseTables(*m_conn, ask, {}, folder);
    // Exactly one note, with the import's own text after the general one.
    EXPECT_EQ(told.filter(QStringLiteral("Informes")),
        QStringList {QStringLiteral("No ha sido posible cargar los Modelos de Informes Contables Predefinidos\r\n\r\n"
                                    "El Contenido del fichero no es valido")});
    // The flag was reset before this load, so it proves that the broken file didn't stop the steps
    // that follow.
    EXPECT_TRUE(*nextStepRan);

    told.clear();
    const QString log = path(QStringLiteral("TALVOsql.LOG"));
    // Sends the error log to the test's folder for this one load; the path is cleared before the
    // checks, so nothing later writes there.
    SetErrorLogPath(log);
    LoadBaseTables(*m_conn, ask, {}, path(QStringLiteral("sin-informes")));
    SetErrorLogPath(QString());
    EXPECT_TRUE(told.filter(QStringLiteral("Informes")).isEmpty()) << told.join(u'\n').toStdString();
    EXPECT_TRUE(QString::fromUtf8(readBytes(log)).contains(QStringLiteral("Cargando Informes Contables")));

    RegisterBaseTableLoader(BaseTableStep::EntryModels, previous);
    RegisterBaseTableLoader(BaseTableStep::ReportModels, {});
}

} // namespace
} // namespace talvo
