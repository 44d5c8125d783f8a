/*
 * Keeps the rules of an account record by hanging lambdas on the fields and data-set events of one
 * accounts component, with no screen code. A typed code passes through expansion, a validity check
 * and a change rule that moves to an existing account or leaves the new row alone; the record
 * events propose a code, ask about a blank title or refuse a delete. Two flags, m_programmatic and
 * m_writingPostalCode, let the class write fields itself while its own rules stand aside. No rule
 * is active until Attach has run, and what needs a window goes out through the callbacks.
 */
#include "accounting/AccountCard.h"

#include <QScopedValueRollback>

#include "accounting/dmLDG.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

QString AccountMessageBarText(int estatus, bool locked)
{
    QString text;
    if (estatus == 1)
        text += QStringLiteral("BAJA ");
    if (locked)
        text += QStringLiteral("BLOQUEADA ");
    return text;
}

// Scans the trimmed text once and gives up at the first character that does not fit. A second
// point fails too, since the first test takes only one: "4.3.1" comes back as typed.
QString TypedAccountCode(const QString &text, const TAccountParameters &p)
{
    const QString code = text.trimmed();
    bool point = false;
    for (const QChar c : code) {
        if (c == u'.' && !point)
            point = true;
        else if (c < u'0' || c > u'9')
            return code;
    }
    // Only a point is read as the short form; a letter or an extra digit
    // must reach the code check rather than be dropped on the way.
    return point ? ExpandAccountCode(code, p.subaccountLength) : code;
}

TAccountCard::TAccountCard(QObject *owner, TdcLDGCuentas *accounts, const TAccountCardContext &context)
    : QObject(owner)
    , m_accounts(accounts)
    , m_context(context)
{
    TfwConnection *connection = accounts->Connection();
    m_exists = new TLDGExisteCuenta(this, connection, m_accounts->Company());
    m_nextFree = new TLDGBuscarCuentaLibreSiguiente(this, connection, m_accounts->Company());
    m_next = new TLDGBuscarCuentaSiguiente(this, connection, m_accounts->Company());
}

TAccountCard::~TAccountCard() = default;

void TAccountCard::Attach()
{
    hookFields();
    hookEvents();
}

bool TAccountCard::codeExists(const QString &code)
{
    QString title;
    return m_exists->Execute(code, title);
}

void TAccountCard::hookFields()
{
    TdcLDGCuentas *a = m_accounts;
    // Codes written by the class itself are already complete, so under m_programmatic the text is
    // stored as it is.
    a->Cuenta->OnSetText = [this](dataset::Field &f, const QString &text) {
        f.setAsString(m_programmatic ? text : TypedAccountCode(text, m_context.accounts));
    };
    a->Cuenta->OnValidate = [this](dataset::Field &) { CheckAccountCode(); };
    a->Cuenta->OnChange = [this](dataset::Field &) { AccountCodeChanged(); };
    a->FechaBloqueo->OnValidate = [this](dataset::Field &) {
        if (!m_context.restrictedAreaAccess)
            RaiseStop(QStringLiteral("No tiene permiso para realizar esta acción"));
    };
    a->EMail1->OnValidate = [](dataset::Field &f) {
        const QString mail = f.AsString();
        if (!mail.trimmed().isEmpty() && !IsPlainEMailAddress(mail))
            RaiseFieldError(&f, QStringLiteral("eMail incorrecto"));
    };
    // Blank text is stored as null, not as an empty string. The check reads the type and country
    // the row holds at that moment, so they count only if they were set before the number. The
    // normalised form is what gets stored, and so what TaxIdValidate searches for.
    a->NIF->OnSetText = [this](dataset::Field &f, const QString &text) {
        if (text.trimmed().isEmpty()) {
            f.Clear();
            return;
        }
        if (!ValidateTaxIdOfType(m_accounts->TipoNIF->AsInteger(), m_accounts->Pais->AsString(), text))
            ConfirmFieldOrAbort(&f, QStringLiteral("no reconocido"), 1);
        f.setAsString(NormalizeTaxId(text));
    };
    a->NIF->OnValidate = [this](dataset::Field &) { TaxIdValidate(); };
    a->CPostal->OnValidate = [this](dataset::Field &) { PostalCodeValidate(); };
}

