/*
 * Joins products to their units of measure and lists the barcode of each unit. The constructor
 * creates both components and sets the default columns and filters, and DoSetupQuery adds the
 * join, the access condition and the order. Drilling down reuses the product card of the plain
 * product listing.
 */
#include "products/kvPR021.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosUnidades.h"
#include "products/ProductListingParts.h"
#include "products/kvPR020.h"
#include "shell/core/RestrictedArea.h"

namespace talvo::products::kvPR021 {

TqrProductos::TqrProductos(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    if (!connection)
        connection = SessionConnection;
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, context);
    Unidades = TfwDataComponent::Create<TdcProductosUnidadesMed>(
        this, QStringLiteral("ProductosUnidadesMed"), connection, context);
    GetSources().Add(Productos);
    GetSources().Add(Unidades);
    // The key is the product's alone, so the rows of a product with several units share it and
    // open the same card.
    GetKeyCols().AssignKeyFields(Productos);
    DrillDownColumns()->AssignKeyFields(Productos);
    DesignTitle << QStringLiteral("Listado de EAN's");
    for (const char *f : {"Codigo", "Nombre"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("Productos"));
    for (const char *f : {"UnidadMedida", "EAN"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("ProductosUnidadesMed"));
    for (const char *f : {"Codigo", "Nombre"})
        Filters()->Add(QStringLiteral("Productos"), QLatin1String(f));
}

void TqrProductos::DoSetupQuery(TfwQueryMaker *maker)
{
    // A product with two units gives two rows; one with none gives a single row with unit and EAN
    // empty.
    maker->Joins().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"), QStringLiteral("ProductosUnidadesMed"),
        QStringLiteral("Producto"), jtLeft);
    if (!CurrentUserHoldsRestrictedAreaRight())
        AddListingCondition(maker, UnrestrictedCondition(QStringLiteral("Productos")));
    // Both sort columns are added together or not at all: when an order is already set, the unit
    // does not act as a tie-breaker.
    if (maker->Order().Count() == 0) {
        maker->Order().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
        maker->Order().Add(QStringLiteral("ProductosUnidadesMed"), QStringLiteral("UnidadMedida"));
    }
}

void TqrProductos::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    OpenProductCard(key);
}

} // namespace talvo::products::kvPR021
