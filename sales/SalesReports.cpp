/*
 * Sets up a listing of the order lines that still have units to send. The constructor declares the
 * two sources, the row key, the printed columns and the filters the user may fill; DoSetupQuery
 * then adds the join, the fixed conditions and a default order to the query. The pending-units
 * expression serves both as the server column and as the row condition, so the total adds up the
 * same figure that selects the rows.
 */
#include "sales/SalesReports.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwQuery.h"
#include "reports/QueryReportColumns.h"
#include "sales/dmDocumentosVentas.h"

namespace talvo::sales {

namespace {

const QString kCab = QStringLiteral("DocumentosVentasCab");
const QString kLin = QStringLiteral("DocumentosVentasLin");

// Units ordered and not yet sent, as the stock's pending-to-serve figure
// counts them.
const QString kPendingUnits
    = QStringLiteral("(COALESCE(DocumentosVentasLin.Unidades, 0) - COALESCE(DocumentosVentasLin.UnidadesEnviadas, 0))");

void addRawFilter(TfwQueryMaker *maker, const QString &condition)
{
    // Table and field stay empty because the whole condition travels in Expression, which must
    // therefore qualify its own columns.
    TfwQueryFilter *f = maker->Filters().Add(QString(), QString());
    f->Raw = true;
    f->Expression = condition;
}

} // namespace

TqrDetalleStockPdtServir::TqrDetalleStockPdtServir(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Cabecera = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, kCab, connection, context);
    Cabecera->SetTipoDoc(2);
    Lineas = TfwDataComponent::Create<TdcDocumentosVentasLin>(this, kLin, connection, context);
    GetSources().Add(Cabecera);
    GetSources().Add(Lineas);
    // Linea alone repeats from one order to the next, so the three columns together identify a
    // row.
    for (const char *f : {"TipoDoc", "Numero", "Linea"})
        GetKeyCols().Add(kLin, QLatin1String(f));
    DesignTitle << QStringLiteral("Detalle Stock Pdt. Servir");
    for (const char *f : {"Numero", "Fecha", "VenCliente", "VenNombre"})
        DesignColumns()->Add(QLatin1String(f), kCab);
    for (const char *f :
        {"FechaEntrega", "Producto", "Atributo1", "Atributo2", "Atributo3", "Almacen", "Unidades", "UnidadesEnviadas"})
        DesignColumns()->Add(QLatin1String(f), kLin);
    reports::AddServerColumn(
        *this, QStringLiteral("_PdtServir"), kPendingUnits, QStringLiteral("Pdt. Servir"), FilterFieldType::BCD);
    reports::AddDesignColumn(*this, QStringLiteral("_PdtServir"), QStringLiteral("Pdt. Servir"))->Total = true;
    for (const char *f : {"Producto", "Almacen", "FechaEntrega", "Atributo1", "Atributo2", "Atributo3", "Atributo4"})
        Filters()->Add(kLin, QLatin1String(f));
    for (const char *f : {"Estado", "VenCliente", "Numero"})
        Filters()->Add(kCab, QLatin1String(f));
}

void TqrDetalleStockPdtServir::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(kCab, QStringLiteral("TipoDoc;Numero"), kLin, QStringLiteral("TipoDoc;Numero"), jtInner);
    addRawFilter(maker, QStringLiteral("DocumentosVentasLin.TipoDoc = 2"));
    // With 10 units ordered and 4 sent, 6 are pending and the line is listed; 10 and 10 give 0 and
    // drop it, as does sending more than was ordered.
    addRawFilter(maker, kPendingUnits + QStringLiteral(" > 0"));
    // An order already set on the query wins. Otherwise Numero and Linea settle the sequence of
    // lines due on the same date.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(kLin, QStringLiteral("FechaEntrega"));
        maker->Order().Add(kLin, QStringLiteral("Numero"));
        maker->Order().Add(kLin, QStringLiteral("Linea"));
    }
}

} // namespace talvo::sales
