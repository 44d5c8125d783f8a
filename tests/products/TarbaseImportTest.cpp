// The converter-library import on a database: the library called and let
// go, the brand's articles replaced by the file's lines with its prefix,
// refused lines reported and counted, the products of the prefix repriced,
// the agents' tariff rows of the listed brands, the commits of a long
// price list, and libraries refused before they are loaded.

#include "products/kvTarbase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <dlfcn.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "platform/sql/SqlLiteral.h"
#include "products/dmTarbase.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo {
namespace {

// Runs whole imports against a database with a test converter loaded as a shared library, and
// compares the rows, messages and counts that result. SetUp seeds the catalogue and installs the
// converter in a program folder; a test adds a brand with writeBrand, and run() sets the
// converter's mode in the environment before it calls Import. Tests that expect boxes make a
// TfwScriptedMessages first to collect them. The error type here belongs to the tests alone, so a
// failure thrown from the progress callback cannot be taken for one of the import's own.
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
        // Only the path is made here. The file appears when the converter runs, and a test uses
        // its absence as proof that none did.
        m_file = m_dir.filePath(QStringLiteral("TARBASE.XLS"));
        m_program = m_dir.filePath(QStringLiteral("programa"));
        installConverter(m_program, converter());
        // The converter learns where to write from the environment, while the importer gets the
        // same path in FileName. The two must agree, or the importer would look for a file that
        // was written elsewhere.
        qputenv("TALVO_TEST_TARBASE_FILE", m_file.toLocal8Bit());
        // PRE-R1 and PRE-R2 have an article in the converter's file. PRE-X has the prefix but no
        // article, and R1 has an article's reference but no prefix, so both must stay as they are.
        // The five old PIAGGIO lines are there to be replaced.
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
    // The prefix goes before the references of the file, so R1 is stored as PRE-R1 and matches the
    // product of that code. The load date is left out and starts as NULL.
    void writeBrand(const QString &marca, const QString &modulo, const QString &prefix = QStringLiteral("PRE-"))
    {
        s_db->exec(QStringLiteral("INSERT INTO TarbaseCab (Marca, Nombre, Proveedor, Margen, SiglasCodigo, Modulo,"
                                  " FechaCreado, FechaModificado, Operador) VALUES (%1, 'Marca', 7, 50, %2, %3,"
                                  " now(), now(), 1)")
                       .arg(sql::quotedString(marca), sql::quotedString(prefix), sql::quotedString(modulo)));
    }
    // Raises when the brand is not there, so a wrong name in a test stops before the importer is
    // called.
    TdcTarbaseCab *brand(const QString &marca)
    {
        auto *b = create<TdcTarbaseCab>(QStringLiteral("TarbaseCab"));
        b->SelectByPKOrRaise(marca);
        return b;
    }
    // A copy of the test converter as an administrator installs one: folder
    // and file 0755. Returns the copy's path.
    QString installConverter(const QString &folder, const QString &name)
    {
        const QFile::Permissions installed = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QFile::setPermissions(folder, installed));
        const QString path = QDir(folder).filePath(name);
        // QFile::copy does not overwrite, so a name can be installed only once in a folder. The
        // permissions are set after the copy, since they belong to the new file.
        EXPECT_TRUE(QFile::copy(QStringLiteral(TALVO_TEST_TARBASE_CONVERTER), path)) << path.toStdString();
        EXPECT_TRUE(QFile::setPermissions(path, installed));
        return path;
    }
    void run(const QString &marca, const char *mode, TTarbaseProgress progress = {})
    {
        // The mode has to be in the environment before Import, which is when the converter is
        // called.
        qputenv("TALVO_TEST_TARBASE_MODE", mode);
        TTarbaseImportar importer(m_owner.get(), m_conn.get());
        importer.FileName = m_file;
        importer.LibraryFolder = m_program;
        importer.Progress = std::move(progress);
        importer.Ask = WindowAsk();
        importer.Import(brand(marca));
        // The importer ends with this method, so its counts are kept in the fixture. If Import
        // throws, this line is not reached and the counts of an earlier run remain.
        m_counts = {importer.ReadCount, importer.NewCount, importer.UpdatedCount};
    }
    // Each row comes back as one string with its cells joined by a bar, and a NULL cell as nothing
    // between the bars.
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // The converter as brands name it: a bare file name.
    static QString converter() { return QStringLiteral("TarbaseConverter.so"); }

    QTemporaryDir m_dir;
    QString m_file;
    QString m_program;
    // Lines read, new articles and updated products, in that order.
    std::array<int, 3> m_counts {};
};

