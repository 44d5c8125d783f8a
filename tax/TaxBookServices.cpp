#include "tax/TaxBookServices.h"

#include <QVariantList>

#include "accounting/LedgerInvoiceCard.h"
#include "framework/data/fwDB.h"
#include "framework/util/fwModuleOpener.h"
#include "tax/kvLDGClonarIntracomunitario.h"
#include "tax/kvLDGFacturaAsiento.h"
#include "tax/kvLDGIVACaja.h"

namespace talvo::tax {

void InstallTaxBookServices()
{
    InstallIntraCommunityCloner();
    InstallCashBasisVatRegistrar();
    // The entry editor's invoice: the card of its book, modal, on the invoice.
    SetEntryLineInvoiceEditor([](TLDGEntryLineInvoice &line, TLDGInvoiceTotals &totals) {
        return EditFromEntryLine(*static_cast<TfwConnection *>(SessionConnection), line, totals,
            [](TfwConnection &, int year, int book, int number) {
                OpenModuleWindow(book == 1 ? QStringLiteral("TkvLDG565") : QStringLiteral("TkvLDG561"),
                    QVariantList {year, book, number}, true);
            });
    });
}

} // namespace talvo::tax
