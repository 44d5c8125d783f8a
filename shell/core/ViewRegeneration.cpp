/*
 * Rebuilds database views and recalculates invoice amounts, with a status text shown while the
 * work runs. Other code registers an operation for each TViewRegeneration value in one
 * process-wide registry, and RegenerateViewsAndTotals or RunRecalculation run them by ranges of
 * those values. Operations without a registration are passed over. RegenerateIndexedView and
 * RegenerateView do the drop and create for a single view. An exception from an operation ends the
 * whole run, and the steps after it don't take place.
 */
#include "shell/core/ViewRegeneration.h"

#include <array>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"

namespace talvo {

namespace {

// Slots are filled by operation value less one; an empty function means that nothing is
// registered.
struct RegenerationRegistry {
    std::array<TRegenerateOperation, ViewRegenerationCount> operations;
    TRegenerateOperation vatInclusive;
    std::function<void(const QString &)> status;
};

RegenerationRegistry &registry()
{
    // Made on first use, so code that registers during static initialisation finds it ready.
    static RegenerationRegistry r;
    return r;
}

int slotOf(TViewRegeneration operation)
{
    // Operations count from 1 and slots from 0: RegenerateStockView is 1 and takes slot 0. The
    // value 0, or one past the count, throws before it can reach the array.
    const int index = int(operation) - 1;
    if (index < 0 || index >= ViewRegenerationCount)
        throw std::out_of_range("unknown view regeneration");
    return index;
}

// Index and view builds over large tables take what they take.
void runUnbounded(TfwConnection &connection, const QString &sql)
{
    TfwDBCommand command;
    command.SetDBConnection(&connection);
    command.SetCommandTimeout(0);
    command.SetCommandText(sql);
    command.Execute();
}

void dropViewIgnoringErrors(TfwConnection &connection, const QString &viewName)
{
    try {
        runUnbounded(connection, QStringLiteral("DROP VIEW ") + viewName);
    } catch (const std::exception &) {
        // The view may not exist yet; the creation that follows reports
        // anything that really stands in the way.
    }
}

// Shows a text for as long as the object lives and clears it on every way out, exceptions
// included. Clearing sets an empty text and doesn't bring back an earlier one, so an inner scope
// also ends the text of an outer one. The hook must not throw when it gets the empty text, because
// an exception leaving a destructor ends the program.
class StatusScope final {
public:
    explicit StatusScope(const QString &text) { ShowRegenerationStatus(text); }
    ~StatusScope() { ShowRegenerationStatus(QString()); }
    StatusScope(const StatusScope &) = delete;
    StatusScope &operator=(const StatusScope &) = delete;
};

} // namespace

QString ViewRegenerationName(TViewRegeneration operation)
{
    // The order must follow the values of TViewRegeneration, as slotOf picks the name by position.
    // A new operation needs its name at the matching place.
    static const char *const names[ViewRegenerationCount] = {
        "RegenerateStockView",
        "RegeneratePendingToServeView",
        "RegeneratePendingToReceiveView",
        "RegenerateMFSStockView",
        "RegenerateProductionViews",
        "RegeneratePurchaseDeliveryTotalsView",
        "RegeneratePurchaseDeliverySupplierView",
        "RegeneratePurchaseDocumentTotalsView",
        "RegeneratePurchaseDocumentSupplierView",
        "RegenerateSalesDeliveryTotalsView",
        "RegenerateSalesDeliveryCustomerView",
        "RegenerateSalesDocumentTotalsView",
        "RegenerateSalesDocumentCustomerView",
        "RegenerateRentalQuoteView",
        "RegenerateRentalContractView",
        "RegenerateRentalStockView",
        "RegenerateWorkOrderCustomerView",
        "RegenerateLedgerBalanceViews",
    };
    return QString::fromLatin1(names[slotOf(operation)]);
}

void RegisterViewRegeneration(TViewRegeneration operation, TRegenerateOperation run)
{
    registry().operations[std::size_t(slotOf(operation))] = std::move(run);
}

bool ViewRegenerationRegistered(TViewRegeneration operation)
{
    return bool(registry().operations[std::size_t(slotOf(operation))]);
}

bool RunViewRegeneration(TViewRegeneration operation, TfwConnection &connection)
{
    // A copy, so the function that is running stays alive even if its slot is registered anew
    // meanwhile.
    const TRegenerateOperation run = registry().operations[std::size_t(slotOf(operation))];
    if (!run)
        return false;
    run(connection);
    return true;
}

void SetRegenerationStatusHook(std::function<void(const QString &text)> hook)
{
    registry().status = std::move(hook);
}

void ShowRegenerationStatus(const QString &text)
{
    if (registry().status)
        registry().status(text);
}

void RegenerateViewsAndTotals(TfwConnection &connection)
{
    // The views and invoice totals run on the session's connection when there is one, and on the
    // caller's otherwise. The ledger balances at the end use the caller's in both cases.
    TfwConnection *session = SessionConnection;
    TfwConnection &onSession = session ? *session : connection;
    // The numbers are positions in the enumeration: 1 to 13 are the stock, production, purchase
    // and sales views, 14 to 17 the rental and work-order views. The invoice totals come between
    // the two groups. An operation inserted in the middle shifts these limits.
    for (int op = 1; op <= 13; ++op)
        RunViewRegeneration(TViewRegeneration(op), onSession);
    RecalcInvoiceTotals(onSession);
    for (int op = 14; op <= 17; ++op)
        RunViewRegeneration(TViewRegeneration(op), onSession);
    RunViewRegeneration(TViewRegeneration::RegenerateLedgerBalanceViews, connection);
}

void RunRecalculation(const TRecalculationChoice &choice, TfwConnection &connection)
{
    // Runs both ends and everything between them, so the pairs passed below rely on related
    // operations having consecutive values.
    const auto run = [&connection](int first, int last) {
        for (int op = first; op <= last; ++op)
            RunViewRegeneration(TViewRegeneration(op), connection);
    };
    const int workOrders = int(TViewRegeneration::RegenerateWorkOrderCustomerView);
    if (choice.Stocks)
        run(int(TViewRegeneration::RegenerateStockView), int(TViewRegeneration::RegenerateProductionViews));
    if (choice.Compras)
        run(int(TViewRegeneration::RegeneratePurchaseDeliveryTotalsView),
            int(TViewRegeneration::RegeneratePurchaseDocumentSupplierView));
    if (choice.Ventas) {
        run(int(TViewRegeneration::RegenerateSalesDeliveryTotalsView),
            int(TViewRegeneration::RegenerateSalesDocumentCustomerView));
        // Sales take in the work-order view too. Its value lies beyond the sales range, so it
        // needs a call of its own.
        run(workOrders, workOrders);
    }
    if (choice.Taller)
        run(workOrders, workOrders);
    if (choice.Alquiler)
        run(int(TViewRegeneration::RegenerateRentalQuoteView), int(TViewRegeneration::RegenerateRentalStockView));
    if (choice.Saldos)
        run(int(TViewRegeneration::RegenerateLedgerBalanceViews), int(TViewRegeneration::RegenerateLedgerBalanceViews));
    // The amounts are recalculated after the chosen views have been rebuilt, with the invoice
    // totals before the amounts with VAT.
    if (choice.TotalFacturas)
        RecalcInvoiceTotals(connection);
    if (choice.ImportesConIVA)
        RecalcVATInclusiveAmounts(connection);
}

void RecalcInvoiceTotals(TfwConnection &connection)
{
    // The scope needs a name: an unnamed object would be destroyed at the end of this statement
    // and clear the text before the work starts.
    StatusScope status(QStringLiteral("Recalculando Total Facturas "));
    for (const char *table : {"FacturasCompras", "FacturasVentas"}) {
        // Rewrites the total of every invoice in the table. With a net of 100, VAT of 21, IRPF of
        // 15, no ImporteFinan and 5 of ImporteSuplidos the total is 100 + 21 - 15 - 0 + 5 = 111.
        runUnbounded(connection,
            QStringLiteral(" UPDATE ") + QString::fromLatin1(table)
                + QStringLiteral(
                    " SET TotalFactura = (ImporteNeto + ImporteIVA - ImporteIRPF - ImporteFinan + ImporteSuplidos)"));
    }
}

void RegisterVATInclusiveRecalc(TRegenerateOperation run)
{
    registry().vatInclusive = std::move(run);
}

bool RecalcVATInclusiveAmounts(TfwConnection &connection)
{
    const TRegenerateOperation run = registry().vatInclusive;
    // Tested before the status scope, so no text flashes up when nothing is registered.
    if (!run)
        return false;
    StatusScope status(QStringLiteral("Recalculando Importes con IVA "));
    run(connection);
    return true;
}

void RegenerateIndexedView(TfwConnection &connection, const QString &viewName, const QString &createView,
    const QString &createIndex, const QString &status)
{
    StatusScope shown(status.isEmpty() ? QStringLiteral("Regenerar ") + viewName : status);
    // The order is fixed: the old view has to go before its name can be used again, and the index
    // needs the new view. If createView fails, the view stays missing until a later run succeeds;
    // if only createIndex fails, the view is there without its index.
    dropViewIgnoringErrors(connection, viewName);
    runUnbounded(connection, createView);
    runUnbounded(connection, createIndex);
}

void RegenerateView(TfwConnection &connection, const QString &viewName, const QString &createView)
{
    StatusScope status(QStringLiteral("Regenerar ") + viewName);
    dropViewIgnoringErrors(connection, viewName);
    runUnbounded(connection, createView);
}

} // namespace talvo