void TAccountCard::hookEvents()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_accounts->DataSet();
    // The code has to be taken before the insert, while the old row is still current;
    // ProposeNextCode needs it once the new row has replaced it.
    ds->setEvent(E::BeforeInsert, [this](dataset::DataSet &) {
        m_codeAtInsert = m_accounts->Active() ? m_accounts->Cuenta->AsString() : QString();
    });
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) { ProposeNextCode(); });
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) {
        if (m_accounts->Titulo->AsString().trimmed().isEmpty())
            ConfirmFieldOrAbort(m_accounts->Titulo, QStringLiteral("Esta sin rellenar"), 1);
    });
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) { m_newAccountMode = false; });
    ds->setEvent(E::AfterCancel, [this](dataset::DataSet &) { m_newAccountMode = false; });
    ds->setEvent(E::BeforeDelete, [this](dataset::DataSet &) { CheckNoSubaccounts(); });
}

// The form of the code is checked first because the parent is worked out from it. An empty parent
// means there is no level above to look for, so such a code needs no existing account.
void TAccountCard::CheckAccountCode()
{
    if (m_programmatic)
        return;
    const QString code = m_accounts->Cuenta->AsString();
    if (!IsValidAccountCode(code, m_context.accounts))
        RaiseStop(QStringLiteral("El número de cuenta no es correcto."));
    const QString parent = ParentAccountCode(code, m_context.accounts);
    if (!parent.isEmpty() && !codeExists(parent))
        RaiseStop(QStringLiteral("La cuenta de nivel superior: ") + parent + QStringLiteral(" no existe."));
}

// On an existing account, typing a code is a way to go to another account: the edit is dropped and
// the typed code selected. On a new row, a code already in use drops the row and shows the account
// that has it, while an unused code changes nothing.
void TAccountCard::AccountCodeChanged()
{
    if (m_programmatic)
        return;
    const dataset::DataSetState state = m_accounts->State();
    // Copied before Cancel, which gives the field its former value back.
    const QString code = m_accounts->Cuenta->AsString();
    // Cancel and SelectByPK run with the code rules off, so they cannot lead back into this
    // method; the flag gets its old value on every way out, exceptions included.
    const QScopedValueRollback<bool> programmatic(m_programmatic, true);
    if (state == dataset::DataSetState::Edit) {
        // The code of an existing account never changes here: renumbering
        // has its own process.
        m_accounts->Cancel();
        if (codeExists(code)) {
            m_accounts->SelectByPK(code);
            return;
        }
        Tell(m_context.ask, QStringLiteral("Cuenta Inexistente: ") + code);
        if (OnFocusCode)
            OnFocusCode();
    } else if (state == dataset::DataSetState::Insert && codeExists(code)) {
        m_accounts->Cancel();
        m_accounts->SelectByPK(code);
    }
}

// The search runs under the parent of the given code, so the result is a sibling of that code, not
// a child.
QString TAccountCard::NextFreeCodeBelow(const QString &code)
{
    QString free;
    m_nextFree->Execute(ParentAccountCode(code.trimmed(), m_context.accounts), free);
    return free;
}

// Proposes a code only when the row left behind was a sub-account; otherwise the code stays blank
// for the user to type. It stands aside for AppendAccountBelow, which writes its own code.
void TAccountCard::ProposeNextCode()
{
    if (m_programmatic)
        return;
    TfwHourglass hourglass;
    {
        // The inner block ends the guard before OnFocusCode is called, so the window gets control
        // with the code rules working again.
        const QScopedValueRollback<bool> programmatic(m_programmatic, true);
        if (IsSubaccountCode(m_codeAtInsert, m_context.accounts)) {
            QString free;
            m_nextFree->Execute(m_codeAtInsert, free);
            m_accounts->Cuenta->setAsString(free);
        }
    }
    if (OnFocusCode)
        OnFocusCode();
}

void TAccountCard::AppendAccountBelow(const QString &code)
{
    m_newAccountMode = true;
    // Must be set before the append: that fires OnNewRecord, and ProposeNextCode would otherwise
    // write its own proposal and move the focus.
    const QScopedValueRollback<bool> programmatic(m_programmatic, true);
    if (m_accounts->Active())
        m_accounts->Append();
    else
        m_accounts->OpenAndAppend();
    m_accounts->Cuenta->setAsString(NextFreeCodeBelow(code));
    // Set again because the AfterPost and AfterCancel hooks clear the flag if either fires while
    // the new row is being opened.
    m_newAccountMode = true;
}

