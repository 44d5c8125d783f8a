/*
 * Enforces the rules of the fixed-asset card on top of its data component. Attach hangs the
 * handlers on fields and data-set events; from then on typing, editing and posting drive the
 * methods. A new asset's account fills its name, amortisation accounts and purchase value, and the
 * values, method and years in turn give the instalment. The shared m_programmatic flag is raised
 * by a rollback guard while the card itself writes fields or moves the record, and the handlers
 * that ask, look up accounts or change record then stand aside. The amount and date rules ignore
 * the flag and so also cover values set by code.
 */
#include "accounting/AssetCard.h"

#include <QDate>
#include <QDateTime>
#include <QScopedValueRollback>

#include "accounting/AccountCard.h"
#include "accounting/dmLDGCentros.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwDBQuery.h"
#include "framework/util/fwUtilsNumbers.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// A date counts as missing both when the field is null and when it holds an invalid date.
bool assetDateGiven(const dataset::Field *f)
{
    return !f->IsNull() && f->AsDateTime().isValid();
}

// Drops the first three characters of the asset account and puts the rest behind the group:
// "21300005" with "282." gives "282.00005", which is then expanded to the sub-account length.
QString amortisationAccount(const char *group, const QString &assetAccount, int subaccountLength)
{
    return ExpandAccountCode(QString::fromLatin1(group) + assetAccount.mid(3, 12), subaccountLength);
}

} // namespace

const QStringList &AssetStateChoices()
{
    static const QStringList choices {QString(), QStringLiteral("Pendiente Amortizar"), QStringLiteral("Cancelado")};
    return choices;
}

// The purchase test keeps an asset without a value among the pending ones: with both amounts 0 it
// is not finished, while a purchase of 1000 with 0 pending is.
QString PendingAssetCondition()
{
    return QStringLiteral("NOT (ValorPendiente = 0 AND ValorCompra <> 0)");
}

// The choice is the index in AssetStateChoices, so that list and these cases must change together.
// Any other number gives no condition, the same as 0.
QString AssetStateCondition(int choice)
{
    switch (choice) {
    case 1:
        return PendingAssetCondition();
    case 2:
        return QStringLiteral("(ValorPendiente = 0 AND ValorCompra <> 0)");
    default:
        return QString();
    }
}

// With a purchase of 1000 over 4 years, methods 1 and 2 give 25 (percent), methods 3 and 4 give
// 1000 / 10 = 100, and the others 1000 / 4 = 250. An adjustment above zero replaces the purchase
// value as the base, so 800 would give 80 and 200.
Currency ProposedMethodAmount(int method, int years, const Currency &purchase, const Currency &adjustment, int decimals)
{
    if (years < 1)
        return Currency();
    if (method == 1 || method == 2)
        return RoundCurrency(decimals, Currency::fromInt(100).divRoundEven(years));
    const Currency base = adjustment > Currency() ? adjustment : purchase;
    // The sum of the years 1..n is n * (n + 1) / 2, widened to 64 bits before multiplying so that
    // a large number of years does not overflow an int.
    const std::int64_t divisor = (method == 3 || method == 4) ? std::int64_t(years) * (years + 1) / 2 : years;
    return RoundCurrency(decimals, base.divRoundEven(divisor));
}

QString AccumulatedAccountFor(const QString &assetAccount, int subaccountLength)
{
    return amortisationAccount("282.", assetAccount, subaccountLength);
}

QString ExpenseAccountFor(const QString &assetAccount, int subaccountLength)
{
    return amortisationAccount("682.", assetAccount, subaccountLength);
}

TAssetCard::TAssetCard(QObject *owner, TdcLDGInmovilizado *assets, const TAssetCardContext &context)
    : QObject(owner)
    , m_assets(assets)
    , m_context(context)
{
    TfwConnection *connection = assets->Connection();
    // codeExists searches through this second component, so testing a code leaves the card's own
    // record and edit state alone.
    m_lookup = assets->CreateCompanion<TdcLDGInmovilizado>(this, QStringLiteral("AssetLookup"));
    m_exists = new TLDGExisteCuenta(this, connection, assets->Company());
    m_balance = new TLDGSaldoActualSubCuenta(this, connection);
}

