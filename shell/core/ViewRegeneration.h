#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The program's indexed views (trigger-kept summary tables here) are defined
// by the areas whose tables they read. Each area registers the operation that
// rebuilds its views; the shell runs them all after a schema update and on
// request.
namespace talvo {

class TfwConnection;

// In the order they run.
enum class TViewRegeneration {
    RegenerateStockView = 1,
    RegeneratePendingToServeView,
    RegeneratePendingToReceiveView,
    RegenerateMFSStockView,
    RegenerateProductionViews,
    RegeneratePurchaseDeliveryTotalsView,
    RegeneratePurchaseDeliverySupplierView,
    RegeneratePurchaseDocumentTotalsView,
    RegeneratePurchaseDocumentSupplierView,
    RegenerateSalesDeliveryTotalsView,
    RegenerateSalesDeliveryCustomerView,
    RegenerateSalesDocumentTotalsView,
    RegenerateSalesDocumentCustomerView,
    RegenerateRentalQuoteView,
    RegenerateRentalContractView,
    RegenerateRentalStockView,
    RegenerateWorkOrderCustomerView,
    RegenerateLedgerBalanceViews,
};
constexpr int ViewRegenerationCount = 18;

QString ViewRegenerationName(TViewRegeneration operation);

using TRegenerateOperation = std::function<void(TfwConnection &connection)>;
// Registers (or, with an empty function, removes) the owning area's operation.
void RegisterViewRegeneration(TViewRegeneration operation, TRegenerateOperation run);
bool ViewRegenerationRegistered(TViewRegeneration operation);
// Runs one operation; an unregistered one is skipped (false).
bool RunViewRegeneration(TViewRegeneration operation, TfwConnection &connection);

// The main status line of the program while an operation runs; the shell's
// window fills it, none: nothing shown.
void SetRegenerationStatusHook(std::function<void(const QString &text)> hook);
void ShowRegenerationStatus(const QString &text);

// Operations 1 to 13, RecalcInvoiceTotals, 14 to 17 on the session
// connection (the given one when there is none), 18 on the given one.
void RegenerateViewsAndTotals(TfwConnection &connection);
// The groups of the recalculation window ("Recalcular"), each a switch the
// user turns on; they run in this order.
struct TRecalculationChoice {
    bool Stocks = false; // stock, pending and production views
    bool Compras = false; // purchase views
    bool Ventas = false; // sales views, then the work-order view
    bool Taller = false; // the work-order view
    bool Alquiler = false; // rental views
    bool Saldos = false; // ledger balances
    bool TotalFacturas = false; // RecalcInvoiceTotals
    bool ImportesConIVA = false; // RecalcVATInclusiveAmounts
};
// Runs the chosen groups on `connection`; an error stops the run.
void RunRecalculation(const TRecalculationChoice &choice, TfwConnection &connection);

// TotalFactura of every purchase and sales invoice of every company.
void RecalcInvoiceTotals(TfwConnection &connection);
// The VAT-inclusive prices and amounts of the sales lines follow the sales
// area's line-amount rule: that area registers the recalculation.
void RegisterVATInclusiveRecalc(TRegenerateOperation run);
// False when no area registered it.
bool RecalcVATInclusiveAmounts(TfwConnection &connection);

// What an operation does for one view: shows "Regenerar " + name (or the
// status given), drops the view ignoring errors (it may be missing), creates
// it and its unique clustered index, without a time-out. On this server the
// view becomes a summary table kept by triggers.
void RegenerateIndexedView(TfwConnection &connection, const QString &viewName, const QString &createView,
    const QString &createIndex, const QString &status = QString());
// A plain view (one built on an indexed one): drop ignoring errors, create.
void RegenerateView(TfwConnection &connection, const QString &viewName, const QString &createView);

} // namespace talvo