TEST_F(TarbaseImportTest, LoadsTheFileWithThePrefixAndRepricesTheProducts)
{
    writeBrand(QStringLiteral("PIAGGIO"), converter());
    TfwScriptedMessages boxes;
    run(QStringLiteral("PIAGGIO"), "three");

    // The prefix is put on Referencia only: the substitute R9 is stored as the file has it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Referencia, Descripcion, Tarifa, Dto1, PVP, SustituidaPor, Notas FROM"
                                  " TarbaseLin WHERE Marca = 'PIAGGIO' ORDER BY Referencia")),
        (QStringList {QStringLiteral("PRE-R1|Bujía|10|25.5|10||Nota uno"), QStringLiteral("PRE-R2|Filtro|20|30|20||"),
            QStringLiteral("PRE-R3|Cadena|5|10|5|R9|")}));
    // Four lines read (the repeated one too), one less than the five old rows.
    EXPECT_EQ(m_counts, (std::array<int, 3> {4, -1, 2}));
    const QStringList texts = boxes.texts();
    ASSERT_EQ(texts.size(), 2);
    // The repeated R1 is refused with a box and the import goes on to its closing message. Only
    // the start is compared, so the reason given after the blank line may vary.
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
    // The column was NULL when the brand was written, so a value here comes from the import just
    // finished.
    EXPECT_EQ(rows(QStringLiteral("SELECT FechaUltimaCarga IS NOT NULL FROM TarbaseCab")), QStringList {"true"});
}

TEST_F(TarbaseImportTest, BrandOutsideTheAgentsListNeverTouchesTheirRows)
{
    writeBrand(QStringLiteral("Piaggio 2"), converter());
    TfwScriptedMessages boxes;
    // The brand is stored as Piaggio 2 and asked for in capitals, so the search has to ignore
    // letter case.
    run(QStringLiteral("PIAGGIO 2"), "three");
    EXPECT_EQ(m_counts[2], 2);
    // Both products are repriced, yet PRE-R1 keeps its 5 and PRE-R2 gets no row. The agents' list
    // is thus matched on the whole brand name: PIAGGIO at the start is not enough.
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, Dto FROM ProductosTarifas WHERE Tarifa = 'AGENTS' ORDER BY"
                                  " Producto")),
        (QStringList {QStringLiteral("PRE-R1|5"), QStringLiteral("PRE-X|5")}));
}

