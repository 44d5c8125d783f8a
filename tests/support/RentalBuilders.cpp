/*
 * Puts rental rows straight into the tables with SQL and reads them back as lists of text rows.
 * Contracts and quotes go through the same header and line helpers, which take the table name, so
 * the two kinds of document are filled alike. Ledger movements take two steps: a preset only fills
 * a struct in memory, and nothing is stored until that struct is passed to the writer. Amounts and
 * dates travel as strings and are cast by the server, which keeps decimals exact where the cast is
 * to numeric. The functions share no state but the database.
 */
#include "tests/support/RentalBuilders.h"

#include <QVariant>

#include "tests/support/FixtureTables.h"
#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Returns the statement's rows so that SELECT and INSERT ... RETURNING can use the same path as
// plain writes; callers that only write ignore the result.
QStringList rentalWrite(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    return testsupport::QueryRowsWith(db.connection(), sql, values);
}

// Sets only what tells one movement from another. Company, product, warehouse and price keep the
// struct's defaults, so a test about another product or warehouse changes the returned value
// before writing it.
FxRentalMovement movementOf(int origin, int kind, const QString &quantity, const QString &date)
{
    FxRentalMovement m;
    m.origin = origin;
    m.kind = kind;
    m.quantity = quantity;
    m.date = date;
    return m;
}

// The table name is pasted in with arg() because SQL cannot bind an identifier; both header tables
// therefore need all these columns. The customer is bound twice, as VenCliente and as FraCliente,
// so the document is billed to the customer it is sold to.
void writeRentalHeader(TestDatabase &db, const QString &table, const FxRentalDocument &d)
{
    rentalWrite(db,
        QStringLiteral(
            "INSERT INTO %1 (Empresa, Numero, Estado, Fecha, Hora, VenCliente, VenNombre, FraCliente,"
            " Cotizacion, MonedaDecimales, Serie, TipoFra, DiasAfacturar, Fianza, FechaCreado)"
            " VALUES (?, ?, ?, CAST(? AS timestamp), 900, ?, ?, ?, CAST(? AS numeric), 2, 0, 0, 0, 1, now())")
            .arg(table),
        {d.company, d.number, d.state, d.date, d.customer, d.customerName, d.customer, d.rate});
}

// CantAFacturar follows the quantity only when toInvoice is empty: quantity "3" alone stores 3 and
// 3, with toInvoice "2" it stores 3 and 2, and "0" counts as given and stores 0.
void writeRentalLine(
    TestDatabase &db, const QString &table, int company, const QString &number, int linea, const FxRentalLine &l)
{
    rentalWrite(db,
        QStringLiteral("INSERT INTO %1 (Empresa, Numero, Linea, Producto, Almacen, Precio, Cantidad, CantAFacturar,"
                       " TarifaPeriodo, GrupoContable) VALUES (?, ?, ?, ?, ?, CAST(? AS numeric), CAST(? AS numeric),"
                       " CAST(? AS numeric), ?, 'GEN')")
            .arg(table),
        {company, number, linea, TextOrNull(l.product), TextOrNull(l.warehouse), l.price, l.quantity,
            l.toInvoice.isEmpty() ? l.quantity : l.toInvoice, l.period});
}

} // namespace

// Contadores is not in this list, so a test that depends on document numbers has to clear or write
// its counters separately.
void clearRental(TestDatabase &db)
{
    db.clearTables({QStringLiteral("ALContratosAlquileres"), QStringLiteral("ALContratoServicios"),
        QStringLiteral("ALContratosLinContadores"), QStringLiteral("ALContratosLin"), QStringLiteral("ALContratosCab"),
        QStringLiteral("ALPresupuestosServicios"), QStringLiteral("ALPresupuestosLin"),
        QStringLiteral("ALPresupuestosCab"), QStringLiteral("ALMovimientos"), QStringLiteral("ALProductosContadores"),
        QStringLiteral("ALProductosAlmacenes"), QStringLiteral("ALProductosAccesorios"),
        QStringLiteral("ALProductosCaracteristicas"), QStringLiteral("ALProductos"), QStringLiteral("ALContadores"),
        QStringLiteral("ALTarifasLin"), QStringLiteral("ALTarifasCab"), QStringLiteral("ALTarifasCategorias"),
        QStringLiteral("ALServicios"), QStringLiteral("RHCalendarioFiestas")});
}

// The tariff is stored as a code only; its header and prices come from writeRentalTariff. Tipo is
// fixed at 0.
void writeRentalProduct(TestDatabase &db, const FxRentalProduct &p)
{
    rentalWrite(db,
        QStringLiteral("INSERT INTO ALProductos (Empresa, Codigo, Descripcion, NumSerie, Estatus, Bloqueado, Tipo,"
                       " Tarifa, MensajeAviso, FechaAlta, Actualizado, Operador)"
                       " VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, now(), now(), 1)"),
        {p.company, p.code, p.description, TextOrNull(p.serial), p.status, p.blocked, TextOrNull(p.tariff),
            TextOrNull(p.warning)});
}

