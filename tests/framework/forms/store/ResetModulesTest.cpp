/*
 * Resets windows to their standard designs and checks what comes back from the design file and
 * which user values are deleted. SetUp exports the original designs to a file and then alters the
 * table, so a restored design can be told from an untouched one by its text. The two halves of a
 * reset match names differently: designs by the start of the class name, user values by the whole
 * name. The tests compare complete listings of both tables, so an unwanted change to a
 * neighbouring class shows up too.
 */
#include "framework/forms/store/fwResetModules.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "framework/data/fwDB.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/store/fwModulesXML.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"

using namespace talvo;

namespace {

// The design file holds the standard designs of three classes; the table
// holds changed copies of them, a design of the user's own and stored values.
class ResetModulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new test::TestDatabase("fwresetmodules"); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        test::PointSessionAt(*s_db);
        m_conn = std::make_unique<TfwConnection>();
        m_conn->Open();
        s_db->exec("DELETE FROM _Modules; DELETE FROM _ModulesUser;"
                   "INSERT INTO _Modules (ID, Name, Type, Object) VALUES"
                   " ('TkvVE302', 'Form', 1, 'object E302: TForm end'),"
                   " ('TkvVE302B', 'Pendientes', 2, 'object E302B: TForm end'),"
                   " ('TkvVE30', 'Form', 1, 'object E30: TForm end')");
        // Must stand between the two blocks of statements. The file has to receive the original
        // texts, before the next statement overwrites them with "cambiado" and adds the user's own
        // design, which the file must not contain.
        TfwModulesXML().ExportAll(file(), m_conn.get());
        s_db->exec("UPDATE _Modules SET Object = 'cambiado';"
                   "INSERT INTO _Modules (ID, Name, Type, Object) VALUES ('TkvVE302', 'Mia', 2, 'propia');"
                   "INSERT INTO _ModulesUser (ID, Usr, VarName, V_String) VALUES"
                   " ('TkvVE302', -1, 'Grid', 'a'), ('TkvVE302', 0, 'Grid', 'b'), ('TkvVE302', 7, 'Grid', 'c'),"
                   " ('TkvVE302', 7, 'ActiveModel', 'd'), ('TkvVE302B', 7, 'Grid', 'e'),"
                   " ('TkvVE30', 7, 'Grid', 'f')");
        reset.SetDBConnection(m_conn.get());
        reset.DesignFileName = file();
    }
    QString file() const { return m_dir.filePath("TalvoModules.xml"); }
    static QStringList rows(const QString &sql)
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
    static QStringList designs() { return rows("SELECT ID, Name, Object FROM _Modules ORDER BY ID, Name"); }
    // Lists only which values exist, not their contents, because a reset deletes whole rows.
    static QStringList values() { return rows("SELECT ID, Usr, VarName FROM _ModulesUser ORDER BY ID, Usr, VarName"); }

    test::SessionGuard m_guard;
    QTemporaryDir m_dir;
    std::unique_ptr<TfwConnection> m_conn;
    TResetearModulos reset;
    static test::TestDatabase *s_db;
};
test::TestDatabase *ResetModulesTest::s_db = nullptr;

} // namespace

TEST_F(ResetModulesTest, ReloadsDesignsByPrefixAndDeletesOnlyTheExactNamesValues)
{
    // Written in lower case, so the match ignores case. "TkvVE302" and "TkvVE302B" both start with
    // the name and are reloaded; "TkvVE30" is shorter than the name and stays changed. "Mia" keeps
    // its text because the file has no design of that name.
    reset.ResetModule("tkvve302");
    EXPECT_EQ(designs(),
        (QStringList {"TkvVE30|Form|cambiado", "TkvVE302|Form|object E302: TForm end", "TkvVE302|Mia|propia",
            "TkvVE302B|Pendientes|object E302B: TForm end"}))
        << "designs of every class starting with the name come back; others are left alone";
    EXPECT_EQ(values(), (QStringList {"TkvVE30|7|Grid", "TkvVE302B|7|Grid"}))
        << "all users, the model user and the installation lose the values of that one class";
}

TEST_F(ResetModulesTest, AMissingDesignFileStillDeletesTheValues)
{
    reset.DesignFileName = m_dir.filePath("no-existe.xml");
    reset.ResetModule("TkvVE302");
    // The three standard designs are all still in their changed state. The user's own design holds
    // "propia" and is not counted.
    EXPECT_EQ(rows("SELECT count(*) FROM _Modules WHERE Object = 'cambiado'"), QStringList {"3"});
    EXPECT_EQ(values(), (QStringList {"TkvVE30|7|Grid", "TkvVE302B|7|Grid"}));
}

TEST_F(ResetModulesTest, NamesThatMatchNothingChangeNothing)
{
    // Taken once before the loop, so a change made by one name would also fail the comparisons for
    // the names after it.
    const QStringList designsBefore = designs();
    const QStringList valuesBefore = values();
    // The last two would match everything if spliced into the statement or
    // taken as an empty prefix.
    for (const QString name : {"TkvXX999", "x' OR ''='", "   "}) {
        reset.ResetModule(name);
        EXPECT_EQ(designs(), designsBefore) << name.toStdString();
        EXPECT_EQ(values(), valuesBefore) << name.toStdString();
    }
}
