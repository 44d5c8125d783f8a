#pragma once

#include <QString>
#include <QStringList>

#include "platform/core/Currency.h"

namespace talvo::test {

class TestDatabase;

// Builders of the customs-deposit rows the tests share: deposit headers and
// their entry and exit lines (exits stored negative, as the controller
// stores them), and readers of the stored lines.

// An exact amount of a decimal text with a point ("2.5").
Currency depositAmount(const char *text);

// Empties both deposit tables.
void clearDeposits(TestDatabase &db);

struct FxDeposit {
    int company = 1;
    QString number = QStringLiteral("D1");
    int series = 1;
    QString date = QStringLiteral("2026-03-02");
    int state = 0; // Estado: 0 open, 1 closed
    int customer = 7; // VenCliente
    int invoiceTo = 7; // FraCliente
    QString warehouse = QStringLiteral("A1");
    QString centre = QStringLiteral("C1");
    QString paymentMethod = QStringLiteral("CONT");
    int regime = 0; // RegimenIVA
    QString currency = {}; // Moneda; empty: NULL
    double rate = 1; // Cotizacion
};
void writeDeposit(TestDatabase &db, const FxDeposit &deposit);

struct FxDepositLine {
    int line = 10000;
    int kind = 0; // TipoMov: 0 entry, 1 exit
    QString date = QStringLiteral("2026-03-02");
    QString product = QStringLiteral("P1");
    QString warehouse = QStringLiteral("A1");
    QString lot = QStringLiteral("L1");
    QString units = QStringLiteral("10"); // as stored: exits negative
    QString quantity = {}; // Cantidad; empty: the units
    QString price = QStringLiteral("0");
    int situation = 3; // Situacion (entries); exits are written blank
    QString deliveryNote = {}; // Albaran; empty: NULL
};
void writeDepositLine(TestDatabase &db, const FxDeposit &deposit, const FxDepositLine &line);

// How a customer is invoiced (Clientes): the customer that gets its invoices
// (FacturarA, 0 itself), the invoicing period, the grouping of its delivery
// notes and its series.
struct FxDepositCustomerTerms {
    int invoiceTo = 0;
    int period = 0; // TipoFra
    int grouping = 0; // AgruparAlbaranes
    int series = 0;
};
void setDepositCustomerTerms(TestDatabase &db, int customer, const FxDepositCustomerTerms &terms, int company = 1);

// The lines of a deposit, "Linea|TipoMov|Producto|Partida|Almacen|Unidades|
// Cantidad|CantidadDUA|Importe" in line order (amounts as the database gives them: "4",
// "-2.5").
QStringList depositLineRows(TestDatabase &db, const QString &number, int company = 1);
// The header's "Numero|Serie|Estado|VenCliente|FraCliente|TipoFra|
// AgrupaAlbaranes|RegimenIVA" (Estado NULL as 0), empty when none.
QString depositHeaderRow(TestDatabase &db, const QString &number, int company = 1);

} // namespace talvo::test