TAssetCard::~TAssetCard() = default;

void TAssetCard::Attach()
{
    hookFields();
    hookEvents();
}

int TAssetCard::decimals() const
{
    return CompanySettings(*m_assets)->Decimales;
}

bool TAssetCard::codeExists(int code)
{
    return m_lookup->SelectByPK(code);
}

int TAssetCard::NextCode()
{
    TfwQuery query(nullptr);
    query.SetDBConnection(m_assets->Connection());
    query.SetSQLText(
        QStringLiteral("SELECT MAX(Codigo) AS Ultimo FROM LDGInmovilizado WHERE Empresa = :PARAM_EMPRESA"));
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(m_assets->Company());
    query.Open();
    // MAX without grouping returns one row holding null when the company has no assets, so IsEmpty
    // alone does not cover that case. Codes freed below the highest are not proposed again: 1, 2
    // and 7 lead to 8.
    const int last = query.IsEmpty() ? 0 : query.FieldByName(QStringLiteral("Ultimo"))->AsInteger();
    query.Close();
    return last + 1;
}

void TAssetCard::hookFields()
{
    TdcLDGInmovilizado *a = m_assets;
    a->Codigo->OnChange = [this](dataset::Field &) { CodeChanged(); };
    for (TfwStringField *account : {a->CuentaInmovilizado, a->CuentaAcumulado, a->CuentaDotacion}) {
        // Codes the card writes itself are already expanded and go in as they are; other text
        // passes through TypedAccountCode first.
        account->OnSetText = [this](dataset::Field &f, const QString &text) {
            f.setAsString(m_programmatic ? text : TypedAccountCode(text, m_context.accounts));
        };
        account->OnValidate = [this](dataset::Field &f) { AccountTyped(f.AsString()); };
    }
    // Only a new asset is filled from its account; changing the account of a stored one leaves its
    // name and values alone.
    a->CuentaInmovilizado->OnChange = [this](dataset::Field &) {
        if (m_assets->State() == dataset::DataSetState::Insert && !m_programmatic)
            FillFromAssetAccount();
    };
    for (TfwBCDField *amount : {a->ValorCompra, a->ValorAjuste, a->MetodoImporte})
        amount->OnValidate = [](dataset::Field &f) {
            if (f.AsCurrency() < Currency())
                RaiseFieldError(&f, QStringLiteral("No puede ser Negativo"));
        };
    // Purchase and adjustment each overwrite the pending value, so the one changed last decides
    // it: 1000 and then an adjustment of 800 leaves 800 pending.
    a->ValorCompra->OnChange = [this](dataset::Field &) {
        m_assets->ValorPendiente->setAsCurrency(m_assets->ValorCompra->AsCurrency());
        RecomputeMethodAmount();
    };
    a->ValorAjuste->OnChange = [this](dataset::Field &) {
        m_assets->ValorPendiente->setAsCurrency(m_assets->ValorAjuste->AsCurrency());
        RecomputeMethodAmount();
    };
    a->Metodo->OnChange = [this](dataset::Field &) { RecomputeMethodAmount(); };
    a->Anyos->OnChange = [this](dataset::Field &) { RecomputeMethodAmount(); };
    // Hooked on both dates, because either one can break their order.
    a->FechaCompra->OnValidate = [this](dataset::Field &) { CheckDates(); };
    a->FechaAjuste->OnValidate = [this](dataset::Field &) { CheckDates(); };
}

