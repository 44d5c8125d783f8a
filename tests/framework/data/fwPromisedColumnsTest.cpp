#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/ColumnPresence.h"

using namespace talvo;

namespace {

class FrameworkTableColumnsTest : public test::DataConnectionTest<FrameworkTableColumnsTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase("fwtablecolumns"); }
};

} // namespace

// The columns of the framework's own tables that later areas read and write
// by name (the audit switch, the customer field and event definitions): each
// must stay selectable under that name through the program's own dialect, so
// a rename in the schema fails here and not in an area built on it.
TEST_F(FrameworkTableColumnsTest, EachNamedColumnIsSelectableFromItsTable)
{
    struct Case {
        const char *table;
        const char *columns;
    };
    const Case cases[] = {
        {"_Properties", "AuditDataChanges"},
        {"_CustomerDCFields",
            "TableName, Pos, FieldName, FieldType, DisplayLabel, Required, LookukModule, DisplayFormat, EnumText, "
            "DisplayWidth"},
        {"_CustomerDCEvents", "TableName, Event, ScriptText"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(test::RefusedColumns(*m_conn, QString::fromLatin1(c.table),
                      QString::fromLatin1(c.columns).split(QStringLiteral(", "))),
            QStringList())
            << c.table;
    }
}
