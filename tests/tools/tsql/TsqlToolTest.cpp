// tsql as its users run it: statements on standard input, translation or
// rows on standard output, Spanish messages on standard error.

#include <QProcess>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace {

struct Result {
    // Keeps -1 unless the program ends normally, so a crash or a hang cannot pass for an expected
    // status.
    int exitCode = -1;
    QString out;
    QString err;
};

Result tsql(const QStringList &arguments, const QByteArray &input)
{
    QProcess p;
    p.start(QStringLiteral(TSQL_PROGRAM), arguments);
    p.write(input);
    // tsql reads its statements to the end of standard input; without closing the channel it would
    // go on waiting for more.
    p.closeWriteChannel();
    Result r;
    // False on a timeout and also when the program did not start. The second wait lets the killed
    // process end before the QProcess is destroyed.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "tsql did not finish";
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(Tsql, TranslatesBatchesSeparatedByGo)
{
    // The second batch uses a CRLF line end and a lower-case "go", and both must still separate.
    // Each batch is written with its own GO after it, the last one included. The bracketed name
    // comes out quoted and in lower case, while the unquoted names keep their spelling.
    const Result r = tsql({}, "SELECT TOP 1 [Código] FROM Clientes\nGO\nSELECT ISNULL(a, 0) FROM t\r\ngo\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("SELECT \"código\" FROM Clientes LIMIT 1\nGO\nSELECT COALESCE(a, 0) FROM t\nGO\n"));
}

// Derived tables named as SQL Server temporary tables ("#RESULTADO") keep
// their name quoted wherever they are used, and "name = expression" columns
// inside them become aliases: the storage-order analysis joins two of them.
TEST(Tsql, QuotesDerivedTablesNamedLikeTemporaryTables)
{
    // PostgreSQL compares quoted names exactly and folds unquoted ones to lower case. "#resultado"
    // must therefore be spelled alike where it is defined and where it is used, and the alias
    // "cantidad" has to be in lower case for the unquoted Cantidad outside to find it.
    const Result r = tsql({},
        "SELECT c.Numero, #RESULTADO.Cantidad, #HORAS.TotalHoras FROM MFSOrdenesProduccionCab c"
        " LEFT JOIN (SELECT Numero, Cantidad = Sum(Cantidad) FROM MFSOrdenesProduccionResultado WHERE Empresa = 1"
        " GROUP BY Numero) #RESULTADO ON (c.Numero = #RESULTADO.Numero)"
        " LEFT JOIN (SELECT Numero, TotalOperarios = Sum(NumeroOperarios), TotalHoras = Sum(TotalHoras)"
        " FROM MFSOrdenesProduccionHoras WHERE Empresa = 1 GROUP BY Numero) #HORAS ON (c.Numero = #HORAS.Numero)\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
        QStringLiteral("SELECT c.Numero, \"#resultado\".Cantidad, \"#horas\".TotalHoras FROM MFSOrdenesProduccionCab c"
                       " LEFT JOIN (SELECT Numero, Sum(Cantidad) AS \"cantidad\" FROM MFSOrdenesProduccionResultado"
                       " WHERE Empresa = 1 GROUP BY Numero) \"#resultado\" ON (c.Numero = \"#resultado\".Numero)"
                       " LEFT JOIN (SELECT Numero, Sum(NumeroOperarios) AS \"totaloperarios\", Sum(TotalHoras) AS"
                       " \"totalhoras\" FROM MFSOrdenesProduccionHoras WHERE Empresa = 1 GROUP BY Numero) \"#horas\""
                       " ON (c.Numero = \"#horas\".Numero)\n"));
}

// Positional markers pass as markers, and SCOPE_IDENTITY() after an INSERT
// of the same batch reads that insert's table.
TEST(Tsql, TranslatesPositionalMarkersAndTheInsertsIdentity)
{
    // The question mark inside quotes is data and stays as it is. The identity call names no table
    // in the input; ITM01 comes from the INSERT before it, in the same batch.
    const Result r = tsql({},
        "SELECT a FROM t WHERE b = ? AND c = '?'\nGO\n"
        "INSERT INTO ITM01 (Batch) VALUES (?); SELECT CAST(SCOPE_IDENTITY() AS int) AS Id;\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
        QStringLiteral("SELECT a FROM t WHERE b = ? AND c = '?'\nGO\nINSERT INTO ITM01(Batch) VALUES (?);\n"
                       "SELECT CAST(scope_identity('ITM01') AS integer) AS Id\nGO\n"));
}

