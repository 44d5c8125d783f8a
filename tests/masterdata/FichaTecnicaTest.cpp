// The technical sheets' classification tables: shared rows, new-row defaults,
// blank intakes, the group-filtered lookups, the characteristics file and the
// sample nutrients against their golden file.
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/util/fwTxtFil.h"
#include "masterdata/dmFichaTecnica.h"
#include "platform/dataset/core/DatabaseError.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/DataTestSupport.h"

namespace talvo {
namespace {

// Runs against one database opened for the suite and begins a test with the three classification
// tables empty. Input goes through files from writeFile or through the data components; results
// are read back with rows, which uses plain SQL so that the stored values are checked and not what
// a component still holds in memory.
class FichaTecnicaTest : public test::DataConnectionTest<FichaTecnicaTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("md_ficha_tecnica")); }
    // The base set-up comes first because m_conn is read right after it. The deletes matter
    // because tests compare whole tables: one row left by an earlier test would change the counts
    // and lists they expect.
    void SetUp() override
    {
        test::DataConnectionTest<FichaTecnicaTest>::SetUp();
        SessionConnection = m_conn.get();
        s_db->exec(
            QStringLiteral("DELETE FROM FichaTecnicaCaracteres; DELETE FROM FichaTecnicaTiposAnalisisNutricional;"
                           " DELETE FROM FichaTecnicaNormas"));
    }
    // SessionConnection holds the raw pointer taken from m_conn, so it is cleared before the base
    // class winds up and cannot be left pointing at a released connection.
    void TearDown() override
    {
        SessionConnection = nullptr;
        test::DataConnectionTest<FichaTecnicaTest>::TearDown();
    }
    // Writes the lines with CRLF ends in the ANSI code page, so the "í" of "frío" is one byte here
    // where UTF-8 would have two. The counter gives a new name per call (caracteres1.txt,
    // caracteres2.txt), so a second file does not overwrite the first. The local QFile closes on
    // return, before the caller hands the path to the import.
    QString writeFile(const QStringList &lines)
    {
        const QString path = m_dir.filePath(QStringLiteral("caracteres%1.txt").arg(++m_files));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QStringEncoder ansi("windows-1252");
        for (const QString &line : lines)
            f.write(ansi.encode(line + QStringLiteral("\r\n")));
        return path;
    }
    // Gives one string per row, cells joined by tabs, in the order the statement returns them.
    // NULL becomes <null>, which keeps it apart from an empty string. A statement that fails is
    // recorded as a test failure and yields an empty list.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            out << cells.join(u'\t');
        }
        return out;
    }

    // The directory is deleted with the fixture object. GoogleTest builds a new fixture for each
    // test, so the file counter starts from 0 again in a fresh directory.
    QTemporaryDir m_dir;
    int m_files = 0;
};

TEST_F(FichaTecnicaTest, RowsAreSharedAndNewRowsGetTheirPositions)
{
    auto *chars = create<TdcFichaTecnicaCaracteres>();
    auto *norms = create<TdcFichaTecnicaNormas>();
    EXPECT_FALSE(chars->PerCompany());
    EXPECT_FALSE(norms->PerCompany());
    EXPECT_FALSE(create<TdcFichaTecnicaTiposAnalisisNutricional>()->PerCompany());
    chars->OpenAndAppend();
    // The default position differs by table: a new characteristic starts at 1, a new norm at 0.
    // Both are read before Post, so they come from the append and not from the database.
    EXPECT_EQ(chars->Posicion->AsInteger(), 1);
    chars->Grupo->setAsInteger(2);
    chars->Clave->setAsString(QStringLiteral("Salmonella"));
    chars->Post();
    norms->OpenAndAppend();
    EXPECT_EQ(norms->Posicion->AsInteger(), 0);
    norms->Grupo->setAsInteger(0);
    norms->Clave->setAsString(QStringLiteral("RD 1334/1999"));
    norms->Texto->setAsString(QStringLiteral("Etiquetado de productos alimenticios"));
    norms->Post();
    // The rows above were posted under another company number. Components created after the switch
    // must still find them, which is what PerCompany() being false means for the data.
    CurrentCompany = 5;
    EXPECT_TRUE(create<TdcFichaTecnicaCaracteres>()->SelectAll());
    EXPECT_TRUE(create<TdcFichaTecnicaNormas>()->SelectAll());
}

