/*
 * Runs the ledger's regeneration steps in a fixed order: the shorter overload fetches the
 * installed steps and refuses when there are none, then the longer one does the work with the
 * steps it is given.
 */
#include "masterdata/BalanceRegeneration.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwException.h"
#include "masterdata/MasterDataServices.h"

namespace talvo {

std::shared_ptr<ILedgerRegeneration> LedgerRegeneration()
{
    return MasterDataServices::Get(&TMasterDataServices::ledgerRegeneration);
}

void RegenerateBalances(TfwConnection &connection, int company, int levels)
{
    // This shared pointer keeps the steps alive until the call that uses them by reference
    // returns.
    const std::shared_ptr<ILedgerRegeneration> steps = LedgerRegeneration();
    if (!steps)
        throw EfwException(QStringLiteral("La regeneración de saldos contables no está disponible"));
    RegenerateBalances(connection, company, levels, *steps);
}

void RegenerateBalances(TfwConnection &connection, int company, int levels, ILedgerRegeneration &steps)
{
    if (levels == 5)
        steps.DeleteAccountsOfLength(connection, company, 5);
    steps.RegenerateHigherLevelAccounts(connection, company);
    TfwTransaction transaction(connection);
    steps.RegenerateLedgerBalanceViews(connection);
    steps.RegenerateBankBalanceView(connection);
    transaction.Commit();
}

} // namespace talvo
