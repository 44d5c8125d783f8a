/*
 * Fills and reads back the tables behind rental billing for tests: contracts with their lines,
 * services, meters and holidays go in, and the delivery notes, rental rows and contract state come
 * out as text rows joined by '|'. Each statement goes through one local helper, so a failing one
 * marks the test as failed and yields no rows. The writers insert without deleting earlier rows,
 * so a test calls the clearing function first and stores a contract before changing its last
 * billing date.
 */
#include "tests/support/RentalBillingBuilders.h"

#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// Binds `values` to the `?` marks by position, so their order must follow the statement. A
// statement that returns no rows gives an empty list, and NULL cells read as empty text.
QStringList billingWrite(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    return testsupport::QueryRowsWith(db.connection(), sql, values);
}

// Turns empty text into a typed NULL. Bound as it is, an empty text would make `CAST(? AS
// timestamp)` fail, and text columns would hold '' instead of NULL.
QVariant nullableText(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

int nextBillingLine(TestDatabase &db, const QString &table, const QString &number, int company)
{
    const QStringList last = billingWrite(db,
        QStringLiteral("SELECT COALESCE(MAX(Linea), 0) FROM %1 WHERE Empresa = ? AND Numero = ?").arg(table),
        {company, number});
    return (last.isEmpty() ? 0 : last.first().toInt()) + 1;
}

} // namespace

void clearRentalBilling(TestDatabase &db)
{
    clearRental(db);
    db.clearTables({QStringLiteral("AlbaranesVentasLin"), QStringLiteral("AlbaranesVentasCab"),
        QStringLiteral("Contadores"), QStringLiteral("Clientes")});
    // Removes the stored texts of each user, not just those of user -1 that writeBillingText
    // stores.
    billingWrite(db, QStringLiteral("DELETE FROM _ModulesUser WHERE ID = 'TkvAL310'"), {});
}

void writeBillingContract(TestDatabase &db, const FxBillingContract &c)
{
    // "=" stands for the contract's own date; an empty text stays empty and is stored as NULL.
    const QString first = c.firstBilling == QLatin1String("=") ? c.date : c.firstBilling;
    // The customer is bound twice, as the buyer and as the one invoiced. The fixed address and
    // town are stored only along with a shipping name; without one all three are NULL.
    billingWrite(db,
        QStringLiteral(
            "INSERT INTO ALContratosCab (Empresa, Numero, Estado, Fecha, Hora, TipoContrato, DiasAfacturar,"
            " PrimeraFechaFactura, FechaExpiracion, Serie, VenCliente, VenNombre, FraCliente, Centro, FormaPago,"
            " TipoFra, GrupoContable, Almacen, Cotizacion, MonedaDecimales, DtoCliente, Fianza, LibreTexto1,"
            " EnvNombre, EnvDirec1, EnvPoblacion, FechaCreado)"
            " VALUES (?, ?, ?, CAST(? AS timestamp), ?, ?, ?, CAST(? AS timestamp), CAST(? AS timestamp), ?, ?, ?, ?,"
            " 'CEN', 'CONTADO', 0, 'NEGO', 'A1', 1, 2, 0, 1, ?, ?, ?, ?, now())"),
        {c.company, c.number, c.state, c.date, c.hour, c.type, c.days, nullableText(first), nullableText(c.expiry),
            c.series, c.customer, c.customerName, c.customer, nullableText(c.freeText), nullableText(c.shipName),
            c.shipName.isEmpty() ? nullableText(QString()) : QVariant(QStringLiteral("Calle Mayor 1")),
            c.shipName.isEmpty() ? nullableText(QString()) : QVariant(QStringLiteral("Lugo"))});
    // Lines are numbered from 1 in list order. An empty `toInvoice` takes the whole quantity, so
    // quantity "3" is stored with 3 to invoice.
    int linea = 0;
    for (const FxBillingLine &l : c.lines)
        billingWrite(db,
            QStringLiteral(
                "INSERT INTO ALContratosLin (Empresa, Numero, Linea, Producto, Descripcion, Almacen, TipoIVA,"
                " GrupoContable, Cantidad, CantAFacturar, TarifaPeriodo, Precio, DtoLinea1, DtoLinea2, DtoCliente,"
                " Minimo, Fianza, PorcSeguro, IVA, RE, Imdemnizacion, ObservacionesRecepcion)"
                " VALUES (?, ?, ?, NULL, ?, 'A1', ?, ?, CAST(? AS numeric), CAST(? AS numeric), ?, CAST(? AS numeric),"
                " 0, 0, CAST(? AS numeric), ?, CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric),"
                " CAST(? AS numeric), CAST(? AS numeric), ?)"),
            {c.company, c.number, ++linea, l.description, l.vatType, l.group, l.quantity,
                l.toInvoice.isEmpty() ? l.quantity : l.toInvoice, l.period, l.price, l.customerDiscount, l.minimum,
                l.deposit, l.insurance, l.vat, l.surcharge, l.indemnity, nullableText(l.returnNotes)});
}

