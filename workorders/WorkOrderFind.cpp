/*
 * Gives the find screens of the workshop documents their search conditions, standard view,
 * captions and window class names. The text typed in the simple search goes with the column list
 * to TypedSearchCondition, while the standard view and the class filter are written into a query
 * maker the caller passes in. The functions keep no state, so they can be called in any order. The
 * class number picks the caption, card, printout and find screen through parallel switches that
 * have to change together.
 */
#include "workorders/WorkOrderFind.h"

#include "framework/data/fwQuery.h"
#include "platform/sql/SqlLiteral.h"

namespace talvo::workorders {

namespace {

const QString kFindHeaders = QStringLiteral("OTOrdenCab");

} // namespace

QString WorkOrderHeaderTable()
{
    return QStringLiteral("OTOrdenCab");
}

QList<TfwSearchColumn> WorkOrderSearchColumns()
{
    QList<TfwSearchColumn> columns;
    for (const char *f : {"Numero", "Descripcion", "Matricula", "Expediente", "VenNombre"})
        columns.append({.sqlName = kFindHeaders + u'.' + QLatin1String(f), .numeric = false});
    return columns;
}

QString WorkOrderSearchCondition(const QString &typed)
{
    return TypedSearchCondition(WorkOrderSearchColumns(), typed, true);
}

void DefineWorkOrderFindView(TfwQueryMaker &design)
{
    for (const char *f : {"Numero", "Fecha", "Expediente", "Descripcion", "VenNombre", "Estado"}) {
        design.Cols().Add(kFindHeaders, QLatin1String(f));
        design.Filters().Add(kFindHeaders, QLatin1String(f));
    }
    design.Order().Add(kFindHeaders, QStringLiteral("Estado"));
    design.Order().Add(kFindHeaders, QStringLiteral("Fecha"));
}

void AddWorkOrderClassFilter(TfwQueryMaker &run, int clase)
{
    run.Filters().Add(kFindHeaders, QStringLiteral("Clase"))->Expression = QString::number(clase);
}

QString WorkOrderFindCaption(int clase)
{
    // Classes 0 and 1 have their own case; 2 and any other number take the default.
    switch (clase) {
    case 0:
        return QStringLiteral("Buscar Cita (OT)");
    case 1:
        return QStringLiteral("Buscar Presupuestos OT");
    default:
        return QStringLiteral("Buscar OT");
    }
}

QString WorkOrderCardClass(int clase)
{
    switch (clase) {
    case 0:
        return QStringLiteral("TkvOT005");
    case 1:
        return QStringLiteral("TkvOT015");
    default:
        return QStringLiteral("TkvOT002");
    }
}

QString WorkOrderPrintClass(int clase)
{
    switch (clase) {
    case 0:
        return QStringLiteral("TkvOT005I");
    case 1:
        return QStringLiteral("TkvOT015I");
    default:
        return QStringLiteral("TkvOT002I");
    }
}

QString WorkOrderFindClass(int clase)
{
    switch (clase) {
    case 0:
        return QStringLiteral("TkvOT006");
    case 1:
        return QStringLiteral("TkvOT016");
    default:
        return QStringLiteral("TkvOT001");
    }
}

QVariant WorkOrderPickResult(const QString &callerClass, const QVariant &key, const QVariant &numero)
{
    // This caller gets the bare number, whatever the letter case of its class name; another caller
    // gets the key unchanged.
    if (callerClass.compare(QLatin1String("TkvOT048"), Qt::CaseInsensitive) == 0)
        return numero;
    return key;
}

QString WorkshopFileSearchCondition(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    QList<TfwSearchColumn> columns;
    for (const char *f : {"Descripcion", "Matricula", "Marca", "Modelo"})
        columns.append({.sqlName = QStringLiteral("OTExpedientes.") + QLatin1String(f), .numeric = false});
    // The outer brackets hold the OR chain together when the condition is joined to others with
    // AND. The "%" is appended after LikeTextOf has treated the typed text, so it stays a
    // wildcard: "12" finds the IDs that begin with 12.
    return QStringLiteral("(OTExpedientes.ID LIKE ")
        + sql::quotedString(LikeTextOf(text, LikePercent::Literal) + QLatin1Char('%')) + QStringLiteral(" OR ")
        + TypedSearchCondition(columns, text, true) + QLatin1Char(')');
}

} // namespace talvo::workorders
