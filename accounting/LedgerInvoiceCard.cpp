#include "accounting/LedgerInvoiceCard.h"

namespace talvo {

namespace {

TEntryLineInvoiceEditor &installedEditor()
{
    static TEntryLineInvoiceEditor editor;
    return editor;
}

TSIIRecordCanceller &installedCanceller()
{
    static TSIIRecordCanceller canceller;
    return canceller;
}

} // namespace

void SetSIIRecordCanceller(TSIIRecordCanceller canceller)
{
    installedCanceller() = std::move(canceller);
}

bool HasSIIRecordCanceller()
{
    return static_cast<bool>(installedCanceller());
}

bool CancelSIIRecordOfLine(TfwConnection &connection, const TfwContext &context, int ejercicio, int asiento, int linea)
{
    if (!installedCanceller())
        return false;
    return installedCanceller()(connection, context, ejercicio, asiento, linea);
}

void SetEntryLineInvoiceEditor(TEntryLineInvoiceEditor editor)
{
    installedEditor() = std::move(editor);
}

bool HasEntryLineInvoiceEditor()
{
    return static_cast<bool>(installedEditor());
}

bool EditEntryLineInvoice(TLDGEntryLineInvoice &line, TLDGInvoiceTotals &totals)
{
    totals = TLDGInvoiceTotals {};
    if (!installedEditor()) {
        line.Numero = 0;
        return false;
    }
    return installedEditor()(line, totals);
}

} // namespace talvo
