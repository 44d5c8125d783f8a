/*
 * Runs the rules of one invoice card for the issued or the received book: hooks on the header's
 * fields and row events validate, fill in and number the invoice, and ClosingChecks compares the
 * stored result with its lines, bills and accounting entry. The constructor installs the hooks, so
 * afterwards most of the logic is reached by changing a field or by editing, posting or deleting
 * the row. Filling mutes many of the field hooks while values are set by code, and whoever raises
 * it must put back its earlier value. SetEntryLine ties the card to an entry line, which changes
 * what may be inserted, edited, posted and deleted. Questions to the user go through the Ask
 * callback, and a refusal in a hook aborts the change in progress.
 */
#include "tax/kvLDG561Rules.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QVariantList>

#include "accounting/dmLDG.h"
#include "accounting/dmLDGAsientos.h"
#include "accounting/dmLDGFacturas.h"
#include "accounting/qmLDG.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/util/fwCodeChecks.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "shell/core/AccountCodes.h"
#include "shell/core/CompanyParameters.h"
#include "tax/InvoiceEntryChecks.h"
#include "tax/kvLDGIVACaja.h"

namespace talvo {

namespace {

const QString kAmountFormat = QStringLiteral("#,##0.00##;; ");

// Turns a database value into an amount: absent or null counts as zero, a Currency is taken as it
// is, and other types are parsed from their text.
Currency currencyOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.userType() == qMetaTypeId<Currency>())
        return value.value<Currency>();
    return Currency::parse(value.toString());
}

// The regime of an account that a kind of invoice stands for (-1: none).
int RegimeOfKind(int kind)
{
    switch (kind) {
    case 0:
        return 0;
    case 2:
        return 4;
    case 3:
        return 5;
    case 7:
        return 7;
    // Kinds without a regime make kindChanged leave the account alone.
    default:
        return -1;
    }
}

// The first row of a statement, column by column (empty: no row).
QVariantList firstRow(sql::SqlSession &db, const QString &tsql, const sql::SqlParams &params)
{
    QSqlQuery query = db.exec(tsql, params);
    QVariantList values;
    if (query.next())
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i);
    // Callers read this list with value(i), which gives an invalid variant past the end, and
    // currencyOf turns that into zero; a statement without rows therefore reads as zero sums.
    return values;
}

} // namespace

// Withholding and prompt-payment discount are subtracted, the rest is added: base 100, quota 21,
// withholding 15 and suplidos 10 give 116.
Currency InvoiceCardTotal(const TInvoiceCardSums &sums, Currency suplidos, Currency financiacion,
    Currency otrosImpuestos, Currency irpf, Currency prontoPago)
{
    return sums.Base + sums.Quota - irpf + suplidos + financiacion - prontoPago + otrosImpuestos;
}

TkvLDGInvoiceCardRules::TkvLDGInvoiceCardRules(
    QObject *owner, TfwConnection &connection, const TfwContext &context, bool issued)
    : QObject(owner)
    , m_connection(connection)
    , m_issued(issued)
{
    // A connection the caller has already opened is used as it stands.
    if (!m_connection.Connected())
        m_connection.Open();
    m_header
        = TfwDataComponent::Create<TdcLDGFacturasCab>(this, QStringLiteral("LDGFacturasCab"), &m_connection, context);
    m_header->SetBook(issued);
    m_header->CheckSettledPeriodOn = true;
    // A second component on the same book lets goToNumberNow look for a number without moving the
    // row on the card.
    m_lookup = TfwDataComponent::Create<TdcLDGFacturasCab>(this, QString(), &m_connection, context);
    m_lookup->SetBook(issued);
    m_years = TfwDataComponent::Create<TdcLDGEjercicios>(this, QString(), &m_connection, context);
    m_accounts = TfwDataComponent::Create<TdcLDGCuentas>(this, QString(), &m_connection, context);
    // The hooks come last because they reach into the year and account components created above.
    hookFields();
    hookEvents();
}

TkvLDGInvoiceCardRules::~TkvLDGInvoiceCardRules() = default;

QString TkvLDGInvoiceCardRules::BookName() const
{
    return m_issued ? QStringLiteral("Emitida") : QStringLiteral("Recibida");
}

// The amount is also handed to the header, from where the single VAT line takes its base and the
// first bill its proposal. The created flag turns on the bill comparisons in ClosingChecks.
void TkvLDGInvoiceCardRules::SetEntryLine(const TLDGEntryLineInvoice &line, bool created)
{
    m_entry = line;
    m_createdFromEntry = created;
    m_header->EntryAmount = line.Importe;
}

Currency TkvLDGInvoiceCardRules::EntryAmount() const
{
    return m_entry ? m_entry->Importe : Currency();
}

QDate TkvLDGInvoiceCardRules::today() const
{
    // The Today callback, when set, replaces the system date.
    return Today ? Today() : QDate::currentDate();
}

