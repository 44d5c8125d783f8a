/*
 * Writes, reads and clears rows of projects and of what hangs on them, for tests that run against
 * a real database. The helpers bind their values by position and run through RunQuery or
 * QueryRowsWith on the connection of the TestDatabase, whose tables are the only state they share.
 * Small converters turn empty text and invalid dates into NULL. The explorer fixture at the end
 * builds on the customer explorer's rows, links part of them to one project and then adds stock
 * movements through the same movement writer that tests can call.
 */
#include "tests/support/ProjectBuilders.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "tests/support/CustomerExplorerBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// A default QVariant is bound as SQL NULL, so a null and an empty QString are stored alike.
QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The columns take a timestamp, so a valid date is stored as its midnight: 2026-03-02 becomes
// 2026-03-02 00:00.
QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant();
}

} // namespace

// Deleting first lets a test write the same project twice with other values. The products and
// links of the project are not named in the delete.
void writeProjectRow(TestDatabase &db, const FxProjectRow &p)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Proyectos WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(p.company);
    q.addBindValue(p.code);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("INSERT INTO Proyectos (Empresa, Codigo, Descripcion, Cliente, Almacen, Estado,"
                             " MetodoFacturacion, FechaInicio, FechaFinal, FechaAlta)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, LOCALTIMESTAMP(3))"));
    // The nine values follow the column list in order. The tenth column, FechaAlta, comes from the
    // database clock with milliseconds, so a test cannot choose it.
    for (const QVariant &v : {QVariant(p.company), QVariant(p.code), QVariant(p.description), QVariant(p.customer),
             orNull(p.warehouse), QVariant(p.state), QVariant(p.invoicing), dateOrNull(p.start), dateOrNull(p.end)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
}

// Clears the rows of all companies, not just company 1, with the project rows after those that
// refer to them.
void clearProjects(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM ProyectosProductos; DELETE FROM ProyectosVinculos; DELETE FROM Proyectos;"
                           " DELETE FROM Contadores WHERE Codigo = 27"));
}

QVariantMap readProjectRow(TestDatabase &db, const QString &code, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT * FROM Proyectos WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(company);
    q.addBindValue(code);
    testsupport::RunQuery(q);
    QVariantMap row;
    if (q.next()) {
        const QSqlRecord record = q.record();
        // Lower-case keys make the lookup independent of how the driver reports names. A NULL
        // column stays in the map as a null value, so only a missing project leaves the map
        // without keys.
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i).toLower(), q.value(i));
    }
    return row;
}

void setCustomerColumns(TestDatabase &db, int customer, const QVariantMap &columns, int company)
{
    // A column name cannot be a bound value, so it goes into the text and each column gets its own
    // UPDATE. An empty map runs nothing, and a customer that does not exist is not created.
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        QSqlQuery q(db.connection());
        // The names are the test's own, never typed input.
        q.prepare(QStringLiteral("UPDATE Clientes SET %1 = ? WHERE Empresa = ? AND Codigo = ?").arg(it.key()));
        q.addBindValue(it.value());
        q.addBindValue(company);
        q.addBindValue(customer);
        testsupport::RunQuery(q);
    }
}

QStringList readProjectProducts(TestDatabase &db, const QString &code, int company)
{
    // The inner cast fixes two decimals before the price becomes text, so 12.5 reads as 12.50
    // whatever scale the column has.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral(
            "SELECT Producto, UnidadMedida, CAST(CAST(Precio AS numeric(19,2)) AS varchar) FROM ProyectosProductos"
            " WHERE Empresa = ? AND Codigo = ? ORDER BY Producto"),
        {company, code});
}

QStringList readProjectLinks(TestDatabase &db, const QString &code, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Nombre, Tipo, Vinculo FROM ProyectosVinculos WHERE Empresa = ? AND Proyecto = ?"
                       " ORDER BY Nombre"),
        {company, code});
}

