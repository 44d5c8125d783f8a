#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QVariantList>
#include <QVariantMap>
#include <QString>

namespace talvo::test {

// A text column's value: an empty text is a NULL of type text.
QVariant TextOrNull(const QString &text);

// "UPDATE table SET a = ?, b = ? WHERE Empresa = ?" + `where`, with the
// columns' values and then the key's (the company first). A column name that
// is not a plain identifier fails the test and writes nothing.
void updateRowColumns(
    const QSqlDatabase &db, const QString &table, const QVariantMap &columns, const QString &where, QVariantList key);

class TestDatabase;

// The shared fixture tables. A test database is a copy of the product's
// (made from the shipped script), so the fixtures sit beside the product's
// tables, use its Spanish collation and take their company from its Empresa
// table. Each table is declared here once; a suite creates the ones it needs
// and writes its own rows.

// A row of the product's Empresa table.
struct FxCompany {
    int id = 1;
    QString name = {};
    QString nif = {};
};
// Replaces every company of Empresa with `companies`.
void setCompanies(TestDatabase &db, const QList<FxCompany> &companies);

// fx_clientes: a customer-like table kept per company (Empresa, Codigo,
// Nombre, Ciudad; key Empresa, Codigo).
struct FxCustomer {
    FxCustomer(int company_, const QString &code_, const QString &name_, const QString &city_ = QString())
        : company(company_)
        , code(code_)
        , name(name_)
        , city(city_)
    {
    }
    int company;
    QString code = {};
    QString name = {};
    QString city = {}; // null: NULL
};
void createCustomers(TestDatabase &db, const QList<FxCustomer> &rows = {});
void insertCustomers(TestDatabase &db, const QList<FxCustomer> &rows);
// Empties fx_clientes and writes `rows`.
void resetCustomers(TestDatabase &db, const QList<FxCustomer> &rows);

// A document: header fx_pedidos (Empresa, Numero, Cliente) and its lines
// fx_pedidos_lineas (Empresa, Numero, Linea, Texto).
struct FxOrder {
    int company = 1;
    int number = 0;
    QString customer = {};
};
struct FxOrderLine {
    int company = 1;
    int number = 0;
    int line = 0;
    QString text = {};
};
void createOrders(TestDatabase &db, const QList<FxOrder> &orders = {}, const QList<FxOrderLine> &lines = {});

// fx_rejilla: rows for list grids: Codigo (key), "Nombre Largo" (a name
// with a blank, varchar(200)), Importe numeric(19,4), Fecha timestamp and
// Estado smallint (an enumerated value).
struct FxGridRow {
    int code = 0;
    QString name = {};
    QString amount = {}; // decimal text with a point; null: NULL
    QString date = {}; // "yyyy-MM-dd hh:mm:ss"; null: NULL
    int state = 0;
};
void createGridRows(TestDatabase &db, const QList<FxGridRow> &rows = {});

// fx_ventas_zona: sales lines for listings with groups, kept per company
// (Empresa, Linea key; Zona, Cliente, Producto texts, Importe numeric(19,4),
// Fecha timestamp).
struct FxZoneSale {
    int company = 1;
    int line = 0;
    QString zone = {};
    QString customer = {};
    QString product = {};
    QString amount = {};
    QString date = {}; // "2024-01-31"; empty: NULL
};
void createZoneSales(TestDatabase &db, const QList<FxZoneSale> &rows = {});

// fx_lineas (id, txt): plain lines of text for statement and transaction tests.
void createTextLines(TestDatabase &db);

} // namespace talvo::test