void TAccountCard::AppendAccountWith(const QString &code, const QString &title)
{
    m_newAccountMode = true;
    if (m_accounts->Active())
        m_accounts->Append();
    else
        m_accounts->OpenAndAppend();
    // The guard is not set here, so ProposeNextCode may already have filled the code; this write
    // replaces it and goes through TypedAccountCode, which expands a short form with a point.
    m_accounts->Cuenta->setText(code);
    m_accounts->Titulo->setText(title);
}

// One lookup is enough, because in text order the codes that begin with this one come straight
// after it. For 430, a next code of 4300 stops the delete, while 431 shows there is nothing below.
void TAccountCard::CheckNoSubaccounts()
{
    TfwHourglass hourglass;
    const QString code = m_accounts->Cuenta->AsString();
    QString next;
    m_next->Execute(code, next);
    if (!next.isEmpty() && next.startsWith(code))
        RaiseStop(QStringLiteral("No es posible borrar esta cuenta porque tiene subcuentas"));
}

void TAccountCard::PostalCodeValidate()
{
    if (m_writingPostalCode)
        return;
    const QString code = m_accounts->CPostal->AsString().trimmed();
    if (code.isEmpty())
        return;
    if (!m_postalCodes)
        m_postalCodes = m_accounts->CreateCompanion<TdcCodigosPostales>(this, QStringLiteral("AccountPostalCodes"));
    m_postalCodes->SelectWhere(-1, QStringLiteral("Codigo"), 3, QString(), code, QStringLiteral("="));
    dataset::DataSet *rows = m_postalCodes->DataSet();
    int count = 0;
    // Counting stops at two, which is enough to tell one town from several; no match leaves the
    // address as it is.
    for (rows->First(); !rows->Eof() && count < 2; rows->Next())
        ++count;
    if (count == 1) {
        // The count has moved past the only row, so the cursor must go back before its values are
        // read.
        rows->First();
        const auto value = [rows](const char *name) { return rows->FieldByName(QLatin1String(name))->AsString(); };
        m_accounts->Poblacion->setAsString(value("Poblacion"));
        m_accounts->Estado->setAsString(value("Estado"));
        if (m_accounts->Pais->AsString().trimmed().isEmpty())
            m_accounts->Pais->setAsString(value("Pais"));
    } else if (count > 1 && OnPickPostalCode) {
        OnPickPostalCode();
    }
}

void TAccountCard::ApplyPostalCode(
    const QString &code, const QString &town, const QString &province, const QString &country)
{
    // Writing CPostal below would run PostalCodeValidate, which could open the picker again or
    // overwrite the chosen town.
    const QScopedValueRollback<bool> writing(m_writingPostalCode, true);
    try {
        if (m_accounts->State() == dataset::DataSetState::Browse)
            m_accounts->Edit();
        m_accounts->CPostal->setAsString(code);
        m_accounts->Poblacion->setAsString(town);
        m_accounts->Estado->setAsString(province);
        if (m_accounts->Pais->AsString().trimmed().isEmpty())
            m_accounts->Pais->setAsString(country);
    } catch (const std::exception &) {
        // A value the row cannot take leaves what was written before it.
    }
}

// Only warns: the number is kept whatever the answer. The search uses a second accounts component,
// created on first need and then reused, so the card's own row does not move.
void TAccountCard::TaxIdValidate()
{
    const QString nif = m_accounts->NIF->AsString();
    if (nif.trimmed().isEmpty())
        return;
    if (!m_lookup)
        m_lookup = m_accounts->CreateCompanion<TdcLDGCuentas>(this, QStringLiteral("AccountLookup"));
    m_lookup->SelectWhere(QStringLiteral("NIF"), 0, QStringLiteral("Cuenta"), nif, QStringLiteral("="));
    QStringList codes;
    for (m_lookup->First(); !m_lookup->Eof(); m_lookup->Next())
        codes << m_lookup->Cuenta->AsString();
    if (codes.isEmpty())
        return;
    if (AskYes(m_context.ask, QStringLiteral("Ya Existen otras cuentas con este mismo número de NIF ¿Desea verlas?"), 1,
            TfwRuleLook::Caution)
        && OnShowAccounts)
        OnShowAccounts(codes);
}

QString TAccountCard::MessageBarText() const
{
    // A new row in an empty table still has values to show, hence the exception for Insert.
    if (!m_accounts->Active() || (m_accounts->IsEmpty() && m_accounts->State() != dataset::DataSetState::Insert))
        return QString();
    return AccountMessageBarText(m_accounts->Estatus->AsInteger(), !m_accounts->FechaBloqueo->IsNull());
}

} // namespace talvo
