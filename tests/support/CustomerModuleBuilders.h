#pragma once

#include <QString>
#include <QStringList>

// Rows of the customer modules' tables as their windows' tests need them.
namespace talvo::test {

class TestDatabase;

// A module of _CustomerModules; `object` is its definition text.
void writeCustomerModule(
    TestDatabase &db, const QString &name, int type, const QString &description, const QString &object = {});
// "Name|Type|Description" of every module, by name.
QStringList readCustomerModules(TestDatabase &db);
// The definition text of one module (empty when none).
QString readCustomerModuleObject(TestDatabase &db, const QString &name);
// Every module, remembered value and table customisation removed.
void clearCustomerModules(TestDatabase &db);

} // namespace talvo::test
