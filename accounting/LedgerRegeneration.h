#pragma once

#include "framework/data/fwRuleNotes.h"
#include "shell/core/ViewRegeneration.h"

// What the ledger hands the program for its chart and balances: the steps of
// the balance regeneration ("Regenerar Saldos"), the regeneration of its
// balance views and the company window's structure steps (lengthening
// sub-accounts, higher-level accounts, balances, analytics).
namespace talvo {

// The bank-statement balance summary belongs to the bank-statement data,
// which gives its rebuild to the ledger's services (bankBalanceRegeneration).

// Installs the steps, the view regeneration and the company-window slots;
// switching analytics on asks for its default centre through `askText`.
void RegisterLedgerRegenerations(const TfwAskText &askText);

} // namespace talvo
