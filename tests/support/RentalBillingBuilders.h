#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of what the rental billing reads: contracts with every column the
// billing copies or counts, their lines, services and line meters, the
// holidays, the stored delivery-note texts; and readers of the delivery
// notes it wrote.

// Empties the rental tables, the sales delivery notes, the counters, the
// customers and the stored delivery-note texts.
void clearRentalBilling(TestDatabase &db);

struct FxBillingLine {
    QString description = QStringLiteral("Grua telescopica");
    QString price = QStringLiteral("10"); // price of one period unit of one item
    QString quantity = QStringLiteral("1");
    QString toInvoice = {}; // CantAFacturar; empty: the quantity
    int period = 0; // TarifaPeriodo
    int minimum = 0; // Minimo
    QString deposit = QStringLiteral("0"); // Fianza per item
    QString insurance = QStringLiteral("0"); // PorcSeguro
    QString customerDiscount = QStringLiteral("0"); // DtoCliente
    QString vatType = QStringLiteral("GENERAL");
    QString vat = QStringLiteral("21");
    QString surcharge = QStringLiteral("0"); // RE
    QString group = QStringLiteral("ALQ"); // GrupoContable
    QString indemnity = QStringLiteral("0"); // Imdemnizacion
    QString returnNotes = {}; // ObservacionesRecepcion
};

struct FxBillingContract {
    int company = 1;
    QString number = QStringLiteral("C-1");
    int state = 1; // Estado: current
    QString date = QStringLiteral("2026-05-02");
    int hour = 1000; // Hora, hhmm
    int type = 0; // TipoContrato
    int days = 0; // DiasAfacturar
    QString firstBilling = QStringLiteral("="); // PrimeraFechaFactura; "=": the date, empty: NULL
    QString expiry = {}; // FechaExpiracion; empty: NULL
    int series = 1;
    int customer = 1;
    QString customerName = QStringLiteral("Cliente Uno");
    QString freeText = {}; // LibreTexto1
    QString shipName = {}; // EnvNombre (EnvDirec1 "Calle Mayor 1", EnvPoblacion "Lugo" when set)
    QList<FxBillingLine> lines = {FxBillingLine {}};
};
void writeBillingContract(TestDatabase &db, const FxBillingContract &contract);

// A service of a contract (numbered after the last).
struct FxBillingService {
    QString date = QStringLiteral("2026-05-02");
    QString description = QStringLiteral("Transporte");
    QString quantity = QStringLiteral("1");
    QString price = QStringLiteral("30");
    QString vatType = QStringLiteral("GENERAL");
    QString vat = QStringLiteral("21");
    QString group = QStringLiteral("SERV");
    QString note = {}; // Albaran
};
void addBillingService(TestDatabase &db, const QString &number, const FxBillingService &service, int company = 1);

// A meter reading of a contract line billed with a product.
struct FxBillingMeter {
    int line = 1;
    QString meter = QStringLiteral("HORAS");
    int kind = 0; // Tipo; 1: difference
    QString toInvoice = QStringLiteral("1.5"); // CantAFacturar
    QString product = QStringLiteral("HEXTRA"); // CodProducto
};
void addBillingMeter(TestDatabase &db, const QString &number, const FxBillingMeter &meter, int company = 1);

void writeHoliday(TestDatabase &db, const QString &date, int company = 1);
// A delivery-note text stored for every user of the invoicing window.
void writeBillingText(TestDatabase &db, const QString &varName, const QString &value);
// The stored text of that name (empty when none).
QString billingText(TestDatabase &db, const QString &varName);
void setContractLastBilling(TestDatabase &db, const QString &number, const QString &date, int company = 1);

// The delivery notes: "Numero|Serie|VenCliente|Fecha(yyyy-mm-dd)|VinculoOrigen|VinculoDocumento|DtoCliente"
// in number order; their lines "Descripcion|Cantidad|Precio|Importe|VinculoOrigen" (amounts with 2
// decimals) of one note in line order.
QStringList billingNotes(TestDatabase &db);
QStringList billingNoteLines(TestDatabase &db, const QString &note);
// The accumulated rows of a contract: "Linea|Fecha|Cantidad|Comentario|Cierre|Albaran" by line and date.
QStringList billingRentals(TestDatabase &db, const QString &number);
// "Estado|FechaUltimaFacturacion (yyyy-mm-dd or empty)" of a contract.
QString billingContractState(TestDatabase &db, const QString &number);

} // namespace talvo::test
