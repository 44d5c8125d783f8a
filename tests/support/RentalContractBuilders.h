#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders the contract card, return and change-of-conditions tests add to
// RentalBuilders.h, and readers of what they wrote.

// The contracts' counter (40) of company 1 for a series, in force since
// 2000, with its last number used (empty: none); the old rows of that series
// replaced.
void writeContractCounter(TestDatabase &db, int series, const QString &lastUsed);
// Every contracts' counter row (40) of every company and series removed.
void clearContractCounters(TestDatabase &db);
// Its last number used; "-" when it has none, empty when there is no row.
QString contractCounterLast(TestDatabase &db, int series);

// A product meter's reading (ALProductosContadores.Cantidad); empty when null
// or missing.
QString rentalMeterReading(TestDatabase &db, const QString &product, const QString &meter);

// One meter row of a contract line (ALContratosLinContadores).
struct FxContractLineMeter {
    QString number = QStringLiteral("C-1");
    int line = 1;
    QString product = QStringLiteral("GRUA1");
    QString meter = QStringLiteral("HORAS");
    QString exit = QStringLiteral("100"); // ContSalida
    QString entry = QStringLiteral("150"); // ContEntrada
    int kind = 0; // Tipo; 1 "Diferencia"
};
void writeContractLineMeter(TestDatabase &db, const FxContractLineMeter &meter);

// A contract's delivery data and planned return date (empty: NULL).
void setContractDelivery(TestDatabase &db, const QString &number, const QString &name, const QString &nif,
    const QString &phone, const QString &plannedReturn = QString());
// A line's units to rent again.
void setContractLineRentAgain(TestDatabase &db, const QString &number, int line, const QString &quantity);
// A customer's bill-to customer, discount, series and invoicing period
// (TipoFra).
void setCustomerContractTerms(
    TestDatabase &db, int customer, int billTo, const QString &discount, int series, int invoicing = 0);

// A payment method (replaced) and whether rental documents paid so carry a
// deposit (FianzaAlquiler).
void writeRentalPaymentMethod(TestDatabase &db, const QString &code, int deposit, int company = 1);

// From now on, writing a contract that follows another (NumeroAnterior set)
// fails in the database, as a lost connection would; undone by
// allowRentAgainContracts.
void failRentAgainContracts(TestDatabase &db);
void allowRentAgainContracts(TestDatabase &db);

// The rental ledger rows of a contract (origin 2):
// "line|kind|warehouse|quantity|yyyy-mm-dd", by line and kind descending.
QStringList contractMovements(TestDatabase &db, const QString &number);
// Columns of a contract header ("|"-joined); empty when it does not exist.
QString contractRow(TestDatabase &db, const QString &number, const QString &columns);

} // namespace talvo::test