void TAssetCard::hookEvents()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_assets->DataSet();
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) {
        // Setting the proposed code fires its OnChange; with the flag raised CodeChanged returns
        // at once.
        const QScopedValueRollback<bool> programmatic(m_programmatic, true);
        m_assets->Codigo->setAsInteger(NextCode());
        m_assets->FechaCompra->setAsDateTime(QDateTime(QDate::currentDate(), QTime()));
    });
    ds->setEvent(E::BeforeEdit, [this](dataset::DataSet &) { AskBeforeEdit(); });
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) { CheckBeforePost(); });
}

void TAssetCard::CodeChanged()
{
    if (m_programmatic)
        return;
    // State and typed code are read first, because Cancel below discards them with the edit.
    const dataset::DataSetState state = m_assets->State();
    const int code = m_assets->Codigo->AsInteger();
    const QScopedValueRollback<bool> programmatic(m_programmatic, true);
    if (state == dataset::DataSetState::Edit) {
        // An asset is never renumbered here: the code box moves the card.
        m_assets->Cancel();
        if (codeExists(code)) {
            m_assets->SelectByPK(code);
            return;
        }
        Tell(m_context.ask, QStringLiteral("Codigo Inexistente: ") + QString::number(code));
        if (OnFocusCode)
            OnFocusCode();
    } else if (state == dataset::DataSetState::Insert && codeExists(code)) {
        // A code already in use turns the new record into a move to the existing asset; a free
        // code simply stays as the new asset's code.
        m_assets->Cancel();
        m_assets->SelectByPK(code);
    }
}

void TAssetCard::AskBeforeEdit()
{
    // CancelAmortization edits with the flag raised after asking its own question, so the user is
    // not asked twice.
    if (m_programmatic || (EditingFromCodeBox && EditingFromCodeBox()))
        return;
    QString question;
    if (m_assets->CALEstado->AsInteger() == 1)
        question = QStringLiteral("ATENCION: Ficha Cancelada. ¿Confirma Cambio?");
    else if (assetDateGiven(m_assets->UltimaFechaAmort))
        question = QStringLiteral("ATENCION: Ya se han efectuado Amortizaciones de esta ficha. ¿Confirma Cambio?");
    if (!question.isEmpty() && !AskYes(m_context.ask, question, 0))
        Abort();
}

void TAssetCard::AccountTyped(const QString &account)
{
    if (m_programmatic || account.trimmed().isEmpty())
        return;
    QString title;
    // An unknown account only brings a warning; the typed value is kept.
    if (!m_exists->Execute(account, title))
        Tell(m_context.ask, QStringLiteral("la Cuenta: ") + account + QStringLiteral(" No Existe"));
}

// An account that is not found leaves the name as it is, but the two amortisation accounts are
// still derived from it. The purchase value becomes debit less credit, so 5000 and 1200 give 3800.
void TAssetCard::FillFromAssetAccount()
{
    const QString account = m_assets->CuentaInmovilizado->AsString();
    const int length = m_context.accounts.subaccountLength;
    QString title;
    const bool found = m_exists->Execute(account, title);
    TDebeHaber totals;
    m_balance->Execute(m_assets->Company(), account, totals);
    {
        // While the flag is up, the derived accounts go in without the warning of AccountTyped,
        // even if they do not exist yet.
        const QScopedValueRollback<bool> programmatic(m_programmatic, true);
        if (found)
            m_assets->Nombre->setAsString(title);
        m_assets->CuentaAcumulado->setAsString(AccumulatedAccountFor(account, length));
        m_assets->CuentaDotacion->setAsString(ExpenseAccountFor(account, length));
    }
    // The value goes through its own rules: pending value and instalment.
    m_assets->ValorCompra->setAsCurrency(totals.Debe - totals.Haber);
}

void TAssetCard::RecomputeMethodAmount()
{
    const int years = m_assets->Anyos->AsInteger();
    // Without years the amount stays as it was; going on would overwrite it with the 0 that
    // ProposedMethodAmount returns.
    if (years < 1)
        return;
    m_assets->MetodoImporte->setAsCurrency(ProposedMethodAmount(m_assets->Metodo->AsInteger(), years,
        m_assets->ValorCompra->AsCurrency(), m_assets->ValorAjuste->AsCurrency(), decimals()));
}

