// The reference-table windows on a database: built-in rows of an empty table
// (unasked, or after the question), the technical-sheet members and their
// offers, the import command, and the postal-code locate window's search,
// whose typed text reaches the statement only as one quoted literal.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/BaseTables.h"
#include "masterdata/ReferenceRows.h"
#include "masterdata/ui/kvGN039B.h"
#include "masterdata/ui/kvGeneralTables.h"
#include "masterdata/ui/kvReferenceTables.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/framework/forms/ui/UiTestSupport.h"

namespace talvo {
namespace {

// Windows are opened by class name on tables whose contents the test has just set, and the outcome
// is compared from three sides: the rows in the window's data set, the message boxes and file
// requests recorded in `boxes`, and a separate query on the database. Answers are queued in
// `boxes` before the call that raises the question, because the question comes up inside that
// call. The tests empty the tables they depend on themselves and never count on what an earlier
// test left. The literal built for the postal-code search is checked on its own first, then
// through the locate window.
class ReferenceTablesTest : public test::DataConnectionTest<ReferenceTablesTest> {
protected:
    // CreateModule finds a window by its class name, so the registrations are made once here,
    // before any test opens one.
    static void SetUpTestSuite()
    {
        RegisterGeneralTableWindows();
        RegisterReferenceTableWindows();
        OpenDatabase(QStringLiteral("md_reference_tables"));
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The registry file lies in the temporary folder, and it is set before the base SetUp so
        // that settings read from there on come from this file and not from the user's own.
        TfwApplicationRegistry::SetStorageFile(m_dir.filePath(QStringLiteral("TALVOSQL.ini")));
        DataConnectionTest::SetUp();
        // The session connection is a global that outlives the test; the earlier value is kept so
        // that TearDown can put it back.
        m_previousSession = SessionConnection;
        SessionConnection = m_conn.get();
        m_main = test::ShowTestMainWindow(QSize(1000, 700));
        CurrentUserRights().groupName = QStringLiteral("ADMIN");
        CurrentUserId = 1;
    }
    // Goes back through SetUp in reverse: the main window closes while the session connection is
    // still this fixture's, and the global is restored before the base class takes down its own
    // state.
    void TearDown() override
    {
        test::CloseTestMainWindow(m_main);
        SessionConnection = m_previousSession;
        CurrentUserRights() = TfwUserRights();
        CurrentUserId = 0;
        DataConnectionTest::TearDown();
        TfwApplicationRegistry::SetStorageFile(QString());
    }
    // The cast is unchecked, so `className` must name a window of type T or of a class derived
    // from it.
    template<class T = TkvGeneralTable> T *open(const QString &className)
    {
        auto *w = static_cast<T *>(CreateModule(className));
        w->ShowModule();
        test::settle();
        return w;
    }
    void close(TfwModuleForm *w)
    {
        w->CloseModule();
        test::settle();
    }
    // Returns the first column of the first row as text, so it also reads a single name and not
    // just a count. A failing statement marks the test as failed, prints the SQL and yields an
    // empty string.
    QString count(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toString() : QString();
    }
    // Counts what the window holds; `count` asks the database. Tests use both, since a window
    // could show rows that were never stored.
    int shown(TkvGeneralTable *w) { return w->Component()->DataSet()->RecordCount(); }

