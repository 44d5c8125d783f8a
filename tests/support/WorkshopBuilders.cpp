/*
 * Fills the workshop's tables with test rows, changes them, and reads them back as short strings
 * that a test can compare. Writers take a fixture struct and bind its fields by position, so each
 * value list must keep the order of the question marks in its SQL. Figures go in as text and are
 * cast by the database. A work order goes in as header first, then lines; loadings, note links and
 * the movements query refer to it by company, class and number. Nothing is kept in memory between
 * calls: the database holds all the state, and clearWorkshop empties the workshop's part of it.
 */
#include "tests/support/WorkshopBuilders.h"

#include <QVariant>

#include "tests/support/QueryRows.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// For statements run only for their effect: whatever rows the query helper returns are dropped.
void workshopRowsWith(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    testsupport::QueryRowsWith(db, sql, values);
}

void workshopRowsWith(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    workshopRowsWith(db.connection(), sql, values);
}

// The null still carries the string type, so the placeholder is bound as an absent text. "TUR" is
// stored as it is, "" becomes NULL, and a CAST around the placeholder then yields NULL too.
QVariant workshopText(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// Only for columns where 0 means none. Where 0 is a real value, as in Bloqueado or Estatus, the
// callers bind the number directly.
QVariant workshopInt(int value)
{
    return value == 0 ? QVariant(QMetaType(QMetaType::Int)) : QVariant(value);
}

} // namespace

void writeWorkshopFile(TestDatabase &db, const FxWorkshopFile &f)
{
    // Thirteen values for fifteen columns: the two dates come from now() and take no placeholder.
    // An empty sale price stays NULL through the cast rather than becoming 0.
    workshopRowsWith(db,
        QStringLiteral("INSERT INTO OTExpedientes (Empresa, ID, Cliente, Descripcion, Matricula, Tipo, Marca, Modelo,"
                       " Color, Bloqueado, Estatus, MensajeAviso, PrecioVenta, FechaCreado, FechaActualizado)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS NUMERIC), now(), now())"),
        {f.company, f.id, workshopInt(f.customer), workshopText(f.description), workshopText(f.registration),
            workshopText(f.type), workshopText(f.brand), workshopText(f.model), workshopText(f.colour), f.blocked,
            f.status, workshopText(f.notice), workshopText(f.salePrice)});
}

void writeWorkshopOperator(TestDatabase &db, const FxWorkshopOperator &op)
{
    // An employee already in RHEmpleados is kept as it stands, so a second call with another alias
    // or status does not change it. This matters after clearWorkshop, which removes operators but
    // leaves employees.
    workshopRowsWith(db,
        QStringLiteral("INSERT INTO RHEmpleados (Empresa, Codigo, Nombre, Alias, Estatus, FechaAlta)"
                       " VALUES (?, ?, ?, ?, ?, now()) ON CONFLICT DO NOTHING"),
        {op.company, op.employee, op.alias, op.alias, op.status});
    workshopRowsWith(db, QStringLiteral("INSERT INTO OTOperarios (Empresa, Empleado, Planificar) VALUES (?, ?, 1)"),
        {op.company, op.employee});
    if (op.adviser)
        workshopRowsWith(
            db, QStringLiteral("INSERT INTO OTAsesores (Empresa, Empleado) VALUES (?, ?)"), {op.company, op.employee});
}

QString readWorkshopOperatorPassword(TestDatabase &db, int employee, int company)
{
    // COALESCE covers an operator with no password, and value(0) covers an operator with no row,
    // as it gives an empty string for an empty list. The two cases look the same to the caller.
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT COALESCE(ContrasenyaFichador, '') FROM OTOperarios WHERE Empresa = ? AND Empleado = ?"),
        {company, employee})
        .value(0);
}

void writeWorkOrder(TestDatabase &db, const FxWorkOrder &o)
{
    writeWorkOrder(db.connection(), o);
}

