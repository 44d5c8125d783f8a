/*
 * Builds a report of purchase-order lines joined to their headers. The constructor creates the two
 * components used as sources and declares the keys, the design columns and the filters.
 * DoSetupQuery then gives the query maker the join, the fixed conditions and a fallback order.
 * Both parts name the tables alike, so a rename has to reach the raw conditions too.
 */
#include "purchases/PurchasePendingReports.h"

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "purchases/dmDocumentosCompras.h"

namespace talvo::purchases {

namespace {

const QString prCab = QStringLiteral("DocumentosComprasCab");
const QString prLin = QStringLiteral("DocumentosComprasLin");

} // namespace

TqrDetalleStockPdtRecibir::TqrDetalleStockPdtRecibir(
    TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    Cabecera = TfwDataComponent::Create<TdcDocumentosComprasCab>(this, prCab, connection, context);
    Cabecera->SetTipoDoc(2);
    Lineas = TfwDataComponent::Create<TdcDocumentosComprasLin>(this, prLin, connection, context);
    GetSources().Add(Cabecera);
    GetSources().Add(Lineas);
    for (const char *f : {"TipoDoc", "Numero", "Linea"})
        GetKeyCols().Add(prLin, QLatin1String(f));
    DesignTitle << QStringLiteral("Detalle Stock Pdt. Recibir");
    for (const char *f : {"Numero", "Fecha", "ComProveedor", "ComNombre"})
        DesignColumns()->Add(QLatin1String(f), prCab);
    for (const char *f : {"FechaEntrega", "Producto", "Almacen", "Unidades"})
        DesignColumns()->Add(QLatin1String(f), prLin);
    for (const char *f : {"Producto", "FechaEntrega", "Almacen"})
        Filters()->Add(prLin, QLatin1String(f));
}

// Openness is judged by the header's Estado alone; the line's received quantity is not compared,
// so a completed line of an open order is still listed.
void TqrDetalleStockPdtRecibir::DoSetupQuery(TfwQueryMaker *maker)
{
    maker->Joins().Add(prCab, QStringLiteral("TipoDoc;Numero"), prLin, QStringLiteral("TipoDoc;Numero"), jtInner);
    // Orders only (never quotes), still open.
    for (const char *condition : {"DocumentosComprasCab.TipoDoc = 2", "DocumentosComprasCab.Estado < 2"}) {
        TfwQueryFilter *f = maker->Filters().Add(QString(), QString());
        f->Raw = true;
        f->Expression = QLatin1String(condition);
    }
    // Applies only when no order has been set; Numero and Linea settle ties between lines due on
    // the same day.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(prLin, QStringLiteral("FechaEntrega"));
        maker->Order().Add(prLin, QStringLiteral("Numero"));
        maker->Order().Add(prLin, QStringLiteral("Linea"));
    }
}

} // namespace talvo::purchases