    // A new fixture object is built for each test, so recorded messages and queued answers do not
    // pass from one test to the next.
    TfwScriptedMessages boxes;
    QTemporaryDir m_dir;
    TfwConnection *m_previousSession = nullptr;
    QMainWindow *m_main = nullptr;
};

TEST_F(ReferenceTablesTest, WithholdingTypesOfACompanyAreAddedUnasked)
{
    // The row of company 2 keeps the table from being empty as a whole, so the four added rows
    // show that emptiness is judged for company 1 alone. The table then holds five rows, of which
    // the window shows four.
    s_db->exec(QStringLiteral("DELETE FROM TiposIRPF; INSERT INTO TiposIRPF (Empresa, Codigo) VALUES (2, 'OTRA')"));
    auto *w = open(QStringLiteral("TkvGN053"));
    EXPECT_EQ(shown(w), 4);
    EXPECT_TRUE(boxes.messages.isEmpty());
    close(w);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TiposIRPF WHERE Empresa = 1")), QStringLiteral("4"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TiposIRPF WHERE Empresa = 2")), QStringLiteral("1"));
    // Emptied again, the next opening adds them again.
    s_db->exec(QStringLiteral("DELETE FROM TiposIRPF WHERE Empresa = 1"));
    w = open(QStringLiteral("TkvGN053"));
    EXPECT_EQ(shown(w), 4);
}

// One window with the table behind it, the number of built-in rows it must add, and whether it
// asks before adding them.
struct FillCase {
    const char *window;
    const char *table;
    int rows;
    bool asks;
};

TEST_F(ReferenceTablesTest, SharedTablesFillWhenEmptyAndOnlyIncotermsAsks)
{
    const FillCase cases[] = {
        {"TkvGN043", "Incoterms", 11, true},
        {"TkvGN048", "IntrastatModoTransporte", 8, false},
        {"TkvGN049", "IntrastatNaturalezaTransaccion", 29, false},
        {"TkvGN052", "ClasificacionFitosanitarios", 10, false},
    };
    // A table that asks goes through three openings: No leaves 0 rows, Yes gives 11, and the third
    // opening is silent. The others go through two.
    for (const FillCase &c : cases) {
        SCOPED_TRACE(c.window);
        const QString table = QString::fromLatin1(c.table);
        s_db->exec(QStringLiteral("DELETE FROM ") + table);
        if (c.asks) {
            // No leaves the table empty; the question returns at the next opening.
            boxes.messages.clear();
            // Queued before the opening because the question appears while the window is being
            // shown.
            boxes.answer(TfwScriptedMessages::result(mrNo));
            auto *w = open(QString::fromLatin1(c.window));
            EXPECT_EQ(boxes.texts(), QStringList {EmptyTableQuestion(QStringLiteral("Incoterms"))});
            EXPECT_EQ(shown(w), 0);
            close(w);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ") + table), QStringLiteral("0"));
            boxes.answer(TfwScriptedMessages::result(mrYes));
        }
        // Clearing drops the question answered with No, so the size below counts the filling
        // opening alone: 1 for Incoterms, 0 for the others.
        boxes.messages.clear();
        auto *w = open(QString::fromLatin1(c.window));
        EXPECT_EQ(boxes.messages.size(), c.asks ? 1 : 0);
        EXPECT_EQ(shown(w), c.rows);
        close(w);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ") + table), QString::number(c.rows));
        // A table with rows is left alone.
        boxes.messages.clear();
        w = open(QString::fromLatin1(c.window));
        EXPECT_TRUE(boxes.messages.isEmpty());
        close(w);
    }
}