// Adds a row without deleting one first, unlike writeProjectRow. An empty link is stored as NULL,
// but the name is bound as given.
void writeProjectLink(
    TestDatabase &db, const QString &project, const QString &name, int type, const QString &link, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO ProyectosVinculos (Empresa, Proyecto, Nombre, Tipo, Vinculo)"
                             " VALUES (?, ?, ?, ?, ?)"));
    for (const QVariant &v : {QVariant(company), QVariant(project), QVariant(name), QVariant(type), orNull(link)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
}

void setProductBaseUnit(TestDatabase &db, const QString &product, const QString &unit, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Productos SET UnidadMedidaBase = ? WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(unit);
    q.addBindValue(company);
    q.addBindValue(product);
    testsupport::RunQuery(q);
}

// The company is fixed at 1, since the movement has no field for it. An empty project gives a
// movement that belongs to no project.
void writeProjectMovement(TestDatabase &db, const FxProjectMovement &m)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO Movimientos (Empresa, Fecha, Tipo, Origen, Producto, Almacen, Unidades,"
                             " Importe, Proyecto) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const QVariant &v : {dateOrNull(m.date), QVariant(m.type), QVariant(m.origin), QVariant(m.product),
             QVariant(m.warehouse), QVariant(m.units), QVariant(m.amount), orNull(m.project)})
        q.addBindValue(v);
    testsupport::RunQuery(q);
}

void clearProjectLinks(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM ProyectosVinculos"));
}

void clearMovements(TestDatabase &db)
{
    db.exec(QStringLiteral("DELETE FROM Movimientos"));
}

void writeProjectExplorerFixture(TestDatabase &db)
{
    // This has to come first: the updates below only mark rows that it has written, and would
    // match nothing without them.
    writeCustomerExplorerFixture(db);
    // All delivery notes of company 2 get the same project code, so a query that filters by the
    // code but not by the company returns too much. In journal entry 2 only the line on account
    // 57200001 is marked, not the whole entry.
    db.exec(QStringLiteral(
        "UPDATE DocumentosVentasCab SET Proyecto = 'OBRA1' WHERE Empresa = 1 AND Numero IN ('P-2', 'A-21');"
        " UPDATE AlbaranesVentasCab SET Proyecto = 'OBRA1' WHERE Empresa = 1 AND Numero = 'A-42';"
        " UPDATE AlbaranesVentasCab SET Proyecto = 'OBRA1' WHERE Empresa = 2;"
        " UPDATE Efectos SET Proyecto = 'OBRA1' WHERE Empresa = 1;"
        " UPDATE LDGAsientosLin SET Proyecto = 'OBRA1' WHERE Empresa = 1 AND Ejercicio = 2026 AND Numero = 2"
        " AND Cuenta = '57200001';"
        " UPDATE OTOrdenCab SET Proyecto = 'OBRA1' WHERE Empresa = 1 AND Numero <> 'A-101';"
        " UPDATE CRMActividades SET Proyecto = 'OBRA1' WHERE Empresa = 1 AND Estado = 1;"
        " UPDATE ALContratosCab SET Proyecto = 'OBRA1' WHERE Empresa = 1 AND Numero = 'R-2';"
        " UPDATE ALPresupuestosCab SET Proyecto = 'OBRA1' WHERE Empresa = 1 AND Numero = 'R-5'"));
    // Emptied here so that the totals of the project depend only on the movements below.
    clearMovements(db);
    // Units and amounts are text so that a value such as 80.1234 is not rounded through a double.
    // For type 0 the rows add up to 23 units and 235.6234, for type 1 to 13 units and 165. They
    // are not in date order, so sorting by date differs from the order of insertion.
    const struct {
        int origin;
        int type;
        const char *units;
        const char *amount;
        QDate date;
    } movements[] = {
        {2, 0, "10", "100", {2026, 3, 2}},
        {2, 1, "4", "40", {2026, 3, 6}},
        {3, 0, "5", "55.5", {2026, 3, 3}},
        {4, 0, "8", "80.1234", {2026, 3, 4}},
        {5, 1, "6", "90", {2026, 3, 9}},
        {5, 1, "1", "15", {2026, 3, 1}},
        {8, 1, "2", "20", {2026, 3, 5}},
    };
    // Project, product and warehouse keep their defaults, OBRA1, P1 and ALM.
    for (const auto &m : movements)
        writeProjectMovement(db,
            {.origin = m.origin,
                .type = m.type,
                .units = QString::fromLatin1(m.units),
                .amount = QString::fromLatin1(m.amount),
                .date = m.date});
    // Shares origin, type, product and date with the project's own rows, so only the project
    // column keeps its amount of 7 out of the totals.
    writeProjectMovement(db, {.project = QStringLiteral("OTRA"), .origin = 5, .amount = QStringLiteral("7")});
}

} // namespace talvo::test
