/*
 * Ties the customer component's field and data-set events to the card's rules, from the first code
 * to the saved row. A new record gets its defaults and an automatic code; storing that code fires
 * CodeChanged, which derives the account or jumps to an existing customer. A save passes
 * CheckBeforePost, writes the ledger account with the row and then settles the counter, while a
 * cancel gives the number back. Attach must run before any of this happens. Helpers such as the
 * auxiliary component and the duplicate search are created on first use and kept, and m_moving
 * silences CodeChanged while the card itself changes rows.
 */
#include "customers/CustomerCard.h"

#include <QScopedValueRollback>

#include "accounting/kvLDGAsiento.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/PartyCard.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "sales/kvVentasBuscar.h"

namespace talvo::customers {

namespace {

const QString kCustomerExists
    = QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE Empresa = :PARAM_EMPRESA AND Codigo = :PARAM_CODIGO");

} // namespace

// ---- automatic code

TCustomerCodeCounter::TCustomerCodeCounter(QObject *owner, TfwConnection *connection, int company)
    : TMasterCodeCounter(
        owner, connection, company, QStringLiteral("Clientes"), CustomersCounterCode, [] { return CustomerToday(); })
{
}

// Prospects live below zero, away from the counter's numbers. GiveBack comes first so that a
// number taken earlier for an ordinary customer does not stay pending. With a lowest code of -4
// the result is -5; with a lowest code of 12, or no customers at all, it is -1.
int TCustomerCodeCounter::Take(bool prospect)
{
    if (!prospect)
        return TMasterCodeCounter::Take();
    GiveBack();
    const QVariant lowest = connection()->ADOConnection().scalar(
        QStringLiteral("SELECT MIN(Codigo) FROM Clientes WHERE Empresa = :PARAM_EMPRESA"),
        {{QStringLiteral("PARAM_EMPRESA"), company()}});
    // MIN over no rows yields NULL, which must not be read as a code.
    const bool negative = lowest.isValid() && !lowest.isNull() && lowest.toInt() < 0;
    return negative ? lowest.toInt() - 1 : -1;
}

// ---- ledger account

TAsientoCuenta CustomerLedgerAccount(const TdcClientes &c)
{
    // The two names stand in for each other, so the ledger gets a title whenever either is filled:
    // with Nombre "Bar Sol" and a blank NombreFiscal, both Titulo and NombreComercial become "Bar
    // Sol".
    const auto text = [](const TfwStringField *f) { return f->AsString(); };
    const auto filled
        = [](const QString &value, const QString &otherwise) { return value.trimmed().isEmpty() ? otherwise : value; };
    TAsientoCuenta item;
    item.SetCuenta(text(c.CuentaContable));
    item.GestionFicha = 1;
    item.GestionCodigo = c.Codigo->AsInteger();
    item.Titulo = filled(text(c.NombreFiscal), text(c.Nombre));
    item.NombreComercial = filled(text(c.Nombre), text(c.NombreFiscal));
    item.Responsable = text(c.Responsable);
    item.DirFiscal1 = text(c.DirFiscal1);
    item.DirFiscal2 = text(c.DirFiscal2);
    item.DireccionPostal = text(c.DireccionPostal);
    item.Poblacion = text(c.Poblacion);
    item.CPostal = text(c.CPostal);
    item.Estado = text(c.Estado);
    item.Pais = text(c.Pais);
    item.Telefono1 = text(c.Telefono1);
    item.Telefono2 = text(c.Telefono2);
    item.Telefono3 = text(c.Telefono3);
    item.Fax = text(c.Fax);
    item.NIF = text(c.NIF);
    item.EMail1 = text(c.EMail1);
    item.TipoIRPF = text(c.TipoIRPF);
    item.FormaPago = text(c.FormaPago);
    item.DiaPago1 = c.DiaPago1->AsInteger();
    item.DiaPago2 = c.DiaPago2->AsInteger();
    item.DiaPago3 = c.DiaPago3->AsInteger();
    item.TipoNIF = c.TipoNIF->AsInteger();
    return item;
}

TCustomerAccountSync LedgerAccountSync(QObject *owner, TfwConnection *connection, int company)
{
    // A std::function may be copied, so the pointer sits in a shared cell: every copy finds the
    // synchroniser the first call made. The cell does not delete the object, which is created with
    // the owner, so the function must not be called once owner or connection is gone.
    auto synchroniser = std::make_shared<TLDGSincronizacionGestionConCuentas *>(nullptr);
    return [owner, connection, company, synchroniser](const TAsientoCuenta &item) {
        if (!*synchroniser)
            *synchroniser = new TLDGSincronizacionGestionConCuentas(owner, connection, company);
        (*synchroniser)->Cuenta = item;
        (*synchroniser)->Execute();
    };
}

// ---- the card

TCustomerCard::TCustomerCard(QObject *owner, TdcClientes *customers, const TCustomerCardContext &context)
    : QObject(owner)
    , m_customers(customers)
    , m_context(context)
    , m_steps(std::make_unique<TPartyCardSteps<TdcClientes>>(
          this, customers, context.company, QStringLiteral("ClientesModelo"), ModelCopyExcludedFields()))
{
    // Set here so that the window or a test can replace it afterwards; an emptied one switches the
    // ledger step off.
    AccountSync = LedgerAccountSync(this, customers->Connection(), context.company);
}

TCustomerCard::~TCustomerCard() = default;

// A second component lets salesmanMaySee read another customer without moving the card's own row.
TdcClientes *TCustomerCard::GetAuxClientes()
{
    if (!m_aux)
        m_aux = m_customers->CreateCompanion<TdcClientes>(this, QStringLiteral("ClientesAux"));
    return m_aux;
}

// Also the place where m_counter comes into being; AssignAutomaticCode calls it for that effect
// and ignores the result.
TdcContadores *TCustomerCard::GetContadores()
{
    if (!m_counter)
        m_counter = new TCustomerCodeCounter(this, m_customers->Connection(), m_context.company);
    return m_counter->Counters();
}

void TCustomerCard::Attach()
{
    GetContadores();
    hookFields();
    hookEvents();
}

TCardState TCustomerCard::state() const
{
    return m_steps->State();
}

bool TCustomerCard::codeExists(int code)
{
    return m_customers->Connection()
               ->ADOConnection()
               .scalar(kCustomerExists,
                   {{QStringLiteral("PARAM_EMPRESA"), m_context.company}, {QStringLiteral("PARAM_CODIGO"), code}})
               .toInt()
        > 0;
}

void TCustomerCard::Apply(const TfwRuleNotes &notes)
{
    ApplyCardNotes(*m_customers->DataSet(), notes, m_context.ask);
}

void TCustomerCard::storeText(dataset::Field &field, const TCardTextRule &rule)
{
    StoreCardText(*m_customers->DataSet(), field, rule, m_context.ask);
}

void TCustomerCard::hookFields()
{
    TdcClientes *c = m_customers;
    c->Codigo->OnChange = [this](dataset::Field &) { CodeChanged(); };
    HookPartyTextRules(*c->DataSet(),
        {c->Codigo, c->CuentaContable, c->NIF, c->TipoNIF, c->Pais, c->EMail1, c->EMail2, c->TTelefono3},
        m_context.accounts, m_context.ask);
    // A blank number is not searched. The customer's own code goes along with the number.
    c->NIF->OnValidate = [this](dataset::Field &f) {
        const QString nif = f.AsString();
        if (nif.trimmed().isEmpty())
            return;
        if (!m_duplicates)
            m_duplicates = new TkvBuscarNIFDuplicado(this, m_customers->Connection(), m_context.company);
        // The input stays whatever the answer.
        m_duplicates->Execute(nif, m_customers->Codigo->AsInteger(), m_context.ask);
    };
    c->CPostal->OnValidate = [this](dataset::Field &) { PostalCodeValidate(); };
    for (TfwStringField *ean : {c->EDI_Pide, c->EDI_Recibe, c->EDI_Factura})
        ean->OnSetText
            = [this](dataset::Field &f, const QString &text) { storeText(f, EANCodeTextRule(f.FieldName(), text)); };
    // Only a blank or "0" raises the choice; another text is stored as typed. Choosing option 1
    // clears the field, while option 0 or a cancelled choice (-1) stores "0". Without a
    // ChooseOption callback the question goes through the card's ask.
    c->RecargoEnergetico->OnSetText = [this](dataset::Field &f, const QString &text) {
        int chosen = -1;
        if (EnergySurchargeAsks(text)) {
            if (ChooseOption) {
                chosen = ChooseOption(f.DisplayLabel(), EnergySurchargeOptions());
            } else {
                TfwRuleNotes question;
                question.Ask(f.DisplayLabel(), EnergySurchargeOptions()).Default(0).Shown(TfwRuleLook::Caution);
                chosen = AskNote(m_context.ask, question.Notes().first());
            }
        }
        const QVariant value = EnergySurchargeValue(text, chosen);
        if (value.isNull())
            f.Clear();
        else
            f.setAsString(value.toString());
    };
}

// Unlike the field rules, these follow the row's life: defaults on a new record, checks before the
// post, counter settled after it or released on cancel. The ledger write is handed to the steps
// object instead of AfterPost, because it has to share the row's transaction.
void TCustomerCard::hookEvents()
{
    using E = dataset::DataSetEvent;
    dataset::DataSet *ds = m_customers->DataSet();
    ds->setEvent(E::OnNewRecord, [this](dataset::DataSet &) { InitNewCustomer(); });
    ds->setEvent(E::BeforePost, [this](dataset::DataSet &) { CheckBeforePost(); });
    ds->setEvent(E::AfterPost, [this](dataset::DataSet &) { AfterPostCustomer(); });
    ds->setEvent(E::AfterCancel, [this](dataset::DataSet &) { ReleaseCounterNumber(); });
    m_steps->WriteWithRow([this] { WriteLedgerAccount(); });
}

void TCustomerCard::InitNewCustomer()
{
    m_customers->FormaPago->setAsString(m_context.formaPagoContado);
    if (!m_context.userSalesman.isEmpty())
        m_customers->Vendedor->setAsString(m_context.userSalesman);
    // Comes last, as storing the code fires CodeChanged and its derived values.
    AssignAutomaticCode();
}

void TCustomerCard::AssignAutomaticCode()
{
    // Offered only while a new customer is on the card.
    if (state() != TCardState::Inserting)
        return;
    TfwHourglass hourglass;
    GetContadores();
    const int code = m_counter->Take(m_customers->ProspectMode());
    m_customers->Codigo->setAsInteger(code);
}

void TCustomerCard::ReleaseCounterNumber()
{
    if (m_counter)
        m_counter->GiveBack();
}

// A code that cannot be found counts as visible, which leaves reporting it to the selection that
// follows. Unrestricted users cost no query.
bool TCustomerCard::salesmanMaySee(int code)
{
    if (!m_context.salesmanRestricted)
        return true;
    TdcClientes *aux = GetAuxClientes();
    return !aux->SelectByPKInCompany(m_context.company, code)
        || SalesmanMaySee(true, m_context.userSalesman, aux->Vendedor->AsString());
}

void TCustomerCard::CodeChanged()
{
    // Cancelling, clearing or selecting below changes Codigo again; without this exit the handler
    // would re-enter itself.
    if (m_moving)
        return;
    const TCardState now = state();
    if (now == TCardState::Browsing)
        return;
    const int code = m_customers->Codigo->AsInteger();
    const TCodeChangeStep step = CodeChangeStep(now, codeExists(code), code);
    switch (step) {
    case TCodeChangeStep::Nothing:
        return;
    case TCodeChangeStep::DeriveAccount:
        // A new code bills the customer to itself until someone picks another payer;
        // CheckBeforePost compares these two fields.
        m_customers->DeriveAccountFromCode();
        m_customers->FacturarA->setAsInteger(code);
        return;
    case TCodeChangeStep::NotFound:
        m_steps->UnknownCode(code, m_moving, OnUnknownCode, m_context.ask);
        return;
    case TCodeChangeStep::JumpToExisting: {
        const QScopedValueRollback<bool> moving(m_moving, true);
        // The card stays where it was when the user may not see that customer.
        if (now == TCardState::Editing)
            m_customers->Cancel();
        // An edit has been cancelled by now, so its typed code is gone before a refusal. A new
        // customer loses only the code, and the rest of what was typed stays on the card.
        if (!salesmanMaySee(code)) {
            if (now == TCardState::Inserting)
                m_customers->Codigo->Clear();
            RaiseStop(SalesmanRefusalText());
        }
        // Cancelled only once access is granted. AfterCancel then gives the automatic number back,
        // as the new customer is abandoned for the existing one.
        if (now == TCardState::Inserting)
            m_customers->Cancel();
        m_customers->SelectByPKInCompanyOrRaise(m_context.company, code);
        return;
    }
    }
}

// Copies the row into plain values so the rule can be checked without a component. FacturarA
// travels as a variant to keep null apart from 0, and a credit limit counts only when it is
// neither null nor zero.
void TCustomerCard::CheckBeforePost()
{
    TdcClientes *c = m_customers;
    TCustomerPostValues values;
    values.nombre = c->Nombre->AsString();
    values.formaPago = c->FormaPago->AsString();
    values.creditLimit = !c->LimiteCredito->IsNull() && c->LimiteCredito->AsCurrency() != Currency();
    values.codigo = c->Codigo->AsInteger();
    values.facturarA = c->FacturarA->Value();
    values.tipoNIF = c->TipoNIF->AsInteger();
    values.nif = c->NIF->AsString();
    values.tipoNIFLabel = c->TipoNIF->DisplayLabel();
    // The qualification is needed: the member of the same name hides the free function.
    Apply(customers::CheckBeforePost(values));
}

void TCustomerCard::WriteLedgerAccount()
{
    TfwHourglass hourglass;
    if (!m_customers->CuentaContable->AsString().trimmed().isEmpty() && AccountSync)
        AccountSync(CustomerLedgerAccount(*m_customers));
}

void TCustomerCard::AfterPostCustomer()
{
    TfwHourglass hourglass;
    // Passes the code actually saved, which the user may have typed over the one offered.
    if (m_counter)
        m_counter->Settle(m_customers->Codigo->AsInteger());
}

bool TCustomerCard::CopyFromModel(int modelCode)
{
    return m_steps->CopyFromModel(modelCode);
}

// The steps object does the check; the search opens only when it returns true and the window has
// set the callback.
void TCustomerCard::PostalCodeValidate()
{
    if (m_steps->PostalCodeValidate() && OnPostalCodeSearch)
        OnPostalCodeSearch();
}

void TCustomerCard::ApplyPostalCode(
    const QString &code, const QString &town, const QString &province, const QString &country)
{
    m_steps->ApplyPostalCode(code, town, province, country);
}

} // namespace talvo::customers