TEST_F(ReferenceTablesTest, TechnicalSheetMembersAndTheirOffers)
{
    s_db->exec(QStringLiteral("DELETE FROM FichaTecnicaCaracteres; DELETE FROM FichaTecnicaTiposAnalisisNutricional"));
    const struct {
        const char *window;
        const char *caption;
        const char *columns;
        const char *order;
    } members[] = {
        {"GN054", "Tabla Ficha Técnica Caracteres", "Grupo;Clave;Posicion;", "Grupo, Posicion"},
        {"GN055", "Tabla Ficha Técnica - Tipos Analísis Nutricional", "Clave;ValorIRAdultos", "Posicion, Clave"},
        {"GN056", "Tabla Ficha Técnica Normas", "Grupo;Clave;Texto;", "Grupo, Clave, Posicion"},
    };
    for (const auto &m : members) {
        SCOPED_TRACE(m.window);
        // Members are looked up as "GN054", without the "Tkv" that the window's class name
        // carries.
        const std::optional<TGeneralTableMember> member = FindGeneralTableMember(QString::fromLatin1(m.window));
        // An assertion that ends the test, because the lines below dereference the optional.
        ASSERT_TRUE(member.has_value());
        EXPECT_EQ(member->Caption, QString::fromUtf8(m.caption));
        EXPECT_EQ(member->DefaultColumns, QString::fromLatin1(m.columns));
        EXPECT_EQ(member->Order, QString::fromLatin1(m.order));
        EXPECT_EQ(member->Connection, TGeneralTableConnection::Shared);
    }
    // The characteristics offer: No leaves the table empty and asks again next time.
    for (int opening = 0; opening < 2; ++opening) {
        boxes.messages.clear();
        boxes.answer(TfwScriptedMessages::result(mrNo));
        auto *w = open(QStringLiteral("TkvGN054"));
        EXPECT_EQ(boxes.texts(), QStringList {EmptyTableQuestion(QStringLiteral("Ficha Técnica (Características)"))});
        EXPECT_EQ(shown(w), 0);
        close(w);
    }
    // The nutrients offer: Yes shows the nine samples at once.
    boxes.messages.clear();
    boxes.answer(TfwScriptedMessages::result(mrYes));
    auto *w = open(QStringLiteral("TkvGN055"));
    // The question names the table in its own words, which differ from the caption checked above;
    // both are compared to the letter.
    EXPECT_EQ(
        boxes.texts(), QStringList {EmptyTableQuestion(QStringLiteral("Ficha Técnica Tipos Análisis Nutricional"))});
    EXPECT_EQ(shown(w), 9);
    // Reads the row the data set stands on after opening, so the result depends on the order
    // "Posicion, Clave" as well as on the samples.
    EXPECT_EQ(w->Component()->DataSet()->FieldByName(QStringLiteral("Clave"))->AsString(), QStringLiteral("Sal (g)"));
}

TEST_F(ReferenceTablesTest, YesToTheCharacteristicsOfferReadsTheStartUpFile)
{
    s_db->exec(QStringLiteral("DELETE FROM FichaTecnicaCaracteres"));
    // The file in the program's data folder, as the installation ships it.
    const QString folder = BaseTablesFolder();
    // Remembered so that only a folder made by this test is removed at the end; one that was
    // already there stays.
    const bool made = !QDir(folder).exists();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("TALVOFichaTecnicaCaracteres.txt"));
    {
        // The inner block closes the file, which writes out its buffer before the window reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringEncoder("windows-1252")
                    .encode(QStringLiteral("Grupo\tClave\tPosicion\r\n7\tGluten\t1\r\n0\tColor\t1\r\n7\tApio\t2\r\n")));
    }
    boxes.answer(TfwScriptedMessages::result(mrYes));
    auto *w = open(QStringLiteral("TkvGN054"));
    // Four lines were written and three rows show: the first line holds the column names and is
    // not a row.
    EXPECT_EQ(shown(w), 3);
    close(w);
    QFile::remove(path);
    if (made)
        QDir().rmdir(folder);
    // Gluten and Apio belong to group 7 and Color to group 0, so 2 of the 3 rows prove that the
    // values reached their columns.
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM FichaTecnicaCaracteres WHERE Grupo = 7")), QStringLiteral("2"));
}

