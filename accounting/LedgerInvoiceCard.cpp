#include "accounting/LedgerInvoiceCard.h"

namespace talvo {

namespace {

TEntryLineInvoiceEditor &installedEditor()
{
    static TEntryLineInvoiceEditor editor;
    return editor;
}

} // namespace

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
