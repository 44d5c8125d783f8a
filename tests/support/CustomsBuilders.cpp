/*
 * Writes customs deposits straight into their two tables and reads them back as joined texts. A
 * deposit's header and lines are tied by company and number, which writeDepositLine takes from the
 * same FxDeposit that writeDeposit stored. The writers only insert, so a test that reuses a number
 * empties the tables first with clearDeposits.
 */
#include "tests/support/CustomsBuilders.h"

#include <QVariant>

#include "tests/support/FixtureTables.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

Currency depositAmount(const char *text)
{
    return Currency::parse(QString::fromLatin1(text));
}

void clearDeposits(TestDatabase &db)
{
    db.clearTables({QStringLiteral("DepositoAlmacenLin"), QStringLiteral("DepositoAlmacenCab")});
}

// The name, the two decimals of the currency and the zeros of TipoFra and AgrupaAlbaranes are
// fixed here: terms set with setDepositCustomerTerms change the customer's row, not this header.
void writeDeposit(TestDatabase &db, const FxDeposit &d)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("INSERT INTO DepositoAlmacenCab (Empresa, Numero, Serie, Fecha, Estado, Centro, VenCliente,"
                       " VenNombre, FraCliente, FormaPago, RegimenIVA, TipoFra, AgrupaAlbaranes, Almacen, Moneda,"
                       " Cotizacion, MonedaDecimales, FechaCreado, FechaActualizado) VALUES (?, ?, ?,"
                       " CAST(? AS timestamp), ?, ?, ?, 'Cliente', ?, ?, ?, 0, 0, ?, ?, ?, 2, now(), now())"),
        {d.company, d.number, d.series, d.date, d.state, d.centre, d.customer, d.invoiceTo, d.paymentMethod, d.regime,
            d.warehouse, TextOrNull(d.currency), d.rate});
}

// Only company and number come from the deposit; date and warehouse are the line's own, so they
// may differ from the header's.
void writeDepositLine(TestDatabase &db, const FxDeposit &d, const FxDepositLine &l)
{
    // Units "10" with no quantity store 10 in both columns; a quantity of "4" leaves Unidades at
    // 10 and goes to Cantidad and CantidadDUA.
    const QString quantity = l.quantity.isEmpty() ? l.units : l.quantity;
    // The database works out Importe in exact numerics, so quantity and price are each bound again
    // for it: "-2.5" at "2" gives -5. An exit gets Situacion 0 whatever the struct holds.
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral(
            "INSERT INTO DepositoAlmacenLin (Empresa, Numero, Linea, TipoMov, Fecha, Producto, Almacen,"
            " Partida, Unidades, Cantidad, CantidadDUA, Precio, Importe, Situacion, Albaran) VALUES (?, ?, ?, ?,"
            " CAST(? AS timestamp), ?, ?, ?, CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric),"
            " CAST(? AS numeric), CAST(? AS numeric) * CAST(? AS numeric), ?, ?)"),
        {d.company, d.number, l.line, l.kind, l.date, TextOrNull(l.product), TextOrNull(l.warehouse), TextOrNull(l.lot),
            l.units, quantity, quantity, l.price, quantity, l.price, l.kind == 0 ? l.situation : 0,
            TextOrNull(l.deliveryNote)});
}

// The customer must already exist in that company, since an UPDATE that matches no row changes
// nothing.
void setDepositCustomerTerms(TestDatabase &db, int customer, const FxDepositCustomerTerms &t, int company)
{
    testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("UPDATE Clientes SET FacturarA = ?, TipoFra = ?, AgruparAlbaranes = ?, Serie = ?"
                       " WHERE Empresa = ? AND Codigo = ?"),
        {t.invoiceTo, t.period, t.grouping, t.series, company, customer});
}

QStringList depositLineRows(TestDatabase &db, const QString &number, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Linea, TipoMov, COALESCE(Producto, ''), COALESCE(Partida, ''), COALESCE(Almacen, ''),"
                       " COALESCE(Unidades, 0), COALESCE(Cantidad, 0), COALESCE(CantidadDUA, 0), COALESCE(Importe, 0)"
                       " FROM DepositoAlmacenLin WHERE Empresa = ? AND Numero = ? ORDER BY Linea"),
        {company, number});
}

QString depositHeaderRow(TestDatabase &db, const QString &number, int company)
{
    const QStringList rows = testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Numero, Serie, COALESCE(Estado, 0), VenCliente, FraCliente, COALESCE(TipoFra, 0),"
                       " COALESCE(AgrupaAlbaranes, 0), COALESCE(RegimenIVA, 0) FROM DepositoAlmacenCab"
                       " WHERE Empresa = ? AND Numero = ?"),
        {company, number});
    return rows.isEmpty() ? QString() : rows.first();
}

} // namespace talvo::test
