/*
 * Turns a TSalesFinderKind into a working finder: salesFinderKind describes its table, card and
 * standard view, CreateHeaders makes the matching data component and BuildQuery the search
 * statement. One class serves the four kinds, so a new kind needs a branch in both switches here.
 */
#include "sales/ui/SalesFinders.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/dmFacturasVentas.h"

namespace talvo::sales {

namespace {

// Caption, card and standard view (columns, then filters) of each kind.
TfwDocumentFindKind salesFinderKind(TSalesFinderKind kind)
{
    TfwDocumentFindKind k;
    k.table = SalesFinderTable(kind);
    k.tipoDoc = SalesFinderDocumentKind(kind);
    switch (kind) {
    case TSalesFinderKind::Quote:
    case TSalesFinderKind::Order:
        k.caption = kind == TSalesFinderKind::Quote ? QStringLiteral("Buscar Presupuestos Ventas")
                                                    : QStringLiteral("Buscar Pedidos Ventas");
        k.cardClass = kind == TSalesFinderKind::Quote ? QStringLiteral("TkvVE102") : QStringLiteral("TkvVE202");
        k.columns
            = {"Numero", "Fecha", "VenCliente", "VenNombre", "SuReferencia", "Proyecto", "FechaEntrega", "Estado"};
        k.filters = {"Numero", "Fecha", "VenCliente", "VenNombre", "SuReferencia", "Proyecto", "Estado"};
        return k;
    case TSalesFinderKind::DeliveryNote:
        k.caption = QStringLiteral("Buscar Albaranes Ventas");
        k.cardClass = QStringLiteral("TkvVE302");
        k.columns = {"Numero", "Fecha", "VenCliente", "VenNombre", "SuReferencia", "Proyecto", "NumPedido",
            "NumFactura", "Estado"};
        k.filters = {"Numero", "Serie", "Fecha", "VenCliente", "VenNombre", "SuReferencia", "Proyecto", "Estado",
            "NumPedido", "NumPresupuesto", "NumFactura"};
        return k;
    case TSalesFinderKind::Invoice:
        // Invoices leave the switch and are described below it, so any value without a case of its
        // own would be treated as an invoice too. Their customer columns are Cliente and Nombre,
        // not VenCliente and VenNombre.
        break;
    }
    k.caption = QStringLiteral("Buscar Facturas Ventas");
    k.cardClass = QStringLiteral("TkvVE402");
    k.columns = {"Numero", "Fecha", "Cliente", "Nombre", "Proyecto", "TotalFactura"};
    k.filters = {"Numero", "Serie", "Fecha", "Cliente", "Nombre", "Proyecto"};
    return k;
}

} // namespace

// The base gets its description from the `kind` parameter because m_kind is initialised only after
// the base constructor has finished.
TkvSalesFinder::TkvSalesFinder(TSalesFinderKind kind, QWidget *owner, bool embedded, QObject *master)
    : TfwDocumentFind(salesFinderKind(kind), owner, embedded, master)
    , m_kind(kind)
{
}

TfwDataComponent *TkvSalesFinder::CreateHeaders()
{
    const QString table = DocumentKind().table;
    switch (m_kind) {
    case TSalesFinderKind::Quote:
    case TSalesFinderKind::Order: {
        auto *headers
            = TfwDataComponent::Create<TdcDocumentosVentasCab>(this, table, SessionConnection, SessionContext());
        // Quotes and orders share one component class, so the document kind has to be set to tell
        // them apart; the other two kinds have a class each.
        headers->SetTipoDoc(SalesFinderDocumentKind(m_kind));
        return headers;
    }
    case TSalesFinderKind::DeliveryNote:
        return TfwDataComponent::Create<TdcAlbaranesVentasCab>(this, table, SessionConnection, SessionContext());
    case TSalesFinderKind::Invoice:
        break;
    }
    return TfwDataComponent::Create<TdcFacturasVentas>(this, table, SessionConnection, SessionContext());
}

// Searches the kind's own columns for typed text. The document kind filter is passed as a
// callback, so BuildStandardQuery decides at what point it is added.
void TkvSalesFinder::BuildQuery()
{
    // Typed text reaches the statement as literals only; presets and the
    // sheet's values go through the filter parser.
    BuildStandardQuery(DocumentKind().table, QStringLiteral("Numero"), SalesFinderSearchColumns(m_kind), true,
        [this] { AddDocumentKindFilter(); });
}

} // namespace talvo::sales