// The header goes in before its lines. The columns bound to no field get fixed values that a test
// cannot choose here, such as series 0 and two currency decimals.
void writeWorkOrder(const QSqlDatabase &db, const FxWorkOrder &o)
{
    workshopRowsWith(db,
        QStringLiteral("INSERT INTO OTOrdenCab (Empresa, Clase, Numero, Serie, Fecha, Hora, Estado, Entregado,"
                       " VenCliente, Cotizacion, MonedaDecimales, Proyecto, Expediente, Descripcion, Almacen,"
                       " Centro, TipoOT, FormaPago, GrupoContable, GrupoContableExpediente, FechaCreado,"
                       " FechaActualizado) VALUES (?, ?, ?, 0, CAST(? AS timestamp), 900, ?, 0, ?,"
                       " CAST(? AS double precision), 2, ?, ?, ?, ?, 'C', 'T', 'CON', 'G', 'G', now(), now())"),
        {o.company, o.clase, o.number, o.date, o.state, o.customer, o.rate, workshopText(o.project),
            workshopText(o.file), workshopText(o.description), workshopText(o.warehouse)});
    // With no invoice customer the update is skipped, and FraCliente keeps what the insert gave
    // it.
    if (o.invoiceTo != 0)
        workshopRowsWith(db,
            QStringLiteral("UPDATE OTOrdenCab SET FraCliente = ? WHERE Empresa = ? AND Clase = ? AND Numero = ?"),
            {o.invoiceTo, o.company, o.clase, o.number});
    // Lines carry no key of their own: company, class and number come from the order they are
    // written for.
    for (const FxWorkOrderLine &l : o.lines)
        writeWorkOrderLine(db, o, l);
}

void writeWorkOrderLine(TestDatabase &db, const FxWorkOrder &o, const FxWorkOrderLine &l)
{
    writeWorkOrderLine(db.connection(), o, l);
}

// Works in two steps: the insert stores quantity and price, then the update derives the amounts
// from those stored columns. The order passed in only supplies the key, so a line can also be
// added to an order written earlier.
void writeWorkOrderLine(const QSqlDatabase &db, const FxWorkOrder &o, const FxWorkOrderLine &l)
{
    // Only an empty text falls back to the quantity. With quantity "3", "" invoices 3 while "0"
    // invoices nothing.
    const QString toInvoice = l.toInvoice.isEmpty() ? l.quantity : l.toInvoice;
    // Without an amount: what the line's figures give.
    workshopRowsWith(db,
        QStringLiteral("INSERT INTO OTOrdenLin (Empresa, Clase, Numero, TipoLinea, Linea, Tarea, Codigo, Descripcion,"
                       " Cantidad, CantAFacturar, PrecioVenta, PrecioCosteDL, PrecioCosteManualDL, ImporteSuplidos,"
                       " Almacen, Facturacion, GrupoContable, CantPorEnvase, DimVariantes) VALUES (?, ?, ?, ?, ?, ?,"
                       " ?, ?, CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC), CAST(? AS NUMERIC),"
                       " CAST(? AS NUMERIC), CAST(? AS NUMERIC), ?, 0, 'GEN', 1, 0)"),
        {o.company, o.clase, o.number, l.kind, l.line, workshopInt(l.task), workshopText(l.code),
            workshopText(l.description), l.quantity, toInvoice, l.price, l.cost, l.manualCost, l.outlays,
            workshopText(l.warehouse)});
    // Each COALESCE takes the first figure given. Quantity "2" at price "12.5" with no amounts
    // gives 25 in both columns; amount "30" gives 30 in both; adding withVat "36.3" changes only
    // ImporteConIVA. The amount is bound twice because an UPDATE reads the row's old values, so
    // ImporteConIVA cannot pick up the Importe set beside it.
    workshopRowsWith(db,
        QStringLiteral("UPDATE OTOrdenLin SET Importe = COALESCE(CAST(? AS NUMERIC), CantAFacturar * PrecioVenta),"
                       " ImporteConIVA = COALESCE(CAST(? AS NUMERIC), CAST(? AS NUMERIC), CantAFacturar * PrecioVenta),"
                       " ClienteAFacturar = ?, CantidadACargar = CAST(? AS NUMERIC), Unidades = CAST(? AS NUMERIC)"
                       " WHERE Empresa = ? AND Clase = ? AND Numero = ? AND TipoLinea = ? AND Linea = ?"),
        {workshopText(l.amount), workshopText(l.withVat), workshopText(l.amount), workshopInt(l.invoiceTo),
            workshopText(l.toLoad), workshopText(l.units), o.company, o.clase, o.number, l.kind, l.line});
}