TEST_F(ReferenceTablesTest, ImportCommandAsksForTheFileAndAConfirmation)
{
    s_db->exec(QStringLiteral("DELETE FROM BancosBIC"));
    const QString path = m_dir.filePath(QStringLiteral("BIC.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // This file has no line of column names; its single line is already a row.
        f.write(QStringEncoder("windows-1252").encode(QStringLiteral("CAIXESBBXXX\t2100\tCaixaBank\r\n")));
    }
    auto *w = open(QStringLiteral("TkvGN044"));
    // Cancelled dialog, then No: nothing imported.
    boxes.answer(TfwScriptedMessages::cancel());
    RunReferenceFileImport(*w);
    // Answers are used in the order given: first the file dialog, then the confirmation.
    boxes.answer({TfwScriptedMessages::file(path), TfwScriptedMessages::result(mrNo)});
    RunReferenceFileImport(*w);
    EXPECT_EQ(shown(w), 0);
    // Two requests for two runs; the test stops here if there are fewer, because the next lines
    // read the first one.
    ASSERT_EQ(boxes.fileRequests.size(), 2);
    EXPECT_TRUE(boxes.fileRequests[0].fileName.endsWith(QStringLiteral("LDG/BIC.txt")));
    EXPECT_EQ(boxes.fileRequests[0].filter, QStringLiteral("(*.txt)|*.txt"));
    // A single text since the window was opened also shows that opening this empty table asks
    // nothing and that a cancelled file dialog leads to no confirmation.
    EXPECT_EQ(boxes.texts(), QStringList {ImportConfirmationText()});
    // Chosen and confirmed: the rows show.
    boxes.answer({TfwScriptedMessages::file(path), TfwScriptedMessages::result(mrYes)});
    RunReferenceFileImport(*w);
    EXPECT_EQ(shown(w), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT Nombre FROM BancosBIC")), QStringLiteral("CaixaBank"));
}

TEST_F(ReferenceTablesTest, ImportCommandOfCountries)
{
    s_db->exec(QStringLiteral("DELETE FROM Paises; INSERT INTO Paises (Codigo, Descripcion) VALUES ('ES', 'Spain')"));
    const QString path = m_dir.filePath(QStringLiteral("Paises.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringEncoder("windows-1252").encode(QStringLiteral("ES\tEspaña\r\nAD\tAndorra\r\n")));
    }
    auto *w = open(QStringLiteral("TkvGN001"));
    boxes.answer({TfwScriptedMessages::file(path), TfwScriptedMessages::result(mrYes)});
    RunReferenceFileImport(*w);
    // ES was there as "Spain" and comes back once, as "España": the file's line takes the place of
    // the existing row instead of adding a second. The ñ also shows that the file is read as
    // windows-1252.
    EXPECT_EQ(test::ColumnValues(w->Component()->DataSet(), QStringLiteral("Descripcion")),
        (QStringList {QStringLiteral("Andorra"), QStringLiteral("España")}));
    // If the import left the controls disabled, the grid would stop following the data set.
    EXPECT_FALSE(w->Component()->DataSet()->ControlsDisabled());
}

TEST(PostalCodeSearch, TheTypedTextIsOneLiteral)
{
    // The typed text gets a closing %, which makes it a search by beginning. A typed star becomes
    // %, while a typed %, _ or [ is put in brackets to stand for itself: "a_b%" gives 'a[_]b[%]%'.
    // Quotes are doubled and outer spaces are kept.
    const struct {
        const char *typed;
        const char *literal;
    } cases[] = {
        {"08*ona", "'08%ona%'"},
        {"L'Hospitalet", "'L''Hospitalet%'"},
        {"a' OR 1=1 --", "'a'' OR 1=1 --%'"},
        {" x;y ", "' x;y %'"},
        {"p/*q", "'p/%q%'"},
        {"08[", "'08[[]%'"},
        {"a_b%", "'a[_]b[%]%'"},
    };
    for (const auto &c : cases) {
        const QString q = QString::fromUtf8(c.literal);
        // A single arg() call replaces all three %1 and does not look again at the inserted text,
        // so the % signs in the literal do no harm.
        EXPECT_EQ(PostalCodeSearchCondition(QString::fromUtf8(c.typed)),
            QStringLiteral("Codigo LIKE %1 OR Poblacion LIKE %1 OR Estado LIKE %1").arg(q))
            << c.typed;
    }
}

TEST_F(ReferenceTablesTest, PostalCodeLocateFindsWhatWasTypedLiterally)
{
    s_db->exec(QStringLiteral(
        "DELETE FROM CodigosPostales; INSERT INTO CodigosPostales (Pais, Codigo, Poblacion, Estado) VALUES"
        " ('ES', '08901', 'L''Hospitalet de Llobregat', 'Barcelona'),"
        " ('ES', '08001', 'Barcelona', 'Barcelona'),"
        " ('ES', '31001', 'Pamplona', 'Navarra'), ('ES', '08911', 'Badalona', 'Barcelona'),"
        " ('ES', '99001', 'Uno -- dos', 'Prueba'),"
        " ('ES', '99002', 'Tres; cuatro', 'Prueba'),"
        " ('ES', '99003', 'Cinco /* seis', 'Prueba')"));
    auto *w = static_cast<TkvGN039B *>(CreateModule(QStringLiteral("TkvGN039B")));
    w->ShowModule();
    test::settle();
    // The list is empty both when nothing matched and when the result is closed, which is why
    // ResultOpen is checked separately below.
    const auto found = [w](const QString &text) {
        w->Search(text);
        return w->ResultOpen() ? test::ColumnValues(w->GetDataSet(), QStringLiteral("Codigo")) : QStringList();
    };
    EXPECT_EQ(found(QStringLiteral("L'Hosp")), QStringList {QStringLiteral("08901")});
    EXPECT_TRUE(w->Maker()->SQLText().contains(QStringLiteral("Codigo LIKE 'L''Hosp%' OR")));
    // The window's maximum rows limit the search.
    EXPECT_TRUE(w->Maker()->SQLText().contains(QStringLiteral("TOP %1\r\n").arg(w->GetMaxRows()), Qt::CaseInsensitive))
        << w->Maker()->SQLText().toStdString();
    EXPECT_EQ(found(QStringLiteral("Uno --")), QStringList {QStringLiteral("99001")});
    EXPECT_EQ(found(QStringLiteral("Tres;")), QStringList {QStringLiteral("99002")});
    EXPECT_EQ(found(QStringLiteral("Cinco /*")), QStringList {QStringLiteral("99003")});
    EXPECT_TRUE(w->Maker()->SQLText().contains(QStringLiteral("'Cinco /%%'")));
    // A star matches anything: a code, town or province starting with B, then anything, then "ona".
    EXPECT_EQ(found(QStringLiteral("B*ona")),
        (QStringList {QStringLiteral("08001"), QStringLiteral("08901"), QStringLiteral("08911")}));
    // Becomes 'bad%ONA%' and finds Badalona alone, which also shows that case does not matter.
    EXPECT_EQ(found(QStringLiteral("bad*ONA")), QStringList {QStringLiteral("08911")});
    // Only the star is a wildcard; an open bracket is a bracket.
    EXPECT_TRUE(found(QStringLiteral("_8")).isEmpty());
    // As wildcards, "_8" and "%8" would both have found the codes starting with 08.
    EXPECT_TRUE(found(QStringLiteral("%8")).isEmpty());
    EXPECT_TRUE(found(QStringLiteral("08[")).isEmpty());
    // A search without matches leaves an open, empty result, unlike the blank text below, which
    // closes it.
    EXPECT_TRUE(w->ResultOpen());
    // An empty text shows nothing.
    EXPECT_TRUE(found(QStringLiteral("   ")).isEmpty());
    EXPECT_FALSE(w->ResultOpen());

    // Accepting returns the code, then code, town, province and country.
    found(QStringLiteral("31"));
    // "31" matches 31001 alone; AcceptRow takes the row the cursor stands on.
    w->GetDataSet()->First();
    w->AcceptRow();
    EXPECT_EQ(w->Link()->ResultKind(), QStringLiteral("PK"));
    EXPECT_EQ(w->Link()->ResultValue, QVariant(QStringLiteral("31001")));
    EXPECT_EQ(w->Link()->KeyValue,
        QVariant(QVariantList {
            QStringLiteral("31001"), QStringLiteral("Pamplona"), QStringLiteral("Navarra"), QStringLiteral("ES")}));
}

} // namespace
} // namespace talvo
