// The converter-library import on a database: the library called and let
// go, the brand's articles replaced by the file's lines with its prefix,
// refused lines reported and counted, the products of the prefix repriced,
// the agents' tariff rows of the listed brands and the commits of a long
// price list.

#include "products/kvTarbase.h"

#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/sql/SqlLiteral.h"
#include "products/dmTarbase.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

struct TStepFailure : std::runtime_error {
    TStepFailure()
        : std::runtime_error("fallo inyectado")
    {
    }
};

class TarbaseImportTest : public test::DataConnectionTest<TarbaseImportTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("products_tarbase_import")); }
    void SetUp() override
    {
        test::DataConnectionTest<TarbaseImportTest>::SetUp();
        test::FxMasterCompany company;
        company.id = 1;
        test::writeCompany(*s_db, company);
        m_file = m_dir.filePath(QStringLiteral("TARBASE.XLS"));
        qputenv("TALVO_TEST_TARBASE_FILE", m_file.toLocal8Bit());
        s_db->exec(QStringLiteral(
            "DELETE FROM TarbaseLin; DELETE FROM TarbaseCab; DELETE FROM Productos; DELETE FROM ProductosTarifas;"
            " DELETE FROM TiposIVA; INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21);"
            " INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, GrupoContable, TCCosteEstandard, TVMargen,"
            " TVBaseCalculo, TVTarifaVenta) VALUES"
            " (1, 'PRE-R1', 'Uno', 'GENERAL', 'MERC', 1, 0, 0, 3), (1, 'PRE-R2', 'Dos', 'GENERAL', 'MERC', 1, 0, 0, 3),"
            " (1, 'PRE-X', 'Sin articulo', 'GENERAL', 'MERC', 1, 0, 0, 3),"
            " (1, 'R1', 'Otro prefijo', 'GENERAL', 'MERC', 1, 0, 0, 3);"
            " INSERT INTO ProductosTarifas (Empresa, Producto, Tarifa, PrecioVenta, Dto) VALUES"
            " (1, 'PRE-R1', 'AGENTS', 99, 5), (1, 'PRE-X', 'AGENTS', 99, 5);"
            " INSERT INTO TarbaseLin (Marca, Referencia, Descripcion, FechaCreado, FechaModificado) VALUES"
            " ('PIAGGIO', 'PRE-OLD1', 'Vieja', now(), now()), ('PIAGGIO', 'PRE-OLD2', 'Vieja', now(), now()),"
            " ('PIAGGIO', 'PRE-OLD3', 'Vieja', now(), now()), ('PIAGGIO', 'PRE-OLD4', 'Vieja', now(), now()),"
            " ('PIAGGIO', 'PRE-OLD5', 'Vieja', now(), now()), ('OTRA', 'R1', 'De otra marca', now(), now())"));
    }
    void writeBrand(const QString &marca, const QString &modulo, const QString &prefix = QStringLiteral("PRE-"))
    {
        s_db->exec(QStringLiteral("INSERT INTO TarbaseCab (Marca, Nombre, Proveedor, Margen, SiglasCodigo, Modulo,"
                                  " FechaCreado, FechaModificado, Operador) VALUES (%1, 'Marca', 7, 50, %2, %3,"
                                  " now(), now(), 1)")
                       .arg(sql::quotedString(marca), sql::quotedString(prefix), sql::quotedString(modulo)));
    }
    TdcTarbaseCab *brand(const QString &marca)
    {
        auto *b = create<TdcTarbaseCab>(QStringLiteral("TarbaseCab"));
        b->SelectByPKOrRaise(marca);
        return b;
    }
    void run(const QString &marca, const char *mode, TTarbaseProgress progress = {})
    {
        qputenv("TALVO_TEST_TARBASE_MODE", mode);
        TTarbaseImportar importer(m_owner.get(), m_conn.get());
        importer.FileName = m_file;
        importer.Progress = std::move(progress);
        importer.Import(brand(marca));
        m_counts = {importer.ReadCount, importer.NewCount, importer.UpdatedCount};
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    QString converter() const { return QStringLiteral(TALVO_TEST_TARBASE_CONVERTER); }

    QTemporaryDir m_dir;
    QString m_file;
    std::array<int, 3> m_counts {};
};

