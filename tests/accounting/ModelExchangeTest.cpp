// The model-entry exchange file: written and read back, its header check,
// replacement of a model by number.
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "accounting/kvLDGCuentasIE.h"
#include "accounting/kvLDGModelosAsientoIE.h"
#include "accounting/kvParserModelos.h"
#include "framework/data/fwContext.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

// Checks the exchange file of model entries by writing files, importing them and comparing the two
// model tables before and after. The tables are flattened into one string by models(), so a single
// comparison covers headers, lines and their order. Each test starts with both tables empty and a
// directory of its own. The file is tab-separated text with a header line, then [CAB] records for
// models, each followed by the [LIN] records of its lines. The last tests import the models the
// program ships and post them to see that they balance.
class ModelExchangeTest : public test::LedgerTest<ModelExchangeTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_model_exchange")); }
    void SetUp() override
    {
        test::LedgerTest<ModelExchangeTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM LDGModelosAsientoLin"));
        s_db->exec(QStringLiteral("DELETE FROM LDGModelosAsientoCab"));
        // A fatal failure in SetUp keeps the test body from running, so no test works with a
        // directory that could not be made.
        ASSERT_TRUE(m_dir.isValid());
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // The file is opened without text mode, so line ends and Windows-1252 bytes reach the disk as
    // given. It is closed when the function returns, before an import reads it.
    void writeFile(const char *name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, which then fails the checks on its contents.
    QByteArray readFile(const char *name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every model and line as text, in number order.
    static QString models()
    {
        // A header gets -1 as its line number and so sorts before its lines. COALESCE is needed
        // because joining text to NULL gives NULL, and string_agg would silently drop the whole
        // row; as a result NULL and empty text look the same here. A model 5 with only the
        // description Vieja gives "5;Vieja;;".
        return value(
            QStringLiteral(
                "SELECT string_agg(x, '|' ORDER BY c, l) FROM ("
                "SELECT Codigo AS c, -1 AS l, Codigo || ';' || Descripcion || ';' || COALESCE(Grupo, '') || ';' || "
                "COALESCE(Comentario, '') AS x FROM LDGModelosAsientoCab UNION ALL "
                "SELECT Codigo, Linea, Linea || ';' || COALESCE(Descripcion, '') || ';' || COALESCE(Cuenta, '') || ';' "
                "|| "
                "COALESCE(Signo::text, '') || ';' || COALESCE(Importe, '') || ';' || COALESCE(LibroFras::text, '') || "
                "';' || COALESCE(TipoIVA::text, '') || ';' || COALESCE(Condicion::text, '') || ';' || "
                "COALESCE(Cartera::text, '') FROM LDGModelosAsientoLin) t"))
            .toString();
    }
    // The fixture is built anew for each test, so file names can repeat between tests; the
    // directory is removed with it.
    QTemporaryDir m_dir;
};

TEST_F(ModelExchangeTest, ExportThenImportGivesTheSameModels)
{
    // Model 3 has every text filled in, while model 1 has a NULL group and comment, so the round
    // trip covers both.
    s_db->exec(QStringLiteral("INSERT INTO LDGModelosAsientoCab (Codigo, Descripcion, Grupo, Comentario) VALUES "
                              "(3, 'Compra nacional', 'Compras', 'Con IVA'), (1, 'Venta', NULL, NULL)"));
    s_db->exec(QStringLiteral(
        "INSERT INTO LDGModelosAsientoLin (Codigo, Linea, Descripcion, Cuenta, Signo, Importe, LibroFras, TipoIVA, "
        "Cartera, Condicion) VALUES "
        "(3, 10000, 'Proveedor', '400', 2, 'FraTotal', 1, 2, 1, 0),"
        "(3, 20000, 'Gasto', '600', 1, 'FraTotalBases', 0, 0, 0, 1),"
        "(3, 30000, 'IVA', '472', 1, 'FraTotalCuotas', 0, 0, 2, 0),"
        "(1, 10000, 'Cliente', '430', 1, '', 2, 1, 2, 1)"));
    const QString before = models();
    TkvLDGModelosAsientoIE engine(nullptr, m_conn.get(), SessionContext());
    engine.Export(path("m.txt"));
    const QByteArray bytes = readFile("m.txt");
    EXPECT_TRUE(bytes.startsWith("[LDG ASIENTOS MODELO]\t1.0\r\n"));
    // Condicion comes before Cartera in a line record.
    EXPECT_TRUE(bytes.contains("[LIN]\t10000\tProveedor\t400\t2\tFraTotal\t1\t2\t0\t1\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("[CAB]\t3\tCompra nacional\tCompras\tCon IVA\r\n"));

    // With the headers gone, the models compared below have to come from the file.
    s_db->exec(QStringLiteral("DELETE FROM LDGModelosAsientoCab"));
    engine.Import(path("m.txt"));
    EXPECT_EQ(models(), before);
}

TEST_F(ModelExchangeTest, ImportedNumberReplacesItsModel)
{
    s_db->exec(QStringLiteral("INSERT INTO LDGModelosAsientoCab (Codigo, Descripcion) VALUES (5, 'Vieja'), "
                              "(6, 'Otra')"));
    s_db->exec(QStringLiteral("INSERT INTO LDGModelosAsientoLin (Codigo, Linea, Cuenta, Signo, Importe) VALUES "
                              "(5, 10000, '570', 1, 'AstCuadre'), (5, 20000, '430', 2, ''), (6, 10000, '1', 1, '')"));
    // A lower-case header, Windows-1252 text.
    writeFile("n.txt",
        QByteArray("[ldg asientos modelo]\t1.0\r\n[CAB]\t5\tN\xf3mina\tPersonal\t\r\n"
                   "[lin]\t10000\tSueldo\t640\t1\tFraTotal\t0\t0\t0\t0\r\nbasura\r\n"));
    TkvLDGModelosAsientoIE engine(nullptr, m_conn.get(), SessionContext());
    engine.Import(path("n.txt"));
    EXPECT_EQ(models(),
        QStringLiteral("5;Nómina;Personal;|10000;Sueldo;640;1;FraTotal;0;0;0;0|6;Otra;;|"
                       "10000;;1;1;;0;0;0;0"));
}

TEST_F(ModelExchangeTest, OtherFilesAreRefusedBeforeAnyChange)
{
    s_db->exec(QStringLiteral("INSERT INTO LDGModelosAsientoCab (Codigo, Descripcion) VALUES (5, 'Vieja')"));
    TkvLDGModelosAsientoIE engine(nullptr, m_conn.get(), SessionContext());
    // One header lacks its last letter and the other names a different kind of file. Both are
    // followed by a record for model 5, so an import that went on regardless would turn Vieja into
    // X.
    for (const char *first : {"[LDG ASIENTOS MODEL]\r\n[CAB]\t5\tX\r\n", "[LDG CUENTAS]\t1.0\r\n[CAB]\t5\tX\r\n"}) {
        writeFile("x.txt", QByteArray(first));
        EXPECT_EQ(test::RaisedText([&] { engine.Import(path("x.txt")); }),
            QStringLiteral("El contenido del fichero %1 es desconocido").arg(path("x.txt")));
    }
    EXPECT_EQ(models(), QStringLiteral("5;Vieja;;"));
}

TEST_F(ModelExchangeTest, AFileWithARepeatedOrBadLineChangesNothing)
{
    s_db->exec(QStringLiteral("INSERT INTO LDGModelosAsientoCab (Codigo, Descripcion) VALUES (3, 'Compra'), "
                              "(6, 'Otra')"));
    // Model 3 has three lines here and at most one in the files below, so an import that is only
    // partly undone shows up in models().
    s_db->exec(QStringLiteral("INSERT INTO LDGModelosAsientoLin (Codigo, Linea, Cuenta, Signo, Importe) VALUES "
                              "(3, 10000, '400', 2, 'FraTotal'), (3, 20000, '600', 1, 'FraTotalBases'), "
                              "(3, 30000, '472', 1, 'FraTotalCuotas'), (6, 10000, '1', 1, '')"));
    const QString before = models();
    const QByteArray head = "[LDG ASIENTOS MODELO]\t1.0\r\n";
    const QByteArray model3 = "[CAB]\t3\tCompra\t\t\r\n";
    const QByteArray line = "[LIN]\t10000\tProveedor\t400\t2\tFraTotal\t0\t0\t0\t0\r\n";
    // Cases with a reason are refused for what the file says, and the reason gives the file line
    // and the field or number at fault. The number 40000 is well formed but above 32767, the
    // highest model code, and gets the same message as letters do.
    const struct {
        const char *name;
        QByteArray text;
        QString reason; // empty: the database's refusal, rolled back
    } cases[] = {
        {"a repeated line", head + model3 + line + line,
            QStringLiteral("Línea 4: la línea 10000 del modelo 3 ya está en la línea 3")},
        {"a repeated model", head + model3 + line + "[CAB]\t6\tOtra\r\n" + model3,
            QStringLiteral("Línea 5: el modelo 3 ya está en la línea 2")},
        {"a line before any model", head + line + model3,
            QStringLiteral("Línea 2: la línea de asiento no sigue a ningún modelo")},
        {"a model number of letters", head + "[CAB]\ttres\tCompra\r\n",
            QStringLiteral("Línea 2: el campo Código (\"tres\") no es un número entero válido")},
        {"a model number beyond its column", head + "[CAB]\t40000\tCompra\r\n",
            QStringLiteral("Línea 2: el campo Código (\"40000\") no es un número entero válido")},
        {"a line without its number", head + model3 + "[LIN]\t\tProveedor\t400\t2\r\n",
            QStringLiteral("Línea 3: el campo Línea (\"\") no es un número entero válido")},
        {"a sign of letters", head + model3 + "[LIN]\t10000\tProveedor\t400\tD\tFraTotal\r\n",
            QStringLiteral("Línea 3: el campo Signo (\"D\") no es un número entero válido")},
        {"a model the table refuses, after a replaced model", head + model3 + line + "[CAB]\t6\tRefusado\r\n",
            QString()},
    };
    // The constraint lets the existing rows stand and makes the database refuse model 6 in the
    // last case. By then model 3 has been read as a valid replacement, so only undoing the whole
    // import keeps its three lines.
    s_db->exec(QStringLiteral(
        "ALTER TABLE LDGModelosAsientoCab ADD CONSTRAINT prueba_refusado CHECK (Descripcion <> 'Refusado')"));
    TkvLDGModelosAsientoIE engine(nullptr, m_conn.get(), SessionContext());
    // All cases are compared with the same snapshot and share one engine, so a refused import must
    // also leave the engine able to take the next file.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("m.txt", c.text);
        const QString raised = test::RaisedText([&] { engine.Import(path("m.txt")); });
        // The database words its own refusal, so here it is enough that something was raised.
        if (c.reason.isEmpty())
            EXPECT_FALSE(raised.isEmpty());
        else
            EXPECT_EQ(raised,
                QStringLiteral("No se ha importado el fichero ") + path("m.txt") + QStringLiteral(". ") + c.reason);
        EXPECT_EQ(models(), before);
    }
    // The database outlives the test, so the constraint has to be dropped. The loop uses EXPECT
    // and not ASSERT, so a failed case still reaches this line.
    s_db->exec(QStringLiteral("ALTER TABLE LDGModelosAsientoCab DROP CONSTRAINT prueba_refusado"));
    // A description longer than its column is read cut to it.
    writeFile("m.txt", head + "[CAB]\t6\t" + QByteArray(61, 'x') + "\r\n");
    // The 61 letters come back as 60. Since models() must end with this header, the check also
    // shows that the old line of model 6 is gone.
    engine.Import(path("m.txt"));
    EXPECT_TRUE(models().endsWith(QStringLiteral("|6;") + QString(60, u'x') + QStringLiteral(";;")))
        << models().toStdString();
}

// The model entries the program ships: each line posts to an account (or
// an account prefix) of the shipped model chart, a first line with a VAT
// book says its VAT kind and bills side, every formula is one the parser
// reads, and applied to an invoice of base 100, VAT 21 and withholding 15
// (or to 100 typed, 10 for each amount asked) every model balances.
TEST_F(ModelExchangeTest, TheShippedModelsPostToTheModelChartAndBalance)
{
    // Accounts of the shipped chart, read straight from its file without importing it. The account
    // is the second column of a [CTA] record.
    QSet<QString> chart;
    {
        QFile file(TkvLDGCuentasIE::GetDefaultFileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QStringDecoder ansi("windows-1252");
        for (const QString &line : QString(ansi(file.readAll())).split(QStringLiteral("\r\n")))
            if (line.startsWith(QStringLiteral("[CTA]\t")))
                chart.insert(line.split(u'\t').value(1).trimmed());
    }
    TkvLDGModelosAsientoIE engine(nullptr, m_conn.get(), SessionContext());
    // SetUp left the tables empty, so every model read below comes from the shipped file.
    engine.ImportDefault();

    // Filled by position from the query below, so the order of the members must follow that of its
    // columns after Codigo.
    struct TLine {
        QString cuenta;
        int signo;
        QString importe;
        int libro, tipoIVA, condicion, cartera;
    };
    QMap<int, QList<TLine>> byModel;
    QSqlQuery q(s_db->connection());
    // The order by Linea matters: the first line is treated apart, and later formulas may depend
    // on the totals of the lines before them.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Codigo, Cuenta, Signo, coalesce(Importe, ''), LibroFras, TipoIVA, "
                                      "Condicion, Cartera FROM LDGModelosAsientoLin ORDER BY Codigo, Linea")));
    while (q.next())
        byModel[q.value(0).toInt()] << TLine {q.value(1).toString().trimmed(), q.value(2).toInt(),
            q.value(3).toString().trimmed(), q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt(),
            q.value(7).toInt()};
    // Without a minimum, an import that brought nothing would pass, as the loop below would have
    // no model to check.
    EXPECT_GE(byModel.size(), 5);
    // A header without lines does not appear in byModel, so equal counts mean that each model has
    // at least one line.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM LDGModelosAsientoCab")).toInt(), byModel.size())
        << "every model has lines";

    for (auto it = byModel.cbegin(); it != byModel.cend(); ++it) {
        SCOPED_TRACE(it.key());
        const QList<TLine> &lines = it.value();
        for (const TLine &l : lines) {
            EXPECT_TRUE(chart.contains(l.cuenta)) << l.cuenta.toStdString();
            EXPECT_TRUE(l.signo == 1 || l.signo == 2);
        }
        const TLine &first = lines.first();
        if (first.libro > 0) {
            EXPECT_TRUE(first.tipoIVA > 0 && first.cartera > 0);
        }
        TModeloParser parser;
        parser.ShowErrors = false;
        // Base 100 plus VAT 21 less withholding 15 makes 106, the amount the first line gets when
        // it has a VAT book.
        parser.Factura.Base = Currency::parse(QStringLiteral("100"));
        parser.Factura.Cuota = Currency::parse(QStringLiteral("21"));
        parser.Factura.IRPFImporte = Currency::parse(QStringLiteral("15"));
        Currency debit;
        Currency credit;
        const auto post = [&](int signo, const Currency &amount) { (signo == 1 ? debit : credit) += amount; };
        // The first line's formula is not evaluated: its amount is the invoice total or, without a
        // VAT book, the 100 typed. For a purchase, 106 to the supplier and 15 withheld on the
        // credit side meet 100 and 21 on the debit side, 121 each.
        post(first.signo, Currency::parse(first.libro > 0 ? QStringLiteral("106") : QStringLiteral("100")));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const TLine &l = lines[i];
            // The running totals are handed over before each evaluation, because a formula that
            // balances the entry needs the sums so far.
            parser.AstDebe = debit;
            parser.AstHaber = credit;
            parser.Signo = l.signo == 1 ? QStringLiteral("D") : QStringLiteral("H");
            // A line without a formula is one whose amount is asked for; 10 stands in for the
            // answer.
            parser.ParseString = l.importe.isEmpty() ? QStringLiteral("10") : l.importe;
            // This ends the test at the first formula that cannot be read, as ParseValue would
            // then be no amount to post.
            ASSERT_TRUE(parser.Evaluate()) << l.importe.toStdString() << ": " << parser.ErrorText.toStdString();
            const Currency amount = Currency::fromDouble(double(parser.ParseValue));
            // A line with Condicion 1 is left out when its amount is zero, which leaves both
            // totals as they were.
            if (l.condicion != 1 || amount != Currency())
                post(l.signo, amount);
        }
        EXPECT_EQ(debit, credit);
    }
}

TEST_F(ModelExchangeTest, TabsInsideTextsDoNotShiftTheColumns)
{
    // The E prefix makes the database store a real tab. Written to the file as it is, it would
    // split the description, and the model would come back as "2;Dos;partes;G"; a blank in its
    // place keeps the columns.
    s_db->exec(QStringLiteral("INSERT INTO LDGModelosAsientoCab (Codigo, Descripcion, Grupo) VALUES "
                              "(2, E'Dos\\tpartes', 'G')"));
    TkvLDGModelosAsientoIE engine(nullptr, m_conn.get(), SessionContext());
    engine.Export(path("t.txt"));
    s_db->exec(QStringLiteral("DELETE FROM LDGModelosAsientoCab"));
    engine.Import(path("t.txt"));
    EXPECT_EQ(models(), QStringLiteral("2;Dos partes;G;"));
}

} // namespace
} // namespace talvo