// Numero is left out of the INSERT so that the server assigns it, and RETURNING brings it back as
// the key for changing or deleting the row later. Importe is not worked out from quantity and
// price: it is what the caller gives, or NULL. An originCode of 0 is bound as a typed null, so a
// real code 0 cannot be written here.
qint64 writeRentalMovement(TestDatabase &db, const FxRentalMovement &m)
{
    const QStringList rows = rentalWrite(db,
        QStringLiteral("INSERT INTO ALMovimientos (Empresa, Producto, Almacen, Fecha, Origen, Tipo, Cantidad,"
                       " PrecioNeto, Importe, CodigoOrigen, NombreOrigen, FechaAlta)"
                       " VALUES (?, ?, ?, CAST(? AS timestamp), ?, ?, CAST(? AS numeric), CAST(? AS numeric),"
                       " CAST(? AS numeric), ?, ?, now()) RETURNING Numero"),
        {m.company, m.product, m.warehouse, m.date, m.origin, m.kind, m.quantity, m.price, TextOrNull(m.amount),
            m.originCode == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(m.originCode),
            TextOrNull(m.originName)});
    // The only cell of the only row is the new number; 0 stands for no row returned.
    return rows.isEmpty() ? 0 : rows.first().toLongLong();
}

FxRentalMovement rentalPurchase(const QString &quantity, const QString &date)
{
    return movementOf(0, 0, quantity, date);
}

FxRentalMovement rentalSale(const QString &quantity, const QString &date)
{
    return movementOf(1, 1, quantity, date);
}

// Departure and return share origin 2 and differ only in kind, 1 out and 0 back. The quantity is
// passed on unchanged, so the direction is carried by the kind and not by a minus sign.
FxRentalMovement rentalDeparture(const QString &quantity, const QString &date)
{
    return movementOf(2, 1, quantity, date);
}

FxRentalMovement rentalReturn(const QString &quantity, const QString &date)
{
    return movementOf(2, 0, quantity, date);
}

FxRentalMovement rentalRepairOut(const QString &quantity, const QString &date)
{
    return movementOf(3, 1, quantity, date);
}

FxRentalMovement rentalRepairBack(const QString &quantity, const QString &date)
{
    return movementOf(3, 0, quantity, date);
}

// Writes one side only. A whole transfer takes two movements, kind 1 for the warehouse left and
// kind 0 for the one reached, and the caller must set the warehouse on at least one, since both
// start as A1.
FxRentalMovement rentalTransfer(int kind, const QString &quantity, const QString &date)
{
    return movementOf(4, kind, quantity, date);
}

// The one preset that also fills the origin name.
FxRentalMovement rentalWithdrawal(const QString &quantity, const QString &date)
{
    FxRentalMovement m = movementOf(5, 1, quantity, date);
    m.originName = QStringLiteral("BAJA");
    return m;
}

// Kind 2 is neither in nor out; the quantity is fixed at 1, so only the date varies.
FxRentalMovement rentalRevision(const QString &date)
{
    return movementOf(6, 2, QStringLiteral("1"), date);
}

// Changes Cantidad alone; Importe keeps its stored value. The number is the whole key, with no
// company filter, and an unknown number updates nothing.
void setRentalMovementQuantity(TestDatabase &db, qint64 numero, const QString &quantity)
{
    rentalWrite(db, QStringLiteral("UPDATE ALMovimientos SET Cantidad = CAST(? AS numeric) WHERE Numero = ?"),
        {quantity, numero});
}

void deleteRentalMovement(TestDatabase &db, qint64 numero)
{
    rentalWrite(db, QStringLiteral("DELETE FROM ALMovimientos WHERE Numero = ?"), {numero});
}

// An empty reading, interval or last revision becomes NULL, and the casts let NULL through.
void writeRentalMeter(TestDatabase &db, const FxRentalMeter &m)
{
    rentalWrite(db,
        QStringLiteral("INSERT INTO ALProductosContadores (Empresa, Codigo, CodContador, Tipo, Cantidad,"
                       " RevisarCadaCantidad, UltimaRevision) VALUES (?, ?, ?, ?, CAST(? AS double precision),"
                       " CAST(? AS double precision), CAST(? AS double precision))"),
        {m.company, m.product, m.meter, m.kind, TextOrNull(m.reading), TextOrNull(m.every), TextOrNull(m.last)});
}

// The type is written for company 1 only, whatever company the meters belong to.
void writeRentalMeterType(TestDatabase &db, const QString &code, int kind, const QString &description)
{
    rentalWrite(db, QStringLiteral("INSERT INTO ALContadores (Empresa, Codigo, Descripcion, Tipo) VALUES (1, ?, ?, ?)"),
        {code, TextOrNull(description), kind});
}

