#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of what hangs from rental contract lines (the line, service,
// meter and accumulated-rental windows and the contract printouts), added to
// RentalBuilders.h and RentalCardBuilders.h.

// An accessory of a product: `kind` 1 a rental product code, any other a
// text; the quantity per unit of the main line.
void writeRentalAccessory(TestDatabase &db, const QString &product, int kind, const QString &accessory,
    const QString &quantity = QStringLiteral("1"), int company = 1);
void writeRentalCharacteristic(
    TestDatabase &db, const QString &product, const QString &characteristic, int company = 1);

// Removes every product's accessories.
void clearRentalAccessories(TestDatabase &db);
// A product's kind (ALProductos.Tipo; 2 a service).
void setRentalProductKind(TestDatabase &db, const QString &product, int kind, int company = 1);
// A tariff's deposit and insurance percentage.
void setRentalTariffTerms(
    TestDatabase &db, const QString &tariff, const QString &fianza, const QString &porcSeguro, int company = 1);
// A meter type's included quantity and billing step.
void setRentalMeterTypeSteps(TestDatabase &db, const QString &meter, const QString &cantIncluida,
    const QString &frarPorTramosDe, int company = 1);

// Buys units of a product into a warehouse until its available stock there
// is `available` (whatever the contract lines already hold out).
void stockRentalProductTo(
    TestDatabase &db, const QString &product, const QString &warehouse, int available, int company = 1);

// A contract service row; an empty note: not on a delivery note.
struct FxRentalContractService {
    int company = 1;
    QString number = QStringLiteral("C-1");
    int line = 10000;
    QString code = QStringLiteral("PORTES");
    QString amount = QStringLiteral("10"); // Importe
    QString note = {}; // Albaran
};
void writeRentalContractService(TestDatabase &db, const FxRentalContractService &service);

// A contract line's meter row; empty readings are NULL.
struct FxRentalLineMeter {
    int company = 1;
    QString number = QStringLiteral("C-1");
    int line = 1;
    QString meter = QStringLiteral("HORAS");
    QString exit = {}; // ContSalida
    QString back = {}; // ContEntrada
    int kind = 0;
};
void writeRentalLineMeter(TestDatabase &db, const FxRentalLineMeter &meter);

// A VAT type (IVA, RE) of company 1, replacing one of that name.
void writeRentalVatType(
    TestDatabase &db, const QString &name, const QString &iva, const QString &re = QStringLiteral("0"));
// Fills the header columns a contract must have to be posted again
// (centre, payment method, accounting group, warehouse A1) where empty.
void completeRentalContractHeader(TestDatabase &db, const QString &number, int company = 1);
// Sets a contract header column to a text value (empty: NULL).
void setRentalContractColumn(
    TestDatabase &db, const QString &number, const QString &column, const QString &value, int company = 1);
// A contract header column as text ("" for NULL).
QString rentalContractColumn(TestDatabase &db, const QString &number, const QString &column, int company = 1);
// "CodContador|ContSalida|ContEntrada|CantAFacturar|Comentario" of a line's
// meters, by meter.
QStringList rentalLineMeters(TestDatabase &db, const QString &number, int line, int company = 1);
// "Linea|Producto|Descripcion|Cantidad|CantAFacturar|TarifaPeriodo|Precio" of
// a contract's lines (quantities with 2 decimals), by line.
QStringList rentalContractLines(TestDatabase &db, const QString &number, int company = 1);
// A product meter's reading (ALProductosContadores.Cantidad).
void setRentalMeterReading(
    TestDatabase &db, const QString &product, const QString &meter, const QString &reading, int company = 1);

} // namespace talvo::test
