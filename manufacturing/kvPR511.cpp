/*
 * Builds the search columns, typed-text condition, default view and fixed filters of both
 * production order finders, running no query itself. All of it refers to one header table, and the
 * finder kind picks between a longer and a shorter field list. The last two functions write into a
 * query maker the caller owns, so the default view and the launched filters can go to different
 * ones.
 */
#include "manufacturing/kvPR511.h"

#include "framework/data/fwQuery.h"

namespace talvo {

namespace {

const QString kOrderFindTable = QStringLiteral("OrdenesProduccionCab");

} // namespace

QString ProductionOrderFindTable()
{
    return kOrderFindTable;
}

QList<TfwSearchColumn> ProductionOrderSearchColumns(TProductionOrderFindKind kind)
{
    const QStringList fields = kind == TProductionOrderFindKind::All
        ? QStringList {QStringLiteral("Numero"), QStringLiteral("Descripcion"), QStringLiteral("CodConjunto"),
            QStringLiteral("DescripcionConjunto"), QStringLiteral("Comentario")}
        : QStringList {QStringLiteral("Numero"), QStringLiteral("Descripcion"), QStringLiteral("Comentario")};
    QList<TfwSearchColumn> columns;
    // Each name carries its table, as in "OrdenesProduccionCab.Numero". Numero too is declared
    // non-numeric, so it is searched as text like the others.
    for (const QString &f : fields)
        columns.append({.sqlName = kOrderFindTable + u'.' + f, .numeric = false});
    return columns;
}

QString ProductionOrderSearchCondition(TProductionOrderFindKind kind, const QString &typed)
{
    return TypedSearchCondition(ProductionOrderSearchColumns(kind), typed, true);
}

void DefineProductionOrderView(TfwQueryMaker &design, TProductionOrderFindKind kind)
{
    const QStringList columns = kind == TProductionOrderFindKind::All
        ? QStringList {QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("CodConjunto"),
            QStringLiteral("DescripcionConjunto"), QStringLiteral("Cantidad"), QStringLiteral("Estado"),
            QStringLiteral("Comentario"), QStringLiteral("Descripcion")}
        : QStringList {QStringLiteral("Numero"), QStringLiteral("Fecha"), QStringLiteral("Descripcion"),
            QStringLiteral("Comentario")};
    for (const QString &c : columns) {
        // Every shown column is also entered as a filter, here without an expression.
        design.Cols().Add(kOrderFindTable, c);
        design.Filters().Add(kOrderFindTable, c);
    }
    // Launched orders sort by Numero alone: AddLaunchedOrderFilters pins them to one Estado, so
    // ordering by it would change nothing.
    if (kind == TProductionOrderFindKind::All) {
        design.Order().Add(kOrderFindTable, QStringLiteral("Estado"));
        design.Order().Add(kOrderFindTable, QStringLiteral("Fecha"), true);
    } else {
        design.Order().Add(kOrderFindTable, QStringLiteral("Numero"));
    }
}

// None adds only the Estado filter. Process looks at ValidadoProcesoFecha alone and does not ask
// for ValidadoFecha as well.
void AddLaunchedOrderFilters(TfwQueryMaker &run, TOrderValidationFilter validation)
{
    run.Filters().Add(kOrderFindTable, QStringLiteral("Estado"))->Expression = QStringLiteral("1");
    if (validation == TOrderValidationFilter::Preparation)
        run.Filters().Add(kOrderFindTable, QStringLiteral("ValidadoFecha"))->Expression = QStringLiteral("<>Nulo");
    else if (validation == TOrderValidationFilter::Process)
        run.Filters().Add(kOrderFindTable, QStringLiteral("ValidadoProcesoFecha"))->Expression
            = QStringLiteral("<>Nulo");
}

} // namespace talvo
