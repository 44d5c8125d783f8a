#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// Rows the supplier windows' tests start from and read back: the suppliers
// counter, suppliers and their payment accounts, the banks' BIC codes.
namespace talvo::test {

class TestDatabase;

// The suppliers counter (code 18, no series) of `company`, in force from
// `start`, with its last-used number; replaces the company's supplier counters.
void writeSupplierCounter(TestDatabase &db, const QString &lastUsed, bool active = true, int company = 1,
    const QDate &start = QDate(2000, 1, 1));
// Its last-used number ("<none>" without a counter).
QString supplierCounterLastUsed(TestDatabase &db, int company = 1);
// Removes every supplier of the company and their payment accounts.
void deleteSuppliers(TestDatabase &db, int company = 1);
// Removes every counter of the company.
void deleteCounters(TestDatabase &db, int company = 1);
// The stored columns of a supplier by name (lower case); empty when there is no row.
QVariantMap readSupplierRow(TestDatabase &db, int code, int company = 1);
// The supplier's search columns set at once (empty texts: NULL).
struct FxSupplierSearch {
    QString fiscalName = {};
    QString town = {};
    QString contact = {}; // Responsable
    QString alias = {};
    QString nif = {};
    QString phone1 = {};
};
void setSupplierSearchColumns(TestDatabase &db, int code, const FxSupplierSearch &values, int company = 1);
// The supplier's postal and fiscal address columns.
void setSupplierAddress(TestDatabase &db, int code, const QString &fiscal1, const QString &postalCode,
    const QString &town, const QString &province, const QString &country, int company = 1);
// The supplier's NIF and its type.
void setSupplierTaxId(TestDatabase &db, int code, const QString &nif, int tipoNIF, int company = 1);
// One row of BancosBIC (shared by every company).
void writeBankBIC(TestDatabase &db, const QString &bic, const QString &entity, const QString &name = QString());
// A supplier's payment accounts [Codigo, NumeroCuenta, Swift], by Codigo.
QList<QStringList> readSupplierPaymentAccounts(TestDatabase &db, int supplier, int company = 1);
// The product's phytosanitary classifications (ProductosClasificacionFitosanitarios).
void writePhytosanitaryClassifications(
    TestDatabase &db, const QString &product, const QStringList &classes, int company = 1);
// How many rows the company has in `table` (a program table name).
int countCompanyRows(TestDatabase &db, const QString &table, int company = 1);

} // namespace talvo::test
