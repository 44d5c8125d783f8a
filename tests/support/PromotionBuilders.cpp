/*
 * Inserts promotions with the customers and products attached to them, sets the counter their
 * numbers come from, and reads back what was stored as text rows. Writers bind by position and
 * readers go through QueryRowsWith, all on the connection of the TestDatabase. The promotion and
 * its attached rows are linked only by company and code, so a test passes the same pair to each
 * writer.
 */
#include "tests/support/PromotionBuilders.h"

#include <QSqlQuery>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

// Does not replace an existing promotion, so a second one in the same company needs its own code.
void writePromotion(TestDatabase &db, const FxPromotion &p)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO Promociones (Empresa, Codigo, Descripcion, FechaInicio, FechaFin,"
                             " UnidadesPedidoMinimo, TipoPromocion, Precio, Dto1, Dto2, Dto3, UnidadesCalculoSinCargo,"
                             " UnidadesSinCargo, MostrarMensajeAviso, Clientes, Estado, FechaCreado, FechaModificado)"
                             " VALUES (?, ?, ?, ?, ?, 0, ?, 1, 0, 0, 0, 0, 0, 0, ?, 0, now(), now())"));
    // The order follows the column list, not the struct: tipo is bound before clientes. Both dates
    // become the start of their day, so a promotion ending on 2024-12-31 stores midnight at the
    // beginning of that day.
    q.addBindValue(p.company);
    q.addBindValue(p.codigo);
    q.addBindValue(p.descripcion);
    q.addBindValue(p.inicio.startOfDay());
    q.addBindValue(p.fin.startOfDay());
    q.addBindValue(p.tipo);
    q.addBindValue(p.clientes);
    testsupport::RunQuery(q);
}

// Leaves the Clientes value of the promotion as it is; a test that needs the two to agree sets it
// in FxPromotion.
void writePromotionCustomer(TestDatabase &db, const QString &codigo, int cliente, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO PromocionesClientes (Empresa, Codigo, Cliente, FechaCreado)"
                             " VALUES (?, ?, ?, now())"));
    q.addBindValue(company);
    q.addBindValue(codigo);
    q.addBindValue(cliente);
    testsupport::RunQuery(q);
}

void writePromotionProduct(TestDatabase &db, const QString &codigo, const QString &producto, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("INSERT INTO PromocionesProductos (Empresa, Codigo, Producto, FechaCreado)"
                             " VALUES (?, ?, ?, now())"));
    q.addBindValue(company);
    q.addBindValue(codigo);
    q.addBindValue(producto);
    testsupport::RunQuery(q);
}

// The delete covers all series and start dates of the counter, so exactly one row remains for the
// company.
void writePromotionCounter(TestDatabase &db, const QString &lastUsed, int company)
{
    QSqlQuery q(db.connection());
    q.prepare(QStringLiteral("DELETE FROM Contadores WHERE Empresa = ? AND Codigo = 47"));
    q.addBindValue(company);
    testsupport::RunQuery(q);
    q.prepare(QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento,"
                             " Activo) VALUES (?, 47, 0, '2000-01-01', ?, 1, 1)"));
    q.addBindValue(company);
    q.addBindValue(lastUsed);
    testsupport::RunQuery(q);
}

// Reads series 0 only and takes the row with the latest start date, even one that lies in the
// future. The marker tells a missing counter apart from a stored number.
QString promotionCounterLastUsed(TestDatabase &db, int company)
{
    const QStringList rows = testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = ? AND Codigo = 47 AND Serie = 0"
                       " ORDER BY FechaInicio DESC"),
        {company});
    return rows.isEmpty() ? QStringLiteral("<none>") : rows.first();
}

QStringList promotionScopes(TestDatabase &db, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Codigo, Clientes FROM Promociones WHERE Empresa = ? ORDER BY Codigo"), {company});
}

QStringList promotionCustomerCodes(TestDatabase &db, const QString &codigo, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Cliente FROM PromocionesClientes WHERE Empresa = ? AND Codigo = ? ORDER BY Cliente"),
        {company, codigo});
}

} // namespace talvo::test
