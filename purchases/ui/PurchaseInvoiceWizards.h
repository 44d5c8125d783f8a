#pragma once

#include <QString>
#include <QStringList>

// What the roll-back and posting wizards of purchase invoices share: the
// view until the user designs one, the run query with its state condition
// and the ticked invoices.
namespace talvo {
class TfwConnection;
class TfwDataComponent;
class TfwModuleQueryWizard;
} // namespace talvo

namespace talvo::purchases {

// The invoices' alias in the wizards' queries.
QString PurchaseInvoicesAlias();
void PreparePurchaseInvoiceWizard(TfwModuleQueryWizard &wizard, TfwDataComponent *invoices, TfwConnection *connection);
// `estado`: the state condition in the filter syntax (">=1", "1|2").
void BuildPurchaseInvoiceQuery(TfwModuleQueryWizard &wizard, TfwDataComponent *invoices, const QString &estado);
// The ticked rows' invoice numbers, in the order they were ticked.
QStringList SelectedPurchaseInvoices(TfwModuleQueryWizard &wizard);

} // namespace talvo::purchases
