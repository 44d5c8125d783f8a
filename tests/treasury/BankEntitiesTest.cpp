// The bank entities and their statement concepts: the count text, the
// entities file (export, import into an empty and into a filled table) and
// the concepts file of one entity.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/TreasuryBuilders.h"
#include "treasury/dmBancosEntidades.h"
#include "treasury/kvEntidadesIE.h"

namespace talvo {
namespace {

// Writes the bytes as they are, without text mode, so the tabs and CRLF endings reach the importer
// unchanged. An existing file is truncated, which lets a test reuse one name for several contents.
void writeText(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT_TRUE returns from this helper only. If the file can't be opened the failure is
    // recorded, but the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

class BankEntitiesTest : public test::DataConnectionTest<BankEntitiesTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("tr_bank_entities")); }
    void SetUp() override
    {
        DataConnectionTest::SetUp();
        // Both tables are emptied before each test because stored() compares their whole contents,
        // and the database is shared by the suite.
        s_db->clearTables({QStringLiteral("BancosEntidadesConceptosN43"), QStringLiteral("BancosEntidades")});
        ASSERT_TRUE(m_dir.isValid());
    }

    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    void addEntity(const QString &entidad, const QString &nombre) { test::writeBankEntity(*s_db, entidad, nombre); }
    void addConcept(const QString &entidad, const QString &codigo, const QString &text)
    {
        test::writeBankConcept(*s_db, entidad, codigo, text);
    }

    // "Entidad|Nombre" and "Entidad|Codigo|Descripcion" rows in key order.
    QStringList stored()
    {
        // New datasets are opened on every call, so the result shows what the tables hold now.
        // Entities come first and concepts after them in one list, which lets a single comparison
        // cover both tables.
        QStringList out;
        auto *entities = create<TdcBancosEntidades>();
        entities->SelectAll(QStringLiteral("Entidad"));
        for (entities->First(); !entities->Eof(); entities->Next())
            out << entities->Entidad->AsString() + u'|' + entities->Nombre->AsString();
        auto *concepts = create<TdcBancosEntidadesConceptosN43>();
        concepts->SelectAll(QStringLiteral("Entidad, Codigo"));
        for (concepts->First(); !concepts->Eof(); concepts->Next())
            out << concepts->Entidad->AsString() + u'|' + concepts->Codigo->AsString() + u'|'
                    + concepts->Descripcion->AsString();
        return out;
    }

    // The rows are written out of key order, 2100 before 0049 and concept 02 before 01, so a
    // sorted result can't come from the order of insertion. Entity 0049 has no concepts, and the
    // description of 015 ends in a blank that the export and import must keep.
    void fill()
    {
        addEntity(QStringLiteral("0000"), QStringLiteral("Conceptos comunes"));
        addEntity(QStringLiteral("2100"), QStringLiteral("CaixaBank"));
        addEntity(QStringLiteral("0049"), QStringLiteral("Santander"));
        addConcept(QStringLiteral("0000"), QStringLiteral("02"), QStringLiteral("ABONARE"));
        addConcept(QStringLiteral("0000"), QStringLiteral("01"), QStringLiteral("TALONES - REINTEGROS"));
        addConcept(QStringLiteral("2100"), QStringLiteral("015"), QStringLiteral("COMISION "));
    }

    QTemporaryDir m_dir;
};

TEST_F(BankEntitiesTest, TheCountTextOfAnEntitysConcepts)
{
    fill();
    TBuscarEntidadesConceptosN43 counter(nullptr, m_conn.get());
    EXPECT_EQ(counter.CountText(QStringLiteral("0000")), QStringLiteral("2 Conceptos"));
    EXPECT_EQ(counter.CountText(QStringLiteral("0049")), QStringLiteral("0 Conceptos"));
    // Without an entity the text is empty, which differs from an existing entity with no concepts.
    EXPECT_EQ(counter.CountText(QString()), QString());

    auto *entities = create<TdcBancosEntidades>();
    entities->SelectAll(QStringLiteral("Entidad"));
    EXPECT_EQ(entities->CALLineas->AsString(), QString()) << "counting is off by default";
    // The flag is set before the rows are selected again, and the counts are then read row by row.
    // In key order the entities are 0000, 0049 and 2100, hence 2, 0 and 1; the word does not
    // change for a count of one.
    entities->CountConcepts = true;
    entities->SelectAll(QStringLiteral("Entidad"));
    QStringList texts;
    for (entities->First(); !entities->Eof(); entities->Next())
        texts << entities->CALLineas->AsString();
    EXPECT_EQ(texts,
        QStringList({QStringLiteral("2 Conceptos"), QStringLiteral("0 Conceptos"), QStringLiteral("1 Conceptos")}));
}

