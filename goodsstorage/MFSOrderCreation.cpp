/*
 * Turns stock lots into a new production order in two separate stages. The first rebuilds the run
 * query from the design query, joins the net stock of each lot to its movements and opens the
 * result. The second takes chosen lots as plain row values, checks them as a whole and only then
 * writes the header and its lines. No state is kept here between the two, so the caller carries
 * the rows from one to the other.
 */
#include "goodsstorage/MFSOrderCreation.h"

#include <QDateTime>
#include <QScopeGuard>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwQuery.h"
#include "goodsstorage/dmMFS.h"

namespace talvo::goodsstorage {

namespace {

// The stock name must match the alias written out in the direct SQL join, since the stock columns
// are built from it as Inventario.Unidades and Inventario.Cantidad.
const QString kCreateMovements = QStringLiteral("MFSMovimientos");
const QString kCreateStock = QStringLiteral("Inventario");

} // namespace

// Rows of Tipo 0 add and rows of Tipo 1 subtract; another Tipo counts as 0. With 10 units of Tipo
// 0 and 4 of Tipo 1 the lot shows 6; with 10 and 10 its group drops out, even if its quantities
// differ. A negative net stays, as the test is "not 0".
QString MFSOrderStockSubquery(int company)
{
    return QStringLiteral("SELECT Empresa, Cliente, Almacen, Producto, Partida, Envase, "
                          "Unidades = SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END)- SUM(CASE Tipo WHEN 1 THEN"
                          " Unidades ELSE 0 END),"
                          "Cantidad = SUM(CASE Tipo WHEN 0 THEN Cantidad ELSE 0 END)- SUM(CASE Tipo WHEN 1 THEN"
                          " Cantidad ELSE 0 END) "
                          "FROM VistaMFSProductosStocks WITH(NOEXPAND)   WHERE Empresa = ")
        + QString::number(company)
        + QStringLiteral(" GROUP BY Empresa, Cliente, Almacen, Producto, Partida, Envase "
                         "HAVING ((SUM(CASE Tipo WHEN 0 THEN Unidades ELSE 0 END) - SUM(CASE Tipo WHEN 1 THEN"
                         " Unidades ELSE 0 END) <> 0) )");
}

// Joins are not carried over from the design, so the caller adds them after this call.
void MFSStartRunFromDesign(TfwQueryMaker &design, TfwQueryMaker &run)
{
    run.Close();
    run.Clear();
    for (const auto &source : design.Sources())
        run.Sources().Add(source->DataComponent, source->Alias);
    run.Filters().AddCopiesOf(design.Filters());
    run.Cols().AddFieldsOf(design.Cols());
    run.Order().AddCopiesOf(design.Order());
}

void MFSBuildOrderStockQuery(TfwQueryMaker &design, TfwQueryMaker &run)
{
    MFSStartRunFromDesign(design, run);
    // These figures come from the stock side: a movement's own units tell what one entry or exit
    // moved, not what the lot holds now.
    run.Cols().AddExpression(kMFSStockUnitsColumn, kCreateStock + QStringLiteral(".Unidades"),
        QStringLiteral("Stock Unidades"), FilterFieldType::Float);
    run.Cols().AddExpression(kMFSStockQuantityColumn, kCreateStock + QStringLiteral(".Cantidad"),
        QStringLiteral("Cantidad Unidades"), FilterFieldType::Float);
    // A column the design already shows is not added twice.
    for (const char *f :
        {"Cliente", "ProcesoSiguiente", "ProcesoSiguienteDescripcion", "Producto", "Almacen", "Partida", "Envase"})
        if (!run.Cols().Find(kCreateMovements, QLatin1String(f)))
            run.Cols().Add(kCreateMovements, QLatin1String(f));
    run.Joins().Add(
        kCreateMovements, QStringLiteral("Producto"), QStringLiteral("MFSProductos"), QStringLiteral("Codigo"), jtLeft);
    // The ledger keeps a blank lot or package as NULL: such lots match
    // their stock too.
    run.Joins().AddSQLDirect(QStringLiteral("RIGHT JOIN (") + MFSOrderStockSubquery(run.CompanyNumber)
        + QStringLiteral(
            ") Inventario ON (MFSMovimientos.Empresa = Inventario.Empresa) AND"
            " (MFSMovimientos.Cliente = Inventario.Cliente) AND (MFSMovimientos.Producto ="
            " Inventario.Producto) AND (COALESCE(MFSMovimientos.Partida, '') = COALESCE(Inventario.Partida,"
            " '')) AND (COALESCE(MFSMovimientos.Envase, '') = COALESCE(Inventario.Envase, ''))"));
    // Customers join on the stock's columns, because after the right join a stock row without a
    // movement has NULL in the movement's columns.
    run.Joins().Add(kCreateStock, QStringLiteral("Empresa;Cliente"), QStringLiteral("Clientes"),
        QStringLiteral("Empresa;Codigo"), jtLeft);
    run.PrepareQuery(true);
    run.Open();
}

// A blank process stops even when no row is chosen; with a process but no rows the call returns
// silently and the header stays untouched.
void MFSFillNewOrder(TdcMFSOrdenesProduccionCab &header, TdcMFSOrdenesProduccionLin &lines,
    const QList<TMFSStockRow> &rows, const QString &proceso, const QDate &today)
{
    if (proceso.trimmed().isEmpty())
        RaiseStop(kMFSNoProcessText);
    if (rows.isEmpty())
        return;
    QString remembered;
    for (const TMFSStockRow &row : rows) {
        if (row.Cliente != rows.first().Cliente)
            RaiseStop(kMFSOneCustomerText);
        if (remembered.isEmpty())
            remembered = row.ProcesoSiguiente;
    }
    header.DisableControls();
    lines.DisableControls();
    // Controls come back on every way out, including a line refused halfway through the loop.
    const auto enable = qScopeGuard([&header, &lines] {
        lines.EnableControls();
        header.EnableControls();
    });
    header.Fecha->setAsDateTime(QDateTime(today, QTime()));
    header.Cliente->setAsInteger(rows.first().Cliente);
    header.Proceso->setAsString(proceso);
    const TMFSStockRow &last = rows.last();
    // The first process recorded and the last row's must both equal the chosen one. Rows recording
    // nothing, P1, P1 with P1 chosen take the last description; rows recording P1, P2 take none,
    // whichever is chosen.
    if (proceso == remembered && proceso == last.ProcesoSiguiente && !last.ProcesoSiguienteDescripcion.isEmpty())
        header.ProcesoDescripcion->setAsString(last.ProcesoSiguienteDescripcion);
    int linea = 0;
    for (const TMFSStockRow &row : rows) {
        linea += 10000;
        lines.OpenAndAppend();
        // The order's rules number the header when its first line starts;
        // the line belongs to it.
        if (lines.Numero->AsString().isEmpty())
            lines.Numero->setAsString(header.Numero->AsString());
        lines.Linea->setAsInteger(linea);
        lines.Producto->setAsString(row.Producto);
        lines.Almacen->setAsString(row.Almacen);
        lines.Partida->setAsString(row.Partida);
        lines.Envase->setAsString(row.Envase);
        lines.Unidades->setAsCurrency(row.Unidades);
        lines.Cantidad->setAsCurrency(row.Cantidad);
        lines.Post();
    }
}

} // namespace talvo::goodsstorage
