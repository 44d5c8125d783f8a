#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "framework/data/fwDBQuery.h"
#include "tests/framework/data/DataTestSupport.h"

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
        const QStringList columns = QString::fromLatin1(c.columns).split(QStringLiteral(", "));
        for (const QString &column : columns) {
            TfwQuery q;
            q.SetDBConnection(m_conn.get());
            q.SetSQLText(QStringLiteral("SELECT %1 FROM %2 WHERE 1=0").arg(column, QLatin1String(c.table)));
            EXPECT_NO_THROW(q.Open()) << c.table << "." << column.toStdString();
            EXPECT_NE(q.FindField(column), nullptr) << c.table << "." << column.toStdString();
        }
    }
}
