/*
 * Passes two invoice operations on to functions looked up in AccountingServices at each call, so
 * the slot's current content decides; an empty slot gives false.
 */
#include "accounting/LedgerInvoiceCard.h"

#include "accounting/AccountingServices.h"

namespace talvo {

bool HasSIIRecordCanceller()
{
    return static_cast<bool>(AccountingServices::Get(&TAccountingServices::siiRecordCanceller));
}

bool CancelSIIRecordOfLine(TfwConnection &connection, const TfwContext &context, int ejercicio, int asiento, int linea)
{
    const TSIIRecordCanceller canceller = AccountingServices::Get(&TAccountingServices::siiRecordCanceller);
    return canceller && canceller(connection, context, ejercicio, asiento, linea);
}

bool HasEntryLineInvoiceEditor()
{
    return static_cast<bool>(AccountingServices::Get(&TAccountingServices::entryLineInvoiceEditor));
}

bool EditEntryLineInvoice(TLDGEntryLineInvoice &line, TLDGInvoiceTotals &totals)
{
    // Cleared before the lookup, so that amounts from an earlier call cannot remain in the
    // caller's variable when no editor is installed.
    totals = TLDGInvoiceTotals {};
    const TEntryLineInvoiceEditor editor = AccountingServices::Get(&TAccountingServices::entryLineInvoiceEditor);
    if (!editor) {
        line.Numero = 0;
        return false;
    }
    return editor(line, totals);
}

} // namespace talvo