TEST_F(TarbaseImportTest, AnswerOtherThanOneOrMissingLibraryChangesNothing)
{
    writeBrand(QStringLiteral("PIAGGIO"), converter());
    writeBrand(QStringLiteral("SINLIB"), QStringLiteral("no-existe.so"));
    // The order is fixed on both columns, so this list can be compared as it is with the one read
    // after the runs.
    const QStringList before = rows(QStringLiteral("SELECT Marca, Referencia FROM TarbaseLin ORDER BY 1, 2"));
    TfwScriptedMessages boxes;
    // An answer other than 1 ends the import quietly: no box, no exception and no change.
    run(QStringLiteral("PIAGGIO"), "cancel");
    EXPECT_TRUE(boxes.texts().isEmpty());
    // A library that is not found gives a box and run() returns normally, unlike a refused one,
    // which raises EStop.
    run(QStringLiteral("SINLIB"), "three");
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().at(0),
        QStringLiteral("Error en \"LoadLibrary\": no-existe.so\r\nComprobar que el archivo: no-existe.so este en la"
                       " carpeta de talvo sql"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Marca, Referencia FROM TarbaseLin ORDER BY 1, 2")), before);
    // The seed has 0 in this column and repricing sets it to 1, so a count of 0 means that no
    // product was repriced.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM Productos WHERE TVBaseCalculo = 1")), QStringList {"0"});
}

// A library named by a path, or found where someone but the administrator
// could have put it, is refused before it is loaded: the converter never
// runs, so no tariff file is written and the catalogue stays as it was.
TEST_F(TarbaseImportTest, ConvertersOutsideTheProgramFoldersAreNeverLoaded)
{
    // This folder lies beside the program folder, not in it. The library is a working copy with
    // the same permissions as an installed one, so only its place can be the reason to refuse it.
    const QString outside = installConverter(m_dir.filePath(QStringLiteral("fuera")), QStringLiteral("Ajeno.so"));
    const QString conversores = QDir(m_program).filePath(QStringLiteral("conversores"));
    const QString open = installConverter(conversores, QStringLiteral("Abierto.so"));
    // Group write is added to the file alone; its folder keeps the installed permissions, so this
    // case tests the check on the file.
    QFile::setPermissions(open, QFile::permissions(open) | QFile::WriteGroup);
    QFile::link(outside, QDir(m_program).filePath(QStringLiteral("Enlace.so")));
    // The relative path leads from the program folder to a library that exists, so its refusal is
    // not for want of a file. The last case gives the bare name of that same library, which is
    // simply not found.
    const struct {
        const char *title;
        QString modulo;
        bool stops; // refused by name or place; otherwise not found
    } cases[] = {
        {"absolute path", outside, true},
        {"relative path", QStringLiteral("../fuera/Ajeno.so"), true},
        {"way up without a folder", QStringLiteral("../../../../tmp/evil.so"), true},
        {"Windows path", QStringLiteral("C:\\TALVO\\TARBASE_X.DLL"), true},
        {"link out of the program folder", QStringLiteral("Enlace.so"), true},
        {"file others may change", QStringLiteral("Abierto.so"), true},
        {"name only outside the program folders", QStringLiteral("Ajeno.so"), false},
    };
    const QStringList before = rows(QStringLiteral("SELECT Marca, Referencia FROM TarbaseLin ORDER BY 1, 2"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Each round writes the brand again with another module, so the row of the round before
        // has to go first.
        s_db->exec(QStringLiteral("DELETE FROM TarbaseCab WHERE Marca = 'AJENA'"));
        writeBrand(QStringLiteral("AJENA"), c.modulo);
        // Made anew in each round, so the first text belongs to the case at hand.
        TfwScriptedMessages boxes;
        if (c.stops) {
            // The exception is caught by hand because its message is checked too; a run that
            // returns is reported as a failure.
            try {
                run(QStringLiteral("AJENA"), "three");
                ADD_FAILURE() << "not refused";
            } catch (const EStop &e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("No se carga el módulo de conversión \"")))
                    << e.message().toStdString();
            }
        } else {
            run(QStringLiteral("AJENA"), "three");
            // value(0) gives an empty text when no box was shown, so the comparison fails instead
            // of reading past the list.
            EXPECT_EQ(boxes.texts().value(0),
                QStringLiteral("Error en \"LoadLibrary\": Ajeno.so\r\nComprobar que el archivo: Ajeno.so este en la"
                               " carpeta de talvo sql"));
        }
        EXPECT_FALSE(QFile::exists(m_file));
        // With RTLD_NOLOAD, dlopen loads nothing and answers only whether the library is already
        // in the process, so null means it is not there.
        for (const QString &library : {outside, open})
            EXPECT_EQ(dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Marca, Referencia FROM TarbaseLin ORDER BY 1, 2")), before);

    // The administrator's converter folder serves bare names too.
    installConverter(conversores, QStringLiteral("Instalado.so"));
    // The blanks around the name are dropped before the search.
    writeBrand(QStringLiteral("PIAGGIO"), QStringLiteral(" Instalado.so "));
    TfwScriptedMessages boxes;
    run(QStringLiteral("PIAGGIO"), "three");
    // Four lines read show that the converter in the subfolder was found and did run.
    EXPECT_EQ(m_counts[0], 4);
}

TEST_F(TarbaseImportTest, BrandWithoutModuleStops)
{
    // A module of blanks counts as none. It raises EStop, where an unknown name would only give a
    // box.
    writeBrand(QStringLiteral("VACIA"), QStringLiteral("  "));
    EXPECT_THROW(run(QStringLiteral("VACIA"), "three"), EStop);
}

TEST_F(TarbaseImportTest, LongListCommitsInBlocksAndAFailureKeepsTheCommittedOnes)
{
    writeBrand(QStringLiteral("GRANDE"), converter(), QString());
    TfwScriptedMessages boxes;
    // This run also leaves 60000 rows behind, which the failing run below has to remove before it
    // loads its own.
    run(QStringLiteral("GRANDE"), "big");
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM TarbaseLin WHERE Marca = 'GRANDE'")), QStringList {"60000"});
    EXPECT_EQ(m_counts[0], 60000);

    int steps = 0;
    TTarbaseProgress failing;
    failing.step = [&steps] {
        // Step 30000 lies past the first block of 25001 lines, so the failure comes when later
        // lines are not yet committed, and those are lost.
        if (++steps == 30000)
            throw TStepFailure();
    };
    // The old 60000 rows do not come back, because their removal was committed with the first
    // block. After a failure the brand holds part of the new list, not the old one.
    EXPECT_THROW(run(QStringLiteral("GRANDE"), "big", failing), TStepFailure);
    // The first block (the old rows' removal and 25 001 lines) was committed.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM TarbaseLin WHERE Marca = 'GRANDE'")), QStringList {"25001"});
}

} // namespace
} // namespace talvo
