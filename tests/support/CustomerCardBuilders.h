#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

// Rows the customer card's tests start from and read back: the customers
// counter, postal codes and a customer row as stored.
namespace talvo::test {

class TestDatabase;

// The customers counter (code 1, no series) of `company`, in force from
// `start`, with its last-used number; replaces the company's customer counters.
void writeCustomerCounter(
    TestDatabase &db, const QString &lastUsed, int company = 1, const QDate &start = QDate(2000, 1, 1));
// Its last-used number ("<none>" without a counter).
QString customerCounterLastUsed(TestDatabase &db, int company = 1);
// Removes every customer of the company.
void deleteCustomers(TestDatabase &db, int company = 1);
// The customer's id in the web shop (eCommerceId).
void setCustomerECommerceId(TestDatabase &db, int code, int id, int company = 1);
// The customer's salesperson (Vendedor).
void setCustomerSalesman(TestDatabase &db, int code, const QString &salesman, int company = 1);
// One town of CodigosPostales.
void writePostalCode(
    TestDatabase &db, const QString &country, const QString &code, const QString &town, const QString &province);
// The stored columns of a customer by name (lower case); empty when there is no row.
QVariantMap readCustomerRow(TestDatabase &db, int code, int company = 1);
// The same for a ledger account of LDGCuentas.
QVariantMap readLedgerAccountRow(TestDatabase &db, const QString &account, int company = 1);

} // namespace talvo::test
