/*
 * Describes the supply order search as data for the query classes: table names, a text condition,
 * a default view and an optional join.
 */
#include "manufacturing/kvPR591.h"

#include <QStringList>

#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwFindRules.h"

namespace talvo {

namespace {

const QString kSupplyFindTable = QStringLiteral("OrdenesAprovisionamiento");
const QString kSupplyLinksTable = QStringLiteral("OrdenesAprovisionamientoVinculos");

} // namespace

QString SupplyOrderFindTable()
{
    return kSupplyFindTable;
}

QString SupplyOrderLinksTable()
{
    return kSupplyLinksTable;
}

QString SupplyOrderSearchCondition(const QString &text)
{
    QList<TfwSearchColumn> columns;
    // The table name is put before each column so that it stays unambiguous once the links are
    // joined.
    for (const char *f : {"CodProducto", "DescripcionProducto", "Comentario"})
        columns.append({.sqlName = kSupplyFindTable + u'.' + QLatin1String(f), .numeric = false});
    return SimpleSearchCondition(columns, text.trimmed(), true);
}

void DefineSupplyOrderView(TfwQueryMaker &design)
{
    for (const char *c :
        {"Estado", "FechaEntrega", "CodProducto", "DescripcionProducto", "Cantidad", "Comentario", "Id"}) {
        // Each column is both shown and offered as a filter.
        design.Cols().Add(kSupplyFindTable, QLatin1String(c));
        design.Filters().Add(kSupplyFindTable, QLatin1String(c));
    }
    design.Order().Add(kSupplyFindTable, QStringLiteral("Estado"));
    design.Order().Add(kSupplyFindTable, QStringLiteral("FechaEntrega"));
}

void JoinSupplyOrderLinks(TfwQueryMaker &run)
{
    // Ids are numbered per company, so both fields are needed to match. The left join keeps orders
    // without links; an order with three links gives three rows.
    run.Joins().Add(
        kSupplyFindTable, QStringLiteral("Empresa;Id"), kSupplyLinksTable, QStringLiteral("Empresa;Id"), jtLeft);
}

} // namespace talvo
