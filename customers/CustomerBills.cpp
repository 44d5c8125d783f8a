/*
 * Turns the chosen view of a customer's bills into a caption and the text of the matching query,
 * which the caller runs.
 */
#include "customers/CustomerBills.h"

#include "platform/sql/SqlLiteral.h"

namespace talvo::customers {

QString CustomerBillsCaption(CustomerBillsView view)
{
    switch (view) {
    case CustomerBillsView::Pending:
        return QStringLiteral("Efectos Pendientes");
    case CustomerBillsView::Cancelled:
        return QStringLiteral("Efectos Cancelados");
    case CustomerBillsView::All:
        break;
    }
    return QStringLiteral("Efectos");
}

QString CustomerBillsStatement(int company, const QString &account, int code, CustomerBillsView view)
{
    // The parentheses round the OR are essential: AND binds tighter, so without them bills matched
    // by account would skip the Cartera test and those matched by code would come from any
    // company.
    QString text = QStringLiteral("Select * ") + QStringLiteral(" From Efectos ") + QStringLiteral(" Where  Empresa = ")
        + QString::number(company) + QStringLiteral(" AND ( Cuenta = ") + sql::quotedString(account)
        + QStringLiteral(" OR ClienteProveedor = ") + QString::number(code) + QStringLiteral(" )")
        + QStringLiteral(" AND Cartera = ") + QString::number(0);
    if (view != CustomerBillsView::All)
        text += QStringLiteral(" AND Cancelado = ") + QString::number(view == CustomerBillsView::Cancelled ? 1 : 0);
    return text + QStringLiteral(" Order By FechaVto ASC");
}

} // namespace talvo::customers
