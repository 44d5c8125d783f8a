#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Rows of the customer modules' tables as their windows' tests need them.
namespace talvo::test {

class TestDatabase;

// A module of _CustomerModules; `object` is its definition text.
void writeCustomerModule(
    TestDatabase &db, const QString &name, int type, const QString &description, const QString &object = {});
// Replaces the definition text of a module.
void setCustomerModuleObject(TestDatabase &db, const QString &name, const QString &object);
// "Name|Type|Description" of every module, by name.
QStringList readCustomerModules(TestDatabase &db);
// The definition text of one module (empty when none).
QString readCustomerModuleObject(TestDatabase &db, const QString &name);
// A customised table, last changed long ago, with fields at the positions given.
void writeCustomerTable(TestDatabase &db, const QString &table, const QList<int> &fieldPositions = {});
// "Pos|FieldName|Required|PrimaryKey" of a table's fields, by position.
QStringList readCustomerFields(TestDatabase &db, const QString &table);
// Whether the table's row was changed within the last hour, and by whom: "recent|UserId".
QString readCustomerTableStamp(TestDatabase &db, const QString &table);
// The SQL lines of a customer report over fx_ventas_zona (FixtureTables.h):
// Zona, Cliente, Producto, Linea, Importe of the company, user filters applied.
QStringList zoneSalesReportSql();
// The same with a required option {Desde} on Linea.
QStringList zoneSalesFromLineReportSql();
// A report statement naming an option {Cliente} inside quotes.
QString reportSqlWithClienteOption();
// A report statement with a "}" that opens nothing.
QString reportSqlWithStrayBrace();
// Every module, remembered value and table customisation removed.
void clearCustomerModules(TestDatabase &db);

} // namespace talvo::test