TEST_F(FichaTecnicaTest, ABlankIntakeIsStoredAsNoValue)
{
    auto *kinds = create<TdcFichaTecnicaTiposAnalisisNutricional>();
    kinds->OpenAndAppend();
    kinds->Clave->setAsString(QStringLiteral("Grasas (g)"));
    // setText takes the value as a user would type it. Storing 70 first gives the later blank
    // something to remove; ValorIRNinyos never had a value, so both starting points are covered.
    kinds->ValorIRAdultos->setText(QStringLiteral("70"));
    kinds->Posicion->setAsInteger(10);
    kinds->Post();
    kinds->Edit();
    // One field gets spaces and the other a null string. Both must end as NULL in the table, since
    // a stored 0 would read as a real intake of nothing.
    kinds->ValorIRAdultos->setText(QStringLiteral("  "));
    kinds->ValorIRNinyos->setText(QString());
    kinds->Post();
    EXPECT_EQ(rows(QStringLiteral("SELECT ValorIRAdultos, ValorIRNinyos FROM FichaTecnicaTiposAnalisisNutricional")),
        QStringList {QStringLiteral("<null>\t<null>")});
}

TEST_F(FichaTecnicaTest, TheListsOfferTheKeysOfTheControlsGroupByPosition)
{
    // Rows go in out of order on purpose. Sulfitos and Apio share position 3 with Sulfitos
    // inserted first, so the expected Apio, Sulfitos shows that the key breaks ties. The group 0
    // rows would appear in the lists if the group filter were lost.
    s_db->exec(QStringLiteral("INSERT INTO FichaTecnicaCaracteres (Grupo, Clave, Posicion) VALUES"
                              " (7, 'Sulfitos', 3), (7, 'Gluten', 1), (7, 'Apio', 3), (0, 'Color', 1);"
                              " INSERT INTO FichaTecnicaNormas (Grupo, Clave, Texto, Posicion) VALUES"
                              " (1, 'ISO 22000', 't', 2), (1, 'IFS', 't', 1), (0, 'Etiqueta', 't', 0);"
                              " INSERT INTO FichaTecnicaTiposAnalisisNutricional (Clave, Posicion) VALUES"
                              " ('Sal (g)', 90), ('Grasas (g)', 30)"));
    TluFichaTecnicaCaracteres chars;
    // The group and the company are set before PrepareList, and the list is opened last; the other
    // lookups below follow the same order.
    chars.SetFilterValue(7);
    chars.SetCompany(CurrentCompany);
    chars.PrepareList();
    EXPECT_EQ(chars.EditModule(), QStringLiteral("TkvGN054"));
    ASSERT_TRUE(chars.OpenList());
    EXPECT_EQ(test::ColumnValues(chars.Component()->DataSet(), QStringLiteral("Clave")),
        (QStringList {QStringLiteral("Gluten"), QStringLiteral("Apio"), QStringLiteral("Sulfitos")}));
    TluFichaTecnicaNormas norms;
    norms.SetFilterValue(1);
    norms.SetCompany(CurrentCompany);
    norms.PrepareList();
    ASSERT_TRUE(norms.OpenList());
    EXPECT_EQ(test::ColumnValues(norms.Component()->DataSet(), QStringLiteral("Clave")),
        (QStringList {QStringLiteral("IFS"), QStringLiteral("ISO 22000")}));
    // This table has no group, so no filter value is set and the position alone decides: 30 comes
    // before 90.
    TluFichaTecnicaTiposAnalisisNutricional kinds;
    kinds.SetCompany(CurrentCompany);
    kinds.PrepareList();
    ASSERT_TRUE(kinds.OpenList());
    EXPECT_EQ(test::ColumnValues(kinds.Component()->DataSet(), QStringLiteral("Clave")),
        (QStringList {QStringLiteral("Grasas (g)"), QStringLiteral("Sal (g)")}));
}