void addBillingService(TestDatabase &db, const QString &number, const FxBillingService &s, int company)
{
    // Importe is worked out by the database from price and quantity, which are therefore bound a
    // second time: "50" by "2" stores 100. The whole quantity is left to invoice, and an empty
    // note leaves Albaran NULL.
    billingWrite(db,
        QStringLiteral("INSERT INTO ALContratoServicios (Empresa, Numero, Linea, Fecha, Codigo, Descripcion, Cantidad,"
                       " CantidadAFacturar, Precio, Dto1, Dto2, Importe, Coste, GrupoContable, TipoIVA, IVA, RE,"
                       " Albaran) VALUES (?, ?, ?, CAST(? AS timestamp), 'TR', ?, CAST(? AS double precision),"
                       " CAST(? AS double precision), CAST(? AS numeric), 0, 0,"
                       " CAST(? AS numeric) * CAST(? AS numeric), 0, ?, ?, CAST(? AS numeric), 0, ?)"),
        {company, number, nextBillingLine(db, QStringLiteral("ALContratoServicios"), number, company), s.date,
            s.description, s.quantity, s.quantity, s.price, s.price, s.quantity, s.group, s.vatType, s.vat,
            nullableText(s.note)});
}

void addBillingMeter(TestDatabase &db, const QString &number, const FxBillingMeter &m, int company)
{
    // The line number comes from the caller here, not from the next free one. Both readings are 0,
    // so the amount to invoice is just what `toInvoice` says.
    billingWrite(db,
        QStringLiteral("INSERT INTO ALContratosLinContadores (Empresa, Numero, Linea, CodContador, ContSalida,"
                       " ContEntrada, Tipo, CantAFacturar, CodProducto) VALUES (?, ?, ?, ?, 0, 0, ?,"
                       " CAST(? AS numeric), ?)"),
        {company, number, m.line, m.meter, m.kind, m.toInvoice, nullableText(m.product)});
}

void writeHoliday(TestDatabase &db, const QString &date, int company)
{
    billingWrite(db,
        QStringLiteral("INSERT INTO RHCalendarioFiestas (Empresa, Fecha, Descripcion, Tipo)"
                       " VALUES (?, CAST(? AS timestamp), 'Fiesta', 0)"),
        {company, date});
}

void writeBillingText(TestDatabase &db, const QString &varName, const QString &value)
{
    // Writing the same name again replaces only its value; Created and Modified keep their first
    // times.
    billingWrite(db,
        QStringLiteral("INSERT INTO _ModulesUser (ID, Usr, VarName, V_String, Created, Modified)"
                       " VALUES ('TkvAL310', -1, ?, ?, now(), now())"
                       " ON CONFLICT (ID, Usr, VarName) DO UPDATE SET V_String = EXCLUDED.V_String"),
        {varName, value});
}

QString billingText(TestDatabase &db, const QString &varName)
{
    // A missing row, a NULL and an empty value all read as empty text.
    return billingWrite(db,
        QStringLiteral("SELECT COALESCE(V_String, '') FROM _ModulesUser WHERE ID = 'TkvAL310' AND Usr = -1"
                       " AND VarName = ?"),
        {varName})
        .value(0);
}

void setContractLastBilling(TestDatabase &db, const QString &number, const QString &date, int company)
{
    // An empty date sets the column back to NULL. A number that matches no contract changes
    // nothing and raises no failure.
    billingWrite(db,
        QStringLiteral("UPDATE ALContratosCab SET FechaUltimaFacturacion = CAST(? AS timestamp)"
                       " WHERE Empresa = ? AND Numero = ?"),
        {nullableText(date), company, number});
}

QStringList billingNotes(TestDatabase &db)
{
    // Covers the notes of all companies. The discount is rounded to a whole number, so 12.5 reads
    // "13".
    return billingWrite(db,
        QStringLiteral("SELECT Numero, Serie, VenCliente, to_char(Fecha, 'YYYY-MM-DD'), VinculoOrigen,"
                       " VinculoDocumento, COALESCE(DtoCliente, 0)::numeric(19,0)::text FROM AlbaranesVentasCab"
                       " ORDER BY Numero"),
        {});
}

QStringList billingNoteLines(TestDatabase &db, const QString &note)
{
    // Amounts are rounded to two decimals, so expected texts need both: 3 reads "3.00". Notes are
    // matched by number alone, whatever the company.
    return billingWrite(db,
        QStringLiteral("SELECT COALESCE(Descripcion, ''), COALESCE(Cantidad, 0)::numeric(19,2)::text,"
                       " COALESCE(PrecioVenta, 0)::numeric(19,2)::text, COALESCE(Importe, 0)::numeric(19,2)::text,"
                       " COALESCE(VinculoOrigen, 0) FROM AlbaranesVentasLin WHERE Numero = ? ORDER BY Linea"),
        {note});
}

QStringList billingRentals(TestDatabase &db, const QString &number)
{
    // Quantities keep four decimals, so half a unit reads "0.5000". A line billed over several
    // dates gives its rows in date order.
    return billingWrite(db,
        QStringLiteral(
            "SELECT Linea, to_char(Fecha, 'YYYY-MM-DD'), Cantidad::numeric(19,4)::text, COALESCE(Comentario, ''),"
            " Cierre, COALESCE(Albaran, '') FROM ALContratosAlquileres WHERE Numero = ?"
            " ORDER BY Linea, Fecha"),
        {number});
}

QString billingContractState(TestDatabase &db, const QString &number)
{
    const QStringList rows = billingWrite(db,
        QStringLiteral("SELECT Estado, COALESCE(to_char(FechaUltimaFacturacion, 'YYYY-MM-DD'), '')"
                       " FROM ALContratosCab WHERE Numero = ?"),
        {number});
    // A contract with no last billing date ends in a bare separator, as in "1|", while an unknown
    // number gives an empty text.
    return rows.value(0);
}

} // namespace talvo::test
