/*
 * Sets up four stock listings over the query report base: movement history, stock detail,
 * transfers and physical inventory. A constructor creates the data components, registers them as
 * sources, names the key columns and then adds title, columns and filters. DoSetupQuery completes
 * the query from the maker it is handed: it joins the tables where a listing has two and supplies
 * a default order if none is set. The inventory also carries a warehouse option, which its
 * constructor declares, SetAlmacen fills and DoSetupQuery turns into a filter. Column and table
 * names tie these steps together, so they must agree between constructor and setup.
 */
#include "stock/StockReports.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwQuery.h"
#include "masterdata/dmProductos.h"
#include "reports/QueryReportColumns.h"
#include "stock/dmMovimientos.h"
#include "stock/dmTraspasosProductos.h"

namespace talvo {

using reports::AddDesignColumn;
using reports::AddServerColumn;

namespace {

// These names serve both as component names and as the table qualifiers of columns, filters, joins
// and order. The SQL fragments further down spell the same tables out literally, so a renamed
// table has to change there too.
const QString kMovimientos = QStringLiteral("Movimientos");
const QString kCab = QStringLiteral("TraspasosProductosCab");
const QString kLin = QStringLiteral("TraspasosProductosLin");
const QString kStocks = QStringLiteral("ProductosStocks");
const QString kProductos = QStringLiteral("Productos");

// Columns are added in the order of the list. The field goes first here and the table second, the
// reverse of the filter call in addFilters.
void addColumns(reports::TfwQueryLineReport &report, const QString &table, const QStringList &fields)
{
    for (const QString &f : fields)
        report.DesignColumns()->Add(f, table);
}

void addFilters(reports::TfwQueryLineReport &report, const QString &table, const QStringList &fields)
{
    for (const QString &f : fields)
        report.Filters()->Add(table, f);
}

// A single entry already in the order keeps the whole default out; the two are not merged. The
// first field given is the main sort key and the later ones break its ties.
void orderWhenNone(TfwQueryMaker *maker, const QString &table, const QStringList &fields)
{
    if (maker->Order().Count() > 0)
        return;
    for (const QString &f : fields)
        maker->Order().Add(table, f);
}

// Units signed by movement kind: entries add, exits subtract.
const QString kSignedUnits
    = QStringLiteral("CASE Movimientos.Tipo WHEN 0 THEN Movimientos.Unidades ELSE -Movimientos.Unidades END");

} // namespace

// ---- TqrHistoricoProducto

TqrHistoricoProducto::TqrHistoricoProducto(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Movimientos = TfwDataComponent::Create<TdcMovimientos>(this, kMovimientos, connection, context);
    GetSources().Add(Movimientos);
    // Numero is the primary key of Movimientos, so one key column is enough to tell the rows
    // apart.
    GetKeyCols().Add(kMovimientos, QStringLiteral("Numero"));
    DesignTitle << QStringLiteral("Histórico Producto");
    addColumns(*this, kMovimientos,
        {QStringLiteral("Fecha"), QStringLiteral("Origen"), QStringLiteral("Documento"), QStringLiteral("Tipo"),
            QStringLiteral("Producto"), QStringLiteral("Almacen"), QStringLiteral("NumeroSerie"),
            QStringLiteral("Unidades")});
    addFilters(*this, kMovimientos,
        {QStringLiteral("Producto"), QStringLiteral("Fecha"), QStringLiteral("Origen"), QStringLiteral("Almacen"),
            QStringLiteral("NumeroSerie"), QStringLiteral("Atributo1"), QStringLiteral("Atributo2"),
            QStringLiteral("Atributo3")});
}

void TqrHistoricoProducto::DoSetupQuery(TfwQueryMaker *maker)
{
    // Fecha may repeat between movements; the unique Numero after it keeps their sequence stable.
    orderWhenNone(maker, kMovimientos, {QStringLiteral("Fecha"), QStringLiteral("Numero")});
}

// ---- TqrDetalleStockProducto

TqrDetalleStockProducto::TqrDetalleStockProducto(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Movimientos = TfwDataComponent::Create<TdcMovimientos>(this, kMovimientos, connection, context);
    GetSources().Add(Movimientos);
    GetKeyCols().Add(kMovimientos, QStringLiteral("Numero"));
    DesignTitle << QStringLiteral("Detalle Stock Producto");
    addColumns(*this, kMovimientos,
        {QStringLiteral("Almacen"), QStringLiteral("Fecha"), QStringLiteral("Origen"), QStringLiteral("Documento"),
            QStringLiteral("NumeroSerie"), QStringLiteral("FechaCaducidad")});
    // The server column holds the SQL and the design column below shows it; the shared name
    // "_Stock" links them. An entry of 10 and an exit of 4 come out as 10 and -4.
    AddServerColumn(*this, QStringLiteral("_Stock"), kSignedUnits, QStringLiteral("Stock"), FilterFieldType::BCD);
    // Because the units are already signed, the plain total is the net stock: 10 and -4 give 6. It
    // covers the rows the filters let through, so with a Fecha filter it is the net movement of
    // that range.
    AddDesignColumn(*this, QStringLiteral("_Stock"), QStringLiteral("Stock"))->Total = true;
    addFilters(*this, kMovimientos,
        {QStringLiteral("Producto"), QStringLiteral("Almacen"), QStringLiteral("Fecha"),
            QStringLiteral("NumeroSerie")});
}

void TqrDetalleStockProducto::DoSetupQuery(TfwQueryMaker *maker)
{
    // Warehouse leads, so the movements of one warehouse stay together and run by date within it.
    orderWhenNone(maker, kMovimientos, {QStringLiteral("Almacen"), QStringLiteral("Fecha"), QStringLiteral("Numero")});
}

// ---- TqrListadoTraspasos

TqrListadoTraspasos::TqrListadoTraspasos(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Cabecera = TfwDataComponent::Create<TdcTraspasosProductosCab>(this, kCab, connection, context);
    Lineas = TfwDataComponent::Create<TdcTraspasosProductosLin>(this, kLin, connection, context);
    GetSources().Add(Cabecera);
    GetSources().Add(Lineas);
    // A row of this listing is a transfer line. The number alone repeats over the lines of a
    // transfer, so the key needs Linea as well.
    GetKeyCols().Add(kLin, QStringLiteral("Numero"));
    GetKeyCols().Add(kLin, QStringLiteral("Linea"));
    DesignTitle << QStringLiteral("Listado Traspasos");
    // The number as its counter wrote it (1000001 is "A000001").
    AddServerColumn(*this, QStringLiteral("_Numero"),
        QStringLiteral("CASE WHEN TraspasosProductosCab.Numero BETWEEN 1000000 AND 26999999"
                       " THEN CHAR(64 + TraspasosProductosCab.Numero / 1000000)"
                       " + RIGHT('000000' + CAST(TraspasosProductosCab.Numero % 1000000 AS VARCHAR(7)), 6)"
                       " ELSE CAST(TraspasosProductosCab.Numero AS VARCHAR(11)) END"),
        QStringLiteral("Número"), FilterFieldType::String);
    // Shows the text built above: for 2000015 the division gives 2, CHAR(66) is "B" and the
    // remainder 15 is padded to "000015", hence "B000015". The range ends at 26999999, "Z999999";
    // numbers outside it appear as plain digits.
    AddDesignColumn(*this, QStringLiteral("_Numero"), QStringLiteral("Número"));
    addColumns(*this, kCab, {QStringLiteral("Fecha")});
    addColumns(*this, kLin,
        {QStringLiteral("Producto"), QStringLiteral("Descripcion"), QStringLiteral("AlmacenOrigen"),
            QStringLiteral("AlmacenDestino"), QStringLiteral("NumeroSerie"), QStringLiteral("Unidades")});
    // The filter works on the stored Numero column, not on the lettered text of "_Numero".
    addFilters(*this, kCab, {QStringLiteral("Numero"), QStringLiteral("Fecha")});
    addFilters(
        *this, kLin, {QStringLiteral("Producto"), QStringLiteral("AlmacenOrigen"), QStringLiteral("AlmacenDestino")});
}

void TqrListadoTraspasos::DoSetupQuery(TfwQueryMaker *maker)
{
    // Ties each line to the header with its number; the header's Fecha therefore repeats on every
    // line of the transfer.
    maker->Joins().Add(kCab, QStringLiteral("Numero"), kLin, QStringLiteral("Numero"), 2);
    orderWhenNone(maker, kLin, {QStringLiteral("Numero"), QStringLiteral("Linea")});
}

// ---- TqrInventarioFisico

TqrInventarioFisico::TqrInventarioFisico(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Stocks = TfwDataComponent::Create<TdcProductosStocks>(this, kStocks, connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, kProductos, connection, context);
    GetSources().Add(Stocks);
    GetSources().Add(Productos);
    // Product and warehouse together are the primary key of ProductosStocks, so a product appears
    // once per warehouse.
    GetKeyCols().Add(kStocks, QStringLiteral("Producto"));
    GetKeyCols().Add(kStocks, QStringLiteral("Almacen"));
    DesignTitle << QStringLiteral("Inventario Físico");
    addColumns(*this, kStocks, {QStringLiteral("Almacen"), QStringLiteral("Producto")});
    addColumns(*this, kProductos, {QStringLiteral("Nombre")});
    addColumns(*this, kStocks, {QStringLiteral("Ubicacion")});
    AddServerColumn(*this, QStringLiteral("_Stock"),
        // The stock summary keeps the movements' sums per group.
        QStringLiteral("(SELECT ISNULL(SUM(CASE V.Tipo WHEN 0 THEN V.Unidades ELSE -V.Unidades END), 0)"
                       " FROM VistaProductosStocks V WHERE V.Empresa = ProductosStocks.Empresa"
                       " AND V.Producto = ProductosStocks.Producto AND V.Almacen = ProductosStocks.Almacen)"),
        QStringLiteral("Stock"), FilterFieldType::BCD);
    // The subquery above adds up the summary's groups for the row's company, product and
    // warehouse, which keeps one report row per stock row. ISNULL turns the sum over no groups
    // into 0, so a product without movements shows 0 and not a blank.
    AddDesignColumn(*this, QStringLiteral("_Stock"), QStringLiteral("Stock"));
    // Left empty for the count on paper.
    AddServerColumn(*this, QStringLiteral("_StockFisico"), QStringLiteral("''"), QStringLiteral("Stock Físico"),
        FilterFieldType::String);
    AddDesignColumn(*this, QStringLiteral("_StockFisico"), QStringLiteral("Stock Físico"));
    // Almacen is missing from these filters because it comes in through the option below.
    addFilters(*this, kStocks, {QStringLiteral("Producto")});
    addFilters(*this, kProductos, {QStringLiteral("Codigo"), QStringLiteral("Categoria")});
    // The second argument is the name by which SetAlmacen and Almacen look the option up; the
    // first is its caption.
    Options()->Add(QStringLiteral("Almacén"), QStringLiteral("Almacen"), TfwInputField::vtText);
}

void TqrInventarioFisico::SetAlmacen(const QString &text)
{
    // Stores the text as given; it reaches the query when DoSetupQuery next reads it.
    Options()->FindField(QStringLiteral("Almacen"))->SetValue(text);
}

QString TqrInventarioFisico::Almacen() const
{
    // Trimming makes a text of blanks count as empty, and DoSetupQuery then adds no warehouse
    // filter.
    return Options()->FindField(QStringLiteral("Almacen"))->GetAsString().trimmed();
}

void TqrInventarioFisico::DoSetupQuery(TfwQueryMaker *maker)
{
    // The stock row names its product by code; this join brings in Nombre and lets the filters on
    // Productos work.
    maker->Joins().Add(kStocks, QStringLiteral("Producto"), kProductos, QStringLiteral("Codigo"), 2);
    // The option is a filter text like any other: the parser makes literals of it.
    if (!Almacen().isEmpty())
        maker->Filters().Add(kStocks, QStringLiteral("Almacen"))->Expression = Almacen();
    orderWhenNone(maker, kStocks, {QStringLiteral("Almacen"), QStringLiteral("Producto")});
}

} // namespace talvo