TEST_F(TarbaseImportTest, LoadsTheFileWithThePrefixAndRepricesTheProducts)
{
    writeBrand(QStringLiteral("PIAGGIO"), converter());
    TfwScriptedMessages boxes;
    run(QStringLiteral("PIAGGIO"), "three");

    EXPECT_EQ(rows(QStringLiteral("SELECT Referencia, Descripcion, Tarifa, Dto1, PVP, SustituidaPor, Notas FROM"
                                  " TarbaseLin WHERE Marca = 'PIAGGIO' ORDER BY Referencia")),
        (QStringList {QStringLiteral("PRE-R1|Bujía|10|25.5|10||Nota uno"), QStringLiteral("PRE-R2|Filtro|20|30|20||"),
            QStringLiteral("PRE-R3|Cadena|5|10|5|R9|")}));
    // Four lines read (the repeated one too), one less than the five old rows.
    EXPECT_EQ(m_counts, (std::array<int, 3> {4, -1, 2}));
    const QStringList texts = boxes.texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.at(0).startsWith(QStringLiteral("Error en Código: R1\r\n\r\n"))) << texts.at(0).toStdString();
    EXPECT_EQ(texts.at(1),
        QStringLiteral("Importación Finalizada de PIAGGIO\r\n\r\nRegistros Leidos: 4\r\nRegistros Nuevos Tarbase: -1"
                       "\r\nRegistros Actualizados en Productos: 2"));

    // The prefix's products with an article take its cost, the brand's margin
    // and a tariff computed from the cost (base 1); the others are left alone.
    const QStringList products
        = rows(QStringLiteral("SELECT Codigo, TCCosteEstandard, TCDto1, TVMargen, TVBaseCalculo FROM"
                              " Productos ORDER BY Codigo"));
    EXPECT_EQ(products,
        (QStringList {QStringLiteral("PRE-R1|10|25.5|50|1"), QStringLiteral("PRE-R2|20|30|50|1"),
            QStringLiteral("PRE-X|1|0|0|0"), QStringLiteral("R1|1|0|0|0")}));
    // 25.5 falls between bands: the old row goes and none comes; 30 gives 20.
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, PrecioVenta, Dto FROM ProductosTarifas WHERE Tarifa = 'AGENTS'"
                                  " ORDER BY Producto")),
        (QStringList {QStringLiteral("PRE-R2|20|20"), QStringLiteral("PRE-X|99|5")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT FechaUltimaCarga IS NOT NULL FROM TarbaseCab")), QStringList {"true"});
}

TEST_F(TarbaseImportTest, BrandOutsideTheAgentsListNeverTouchesTheirRows)
{
    writeBrand(QStringLiteral("Piaggio 2"), converter());
    TfwScriptedMessages boxes;
    run(QStringLiteral("PIAGGIO 2"), "three");
    EXPECT_EQ(m_counts[2], 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, Dto FROM ProductosTarifas WHERE Tarifa = 'AGENTS' ORDER BY"
                                  " Producto")),
        (QStringList {QStringLiteral("PRE-R1|5"), QStringLiteral("PRE-X|5")}));
}

TEST_F(TarbaseImportTest, AnswerOtherThanOneOrMissingLibraryChangesNothing)
{
    writeBrand(QStringLiteral("PIAGGIO"), converter());
    writeBrand(QStringLiteral("SINLIB"), QStringLiteral("no-existe.so"));
    const QStringList before = rows(QStringLiteral("SELECT Marca, Referencia FROM TarbaseLin ORDER BY 1, 2"));
    TfwScriptedMessages boxes;
    run(QStringLiteral("PIAGGIO"), "cancel");
    EXPECT_TRUE(boxes.texts().isEmpty());
    run(QStringLiteral("SINLIB"), "three");
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().at(0),
        QStringLiteral("Error en \"LoadLibrary\": no-existe.so\r\nComprobar que el archivo: no-existe.so este en la"
                       " carpeta de talvo sql"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Marca, Referencia FROM TarbaseLin ORDER BY 1, 2")), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Productos WHERE TVBaseCalculo = 1")), QStringList {"0"});
}

TEST_F(TarbaseImportTest, BrandWithoutModuleStops)
{
    writeBrand(QStringLiteral("VACIA"), QStringLiteral("  "));
    EXPECT_THROW(run(QStringLiteral("VACIA"), "three"), EStop);
}

TEST_F(TarbaseImportTest, LongListCommitsInBlocksAndAFailureKeepsTheCommittedOnes)
{
    writeBrand(QStringLiteral("GRANDE"), converter(), QString());
    TfwScriptedMessages boxes;
    run(QStringLiteral("GRANDE"), "big");
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM TarbaseLin WHERE Marca = 'GRANDE'")), QStringList {"60000"});
    EXPECT_EQ(m_counts[0], 60000);

    int steps = 0;
    TTarbaseProgress failing;
    failing.step = [&steps] {
        if (++steps == 30000)
            throw TStepFailure();
    };
    EXPECT_THROW(run(QStringLiteral("GRANDE"), "big", failing), TStepFailure);
    // The first block (the old rows' removal and 25 001 lines) was committed.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM TarbaseLin WHERE Marca = 'GRANDE'")), QStringList {"25001"});
}

} // namespace
} // namespace talvo