bool TkvLDGInvoiceCardRules::SelectInvoice(int year, int number)
{
    const bool found = m_header->SelectByPK(QVariantList {year, Book(), number});
    // Applied whether or not the invoice was found, so the locks match whatever row the header is
    // left on.
    ApplyLockedFields();
    return found;
}

// ---- numbering and going to a number

void TkvLDGInvoiceCardRules::AssignNumber()
{
    // An invoice that is already stored keeps its number.
    if (m_header->State() != dataset::DataSetState::Insert)
        return;
    TfwHourglass hourglass;
    // The year has to be settled first, because the next number is taken from the record of that
    // year. Without one it is looked up from the invoice date and stored in the row.
    if (m_header->Ejercicio->AsInteger() == 0) {
        TLDGBuscarEjercicio find(nullptr, &m_connection, m_header->Company());
        m_header->Ejercicio->setAsInteger(find.Execute(true, m_header->Fecha->AsDateTime().date()));
    }
    // Raises when the year does not exist, so a number is not drawn from whichever year was loaded
    // before.
    m_years->SelectByPKOrRaise(m_header->Ejercicio->AsInteger());
    // The number given is no number typed to go to.
    const bool filling = Filling;
    // Without this, setting Numero would fire its hook and be taken for a request to move to
    // another invoice. The earlier value is restored on both ways out, since the caller may
    // already be filling.
    Filling = true;
    try {
        m_header->Numero->setAsInteger(
            m_issued ? m_years->NextSalesInvoiceNumber() : m_years->NextPurchaseInvoiceNumber());
    } catch (...) {
        Filling = filling;
        throw;
    }
    Filling = filling;
}

void TkvLDGInvoiceCardRules::GoToNumber(int number)
{
    const dataset::DataSetState state = m_header->State();
    // A zero in a new row means that no number has been chosen yet, so there is nowhere to go.
    if (state == dataset::DataSetState::Insert && number == 0)
        return;
    if (state != dataset::DataSetState::Insert && state != dataset::DataSetState::Edit)
        return;
    // Leaving the row from inside the field's own change is not safe: the
    // move waits for the event loop.
    const bool inserting = state == dataset::DataSetState::Insert;
    // The state is captured now because it may have changed by the time the event loop runs the
    // move. With this object as the timer's context, the call is dropped if the card is destroyed
    // first.
    QTimer::singleShot(0, this, [this, number, inserting] { goToNumberNow(number, inserting); });
}

void TkvLDGInvoiceCardRules::goToNumberNow(int number, bool inserting)
{
    // Read before the Cancel below, which discards the row's current values.
    const int year = m_header->Ejercicio->AsInteger();
    const bool exists = m_lookup->SelectByPK(QVariantList {year, Book(), number});
    if (inserting) {
        // An unused number typed in a new invoice stays as its number. Typing 57 keeps the
        // insertion going when there is no 57, and otherwise drops it and shows the existing 57.
        if (!exists)
            return;
        if (m_header->State() == dataset::DataSetState::Insert)
            m_header->Cancel();
        SelectInvoice(year, number);
        return;
    }
    // In a stored invoice a typed number is a search and not a renumbering, so the edit is
    // cancelled whether or not the number exists.
    if (m_header->State() == dataset::DataSetState::Edit)
        m_header->Cancel();
    if (exists) {
        SelectInvoice(year, number);
        return;
    }
    Tell(Ask, QStringLiteral("Numero Inexistente: ") + QString::number(number));
    if (FocusNumberField)
        FocusNumberField();
}

// ---- field hooks

void TkvLDGInvoiceCardRules::hookFields()
{
    TdcLDGFacturasCab &h = *m_header;
    h.Numero->OnChange = [this](dataset::Field &f) {
        if (!Filling)
            GoToNumber(f.AsInteger());
    };
    // The typed text is expanded before it reaches the field, so validateAccount sees the full
    // code. Blank text becomes null and not an empty string.
    h.Cuenta->OnSetText = [](dataset::Field &f, const QString &text) {
        if (text.trimmed().isEmpty())
            f.Clear();
        else
            f.setAsString(ExpandAccountCode(text.trimmed()));
    };
    h.Cuenta->OnValidate = [this](dataset::Field &f) {
        if (!Filling)
            validateAccount(f.AsString());
    };
    // Runs even while Filling, unlike the check before it: an account set by code also brings its
    // name and tax data.
    h.Cuenta->OnChange = [this](dataset::Field &f) { fillFromAccount(f.AsString()); };
    h.Tipo->OnValidate = [this](dataset::Field &f) {
        if (!Filling)
            validateKind(f.AsInteger());
    };
    h.Tipo->OnChange = [this](dataset::Field &) {
        if (!Filling)
            kindChanged();
    };
    h.Fecha->OnValidate = [this](dataset::Field &) { validateDate(); };
    // The date hooks also run while Filling, so an issue date that follows the date does so for
    // values set by code as well.
    h.Fecha->OnChange = [this](dataset::Field &) { dateChanged(); };
    h.NIF->OnSetText = [this](dataset::Field &f, const QString &text) {
        if (Filling)
            f.setAsString(text);
        else
            enterTaxId(text);
    };
    h.NIF->OnValidate = [this](dataset::Field &) {
        if (!Filling)
            validateTaxId();
    };
    h.NIF->OnChange = [this](dataset::Field &) {
        if (!Filling)
            taxIdChanged();
    };
    // Shared by base and percentage, so a change to either recalculates the amount: 1000.00 at 15
    // gives 150.00.
    const auto withholding = [this](dataset::Field &) {
        m_header->IRPFImporte->setAsCurrency(ProportionalAmount(m_header->IRPFBase->AsCurrency(),
            m_header->IRPFPorc->AsCurrency(), Currency::fromInt(100), CompanySettings(*m_header)->Decimales));
    };
    h.IRPFBase->OnChange = withholding;
    h.IRPFPorc->OnChange = withholding;
}

