/*
 * Writes and reads the database rows around rental contracts, from product accessories and tariff
 * terms to contract services, meters and header columns. Every function goes through lineRows,
 * whose values are positional, so a values list must keep the order of the question marks in its
 * statement. The setters are plain updates: the row has to exist before they run, or nothing
 * changes. Decimal figures travel as text and are cast in SQL. stockRentalProductTo differs from
 * the rest in that it reads the ledger first and then decides what to write.
 */
#include "tests/support/RentalLineBuilders.h"

#include <QVariant>

#include "tests/support/FixtureTables.h"
#include "tests/support/QueryRows.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Serves statements that return rows and those that do not; the writers simply ignore the list it
// returns.
QStringList lineRows(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    return testsupport::QueryRowsWith(db.connection(), sql, values);
}

} // namespace

// Adds a row without removing earlier ones, so calls for different accessories build up a
// product's list. Use clearRentalAccessories to start from none.
void writeRentalAccessory(
    TestDatabase &db, const QString &product, int kind, const QString &accessory, const QString &quantity, int company)
{
    lineRows(db,
        QStringLiteral("INSERT INTO ALProductosAccesorios (Empresa, Codigo, Tipo, Accesorio, Cantidad)"
                       " VALUES (?, ?, ?, ?, CAST(? AS numeric))"),
        {company, product, kind, accessory, quantity});
}

void writeRentalCharacteristic(TestDatabase &db, const QString &product, const QString &characteristic, int company)
{
    lineRows(db,
        QStringLiteral("INSERT INTO ALProductosCaracteristicas (Empresa, Codigo, Caracteristica) VALUES (?, ?, ?)"),
        {company, product, characteristic});
}

// Has no company or product condition: it empties the table for every company, so it must run
// before the accessories a test needs.
void clearRentalAccessories(TestDatabase &db)
{
    lineRows(db, QStringLiteral("DELETE FROM ALProductosAccesorios"), {});
}

void setRentalProductKind(TestDatabase &db, const QString &product, int kind, int company)
{
    lineRows(db, QStringLiteral("UPDATE ALProductos SET Tipo = ? WHERE Empresa = ? AND Codigo = ?"),
        {kind, company, product});
}

void setRentalTariffTerms(
    TestDatabase &db, const QString &tariff, const QString &fianza, const QString &porcSeguro, int company)
{
    lineRows(db,
        QStringLiteral("UPDATE ALTarifasCab SET Fianza = CAST(? AS numeric), PorcSeguro = CAST(? AS numeric)"
                       " WHERE Empresa = ? AND Codigo = ?"),
        {fianza, porcSeguro, company, tariff});
}

// Both texts must be numbers, because the cast to double precision rejects an empty string.
void setRentalMeterTypeSteps(
    TestDatabase &db, const QString &meter, const QString &cantIncluida, const QString &frarPorTramosDe, int company)
{
    lineRows(db,
        QStringLiteral("UPDATE ALContadores SET CantIncluida = CAST(? AS double precision),"
                       " FrarPorTramosDe = CAST(? AS double precision) WHERE Empresa = ? AND Codigo = ?"),
        {cantIncluida, frarPorTramosDe, company, meter});
}

// Tops stock up and never lowers it. With purchases of 10 and 4 units out on rental the ledger
// gives 6, so asking for 8 buys 2 more.
void stockRentalProductTo(
    TestDatabase &db, const QString &product, const QString &warehouse, int available, int company)
{
    // Available = held - out on rental - out at repair, as the stock query
    // reads the ledger.
    const QStringList now = lineRows(db,
        QStringLiteral("SELECT CAST(COALESCE(SUM(CASE Tipo WHEN 0 THEN Cantidad WHEN 1 THEN -Cantidad ELSE 0 END), 0)"
                       " AS integer) FROM ALMovimientos WHERE Empresa = ? AND Producto = ? AND Almacen = ?"),
        {company, product, warehouse});
    // The sum counts kind 0 as stock in and kind 1 as stock out, and any other kind as zero; an
    // empty ledger gives 0 through COALESCE.
    const int missing = available - (now.isEmpty() ? 0 : now.first().toInt());
    // Enough stock already: a purchase of zero or fewer units would distort the ledger, so the
    // surplus stays.
    if (missing <= 0)
        return;
    FxRentalMovement purchase = rentalPurchase(QString::number(missing));
    purchase.company = company;
    purchase.product = product;
    purchase.warehouse = warehouse;
    writeRentalMovement(db, purchase);
}

// The quantity and the quantity to invoice are fixed at 1, so the amount serves as price and as
// total: "10" gives 1 x 10 = 10. The code doubles as the description.
void writeRentalContractService(TestDatabase &db, const FxRentalContractService &s)
{
    lineRows(db,
        QStringLiteral(
            "INSERT INTO ALContratoServicios (Empresa, Numero, Linea, Fecha, Codigo, Descripcion, Cantidad,"
            " CantidadAFacturar, Precio, Importe, GrupoContable, Albaran) VALUES (?, ?, ?, now(), ?, ?, 1, 1,"
            " CAST(? AS numeric), CAST(? AS numeric), 'GEN', ?)"),
        {s.company, s.number, s.line, s.code, s.code, s.amount, s.amount, TextOrNull(s.note)});
}

