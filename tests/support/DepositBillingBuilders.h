#pragma once

#include <QString>
#include <QStringList>

namespace talvo::test {

class TestDatabase;

// What the deposit invoicing tests read back and break: the sales delivery
// notes it wrote with their lines, the note number of each deposit line, and
// a refusal of the database on the update of one deposit line.

// Empties the sales delivery notes, their lines and the counters.
void clearDepositNotes(TestDatabase &db);
// "Numero|Serie|VenCliente|Fecha(yyyy-mm-dd)|SuReferencia|NumPedido|Vendedor|LibreTexto2|Almacen|Centro"
// of every note in number order.
QStringList depositNotes(TestDatabase &db);
// "Linea|Producto|Descripcion|Cantidad|PrecioVenta|Almacen" of one note in line order (amounts with four
// decimals, NULL texts empty).
QStringList depositNoteLines(TestDatabase &db, const QString &note);
// "Linea|Albaran" of a deposit's lines (NULL empty).
QStringList depositLineNotes(TestDatabase &db, const QString &number);
// The database refuses every update of that deposit line until the refusal
// is lifted.
void refuseDepositLineUpdate(TestDatabase &db, const QString &number, int linea);
void liftDepositLineRefusal(TestDatabase &db);

} // namespace talvo::test
