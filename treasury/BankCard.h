#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "shell/core/AccountCodes.h"

// The bank card's rules without a screen: the ledger accounts a bank's code
// gives, what a typed account, tax identifier and IBAN become, the postal
// code, the name check before a save and the account the card's commands
// need. Questions go through the field confirmation (OK keeps the value).
namespace talvo {

class TdcBancos;
class TfwConnection;

// The three ledger accounts of a bank as the code proposes them.
struct TBankAccounts {
    QString cuentaContable;
    QString cuentaEfecDescontados;
    QString cuentaDeudasPorEfectos;
    bool operator==(const TBankAccounts &) const = default;
};
// The accounts after the code changed: only an empty account, or every
// account of a new bank, is proposed: CuentaContable is the code itself when
// it has the sub-account's length (a shorter code leaves it), the other two
// "4311." and "5208." followed by the code, expanded.
TBankAccounts AccountsFromBankCode(
    const TBankAccounts &current, const QString &code, bool isNew, const TAccountParameters &accounts);

// "La cuenta contable no es correcta" unless the account is a sub-account of
// digits only; empty when it is.
QString BankLedgerAccountError(const QString &account, const TAccountParameters &accounts);

class TBankCardRules final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBankCardRules)
public:
    // `bicConnection` reads BancosBIC and the postal codes.
    TBankCardRules(QObject *owner, TdcBancos *banks, TfwConnection *bicConnection, TAccountParameters accounts);

    // Hooks the field and record rules on the bank's row.
    void Attach();

    // Two or more towns share the typed postal code: the card opens the picker.
    std::function<void()> OnPostalCodeSearch;
    // A town chosen in the picker; the country only when the bank has none.
    void ApplyPostalCode(const QString &code, const QString &town, const QString &province, const QString &country);

    void CodeChanged();
    void AccountTyped(const QString &text);
    void TaxIdTyped(const QString &text);
    void IbanTyped(const QString &text);
    void IbanChanged();
    void PostalCodeChanged();
    void CheckBeforePost();

private:
    TdcBancos *m_banks = nullptr;
    TfwConnection *m_bicConnection = nullptr;
    TAccountParameters m_accounts;
    bool m_writingPostalCode = false;
};

} // namespace talvo
