#include "tests/support/CustomerModuleBuilders.h"

#include "platform/sql/SqlLiteral.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void writeCustomerModule(
    TestDatabase &db, const QString &name, int type, const QString &description, const QString &object)
{
    db.exec(QStringLiteral("INSERT INTO _CustomerModules (Name, Description, Type, Object) VALUES (%1, %2, %3, %4)")
                .arg(sql::quotedString(name), sql::quotedString(description))
                .arg(type)
                .arg(object.isEmpty() ? QStringLiteral("NULL") : sql::quotedString(object)));
}

QStringList readCustomerModules(TestDatabase &db)
{
    return testsupport::QueryRows(
        db.connection(), QStringLiteral("SELECT Name, Type, Description FROM _CustomerModules ORDER BY Name"));
}

QString readCustomerModuleObject(TestDatabase &db, const QString &name)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT COALESCE(Object, '') FROM _CustomerModules WHERE Name = %1")
            .arg(sql::quotedString(name)))
        .value(0);
}

void clearCustomerModules(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM _CustomerModules; DELETE FROM _ModulesUser; DELETE FROM _CustomerDCEvents; "
                           "DELETE FROM _CustomerDCFields; DELETE FROM _CustomerDC"));
}

} // namespace talvo::test
