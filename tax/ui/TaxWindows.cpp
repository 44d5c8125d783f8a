/*
 * Ties the class names of the tax windows to their types and access rules, and fills two service
 * slots through which other modules reach these windows. Registration comes first in importance:
 * CreateModule builds a window from its name alone, so a name used there must be listed here. The
 * entry-line editor shows the chain: the service callback runs EditFromEntryLine, which is handed
 * a callback that creates the card of the right book and shows it modally on the invoice number it
 * receives.
 */
#include "tax/ui/TaxWindows.h"

#include <QVariantList>

#include "accounting/AccountingServices.h"
#include "accounting/LedgerInvoiceCard.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwModules.h"
#include "masterdata/MasterDataServices.h"
#include "tax/kvLDGFacturaAsiento.h"
#include "tax/ui/kvLDG561.h"
#include "tax/ui/kvLDG561C.h"
#include "tax/ui/kvLDG561CI.h"
#include "tax/ui/kvLDG561L.h"
#include "tax/ui/kvLDG561LS.h"
#include "tax/ui/kvLDG561V.h"
#include "tax/ui/kvLDG562.h"
#include "tax/ui/kvLDG563.h"
#include "tax/ui/kvLDG568.h"
#include "tax/ui/kvLDG568M.h"
#include "tax/ui/kvLDG569.h"
#include "tax/ui/kvLDG570.h"
#include "tax/ui/kvLDG571.h"
#include "tax/ui/kvLDG572.h"
#include "tax/ui/kvLDG576.h"
#include "tax/ui/kvLDG577.h"
#include "tax/ui/kvLDG590.h"

namespace talvo::tax {

namespace {

// The card of the line's book, modal, in entry mode on the invoice.
void showEntryLineCard(const TLDGEntryLineInvoice &line, int linkedBefore, int number)
{
    // The cast is unchecked: it holds because both names are registered below to TkvLDG561 or to
    // TkvLDG565, which derives from it. Registering either name to another type would break it.
    auto *card = static_cast<TkvLDG561 *>(
        CreateModule(line.Emitida ? QStringLiteral("TkvLDG565") : QStringLiteral("TkvLDG561")));
    ShowModuleModalOwned(card, [&] {
        // `line` is const and may still carry the old link, so the card gets a copy with the
        // number passed in.
        TLDGEntryLineInvoice shown = line;
        shown.Numero = number;
        // The flag tells the card whether the invoice is new to the line: with 0 linked before and
        // number 57 it is true, with 57 linked before and number 57 it is false.
        card->SetEntryLine(shown, linkedBefore != number);
    });
}

} // namespace

void RegisterTaxWindows()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    // The find windows are the books' menu entries; the cards and their
    // sub-windows open with the rights of their book's find.
    RegisterModuleClass<TkvLDG562>(QStringLiteral("TkvLDG562"), menu("LDG562"));
    RegisterModuleClass<TkvLDG566>(QStringLiteral("TkvLDG566"), menu("LDG566"));
    RegisterModuleClass<TkvLDG561>(QStringLiteral("TkvLDG561"), menu("LDG562"));
    RegisterModuleClass<TkvLDG565>(QStringLiteral("TkvLDG565"), menu("LDG566"));
    RegisterModuleClass<TkvLDG561LR>(QStringLiteral("TkvLDG561LR"), free);
    RegisterModuleClass<TkvLDG561LE>(QStringLiteral("TkvLDG561LE"), free);
    RegisterModuleClass<TkvLDG561CI>(QStringLiteral("TkvLDG561CI"), free);
    RegisterModuleClass<TkvLDG561C>(QStringLiteral("TkvLDG561C"), free);
    RegisterModuleClass<TkvLDG561LS>(QStringLiteral("TkvLDG561LS"), free);
    RegisterModuleClass<TkvLDG561V>(QStringLiteral("TkvLDG561V"), free);
    // The check cards; their summaries and the settlement's windows open
    // from them, with their rights.
    RegisterVatCheckWindows();
    RegisterModel340Windows();
    RegisterVatBookListings();
    RegisterCashBookListings();
    // Every card with a NIF opens the check.
    RegisterModuleClass<TkvLDG590>(QStringLiteral("TkvLDG590"), free);
    RegisterSIISendWindows();
    RegisterSIICashCollectionWindows();
    RegisterSIIReconciliationWindows();
    RegisterModel347Windows();
    RegisterModel349Windows();

    MasterDataServices::Replace(&TMasterDataServices::taxIdVerifier, VerifyTaxIdWithAgencyWindow, "taxIdVerifier");
    AccountingServices::Replace(
        &TAccountingServices::entryLineInvoiceEditor,
        [](TLDGEntryLineInvoice &line, TLDGInvoiceTotals &totals) {
            // Taken before EditFromEntryLine receives `line` by non-const reference, so that the
            // card can still compare the new number with the old link. The inner callback holds
            // `line` by reference and must therefore not outlive this call.
            const int linkedBefore = line.Numero;
            // The session's connection and context are looked up on each edit, not at
            // registration, so nothing from the time of registration is kept here.
            return EditFromEntryLine(
                *static_cast<TfwConnection *>(SessionConnection), SessionContext(), line, totals,
                [&line, linkedBefore](
                    TfwConnection &, int, int, int number) { showEntryLineCard(line, linkedBefore, number); },
                WindowAsk());
        },
        "the entry line's invoice editor");
}

} // namespace talvo::tax
