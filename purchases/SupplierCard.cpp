/*
 * Holds the rules of a supplier card as free functions and as TSupplierCard, which runs them from
 * the component's events. Attach hooks them: a new record takes a code from the counter, a change
 * of code goes through CodeChanged, and a post runs the checks, the ledger write and then the
 * settling of the counter number, while a cancel gives that number back. m_moving keeps
 * CodeChanged quiet while the card itself moves to another record. Steps shared with other party
 * cards are delegated to m_steps, and what needs a window goes through callbacks.
 */
#include "purchases/SupplierCard.h"

#include <QScopedValueRollback>
#include <QSqlQuery>

#include <memory>

#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/PartyCard.h"
#include "masterdata/dmProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"

namespace talvo::purchases {

namespace {

bool supplierBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

TAsientoCuenta SupplierLedgerAccount(const TdcProveedores &s)
{
    const auto text = [](const TfwStringField *f) { return f->AsString(); };
    // The two names stand in for each other: with only Nombre filled, both Titulo and
    // NombreComercial take it, so a supplier that leaves NombreFiscal blank, as
    // SupplierEqualNamesText advises, still gets a title.
    const auto filled
        = [](const QString &value, const QString &otherwise) { return supplierBlank(value) ? otherwise : value; };
    TAsientoCuenta item;
    item.SetCuenta(text(s.CuentaContable).trimmed());
    item.GestionFicha = 2;
    item.GestionCodigo = s.Codigo->AsInteger();
    item.Titulo = filled(text(s.NombreFiscal), text(s.Nombre));
    item.NombreComercial = filled(text(s.Nombre), text(s.NombreFiscal));
    item.Responsable = text(s.Responsable);
    item.DirFiscal1 = text(s.DirFiscal1);
    item.DirFiscal2 = text(s.DirFiscal2);
    item.DireccionPostal = text(s.DireccionPostal);
    item.Poblacion = text(s.Poblacion);
    item.CPostal = text(s.CPostal);
    item.Estado = text(s.Estado);
    item.Pais = text(s.Pais);
    item.Telefono1 = text(s.Telefono1);
    item.Telefono2 = text(s.Telefono2);
    item.Telefono3 = text(s.Telefono3);
    item.Fax = text(s.Fax);
    item.NIF = text(s.NIF);
    item.TipoNIF = s.TipoNIF->AsInteger();
    item.EMail1 = text(s.EMail1);
    item.RegimenIVA = s.RegimenIVA->AsInteger();
    item.TipoIRPF = text(s.TipoIRPF);
    item.FormaPago = text(s.FormaPago);
    item.DiaPago1 = s.DiaPago1->AsInteger();
    item.DiaPago2 = s.DiaPago2->AsInteger();
    item.DiaPago3 = s.DiaPago3->AsInteger();
    return item;
}

QString SupplierMissingTaxIdText(const QString &tipoNIFLabel)
{
    return QStringLiteral(
               "Debe rellenar el campo NIF.\r\n\r\nNOTA: Para compras al Contado donde no es necesario un NIF "
               "debe dejar en blanco el campo \"")
        + tipoNIFLabel + u'"';
}

QString SupplierEqualNamesText()
{
    return QStringLiteral("El Nombre Comercial y el Nombre Fiscal son Iguales. No es necesario rellenar el Nombre "
                          "Fiscal si es igual al Comercial.");
}

QString SupplierDuplicateTaxIdText()
{
    return QStringLiteral("Ya Existen otros Registros con este mismo número de NIF ¿Desea verlos?");
}

TfwRuleNotes SupplierCheckBeforePost(const TSupplierPostValues &v)
{
    TfwRuleNotes checks;
    // Equality is tested only when Nombre is filled, so two blank names give the unfilled note
    // alone and not the equal-names warning as well.
    if (supplierBlank(v.nombre))
        AskUnfilled(checks, QStringLiteral("Nombre"));
    else if (v.nombre.compare(v.nombreFiscal, Qt::CaseInsensitive) == 0)
        checks.Warn(SupplierEqualNamesText());
    if (supplierBlank(v.formaPago))
        AskUnfilled(checks, QStringLiteral("FormaPago"));
    // A tipoNIF of 0 lets a blank nif through, which is the cash-purchase case the refusal text
    // describes; with 1, a nif of spaces is refused.
    if (v.tipoNIF > 0 && supplierBlank(v.nif))
        checks.Refuse(SupplierMissingTaxIdText(v.tipoNIFLabel));
    return checks;
}

// The new supplier keeps its own code and the account that goes with it; copying the model's
// account would point both suppliers at the same one.
QString SupplierModelCopyExcludedFields()
{
    return QStringLiteral("Codigo;FechaAlta;Actualizado;Operador;CuentaContable");
}

QString SupplierLinkedFilesFolder(const QString &code)
{
    // "/" is Qt's separator on every platform.
    return QStringLiteral("Proveedores/") + code;
}

// ---- the card

TSupplierCard::TSupplierCard(QObject *owner, TdcProveedores *suppliers, const TSupplierCardContext &context)
    : QObject(owner)
    , m_suppliers(suppliers)
    , m_context(context)
    , m_steps(std::make_unique<TPartyCardSteps<TdcProveedores>>(
          this, suppliers, context.company, QStringLiteral("ProveedoresModelo"), SupplierModelCopyExcludedFields()))
{
    // The synchroniser is made on the first write and reused. The pointer sits behind a shared_ptr
    // because copying a std::function copies its captures, and the copies have to find the same
    // object. The card is passed as its owner.
    auto synchroniser = std::make_shared<TLDGSincronizacionGestionConCuentas *>(nullptr);
    TfwConnection *connection = suppliers->Connection();
    AccountSync = [this, connection, synchroniser](const TAsientoCuenta &item) {
        if (!*synchroniser)
            *synchroniser = new TLDGSincronizacionGestionConCuentas(this, connection, m_context.company);
        (*synchroniser)->Cuenta = item;
        (*synchroniser)->Execute();
    };
}

TSupplierCard::~TSupplierCard() = default;

QDate TSupplierCard::today() const
{
    return m_context.today ? m_context.today() : QDate::currentDate();
}

// Created on first need. ReleaseCounterNumber and AfterPostSupplier test m_counter instead of
// calling this, so they do not create a counter just to find no number taken.
TMasterCodeCounter *TSupplierCard::CodeCounter()
{
    if (!m_counter)
        m_counter = new TMasterCodeCounter(this, m_suppliers->Connection(), m_context.company,
            QStringLiteral("Proveedores"), SuppliersCounterCode, [this] { return today(); });
    return m_counter;
}

void TSupplierCard::Attach()
{
    hookFields();
    hookEvents();
}

TCardState TSupplierCard::state() const
{
    return m_steps->State();
}

void TSupplierCard::hookFields()
{
    TdcProveedores *s = m_suppliers;
    s->Codigo->OnChange = [this](dataset::Field &) { CodeChanged(); };
    HookPartyTextRules(*s->DataSet(),
        {s->Codigo, s->CuentaContable, s->NIF, s->TipoNIF, s->Pais, s->EMail1, s->EMail2, s->TTelefono3},
        m_context.accounts, m_context.ask);
    // A blank NIF is skipped, since SupplierCheckBeforePost allows it with tipoNIF 0 and those
    // suppliers would match each other.
    s->NIF->OnValidate = [this](dataset::Field &f) {
        const QString nif = f.AsString();
        if (supplierBlank(nif))
            return;
        const QList<int> others = SuppliersWithTaxId(nif);
        // The identifier stays whatever the answer.
        if (!others.isEmpty() && AskYes(m_context.ask, SupplierDuplicateTaxIdText(), 1, TfwRuleLook::Caution)
            && OnShowSuppliers)
            OnShowSuppliers(others);
    };
    s->CPostal->OnValidate = [this](dataset::Field &) { PostalCodeValidate(); };
}

void TSupplierCard::hookEvents()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_suppliers->DataSet();
    if (m_context.readOnly) {
        // Looking is allowed; every change ends before anything else runs.
        const auto refuse = [](dataset::DataSet &) { Abort(); };
        for (E event : {E::BeforeInsert, E::BeforeEdit, E::BeforeDelete})
            ds->setEvent(event, refuse);
    } else {
        // Runs before the delete because the folder is named after the row's code, which is still
        // readable here.
        ds->setEvent(E::BeforeDelete, [this](dataset::DataSet &) {
            RemoveLinkedFilesFolder(SupplierLinkedFilesFolder(m_suppliers->Codigo->AsString()));
        });
    }
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) { InitNewSupplier(); });
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) { CheckBeforePost(); });
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) { AfterPostSupplier(); });
    ds->setEvent(E::AfterCancel, [this](dataset::DataSet &) { ReleaseCounterNumber(); });
    // Not an AfterPost event: the ledger write has to share the row's transaction, so that a
    // failure there undoes the row too.
    m_steps->WriteWithRow([this] { WriteLedgerAccount(); });
}

