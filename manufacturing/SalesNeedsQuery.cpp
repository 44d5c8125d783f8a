/*
 * Shapes a query over sales order lines so that a listing can total needs by warehouse and
 * product. Joins, columns, order and grouping are set in that sequence because the grouping is
 * built from the columns selected before it. The two small readers then fetch values from the
 * result.
 */
#include "manufacturing/SalesNeedsQuery.h"

#include "framework/data/fwQuery.h"
#include "platform/dataset/core/Field.h"
#include "reports/fwQueryReport.h"

namespace talvo::manufacturing {

const dataset::Field *SalesNeedsField(TfwQueryMaker &maker, const QString &table, const QString &field)
{
    const TfwQueryCol *c = maker.Cols().Find(table, field);
    return c ? c->Field() : nullptr;
}

// The pointer is tested first, so the result of SalesNeedsField can be passed straight in, even
// when the column was not selected.
Currency SalesNeedsValue(const dataset::Field *field)
{
    return field && !field->IsNull() ? field->AsCurrency() : Currency();
}

void SetupSalesNeedsQuery(TfwQueryMaker &maker, const reports::TfwQueryLineReport &report, bool warehouseFirst)
{
    const QString lines = QStringLiteral("DocumentosVentasLin");
    const QString headers = QStringLiteral("DocumentosVentasCab");
    const QString products = QStringLiteral("Productos");
    maker.Joins().Add(headers, QStringLiteral("TipoDoc;Numero"), lines, QStringLiteral("TipoDoc;Numero"), jtLeft);
    maker.Joins().Add(
        headers, QStringLiteral("VenCliente"), QStringLiteral("Clientes"), QStringLiteral("Codigo"), jtLeft);
    maker.Joins().Add(lines, QStringLiteral("Producto"), products, QStringLiteral("Codigo"), jtLeft);
    // A line whose product has no stock row in its warehouse still appears; its stock columns are
    // null, which SalesNeedsValue reads as 0.
    maker.Joins().Add(lines, QStringLiteral("Producto;Almacen"), QStringLiteral("ProductosStocks"),
        QStringLiteral("Producto;Almacen"), jtLeft);
    const auto select = [&maker](const QString &table, const QString &field) {
        if (!maker.Cols().Find(table, field))
            maker.Cols().Add(table, field);
    };
    select(lines, QStringLiteral("Almacen"));
    select(products, QStringLiteral("Codigo"));
    // The rows of one warehouse and product follow each other within the
    // view's groups; the view's own order comes after.
    TfwQueryOrder viewOrder;
    // Copied before the Clear below, which would otherwise lose the view's own order.
    viewOrder.AddCopiesOf(maker.Order());
    maker.Order().Clear();
    for (TfwQueryCols *groups : {report.GroupBy(), report.GroupBy2()})
        for (const auto &g : *groups)
            maker.Order().Add(g->TableName, g->FieldName);
    if (warehouseFirst)
        maker.Order().Add(lines, QStringLiteral("Almacen"));
    maker.Order().Add(products, QStringLiteral("Codigo"));
    if (!warehouseFirst)
        maker.Order().Add(lines, QStringLiteral("Almacen"));
    maker.Order().AddCopiesOf(viewOrder);
    // Order columns are selected too, so that the last loop groups by them; SQL does not accept a
    // plain order column outside the grouping.
    for (const auto &o : maker.Order())
        if (!o->TableName.isEmpty())
            select(o->TableName, o->FieldName);
    const auto groupBy = [&maker](const QString &table, const QString &field) {
        if (!maker.Group().Find(table, field))
            maker.Group().Add(table, field);
    };
    maker.Group().Clear();
    groupBy(lines, QStringLiteral("Almacen"));
    groupBy(products, QStringLiteral("Codigo"));
    for (const auto &g : *report.GroupBy())
        groupBy(g->TableName, g->FieldName);
    // Aggregates stay out of the grouping, or they would no longer total several rows.
    for (const auto &c : maker.Cols())
        if (!c->Aggregate && c->ColType() == qcField)
            groupBy(c->TableName, c->FieldName);
}

} // namespace talvo::manufacturing
