/*
 * Sets up the surroundings of a rental contract, such as counters, line meters, delivery data,
 * customer terms and payment methods, and reads back what contract operations left. Several
 * functions are updates that expect the contract, line or customer to exist already and change
 * nothing otherwise. One pair installs and removes a database trigger that makes certain contract
 * inserts fail; it outlives the call, so a test that installs it must also remove it.
 */
#include "tests/support/RentalContractBuilders.h"

#include "tests/support/FixtureTables.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

QStringList contractRows(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    return testsupport::QueryRowsWith(db.connection(), sql, values, QString());
}

} // namespace

// Deletes the series' counter first, so it can be called again to reset the number; other series
// keep theirs.
void writeContractCounter(TestDatabase &db, int series, const QString &lastUsed)
{
    contractRows(
        db, QStringLiteral("DELETE FROM Contadores WHERE Empresa = 1 AND Codigo = 40 AND Serie = ?"), {series});
    contractRows(db,
        QStringLiteral("INSERT INTO Contadores (Empresa, Codigo, Serie, FechaInicio, UltimoUsado, Incremento, Activo)"
                       " VALUES (1, 40, ?, CAST('2000-01-01' AS timestamp), ?, 1, 1)"),
        {series, TextOrNull(lastUsed)});
}

void clearContractCounters(TestDatabase &db)
{
    contractRows(db, QStringLiteral("DELETE FROM Contadores WHERE Codigo = 40"), {});
}

// Tells apart a counter without a number, "-", from a missing counter, which gives an empty
// string.
QString contractCounterLast(TestDatabase &db, int series)
{
    return contractRows(db,
        QStringLiteral("SELECT coalesce(UltimoUsado, '-') FROM Contadores WHERE Empresa = 1 AND Codigo = 40"
                       " AND Serie = ? ORDER BY FechaInicio DESC"),
        {series})
        .value(0);
}

// A reading of 12.5 comes back as "12.50". A NULL reading and a missing meter both give an empty
// string, so this cannot tell them apart.
QString rentalMeterReading(TestDatabase &db, const QString &product, const QString &meter)
{
    return contractRows(db,
        QStringLiteral("SELECT coalesce(Cantidad::numeric(19,2)::text, '') FROM ALProductosContadores"
                       " WHERE Empresa = 1 AND Codigo = ? AND CodContador = ?"),
        {product, meter})
        .value(0);
}

void writeContractLineMeter(TestDatabase &db, const FxContractLineMeter &m)
{
    contractRows(db,
        QStringLiteral(
            "INSERT INTO ALContratosLinContadores (Empresa, Numero, Linea, CodContador, ContSalida,"
            " ContEntrada, Tipo, CodProducto) VALUES (1, ?, ?, ?, CAST(? AS float), CAST(? AS float), ?, ?)"),
        {m.number, m.line, m.meter, m.exit, m.entry, m.kind, m.product});
}

// All four fields are written on every call: an empty argument clears the stored value instead of
// keeping it.
void setContractDelivery(TestDatabase &db, const QString &number, const QString &name, const QString &nif,
    const QString &phone, const QString &plannedReturn)
{
    contractRows(db,
        QStringLiteral("UPDATE ALContratosCab SET EntregaNombre = ?, EntregaNIF = ?, EntregaTelefono = ?,"
                       " FechaPrevDevolucion = CAST(? AS timestamp) WHERE Empresa = 1 AND Numero = ?"),
        {TextOrNull(name), TextOrNull(nif), TextOrNull(phone), TextOrNull(plannedReturn), number});
}

void setContractLineRentAgain(TestDatabase &db, const QString &number, int line, const QString &quantity)
{
    contractRows(db,
        QStringLiteral("UPDATE ALContratosLin SET CantidadARealquilar = CAST(? AS numeric) WHERE Empresa = 1"
                       " AND Numero = ? AND Linea = ?"),
        {quantity, number, line});
}

// Replaces the four terms together, so pass the current value of any that should stay.
void setCustomerContractTerms(
    TestDatabase &db, int customer, int billTo, const QString &discount, int series, int invoicing)
{
    contractRows(db,
        QStringLiteral("UPDATE Clientes SET FacturarA = ?, Dto = CAST(? AS numeric), Serie = ?, TipoFra = ?"
                       " WHERE Empresa = 1 AND Codigo = ?"),
        {billTo, discount, series, invoicing, customer});
}

// Replaces any method with the same code, so a test can switch its deposit flag by calling again.
// The code also serves as the description.
void writeRentalPaymentMethod(TestDatabase &db, const QString &code, int deposit, int company)
{
    contractRows(db, QStringLiteral("DELETE FROM FormasPago WHERE Empresa = ? AND Codigo = ?"), {company, code});
    contractRows(db,
        QStringLiteral("INSERT INTO FormasPago (Empresa, Codigo, Descripcion, NumeroPlazos, PrimerPlazo, RestoPlazos,"
                       " TipoEfecto, Financiacion, ImporteMinimo, DescuentaAbonos, PorcIRPF, FianzaAlquiler)"
                       " VALUES (?, ?, ?, 1, 0, 0, 'RECIBO', 0, 0, 0, 0, ?)"),
        {company, code, code, deposit});
}

// Makes the database refuse a contract that names a previous one, so tests can see what remains
// after a failure midway. The WHEN clause limits it to inserts where NumeroAnterior is not null;
// contracts without it are still written.
void failRentAgainContracts(TestDatabase &db)
{
    db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION test_fail_rent_again() RETURNS trigger LANGUAGE plpgsql AS $$"
                           " BEGIN RAISE EXCEPTION 'fallo provocado al escribir el contrato'; END $$"));
    // CREATE TRIGGER fails if the name is already taken on the table, so dropping it first lets
    // this run twice.
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS test_fail_rent_again ON ALContratosCab"));
    db.exec(QStringLiteral("CREATE TRIGGER test_fail_rent_again BEFORE INSERT ON ALContratosCab FOR EACH ROW"
                           " WHEN (NEW.NumeroAnterior IS NOT NULL) EXECUTE FUNCTION test_fail_rent_again()"));
}

// Only the trigger goes. The function stays behind without effect, and IF EXISTS makes the call
// harmless when nothing was installed.
void allowRentAgainContracts(TestDatabase &db)
{
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS test_fail_rent_again ON ALContratosCab"));
}

// Tipo DESC lists each line's departures (1) before its returns (0). Rows are matched by
// Documento, which writeRentalMovement does not fill, so this is meant for movements that carry
// their contract's number.
QStringList contractMovements(TestDatabase &db, const QString &number)
{
    return contractRows(db,
        QStringLiteral("SELECT DocumentoLin, Tipo, Almacen, Cantidad::numeric(19,2)::text,"
                       " to_char(Fecha, 'YYYY-MM-DD') FROM ALMovimientos WHERE Empresa = 1 AND Origen = 2"
                       " AND Documento = ? ORDER BY DocumentoLin, Tipo DESC"),
        {number});
}

// The columns are pasted into the SQL while the number is bound, so an expression such as a cast
// can be asked for. A missing contract gives an empty string.
QString contractRow(TestDatabase &db, const QString &number, const QString &columns)
{
    return contractRows(
        db, QStringLiteral("SELECT %1 FROM ALContratosCab WHERE Empresa = 1 AND Numero = ?").arg(columns), {number})
        .value(0);
}

} // namespace talvo::test
