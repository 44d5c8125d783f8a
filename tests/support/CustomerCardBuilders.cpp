/*
 * Sets up and reads back the rows for customer card tests through prepared statements with bound
 * values, so quotes in a test's text need no escaping. Each function here that touches the
 * database builds its own QSqlQuery on the connection of the TestDatabase and hands it to
 * testsupport::RunQuery. The two row readers then share firstRow, which turns the record into a
 * map. The functions keep no state between calls; what links them is the stored rows, so a
 * customer must be written before its setters can change it.
 */
#include "tests/support/CustomerCardBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

// The delete covers all series and start dates of code 1, so exactly one counter remains for the
// company: series 0, increment 1, active.
void writeCustomerCounter(TestDatabase &db, const QString &lastUsed, int company, const QDate &start)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Contadores WHERE Empresa = ? AND Codigo = 1"));
    q.addBindValue(company);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento,"
                             " Activo) VALUES (?, 1, 0, ?, ?, 1, 1)"));
    q.addBindValue(company);
    q.addBindValue(start.startOfDay());
    q.addBindValue(lastUsed);
    testsupport::RunQuery(q);
}

QString customerCounterLastUsed(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = ? AND Codigo = 1 AND Serie = 0"
                             " ORDER BY FechaInicio DESC"));
    q.addBindValue(company);
    testsupport::RunQuery(q);
    return q.next() ? q.value(0).toString() : QStringLiteral("<none>");
}

void deleteCustomers(TestDatabase &db, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Clientes WHERE Empresa = ?"));
    q.addBindValue(company);
    testsupport::RunQuery(q);
}

// An UPDATE that matches no customer changes nothing and is no SQL error, so a wrong code shows up
// only when the row is read back.
void setCustomerECommerceId(TestDatabase &db, int code, int id, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Clientes SET eCommerceId = ? WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(id);
    q.addBindValue(company);
    q.addBindValue(code);
    testsupport::RunQuery(q);
}

void setCustomerSalesman(TestDatabase &db, int code, const QString &salesman, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE Clientes SET Vendedor = ? WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(salesman);
    q.addBindValue(company);
    q.addBindValue(code);
    testsupport::RunQuery(q);
}

// Inserts without deleting first, so writing the same place twice leaves the outcome to the
// table's own keys.
void writePostalCode(
    TestDatabase &db, const QString &country, const QString &code, const QString &town, const QString &province)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO CodigosPostales (Pais, Codigo, Poblacion, Estado) VALUES (?, ?, ?, ?)"));
    q.addBindValue(country);
    q.addBindValue(code);
    q.addBindValue(town);
    q.addBindValue(province);
    testsupport::RunQuery(q);
}

namespace {

// Expects a query already run and not yet stepped. Lower-case keys free the tests from the case in
// which the driver reports column names; a NULL column is still present, as a null QVariant.
QVariantMap firstRow(QSqlQuery &q)
{
    QVariantMap row;
    if (!q.next())
        return row;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(record.fieldName(i).toLower(), q.value(i));
    return row;
}

} // namespace

QVariantMap readCustomerRow(TestDatabase &db, int code, int company)
{
    QSqlQuery q(db.connection());
    // Selecting all columns lets a test look up a newly added column without a change here.
    q.prepare(QStringLiteral("SELECT * FROM Clientes WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(company);
    q.addBindValue(code);
    testsupport::RunQuery(q);
    return firstRow(q);
}

QVariantMap readLedgerAccountRow(TestDatabase &db, const QString &account, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT * FROM LDGCuentas WHERE Empresa = ? AND Cuenta = ?"));
    q.addBindValue(company);
    q.addBindValue(account);
    testsupport::RunQuery(q);
    return firstRow(q);
}

} // namespace talvo::test