TEST_F(BankEntitiesTest, TheEntitiesFileGivesTheSameRowsInAnEmptyOrAFilledTable)
{
    fill();
    // The contents before the export are the reference for all three imports below.
    const QStringList before = stored();
    TkvLDGEntidadesIE exchange(nullptr, m_conn.get(), SessionContext());
    exchange.Export(path("entidades.txt"));
    QFile written(path("entidades.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.startsWith("[LDG ENTIDADES]\t1.0\r\n"));
    // A concept line carries no entity code: it belongs to the entity line it follows. The order
    // of the lines is therefore part of the format.
    EXPECT_TRUE(text.contains("[ENTIDAD]\t2100\tCaixaBank\r\n[CONCN43]\t015\tCOMISION \r\n"));
    EXPECT_TRUE(text.contains("[ENTIDAD]\t0000\tConceptos comunes\r\n[CONCN43]\t01\tTALONES - REINTEGROS\r\n"
                              "[CONCN43]\t02\tABONARE\r\n"));

    // Into a filled table, twice: every entity is replaced with its concepts.
    exchange.Import(path("entidades.txt"));
    EXPECT_EQ(stored(), before);
    exchange.Import(path("entidades.txt"));
    EXPECT_EQ(stored(), before);
    // The third import starts from empty tables, so it proves that the file alone is enough to
    // rebuild the rows.
    s_db->clearTables({QStringLiteral("BancosEntidadesConceptosN43"), QStringLiteral("BancosEntidades")});
    exchange.Import(path("entidades.txt"));
    EXPECT_EQ(stored(), before);
}

TEST_F(BankEntitiesTest, TheFirstLineIsComparedUpperCased)
{
    writeText(path("lower.txt"),
        "[ldg entidades]\t1.0\r\n[entidad]\t0182\tBBVA\r\n[concn43]\t100\tNOMINA\r\n"
        "una linea cualquiera\r\n");
    // The tags of the entity and concept lines are accepted in lower case too, and the last line,
    // which has no known tag, is passed over without an error.
    TkvLDGEntidadesIE exchange(nullptr, m_conn.get(), SessionContext());
    exchange.Import(path("lower.txt"));
    EXPECT_EQ(stored(), QStringList({QStringLiteral("0182|BBVA"), QStringLiteral("0182|100|NOMINA")}));

    writeText(path("other.txt"), "[OTRA COSA]\t1.0\r\n[ENTIDAD]\t0001\tNo\r\n");
    try {
        exchange.Import(path("other.txt"));
        // Reached only if the import did not throw; without it the test would pass silently when
        // an unknown file is accepted.
        ADD_FAILURE() << "an unknown file was read";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("El contenido del fichero ") + path("other.txt") + QStringLiteral(" es desconocido"));
    }
    // The two rows are those of the first file, 0182 and its concept 100.
    EXPECT_EQ(stored().size(), 2) << "nothing of it is written";
}

TEST_F(BankEntitiesTest, AFileWithARepeatedOrBadLineChangesNothing)
{
    // The entity starts with four concepts while the files below bring fewer, so a replacement
    // that was written only in part would show as missing rows.
    addEntity(QStringLiteral("2100"), QStringLiteral("CaixaBank"));
    for (const char *code : {"001", "002", "003", "004"})
        addConcept(QStringLiteral("2100"), QLatin1String(code), QStringLiteral("CONCEPTO"));
    const QStringList before = stored();
    const QString head = QStringLiteral("[LDG ENTIDADES]\t1.0\r\n");
    const struct {
        const char *name;
        QString text;
        QString reason; // empty: the database's refusal, rolled back
    } cases[] = {
        {"a repeated concept line",
            head + QStringLiteral("[ENTIDAD]\t2100\tCaixaBank\r\n[CONCN43]\t001\tUNO\r\n[CONCN43]\t001\tUNO\r\n"),
            QStringLiteral("Línea 4: el concepto 001 de la entidad 2100 ya está en la línea 3")},
        {"a repeated entity line",
            head + QStringLiteral("[ENTIDAD]\t2100\tCaixaBank\r\n[CONCN43]\t001\tUNO\r\n[ENTIDAD]\t2100\tOtra\r\n"),
            QStringLiteral("Línea 4: la entidad 2100 ya está en la línea 2")},
        {"codes differing in case only",
            head + QStringLiteral("[ENTIDAD]\t2100\tCaixaBank\r\n[CONCN43]\tA1\tUNO\r\n[CONCN43]\ta1\tDOS\r\n"),
            QStringLiteral("Línea 4: el concepto a1 de la entidad 2100 ya está en la línea 3")},
        {"a concept before any entity", head + QStringLiteral("[CONCN43]\t001\tUNO\r\n[ENTIDAD]\t2100\tX\r\n"),
            QStringLiteral("Línea 2: el concepto no sigue a ninguna entidad")},
        {"an entity without its code", head + QStringLiteral("[ENTIDAD]\t2100\tX\r\n[ENTIDAD]\t \tSin\r\n"),
            QStringLiteral("Línea 3: la entidad no tiene código")},
        {"a concept without its code", head + QStringLiteral("[ENTIDAD]\t2100\tX\r\n[CONCN43]\t\tSin\r\n"),
            QStringLiteral("Línea 3: el concepto no tiene código")},
        {"an entity the table refuses, after a replaced entity",
            head + QStringLiteral("[ENTIDAD]\t2100\tCaixaBank\r\n[CONCN43]\t001\tUNO\r\n[ENTIDAD]\t0049\tRefusada\r\n"),
            QString()},
    };
    // The constraint makes the database itself refuse one name, a failure that reading the file
    // can't foresee. The rows already stored satisfy it, so it can be added at this point.
    s_db->exec(
        QStringLiteral("ALTER TABLE BancosEntidades ADD CONSTRAINT prueba_refusada CHECK (Nombre <> 'Refusada')"));
    TkvLDGEntidadesIE exchange(nullptr, m_conn.get(), SessionContext());
    // The messages name the repeated line and the line it repeats. A1 and a1 count as the same
    // code, so that file is refused as well.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeText(path("entidades.txt"), c.text.toLatin1());
        QString raised;
        try {
            exchange.Import(path("entidades.txt"));
        } catch (const std::exception &e) {
            raised = QString::fromUtf8(e.what());
        }
        // The text of the database's error is not compared, only that there was one. In this case
        // 2100 has already been replaced by a version with one concept when 0049 fails, so its
        // four concepts are back only if the whole import is rolled back.
        if (c.reason.isEmpty())
            EXPECT_FALSE(raised.isEmpty());
        else
            EXPECT_EQ(raised,
                QStringLiteral("No se ha importado el fichero ") + path("entidades.txt") + QStringLiteral(". ")
                    + c.reason);
        EXPECT_EQ(stored(), before);
    }
    // The database outlives this test, so the constraint is removed again. The loop uses no fatal
    // assertion and catches the standard exceptions of the import, so this line is still reached
    // when a case fails.
    s_db->exec(QStringLiteral("ALTER TABLE BancosEntidades DROP CONSTRAINT prueba_refusada"));
    // A name longer than its column is read cut to it.
    writeText(path("entidades.txt"), (head + QStringLiteral("[ENTIDAD]\t0049\t") + QString(61, u'x')).toLatin1());
    exchange.Import(path("entidades.txt"));
    // The file brings 61 letters and 60 are stored, with no error raised.
    EXPECT_TRUE(stored().contains(QStringLiteral("0049|") + QString(60, u'x'))) << stored().join(u' ').toStdString();
}