QStringList readWorkOrderProductLines(TestDatabase &db, const QString &number, int company)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Linea || '|' || CAST(COALESCE(Cantidad, 0) AS NUMERIC(19,2)) || '|' ||"
                       " CAST(COALESCE(CantidadACargar, 0) AS NUMERIC(19,2)) FROM OTOrdenLin WHERE Empresa = %1"
                       " AND Clase = 2 AND TipoLinea = 1 AND Numero = '%2' ORDER BY Linea")
            .arg(company)
            .arg(number));
}

QStringList readWorkOrderLoadings(TestDatabase &db, const QString &number, int company)
{
    // A loading written with the struct's defaults reads "1|1.00|1.00". Ordering by Fecha within a
    // line keeps several loadings of it in a stable sequence.
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Linea || '|' || CAST(Cantidad AS NUMERIC(19,2)) || '|' || CAST(Unidades AS"
                       " NUMERIC(19,2)) FROM OTOrdenLinProductos WHERE Empresa = %1 AND Clase = 2 AND Numero = '%2'"
                       " ORDER BY Linea, Fecha")
            .arg(company)
            .arg(number));
}

void setWorkshopProductExtras(
    TestDatabase &db, const QString &product, const QString &barcode, int habitual, int last, int company)
{
    // All three columns are overwritten at once: an empty barcode or a supplier left at 0 clears
    // what the product had. The product must already exist, since an update that matches no row
    // writes nothing.
    workshopRowsWith(db.connection(),
        QStringLiteral("UPDATE Productos SET CodBarras = ?, PreveedorHabitual = ?, ProveedorUltimo = ?"
                       " WHERE Empresa = ? AND Codigo = ?"),
        {workshopText(barcode), workshopInt(habitual), workshopInt(last), company, product});
}

QStringList readWorkshopPurchaseOrders(TestDatabase &db, int company)
{
    return testsupport::QueryRows(db.connection(),
        QStringLiteral("SELECT Numero || '|' || ComProveedor FROM DocumentosComprasCab WHERE Empresa = %1"
                       " AND TipoDoc = 2 ORDER BY Numero")
            .arg(company));
}

void failPurchaseLineInserts(TestDatabase &db, bool fail)
{
    // The trigger raises an exception before each row goes in, so the whole insert statement
    // fails. Replacing the function and dropping an old trigger first lets a test switch this on
    // twice in a row. It stays in force until a call with false, as clearWorkshop does not remove
    // it; that call drops the trigger and leaves the function.
    if (fail)
        db.exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION workshop_fixture_refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION"
            " 'refused by the fixture'; END $$ LANGUAGE plpgsql;"
            " DROP TRIGGER IF EXISTS workshop_fixture_refuse ON DocumentosComprasLin;"
            " CREATE TRIGGER workshop_fixture_refuse BEFORE INSERT ON DocumentosComprasLin FOR EACH ROW"
            " EXECUTE FUNCTION workshop_fixture_refuse()"));
    else
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS workshop_fixture_refuse ON DocumentosComprasLin"));
}

void writeLoading(TestDatabase &db, const FxLoading &p)
{
    // The cost amount is worked out here from the exact texts, not from the double precision
    // columns: quantity "3" at cost "1.255" gives 3.765, stored as 3.77. Quantity and cost are
    // therefore bound twice. The line kind is fixed at 1, since loadings belong to product lines.
    workshopRowsWith(db,
        QStringLiteral("INSERT INTO OTOrdenLinProductos (Empresa, Clase, Numero, TipoLinea, Linea, Fecha, Almacen,"
                       " NumeroSerie, Unidades, Cantidad, PrecioCosteDL, PrecioCosteManualDL, ImporteCoste,"
                       " FechaCreado, FechaActualizado, Operador) VALUES (?, ?, ?, 1, ?, CAST(? AS timestamp), ?, ?,"
                       " CAST(? AS double precision), CAST(? AS double precision), CAST(? AS NUMERIC), 0,"
                       " round(CAST(? AS NUMERIC) * CAST(? AS NUMERIC), 2), now(), now(), 1)"),
        {p.company, p.clase, p.number, p.line, p.at, p.warehouse, workshopText(p.lot), p.units, p.quantity, p.cost,
            p.quantity, p.cost});
}

