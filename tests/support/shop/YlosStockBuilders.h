#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// The program's stock figures the stock jobs read, written straight into
// the movements and the pending summaries.

// Empties movements, pending summaries and stock journals.
void clearStockFigures(TestDatabase &db);
// One movement making the product's stock in the warehouse `units`
// (decimal text; negative is an exit).
void writeStockUnits(
    TestDatabase &db, const QString &product, const QString &warehouse, const QString &units, int company = 1);
// Units pending delivery (sales orders) or receipt (purchase orders) of the
// product in the warehouse, as a summary row of the attributes given.
void writePendingUnits(TestDatabase &db, bool toServe, const QString &product, const QString &warehouse,
    const QString &units, const QString &attribute = {}, int company = 1);
// The product's stock in the warehouse from its movements ("0" for none).
QString stockUnits(TestDatabase &db, const QString &product, const QString &warehouse, int company = 1);
// The stock journals as "CodDiario|Numero|Serie|Motivo|Centro", then their
// lines as "Linea|Producto|Descripcion|UnidStockCalculadas|UnidStockFisico|
// Tipo|Cantidad|Unidades|Almacen|Precio", in order.
QStringList stockJournalHeaders(TestDatabase &db);
QStringList stockJournalLines(TestDatabase &db);
// The last number counter 14 (regularisations) issued for series 1.
QString regularisationCounter(TestDatabase &db, int company = 1);

} // namespace talvo::test
