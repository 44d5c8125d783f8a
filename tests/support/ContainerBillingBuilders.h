#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// What the container invoicing tests read back: the billing lines in full,
// the sales delivery notes made of them with their lines, and the counters'
// last numbers.

// "Linea|Motivo|Calculo|Producto|Zona|Bultos|Dias|Precio|Importe|Desde|Hasta|LineaMovimiento|Albaran" of a
// container's billing lines (dates yyyy-mm-dd, numbers with four decimals, NULL empty).
QStringList containerBillingDetail(TestDatabase &db, int number, int company = 1);
// "Numero|VenCliente|VinculoOrigen|VinculoDocumento" of every delivery note in number order.
QStringList containerNotes(TestDatabase &db);
// "Descripcion|Cantidad|PrecioVenta|GrupoContable|VinculoOrigen" of one note's lines in line order.
QStringList containerNoteLines(TestDatabase &db, const QString &note);
// "Codigo|Serie|UltimoUsado" of every counter.
QStringList counterValues(TestDatabase &db);
// "Linea|Facturado" of a container's movements; "Fecha|Facturado" of its inspections.
QStringList containerMovementInvoiced(TestDatabase &db, int number);
QStringList containerInspectionInvoiced(TestDatabase &db, int number);

} // namespace talvo::test
