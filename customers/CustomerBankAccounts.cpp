/*
 * Guards a customer's direct-debit mandate while the account row is edited, then decides whether
 * and how its letter can be printed. Attach hangs the rules on the fields and the data set, so an
 * edit reaches them as set-text, validate, change and before-edit events. A changed account, type,
 * payment kind or suffix ends in checkMandateReset, which clears the reference and so runs into
 * ReferenceChanged. The rules write fields that carry rules themselves; m_assigning marks those
 * writes so that they start no second reset. A refused question leaves by throwing dataset::Abort.
 */
#include "customers/CustomerBankAccounts.h"

#include <QScopedValueRollback>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DatabaseError.h"

namespace talvo::customers {

namespace {

// Mandates signed before the SEPA rules came into force cannot be printed.
const QDate kSepaStart(2013, 11, 30);

} // namespace

QString MandateResetQuestion(const QString &fieldLabel)
{
    return QStringLiteral("ATENCIÓN: Si cambia ") + fieldLabel
        + QStringLiteral("  debera generar una nueva \"Referencia Mandato\" y perdera la actual ¿Confirma el Cambio?");
}

QString UsedMandateQuestion()
{
    return QStringLiteral(
        "ATENCIÓN: Este mandado ya ha sido utilizado. Si confirma el cambio de referencia del Mandato el campo "
        "\"Contador Usada\" se inicializara a 0  ¿Confirma el Cambio de Referencia?");
}

QString NewMandateReminder()
{
    return QStringLiteral("No olvide que de imprimir el nuevo Mandato y enviarlo al cliente para que lo firme");
}

QString CancelledAccountQuestion()
{
    return QStringLiteral("Esta domiciliación esta cancelada. ¿Seguro que desea realizar cambios?");
}

QString GenerateReferenceQuestion()
{
    return QStringLiteral("¿Desea generar un número de referencia?");
}

// Works on the calendar year, so a signature of 31/12/2013 gives none and one of 1/1/2014 gives
// 1/1/2017. Signed on 29/2/2016, a mandate expires on 28/2/2019.
std::optional<QDate> MandateExpiry(const QDate &signature)
{
    if (!signature.isValid() || signature.year() <= 2013)
        return std::nullopt;
    return signature.addMonths(36);
}

QString DefaultSepaSuffix(const QString &companySuffix)
{
    return companySuffix.trimmed().isEmpty() ? QStringLiteral("000") : companySuffix;
}

// ---- the account rules

TCustomerBankAccountRules::TCustomerBankAccountRules(
    TdcClientesCtaPago &accounts, TfwConnection *bicConnection, QString defaultSuffix, TBankAccountPrompts prompts)
    : m_accounts(accounts)
    , m_bicConnection(bicConnection)
    , m_defaultSuffix(std::move(defaultSuffix))
    , m_prompts(std::move(prompts))
{
}

// Call it once per component: the handlers hold this object, which must outlive their use, and a
// second call would chain BeforeEdit to itself and ask twice. The field handlers are plain
// assignments, while the data set's earlier BeforeEdit is kept and runs only if ours does not
// abort.
void TCustomerBankAccountRules::Attach()
{
    m_accounts.NumeroCuenta->OnSetText = [this](dataset::Field &, const QString &text) { AccountTyped(text); };
    m_accounts.NumeroCuenta->OnValidate = [this](dataset::Field &) { AccountChanged(); };
    m_accounts.SEPA_ReferenciaMandato->OnValidate = [this](dataset::Field &) { ReferenceChanged(); };
    for (dataset::Field *field : {static_cast<dataset::Field *>(m_accounts.SEPA_TipoMandato),
             static_cast<dataset::Field *>(m_accounts.SEPA_TipoPago),
             static_cast<dataset::Field *>(m_accounts.SEPA_Sufijo)})
        field->OnValidate = [this](dataset::Field &f) { MandateFieldChanged(f.FieldName()); };
    m_accounts.SEPA_FechaFirmaMandato->OnChange = [this](dataset::Field &) { SignatureChanged(); };
    // Before the component's own step.
    dataset::DataSet *ds = m_accounts.DataSet();
    dataset::DataSet::EventHandler previous = ds->event(dataset::DataSetEvent::BeforeEdit);
    ds->setEvent(dataset::DataSetEvent::BeforeEdit, [this, previous](dataset::DataSet &d) {
        BeforeEdit();
        if (previous)
            previous(d);
    });
}

void TCustomerBankAccountRules::AccountTyped(const QString &text)
{
    m_accounts.NumeroCuenta->setAsString(AccountNumberFromTyped(text));
}

void TCustomerBankAccountRules::AccountChanged()
{
    const QString account = m_accounts.NumeroCuenta->AsString();
    if (!IsValidIBAN(account))
        ConfirmFieldOrAbort(m_accounts.NumeroCuenta, QStringLiteral("Valor Incorrecto"), 1);
    // A bank missing from the BIC table keeps the BIC typed.
    if (const std::optional<QString> bic = BicForAccount(m_bicConnection, account)) {
        const QScopedValueRollback<bool> own(m_assigning, true);
        m_accounts.Swift->setAsString(*bic);
    }
    // The guard above ended with its block, so m_assigning is back to its former value here; were
    // it still true, the reset check would return at once and a changed account would keep its old
    // mandate.
    checkMandateReset(m_accounts.NumeroCuenta->FieldName());
}

// A use count of 0 lets the reference change without a question. It does not test m_assigning, so
// the clearing in checkMandateReset is questioned too; the rollback then restores true, and the
// outer reset stays guarded.
void TCustomerBankAccountRules::ReferenceChanged()
{
    if (m_accounts.ContadorUsada->AsInteger() == 0)
        return;
    if (!m_prompts.ask(UsedMandateQuestion(), 2))
        throw dataset::Abort();
    const QScopedValueRollback<bool> own(m_assigning, true);
    m_accounts.ContadorUsada->setAsInteger(0);
    m_accounts.SEPA_Sufijo->setAsString(m_defaultSuffix);
    m_prompts.inform(NewMandateReminder());
}

void TCustomerBankAccountRules::MandateFieldChanged(const QString &fieldName)
{
    checkMandateReset(fieldName);
}

void TCustomerBankAccountRules::checkMandateReset(const QString &fieldName)
{
    // A new account has no mandate to lose yet: what is typed with it stays.
    if (m_assigning || m_accounts.DataSet()->State() != dataset::DataSetState::Edit
        || m_accounts.SEPA_ReferenciaMandato->AsString().trimmed().isEmpty())
        return;
    dataset::Field *changed = m_accounts.DataSet()->FieldByName(fieldName);
    if (!m_prompts.ask(MandateResetQuestion(changed->DisplayLabel()), 2))
        throw dataset::Abort();
    // Kept before the reset, because the default suffix written below would overwrite a suffix
    // just typed.
    const QVariant typed = changed->Value();
    const QScopedValueRollback<bool> own(m_assigning, true);
    // Clearing the reference asks again for a used mandate; a No there
    // abandons the whole change.
    m_accounts.SEPA_ReferenciaMandato->Clear();
    // Reached only if the reference could be cleared. The use count is zeroed after that step,
    // since ReferenceChanged reads it to decide whether to ask. The expiry follows the signature
    // because SignatureChanged, hooked on the signature, can write it.
    m_accounts.SEPA_FechaFirmaMandato->Clear();
    m_accounts.SEPA_FechaCaducidadMandato->Clear();
    m_accounts.ContadorUsada->setAsInteger(0);
    m_accounts.SEPA_Sufijo->setAsString(m_defaultSuffix);
    // The typed change itself is stored last: a typed suffix stays.
    if (changed == m_accounts.SEPA_Sufijo)
        changed->setValue(typed);
}

// When MandateExpiry gives none, the expiry already in the row is left as it is.
void TCustomerBankAccountRules::SignatureChanged()
{
    if (const std::optional<QDate> expiry = MandateExpiry(m_accounts.SEPA_FechaFirmaMandato->AsDateTime().date()))
        m_accounts.SEPA_FechaCaducidadMandato->setAsDateTime(expiry->startOfDay());
}

void TCustomerBankAccountRules::BeforeEdit()
{
    if (m_accounts.Cancelada->AsInteger() == 1 && !m_prompts.ask(CancelledAccountQuestion(), 1))
        throw dataset::Abort();
}

// ---- printing

bool AssignMandateReference(TdcClientesCtaPago &accounts, TdcContadores &counters, int company)
{
    QString number;
    counters.NextNumber(
        MandateReferenceCounter, 0, QDate(), false, QString::fromLatin1(MandateReferenceMask), company, number);
    if (number.trimmed().isEmpty())
        return false;
    // The number is drawn before the row is touched, so a blank one leaves the account unchanged.
    // Any reference already in the row is replaced, and the row is not posted here: saving is up
    // to the caller.
    if (!accounts.DataSet()->IsEditing())
        accounts.Edit();
    accounts.SEPA_ReferenciaMandato->setAsString(number);
    return true;
}

std::optional<QString> MandatePrintRefusal(const TdcClientesCtaPago &accounts)
{
    // A missing signature is no reason to refuse, as the letter may still have to be signed. A
    // signature of 29/11/2013 is refused, one of 30/11/2013 passes. The suffix is counted
    // untrimmed and must have exactly three characters.
    const QDate signature = accounts.SEPA_FechaFirmaMandato->AsDateTime().date();
    if (!accounts.SEPA_FechaFirmaMandato->IsNull() && signature.isValid() && signature < kSepaStart)
        return QStringLiteral(
            "Esta domiciliación es anterior a la entrada en vigor de las normas SEPA por lo que no puede imprimirse el "
            "mandato. Si desea crear un mandato SEPA debera crear una nueva domicilización");
    if (accounts.SEPA_Sufijo->AsString().size() != 3)
        return QStringLiteral("Para impimir el Mandato debe indicar un sufijo");
    return std::nullopt;
}

QString MandatePrintWindow(int mandateType)
{
    return mandateType == 1 ? QStringLiteral("TkvVE005SEPA_B2B") : QStringLiteral("TkvVE005SEPA_Directo");
}

// Out-of-range requests fall back to one copy and are not clamped: 0 gives 1, 100 gives 100, 101
// gives 1.
int MandateCopies(int requested)
{
    return requested < 1 || requested > 100 ? 1 : requested;
}

} // namespace talvo::customers
