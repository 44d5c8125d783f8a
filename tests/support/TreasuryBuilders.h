#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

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
    QString invoice {}; // Factura
    QString account = QStringLiteral("43000001"); // Cuenta
    QString name {}; // Nombre
    QString amount = QStringLiteral("100"); // ImportePdte (and ImporteInicial)
    QDate invoiceDate {2026, 3, 1}; // FechaFra
    QDate dueDate {2026, 4, 1}; // FechaVto
    QString paymentMethod {}; // FormaPago
    QString billType {}; // TipoEfecto
    QString bank {}; // Banco
    QString remittance {}; // Remesa
    int cancelled = 0; // Cancelado
    QDate cancelledOn {}; // FechaCancel
    int situation = 0; // Situacion
    int state = 0; // Estado
    int defaultEntry = 0; // ImpagoAsientoNumero
    QString iban {}; // IBAN
    QString ccc {}; // CCC (an IBAN as the invoicing copies it)
    int replacedBy = 0; // ImpagoNuevoEfecto (0: NULL)
    int accountingInvoice = 0; // FraContableNumero: 0 none
    int accountingYear = 0; // FraContableEjercicio
    int vatCashLine = 0; // FraContableIVACajaLinea: 0 NULL
    int partner = 0; // ClienteProveedor; 0 is written as NULL
    QString swift {}; // Swift
    int mandateType = 0; // SEPA_TipoMandato
    QString mandateReference {}; // SEPA_ReferenciaMandato
    QDate mandateSigned {}; // SEPA_FechaFirmaMandato
    QString debitType {}; // SEPA_TipoAdeudo
    QString suffix {}; // SEPA_Sufijo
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
// Every column of a bill by name (Efectos' own spelling); empty when there
// is no such bill.
QVariantMap readBill(TestDatabase &db, int company, int number);
// The numbers of the company's bills, in order.
QList<int> billNumbers(TestDatabase &db, int company = 1);
// A ledger account with the name and bank details a bill takes from it.
struct FxBillAccount {
    int company = 1;
    QString account {};
    QString title {};
    QString bankAccount {}; // CuentaBanco
    QString swift {};
    QString mandateReference {}; // SEPA_ReferenciaMandato
    QDate mandateSigned {}; // SEPA_FechaFirmaMandato
    QString suffix {}; // SEPA_Sufijo
    QString fiscalAddress {}; // DirFiscal1
    QString town {}; // Poblacion
};
// Writes the account, replacing a row of the same company and code.
void writeBillAccount(TestDatabase &db, const FxBillAccount &account);

// A customer (side 0) or supplier (side 1) posted to a ledger account, and
// the payment account it names (none when `paymentCode` is empty).
struct FxBillParty {
    int company = 1;
    int side = 0;
    int code = 1;
    QString account {}; // CuentaContable
    QString paymentCode {}; // CtaPago
    QString iban {}; // the payment account's NumeroCuenta
    QString swift {};
    QString mandateReference {}; // customers only
};
// Writes the party and its payment account, replacing rows of the same keys.
void writeBillParty(TestDatabase &db, const FxBillParty &party);
// Gives a customer (side 0) or supplier (side 1) its fiscal address and
// town (DirFiscal1, Poblacion), the rest of its row as it was.
void writePartyAddress(
    TestDatabase &db, int side, int code, const QString &address, const QString &town, int company = 1);

// A row of the BIC table.
void writeBankBic(TestDatabase &db, const QString &bic, const QString &entity, const QString &name);

// One bank of Bancos with its three ledger accounts; empty texts are
// written as NULL.
struct FxBank {
    int company = 1;
    QString code = QStringLiteral("B1"); // Codigo
    QString name = QStringLiteral("Banco de Pruebas"); // Nombre
    QString account = QStringLiteral("57200001"); // CuentaContable
    QString discountedAccount = {}; // CuentaEfecDescontados
    QString debtAccount = {}; // CuentaDeudasPorEfectos
    QString ccc = {}; // CCC (an IBAN or a 20-digit account)
    QString swift = {};
    QString suffix = {}; // RemesaSufijo
    QString riskAccount = {}; // CuentaRiesgoCedente
    QString creditorId = {}; // IdentificadorCedente
};
// Writes the bank, replacing a row of the same company and code.
void writeBank(TestDatabase &db, const FxBank &bank);

// A bank entity and one of its statement concepts (the entity must exist).
void writeBankEntity(TestDatabase &db, const QString &entidad, const QString &nombre);
void writeBankConcept(TestDatabase &db, const QString &entidad, const QString &codigo, const QString &descripcion);
// "Entidad|Codigo|Descripcion" of every statement concept, in key order.
QStringList bankConceptRows(TestDatabase &db);

// Empties the cash-desk masters, movements and counts of every company.
void clearCashDesks(TestDatabase &db);
// "Codigo|Cuenta" of a cash-desk master table of company 1 ("Cajas" gives
// its CuentaCaja, "CajasFormasPago" and "CajasOperaciones" their Cuenta; NULL
// as ""), in Codigo order.
QStringList cashDeskMasterRows(TestDatabase &db, const QString &table);
// One remittance header of RemesasCobros (side 0) or RemesasPagos (side 1);
// a null date is written as NULL.
struct FxRemittance {
    int company = 1;
    int side = 0;
    QString number = QStringLiteral("R1"); // Numero
    int series = 1; // Serie
    QString bank = QStringLiteral("B1"); // Banco
    QDate date {2026, 4, 10}; // Fecha
    QDate secondDate {}; // FechaDescuento or FechaPago
    int type = 0; // Tipo
    int state = 0; // Estado
    int entryYear = 0; // AsientoEjercicio (0: NULL)
    int entryNumber = 0; // AsientoNumero (0: NULL)
};
// Writes the header, replacing a row of the same company and number.
void writeRemittance(TestDatabase &db, const FxRemittance &remittance);
// "Estado|AsientoEjercicio|AsientoNumero" of a header, NULL as ""; empty when
// there is no such header.
QString remittanceState(TestDatabase &db, int side, const QString &number, int company = 1);
// "Remesa|Estado|Cancelado|Banco|MedioCobroPago|FechaCobroPago (yyyy-MM-dd)|
// FechaCancel set (1/0)" of a bill, NULL as "".
QString billRemittanceState(TestDatabase &db, int number, int company = 1);
// A country of Paises with its fiscal code (empty: NULL).
void writeCountry(TestDatabase &db, const QString &code, const QString &fiscalCode);

} // namespace talvo::test