void TkvLDGInvoiceCardRules::validateAccount(const QString &account)
{
    if (account.isEmpty())
        return;
    // The format is checked first and stops outright; an account of the wrong group below needs
    // just a confirmation.
    if (!IsSubaccountCode(account))
        RaiseStop(QStringLiteral("Cuenta Incorrecta"));
    const TCompanySettings companySettings = CompanySettings(*m_header);
    const TkvRegistroEmpresa &company = *companySettings;
    // The groups are those of the opposite book: suppliers for an issued invoice, customers for a
    // received one.
    const QString otherSide = m_issued ? company.ContableGruposProveedores : company.ContableGruposClientes;
    if (AccountInGroups(account, otherSide)
        && !AskYes(Ask,
            QStringLiteral("La Cuenta: ") + account
                + QStringLiteral(" no pertenece al grupo previsto para facturas de ") + BookName()
                + QStringLiteral(". ¿Confirma la Cuenta?"),
            2))
        Abort();
}

void TkvLDGInvoiceCardRules::fillFromAccount(const QString &account)
{
    if (account.trimmed().isEmpty())
        return;
    // Raises for an account that does not exist, before any header field has been touched.
    m_accounts->SelectByPKOrRaise(account);
    m_header->Nombre->setAsString(m_accounts->Titulo->AsString());
    // This fires the NIF hooks unless Filling is set. The account is the one just loaded, so
    // taxIdChanged finds both numbers equal and does not offer an update.
    m_header->NIF->setValue(m_accounts->NIF->Value());
    m_header->TipoNIF->setValue(m_accounts->TipoNIF->Value());
    m_header->Pais->setValue(m_accounts->Pais->Value());
    // Kept in this object and not written to the invoice header.
    m_paymentMethod = m_accounts->FormaPago->AsString();
}

void TkvLDGInvoiceCardRules::validateKind(int kind)
{
    // Just an invoice linked to one in the other book is restricted. If issued, its kind cannot
    // change at all; if received, it can move between 2 and 9.
    if (m_header->NumeroVinculado->AsInteger() == 0)
        return;
    if (m_issued)
        RaiseStop(QStringLiteral("No es posible cambiar a este tipo de IVA porque la factura esta vinculada con el "
                                 "Libro de IVA Soportado"));
    if (kind != 2 && kind != 9)
        RaiseStop(QStringLiteral("No es posible cambiar a este tipo de IVA porque la factura esta vinculada con el "
                                 "Libro de IVA Repercutido"));
}

void TkvLDGInvoiceCardRules::kindChanged()
{
    // These SII values were chosen for the previous kind, so they are emptied and do not stay
    // behind under the new one.
    for (TfwStringField *f : {m_header->SII_TipoFactura, m_header->SII_ClaveRegimen, m_header->SII_TipoNoExenta,
             m_header->SII_CausaExencion})
        f->Clear();
    const QString account = m_header->Cuenta->AsString();
    const int kind = m_header->Tipo->AsInteger();
    const int regime = RegimeOfKind(kind);
    // Kind 3, for example, stands for regime 5: an account with another regime leads to the
    // question below. Kind 1 stands for none and ends here, as does a blank or unknown account.
    if (account.trimmed().isEmpty() || regime < 0 || !m_accounts->SelectByPK(account))
        return;
    if (m_accounts->RegimenIVA->AsInteger() == regime)
        return;
    if (AskYes(Ask,
            QStringLiteral("¿Desea guardar el Tipo de IVA: \"") + m_header->Tipo->DisplayText()
                + QStringLiteral("\" a la Cuenta: ") + account,
            2, TfwRuleLook::Caution)) {
        // The account is posted at once, separately from the invoice, so cancelling the invoice
        // edit afterwards does not take this change back.
        m_accounts->Edit();
        m_accounts->RegimenIVA->setAsInteger(regime);
        m_accounts->Post();
    }
}

