/*
 * Inserts and reads back a customer's contacts and checks whether a customer exists. The
 * statements all pass through execChild, which turns an SQL error into a test failure, and the
 * readers go on to childRows, which flattens the result into one text per row.
 */
#include "tests/support/CustomerChildBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// ADD_FAILURE marks the test as failed but does not stop it, so callers carry on after an error.
void execChild(QSqlQuery &q)
{
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// The rows of a prepared query, one text a row, cells joined by "|".
QStringList childRows(QSqlQuery &q)
{
    // After a failed run next() returns false, and the result is an empty list beside the recorded
    // failure. NULL cells become empty texts, so a contact 7 without a name reads "7|".
    execChild(q);
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

void writeCustomerContact(TestDatabase &db, const FxCustomerContact &contact)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO ClientesContactos (Empresa, Cliente, Contador, Nombre) VALUES (?, ?, ?, ?)"));
    q.addBindValue(contact.company);
    q.addBindValue(contact.customer);
    q.addBindValue(contact.counter);
    q.addBindValue(contact.name);
    execChild(q);
}

QStringList readCustomerContacts(TestDatabase &db, int customer, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral(
        "SELECT Contador, Nombre FROM ClientesContactos WHERE Empresa = ? AND Cliente = ? ORDER BY Contador"));
    q.addBindValue(company);
    q.addBindValue(customer);
    return childRows(q);
}

bool customerExists(TestDatabase &db, int code, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Codigo FROM Clientes WHERE Empresa = ? AND Codigo = ?"));
    q.addBindValue(company);
    q.addBindValue(code);
    // A failed query also ends up as false here, with the failure recorded.
    return !childRows(q).isEmpty();
}

} // namespace talvo::test
