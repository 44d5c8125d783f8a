/*
 * Maps each finder kind to the table it lists, the document type that tells quotes from orders in
 * their shared table, and the columns of its simple search, using nothing but the kind.
 */
#include "sales/SalesFindRules.h"

namespace talvo::sales {

QString SalesFinderTable(TSalesFinderKind kind)
{
    switch (kind) {
    case TSalesFinderKind::Quote:
    case TSalesFinderKind::Order:
        return QStringLiteral("DocumentosVentasCab");
    case TSalesFinderKind::DeliveryNote:
        return QStringLiteral("AlbaranesVentasCab");
    case TSalesFinderKind::Invoice:
        break;
    }
    return QStringLiteral("FacturasVentas");
}

int SalesFinderDocumentKind(TSalesFinderKind kind)
{
    return kind == TSalesFinderKind::Quote ? 1 : kind == TSalesFinderKind::Order ? 2 : 0;
}

QList<TfwSearchColumn> SalesFinderSearchColumns(TSalesFinderKind kind)
{
    const QString table = SalesFinderTable(kind) + u'.';
    // Invoices hold the customer in Nombre and Cliente, the other tables in VenNombre and
    // VenCliente, so a quote searches DocumentosVentasCab.VenNombre.
    const bool invoice = kind == TSalesFinderKind::Invoice;
    return {{table + QStringLiteral("Numero"), false},
        {table + (invoice ? QStringLiteral("Nombre") : QStringLiteral("VenNombre")), false},
        {table + (invoice ? QStringLiteral("Cliente") : QStringLiteral("VenCliente")), true}};
}

} // namespace talvo::sales