void changeLoading(TestDatabase &db, const FxLoading &p, const QString &units, const QString &quantity)
{
    // The loading is found by its line and its time, so `p` must hold the same `at` it was written
    // with. The amount uses the cost stored in the row, not p.cost: a stored cost of 2.50 and a
    // new quantity "4" give 10.00. `p` itself keeps its old figures.
    workshopRowsWith(db,
        QStringLiteral("UPDATE OTOrdenLinProductos SET Unidades = CAST(? AS double precision), Cantidad ="
                       " CAST(? AS double precision), ImporteCoste = round(CAST(? AS NUMERIC) * PrecioCosteDL, 2)"
                       " WHERE Empresa = ? AND Clase = ? AND Numero = ? AND TipoLinea = 1 AND Linea = ?"
                       " AND Fecha = CAST(? AS timestamp)"),
        {units, quantity, quantity, p.company, p.clase, p.number, p.line, p.at});
}

void deleteLoading(TestDatabase &db, const FxLoading &p)
{
    // Matches by line and time, so two loadings of one line at the same moment would both go.
    workshopRowsWith(db,
        QStringLiteral("DELETE FROM OTOrdenLinProductos WHERE Empresa = ? AND Clase = ? AND Numero = ?"
                       " AND TipoLinea = 1 AND Linea = ? AND Fecha = CAST(? AS timestamp)"),
        {p.company, p.clase, p.number, p.line, p.at});
}

QString loadingMovementsMirror()
{
    // The product comes from the line, the project from the header, and the warehouse and figures
    // from the loading, so all three must exist for a row to appear. Loadings without a warehouse,
    // or on a line without a code, are left out. FechaActualizado is filled from the loading's
    // Fecha, not from its own update time. Quantities are cast to four decimals so that they
    // compare in one fixed form.
    return QStringLiteral(
        "SELECT p.Empresa, 8::smallint AS Origen, p.Numero AS Documento, p.Linea AS DocumentoLin,"
        " p.Fecha AS FechaActualizado, p.Fecha, 1::smallint AS Tipo, l.Codigo AS Producto, p.Almacen,"
        " COALESCE(l.Atributo1, '') AS Atributo1, COALESCE(l.Atributo2, '') AS Atributo2,"
        " COALESCE(l.Atributo3, '') AS Atributo3, COALESCE(l.UnidadMedida, '') AS UnidadMedida,"
        " COALESCE(p.NumeroSerie, '') AS NumeroSerie, p.FechaCaducidad, COALESCE(p.Unidades, 0)::numeric(19,4)"
        " AS Unidades, COALESCE(p.Cantidad, 0)::numeric(19,4) AS Cantidad, COALESCE(p.ImporteCoste, 0) AS Importe,"
        " c.Proyecto FROM OTOrdenLinProductos p JOIN OTOrdenLin l ON l.Empresa = p.Empresa AND l.Clase = p.Clase"
        " AND l.Numero = p.Numero AND l.TipoLinea = p.TipoLinea AND l.Linea = p.Linea JOIN OTOrdenCab c"
        " ON c.Empresa = p.Empresa AND c.Clase = p.Clase AND c.Numero = p.Numero"
        " WHERE COALESCE(l.Codigo, '') <> '' AND COALESCE(p.Almacen, '') <> ''");
}

void writeWorkOrderNoteLink(TestDatabase &db, const FxWorkOrder &o, const QString &note)
{
    // Writes the link alone; the note's header comes from writeWorkshopDeliveryNote.
    workshopRowsWith(db,
        QStringLiteral("INSERT INTO OTOrdenAlbaranes (Empresa, Clase, Numero, Albaran) VALUES (?, ?, ?, ?)"),
        {o.company, o.clase, o.number, note});
}