void TkvLDGInvoiceCardRules::checkYearDate()
{
    const QDate date = m_header->Fecha->AsDateTime().date();
    int year = m_header->Ejercicio->AsInteger();
    // A year found here serves for this check and is not written to the row; AssignNumber is what
    // stores it.
    if (year == 0) {
        TLDGBuscarEjercicio find(nullptr, &m_connection, m_header->Company());
        year = find.Execute(false, date);
    }
    m_years->CheckDate(year, date);
}

void TkvLDGInvoiceCardRules::validateDate()
{
    // The settled-period check also applies to dates set by code, while the check against the
    // accounting year is skipped during Filling.
    m_header->CheckSettledPeriod();
    if (!Filling && !m_header->Fecha->IsNull())
        checkYearDate();
}

void TkvLDGInvoiceCardRules::dateChanged()
{
    const QDate date = m_header->Fecha->AsDateTime().date();
    // The issue date follows while it is empty or still equal to the old date. With both on the
    // 10th, moving the date to the 12th moves both; an issue date on the 8th stays there.
    const bool following = m_header->FechaEmision->IsNull()
        || (m_previousDate.isValid() && m_header->FechaEmision->AsDateTime().date() == m_previousDate);
    if (following)
        m_header->FechaEmision->setValue(m_header->Fecha->Value());
    // Updated after the comparison above, which needs the date from before this change.
    m_previousDate = date;
}

void TkvLDGInvoiceCardRules::enterTaxId(const QString &text)
{
    const QString typed = text.trimmed().toUpper();
    // The normalized form is stored just when it is valid for its type and country. Otherwise the
    // trimmed, upper-case text is kept, so the confirmation in validateTaxId shows what the user
    // typed.
    if (!typed.isEmpty()
        && ValidateTaxIdOfType(m_header->TipoNIF->AsInteger(), m_header->Pais->AsString(), NormalizeTaxId(typed)))
        m_header->NIF->setAsString(NormalizeTaxId(typed));
    else
        m_header->NIF->setAsString(typed);
}

void TkvLDGInvoiceCardRules::validateTaxId()
{
    const QString nif = m_header->NIF->AsString();
    if (nif.trimmed().isEmpty())
        return;
    // An unrecognized number is not forbidden: the user can confirm it, and a refusal aborts the
    // change.
    if (!ValidateTaxIdOfType(m_header->TipoNIF->AsInteger(), m_header->Pais->AsString(), NormalizeTaxId(nif)))
        ConfirmFieldOrAbort(m_header->NIF, nif + QStringLiteral(" no reconocido\r\n¿Confirma que es correcto?"), 1);
}

void TkvLDGInvoiceCardRules::taxIdChanged()
{
    const QString account = m_header->Cuenta->AsString();
    const QString nif = m_header->NIF->AsString().trimmed();
    if (account.trimmed().isEmpty() || nif.isEmpty() || !m_accounts->SelectByPK(account))
        return;
    const QString own = m_accounts->NIF->AsString().trimmed();
    // An account card without a NIF is left alone; the question comes up just when it holds a
    // different one.
    if (own.isEmpty() || own == nif)
        return;
    if (AskYes(Ask,
            QStringLiteral("Este NIF no corresponde con el de la ficha contable. \r\n¿Desea actualizar la ficha "
                           "con este nuevo NIF?"))) {
        m_accounts->Edit();
        m_accounts->NIF->setAsString(nif);
        m_accounts->Post();
    }
}

// ---- row events

void TkvLDGInvoiceCardRules::hookEvents()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_header->DataSet();
    ds->setEvent(E::BeforeEdit, [this](dataset::DataSet &) { beforeEdit(); });
    // Loads the stored date, so that the first change of date in this edit can tell whether the
    // issue date was following it.
    ds->setEvent(E::AfterEdit, [this](dataset::DataSet &) { m_previousDate = m_header->Fecha->AsDateTime().date(); });
    // A card opened from an entry line belongs to that line, so the user cannot start another
    // invoice there; code can, with Filling set.
    ds->setEvent(E::BeforeInsert, [this](dataset::DataSet &) {
        if (FromEntryLine() && !Filling)
            RaiseStop(QStringLiteral("No es posible realizar esta acción desde la Entrada de Asientos"));
    });
    // A new row has no previous date, so the issue date follows at first just because it is empty.
    ds->setEvent(E::AfterInsert, [this](dataset::DataSet &) { m_previousDate = QDate(); });
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) { beforePost(); });
    ds->setEvent(E::BeforeDelete, [this](dataset::DataSet &) { beforeDelete(); });
    // Shared by the events after which the current row or its SII state may be different, so locks
    // from an earlier row do not linger.
    const auto lock = [this](dataset::DataSet &) { ApplyLockedFields(); };
    ds->setEvent(E::AfterScroll, lock);
    ds->setEvent(E::AfterPost, lock);
    ds->setEvent(E::AfterCancel, lock);
    ds->setEvent(E::AfterOpen, lock);
}