void TSupplierCard::InitNewSupplier()
{
    AssignAutomaticCode();
    m_suppliers->FormaPago->setAsString(m_context.formaPagoContado);
}

void TSupplierCard::AssignAutomaticCode()
{
    // Offered only while a new supplier is on the card.
    if (state() != TCardState::Inserting)
        return;
    TfwHourglass hourglass;
    const int code = CodeCounter()->Take();
    // Setting the code fires CodeChanged, which runs before this call returns and can derive the
    // ledger account.
    m_suppliers->Codigo->setAsInteger(code);
}

void TSupplierCard::ReleaseCounterNumber()
{
    if (m_counter)
        m_counter->GiveBack();
}

void TSupplierCard::CodeChanged()
{
    // Set while the card itself cancels or selects a row; without the test those steps could start
    // another code change from inside this one.
    if (m_moving)
        return;
    const TCardState now = state();
    if (now == TCardState::Browsing)
        return;
    const int code = m_suppliers->Codigo->AsInteger();
    const TCodeChangeStep step = CodeChangeStep(now, CodeCounter()->CodeExists(code), code);
    switch (step) {
    case TCodeChangeStep::Nothing:
        return;
    case TCodeChangeStep::DeriveAccount:
        m_suppliers->AssignAccountFromCode();
        return;
    case TCodeChangeStep::NotFound:
        // A supplier's code is never changed in the card.
        m_steps->UnknownCode(code, m_moving, OnUnknownCode, m_context.ask);
        return;
    case TCodeChangeStep::JumpToExisting: {
        const QScopedValueRollback<bool> moving(m_moving, true);
        // Cancelling a new row gives its counter number back.
        m_suppliers->Cancel();
        m_suppliers->SelectByPKInCompanyOrRaise(m_context.company, code);
        return;
    }
    }
}

