/*
 * Exercises the design store, its XML export and import, and the module parameter helpers against
 * a real test database. One database serves the whole suite; before each test SetUp points the
 * session globals at it, empties both tables and opens a fresh connection, so no test sees
 * another's rows. The tests write through the store, the importer or plain SQL and then check the
 * tables with rows(), which reads over the test database's own connection instead of the one under
 * test.
 */
#include "framework/forms/store/fwFormStore.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/store/fwModulesXML.h"
#include "framework/forms/store/fwModulesXMLCodec.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"

using namespace talvo;

namespace {

class FormStoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new test::TestDatabase("fwformstore"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        // Server, user and database name are globals that PointSessionAt overwrites. TearDown
        // restores them by index, so this order has to match it.
        m_saved = {DBServerName, DBUserId, DBName};
        m_savedUser = CurrentUserId;
        m_savedCompany = CurrentCompany;
        test::PointSessionAt(*s_db);
        s_db->exec("DELETE FROM _Modules; DELETE FROM _ModulesUser");
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
    }
    void TearDown() override
    {
        // The connection is dropped before the globals change back, so it does not outlive the
        // session settings it was opened under.
        m_conn.reset();
        DBServerName = m_saved[0];
        DBUserId = m_saved[1];
        DBName = m_saved[2];
        CurrentUserId = m_savedUser;
        CurrentCompany = m_savedCompany;
    }
    // Turns each record into one string with its columns joined by '|', so a result compares as a
    // plain QStringList. NULL reads as empty text. A value that holds '|' itself would shift the
    // section() calls that split a record again. A query that fails marks the test as failed and
    // gives an empty list.
    QStringList rows(const QString &sql)
    {
        QSqlQuery q(s_db->connection());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                cols << q.value(i).toString();
            out << cols.join(u'|');
        }
        return out;
    }
    // The caller owns the store, which works on the raw pointer of m_conn. It has to be gone
    // before TearDown resets the connection, as a local of the test body is.
    std::unique_ptr<TfwDCFormStore> store()
    {
        return std::unique_ptr<TfwDCFormStore>(
            TfwDataComponent::Create<TfwDCFormStore>(nullptr, "", m_conn.get(), SessionContext()));
    }

    QStringList m_saved;
    int m_savedUser = 0;
    int m_savedCompany = 0;
    std::unique_ptr<TfwConnection> m_conn;
    static test::TestDatabase *s_db;
};
test::TestDatabase *FormStoreTest::s_db = nullptr;

} // namespace

TEST_F(FormStoreTest, SaveDesignKeepsOneRowPerKeyAndItsCreationTime)
{
    auto st = store();
    st->SaveDesign("TkvVE302", "Pendientes", "uno", dkQuery);
    const QStringList first = rows("SELECT Object, Created, Modified FROM _Modules");
    ASSERT_EQ(first.size(), 1);
    // Gives the second save a later clock time. Without the pause both saves could carry the same
    // Modified value and the inequality below would fail.
    QThread::msleep(20);
    st->SaveDesign("TkvVE302", "Pendientes", "dos", dkQuery);
    st->SaveDesign("TkvVE302", "Pendientes", "otro tipo", dkPageReport);
    // Type 2 is dkQuery. The page report shares ID and Name but not Type, so it gets its own row:
    // three saves leave two rows.
    const QStringList after = rows("SELECT Object, Created, Modified FROM _Modules WHERE Type = 2");
    ASSERT_EQ(after.size(), 1);
    // Sections 0, 1 and 2 are Object, Created and Modified, in the order of the select.
    EXPECT_EQ(after[0].section('|', 0, 0), "dos");
    EXPECT_EQ(after[0].section('|', 1, 1), first[0].section('|', 1, 1));
    EXPECT_NE(after[0].section('|', 2, 2), first[0].section('|', 2, 2));
    EXPECT_EQ(rows("SELECT count(*) FROM _Modules"), QStringList {"2"});
    // The store still stands on the record of the last save, the page report.
    EXPECT_EQ(st->Type->DisplayText(), "Page Report");
}

