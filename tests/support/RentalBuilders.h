#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of the rental rows the rental tests share: products, ledger
// movements of each origin, tariffs with their prices, contracts and quotes
// with lines, calculated rental periods and holidays; and readers of what
// the rental tables and summaries hold.

// Empties every rental table (and the holidays).
void clearRental(TestDatabase &db);

struct FxRentalProduct {
    int company = 1;
    QString code = QStringLiteral("GRUA1");
    QString description = QStringLiteral("Grua telescopica");
    QString tariff = QStringLiteral("T1"); // Tarifa
    int status = 0; // Estatus
    int blocked = 0; // Bloqueado
    QString warning = {}; // MensajeAviso
    QString serial = {}; // NumSerie
};
void writeRentalProduct(TestDatabase &db, const FxRentalProduct &product);

// One ledger row; origin 0 purchase, 1 sale, 2 rental, 3 repair, 4 transfer,
// 5 withdrawal, 6 revision; kind (Tipo) 0 in, 1 out, 2 revision. The
// number is the server's, returned.
struct FxRentalMovement {
    int company = 1;
    QString product = QStringLiteral("GRUA1");
    QString warehouse = QStringLiteral("A1");
    QString date = QStringLiteral("2026-03-02 10:00:00");
    int origin = 0;
    int kind = 0;
    QString quantity = QStringLiteral("1");
    QString price = QStringLiteral("0"); // PrecioNeto
    QString amount = {}; // Importe; empty: NULL
    int originCode = 0; // CodigoOrigen; 0: NULL
    QString originName = {};
};
qint64 writeRentalMovement(TestDatabase &db, const FxRentalMovement &movement);
// The presets of each origin the product card writes with.
FxRentalMovement rentalPurchase(const QString &quantity, const QString &date = QStringLiteral("2026-03-02"));
FxRentalMovement rentalSale(const QString &quantity, const QString &date = QStringLiteral("2026-03-02"));
FxRentalMovement rentalDeparture(const QString &quantity, const QString &date = QStringLiteral("2026-03-02"));
FxRentalMovement rentalReturn(const QString &quantity, const QString &date = QStringLiteral("2026-03-02"));
FxRentalMovement rentalRepairOut(const QString &quantity, const QString &date = QStringLiteral("2026-03-02"));
FxRentalMovement rentalRepairBack(const QString &quantity, const QString &date = QStringLiteral("2026-03-02"));
FxRentalMovement rentalTransfer(int kind, const QString &quantity, const QString &date = QStringLiteral("2026-03-02"));
FxRentalMovement rentalWithdrawal(const QString &quantity, const QString &date = QStringLiteral("2026-03-02"));
FxRentalMovement rentalRevision(const QString &date = QStringLiteral("2026-03-02"));
// Changes the quantity or removes one ledger row.
void setRentalMovementQuantity(TestDatabase &db, qint64 numero, const QString &quantity);
void deleteRentalMovement(TestDatabase &db, qint64 numero);

// A meter of a product (ALProductosContadores) and its type (ALContadores).
struct FxRentalMeter {
    int company = 1;
    QString product = QStringLiteral("GRUA1");
    QString meter = QStringLiteral("HORAS");
    int kind = 0;
    QString reading = {}; // Cantidad; empty: NULL
    QString every = {}; // RevisarCadaCantidad
    QString last = {}; // UltimaRevision (kind 2: a day number)
};
void writeRentalMeter(TestDatabase &db, const FxRentalMeter &meter);
void writeRentalMeterType(TestDatabase &db, const QString &code, int kind, const QString &description = QString());

// A tariff with one price per period: (period, price, minimum, minimum's
// period).
struct FxRentalTariffPrice {
    int period = 0;
    QString price = QStringLiteral("12");
    int minimum = 1;
    int minimumPeriod = 0;
};
struct FxRentalTariff {
    int company = 1;
    QString code = QStringLiteral("T1");
    QString description = QStringLiteral("Tarifa grua");
    QString category = QStringLiteral("MAQ");
    QString vat = QStringLiteral("G");
    QString group = QStringLiteral("GEN"); // GrupoContable
    QList<FxRentalTariffPrice> prices = {FxRentalTariffPrice {}};
};
void writeRentalTariff(TestDatabase &db, const FxRentalTariff &tariff);
void writeRentalTariffCategory(TestDatabase &db, const QString &code, const QString &description, int company = 1);

// A contract or quote line: price and quantity (CantAFacturar follows it
// unless given).
struct FxRentalLine {
    QString product = QStringLiteral("GRUA1");
    QString price = QStringLiteral("10");
    QString quantity = QStringLiteral("1");
    QString toInvoice = {}; // CantAFacturar; empty: the quantity
    QString warehouse = QStringLiteral("A1");
    int period = 0; // TarifaPeriodo
};
struct FxRentalDocument {
    int company = 1;
    QString number = QStringLiteral("C-1");
    int state = 0; // Estado
    QString date = QStringLiteral("2026-03-02");
    int customer = 100; // VenCliente
    QString customerName = QStringLiteral("Cliente 100");
    QString rate = QStringLiteral("1"); // Cotizacion
    QList<FxRentalLine> lines = {FxRentalLine {}};
};
void writeRentalContract(TestDatabase &db, const FxRentalDocument &contract);
void writeRentalQuote(TestDatabase &db, const FxRentalDocument &quote);
// Adds a line (numbered after the last) to a contract.
void addRentalContractLine(TestDatabase &db, const QString &number, const FxRentalLine &line, int company = 1);
void setRentalContractState(TestDatabase &db, const QString &number, int state, int company = 1);

// A calculated rental period of a contract line; an empty note: not yet on
// a delivery note (NULL unless `emptyNote`).
struct FxRentalPeriod {
    int company = 1;
    QString number = QStringLiteral("C-1");
    int line = 1;
    QString date = QStringLiteral("2026-03-31");
    QString amount = QStringLiteral("10"); // Importe
    QString note = {}; // Albaran
    bool emptyNote = false; // Albaran '' instead of NULL
};
void writeRentalPeriod(TestDatabase &db, const FxRentalPeriod &period);

// What a table or summary holds: `columns` of its rows in `order`, each row
// its cells joined by "|".
QStringList rentalRows(TestDatabase &db, const QString &table, const QString &columns, const QString &order);
// The stock summary's rows of a product: "almacen|origen|tipo|cantidad|nummovi".
QStringList rentalStockSummary(TestDatabase &db, const QString &product, int company = 1);

} // namespace talvo::test
