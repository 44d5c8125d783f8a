#pragma once

#include <QString>
#include <QStringList>

// What the close and reopening of a work order are checked against: the
// sales delivery notes with their lines as stored, what a refused close must
// leave as it was, and the changes made to a note afterwards (invoiced, or
// deleted by hand).
namespace talvo::test {

class TestDatabase;

// Work order OT-1 of series 1 (counter 9 of the series at 0), customer 1
// with customers 10 and 9 on lines: task 1 an operation of 1 (a period on
// one day) with a product of 1 loaded at costs 5 and 6 and one of 10; task
// 2 an operation of 10; task 3 a manual operation of 9; a product of 9
// without task; file F-1 at Km 4000 below the order's 5000. Every product
// loaded, no punch. The workshop and the delivery notes are cleared first;
// the company, its VAT types and products P1..P3 are the caller's.
void writeCloseOrder(TestDatabase &db);

// "Numero|VenCliente|FraCliente|VenNombre|EnvNombre|EnvDirec1|Centro|Almacen|
// FormaPago|VinculoOrigen|VinculoDocumento|Estado|Fecha(yyyy-mm-dd)" of every
// delivery note, by number.
QStringList readCloseNotes(TestDatabase &db, int company = 1);
// "Numero|Descripcion|LibreTexto1|CantAFacturar|PrecioVenta|Importe|
// VinculoOrigen|PrecioCosteManualDL" of every delivery-note line, by note and
// line; money to two decimals as the driver reads it ("5.5").
QStringList readCloseNoteLines(TestDatabase &db, int company = 1);
// Everything a close or reopening writes, as one text a fact: notes, lines,
// links, the order's Estado, the last number of counter 9 in `serie` and
// every file's Km.
QStringList closeFootprint(TestDatabase &db, const QString &order, int serie, int company = 1);
// A note's Estado (2 invoiced), or the note gone without its lines' link.
void setCloseNoteState(TestDatabase &db, const QString &note, int state, int company = 1);
void deleteCloseNote(TestDatabase &db, const QString &note, int company = 1);
// Removes every delivery note and line.
void clearCloseNotes(TestDatabase &db);

} // namespace talvo::test