void TAssetCard::CheckDates()
{
    const dataset::Field *adjustment = m_assets->FechaAjuste;
    const dataset::Field *purchase = m_assets->FechaCompra;
    // Nothing is checked until both dates are given. Equal days are refused too, and the time of
    // day does not count.
    if (assetDateGiven(adjustment) && assetDateGiven(purchase)
        && purchase->AsDateTime().date() >= adjustment->AsDateTime().date())
        RaiseStop(QStringLiteral("La Fecha de Ajuste no puede ser inferior o igual a la fecha de Compra"));
}

void TAssetCard::CheckBeforePost()
{
    TdcLDGInmovilizado *a = m_assets;
    const QString missing = QStringLiteral("No puede quedarse sin rellenar.");
    // Adjustment value and date are demanded as a pair: a value other than 0 needs a date, and a
    // date needs a value of at least 1, so 0.50 is refused. The purchase date is compulsory, while
    // a blank name only asks for confirmation.
    const bool adjusted = !a->ValorAjuste->IsNull() && a->ValorAjuste->AsCurrency().raw() != 0;
    if (adjusted && !assetDateGiven(a->FechaAjuste))
        RaiseFieldError(a->FechaAjuste, missing, a->Codigo);
    if (assetDateGiven(a->FechaAjuste) && a->ValorAjuste->AsCurrency() < Currency::fromInt(1))
        RaiseFieldError(a->ValorAjuste, missing, a->Codigo);
    if (!assetDateGiven(a->FechaCompra))
        RaiseFieldError(a->FechaCompra, missing, a->Codigo);
    if (a->Nombre->AsString().trimmed().isEmpty())
        ConfirmFieldOrAbort(a->Nombre, QStringLiteral("Esta sin rellenar"), 1);
}

QString TAssetCard::CancelActionCaption() const
{
    const bool finished = m_assets->Active() && !m_assets->IsEmpty() && m_assets->CALEstado->AsInteger() == 1;
    return finished ? QStringLiteral("Descancelar") : QStringLiteral("Cancelar Amortización");
}

void TAssetCard::CancelAmortization()
{
    if (!m_assets->Active() || m_assets->IsEmpty())
        return;
    // Nothing is written for a finished asset. Typing a new adjustment value is what reopens it,
    // since its OnChange sets the pending value again.
    if (m_assets->CALEstado->AsInteger() == 1) {
        Tell(m_context.ask,
            QStringLiteral(
                "Si desea volver a activar esta ficha de inmovilizado, deberá rellenar o cambiar los campos ")
                + u'"' + m_assets->FechaAjuste->DisplayLabel() + u'"' + QStringLiteral(" y ") + u'"'
                + m_assets->ValorAjuste->DisplayLabel() + u'"',
            TfwRuleLook::Information);
        return;
    }
    if (!AskYes(m_context.ask,
            QStringLiteral("¿Confirma que no desea no realizar más amortizaciones de esta ficha de inmovilizado?"), 1))
        return;
    const QScopedValueRollback<bool> programmatic(m_programmatic, true);
    // A card already being edited or inserted stays in that state, so its other unsaved changes
    // are posted together with the cancellation.
    if (m_assets->State() == dataset::DataSetState::Browse)
        m_assets->Edit();
    // Pending 0 beside a purchase value other than 0 is what AssetStateCondition selects as
    // finished. The post below still passes CheckBeforePost, so an incomplete card can stop the
    // cancellation.
    m_assets->ValorPendiente->setAsCurrency(Currency());
    m_assets->LibreFecha1->setAsDateTime(QDateTime(QDate::currentDate(), QTime()));
    m_assets->Post();
}

} // namespace talvo
