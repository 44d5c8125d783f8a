/*
 * Connects the ledger's maintenance operations to the slots through which other areas call them.
 * One steps object serves the balance regeneration and the company window's higher-level accounts;
 * the remaining slots get small functions that build the operation for a single call on the
 * connection they receive.
 */
#include "accounting/LedgerRegeneration.h"

#include <QObject>
#include <memory>

#include "accounting/AccountingServices.h"
#include "accounting/qmLDG.h"
#include "masterdata/BalanceRegeneration.h"
#include "masterdata/MasterDataServices.h"
#include "shell/core/CompanyCreation.h"

namespace talvo {

namespace {

class TLedgerRegeneration final : public ILedgerRegeneration {
public:
    void DeleteAccountsOfLength(TfwConnection &connection, int company, int length) override
    {
        // The length is cut to eight bits, so it must lie within 0 to 255.
        TLDGBorrarCuentasNivel(nullptr, &connection).Execute(quint8(length), company);
    }
    void RegenerateHigherLevelAccounts(TfwConnection &connection, int company) override
    {
        TLDGRegenerarCuentasNivelMayor(nullptr, &connection).Execute(company);
    }
    void RegenerateLedgerBalanceViews(TfwConnection &connection) override
    {
        // The namespace is spelled out because the bare name would find this method and call it
        // without end.
        talvo::RegenerateLedgerBalanceViews(connection);
    }
    void RegenerateBankBalanceView(TfwConnection &connection) override
    {
        // With no function installed this step is passed over without an error.
        if (const TRegenerateOperation run = AccountingServices::Get(&TAccountingServices::bankBalanceRegeneration))
            run(connection);
    }
};

} // namespace

void RegisterLedgerRegenerations(const TfwAskText &askText)
{
    const auto steps = std::make_shared<TLedgerRegeneration>();
    MasterDataServices::Replace(&TMasterDataServices::ledgerRegeneration, steps, "ledgerRegeneration");
    RegisterViewRegeneration(TViewRegeneration::RegenerateLedgerBalanceViews,
        [](TfwConnection &connection) { RegenerateLedgerBalanceViews(connection); });
    TCompanyWindowSlots &areas = CompanyWindowSlots();
    areas.lengthenSubaccounts = [](TfwConnection &connection, int company, int oldLength, int newLength) {
        return TLDGAmpliarLongSubcuentas(nullptr, &connection).Execute(company, quint16(oldLength), quint16(newLength));
    };
    // The captured shared pointer keeps the steps object alive for as long as this slot holds the
    // function.
    areas.regenerateHigherAccounts = [steps](TfwConnection &connection, int company) {
        steps->RegenerateHigherLevelAccounts(connection, company);
    };
    areas.regenerateLedgerBalanceViews = [](TfwConnection &connection) { RegenerateLedgerBalanceViews(connection); };
    // The ask function is copied into the slot, so it may be called long after registration has
    // returned.
    areas.activateAnalytics = [askText](TfwConnection &connection, int company, const QString &groups) {
        TLDGActivarAnalitica(nullptr, &connection, company).Execute(groups, askText);
    };
}

} // namespace talvo
