/*
 * Adds services and header data to rental quotes, sets a customer's invoice kind and reads
 * counters, each with one statement sent through run. Values are bound by position, so a value
 * used twice in the SQL appears twice in its list. The quote or customer an update names must
 * already exist.
 */
#include "tests/support/RentalQuoteBuilders.h"

#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

QStringList run(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    return testsupport::QueryRowsWith(db.connection(), sql, values);
}

} // namespace

// MAX without GROUP BY yields one row even for a quote with no services, so the first line gets 0
// + 10000 = 10000 and the next 20000. The amount is price times quantity: "50" and "3" give 150.
void addRentalQuoteService(TestDatabase &db, const QString &number, const FxRentalQuoteService &s, int company)
{
    run(db,
        QStringLiteral("INSERT INTO ALPresupuestosServicios (Empresa, Numero, Linea, Codigo, Descripcion, Cantidad,"
                       " CantidadAFacturar, Precio, Importe, Coste, GrupoContable)"
                       " SELECT ?, ?, COALESCE(MAX(Linea), 0) + 10000, ?, ?, CAST(? AS float8), CAST(? AS float8),"
                       " CAST(? AS numeric), CAST(? AS numeric) * CAST(? AS numeric), 0, 'GEN'"
                       " FROM ALPresupuestosServicios WHERE Empresa = ? AND Numero = ?"),
        {company, number, s.code, s.description, s.quantity, s.quantity, s.price, s.price, s.quantity, company,
            number});
}

void completeRentalQuote(TestDatabase &db, const QString &number, const FxRentalQuoteHeader &h, int company)
{
    run(db,
        QStringLiteral("UPDATE ALPresupuestosCab SET Centro = ?, Almacen = ?, FormaPago = ?, GrupoContable = ?,"
                       " EntregaNombre = ?, EntregaNIF = ? WHERE Empresa = ? AND Numero = ?"),
        {h.centre, h.warehouse, h.paymentMethod, h.group, h.deliveryName, h.deliveryNif, company, number});
}

void setCustomerInvoiceKind(TestDatabase &db, int customer, int kind, int company)
{
    run(db, QStringLiteral("UPDATE Clientes SET TipoFra = ? WHERE Empresa = ? AND Codigo = ?"),
        {kind, company, customer});
}

// A counter can have several rows with different start dates; the one with the latest start date
// is read.
QString counterLastNumber(TestDatabase &db, int code, int series, int company)
{
    const QStringList rows = run(db,
        QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Empresa = ? AND Codigo = ? AND Serie = ?"
                       " ORDER BY FechaInicio DESC"),
        {company, code, series});
    return rows.isEmpty() ? QString() : rows.first();
}

} // namespace talvo::test
