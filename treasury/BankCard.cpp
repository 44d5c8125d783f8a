/*
 * Keeps the dependent fields of a bank record in step while it is edited and checks what is
 * entered. Attach hangs the rules on the dataset, and from then on field events drive them: typed
 * text is normalised or cleared, validation fills the BIC and the postal data, and BeforePost asks
 * for the name. The account logic sits in free functions that work on plain values. The handlers
 * capture the rules object, which must therefore live as long as they can fire.
 */
#include "treasury/BankCard.h"

#include <QScopedValueRollback>

#include "framework/data/fwFields.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/BankAccountCodes.h"
#include "masterdata/MasterCardRules.h"
#include "masterdata/dmBancos.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

namespace {

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

TPostalFields postalFields(TdcBancos *b)
{
    return {b->CPostal, b->Poblacion, b->Estado, b->Pais};
}

} // namespace

// A new bank gets its accounts proposed again at each change of code; an existing one only has
// blank accounts filled. With a subaccount length of 8, code 57200001 is itself proposed as ledger
// account, while 12 is too short and leaves it as it was; the other two start from 4311.12 and
// 5208.12.
TBankAccounts AccountsFromBankCode(
    const TBankAccounts &current, const QString &code, bool isNew, const TAccountParameters &accounts)
{
    TBankAccounts result = current;
    if ((isNew || isBlank(current.cuentaContable)) && code.size() >= accounts.subaccountLength)
        result.cuentaContable = code;
    if (isNew || isBlank(current.cuentaEfecDescontados))
        result.cuentaEfecDescontados = ExpandAccountCode(QStringLiteral("4311.") + code, accounts.subaccountLength);
    if (isNew || isBlank(current.cuentaDeudasPorEfectos))
        result.cuentaDeudasPorEfectos = ExpandAccountCode(QStringLiteral("5208.") + code, accounts.subaccountLength);
    return result;
}

// An empty result means the account is correct. With length 8, 5720000 fails by its size and
// 5720000A by its letter.
QString BankLedgerAccountError(const QString &account, const TAccountParameters &accounts)
{
    bool digits = account.size() == accounts.subaccountLength;
    for (const QChar c : account)
        digits = digits && c.isDigit();
    return digits ? QString() : QStringLiteral("La cuenta contable no es correcta");
}

TBankCardRules::TBankCardRules(
    QObject *owner, TdcBancos *banks, TfwConnection *bicConnection, TAccountParameters accounts)
    : QObject(owner)
    , m_banks(banks)
    , m_bicConnection(bicConnection)
    , m_accounts(std::move(accounts))
{
}

// Call it once: a second call would chain the save check onto itself and run it twice.
void TBankCardRules::Attach()
{
    TdcBancos *b = m_banks;
    b->Codigo->OnChange = [this](dataset::Field &) { CodeChanged(); };
    b->CuentaContable->OnSetText = [this](dataset::Field &, const QString &text) { AccountTyped(text); };
    b->NIF->OnSetText = [this](dataset::Field &, const QString &text) { TaxIdTyped(text); };
    b->CCC->OnSetText = [this](dataset::Field &, const QString &text) { IbanTyped(text); };
    b->CCC->OnValidate = [this](dataset::Field &) { IbanChanged(); };
    b->CPostal->OnValidate = [this](dataset::Field &) { PostalCodeChanged(); };
    dataset::DataSet *ds = b->DataSet();
    // The handler already there is kept and runs first, so the name check sees whatever it
    // changed.
    dataset::DataSet::EventHandler previous = ds->event(dataset::DataSetEvent::BeforePost);
    ds->setEvent(dataset::DataSetEvent::BeforePost, [this, previous](dataset::DataSet &d) {
        if (previous)
            previous(d);
        CheckBeforePost();
    });
}

void TBankCardRules::CodeChanged()
{
    TdcBancos *b = m_banks;
    const bool isNew = b->DataSet()->State() == dataset::DataSetState::Insert;
    const TBankAccounts current {
        b->CuentaContable->AsString(), b->CuentaEfecDescontados->AsString(), b->CuentaDeudasPorEfectos->AsString()};
    const TBankAccounts proposed = AccountsFromBankCode(current, b->Codigo->AsString(), isNew, m_accounts);
    // Writing only real changes spares the other fields their change events.
    const auto write = [](TfwStringField *field, const QString &before, const QString &after) {
        if (after != before)
            field->setAsString(after);
    };
    write(b->CuentaContable, current.cuentaContable, proposed.cuentaContable);
    write(b->CuentaEfecDescontados, current.cuentaEfecDescontados, proposed.cuentaEfecDescontados);
    write(b->CuentaDeudasPorEfectos, current.cuentaDeudasPorEfectos, proposed.cuentaDeudasPorEfectos);
}

void TBankCardRules::AccountTyped(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_banks->CuentaContable->Clear();
        return;
    }
    const QString account = ExpandAccountCode(trimmed, m_accounts.subaccountLength);
    // If this call returns, the account is stored all the same; only an abort keeps it out.
    if (!IsSubaccountCode(account, m_accounts))
        ConfirmFieldOrAbort(m_banks->CuentaContable, QStringLiteral("Valor Incorrecto"), 1);
    m_banks->CuentaContable->setAsString(account);
}

void TBankCardRules::TaxIdTyped(const QString &text)
{
    if (isBlank(text)) {
        m_banks->NIF->Clear();
        return;
    }
    // Checked as typed, against the record's country; what gets stored is the normalised form.
    if (!ValidateTaxIdOfType(1, m_banks->Pais->AsString(), text))
        ConfirmFieldOrAbort(m_banks->NIF, QStringLiteral("Valor Incorrecto"), 1);
    m_banks->NIF->setAsString(NormalizeTaxId(text));
}

void TBankCardRules::IbanTyped(const QString &text)
{
    // A Spanish account code becomes its IBAN; anything else is kept in the
    // IBAN's electronic form (without the blanks it is shown with).
    m_banks->CCC->setAsString(AccountNumberFromTyped(text));
}

void TBankCardRules::IbanChanged()
{
    const QString iban = m_banks->CCC->AsString();
    if (!IsValidIBAN(iban))
        ConfirmFieldOrAbort(m_banks->CCC, QStringLiteral("Valor Incorrecto"), 1);
    // A bank missing from the BIC table keeps the BIC typed.
    if (const std::optional<QString> bic = BicForAccount(m_bicConnection, iban))
        m_banks->Swift->setAsString(*bic);
}

void TBankCardRules::PostalCodeChanged()
{
    if (m_writingPostalCode)
        return;
    // The search callback is optional and runs only when the fill returns true.
    if (FillFromPostalCode(*m_bicConnection, postalFields(m_banks)) && OnPostalCodeSearch)
        OnPostalCodeSearch();
}

void TBankCardRules::ApplyPostalCode(
    const QString &code, const QString &town, const QString &province, const QString &country)
{
    // Writing the postal code fires its own validation, and the flag keeps that from starting
    // another lookup. It is restored even if a write throws.
    const QScopedValueRollback<bool> writing(m_writingPostalCode, true);
    // A record only being browsed has to enter editing before its fields are written.
    if (m_banks->DataSet()->State() == dataset::DataSetState::Browse)
        m_banks->Edit();
    WritePostalCode(postalFields(m_banks), code, town, province, country);
}

void TBankCardRules::CheckBeforePost()
{
    if (isBlank(m_banks->Nombre->AsString()))
        ConfirmFieldOrAbort(m_banks->Nombre, QStringLiteral("Esta sin rellenar"), 1);
}

} // namespace talvo