TEST_F(FormStoreTest, SaveDesignFailureReachesTheCaller)
{
    auto st = store();
    // Longer than the column: the server refuses it, and the caller hears so.
    EXPECT_ANY_THROW(st->SaveDesign(QString(80, 'x'), "n", "t", dkQuery));
    // A refused save must not leave the store in Insert with the rejected record still pending.
    EXPECT_NE(st->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(rows("SELECT count(*) FROM _Modules"), QStringList {"0"});
}

TEST_F(FormStoreTest, ExportThenImportIntoAnEmptyTableGivesTheSameRows)
{
    auto st = store();
    // Holds what XML trips over: markup characters, quotes, the CDATA end mark and a character
    // outside ASCII. It neither starts nor ends with white space, because the import trims a
    // design's text.
    const QString tricky = "object F: TForm\r\n  Caption = 'A & B < C \"x\" ]]> 10 €'\r\nend";
    st->SaveDesign("TkvVE302", "Vista & <uno>", tricky, dkQuery);
    st->SaveDesign("TkvVE302", "Form", "object Card: TCard\r\nend", dkForm);
    st->SaveDesign("TkvCO100", "Etiquetas \"A4\"", "object Labels: TLabels\r\n  Copias = 2\r\nend", dkPageReport);
    s_db->exec("UPDATE _Modules SET Description = 'Pedidos & más' WHERE Type = 2");
    const QString select = "SELECT ID, Name, Type, Object, COALESCE(Description, '') FROM _Modules ORDER BY ID, Type";
    const QStringList before = rows(select);

    QTemporaryDir dir;
    const QString file = dir.filePath("TalvoModules.xml");
    TfwModulesXML xml;
    xml.ExportAll(file, m_conn.get());

    // An outside parser also checks the file, since a writer and a reader that share a mistake
    // would agree with each other. Here a missing xmllint fails the test.
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    ASSERT_FALSE(xmllint.isEmpty());
    QProcess lint;
    lint.start(xmllint, {"--noout", file});
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    s_db->exec("DELETE FROM _Modules");
    ASSERT_TRUE(xml.ImportAll(file, m_conn.get()));
    EXPECT_TRUE(xml.Errors().isEmpty());
    QStringList after = rows("SELECT ID, Name, Type, Object FROM _Modules ORDER BY ID, Type");
    QStringList expected;
    // Cuts off the fifth column, Description, to match the four columns selected after the import.
    for (const QString &r : before)
        expected << r.section('|', 0, 3);
    EXPECT_EQ(after, expected);

    // One module's designs of one kind, found whatever the case of the identifier.
    s_db->exec("DELETE FROM _Modules");
    // The empty name takes both designs of the module, and the kind given here replaces the one in
    // the file: Form was exported as dkForm and arrives with Type 2.
    EXPECT_TRUE(xml.ImportModuleDesign(file, dkQuery, m_conn.get(), "", "TKVVE302"));
    EXPECT_EQ(rows("SELECT Name, Type FROM _Modules ORDER BY Name"), (QStringList {"Form|2", "Vista & <uno>|2"}));
    // The result is the number of designs stored: only TkvCO100 starts with this prefix, in any
    // case of letters.
    EXPECT_EQ(xml.ImportDesignsByPrefix(file, "tkvco", m_conn.get()), 1);
    EXPECT_FALSE(xml.ImportAll(dir.filePath("missing.xml"), m_conn.get()));
}

// A design that does not read as form text (here nested 60 000 deep, which
// would crash every window that opened it) is refused before it is stored;
// the good designs of the same file are stored.
TEST_F(FormStoreTest, ImportRefusesDesignsThatDoNotRead)
{
    QString deep;
    for (int i = 0; i < 60000; ++i)
        deep += QStringLiteral("object C: TPanel\r\n");
    for (int i = 0; i < 60000; ++i)
        deep += QStringLiteral("end\r\n");
    const QList<ModuleDesign> designs = {
        {"TkvVE302", "Buena", 2, "", "object V: TVista\r\n  Campos = 3\r\nend"},
        {"TkvVE302", "Honda", 2, "", deep},
        {"TkvVE302", "Texto", 2, "", "no es un diseño"},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath("TalvoModules.xml");
    // Written with the codec directly, so the unreadable designs need not pass through the store
    // first.
    ASSERT_TRUE(writeModulesXml(file, designs));
    TfwModulesXML xml;
    // Two refusals out of three do not make the import fail as long as a design was stored.
    EXPECT_TRUE(xml.ImportAll(file, m_conn.get()));
    EXPECT_EQ(rows("SELECT Name FROM _Modules ORDER BY Name"), QStringList {"Buena"});
    // One entry for each refused design, in file order, starting with its module and name.
    ASSERT_EQ(xml.Errors().size(), 2);
    EXPECT_TRUE(xml.Errors()[0].startsWith("TkvVE302/Honda: ")) << xml.Errors()[0].toStdString();
    EXPECT_TRUE(xml.Errors()[0].contains("más de 64 niveles anidados")) << xml.Errors()[0].toStdString();
    EXPECT_TRUE(xml.Errors()[1].startsWith("TkvVE302/Texto: ")) << xml.Errors()[1].toStdString();
}

TEST_F(FormStoreTest, ExportOfOneModuleUsesTheGivenKindAndDescription)
{
    auto st = store();
    st->SaveDesign("TkvVE302", "A", "a", dkQuery);
    st->SaveDesign("TkvVE302", "B", "b", dkQuery);
    st->SaveDesign("TkvVE303", "C", "c", dkQuery);
    QTemporaryDir dir;
    TfwModulesXML xml;
    const QString one = dir.filePath("one.xml");
    // The stored row has no description of its own; "Pedidos" goes into the file's Desc attribute.
    xml.ExportModuleDesign(one, dkQuery, m_conn.get(), "Pedidos", "B", "TkvVE302");
    QFile f(one);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("<TalvoModule ID=\"TkvVE302\" Name=\"B\" Type=\"2\" Desc=\"Pedidos\">"));
    EXPECT_FALSE(text.contains("Name=\"A\""));

    const QString none = dir.filePath("none.xml");
    xml.ExportModuleDesign(none, dkForm, m_conn.get(), "x", "", "TkvVE302");
    // The module has no design of kind dkForm, so no file is created, not even an empty one.
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_THROW(xml.ExportAll(dir.filePath("no/such/folder/x.xml"), m_conn.get()), EfwDCError);
}

TEST_F(FormStoreTest, NewUserReceivesTheModelUsersValues)
{
    s_db->exec("INSERT INTO _ModulesUser (ID, Usr, VarName, V_String, V_Integer) VALUES"
               " ('TkvVE302', 0, 'Position', '1 2 3 4', NULL), ('TkvVE302', 0, 'DataSheetWidth', NULL, 120),"
               " ('TkvVE302', -1, 'Serie', 'A', 7), ('TkvVE303', 0, 'Position', '9 9 9 9', NULL)");
    const TfwContext user8 {.Company = 1, .User = 8};
    EXPECT_TRUE(CopyModelUserParams(m_conn.get(), "TkvVE302", user8));
    // Only the two rows of user 0 for this module are copied. Serie belongs to user -1 and the
    // other Position to another module. DataSheetWidth holds just an integer, so its V_String
    // reads empty.
    EXPECT_EQ(rows("SELECT VarName, V_String FROM _ModulesUser WHERE Usr = 8 ORDER BY VarName"),
        (QStringList {"DataSheetWidth|", "Position|1 2 3 4"}));
    // Already has values: nothing copied again.
    EXPECT_FALSE(CopyModelUserParams(m_conn.get(), "TkvVE302", user8));

    TfwManageModuleParam params(nullptr, "TkvVE302", m_conn.get());
    // The reader takes the rows of user -1 and ignores the case of the name. Serie fills both
    // value columns, and each method reads its own: "A" and 7.
    EXPECT_EQ(params.ReadString("serie", "x"), "A");
    EXPECT_EQ(params.ReadInteger("SERIE", 0), 7);
    EXPECT_EQ(params.ReadString("Position", "def"), "def"); // per-user values are not installation values
}

TEST_F(FormStoreTest, InstallationValuesAWindowWritesAreWhatTheModuleReaderReads)
{
    TfwModuleUserStore common(&m_conn->ADOConnection(), "TkvVE413", TfwModuleUserStore::CommonUser);
    common.Load();
    common.WriteString("CuentaPPago", "5700001");
    common.WriteInteger("ContabilizarExistencias", 1);
    TfwModuleUserStore mine(&m_conn->ADOConnection(), "TkvVE413", 4);
    mine.Load();
    mine.WriteString("CuentaPPago", "per-user");

    TfwManageModuleParam params(nullptr, "TkvVE413", m_conn.get());
    // User 4 wrote the same name later, and that value must not hide the common one.
    EXPECT_EQ(params.ReadString("cuentappago", ""), "5700001");
    EXPECT_EQ(params.ReadInteger("ContabilizarExistencias", 0), 1);
    EXPECT_EQ(params.ReadInteger("Falta", 9), 9);
    // Without a connection the reader opens one of its own on the session's database.
    TfwManageModuleParam own(nullptr, "TkvVE413", nullptr);
    // Reading over a second connection also shows that the writes above were committed.
    EXPECT_EQ(own.ReadString("CuentaPPago", ""), "5700001");
}

TEST_F(FormStoreTest, CopyProcedureFailureIsReported)
{
    TspUsuarioCopiarParamsModelo proc(nullptr, m_conn.get());
    proc.ModuloID = "TkvVE302";
    proc.UsuarioDestino = 3;
    // The table is empty here, so success does not depend on having a row to copy.
    EXPECT_TRUE(proc.Execute());
    // The procedure cannot reach its table: the caller hears of it.
    s_db->exec("ALTER TABLE _ModulesUser RENAME TO _ModulesUser_off");
    EXPECT_ANY_THROW(proc.Execute());
    // The suite shares this table, so it has to get its name back. EXPECT above, unlike ASSERT,
    // lets the test reach this line even if nothing was thrown.
    s_db->exec("ALTER TABLE _ModulesUser_off RENAME TO _ModulesUser");
}
