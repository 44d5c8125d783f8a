/*
 * Sets chosen columns on workshop rows that are already written, for fields the plain builders
 * leave out. Each setter names a table and the key that picks the row, and leaves the update to
 * updateRowColumns. A row must therefore be written before its columns are set. The remaining
 * functions add a task type and list the documents' keys.
 */
#include "tests/support/WorkshopFindBuilders.h"

#include <QRegularExpression>
#include <QVariantList>

#include "tests/support/FixtureTables.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void setWorkOrderColumns(
    const QSqlDatabase &db, int clase, const QString &number, const QVariantMap &columns, int company)
{
    // The company leads the key values although the condition names only the rest and starts with
    // AND: the helper supplies the company part. The other values follow the order of the question
    // marks.
    updateRowColumns(db, QStringLiteral("OTOrdenCab"), columns, QStringLiteral(" AND Clase = ? AND Numero = ?"),
        {company, clase, number});
}

void setWorkOrderColumns(TestDatabase &db, int clase, const QString &number, const QVariantMap &columns, int company)
{
    setWorkOrderColumns(db.connection(), clase, number, columns, company);
}

void setWorkOrderLineColumns(const QSqlDatabase &db, int clase, const QString &number, int kind, int line,
    const QVariantMap &columns, int company)
{
    // Kind is part of the key because operations and products are numbered apart: 0/1 and 1/1 are
    // different lines.
    updateRowColumns(db, QStringLiteral("OTOrdenLin"), columns,
        QStringLiteral(" AND Clase = ? AND Numero = ? AND TipoLinea = ? AND Linea = ?"),
        {company, clase, number, kind, line});
}

void setWorkOrderLineColumns(
    TestDatabase &db, int clase, const QString &number, int kind, int line, const QVariantMap &columns, int company)
{
    setWorkOrderLineColumns(db.connection(), clase, number, kind, line, columns, company);
}

void setWorkshopCustomerColumns(TestDatabase &db, int code, const QVariantMap &columns, int company)
{
    updateRowColumns(
        db.connection(), QStringLiteral("Clientes"), columns, QStringLiteral(" AND Codigo = ?"), {company, code});
}

void setWorkshopFileColumns(TestDatabase &db, const QString &id, const QVariantMap &columns, int company)
{
    updateRowColumns(
        db.connection(), QStringLiteral("OTExpedientes"), columns, QStringLiteral(" AND ID = ?"), {company, id});
}

void setWorkshopPunchColumns(
    TestDatabase &db, int employee, const QString &start, const QVariantMap &columns, int company)
{
    // The start time is part of the key and must match the one written. If `columns` changes
    // FechaInicio, later calls have to pass the new time.
    updateRowColumns(db.connection(), QStringLiteral("OTMarcajes"), columns,
        QStringLiteral(" AND Operario = ? AND FechaInicio = CAST(? AS timestamp)"), {company, employee, start});
}

void writeWorkshopTaskType(TestDatabase &db, const QString &code, const QString &description, int company)
{
    // Grupo is not listed, so it takes the column's default; writeTaskTypeRows sets it.
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO OTTareasTipos (Empresa, Codigo, Descripcion) VALUES (?, ?, ?)"),
        {company, code, description});
}

QStringList readWorkOrderKeys(TestDatabase &db, int company)
{
    // Gives keys such as "2 OT-1". Only added, removed or renumbered documents show up here, not
    // changes to other columns.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Clase || ' ' || Numero FROM OTOrdenCab WHERE Empresa = ? ORDER BY Clase, Numero"),
        {company});
}

} // namespace talvo::test
