#pragma once

#include <memory>

// "Regenerar Saldos": the higher-level accounts of a company and the balance
// summaries of the ledger and the banks, rebuilt by the ledger's own steps.
namespace talvo {

class TfwConnection;

// The ledger's steps, which the ledger area provides.
class ILedgerRegeneration {
public:
    virtual ~ILedgerRegeneration() = default;
    // Deletes the company's accounts whose code is exactly `length` long.
    virtual void DeleteAccountsOfLength(TfwConnection &connection, int company, int length) = 0;
    // Adds the company's missing higher-level accounts from its sub-accounts.
    virtual void RegenerateHigherLevelAccounts(TfwConnection &connection, int company) = 0;
    virtual void RegenerateLedgerBalanceViews(TfwConnection &connection) = 0;
    virtual void RegenerateBankBalanceView(TfwConnection &connection) = 0;
};

// The program's steps (TMasterDataServices::ledgerRegeneration, none until
// the ledger's RegisterArea fills them).
std::shared_ptr<ILedgerRegeneration> LedgerRegeneration();

// In a chart of five levels the codes of exactly five characters belong to
// no level and go first; then the higher-level accounts; then both balance
// summaries, rebuilt together in one transaction so that readers see the old
// rows or the new ones, never empty tables. A failure stops the rest (the
// steps before it stay done) and goes on to the caller. Without steps
// installed nothing runs and an error says so.
void RegenerateBalances(TfwConnection &connection, int company, int levels);
void RegenerateBalances(TfwConnection &connection, int company, int levels, ILedgerRegeneration &steps);

} // namespace talvo