// TextOrNull turns an empty reading into NULL before the cast, so a meter not yet read differs
// from one that reads 0.
void writeRentalLineMeter(TestDatabase &db, const FxRentalLineMeter &m)
{
    lineRows(db,
        QStringLiteral("INSERT INTO ALContratosLinContadores (Empresa, Numero, Linea, CodContador, ContSalida,"
                       " ContEntrada, Tipo) VALUES (?, ?, ?, ?, CAST(? AS double precision),"
                       " CAST(? AS double precision), ?)"),
        {m.company, m.number, m.line, m.meter, TextOrNull(m.exit), TextOrNull(m.back), m.kind});
}

// Deleting the name first lets a test redefine a rate that a shared fixture already wrote.
void writeRentalVatType(TestDatabase &db, const QString &name, const QString &iva, const QString &re)
{
    lineRows(db, QStringLiteral("DELETE FROM TiposIVA WHERE Empresa = 1 AND Nombre = ?"), {name});
    lineRows(db,
        QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (1, ?, CAST(? AS numeric),"
                       " CAST(? AS numeric))"),
        {name, iva, re});
}

// COALESCE fills only columns that are NULL. A centre the test chose stays, and so does a column
// that holds an empty text.
void completeRentalContractHeader(TestDatabase &db, const QString &number, int company)
{
    lineRows(db,
        QStringLiteral("UPDATE ALContratosCab SET Centro = COALESCE(Centro, 'C1'), FormaPago = COALESCE(FormaPago,"
                       " 'CONT'), GrupoContable = COALESCE(GrupoContable, 'GEN'), Almacen = COALESCE(Almacen, 'A1')"
                       " WHERE Empresa = ? AND Numero = ?"),
        {company, number});
}

// A column name cannot be a bound value, so it is placed in the statement as it is; pass a plain
// column name of ALContratosCab.
void setRentalContractColumn(
    TestDatabase &db, const QString &number, const QString &column, const QString &value, int company)
{
    lineRows(db, QStringLiteral("UPDATE ALContratosCab SET %1 = ? WHERE Empresa = ? AND Numero = ?").arg(column),
        {TextOrNull(value), company, number});
}

QString rentalContractColumn(TestDatabase &db, const QString &number, const QString &column, int company)
{
    const QStringList rows = lineRows(db,
        QStringLiteral("SELECT COALESCE(CAST(%1 AS varchar), '') FROM ALContratosCab WHERE Empresa = ? AND Numero = ?")
            .arg(column),
        {company, number});
    // value(0) gives an empty string when the contract does not exist, so a missing contract and a
    // NULL column read the same here.
    return rows.value(0);
}

// COALESCE turns NULL readings and comments into empty text, so each meter still yields all five
// fields.
QStringList rentalLineMeters(TestDatabase &db, const QString &number, int line, int company)
{
    return lineRows(db,
        QStringLiteral("SELECT CodContador, COALESCE(CAST(ContSalida AS varchar), ''),"
                       " COALESCE(CAST(ContEntrada AS varchar), ''), COALESCE(CAST(CantAFacturar AS varchar), ''),"
                       " COALESCE(Comentario, '') FROM ALContratosLinContadores"
                       " WHERE Empresa = ? AND Numero = ? AND Linea = ? ORDER BY CodContador"),
        {company, number, line});
}

// The inner cast fixes the scale before the value becomes text: a quantity of 3 reads "3.00",
// whatever scale the column stores.
QStringList rentalContractLines(TestDatabase &db, const QString &number, int company)
{
    return lineRows(db,
        QStringLiteral("SELECT Linea, COALESCE(Producto, ''), COALESCE(Descripcion, ''),"
                       " CAST(CAST(Cantidad AS numeric(19,2)) AS varchar),"
                       " CAST(CAST(CantAFacturar AS numeric(19,2)) AS varchar),"
                       " COALESCE(CAST(TarifaPeriodo AS varchar), ''),"
                       " CAST(CAST(Precio AS numeric(19,2)) AS varchar) FROM ALContratosLin"
                       " WHERE Empresa = ? AND Numero = ? ORDER BY Linea"),
        {company, number});
}

// Changes the reading held by the product itself; the exit and entry readings on contract lines,
// written by writeRentalLineMeter, stay as they are.
void setRentalMeterReading(
    TestDatabase &db, const QString &product, const QString &meter, const QString &reading, int company)
{
    lineRows(db,
        QStringLiteral("UPDATE ALProductosContadores SET Cantidad = CAST(? AS double precision) WHERE Empresa = ?"
                       " AND Codigo = ? AND CodContador = ?"),
        {reading, company, product, meter});
}

} // namespace talvo::test
