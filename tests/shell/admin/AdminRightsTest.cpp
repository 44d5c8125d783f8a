// Group rights and company exclusions: one row per code, replaced in one
// transaction so a failure half-way keeps the old rows.
#include <QSqlQuery>

#include "shell/admin/AdminRights.h"
#include "tests/framework/data/DataTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace talvo;

// Runs the save and read functions for a group's module rights and company exclusions against a
// real database, then reads the result back through the same connection. The database is opened
// once for the suite and both tables are emptied before each test, so the tests can reuse the
// group "Ventas" in any order. Failure cases send one valid and one unstorable value, then check
// that the earlier rows are still there. The refusal texts need no database, so they sit outside
// the fixture.
class AdminRightsTest : public test::DataConnectionTest<AdminRightsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("adminrights")); }
    void SetUp() override
    {
        test::DataConnectionTest<AdminRightsTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM UsuariosGruposPermisos; DELETE FROM UsuariosGruposEmpresa"));
    }
};

TEST_F(AdminRightsTest, ModuleRightsStoredOncePerCode)
{
    // Five codes go in and two remain: "ca003" and the second "CA003" count as repeats of the
    // first, ignoring case, and the blank one is dropped.
    SaveGroupModuleRights(m_conn.get(), QStringLiteral("Ventas"),
        {QStringLiteral("CA003"), QStringLiteral("VE302"), QStringLiteral("ca003"), QStringLiteral(" "),
            QStringLiteral("CA003")});
    EXPECT_EQ(ReadGroupModuleRights(m_conn.get(), QStringLiteral("Ventas")),
        (QStringList {QStringLiteral("CA003"), QStringLiteral("VE302")}));
    QSqlQuery q(s_db->connection());
    // Counts the stored rows directly, as a list read back might hide duplicates. There is no
    // group filter, so the count of 2 relies on the tables starting empty.
    q.exec(QStringLiteral("SELECT COUNT(*) FROM UsuariosGruposPermisos WHERE Permiso = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
}

TEST_F(AdminRightsTest, SavingReplacesOnlyThatGroup)
{
    SaveGroupModuleRights(m_conn.get(), QStringLiteral("Ventas"), {QStringLiteral("VE302"), QStringLiteral("GN001")});
    SaveGroupModuleRights(m_conn.get(), QStringLiteral("Compras"), {QStringLiteral("CO001")});
    SaveGroupModuleRights(m_conn.get(), QStringLiteral("Ventas"), {QStringLiteral("VE303")});
    EXPECT_EQ(ReadGroupModuleRights(m_conn.get(), QStringLiteral("Ventas")), QStringList {QStringLiteral("VE303")});
    EXPECT_EQ(ReadGroupModuleRights(m_conn.get(), QStringLiteral("Compras")), QStringList {QStringLiteral("CO001")});
    // An empty list is a valid save that clears the group.
    SaveGroupModuleRights(m_conn.get(), QStringLiteral("Ventas"), {});
    EXPECT_TRUE(ReadGroupModuleRights(m_conn.get(), QStringLiteral("Ventas")).isEmpty());
}

TEST_F(AdminRightsTest, FailedInsertKeepsTheOldRows)
{
    SaveGroupModuleRights(m_conn.get(), QStringLiteral("Ventas"), {QStringLiteral("VE302"), QStringLiteral("GN001")});
    // A code wider than the column fails on the server after the delete ran.
    const QString tooWide(30, QLatin1Char('X'));
    EXPECT_ANY_THROW(SaveGroupModuleRights(m_conn.get(), QStringLiteral("Ventas"), {QStringLiteral("CA003"), tooWide}));
    // The failed save must end its own transaction before the exception reaches the caller, or
    // later work on this connection would run inside it.
    EXPECT_FALSE(m_conn->InTransaction());
    // Saved as VE302, GN001 but expected in code order. CA003, valid by itself, must not remain
    // either.
    EXPECT_EQ(ReadGroupModuleRights(m_conn.get(), QStringLiteral("Ventas")),
        (QStringList {QStringLiteral("GN001"), QStringLiteral("VE302")}));
}

TEST_F(AdminRightsTest, CompanyExclusionsReplacedInOneTransaction)
{
    SaveGroupCompanyExclusions(m_conn.get(), QStringLiteral("Ventas"), {3, 1, 3});
    EXPECT_EQ(ReadGroupCompanyExclusions(m_conn.get(), QStringLiteral("Ventas")), (QList<int> {1, 3}));
    // A company number out of the column's range fails after the delete.
    EXPECT_ANY_THROW(SaveGroupCompanyExclusions(m_conn.get(), QStringLiteral("Ventas"), {2, 100000}));
    // Company 2 was in range, yet it must be undone together with the delete of 1 and 3.
    EXPECT_EQ(ReadGroupCompanyExclusions(m_conn.get(), QStringLiteral("Ventas")), (QList<int> {1, 3}));
    SaveGroupCompanyExclusions(m_conn.get(), QStringLiteral("Ventas"), {});
    EXPECT_TRUE(ReadGroupCompanyExclusions(m_conn.get(), QStringLiteral("Ventas")).isEmpty());
}

TEST(AdminRefusals, TextsQuoteTheGroup)
{
    // Compared character by character: this text ends with a full stop, the company one does not.
    EXPECT_EQ(AdminModuleRightsRefusal(),
        QStringLiteral("No es posible modificar los permisos del grupo \"admin\" ya que siempre tiene acceso a todas "
                       "las areas de la aplicación."));
    EXPECT_EQ(AdminCompanyAccessRefusal(),
        QStringLiteral("No es posible modificar los permisos del grupo \"admin\" ya que siempre tiene acceso a todas "
                       "las Empresas"));
}

} // namespace