TEST_F(FichaTecnicaTest, CharacteristicsFile)
{
    auto *chars = create<TdcFichaTecnicaCaracteres>();
    const QString header = QStringLiteral("Grupo\tClave\tPosicion");
    // A file with nothing but its header is valid input: the header is not taken for a row and the
    // count is 0.
    EXPECT_EQ(ImportCharacteristicsFile(*chars, writeFile({header})), 0);

    // Of the seven data lines four are stored. "x" and -1 are not accepted as groups; " 7 \t
    // Gluten \t" is trimmed and its empty position becomes 0; the second Gluten of group 7 repeats
    // a pair; "dos" is no number, so pH gets position 0.
    const QString file = writeFile({header, QStringLiteral("0\tColor\t1"), QStringLiteral("x\tNo es un grupo\t2"),
        QStringLiteral("-1\tNegativo\t3"), QStringLiteral(" 7 \t Gluten \t"), QStringLiteral("7\tGluten\t5"),
        QStringLiteral("1\tpH\tdos"), QStringLiteral("3\tConservación en frío\t4")});
    EXPECT_EQ(ImportCharacteristicsFile(*chars, file), 4);
    // Gluten keeps position 0 although the repeated line says 5: a duplicate is passed over and
    // does not update the row that is there.
    EXPECT_EQ(rows(QStringLiteral("SELECT Grupo, Clave, Posicion FROM FichaTecnicaCaracteres ORDER BY Grupo, Clave")),
        (QStringList {QStringLiteral("0\tColor\t1"), QStringLiteral("1\tpH\t0"),
            QStringLiteral("3\tConservación en frío\t4"), QStringLiteral("7\tGluten\t0")}));
    // Every pair is there already: nothing more, and no error.
    EXPECT_EQ(ImportCharacteristicsFile(*chars, file), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM FichaTecnicaCaracteres")), QStringList {"4"});
}

TEST_F(FichaTecnicaTest, ACharacteristicErrorOtherThanADuplicateStopsTheImport)
{
    auto *chars = create<TdcFichaTecnicaCaracteres>();
    // The faulty line stands between two good ones, so the test can tell what happens to the rows
    // before it and after it. Its key has 101 characters.
    const QString file = writeFile({QStringLiteral("Grupo\tClave\tPosicion"), QStringLiteral("0\tOlor\t1"),
        QStringLiteral("0\t") + QString(101, u'x') + QStringLiteral("\t2"), QStringLiteral("0\tSabor\t3")});
    // The key is never cut: a key too long for its column stops the import.
    EXPECT_THROW(ImportCharacteristicsFile(*chars, file), dataset::ValueTooLongError);
    // Olor was posted before the error and stays, as the import does not take back earlier rows.
    // Sabor comes after the error and is never reached.
    EXPECT_EQ(rows(QStringLiteral("SELECT Clave FROM FichaTecnicaCaracteres")), QStringList {QStringLiteral("Olor")});
    // A file that cannot be opened raises its own error, so it cannot be mistaken for an empty
    // file, which returns 0.
    EXPECT_THROW(ImportCharacteristicsFile(*chars, m_dir.filePath(QStringLiteral("no-existe.txt"))), EfwTextFileError);
}

TEST_F(FichaTecnicaTest, SampleNutrientsAsTheGoldenFileHasThem)
{
    // The golden file is found through TALVO_SOURCE_DIR, so the variable must be set in the test's
    // environment; otherwise the path does not lead to the source tree and the assertion after it
    // ends the test.
    QFile golden(qEnvironmentVariable("TALVO_SOURCE_DIR")
        + QStringLiteral("/tests/masterdata/golden/FichaTecnicaTiposAnalisisNutricional.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    auto *kinds = create<TdcFichaTecnicaTiposAnalisisNutricional>();
    LoadSampleNutrients(*kinds);
    // The golden file needs one line per row in position order, cells separated by tabs and lines
    // ended by a bare LF; a CR would remain in the last cell and break the comparison.
    // SkipEmptyParts drops the empty piece after the final line end.
    EXPECT_EQ(rows(QStringLiteral("SELECT Clave, ValorIRAdultos, Posicion FROM FichaTecnicaTiposAnalisisNutricional"
                                  " ORDER BY Posicion")),
        QString::fromUtf8(golden.readAll()).split(u'\n', Qt::SkipEmptyParts));
    // The comparison above leaves these two columns out, so they are checked here: nine rows must
    // have neither a unit nor a ValorIRNinyos.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM FichaTecnicaTiposAnalisisNutricional"
                                  " WHERE UnidadMedida IS NULL AND ValorIRNinyos IS NULL")),
        QStringList {"9"});
}

} // namespace
} // namespace talvo