// Copies the row into plain values so that the rules need no data set; ApplyCardNotes then puts
// the notes to the user and ends the post at a refusal.
void TSupplierCard::CheckBeforePost()
{
    TdcProveedores *s = m_suppliers;
    TSupplierPostValues values;
    values.nombre = s->Nombre->AsString();
    values.nombreFiscal = s->NombreFiscal->AsString();
    values.formaPago = s->FormaPago->AsString();
    values.tipoNIF = s->TipoNIF->AsInteger();
    values.nif = s->NIF->AsString();
    values.tipoNIFLabel = s->TipoNIF->DisplayLabel();
    ApplyCardNotes(*s->DataSet(), SupplierCheckBeforePost(values), m_context.ask);
}

void TSupplierCard::WriteLedgerAccount()
{
    TfwHourglass hourglass;
    if (!supplierBlank(m_suppliers->CuentaContable->AsString()) && AccountSync)
        AccountSync(SupplierLedgerAccount(*m_suppliers));
}

void TSupplierCard::AfterPostSupplier()
{
    TfwHourglass hourglass;
    // The saved code can differ from the one Take gave, as the user may have typed another; Settle
    // gets it to decide whether the number is kept or given back.
    if (m_counter)
        m_counter->Settle(m_suppliers->Codigo->AsInteger());
}

bool TSupplierCard::CopyFromModel(int modelCode)
{
    return m_steps->CopyFromModel(modelCode);
}

void TSupplierCard::PostalCodeValidate()
{
    // A true result means the code alone does not settle the town, so the window is asked to open
    // its search.
    if (m_steps->PostalCodeValidate() && OnPostalCodeSearch)
        OnPostalCodeSearch();
}

void TSupplierCard::ApplyPostalCode(
    const QString &code, const QString &town, const QString &province, const QString &country)
{
    m_steps->ApplyPostalCode(code, town, province, country);
}

// The card's own code is left out so that a supplier does not match itself. NIF is compared by
// plain equality, so the argument has to be in the stored form.
QList<int> TSupplierCard::SuppliersWithTaxId(const QString &nif)
{
    QList<int> codes;
    QSqlQuery q = m_suppliers->Connection()->ADOConnection().exec(
        QStringLiteral("SELECT Codigo FROM Proveedores WHERE Empresa = :PARAM_EMPRESA AND NIF = :PARAM_NIF "
                       "AND Codigo <> :PARAM_CODIGO ORDER BY Codigo"),
        {{QStringLiteral("PARAM_EMPRESA"), m_context.company}, {QStringLiteral("PARAM_NIF"), nif},
            {QStringLiteral("PARAM_CODIGO"), m_suppliers->Codigo->AsInteger()}});
    while (q.next())
        codes << q.value(0).toInt();
    return codes;
}

QString TSupplierCard::MessageBarText() const
{
    // There is no current row to read while the data set is closed, so the bar stays empty.
    if (!m_suppliers->DataSet()->Active())
        return QString();
    return MasterMessageBarText(
        m_suppliers->Estatus->AsInteger(), m_suppliers->Bloqueado->AsInteger(), m_suppliers->MensajeAviso->AsString());
}

} // namespace talvo::purchases
