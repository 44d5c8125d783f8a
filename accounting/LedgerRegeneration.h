#pragma once

#include "shell/core/ViewRegeneration.h"

// What the ledger hands the program for its chart and balances: the steps of
// the balance regeneration ("Regenerar Saldos"), the regeneration of its
// balance views and the company window's structure steps (lengthening
// sub-accounts, higher-level accounts, balances, analytics).
namespace talvo {

// The bank-statement balance summary belongs to the bank-statement data,
// which registers its rebuild here; none: the step does nothing.
void SetBankBalanceRegeneration(TRegenerateOperation run);

// Installs the steps, the view regeneration and the company-window slots.
void RegisterLedgerRegenerations();

} // namespace talvo
