#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// Builders of the rental masters the rental card and window tests share,
// and the rows they read back.

// Empties the rental masters (tariffs, products with what hangs from them,
// services, meter types, the two code tables, the movement ledger) of every
// company, the holidays, and the tariff and product counters (36, 37).
void clearRentalMasters(TestDatabase &db);

// One price line of a tariff (ALTarifasLin).
struct FxRentalPrice {
    int periodo = 0;
    QString precio = QStringLiteral("12");
    int minimo = 1;
    int minimoPeriodo = 0;
};
void writeRentalTariff(TestDatabase &db, const QString &code, const QString &description,
    const QList<FxRentalPrice> &prices = {}, int company = 1);

void writeRentalProduct(TestDatabase &db, const QString &code, const QString &description, const QString &tariff,
    int company = 1);
void writeRentalService(
    TestDatabase &db, const QString &code, const QString &description, int estatus = 0, int company = 1);
void writeRentalMeterType(TestDatabase &db, const QString &code, const QString &description, int tipo);

// A document counter of company 1 in force since 2000, no series, with its
// last number used (empty: none).
void writeRentalCounter(TestDatabase &db, int code, const QString &lastUsed);
// Its last number used; "-" when it has none, empty when there is no row.
QString rentalCounterLast(TestDatabase &db, int code);

// "Codigo|Descripcion|Tipo" of the meter types of company 1 by code.
QStringList rentalMeterTypeRows(TestDatabase &db);
// "Codigo|GrupoContable" of the tariffs or services of company 1 by code.
QStringList rentalTariffRows(TestDatabase &db);
QStringList rentalServiceRows(TestDatabase &db);
// "Codigo|Descripcion|Tarifa" of the products of company 1 by code.
QStringList rentalProductRows(TestDatabase &db);
// "Producto|Origen|Tipo|Cantidad|PrecioNeto|Importe" of the movements of company 1.
QStringList rentalMovementRows(TestDatabase &db);

} // namespace talvo::test
