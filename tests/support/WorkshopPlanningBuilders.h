#pragma once

#include <QString>
#include <QStringList>

// Rows the appointment, planning and file tests start from and read back:
// a counter period, planned operators and a planning centre, whether a
// workshop row is held by another session, and the sales delivery notes a
// file's sale wrote.
namespace talvo::test {

class TestDatabase;

// One more period of a workshop counter, in force from `from`.
void addWorkshopCounterPeriod(
    TestDatabase &db, int code, int serie, const QString &from, const QString &lastUsed, int company = 1);
// An operator row of the employee (who must exist) with its Planificar.
void writePlanningOperator(TestDatabase &db, int employee, int planificar, int company = 1);
// A work centre of RHCentros whose workshop schedule is `schedule`.
void writePlanningCentre(TestDatabase &db, const QString &code, const QString &schedule, int company = 1);
// Whether another session holds a lock on the document's header, or on the
// file's row (asked without waiting).
bool workOrderHeaderLocked(TestDatabase &db, int clase, const QString &number, int company = 1);
bool workshopFileLocked(TestDatabase &db, const QString &id, int company = 1);
// The sales delivery notes: "Numero|Serie|VenCliente|Fecha" ordered by number.
QStringList workshopSaleNotes(TestDatabase &db, int company = 1);
// A note's lines: "Descripcion|CantAFacturar|PrecioVenta|PrecioCosteManualDL|GrupoContable" by line.
QStringList workshopSaleNoteLines(TestDatabase &db, const QString &number, int company = 1);
// A file's "Estado|VentaPropia".
QString workshopFileOwnership(TestDatabase &db, const QString &id, int company = 1);
// A file's stored ID by its description (the first).
QString workshopFileIdOf(TestDatabase &db, const QString &description, int company = 1);

} // namespace talvo::test
