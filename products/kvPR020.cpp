/*
 * Builds the product listing as a query report and opens the product card for a chosen row. The
 * constructor creates the data components and sets the default columns and filters; DoSetupQuery
 * then completes the query with the category join, the access condition and the order. DoDrillDown
 * hands the row's key to OpenProductCard, which the sibling listings call too.
 */
#include "products/kvPR020.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwQuery.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "products/ProductListingParts.h"
#include "shell/core/RestrictedArea.h"

namespace talvo::products {

void OpenProductCard(const QVariant &key)
{
    const QVariant product = FirstKeyValue(key);
    if (product.isValid() && !product.isNull() && !product.toString().isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPR002"), product.toString());
}

namespace kvPR020 {

TqrProductos::TqrProductos(TfwConnection *connection, const TfwContext &context, QObject *owner)
    : reports::TfwQueryLineReport(owner)
{
    if (!connection)
        connection = SessionConnection;
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, context);
    Categorias = TfwDataComponent::Create<TdcProductosCategorias>(
        this, QStringLiteral("ProductosCategorias"), connection, context);
    GetSources().Add(Productos);
    GetSources().Add(Categorias);
    GetKeyCols().AssignKeyFields(Productos);
    DrillDownColumns()->AssignKeyFields(Productos);
    DesignTitle << QStringLiteral("Listado de Productos");
    for (const char *f : {"Codigo", "Nombre", "Categoria"})
        DesignColumns()->Add(QLatin1String(f), QStringLiteral("Productos"));
    for (const char *f : {"Codigo", "Nombre", "Categoria"})
        Filters()->Add(QStringLiteral("Productos"), QLatin1String(f));
}

void TqrProductos::DoSetupQuery(TfwQueryMaker *maker)
{
    // A left join, so products without a category, or with one that has no record, stay in the
    // list.
    maker->Joins().Add(QStringLiteral("Productos"), QStringLiteral("Categoria"), QStringLiteral("ProductosCategorias"),
        QStringLiteral("Codigo"), jtLeft);
    // Users without the right get an extra condition on Productos; for the others the query stays
    // as it is.
    if (!CurrentUserHoldsRestrictedAreaRight())
        AddListingCondition(maker, UnrestrictedCondition(QStringLiteral("Productos")));
    // The order by code is only a default: an order already set is kept.
    if (maker->Order().Count() == 0)
        maker->Order().Add(QStringLiteral("Productos"), QStringLiteral("Codigo"));
}

void TqrProductos::DoDrillDown(reports::TLineReportCol *, reports::TLineReportBand *, const QVariant &key)
{
    OpenProductCard(key);
}

} // namespace kvPR020
} // namespace talvo::products
