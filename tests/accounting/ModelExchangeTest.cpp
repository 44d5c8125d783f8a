// The model-entry exchange file: written and read back, its header check,
// replacement of a model by number.
#include <QFile>
#include <QTemporaryDir>

#include "accounting/kvLDGModelosAsientoIE.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

class ModelExchangeTest : public test::LedgerTest<ModelExchangeTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_model_exchange")); }
    void SetUp() override
    {
        test::LedgerTest<ModelExchangeTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM LDGModelosAsientoLin"));
        s_db->exec(QStringLiteral("DELETE FROM LDGModelosAsientoCab"));
        ASSERT_TRUE(m_dir.isValid());
    }
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    void writeFile(const char *name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const char *name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every model and line as text, in number order.
    static QString models()
    {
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
    QTemporaryDir m_dir;
};

TEST_F(ModelExchangeTest, ExportThenImportGivesTheSameModels)
{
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
    TkvLDGModelosAsientoIE engine(nullptr, m_conn.get());
    engine.Export(path("m.txt"));
    const QByteArray bytes = readFile("m.txt");
    EXPECT_TRUE(bytes.startsWith("[LDG ASIENTOS MODELO]\t1.0\r\n"));
    // Condicion comes before Cartera in a line record.
    EXPECT_TRUE(bytes.contains("[LIN]\t10000\tProveedor\t400\t2\tFraTotal\t1\t2\t0\t1\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("[CAB]\t3\tCompra nacional\tCompras\tCon IVA\r\n"));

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
    TkvLDGModelosAsientoIE engine(nullptr, m_conn.get());
    engine.Import(path("n.txt"));
    EXPECT_EQ(models(),
        QStringLiteral("5;Nómina;Personal;|10000;Sueldo;640;1;FraTotal;0;0;0;0|6;Otra;;|"
                       "10000;;1;1;;0;0;0;0"));
}

TEST_F(ModelExchangeTest, OtherFilesAreRefusedBeforeAnyChange)
{
    s_db->exec(QStringLiteral("INSERT INTO LDGModelosAsientoCab (Codigo, Descripcion) VALUES (5, 'Vieja')"));
    TkvLDGModelosAsientoIE engine(nullptr, m_conn.get());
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
    s_db->exec(QStringLiteral("INSERT INTO LDGModelosAsientoLin (Codigo, Linea, Cuenta, Signo, Importe) VALUES "
                              "(3, 10000, '400', 2, 'FraTotal'), (3, 20000, '600', 1, 'FraTotalBases'), "
                              "(3, 30000, '472', 1, 'FraTotalCuotas'), (6, 10000, '1', 1, '')"));
    const QString before = models();
    const QByteArray head = "[LDG ASIENTOS MODELO]\t1.0\r\n";
    const QByteArray model3 = "[CAB]\t3\tCompra\t\t\r\n";
    const QByteArray line = "[LIN]\t10000\tProveedor\t400\t2\tFraTotal\t0\t0\t0\t0\r\n";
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
    s_db->exec(QStringLiteral(
        "ALTER TABLE LDGModelosAsientoCab ADD CONSTRAINT prueba_refusado CHECK (Descripcion <> 'Refusado')"));
    TkvLDGModelosAsientoIE engine(nullptr, m_conn.get());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("m.txt", c.text);
        const QString raised = test::RaisedText([&] { engine.Import(path("m.txt")); });
        if (c.reason.isEmpty())
            EXPECT_FALSE(raised.isEmpty());
        else
            EXPECT_EQ(raised,
                QStringLiteral("No se ha importado el fichero ") + path("m.txt") + QStringLiteral(". ") + c.reason);
        EXPECT_EQ(models(), before);
    }
    s_db->exec(QStringLiteral("ALTER TABLE LDGModelosAsientoCab DROP CONSTRAINT prueba_refusado"));
    // A description longer than its column is read cut to it.
    writeFile("m.txt", head + "[CAB]\t6\t" + QByteArray(61, 'x') + "\r\n");
    engine.Import(path("m.txt"));
    EXPECT_TRUE(models().endsWith(QStringLiteral("|6;") + QString(60, u'x') + QStringLiteral(";;")))
        << models().toStdString();
}

TEST_F(ModelExchangeTest, TabsInsideTextsDoNotShiftTheColumns)
{
    s_db->exec(QStringLiteral("INSERT INTO LDGModelosAsientoCab (Codigo, Descripcion, Grupo) VALUES "
                              "(2, E'Dos\\tpartes', 'G')"));
    TkvLDGModelosAsientoIE engine(nullptr, m_conn.get());
    engine.Export(path("t.txt"));
    s_db->exec(QStringLiteral("DELETE FROM LDGModelosAsientoCab"));
    engine.Import(path("t.txt"));
    EXPECT_EQ(models(), QStringLiteral("2;Dos partes;G;"));
}

} // namespace
} // namespace talvo