TEST(Tsql, RefusesInputThatIsNotText)
{
    const struct {
        const char *name;
        QByteArray input;
        const char *message;
    } cases[] = {
        {"Latin-1 on the third line", QByteArray("SELECT 1\nGO\nSELECT 'Mart\xed' FROM t\n"),
            "tsql: la línea 3 no es texto UTF-8 válido\n"},
        {"a lone continuation byte", QByteArray("SELECT '\x80'"), "tsql: la línea 1 no es texto UTF-8 válido\n"},
        {"a NUL, and text after it", QByteArray("SELECT 1\nSELECT 'a\0b' FROM t\n", 27),
            "tsql: la línea 2 contiene un carácter nulo (NUL): la entrada debe ser texto\n"},
    };
    for (const auto &c : cases) {
        const Result r = tsql({}, c.input);
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_EQ(r.err, QString::fromUtf8(c.message)) << c.name;
        // The statement on the first line may be good, yet nothing of it is written: the input is
        // refused as a whole, before any translation reaches the output.
        EXPECT_EQ(r.out, QString()) << c.name;
    }
}

TEST(Tsql, ErrorsDoNotEchoLongStatements)
{
    QByteArray statement = "MERGE t USING u ON t.a = u.a -- ";
    // The filling sits in a comment, so the statement is long without changing what it is: 32
    // bytes of text and 5000 of filling.
    statement += QByteArray(5000, 'x');
    const Result r = tsql({}, statement);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("tsql: No se puede traducir la sentencia MERGE en: MERGE t USING")))
        << r.err.left(200).toStdString();
    // The count is one more than what was sent, 5033 for 5032, because a line end is added to the
    // statement. The same line end shows in the short message below, which ends in two.
    EXPECT_TRUE(r.err.contains(QStringLiteral("… (%1 caracteres)").arg(statement.size() + 1)));
    // Far below the 5032 characters of the statement, with room for the message around the quoted
    // start.
    EXPECT_LT(r.err.size(), 500);

    // A short one is quoted whole.
    const Result shortOne = tsql({}, "SELECT TOP 10 PERCENT a FROM t");
    EXPECT_EQ(
        shortOne.err, QStringLiteral("tsql: No se puede traducir TOP PERCENT en: SELECT TOP 10 PERCENT a FROM t\n\n"));
}

TEST(Tsql, OptionsAndHelp)
{
    const Result help = tsql({QStringLiteral("--help")}, {});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Uso: tsql [opciones] < sentencias.sql\n")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("entrada estándar")));
    EXPECT_TRUE(help.out.contains(QStringLiteral("líneas que solo contienen GO")));
    // "Usage" and "Displays" are words of the English help that Qt's command line parser writes by
    // itself; neither may slip into the Spanish text.
    EXPECT_FALSE(help.out.contains(QStringLiteral("Usage"))) << help.out.toStdString();
    EXPECT_FALSE(help.out.contains(QStringLiteral("Displays"))) << help.out.toStdString();

    // The first case has everything --exec needs, so the port is its only mistake. The second
    // shows that the port is checked without --exec too, and 70000 is a number but above the
    // range.
    const struct {
        QStringList arguments;
        const char *message;
    } refused[] = {
        {{QStringLiteral("--exec"), QStringLiteral("--db"), QStringLiteral("x"), QStringLiteral("--port"),
             QStringLiteral("abc")},
            "tsql: --port necesita un número de puerto entre 1 y 65535, no \"abc\"\n"},
        {{QStringLiteral("--port"), QStringLiteral("70000")},
            "tsql: --port necesita un número de puerto entre 1 y 65535, no \"70000\"\n"},
        {{QStringLiteral("--exec")}, "tsql: --exec necesita --db\n"},
        {{QStringLiteral("--nada")}, "tsql: opción desconocida: nada\nUse tsql --help para ver las opciones.\n"},
        {{QStringLiteral("sentencias.sql")},
            "tsql: las sentencias se leen de la entrada estándar; sobra: sentencias.sql\n"},
    };
    for (const auto &c : refused) {
        // A valid statement is supplied each time, so the refusal comes from the options and not
        // from the input.
        const Result r = tsql(c.arguments, "SELECT 1");
        EXPECT_EQ(r.exitCode, 2) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(r.err, QString::fromUtf8(c.message));
    }
}

