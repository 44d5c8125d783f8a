/*
 * Clears, fills and lists the workshop's small catalogue tables, one company at a time. Each
 * insert adds to what is there, so a test that needs an exact catalogue calls
 * clearWorkshopCatalogue first. The readers return sorted rows, so they can be compared with a
 * fixed list.
 */
#include "tests/support/WorkshopCatalogBuilders.h"

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void clearWorkshopCatalogue(TestDatabase &db, int company)
{
    // A table name cannot be bound as a value, so it is joined into the SQL from this fixed list;
    // the company is bound.
    for (const char *table : {"OTOperaciones", "OTOperacionesTipos", "OTOperacionesTarifas", "OTTareasTipos",
             "OTOrdenTipos", "OTExpedientesTipos", "OTExpedientesSituacion", "OTMarcas"})
        testsupport::QueryRowsWith(db.connection(),
            QStringLiteral("DELETE FROM ") + QLatin1String(table) + QStringLiteral(" WHERE Empresa = ?"), {company});
    testsupport::QueryRowsWith(
        db.connection(), QStringLiteral("DELETE FROM Contadores WHERE Empresa = ? AND Codigo = 42"), {company});
}

void writeCatalogueOperations(TestDatabase &db, const QList<FxCatalogueOperation> &operations, int company)
{
    // A missing description falls back to the code, so {"A1", ""} is stored as A1 in both columns.
    // The type row for 'MEC' is not written here.
    for (const FxCatalogueOperation &o : operations)
        testsupport::QueryRowsWith(db.connection(),
            QStringLiteral(
                "INSERT INTO OTOperaciones (Empresa, Codigo, Tipo, Descripcion, UT) VALUES (?, ?, 'MEC', ?, 1)"),
            {company, o.code, o.description.isEmpty() ? o.code : o.description});
}

void writeOperationCodes(TestDatabase &db, const QStringList &codes, int company)
{
    QList<FxCatalogueOperation> operations;
    // The empty description makes writeCatalogueOperations use the code instead.
    for (const QString &code : codes)
        operations.append({code, {}});
    writeCatalogueOperations(db, operations, company);
}

QStringList readOperationCodes(TestDatabase &db, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Codigo FROM OTOperaciones WHERE Empresa = ? ORDER BY Codigo"), {company});
}

void writeTaskTypeRows(TestDatabase &db, const QList<FxTaskTypeRow> &types, int company)
{
    for (const FxTaskTypeRow &t : types)
        testsupport::QueryRowsWith(db.connection(),
            QStringLiteral("INSERT INTO OTTareasTipos (Empresa, Codigo, Descripcion, Grupo) VALUES (?, ?, ?, ?)"),
            {company, t.code, t.description, t.group});
}

QStringList readWorkshopRows(
    TestDatabase &db, const QString &table, const QString &columns, const QString &order, int company)
{
    // Table, columns and order become part of the SQL itself, so they must be constants, and the
    // order must not be empty. The table needs an Empresa column.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table
            + QStringLiteral(" WHERE Empresa = ? ORDER BY ") + order,
        {company}, QStringLiteral("null"));
}

} // namespace talvo::test