void TkvLDGInvoiceCardRules::beforeEdit()
{
    // Typing in the number field also puts the row in edit, but to go elsewhere: goToNumberNow
    // cancels that edit. Asking for confirmation at that point would get in the way of a plain
    // search.
    if (Cloning || (NumberFieldFocused && NumberFieldFocused()))
        return;
    TdcLDGFacturasCab &h = *m_header;
    if (h.IsKnownToSII()) {
        const int state = h.SII_Estado->AsInteger();
        if (state == 2)
            RaiseStop(QStringLiteral("Registro pendiente de Anular en el sistema SII."));
        if (state == 3 && h.SII_Anulado->AsInteger() == 1)
            RaiseStop(QStringLiteral("Registro Anulado en el sistema SII."));
        // A registered invoice can be changed with the user's consent; beforePost then puts it
        // back to state 1.
        if (state == 3
            && !AskYes(Ask,
                QStringLiteral("Esta factura esta registrada en el Sistema de SII. ¿Confirma la Modificación?"), 2,
                TfwRuleLook::Caution))
            Abort();
    }
    const int entry = h.Asiento->AsInteger();
    // On its own, the card asks before changing an invoice that belongs to an entry. Opened from
    // the entry line there is no question, but EstadoAsiento 1 stops the edit.
    if (!FromEntryLine() && entry != 0) {
        if (!AskYes(Ask,
                QStringLiteral("Esta factura esta vinculada al asiento: ") + h.Ejercicio->AsString()
                    + QStringLiteral("/") + QString::number(entry)
                    + QStringLiteral("\r\n¿Esta seguro de que quiere continuar con los cambios?"),
                2))
            Abort();
    } else if (FromEntryLine() && m_entry->EstadoAsiento == 1) {
        RaiseStop(QStringLiteral("No es posible realizar esta acción si el asiento esta en el Diario. Para poder "
                                 "realizar cambios debera pasar el asiento al Borrador"));
    }
    // These test the date as stored, before any change, so an invoice in a closed period cannot be
    // moved out of it. A new date typed later goes through validateDate.
    h.CheckSettledPeriod();
    if (h.Ejercicio->AsInteger() != 0)
        m_years->CheckDate(h.Ejercicio->AsInteger(), h.Fecha->AsDateTime().date());
}

void TkvLDGInvoiceCardRules::beforePost()
{
    TdcLDGFacturasCab &h = *m_header;
    if (h.IsKnownToSII()) {
        const int state = h.SII_Estado->AsInteger();
        // Checked again here because beforeEdit lets cloning and the number field through without
        // looking at the SII state.
        if (h.SII_Anulado->AsInteger() == 1 || state == 2)
            RaiseStop(QStringLiteral("Registro Anulado en el sistema SII"));
        // A corrected registered invoice is sent again.
        if (state == 3)
            h.SII_Estado->setAsInteger(1);
    }
    // From an entry line, the required fields and the automatic number below do not apply;
    // ClosingChecks compares the invoice with the entry instead.
    if (FromEntryLine())
        return;
    for (TfwStringField *f : {h.Documento, h.Nombre})
        if (f->AsString().trimmed().isEmpty())
            RaiseFieldError(f, QStringLiteral("No puede quedarse sin rellenar."), h.Numero);
    // Numbering comes after the required fields, so a post refused for a blank document or name
    // does not draw a number.
    if (h.State() == dataset::DataSetState::Insert && h.Numero->AsInteger() == 0)
        AssignNumber();
}

void TkvLDGInvoiceCardRules::beforeDelete()
{
    TdcLDGFacturasCab &h = *m_header;
    h.CheckNotKnownToSII();
    const int entry = h.Asiento->AsInteger();
    // The entry is looked up because a number alone does not block the deletion: if no such entry
    // exists any more, the checks go on.
    if (entry != 0) {
        // Created on the first deletion that needs it and reused afterwards.
        if (!m_entries)
            m_entries
                = TfwDataComponent::Create<TdcLDGAsientosCab>(this, QString(), &m_connection, m_header->Context());
        if (m_entries->SelectByPK(QVariantList {h.Ejercicio->AsInteger(), entry}))
            RaiseStop(QStringLiteral("No es posible borrar este registro porque esta vinculado con el asiento ")
                + QString::number(entry));
    }
    if (h.Ejercicio->AsInteger() != 0)
        m_years->CheckDate(h.Ejercicio->AsInteger(), h.Fecha->AsDateTime().date());
    h.CheckSettledPeriod();
    // Reached when the entry was not found or the invoice has no entry number yet; a card opened
    // from an entry line still refuses.
    if (FromEntryLine())
        RaiseStop(QStringLiteral("No es posible borrar una factura vinculada a un asiento. Si desea borrarlo elimine "
                                 "la línea del asiento."));
}

