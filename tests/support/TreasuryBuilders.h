#pragma once

#include <QDate>
#include <QString>

namespace talvo::test {

class TestDatabase;

// One bill of Efectos. Money as text ("12.5") so that it reaches the
// database exactly; empty texts and a null date are written as NULL.
struct FxBill {
    int company = 1;
    int number = 1; // Numero
    int side = 0; // Cartera: 0 receivable, 1 payable
    QString document = QStringLiteral("F-1"); // Documento
    int instalment = 1; // NumeroVto
    int series = 1; // Serie
    QString invoice; // Factura
    QString account = QStringLiteral("43000001"); // Cuenta
    QString name; // Nombre
    QString amount = QStringLiteral("100"); // ImportePdte (and ImporteInicial)
    QDate invoiceDate {2026, 3, 1}; // FechaFra
    QDate dueDate {2026, 4, 1}; // FechaVto
    QString paymentMethod; // FormaPago
    QString billType; // TipoEfecto
    QString bank; // Banco
    QString remittance; // Remesa
    int cancelled = 0; // Cancelado
    QDate cancelledOn; // FechaCancel
    int situation = 0; // Situacion
    int state = 0; // Estado
    int defaultEntry = 0; // ImpagoAsientoNumero
    QString iban; // IBAN
    int accountingInvoice = 0; // FraContableNumero: 0 none
    int vatCashLine = 0; // FraContableIVACajaLinea: 0 NULL
    int partner = 0; // ClienteProveedor; 0 is written as NULL
};
// Writes the bill, replacing a row of the same company and number.
void writeBill(TestDatabase &db, const FxBill &bill);
void deleteBill(TestDatabase &db, int company, int number);

// "Cancelado|Estado|FechaCobroPago (yyyy-MM-dd)|FechaCancel set (1/0)" of a
// bill; empty when it does not exist.
QString billSettlement(TestDatabase &db, int company, int number);
// The lines of a journal entry in Linea order, each as
// "Linea|Cuenta|CuentaError|Signo|Importe (2 decimals)|Concepto|Documento|Efecto|Modelo", NULL as "".
QStringList entryLineRows(TestDatabase &db, int company, int year, int number);

// One bank of Bancos with its three ledger accounts; empty texts are
// written as NULL.
struct FxBank {
    int company = 1;
    QString code = QStringLiteral("B1"); // Codigo
    QString name = QStringLiteral("Banco de Pruebas"); // Nombre
    QString account = QStringLiteral("57200001"); // CuentaContable
    QString discountedAccount; // CuentaEfecDescontados
    QString debtAccount; // CuentaDeudasPorEfectos
};
// Writes the bank, replacing a row of the same company and code.
void writeBank(TestDatabase &db, const FxBank &bank);

} // namespace talvo::test
