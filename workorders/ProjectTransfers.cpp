/*
 * Reports stock movements summed on the server and folded into one line of totals per key.
 * DoSetupQuery groups the units by origin and type, so one printed line arrives as several query
 * rows; FilterRecord reads those rows together, adds them into m_current and leaves the cursor
 * ready for the next line. The calculated columns hold no data of their own: their handlers read
 * m_current while the line is current, so FilterRecord has to run before them. A drill-down turns
 * the clicked column's name and the line's key into a window with filters.
 */
#include "workorders/ProjectTransfers.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "products/ProductListingParts.h"
#include "reports/QueryReportColumns.h"
#include "shell/core/CompanyParameters.h"
#include "stock/dmMovimientos.h"

namespace talvo::workorders {

namespace {

// Also written out inside the Sum expression of DoSetupQuery, so the two must change together.
const QString kTransferSource = QStringLiteral("Movimientos");
const QString kTransferUnits = QStringLiteral("Unidades");

constexpr int kOriginTransfer = 2;
constexpr int kOriginProduction = 3;
constexpr int kOriginPurchase = 4;
constexpr int kOriginSale = 5;

// These names tie two places together: the constructor names its columns with them, and
// ProjectTransferDrillDetail picks the window by the same name when a cell is clicked.
const char *const kTotalSales = "_TotalAlbaranes";
const char *const kTotalPurchases = "_TotalAlbaranesCompra";
const char *const kTotalTransfers = "_TotalTraspasos";

} // namespace

void TProjectTransferTotals::Add(int origen, int tipo, Currency unidades)
{
    switch (origen) {
    case kOriginTransfer:
        // An exit of 5 units and an entry of 8 leave 3 here; a type other than 1 counts as an
        // entry.
        Traspasos += tipo == 1 ? -unidades : unidades;
        break;
    case kOriginSale:
        Ventas += unidades;
        break;
    case kOriginPurchase:
        Compras += unidades;
        break;
    case kOriginProduction:
        Produccion += unidades;
        break;
    default:
        break;
    }
}

QString ProjectTransferKey(const QString &producto, const QString &almacen)
{
    // Trimming and upper-casing make codes that differ only in case or padding one line: " p10"
    // with "a1 " gives "P10:A1", the same as "P10" with "A1".
    return (producto.trimmed() + u':' + almacen.trimmed()).toUpper();
}

QString ProjectTransferDrillHint()
{
    return QStringLiteral(
        "Haga clic en un valor de la columna \"Total Abaranes\" o en uno de la columna \"Total Traspasos\"");
}

// Column names are compared without regard to case. The three codes become filters on the header
// and line tables of the window's own documents, so the argument order (project, warehouse,
// product) must match the key order set in the constructor.
std::optional<customers::TCustomerExplorerDetail> ProjectTransferDrillDetail(
    const QString &column, const QString &proyecto, const QString &almacen, const QString &producto)
{
    customers::TCustomerExplorerDetail detail;
    detail.Modal = true;
    const auto filter = [&detail](const char *table, const char *field, const QString &value) {
        detail.Filters.append({QString::fromLatin1(table), QString::fromLatin1(field), value});
    };
    if (column.compare(QLatin1String(kTotalSales), Qt::CaseInsensitive) == 0) {
        detail.ClassName = QStringLiteral("TkvVE002H");
        filter("AlbaranesVentasCab", "Proyecto", proyecto);
        filter("AlbaranesVentasLin", "Almacen", almacen);
        filter("AlbaranesVentasLin", "Producto", producto);
        return detail;
    }
    if (column.compare(QLatin1String(kTotalPurchases), Qt::CaseInsensitive) == 0) {
        detail.ClassName = QStringLiteral("TkvPV002H");
        filter("AlbaranesComprasCab", "Proyecto", proyecto);
        filter("AlbaranesComprasLin", "Almacen", almacen);
        filter("AlbaranesComprasLin", "Producto", producto);
        return detail;
    }
    if (column.compare(QLatin1String(kTotalTransfers), Qt::CaseInsensitive) == 0) {
        // Transfers are filtered by project and product; the warehouse plays no part in this
        // window.
        detail.ClassName = QStringLiteral("TkvPR336");
        filter("TraspasosProductosCab", "Proyecto", proyecto);
        filter("TraspasosProductosLin", "Producto", producto);
        return detail;
    }
    // Production, the differences and the plain columns end here, and the caller shows the hint
    // instead.
    return std::nullopt;
}

namespace kvPY022 {

TqrCuadreTraspasos::TqrCuadreTraspasos(const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    Movimientos = TfwDataComponent::Create<TdcMovimientos>(this, kTransferSource, m_connection, context);
    Proyectos = TfwDataComponent::Create<TdcProyectos>(this, QStringLiteral("Proyectos"), m_connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), m_connection, context);
    for (TfwDataComponent *source : std::initializer_list<TfwDataComponent *> {Movimientos, Proyectos, Productos})
        GetSources().Add(source);
    // The order of this list is a contract: DoDrillDown takes value 0 as the project, 1 as the
    // warehouse and 2 as the product. It differs from the column and sort order below, which puts
    // the product before the warehouse.
    for (const char *f : {"Proyecto", "Almacen", "Producto"}) {
        GetKeyCols().Add(kTransferSource, QLatin1String(f));
        DrillDownColumns()->Add(kTransferSource, QLatin1String(f));
    }
    // Goes with the FilterRecord override, which does the folding of rows into lines.
    UseFilterRecord = true;