// ---- locked fields, resend, closing checks

QStringList TkvLDGInvoiceCardRules::LockedFields() const
{
    QStringList fields {QStringLiteral("Documento"), QStringLiteral("HastaDocumento"), QStringLiteral("FechaEmision")};
    // An issued invoice locks its date, a received one locks the account and tax identity of the
    // other party. The document and issue date are locked in both.
    if (m_issued)
        fields << QStringLiteral("Fecha");
    else
        fields << QStringLiteral("Cuenta") << QStringLiteral("NIF") << QStringLiteral("Pais")
               << QStringLiteral("TipoNIF");
    return fields;
}

void TkvLDGInvoiceCardRules::ApplyLockedFields()
{
    dataset::DataSet *ds = m_header->DataSet();
    // A closed or empty dataset counts as unlocked. Both outcomes are written to the fields below,
    // because a restriction set for the previous row would otherwise remain.
    const bool locked = ds->Active() && !ds->IsEmpty() && m_header->IsKnownToSII();
    // Locked for the user only: the component still trims and fills them.
    for (const QString &name : LockedFields())
        if (TfwFieldAnnex *annex = FieldAnnexOf(ds->FindField(name)))
            annex->EditRestriction = locked ? TfwEditRestriction::Never : TfwEditRestriction::Always;
}

void TkvLDGInvoiceCardRules::ResendToSII()
{
    if (!m_header->Active() || m_header->IsEmpty())
        return;
    if (!AskYes(Ask,
            QStringLiteral("¿Confirma el cambio de Estado (SII) a \"Pendiente de Modificar al SII\" para que "
                           "se vuelva an enviar en la próxima remesa?"),
            1))
        return;
    // Edit and Post go through beforeEdit and beforePost, so their stops and questions still
    // apply. If the edit is refused there, the state is not changed.
    m_header->Edit();
    m_header->SII_Estado->setAsInteger(1);
    m_header->Post();
}

TInvoiceCardSums TkvLDGInvoiceCardRules::ReadSums()
{
    // The sums come from the database, so lines or bills still being typed and not yet posted are
    // not included. Without a current invoice they stay at their defaults.
    TInvoiceCardSums sums;
    if (!m_header->Active() || m_header->IsEmpty())
        return sums;
    const sql::SqlParams key {{QStringLiteral("EMPRESA"), m_header->Company()},
        {QStringLiteral("EJERCICIO"), m_header->Ejercicio->AsInteger()}, {QStringLiteral("LIBRO"), Book()},
        {QStringLiteral("NUMERO"), m_header->Numero->AsInteger()}};
    const QString where = QStringLiteral(
        " WHERE Empresa = :EMPRESA AND Ejercicio = :EJERCICIO AND Libro = :LIBRO AND Numero = :NUMERO");
    auto &db = m_connection.ADOConnection();
    // COALESCE turns the null sum of an invoice without lines into 0.
    const QVariantList lines = firstRow(db,
        QStringLiteral("SELECT COALESCE(SUM(Base), 0), COALESCE(SUM(CuotaIVA + CuotaRE), "
                       "0), COALESCE(SUM(CuotaDeducible), 0) FROM LDGFacturasIVA")
            + where,
        key);
    sums.Base = currencyOf(lines.value(0));
    sums.Quota = currencyOf(lines.value(1));
    sums.Deductible = currencyOf(lines.value(2));
    const QVariantList cash = firstRow(db,
        QStringLiteral("SELECT COALESCE(SUM(Base), 0), COALESCE(SUM(IVA), 0) FROM LDGFacturasIVACaja") + where, key);
    sums.CashBase = currencyOf(cash.value(0));
    sums.CashVAT = currencyOf(cash.value(1));
    // Bills are found by the invoice's accounting year and number, the same values FillNewBill
    // writes into them, with Cartera 0 for issued and 1 for received.
    const sql::SqlParams billKey {{QStringLiteral("EMPRESA"), m_header->Company()},
        {QStringLiteral("CARTERA"), m_issued ? 0 : 1}, {QStringLiteral("EJERCICIO"), m_header->Ejercicio->AsInteger()},
        {QStringLiteral("NUMERO"), m_header->Numero->AsInteger()},
        {QStringLiteral("DOCUMENTO"), m_header->Documento->AsString().trimmed()}};
    const QVariantList bills = firstRow(db,
        QStringLiteral("SELECT COALESCE(SUM(ImportePdte), 0), COUNT(CASE WHEN LTRIM(RTRIM(COALESCE(Documento, "
                       "''))) <> :DOCUMENTO THEN 1 END) FROM Efectos WHERE Empresa = :EMPRESA AND Cartera = "
                       ":CARTERA AND FraContableEjercicio = :EJERCICIO AND FraContableNumero = :NUMERO"),
        billKey);
    sums.Bills = currencyOf(bills.value(0));
    // The query counts bills whose trimmed document differs from the invoice's, with null taken as
    // blank. An invoice without bills gives 0 and therefore counts as matching.
    sums.BillDocumentsMatch = bills.value(1).toInt() == 0;
    return sums;
}