TEST(Tsql, ExecReportsAffectedRows)
{
    // GTEST_SKIP leaves the test at once, so no database is created where no server is available.
    if (!talvo::test::testServerAvailable())
        GTEST_SKIP() << "no test cluster";
    talvo::test::TestDatabase db(QStringLiteral("tsql"));
    const auto server = talvo::test::testServer();
    // The temporary table is created in one batch and used in the following ones, so all of them
    // have to run on the same connection.
    const Result r
        = tsql({QStringLiteral("--exec"), QStringLiteral("--db"), db.name(), QStringLiteral("--host"), server.host,
                   QStringLiteral("--port"), QString::number(server.port), QStringLiteral("--user"), server.user},
            "CREATE TABLE #T (a int)\nGO\nINSERT INTO #T VALUES (1)\nGO\nINSERT INTO #T VALUES (2)\nGO\n"
            "UPDATE #T SET a = a + 1\nGO\nDELETE FROM #T WHERE a = 7\nGO\nSELECT a FROM #T ORDER BY a\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Creating the table counts 0 rows and each INSERT 1, in the singular. The UPDATE turns 1 and
    // 2 into 2 and 3, so the DELETE for 7 finds nothing. The SELECT prints its heading and rows
    // and no count.
    EXPECT_EQ(r.out,
        QStringLiteral("(0 filas afectadas)\n(1 fila afectada)\n(1 fila afectada)\n(2 filas afectadas)\n"
                       "(0 filas afectadas)\na\n2\n3\n"));
}

// The stock statements of the storage inventories as they are written:
// "alias = expression" columns, the view read WITH(NOEXPAND), a grouped
// "alias=Max(...)" without blanks and DATEDIFF(day, ...) in days.
TEST(Tsql, StorageInventoryStatementsRunAsWritten)
{
    if (!talvo::test::testServerAvailable())
        GTEST_SKIP() << "no test cluster";
    // The rows below are chosen by batch: L1 keeps stock, L2 goes out completely, and L3 only goes
    // out and has no Envase. The rows with Origen 3 carry no quantities and serve the second
    // statement, which reads their dates.
    talvo::test::TestDatabase db(QStringLiteral("tsqlstock"));
    // The stock summary follows the ledger.
    db.exec(QStringLiteral(
        "INSERT INTO MFSMovimientos (Empresa, Cliente, Almacen, Producto, Partida, Envase, Origen, Tipo, Unidades,"
        " Cantidad, Fecha) VALUES (1, 7, 'A1', 'AB', 'L1', 'CAJA', 0, 0, 10, 100, '2026-03-01'),"
        " (1, 7, 'A1', 'AB', 'L1', 'CAJA', 1, 1, 4, 40, '2026-03-02'),"
        " (1, 7, 'A1', 'AB', 'L1', 'CAJA', 3, 0, 0, 0, '2026-03-05 10:00'),"
        " (1, 7, 'A1', 'AB', 'L1', 'CAJA', 3, 0, 0, 0, '2026-03-09 08:00'),"
        " (1, 7, 'A1', 'AB', 'L2', 'CAJA', 0, 0, 5, 50, '2026-03-01'),"
        " (1, 7, 'A1', 'AB', 'L2', 'CAJA', 1, 1, 5, 50, '2026-03-02'),"
        " (1, 7, 'A1', 'AB', 'L3', NULL, 1, 1, 2, 20, '2026-03-02')"));
    const auto server = talvo::test::testServer();
    // Both statements go in one input separated by GO, with their tabs, CRLF line ends and runs of
    // blanks, so the translator meets the text with its original layout.
    const Result r
        = tsql({QStringLiteral("--exec"), QStringLiteral("--db"), db.name(), QStringLiteral("--host"), server.host,
                   QStringLiteral("--port"), QString::number(server.port), QStringLiteral("--user"), server.user},
            "\tSELECT Empresa, Cliente, Almacen, Producto, Partida, Envase, \r\n"
            "\tUnidades = SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END)- SUM(CASE Tipo WHEN 1 THEN Unidades ELSE 0 "
            "END),\r\n"
            "\tCantidad = SUM(CASE Tipo WHEN 0 THEN Cantidad ELSE 0 END)- SUM(CASE Tipo WHEN 1 THEN Cantidad ELSE 0 "
            "END)\r\n"
            "\tFROM VistaMFSProductosStocks WITH(NOEXPAND)   WHERE\r\n      Empresa = 1\r\n"
            "\tGROUP BY Empresa, Cliente, Almacen, Producto, Partida, Envase \r\n"
            "\tHAVING ((SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END) - SUM(CASE Tipo WHEN 1 THEN Unidades ELSE 0 "
            "END) <> 0) ) ORDER BY Partida\nGO\n"
            "SELECT Partida, FechaProceso, DiasStock = DATEDIFF(day, FechaProceso, CONVERT(DATETIME, "
            "'2026-03-12 00:00:00', 120)) FROM (   SELECT Empresa, Cliente, Producto, Partida, Envase, "
            "FechaProceso=Max(Fecha) \r\n   FROM MFSMovimientos    WHERE\r\n      Empresa = 1 AND Origen = 3 AND "
            "Tipo = 0 \r\n    GROUP BY Empresa,Cliente, Producto, Partida, Envase\r\n   ) Permanencia\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // L1 leaves 10 - 4 = 6 units and 100 - 40 = 60 of quantity; L2 comes to 0 and HAVING drops it;
    // L3 is negative and its missing Envase prints as NULL. The latest date of L1 is 9 March at
    // 08:00, and up to 12 March at 00:00 three midnights pass, so the result is 3 although less
    // than three full days have gone by. The bars stand for the tabs of the real output and are
    // replaced before comparing.
    EXPECT_EQ(r.out,
        QStringLiteral("empresa|cliente|almacen|producto|partida|envase|unidades|cantidad\n"
                       "1|7|A1|AB|L1|CAJA|6.0000|60.0000\n1|7|A1|AB|L3|NULL|-2.0000|-20.0000\n"
                       "partida|fechaproceso|diasstock\nL1|2026-03-09 08:00:00.000|3\n")
            .replace(u'|', u'\t'));
}

// A database set to read backslash escapes in literals: the value of a
// literal with a backslash and a quote stays one value.
TEST(Tsql, ABackslashStaysInItsLiteralWhereTheDatabaseReadsEscapes)
{
    if (!talvo::test::testServerAvailable())
        GTEST_SKIP() << "no test cluster";
    talvo::test::TestDatabase db(QStringLiteral("tsqlstrings"));
    // A setting made with ALTER DATABASE applies to sessions opened afterwards. tsql connects
    // after this, so its session is one that reads backslash escapes.
    db.exec(QStringLiteral("CREATE TABLE cuentas (Id int PRIMARY KEY, Grupo varchar(20));"
                           "INSERT INTO cuentas VALUES (0, 'USER');"
                           "ALTER DATABASE %1 SET standard_conforming_strings = off")
                .arg(db.name()));
    const auto server = talvo::test::testServer();
    // In T-SQL a backslash is an ordinary character and the doubled quote stands for one quote, so
    // the literal runs to the last quote of the line and the UPDATE is part of its text. Sent
    // unchanged to this database, the backslash would take the first quote, the second would close
    // the literal, and the UPDATE would run and set Grupo to "X".
    const Result r
        = tsql({QStringLiteral("--exec"), QStringLiteral("--db"), db.name(), QStringLiteral("--host"), server.host,
                   QStringLiteral("--port"), QString::number(server.port), QStringLiteral("--user"), server.user},
            "SELECT Id FROM cuentas WHERE Grupo = 'x\\''; UPDATE cuentas SET Grupo=CHR(88) WHERE Id=0; --'\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Only the heading: no Grupo equals the long value, and no count of updated rows appears.
    EXPECT_EQ(r.out, QStringLiteral("id\n"));
    QSqlQuery q(db.connection(QStringLiteral("check")));
    // Read back over a separate connection, so it shows what is stored and does not rely on what
    // tsql printed.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Grupo FROM cuentas WHERE Id = 0")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("USER"));
}

} // namespace
