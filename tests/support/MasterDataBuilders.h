#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of the master data rows that the business areas' tests share:
// write them through these rather than by hand in every suite.

// One company of Empresa with its parameters ("Name=Value" lines) and the
// decimals of its prices.
struct FxMasterCompany {
    int id = 1;
    QString name = QStringLiteral("Empresa de Pruebas");
    QString nif = QStringLiteral("B00000000");
    int decimals = 2;
    QStringList parameters = {};
};
// Writes the company, replacing a row of the same number.
void writeCompany(TestDatabase &db, const FxMasterCompany &company);
// The company's Parametros text as stored (empty when NULL or no company).
QString companyParametersText(TestDatabase &db, int company = 1);
// The company tools' fixture: user 62 ("tools", ADMIN, with `passwordHash`),
// companies 2 "Demo" and 3 "Destino", a zone of each and two bills of 3; the
// bills, zones and other companies there were are removed first.
void writeCompanyToolRows(TestDatabase &db, const QString &passwordHash);
// What the company tools leave: a company's bills (count and their series
// joined by ","), its zone codes joined by ",", the count of one zone, a
// company's name and the audit rows.
int countCompanyBills(TestDatabase &db, int company);
QString readCompanyBillSeries(TestDatabase &db, int company);
QString readCompanyZoneCodes(TestDatabase &db, int company);
int countCompanyZone(TestDatabase &db, int company, const QString &code);
QString readCompanyName(TestDatabase &db, int company);
int countAuditRows(TestDatabase &db);
// The database's version row, set and read as "version.revision".
void setDatabaseVersion(TestDatabase &db, int version, int revision);
QString readDatabaseVersion(TestDatabase &db);
// A user written as given (the password stored as it is, not hashed), after
// any row of that id; and the password column read back.
void writePlainUser(TestDatabase &db, int id, const QString &login, const QString &password, const QString &group);
QString readUserPassword(TestDatabase &db, int id);
// Removes a company's row.
void deleteCompanyRow(TestDatabase &db, int company);
// Companies 1 "UNO" and 2 "DOS" alone, a zone of 2 and user 9 ("borra", ADMIN).
void writeCompanyDeletionRows(TestDatabase &db);
int countCompanyRows(TestDatabase &db, int company);

// One warehouse of Almacenes; an empty group is written as NULL.
struct FxWarehouse {
    int company = 1;
    QString code = QStringLiteral("Central");
    QString name = QStringLiteral("Almacen Central");
    QString group = {};
    bool active = true;
};
// Writes the warehouse, replacing a row of the same company and code.
void writeWarehouse(TestDatabase &db, const FxWarehouse &warehouse);

// One supplier of Proveedores; empty texts are written as NULL.
struct FxSupplier {
    int company = 1;
    int code = 1;
    QString name = QStringLiteral("Proveedor de Pruebas");
    QString fiscalName = {};
    QString paymentMethod = QStringLiteral("CONTADO");
    QString documentFormat = {};
    QString email1 = {};
    QString email2 = {};
    QString language = {};
    QString warning = {}; // MensajeAviso
    int status = 0; // Estatus: 0 active, 1 withdrawn
    bool blocked = false;
    QString account = {}; // CuentaContable
    QString bank = {}; // Banco
    QString accountingGroup = {}; // GrupoContable, which its documents take
};
// Writes the supplier, replacing a row of the same company and code.
void writeSupplier(TestDatabase &db, const FxSupplier &supplier);

// One customer of Clientes (a negative code: a prospect); empty texts are
// written as NULL, FacturarA is the customer itself.
struct FxMasterCustomer {
    int company = 1;
    int code = 1;
    QString name = QStringLiteral("Cliente de Pruebas");
    QString fiscalName = {};
    QString paymentMethod = QStringLiteral("CONTADO");
    QString category = {};
    QString warning = {}; // MensajeAviso
    int status = 0; // Estatus: 0 active, 1 withdrawn
    bool blocked = false;
    QString account = {}; // CuentaContable
    // What the finders search and the labels print.
    QString nif = {};
    QString alias = {};
    QString contact = {}; // Responsable
    QString town = {}; // Poblacion
    QString salesman = {}; // Vendedor
    QString fiscalAddress = {}; // DirFiscal1
    QString postalAddress = {}; // DireccionPostal
};
// Writes the customer, replacing a row of the same company and code.
void writeCustomer(TestDatabase &db, const FxMasterCustomer &customer);

// One product of Productos; empty texts are written as NULL, money as text
// ("12.5") so that it reaches the database exactly.
struct FxProduct {
    int company = 1;
    QString code = QStringLiteral("P001");
    QString name = QStringLiteral("Producto de Pruebas");
    QString vatType = QStringLiteral("GENERAL"); // TipoIVA
    QString accountingGroup = QStringLiteral("MERC"); // GrupoContable
    QString standardCost = QStringLiteral("0"); // TCCosteEstandard
    QString discount1 = QStringLiteral("0"); // TCDto1
    QString discount2 = QStringLiteral("0"); // TCDto2
    QString surcharge1 = QStringLiteral("0"); // TCRecargo1
    QString surcharge2 = QStringLiteral("0"); // TCRecargo2
    QString specialTax = QStringLiteral("0"); // IPV
    QString lastCost = QStringLiteral("0"); // UltimoCoste
    QString salesPrice = QStringLiteral("0"); // TVTarifaVenta
    QString margin = QStringLiteral("0"); // TVMargen
    int priceBase = 0; // TVBaseCalculo
    int rounding = 3; // TVRedondeo
    QString warning = {}; // MensajeAviso
    QString associated = {}; // EnlazarCon
    int status = 0; // Estatus: 0 active, 1 withdrawn
    bool blocked = false;
    int variantDimensions = 0; // DimVariantes
};
// Writes the product, replacing a row of the same company and code.
void writeProduct(TestDatabase &db, const FxProduct &product);
// The product's notes (ProductosNotas), replacing the ones it had.
void writeProductNote(TestDatabase &db, const QString &product, const QString &notes, int company = 1);

// A VAT type: its name and percentages (decimal texts with a point).
struct FxVatType {
    QString name = {};
    QString iva = QStringLiteral("0");
    QString re = QStringLiteral("0");
};
// Replaces the company's VAT types with `types`.
void writeVatTypes(TestDatabase &db, const QList<FxVatType> &types, int company = 1);

} // namespace talvo::test