void writeRentalTariff(TestDatabase &db, const FxRentalTariff &t)
{
    rentalWrite(db,
        QStringLiteral("INSERT INTO ALTarifasCab (Empresa, Codigo, Descripcion, Categoria, TipoIVA, Fianza,"
                       " GrupoContable, Estatus, FechaAlta, Actualizado, Operador)"
                       " VALUES (?, ?, ?, ?, ?, 0, ?, 0, now(), now(), 1)"),
        {t.company, t.code, t.description, t.category, t.vat, t.group});
    // One row per period under the header just written; an empty price list leaves a tariff with
    // no prices.
    for (const FxRentalTariffPrice &p : t.prices)
        rentalWrite(db,
            QStringLiteral("INSERT INTO ALTarifasLin (Empresa, Codigo, Periodo, Precio, Minimo, MinimoPeriodo,"
                           " FechaAlta) VALUES (?, ?, ?, CAST(? AS numeric), ?, ?, now())"),
            {t.company, t.code, p.period, p.price, p.minimum, p.minimumPeriod});
}

void writeRentalTariffCategory(TestDatabase &db, const QString &code, const QString &description, int company)
{
    rentalWrite(db, QStringLiteral("INSERT INTO ALTarifasCategorias (Empresa, Codigo, Descripcion) VALUES (?, ?, ?)"),
        {company, code, description});
}

// Lines are numbered from 1 in list order, since the counter is raised before use. No ledger
// movement is written, so a contract's departures and returns must be added separately.
void writeRentalContract(TestDatabase &db, const FxRentalDocument &contract)
{
    writeRentalHeader(db, QStringLiteral("ALContratosCab"), contract);
    int linea = 0;
    for (const FxRentalLine &l : contract.lines)
        writeRentalLine(db, QStringLiteral("ALContratosLin"), contract.company, contract.number, ++linea, l);
}

void writeRentalQuote(TestDatabase &db, const FxRentalDocument &quote)
{
    writeRentalHeader(db, QStringLiteral("ALPresupuestosCab"), quote);
    int linea = 0;
    for (const FxRentalLine &l : quote.lines)
        writeRentalLine(db, QStringLiteral("ALPresupuestosLin"), quote.company, quote.number, ++linea, l);
}

void addRentalContractLine(TestDatabase &db, const QString &number, const FxRentalLine &line, int company)
{
    const QStringList last = rentalWrite(db,
        QStringLiteral("SELECT COALESCE(MAX(Linea), 0) FROM ALContratosLin WHERE Empresa = ? AND Numero = ?"),
        {company, number});
    writeRentalLine(
        db, QStringLiteral("ALContratosLin"), company, number, (last.isEmpty() ? 0 : last.first().toInt()) + 1, line);
}

void setRentalContractState(TestDatabase &db, const QString &number, int state, int company)
{
    rentalWrite(db, QStringLiteral("UPDATE ALContratosCab SET Estado = ? WHERE Empresa = ? AND Numero = ?"),
        {state, company, number});
}

// With quantity 1 and no insurance, the one amount can fill the price and all three totals and
// still agree: "25" gives price 25, rental 25, calculated 25 and total 25.
void writeRentalPeriod(TestDatabase &db, const FxRentalPeriod &p)
{
    // TextOrNull makes an empty note NULL, so the '' case needs its own branch. The flag is tested
    // first, and p.note is ignored when it is set.
    const QVariant note = p.emptyNote ? QVariant(QString(QLatin1String(""))) : TextOrNull(p.note);
    rentalWrite(db,
        QStringLiteral("INSERT INTO ALContratosAlquileres (Empresa, Numero, Linea, Fecha, Cierre, Cantidad, Precio,"
                       " CantidadSeguro, ImporteSeguro, ImporteAlquiler, ImporteCalculado, Importe, Albaran,"
                       " FechaCreado, Actualizado, Operador) VALUES (?, ?, ?, CAST(? AS timestamp), 0, 1,"
                       " CAST(? AS numeric), 0, 0, CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), ?,"
                       " now(), now(), 1)"),
        {p.company, p.number, p.line, p.date, p.amount, p.amount, p.amount, p.amount, note});
}

// Table, columns and order become part of the SQL, so columns may hold expressions. The
// three-argument arg() replaces all markers in one pass, so a "%2" inside the columns is left as
// it is.
QStringList rentalRows(TestDatabase &db, const QString &table, const QString &columns, const QString &order)
{
    return testsupport::QueryRows(
        db.connection(), QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns, table, order));
}

// Quantities are cast to two decimals before becoming text, so 3 reads "3.00" however the view
// computes it.
QStringList rentalStockSummary(TestDatabase &db, const QString &product, int company)
{
    return rentalWrite(db,
        QStringLiteral(
            "SELECT Almacen, Origen, Tipo, Cantidad::numeric(19,2)::text, NumMovi FROM VistaProductosStocksAlquiler"
            " WHERE Empresa = ? AND Producto = ? ORDER BY Almacen, Origen, Tipo"),
        {company, product});
}

} // namespace talvo::test
