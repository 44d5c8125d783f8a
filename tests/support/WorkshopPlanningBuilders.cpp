/*
 * Writes planning rows with single INSERT statements and reads tables back as text, one string per
 * row with its columns joined by '|'. Each statement fills or filters Empresa, so the rows of one
 * company do not show up in another's result. The two lock questions share a helper that tries to
 * lock the row itself and takes the failure of that attempt as the answer. The other functions run
 * their statement through QueryRowsWith on the test database's connection.
 */
#include "tests/support/WorkshopPlanningBuilders.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Asked in a transaction of its own, so that an answer never keeps a lock.
bool lockedRow(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlDatabase c = db.connection();
    c.transaction();
    QSqlQuery q(c);
    q.prepare(sql);
    // Values bind by position, so the list must follow the order of the question marks in `sql`.
    for (const QVariant &v : values)
        q.addBindValue(v);
    // NOWAIT makes the server raise an error at once when another session holds the row, and that
    // error is the "locked" answer. A row that does not exist gives false, because the SELECT then
    // succeeds with no rows.
    const bool locked = !q.exec();
    // When the SELECT succeeds it has locked the row itself, and when it fails the transaction
    // accepts no more statements; the rollback ends either state before the connection is used
    // again.
    c.rollback();
    return locked;
}

} // namespace

void addWorkshopCounterPeriod(
    TestDatabase &db, int code, int serie, const QString &from, const QString &lastUsed, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo)"
                       " VALUES (?, ?, ?, CAST(? AS timestamp), ?, 1, 1)"),
        {company, code, serie, from, lastUsed});
}

void writePlanningOperator(TestDatabase &db, int employee, int planificar, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO OTOperarios (Empresa, Empleado, Planificar) VALUES (?, ?, ?)"),
        {company, employee, planificar});
}

void writePlanningCentre(TestDatabase &db, const QString &code, const QString &schedule, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO RHCentros (Empresa, Codigo, Descripcion, HorarioTaller) VALUES (?, ?, ?, ?)"),
        {company, code, code, schedule});
}

bool workOrderHeaderLocked(TestDatabase &db, int clase, const QString &number, int company)
{
    return lockedRow(db,
        QStringLiteral(
            "SELECT Numero FROM OTOrdenCab WHERE Empresa = ? AND Clase = ? AND Numero = ? FOR UPDATE NOWAIT"),
        {company, clase, number});
}

bool workshopFileLocked(TestDatabase &db, const QString &id, int company)
{
    return lockedRow(db, QStringLiteral("SELECT ID FROM OTExpedientes WHERE Empresa = ? AND ID = ? FOR UPDATE NOWAIT"),
        {company, id});
}

QStringList workshopSaleNotes(TestDatabase &db, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Numero || '|' || Serie || '|' || VenCliente || '|' || to_char(Fecha, 'YYYY-MM-DD')"
                       " FROM AlbaranesVentasCab WHERE Empresa = ? ORDER BY Numero"),
        {company});
}

QStringList workshopSaleNoteLines(TestDatabase &db, const QString &number, int company)
{
    // In SQL, || gives NULL as soon as one operand is NULL, so each nullable column is turned into
    // '' to keep the rest of the line readable. A line "Aceite" of 2 units at 12.5 without cost or
    // group reads "Aceite|2.00|12.50||".
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT COALESCE(Descripcion, '') || '|' || COALESCE(CAST(CAST(CantAFacturar AS numeric(19,2))"
                       " AS text), '') || '|' || COALESCE(CAST(CAST(PrecioVenta AS numeric(19,2)) AS text), '') || '|'"
                       " || COALESCE(CAST(CAST(PrecioCosteManualDL AS numeric(19,2)) AS text), '') || '|' ||"
                       " COALESCE(GrupoContable, '') FROM AlbaranesVentasLin WHERE Empresa = ? AND Numero = ?"
                       " ORDER BY Linea"),
        {company, number});
}

QString workshopFileOwnership(TestDatabase &db, const QString &id, int company)
{
    // An unknown file gives an empty string, since value(0) on an empty list returns a default
    // QString. A NULL VentaPropia reads as 0.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral(
            "SELECT Estado || '|' || COALESCE(VentaPropia, 0) FROM OTExpedientes WHERE Empresa = ? AND ID = ?"),
        {company, id})
        .value(0);
}

QString workshopFileIdOf(TestDatabase &db, const QString &description, int company)
{
    // Descriptions may repeat; ordering by ID makes the choice among equal ones repeatable.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT ID FROM OTExpedientes WHERE Empresa = ? AND Descripcion = ? ORDER BY ID"),
        {company, description})
        .value(0);
}

} // namespace talvo::test