void writeWorkshopDeliveryNote(
    TestDatabase &db, const QString &number, const QString &customerName, int state, int company)
{
    workshopRowsWith(db,
        QStringLiteral("INSERT INTO AlbaranesVentasCab (Empresa, Numero, VenNombre, Estado) VALUES (?, ?, ?, ?)"),
        {company, number, customerName, state});
}

void writeWorkshopPunch(TestDatabase &db, const FxWorkshopPunch &p)
{
    // An empty end becomes a NULL FechaFin, which leaves the punch open. Hours are not derived
    // from start and end: a closed punch without `hours` has NULL there.
    workshopRowsWith(db,
        QStringLiteral("INSERT INTO OTMarcajes (Empresa, Operario, FechaInicio, FechaFin, OT, Tarea, TipoTarea, Horas,"
                       " Modo, Creado, Actualizado) VALUES (?, ?, CAST(? AS timestamp), CAST(? AS timestamp), ?, ?, ?,"
                       " CAST(? AS NUMERIC), 0, now(), now())"),
        {p.company, p.employee, p.start, workshopText(p.end), workshopText(p.order), workshopInt(p.task),
            workshopText(p.taskType), workshopText(p.hours)});
}

QStringList readWorkOrderLines(TestDatabase &db, int clase, const QString &number, int company)
{
    // Kind comes first in the sort, so operations precede products: one line of each reads "0/1",
    // "1/1".
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT TipoLinea || '/' || Linea FROM OTOrdenLin WHERE Empresa = ? AND Clase = ? AND Numero = ?"
                       " ORDER BY TipoLinea, Linea"),
        {company, clase, number});
}

QStringList readWorkOrderNoteLinks(TestDatabase &db, int clase, const QString &number, int company)
{
    return testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT Albaran FROM OTOrdenAlbaranes WHERE Empresa = ? AND Clase = ? AND Numero = ?"
                       " ORDER BY Albaran"),
        {company, clase, number});
}

int countWorkOrderHeaders(TestDatabase &db, int clase, const QString &number, int company)
{
    const QStringList rows = testsupport::QueryRowsWith(db.connection(),
        QStringLiteral("SELECT COUNT(*) FROM OTOrdenCab WHERE Empresa = ? AND Clase = ? AND Numero = ?"),
        {company, clase, number});
    // COUNT(*) yields a row even when nothing matches, so an empty list means the query gave no
    // result. The -1 keeps that apart from a true 0.
    return rows.isEmpty() ? -1 : rows.first().toInt();
}

QString workOrderCustomerSummaryGroupBy()
{
    // Sale amounts are multiplied by the order's rate, costs are not: lines of 25 and 10 at rate 2
    // sum to 70, while unit costs of 4 and 1 on a quantity of 3 stay 15. COUNT(*) counts lines,
    // not orders, and an order without lines forms no group.
    return QStringLiteral(
        "SELECT C.Empresa, C.VenCliente, C.Clase, C.Estado, SUM(L.Importe * C.Cotizacion),"
        " SUM(L.ImporteSuplidos * C.Cotizacion), SUM(L.ImporteConIVA * C.Cotizacion),"
        " SUM((L.PrecioCosteDL + L.PrecioCosteManualDL) * L.Cantidad), COUNT(*)"
        " FROM OTOrdenLin L JOIN OTOrdenCab C ON C.Empresa = L.Empresa AND C.Clase = L.Clase AND C.Numero = L.Numero"
        " GROUP BY C.Empresa, C.VenCliente, C.Clase, C.Estado");
}

void clearWorkshop(TestDatabase &db)
{
    // Runs over every company. Loadings, links and lines go before the headers they refer to, and
    // the movements of origin 8 go last, after the loading deletes have fired any trigger.
    // Employees, products, delivery-note headers and purchase orders stay.
    db.exec(
        QStringLiteral("DELETE FROM OTOrdenLinProductos; DELETE FROM OTOrdenAlbaranes; DELETE FROM OTOrdenLin;"
                       " DELETE FROM OTOrdenCab; DELETE FROM OTMarcajes; DELETE FROM OTExpedientes;"
                       " DELETE FROM OTOperarios; DELETE FROM OTAsesores; DELETE FROM Movimientos WHERE Origen = 8"));
}

} // namespace talvo::test