QString TkvLDGInvoiceCardRules::ClosingChecks()
{
    if (!m_header->Active() || m_header->IsEmpty())
        return QString();
    TdcLDGFacturasCab &h = *m_header;
    const TInvoiceCardSums s = ReadSums();
    const int kind = h.Tipo->AsInteger();
    const Currency invoice = h.ImporteFactura->AsCurrency();
    const Currency total = InvoiceCardTotal(s, h.Suplidos->AsCurrency(), h.FinanciacionImporte->AsCurrency(),
        h.OtrosImpuestos->AsCurrency(), h.IRPFImporte->AsCurrency(), h.PPagoImporte->AsCurrency());
    const bool cashBasis = kind == 7;
    QString text;
    const auto add = [&text](const QString &line) { text += line + QStringLiteral("\r\n"); };
    const auto amount = [](Currency value) { return FormatCurr(kAmountFormat, value); };
    // Kinds 2, 4, 5, 6 and 9 are left out, and so is an invoice amount of zero. For 120.00 against
    // lines of 100.00 plus 21.00 the difference shown is -1.00.
    if (!(kind == 2 || kind == 4 || kind == 5 || kind == 6 || kind == 9) && invoice.raw() != 0 && invoice != total)
        add(QStringLiteral("- El Total de la Factura no Cuadra con los Importes Introducidos (Diferencia: ")
            + amount(invoice - total) + QStringLiteral(")"));
    // Cash lines may add up to less than the quota, as with a partly collected invoice, but not to
    // more. The next check does the same for the bases.
    if (cashBasis && s.CashVAT.raw() != 0 && s.CashVAT > s.Quota)
        add(QStringLiteral("- El Total de las Cuotas del IVA es Inferior al Total del IVA Caja (Diferencia: ")
            + amount(s.Quota - s.CashVAT) + QStringLiteral(")"));
    if (cashBasis && s.CashBase.raw() != 0 && s.CashBase > s.Base)
        add(QStringLiteral("- El Total de la Factura es Inferior al Total de los Importes IVA Caja (Diferencia: ")
            + amount(s.Base - s.CashBase) + QStringLiteral(")"));
    if (!cashBasis && s.CashVAT.raw() != 0)
        add(QStringLiteral("- Solo las facturas en Regimen Criterio IVA de Caja pueden registrar movimientos en "
                           "\"Cobros/Pagos IVA Caja\""));
    if (m_issued && s.Deductible.raw() != 0)
        add(QStringLiteral("- Las Facturas Emitidas no pueden Tener Cuota Deducible"));
    if (!m_issued && kind == 1 && s.Deductible.raw() != 0)
        add(QStringLiteral("- Las Facturas de Tipo \"No Deducible\" la cuota Cuota Deducible debe ser zero."));
    // Bills are compulsory for a cash-basis invoice: 121.00 without any bill is reported. For one
    // created from an entry, the next check accepts having no bills and reports just a sum that
    // differs.
    if (cashBasis && invoice != s.Bills)
        add(QStringLiteral("- En las Facturas con Regimen Criterio de IVA de Caja es Necesario que el Total de la "
                           "Factura sea igual el Total en Cartera "));
    if (m_createdFromEntry && s.Bills.raw() != 0 && s.Bills != invoice)
        add(QStringLiteral("- El Total de la Factura no coincide con el Total en la Cartera (Diferencia: ")
            + amount(invoice - s.Bills) + QStringLiteral(")"));
    if (m_createdFromEntry && !s.BillDocumentsMatch)
        add(QStringLiteral("- El Número de Documento de la Factura no coincide con el de la Cartera "));
    const TCompanySettings companySettings = CompanySettings(*m_header);
    const TkvRegistroEmpresa &company = *companySettings;
    // Invoices dated before the configured SII start do not need the description. With no valid
    // start date, the requirement applies whatever the date.
    if (company.SII_Activo && h.DescripcionOperacion->AsString().trimmed().isEmpty()
        && (!company.SII_FechaInicio.isValid() || h.Fecha->AsDateTime().date() >= company.SII_FechaInicio))
        add(QStringLiteral("- Debe rellenar el campo \"") + h.DescripcionOperacion->DisplayLabel()
            + QStringLiteral("\""));
    if (FromEntryLine())
        text += CheckAgainstEntry();
    return text;
}

