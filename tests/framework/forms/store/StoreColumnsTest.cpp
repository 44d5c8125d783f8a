/*
 * Selects each listed column from its table in a new test database and expects no error, so a
 * column that is missing or renamed there is reported by name. The list has to follow the names
 * that the program's code uses. The test has no fixture and therefore saves and restores the
 * global connection settings itself.
 */
#include <gtest/gtest.h>

#include <QString>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "platform/sql/SqlSession.h"
#include "tests/framework/data/SessionGuard.h"
#include "tests/support/TestDatabase.h"

using namespace talvo;

namespace {

struct StoredColumn {
    const char *table;
    const char *column;
};

// The columns of the module-design store, the per-user values and the
// company row that the windows of every area read and write by name.
const StoredColumn kStoredColumns[] = {
    {"_Modules", "ID"},
    {"_Modules", "Name"},
    {"_Modules", "Type"},
    {"_Modules", "Description"},
    {"_Modules", "Object"},
    {"_Modules", "Created"},
    {"_Modules", "Modified"},
    {"_ModulesUser", "ID"},
    {"_ModulesUser", "Usr"},
    {"_ModulesUser", "VarName"},
    {"_ModulesUser", "V_String"},
    {"_ModulesUser", "V_Bool"},
    {"_ModulesUser", "V_Integer"},
    {"_ModulesUser", "V_Float"},
    {"_ModulesUser", "V_Object"},
    {"Empresa", "ID"},
    {"Empresa", "Nombre"},
    {"Empresa", "NIF"},
    {"Empresa", "Decimales"},
    {"Empresa", "Parametros"},
    {"Empresa", "PeriodoProtegido"},
};

} // namespace

TEST(StoreColumns, EveryColumnReadByNameIsThere)
{
    test::TestDatabase db("fwstore_columns");
    const QString server = DBServerName, user = DBUserId, name = DBName;
    test::PointSessionAt(db);
    {
        // The inner block closes the connection before the settings are put back and before the
        // test database is destroyed.
        TfwConnection conn;
        conn.Open();
        for (const StoredColumn &c : kStoredColumns) {
            // The condition is never true, so no rows are needed. The statement still fails when
            // the table or column name is unknown.
            const QString sql
                = QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(QLatin1String(c.column), QLatin1String(c.table));
            // Does not stop at the first failure, so one run lists all the missing columns.
            EXPECT_NO_THROW(conn.ADOConnection().exec(sql)) << c.table << "." << c.column;
        }
    }
    DBServerName = server;
    DBUserId = user;
    DBName = name;
}