    DesignTitle << QStringLiteral("Cuadre Traspasos");
    for (const char *f : {"Proyecto", "Producto", "Almacen"})
        DesignColumns()->Add(QLatin1String(f), kTransferSource);
    DesignColumns()->Add(QStringLiteral("Nombre"), QStringLiteral("Productos"));
    // FilterRecord reads on until product or warehouse changes, so rows of one line must be
    // adjacent. Sorting by these three fields keeps them together.
    for (const char *f : {"Proyecto", "Producto", "Almacen"})
        GetOrder().Add(kTransferSource, QLatin1String(f));
    for (const char *f : {"Proyecto", "Almacen", "Producto", "Fecha"})
        Filters()->Add(kTransferSource, QLatin1String(f));

    const QString format = CompanySettings(*Maker())->FmtCantidad;
    using L = reports::TLineSummaryLevel;
    // Adds one calculated column and places it in the design. The handler outlives this
    // constructor, so it captures `value` by copy; `format` is held by reference because it is
    // needed only while the columns are being created.
    const auto figure = [this, &format](const char *name, const char *caption, quint8 red,
                            Currency (*value)(const TProjectTransferTotals &)) {
        products::AddListingColumn(*this,
            {.name = name,
                .caption = caption,
                .type = reports::TLineContentsType::ctBCD,
                .format = format,
                .width = 120,
                .red = red})
            ->OnCalcValue
            = [this, value](reports::TLineReportCol &column, L level) {
                  // Total lines leave these columns empty.
                  if (level == L::slNone)
                      column.SetValueAsCurrency(value(m_current));
                  else
                      column.ClearValue();
              };
        reports::AddDesignColumn(*this, QLatin1String(name), QString::fromUtf8(caption));
    };
    figure(kTotalSales, "Total en Alb. Venta", 0, [](const TProjectTransferTotals &t) { return t.Ventas; });
    figure(kTotalPurchases, "Total en Alb. Compra", 0, [](const TProjectTransferTotals &t) { return t.Compras; });
    figure(kTotalTransfers, "Total en Traspasos", 0, [](const TProjectTransferTotals &t) { return t.Traspasos; });
    figure("_TotalProduccion", "Total en Producción", 0, [](const TProjectTransferTotals &t) { return t.Produccion; });
    figure("_DiferenciaTraspasos", "Diferencia Traspasos", 1,
        [](const TProjectTransferTotals &t) { return t.DiferenciaTraspasos(); });
    figure("_DiferenciaCompras", "Diferencia Compras", 1,
        [](const TProjectTransferTotals &t) { return t.DiferenciaCompras(); });
    figure("_Diferencia", "Diferencia Total", 1, [](const TProjectTransferTotals &t) { return t.DiferenciaTotal(); });
}

TqrCuadreTraspasos::~TqrCuadreTraspasos() = default;

void TqrCuadreTraspasos::DoSetupQuery(TfwQueryMaker *maker)
{
    reports::TfwQueryLineReport::DoSetupQuery(maker);
    // FilterRecord needs all five fields even when the user's design leaves some out, Origen and
    // Tipo above all, since they decide which total a row goes to. Find avoids adding a column
    // that the design already brought in.
    for (const char *f : {"Proyecto", "Producto", "Almacen", "Origen", "Tipo"})
        if (!maker->Cols().Find(kTransferSource, QLatin1String(f)))
            maker->Cols().Add(kTransferSource, QLatin1String(f));
    // Marked as an aggregate so that the grouping loop below leaves it out.
    maker->Cols()
        .AddExpression(
            kTransferUnits, QStringLiteral("Sum(Movimientos.Unidades)"), kTransferUnits, FilterFieldType::BCD)
        ->Aggregate
        = true;
    // Left joins keep movements whose project or product has no matching record.
    maker->Joins().Add(
        kTransferSource, QStringLiteral("Proyecto"), QStringLiteral("Proyectos"), QStringLiteral("Codigo"), jtLeft);
    maker->Joins().Add(
        kTransferSource, QStringLiteral("Producto"), QStringLiteral("Productos"), QStringLiteral("Codigo"), jtLeft);
    // The units are summed on the server per every other column shown.
    const auto groupBy = [maker](const QString &table, const QString &field) {
        if (!maker->Group().Find(table, field))
            maker->Group().Add(table, field);
    };
    // Groups requested by the report go in first, then the plain columns. With Origen and Tipo
    // among them, a product with transfers in, transfers out and sales comes back as three rows
    // for one line.
    for (const auto &g : *GroupBy())
        groupBy(g->TableName, g->FieldName);
    for (const auto &c : maker->Cols()) {
        // Sums and expressions can't be grouped by table and field.
        if (c->Aggregate || c->ColType() == qcExpression)
            continue;
        groupBy(c->TableName, c->FieldName);
    }
}

void TqrCuadreTraspasos::DoAfterOpenQuery(TfwQueryMaker *maker)
{
    reports::TfwQueryLineReport::DoAfterOpenQuery(maker);
}

void TqrCuadreTraspasos::DoBeforeGenerate(reports::TLineReport *engine)
{
    reports::TfwQueryLineReport::DoBeforeGenerate(engine);
    // Clears what the last line of an earlier run left behind.
    m_current = {};
}

// Expects the cursor on the first row of a line and consumes all following rows with the same key.
// For rows of transfer exit 5, transfer entry 8 and sale 3 it ends with Traspasos 3 and Ventas 3,
// so DiferenciaTotal is 0. When the data runs out, the loop ends at Eof without stepping back.
void TqrCuadreTraspasos::FilterRecord(const QVariant &keyValues, bool &reject)
{
    reports::TfwQueryLineReport::FilterRecord(keyValues, reject);
    // Overrides whatever the base class decided: a line is not rejected here.
    reject = false;
    m_current = {};
    dataset::DataSet *rows = Maker()->QueryData();
    // Asks the query column for its field first, as the field in the result may not carry the
    // plain column name; looking it up by name is the fallback.
    const auto field = [this, rows](const char *name) -> dataset::Field * {
        if (const TfwQueryCol *c = Maker()->Cols().Find(kTransferSource, QLatin1String(name)); c && c->Field())
            return c->Field();
        return rows->FindField(QLatin1String(name));
    };
    dataset::Field *producto = field("Producto");
    dataset::Field *almacen = field("Almacen");
    dataset::Field *origen = field("Origen");
    dataset::Field *tipo = field("Tipo");
    dataset::Field *unidades = rows->FindField(kTransferUnits);
    // Without one of these fields the line keeps zero totals and the cursor stays where it was.
    if (!producto || !almacen || !origen || !tipo || !unidades)
        return;
    // Taken as text before moving, because the field objects show the values of whichever row is
    // current.
    const QString key = ProjectTransferKey(producto->AsString(), almacen->AsString());
    while (!rows->Eof()) {
        if (ProjectTransferKey(producto->AsString(), almacen->AsString()) != key) {
            // The engine's next step lands on the next line's first row.
            rows->Prior();
            return;
        }
        // A sum over null units is null and counts as zero.
        m_current.Add(origen->AsInteger(), tipo->AsInteger(), unidades->IsNull() ? Currency() : unidades->AsCurrency());
        rows->Next();
    }
}

void TqrCuadreTraspasos::DoDrillDown(
    reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key)
{
    if (band)
        return;
    // value() gives an empty variant past the end of the list, so a short key yields empty codes
    // rather than an out-of-range access.
    const QVariantList values = KeyValues(key);
    const std::optional<customers::TCustomerExplorerDetail> detail
        = ProjectTransferDrillDetail(column ? column->Name : QString(), values.value(0).toString(),
            values.value(1).toString(), values.value(2).toString());
    // A click without a column passes an empty name and also ends up here.
    if (!detail) {
        if (Inform)
            Inform(ProjectTransferDrillHint());
        return;
    }
    TfwHourglass hourglass;
    if (OpenDetail)
        OpenDetail(*detail);
    else
        OpenModuleWindow(detail->ClassName, QVariant(), true);
}

} // namespace kvPY022

} // namespace talvo::workorders
