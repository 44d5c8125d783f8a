/*
 * Builds the sales report of phytosanitary products from delivery-note lines. The constructor
 * creates the data sources and registers keys, columns and filters; DoSetupQuery then supplies the
 * joins between them when the query is made, and DoDrillDown passes a line's key on to open its
 * delivery note. The classification column is declared in the constructor but depends on SQL
 * joined in DoSetupQuery, so the two have to change together.
 */
#include "customers/PhytosanitarySales.h"

#include "customers/SalesAnalysis.h"
#include "customers/SalesHistory.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "masterdata/dmAlergenos.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProveedores.h"
#include "reports/QueryReportColumns.h"
#include "sales/dmAlbaranesVentas.h"

namespace talvo::customers::kvVE032 {

namespace {

const QString fiClientes = QStringLiteral("Clientes");
const QString fiProductos = QStringLiteral("Productos");
const QString fiProveedores = QStringLiteral("Proveedores");
const QString fiClassification = QStringLiteral("ClasificacionFitosanitario");
const QString fiClassificationLabel = QStringLiteral("Clasificación Fitosanitario");

} // namespace

TqrLineReport::TqrLineReport(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Cabecera = TfwDataComponent::Create<sales::TdcAlbaranesVentasCab>(this, kSalesNotes, connection, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, fiClientes, connection, context);
    Lineas = TfwDataComponent::Create<sales::TdcAlbaranesVentasLin>(this, kSalesNoteLines, connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, fiProductos, connection, context);
    Proveedores = TfwDataComponent::Create<TdcProveedores>(this, fiProveedores, connection, context);
    for (TfwDataComponent *source :
        std::initializer_list<TfwDataComponent *> {Cabecera, Clientes, Lineas, Productos, Proveedores})
        GetSources().Add(source);
    // Both sets get the same pair in the same order, note number and then line, because the number
    // alone would not tell two lines of one note apart.
    for (TfwQueryCols *cols : {&GetKeyCols(), DrillDownColumns()}) {
        cols->Add(kSalesNoteLines, QStringLiteral("Numero"));
        cols->Add(kSalesNoteLines, QStringLiteral("Linea"));
    }
    DesignTitle << QStringLiteral("Histórico Ventas Fitosanitarios a Clientes");
    // The value is read through CF and not from one of the source components, so it is declared
    // here with its own type and label.
    reports::AddServerColumn(*this, fiClassification, QStringLiteral("#CF.") + fiClassification, fiClassificationLabel,
        FilterFieldType::String);
    for (const char *f : {"Fecha", "Numero", "VenCliente", "VenNombre"})
        DesignColumns()->Add(QLatin1String(f), kSalesNotes);
    for (const char *f : {"Producto", "Descripcion", "Cantidad"})
        DesignColumns()->Add(QLatin1String(f), kSalesNoteLines);
    reports::AddDesignColumn(*this, fiClassification, fiClassificationLabel);
    for (const char *f : {"VenCliente", "Fecha"})
        Filters()->Add(kSalesNotes, QLatin1String(f));
    Filters()->Add(kSalesNoteLines, QStringLiteral("Producto"));
}

void TqrLineReport::DoSetupQuery(TfwQueryMaker *maker)
{
    AddSalesNoteLineJoins(*maker);
    // A left join, so the lines of a product without a usual supplier stay in the report.
    maker->Joins().Add(
        fiProductos, QStringLiteral("PreveedorHabitual"), fiProveedores, QStringLiteral("Codigo"), jtLeft);
    // This join is raw SQL, so the table it hangs from is set by hand.
    maker->Joins().AddSQLDirect(PhytosanitaryClassificationJoin())->LeftTable = fiProductos;
}

void TqrLineReport::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *band, const QVariant &key)
{
    OpenSalesNoteLine(band, key);
}

} // namespace talvo::customers::kvVE032
