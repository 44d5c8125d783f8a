/*
 * Replaces a company's operation catalogue with the one a test describes, and reads back the
 * operation lines of a document. Writing starts by deleting the company's old rows, then inserts
 * types, operations, task types, general tariffs and customer tariffs in that order. Calling it
 * again therefore leaves just the last catalogue.
 */
#include "tests/support/WorkshopOperationBuilders.h"

#include <QVariantList>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

void run(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    testsupport::QueryRowsWith(db, sql, values);
}

} // namespace

void writeOperationCatalogue(const QSqlDatabase &db, const FxOperationCatalogue &c)
{
    // All five tables are emptied whatever the catalogue holds, so an empty list in it leaves its
    // table empty for that company.
    for (const char *table : {"OTOperaciones", "OTOperacionesTipos", "OTTareasTipos", "OTOperacionesTarifas",
             "OTOperacionesTarifasClientes"})
        run(db, QStringLiteral("DELETE FROM %1 WHERE Empresa = ?").arg(QLatin1String(table)), {c.company});
    for (const QString &type : c.types)
        run(db, QStringLiteral("INSERT INTO OTOperacionesTipos (Empresa, Codigo, Descripcion) VALUES (?, ?, ?)"),
            {c.company, type, type});
    // An empty type or group is bound as NULL. Hours are converted here rather than by the
    // database: "1.5" gives 1.5, but text that is no number, such as "1,5", silently gives 0.
    for (const FxOperation &o : c.operations)
        run(db,
            QStringLiteral("INSERT INTO OTOperaciones (Empresa, Codigo, Tipo, Descripcion, UT, GrupoContable) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {c.company, o.code, o.type.isEmpty() ? QVariant() : QVariant(o.type), o.description, o.hours.toDouble(),
                o.group.isEmpty() ? QVariant() : QVariant(o.group)});
    for (const FxTaskType &t : c.taskTypes)
        run(db,
            QStringLiteral("INSERT INTO OTTareasTipos (Empresa, Codigo, Descripcion, Facturacion) VALUES (?, ?, ?, ?)"),
            {c.company, t.code, t.code, t.billing});
    // Price and cost stay text up to the cast, so they reach the database without a detour through
    // floating point.
    for (const FxOperationTariff &t : c.tariffs)
        run(db,
            QStringLiteral("INSERT INTO OTOperacionesTarifas (Empresa, Centro, Tipo, Precio, Coste) "
                           "VALUES (?, ?, ?, CAST(? AS numeric), CAST(? AS numeric))"),
            {c.company, t.centre, t.type, t.price, t.cost});
    for (const FxCustomerOperationTariff &t : c.customerTariffs)
        run(db,
            QStringLiteral(
                "INSERT INTO OTOperacionesTarifasClientes (Empresa, Cliente, Tipo, Precio, Dto1, Dto2, Coste) "
                "VALUES (?, ?, ?, CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), "
                "CAST(? AS numeric))"),
            {c.company, t.customer, t.type, t.price, t.dto1, t.dto2, t.cost});
}

void writeOperationCatalogue(TestDatabase &db, const FxOperationCatalogue &catalogue)
{
    writeOperationCatalogue(db.connection(), catalogue);
}

QStringList readOperationLines(TestDatabase &db, int clase, const QString &number, int company)
{
    // Kind 0 limits this to operations. A missing task type reads as empty and a missing invoice
    // customer as 0, while the other columns come back as stored.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Linea, Tarea, COALESCE(TipoTarea, ''), Facturacion, COALESCE(ClienteAFacturar, 0), "
                       "Cantidad, PrecioVenta FROM OTOrdenLin "
                       "WHERE Empresa = ? AND Clase = ? AND Numero = ? AND TipoLinea = 0 ORDER BY Linea"),
        {company, clase, number});
}

} // namespace talvo::test
