#pragma once

#include <QString>

// The bills receivable of one customer: pending, cancelled or all of them.
namespace talvo::customers {

enum class CustomerBillsView { Pending = 0, Cancelled = 1, All = 2 };

// "Efectos Pendientes", "Efectos Cancelados", "Efectos".
QString CustomerBillsCaption(CustomerBillsView view);

// The receivables of Efectos of the company that name the customer's ledger
// account or its code, with the view's condition, by due date. The account
// goes in as a quoted literal and the code as a number, so no text of the
// customer row can change the statement.
QString CustomerBillsStatement(int company, const QString &account, int code, CustomerBillsView view);

} // namespace talvo::customers
