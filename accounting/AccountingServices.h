#pragma once

#include <functional>
#include <memory>

#include "framework/util/fwAreaServices.h"
#include "shell/core/ViewRegeneration.h"

// What the ledger calls but another area (or the ledger's own bank-statement
// data) supplies; each member says who fills it in its RegisterArea. Tests
// replace a member through AccountingServices::Replace.
namespace talvo {

class IJournalBankLinks;
class TfwConnection;
class TkvClonarIntracomunitario;
struct TEntryBillDefaults;
struct TEntryBillSelection;
struct TLDGEntryLineInvoice;
struct TLDGInvoiceTotals;
struct TfwContext;

using TEntryBillSelectionWindow = std::function<bool(TEntryBillSelection &selection)>;
using TEntryAccountBillsWindow = std::function<void(const TEntryBillDefaults &defaults)>;
using TEntryBillRelease = std::function<bool(TfwConnection *connection, int efecto)>;
using TEntryLineInvoiceEditor = std::function<bool(TLDGEntryLineInvoice &line, TLDGInvoiceTotals &totals)>;
using TSIIRecordCanceller
    = std::function<bool(TfwConnection &connection, const TfwContext &context, int ejercicio, int asiento, int linea)>;
using TIntraCommunityClonerMaker = std::function<std::unique_ptr<TkvClonarIntracomunitario>(TfwConnection &)>;

struct TAccountingServices {
    // Treasury's windows (treasury/ui): the bill selection an entry line
    // opens (true when closed with OK) and the bills of an account. None:
    // nothing opens.
    TEntryBillSelectionWindow entryBillSelection;
    TEntryAccountBillsWindow entryAccountBills;
    // Treasury (treasury/ui): sets the bill a deleted line settled back to
    // pending, asking first. None: nothing is released.
    TEntryBillRelease entryBillRelease;
    // The tax books' windows (tax/ui): the VAT-book invoice of an entry
    // line. None: the line keeps no invoice.
    TEntryLineInvoiceEditor entryLineInvoiceEditor;
    // The tax books (tax): the SII cancellation of the invoice of a deleted
    // line. None: the line is kept.
    TSIIRecordCanceller siiRecordCanceller;
    // The tax books (tax): the copy of an intra-community received invoice
    // into the issued book. None: no copy is made.
    TIntraCommunityClonerMaker intraCommunityCloner;
    // The ledger's bank-statement data (RegisterBankStatementData): the
    // rebuild of the bank balance summary in "Regenerar Saldos". None: the
    // step does nothing.
    TRegenerateOperation bankBalanceRegeneration;
    // Tests: the remover of journal lines' bank-statement links. Null: the
    // rows of BancosMovimientosConciliacion.
    IJournalBankLinks *journalBankLinks = nullptr;
};

using AccountingServices = TfwAreaServices<TAccountingServices>;

} // namespace talvo
