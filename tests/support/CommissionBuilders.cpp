/*
 * Seeds sales agents, commission groups, rates and invoice commission rows, and reads the last of
 * these back. Each writer makes one insert with values bound in column order. The company is a
 * parameter or a struct field throughout, so tests can set up several companies side by side.
 */
#include "tests/support/CommissionBuilders.h"

#include <QSqlQuery>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

void writeSalesAgent(TestDatabase &db, const FxSalesAgent &a)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO Vendedores (Empresa, Codigo, Nombre, GrupoComis) VALUES (?, ?, ?, ?)"));
    q.addBindValue(a.company);
    q.addBindValue(a.codigo);
    q.addBindValue(a.nombre);
    // An agent without a group gets NULL and not an empty code.
    q.addBindValue(a.grupo.isEmpty() ? QVariant() : QVariant(a.grupo));
    testsupport::RunQuery(q);
}

void writeCommissionGroup(TestDatabase &db, const QString &codigo, const QString &descripcion, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO ComisionesGrupos (Empresa, Codigo, Descripcion) VALUES (?, ?, ?)"));
    q.addBindValue(company);
    q.addBindValue(codigo);
    q.addBindValue(descripcion);
    testsupport::RunQuery(q);
}

// The rate is bound as text and cast by the database, so "2.5" arrives as an exact decimal.
void writeCommissionRate(TestDatabase &db, const FxCommissionRate &r)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO Comisiones (Empresa, GrupoComision, CategoriaProducto, Comision)"
                             " VALUES (?, ?, ?, ?::numeric)"));
    q.addBindValue(r.company);
    q.addBindValue(r.grupo);
    q.addBindValue(r.categoria);
    q.addBindValue(r.comision);
    testsupport::RunQuery(q);
}

// Nothing is calculated: base, percentage and amount are stored as given. The defaults agree, 5
// percent of 100 being 5; a test that sets base to "200" must set the amount to "10" itself if
// they are to match.
void writeInvoiceCommission(TestDatabase &db, const FxInvoiceCommission &r)
{
    QSqlQuery q(db.connection());
    q.prepare(
        QStringLiteral("INSERT INTO FacturasVentasComi (Empresa, Numero, Linea, Vendedor, Base, PorcComision,"
                       " ImporteComision, Pendiente) VALUES (?, ?, ?, ?, ?::numeric, ?::numeric, ?::numeric, ?)"));
    q.addBindValue(r.company);
    q.addBindValue(r.numero);
    q.addBindValue(r.linea);
    q.addBindValue(r.vendedor);
    q.addBindValue(r.base);
    q.addBindValue(r.porcComision);
    q.addBindValue(r.importeComision);
    q.addBindValue(r.pendiente);
    testsupport::RunQuery(q);
}

// Binds the company, so rows of other companies stay out, and sorts by Numero and Linea to give a
// comparable order.
QStringList invoiceCommissionRows(TestDatabase &db, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Numero, Linea, Vendedor, Base, PorcComision, ImporteComision, Pendiente"
                       " FROM FacturasVentasComi WHERE Empresa = ? ORDER BY Numero, Linea"),
        {company});
}

} // namespace talvo::test
