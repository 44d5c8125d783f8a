#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace talvo::test {

class TestDatabase;

// Builders of VAT-book invoices (LDGFacturasCab) with their VAT lines
// (LDGFacturasIVA) and cash-basis lines (LDGFacturasIVACaja). Money as text
// ("21.5") so that it reaches the database exactly.
struct FxVatLine {
    int line = 10000; // Lin
    QString base = QStringLiteral("100");
    QString vatRate = QStringLiteral("21"); // PorcIVA
    QString vat = QStringLiteral("21"); // CuotaIVA
    QString surchargeRate = QStringLiteral("0"); // PorcRE
    QString surcharge = QStringLiteral("0"); // CuotaRE
    QString deductible = QStringLiteral("21"); // CuotaDeducible
    int baseKind = 0; // TipoBase: 0 goods, 1 services
    QString rectifiedBase = QStringLiteral("0"); // BaseRectificada
    QString rectifiedVat = QStringLiteral("0"); // CuotaRectificada
};
struct FxCashLine {
    int line = 1; // Lin
    QDate date {2026, 3, 10}; // Fecha
    QString amount = QStringLiteral("0"); // Importe
    QString base = QStringLiteral("0");
    QString vat = QStringLiteral("0"); // IVA
    int means = 0; // Medio (-1: NULL)
    QString iban {}; // IBAN (empty: NULL)
    int siiState = 0; // SII_Estado
    int bill = 0; // Efecto (0: NULL)
    QString csv {}; // SII_CSV (empty: NULL)
};
struct FxVatInvoice {
    int company = 1;
    int year = 2026; // Ejercicio
    int book = 0; // Libro: 0 received, 1 issued
    int number = 1; // Numero
    QDate date {2026, 3, 1}; // Fecha
    QDate issued {2026, 3, 1}; // FechaEmision
    int kind = 0; // Tipo
    QString account = QStringLiteral("40000001"); // Cuenta
    QString name = QStringLiteral("Proveedor"); // Nombre
    QString taxId = QStringLiteral("B12345674"); // NIF
    int taxIdKind = 1; // TipoNIF
    QString document = QStringLiteral("F-1"); // Documento
    QString total = QStringLiteral("121"); // ImporteFactura
    int linked = 0; // NumeroVinculado
    int siiState = 0; // SII_Estado
    int siiCancelled = 0; // SII_Anulado
    QString csv {}; // SII_CSV (empty: NULL)
    int entry = 0; // Asiento
    QString description {}; // DescripcionOperacion (empty: NULL)
    QString country = QStringLiteral("ES"); // Pais
    int rectifying = 0; // Naturaleza
    QString lastDocument {}; // HastaDocumento (empty: NULL)
    QString comment {}; // Comentario (empty: NULL)
    // The SII classification as a registered invoice holds it (all empty /
    // -1: left as the table has them).
    QString siiInvoiceKind {}; // SII_TipoFactura
    QString siiRegime {}; // SII_ClaveRegimen
    QString siiNotExempt {}; // SII_TipoNoExenta
    int siiAgencyState = -1; // SII_EstadoHacienda
    QString irpfBase {}; // IRPFBase (empty: left as the table has it)
    QString irpfAmount {}; // IRPFImporte (empty: left as the table has it)
    // The informative declarations' columns (empty / -1: left as the table has them).
    QString cash {}; // ImporteMetalico
    int operation349 = -1; // TipoOperacion349
    int rectified349Kind = -1; // Rectificativa349TipoOperacion
    int rectified349Year = -1; // Rectificativa349Ejercicio
    QString rectified349Period {}; // Rectificativa349Periodo
    QString rectified349Base {}; // Rectificativa349Base
    std::vector<FxVatLine> lines {FxVatLine {}};
    std::vector<FxCashLine> cashLines {};
};
// Writes the invoice and its lines, replacing rows of the same key.
void writeVatInvoice(TestDatabase &db, const FxVatInvoice &invoice);
// Deletes the invoice of that key with its VAT and cash-basis lines.
void deleteVatInvoice(TestDatabase &db, int company, int year, int book, int number);
// One row of an invoice's SII log (LDGFacturasSIILog).
struct FxSiiLog {
    int company = 1;
    int year = 2026;
    int book = 0;
    int number = 1;
    QDateTime sent {}; // FechaEnvio
    int action = 0; // Accion
    QString result {}; // Resultado
};
void writeSiiLog(TestDatabase &db, const FxSiiLog &log);
// The log rows of an invoice as "Accion|Resultado", by FechaEnvio.
QStringList siiLogRows(TestDatabase &db, int company, int year, int book, int number);
// The names held under a tax identifier, in this order: "Clientes:<NombreFiscal>",
// "Proveedores:<NombreFiscal>", "LDGCuentas:<Titulo>" and
// "LDGFacturasCab:<Ejercicio>/<Numero>:<Nombre>" (each table by its key).
QStringList namesUnderTaxId(TestDatabase &db, int company, const QString &taxId);
// Sets a customer's NIF and fiscal name.
void setCustomerTaxId(TestDatabase &db, int company, int code, const QString &taxId, const QString &fiscalName);
// Sets the columns of an account the VAT-book card reads (RegimenIVA, TipoNIF, NIF).
void setAccountTaxData(
    TestDatabase &db, int company, const QString &account, int regime, int taxIdKind, const QString &taxId);
// The address and contact columns of an account the model 347 reads.
struct FxAccountAddress {
    QString postalCode {}; // CPostal
    QString country {}; // Pais
    QString street1 {}; // DirFiscal1
    QString street2 {}; // DirFiscal2
    QString town {}; // Poblacion
    QString state {}; // Estado
    QString email {}; // EMail1
    QString responsible {}; // Responsable
};
void setAccountAddress(TestDatabase &db, int company, const QString &account, const FxAccountAddress &address);
// Sets an account's withholding type (LibreEntero1; -1: NULL).
void setAccountWithholdingKind(TestDatabase &db, int company, const QString &account, int kind);
// An account's RegimenIVA and NIF as "regime|NIF".
QString accountTaxData(TestDatabase &db, int company, const QString &account);
// The invoice's header as "Tipo|NumeroVinculado|SII_Estado|Fecha|FechaEmision|Documento|ImporteFactura"
// (dates ISO, money with two decimals); empty when missing.
QString vatInvoiceHeader(TestDatabase &db, int company, int year, int book, int number);
// Its VAT lines as "Lin|Base|PorcIVA|CuotaIVA|PorcRE|CuotaRE", by Lin.
QStringList vatInvoiceLines(TestDatabase &db, int company, int year, int book, int number);
// Its cash-basis lines as "Lin|Fecha|Importe|Base|IVA|Medio|Efecto|Comentario", by Lin.
QStringList vatInvoiceCashLines(TestDatabase &db, int company, int year, int book, int number);

} // namespace talvo::test
