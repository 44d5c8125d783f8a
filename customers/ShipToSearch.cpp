/*
 * Turns the text of the ship-to search box into filters of a query maker. AddShipToCustomerFilter
 * binds the rows to one customer, while AddShipToSimpleFilters narrows them by code or by text, so
 * a search needs both.
 */
#include "customers/ShipToSearch.h"

#include <QList>

#include "framework/data/fwQuery.h"
#include "framework/forms/core/fwFindRules.h"
#include "framework/util/fwUtilsTexts.h"

namespace talvo::customers {

QString ShipToSearchCondition(const QString &text)
{
    // Each column carries its table name, so a joined table with a Nombre of its own causes no
    // ambiguity.
    QList<TfwSearchColumn> columns;
    for (const char *name : {"Codigo", "Nombre", "Responsable", "Poblacion", "Transportista", "HorarioReparto",
             "Comentario", "Direccion1", "Direccion2"})
        columns.append({.sqlName = QString::fromLatin1(ShipToTable) + u'.' + QString::fromLatin1(name)});
    return SimpleSearchCondition(columns, text, true);
}

void AddShipToSimpleFilters(TfwQueryMaker &run, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (IsDigitsOnly(trimmed)) {
        // Typing 12 gives the expression 12*, which selects codes such as 12, 120 and 1234.
        run.Filters().Add(QString::fromLatin1(ShipToTable), QStringLiteral("Codigo"))->Expression = trimmed + u'*';
        return;
    }
    TfwQueryFilter *filter = run.Filters().Add(QString(), QString());
    // Raw, since the expression is already a finished condition over several columns.
    filter->Raw = true;
    filter->Expression = ShipToSearchCondition(trimmed);
}

void AddShipToCustomerFilter(TfwQueryMaker &run, int customer)
{
    // Raw and bracketed, so that it is ANDed whole whatever the other filters hold.
    TfwQueryFilter *filter = run.Filters().Add(QString(), QString());
    filter->Raw = true;
    filter->Expression = QStringLiteral("(%1.Cliente = %2)").arg(QString::fromLatin1(ShipToTable)).arg(customer);
}

} // namespace talvo::customers