bool TkvLDGInvoiceCardRules::ConfirmClosing(const QString &caption)
{
    const QString lines = ClosingChecks();
    // With nothing to report the card closes without a question. Otherwise the findings are
    // warnings, and the user may still confirm.
    if (lines.isEmpty())
        return true;
    return AskYes(Ask, lines + QStringLiteral("\r\n\r\n¿Confirma Registro Factura?"), 2, TfwRuleLook::Caution, caption);
}

QString TkvLDGInvoiceCardRules::CheckAgainstEntry()
{
    if (!m_entry || !m_header->Active() || m_header->IsEmpty())
        return QString();
    TdcLDGFacturasCab &h = *m_header;
    const TCompanySettings companySettings = CompanySettings(*m_header);
    const TkvRegistroEmpresa &company = *companySettings;
    // The facts are collected as plain values, so CheckInvoiceAgainstEntry gets the invoice, its
    // entry line and the company settings together.
    TInvoiceEntryFacts f;
    f.Issued = m_issued;
    f.Ejercicio = h.Ejercicio->AsInteger();
    f.Fecha = h.Fecha->AsDateTime().date();
    f.FechaEmision = h.FechaEmision->AsDateTime().date();
    f.FechaCreado = h.FechaCreado->AsDateTime().date();
    f.SIIEstado = h.SII_Estado->AsInteger();
    f.Cuenta = h.Cuenta->AsString();
    f.Documento = h.Documento->AsString();
    f.HastaDocumento = h.HastaDocumento->AsString();
    f.Nombre = h.Nombre->AsString();
    f.NIF = h.NIF->AsString();
    f.TipoNIF = h.TipoNIF->AsInteger();
    f.Tipo = h.Tipo->AsInteger();
    f.IRPFImporte = h.IRPFImporte->AsCurrency();
    f.ImporteFactura = h.ImporteFactura->AsCurrency();
    f.EntryYear = m_entry->Ejercicio;
    f.EntryDate = m_entry->Fecha;
    f.EntryAccount = m_entry->Cuenta;
    f.EntryDocument = m_entry->Documento;
    f.EntryAmount = m_entry->Importe;
    f.SIIActive = company.SII_Activo;
    f.SIIDays = company.SII_DiasPlazoEnvioFacturas;
    f.IsSubaccount = IsSubaccountCode(f.Cuenta.trimmed());
    // The same opposite-book groups as in validateAccount, checked again because that hook is
    // skipped while Filling and lets the user confirm such an account.
    f.OtherSideAccount = AccountInGroups(
        f.Cuenta.trimmed(), m_issued ? company.ContableGruposProveedores : company.ContableGruposClientes);
    // An account that is not found leaves AccountIrpfKind at its default.
    if (m_accounts->SelectByPK(f.Cuenta.trimmed()))
        f.AccountIrpfKind = m_accounts->LibreEntero1->AsInteger();
    const QString country = h.Pais->AsString().trimmed();
    f.CountryBlank = country.isEmpty();
    // Holds for a blank country, which is also flagged in CountryBlank so the two cases can be
    // told apart.
    f.CountryFiscalCode = QStringLiteral("ES");
    auto &db = m_connection.ADOConnection();
    if (!country.isEmpty()) {
        const QString fiscal = db.scalar(QStringLiteral("SELECT CodigoFiscal FROM Paises WHERE Codigo = :CODIGO"),
                                     {{QStringLiteral("CODIGO"), country}})
                                   .toString()
                                   .trimmed()
                                   .toUpper();
        // A country without a fiscal code, or missing from the table, falls back to its own code:
        // "fr" becomes "FR".
        f.CountryFiscalCode = fiscal.isEmpty() ? country.toUpper() : fiscal;
    }
    // Looks for another invoice with the same document and account in this year and book, leaving
    // out the current number. MIN over no rows is null, which toInt reads as 0, meaning no
    // duplicate; with several, the lowest number is given.
    if (!f.Documento.trimmed().isEmpty())
        f.DuplicateNumber
            = db.scalar(QStringLiteral("SELECT MIN(Numero) FROM LDGFacturasCab WHERE Empresa = :EMPRESA "
                                       "AND Ejercicio = :EJERCICIO AND Libro = :LIBRO AND Documento = "
                                       ":DOCUMENTO AND Cuenta = :CUENTA AND Numero <> :NUMERO"),
                    {{QStringLiteral("EMPRESA"), m_header->Company()}, {QStringLiteral("EJERCICIO"), f.Ejercicio},
                        {QStringLiteral("LIBRO"), Book()}, {QStringLiteral("DOCUMENTO"), f.Documento.trimmed()},
                        {QStringLiteral("CUENTA"), f.Cuenta}, {QStringLiteral("NUMERO"), h.Numero->AsInteger()}})
                  .toInt();
    // Taken through today(), so the checks follow the Today callback when one is set.
    f.Today = today();
    return CheckInvoiceAgainstEntry(f);
}

} // namespace talvo
