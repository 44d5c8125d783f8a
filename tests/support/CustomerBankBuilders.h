#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Rows of a customer's bank accounts and ship-to addresses, the banks'
// BIC table and what the windows leave in the customer row.
namespace talvo::test {

class TestDatabase;

// One bank of BancosBIC.
struct FxBankBic {
    QString bic = QStringLiteral("CAIXESBBXXX"); // CodigoBIC
    QString bankCode = QStringLiteral("2100"); // CodigoEntidadEs
    QString name = QStringLiteral("Banco de Pruebas");
};
void writeBankBic(TestDatabase &db, const FxBankBic &bank);

// One account of ClientesCtaPago; empty texts and a null date are NULL.
struct FxCustomerAccount {
    int company = 1;
    int customer = 1;
    QString code = QStringLiteral("1");
    QString account = QStringLiteral("ES9121000418450200051332"); // NumeroCuenta
    QString bic {}; // Swift
    int mandateType = 0; // SEPA_TipoMandato
    QString reference {}; // SEPA_ReferenciaMandato
    QDate signature {}; // SEPA_FechaFirmaMandato
    int paymentType = 0; // SEPA_TipoPago
    QDate expiry {}; // SEPA_FechaCaducidadMandato
    QString suffix = QStringLiteral("000"); // SEPA_Sufijo
    QString comment {}; // Comentario
    int used = 0; // ContadorUsada
    bool cancelled = false;
};
// Writes the account, replacing one of the same key.
void writeCustomerAccount(TestDatabase &db, const FxCustomerAccount &account);

// One address of ClientesDirEnvio; empty texts are NULL.
struct FxShipTo {
    int company = 1;
    int customer = 1;
    QString code = QStringLiteral("1");
    QString name {}; // Nombre
    QString manager {}; // Responsable
    QString address1 {}; // Direccion1
    QString address2 {}; // Direccion2
    QString town {}; // Poblacion
    QString carrier {}; // Transportista
    QString hours {}; // HorarioReparto
    QString comment {}; // Comentario
    QString postalCode {}; // CPostal
    QString province {}; // Estado
    QString country {}; // Pais
    QString phone {}; // Telefono1
};
// Writes the address, replacing one of the same key.
void writeShipTo(TestDatabase &db, const FxShipTo &address);

// One place of CodigosPostales.
struct FxPostalCode {
    QString country = QStringLiteral("ES"); // Pais
    QString code = QStringLiteral("48001"); // Codigo
    QString town = QStringLiteral("Bilbao"); // Poblacion
    QString province = QStringLiteral("Vizcaya"); // Estado
};
// Writes the place, replacing one of the same country and code.
void writePostalCode(TestDatabase &db, const FxPostalCode &place);

// The customer's default account and address (CtaPago, DirEnvio); empty
// for NULL.
QString customerDefaultAccount(TestDatabase &db, int company, int customer);
QString customerDefaultShipTo(TestDatabase &db, int company, int customer);
// Makes `code` the customer's default account (empty: none).
void setCustomerDefaultAccount(TestDatabase &db, int company, int customer, const QString &code);

// The codes of the customer's accounts and addresses, in code order.
QStringList customerAccountCodes(TestDatabase &db, int company, int customer);
QStringList customerShipToCodes(TestDatabase &db, int company, int customer);

// A column of one account as text (dates yyyy-MM-dd); empty for NULL.
QString customerAccountValue(TestDatabase &db, int company, int customer, const QString &code, const QString &column);

// Removes the company's counter of mandate references (code 50).
void deleteMandateCounter(TestDatabase &db, int company = 1);

} // namespace talvo::test
