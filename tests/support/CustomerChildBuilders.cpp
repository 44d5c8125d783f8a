#include "tests/support/CustomerChildBuilders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <gtest/gtest.h>

#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

void execChild(QSqlQuery &q)
{
    if (!q.exec())
        ADD_FAILURE() << q.lastError().text().toStdString();
}

// The rows of a prepared query, one text a row, cells joined by "|".
QStringList childRows(QSqlQuery &q)
{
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
    return !childRows(q).isEmpty();
}

void writeCustomerPrice(TestDatabase &db, const FxCustomerPrice &price)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO ClientesPrecios (Empresa, Cliente, Producto, Precio, ReferenciaCliente) "
                             "VALUES (?, ?, ?, CAST(? AS numeric(19,4)), ?)"));
    q.addBindValue(price.company);
    q.addBindValue(price.customer);
    q.addBindValue(price.product);
    q.addBindValue(price.price);
    q.addBindValue(price.reference.isEmpty() ? QVariant() : QVariant(price.reference));
    execChild(q);
}

QString readCustomerNotes(TestDatabase &db, int customer, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Notas FROM ClientesNotas WHERE Empresa = ? AND Cliente = ?"));
    q.addBindValue(company);
    q.addBindValue(customer);
    return childRows(q).value(0);
}

QStringList readCustomerOperationPrices(TestDatabase &db, int customer, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("SELECT Tipo, Precio, Operador, "
                             "CASE WHEN FechaCreado IS NULL THEN 0 ELSE 1 END FROM OTOperacionesTarifasClientes "
                             "WHERE Empresa = ? AND Cliente = ? ORDER BY Tipo"));
    q.addBindValue(company);
    q.addBindValue(customer);
    return childRows(q);
}

namespace {

void setDocumentProject(TestDatabase &db, const QString &table, const QString &numero, const QString &project)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET Proyecto = ? WHERE Empresa = 1 AND Numero = ?"));
    q.addBindValue(project);
    q.addBindValue(numero);
    execChild(q);
}

} // namespace

void setDeliveryNoteProject(TestDatabase &db, const QString &numero, const QString &project)
{
    setDocumentProject(db, QStringLiteral("AlbaranesVentasCab"), numero, project);
}

void setInvoiceProject(TestDatabase &db, const QString &numero, const QString &project)
{
    setDocumentProject(db, QStringLiteral("FacturasVentas"), numero, project);
}

} // namespace talvo::test