TEST_F(BankEntitiesTest, TheConceptsFileOfOneEntity)
{
    addEntity(QStringLiteral("2100"), QStringLiteral("CaixaBank"));
    writeText(path("conceptos.txt"),
        "015;  COMISION MANTENIMIENTO  ;lo que sigue no cuenta\r\n"
        ";SIN CODIGO\r\n"
        "  120 ;TRANSFERENCIA\r\n"
        "\r\n");
    TkvLDGEntidadesConceptosN43Importar concepts(nullptr, m_conn.get(), SessionContext());
    // The entity is an argument because the lines hold only code and description. Both are
    // trimmed, what follows the second semicolon is ignored, and lines without a code are skipped,
    // so four lines give two concepts.
    concepts.Import(QStringLiteral("2100"), path("conceptos.txt"));
    const QStringList first {QStringLiteral("2100|CaixaBank"), QStringLiteral("2100|015|COMISION MANTENIMIENTO"),
        QStringLiteral("2100|120|TRANSFERENCIA")};
    EXPECT_EQ(stored(), first);

    // A second file: one row per code, with the later descriptions.
    writeText(path("conceptos2.txt"), "015;COMISION\r\n999;OTROS\r\n");
    // Unlike the entities file, this import merges: 015 gets its new description, 999 is added and
    // 120 stays although the second file does not mention it.
    concepts.Import(QStringLiteral("2100"), path("conceptos2.txt"));
    EXPECT_EQ(stored(),
        QStringList({QStringLiteral("2100|CaixaBank"), QStringLiteral("2100|015|COMISION"),
            QStringLiteral("2100|120|TRANSFERENCIA"), QStringLiteral("2100|999|OTROS")}));

    concepts.Export(QStringLiteral("2100"), path("salida.txt"));
    QFile written(path("salida.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The exported lines have the form the import reads, code and description separated by a
    // semicolon, in code order and with CRLF endings.
    EXPECT_EQ(written.readAll(), QByteArray("015;COMISION\r\n120;TRANSFERENCIA\r\n999;OTROS\r\n"));
}

} // namespace
} // namespace talvo
