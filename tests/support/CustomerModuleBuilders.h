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
// One field row of a table described for the customer forms.
struct TCustomerFieldRow {
    QString name;
    int type = 0; // 0 string, 2 integer, ...
    bool primaryKey = false;
    QString lookupModule = {};
};
// Creates the table `table` (dropped first) with a column per row (an
// "Empresa" row a smallint column) and describes it in _CustomerDCFields at
// positions 1, 2, ... in the order given.
void writeGenericTable(TestDatabase &db, const QString &table, const QList<TCustomerFieldRow> &fields);
// Rows of a generic table: each row's values as SQL literals joined by ", ".
void writeGenericRows(TestDatabase &db, const QString &table, const QStringList &columns, const QStringList &rows);
// The rows of a generic table ordered by its first column, columns joined by "|".
QStringList readGenericRows(TestDatabase &db, const QString &table, const QString &columns);
// "ID|Name|Type|Object" of the design rows whose ID is `id`.
QStringList readModuleDesigns(TestDatabase &db, const QString &id);
// A module design row of _Modules.
void writeModuleDesign(TestDatabase &db, const QString &id, const QString &name, int type, const QString &object);
// "ID|Name|Type" of every design row, sorted as texts (case first).
QStringList readModuleDesignKeys(TestDatabase &db);
// Every design row removed.
void clearModuleDesigns(TestDatabase &db);
// Every field row of a described table renamed to `name` (names no
// column may have included).
void renameCustomerFields(TestDatabase &db, const QString &table, const QString &name);
// A module's help text and notes in a language (HelpModulo).
void writeHelpModule(
    TestDatabase &db, const QString &module, const QString &language, const QString &text, const QString &notes);
// "Modulo|Idioma|Texto|Notas" of every module's help, by module and language
// (NULL as "NULL").
QStringList readHelpModules(TestDatabase &db);
// Every help text removed.
void clearHelpTexts(TestDatabase &db);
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
