/*
 * Runs a rental quote while it is edited. The constructor creates the tables, guards accepted
 * quotes, attaches header, lines and services to the document base, and then installs the field
 * rules. A typed header value passes an OnValidate handler that can refuse it and often selects
 * the related record; the OnChange handler then copies data from that record into the header.
 * These copies set further fields and so fire further handlers, which makes the order of
 * assignments part of the logic. Two flags, m_copyingCustomer and m_normalising, tell the handlers
 * that a value was written by code and not typed.
 */
#include "rental/QuoteCard.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwUtilsDates.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/CounterNumbering.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/qmCentros.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/ContractLineRules.h"
#include "rental/dmALquilerDocumentos.h"
#include "sales/cCreditoDisponibleCliente.h"
#include "sales/kvVentasBuscar.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::rental {

using dataset::DataSetEvent;
using dataset::DataSetState;

// Shared by the message bar in refuseAccepted and the refusal note of acceptedNotes, so header,
// lines and services refuse with the same words.
const QString kAcceptedQuoteText = QStringLiteral("No es posible modificar/borrar una Presupuesto Aceptado.");

namespace {

// RegimenIVA of a tax-exempt document, and of one with equivalence surcharge.
constexpr int kExento = 2;

// Text made only of spaces counts as blank, so such a value is handled like an empty one in the
// rules below.
bool blankField(const dataset::Field *field)
{
    return field->AsString().trimmed().isEmpty();
}

// Which values of another data set's field are copied.
enum class TCopied { Always, NotNull, NotBlank };

// Copies a field of another data set by name (a field it lacks counts as
// null).
void copyNamed(dataset::DataSet *from, const char *fromName, dataset::Field *to, TCopied copied = TCopied::NotNull)
{
    const dataset::Field *source = from->FindField(QLatin1String(fromName));
    // A skipped copy leaves the target's present value alone. A source holding two spaces is
    // copied under NotNull but skipped under NotBlank.
    if ((copied == TCopied::NotNull && (!source || source->IsNull()))
        || (copied == TCopied::NotBlank && (!source || source->AsString().trimmed().isEmpty())))
        return;
    // Only Always gets here without a source field; the invalid QVariant then writes null over the
    // old value.
    to->setValue(source ? source->Value() : QVariant());
}

} // namespace

// The order of the steps matters: the header guards go in before Attach, the line rules after it,
// because they chain onto handlers that are already set.
TRentalQuoteDocument::TRentalQuoteDocument(
    QObject *owner, TfwConnection &connection, const TfwContext &context, const TRentalQuoteEnvironment &env)
    : TfwDocument(owner, connection, context)
    , m_env(env)
{
    TfwConnection *c = &connection;
    Cab = TfwDataComponent::Create<TdcALPresupuestosCab>(this, QStringLiteral("ALPresupuestosCab"), c, context);
    Lin = TfwDataComponent::Create<TdcALPresupuestosLin>(this, QStringLiteral("ALPresupuestosLin"), c, context);
    Servicios = TfwDataComponent::Create<TdcALPresupuestosServicios>(
        this, QStringLiteral("ALPresupuestosServicios"), c, context);
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QStringLiteral("Contadores"), c, context);
    m_customers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), c, context);
    m_shipTo = TfwDataComponent::Create<TdcClientesDirEnvio>(this, QStringLiteral("ClientesDirEnvio"), c, context);
    m_projects = TfwDataComponent::Create<TdcProyectos>(this, QStringLiteral("Proyectos"), c, context);
    m_payment = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), c, context);
    m_centres = new TkvBuscarDatosCentro(this, c, context.Company);
    m_credit = new TcCreditoDisponibleCliente(this, c, context.Company,
        {.TPVClienteContado = env.TPVClienteContado, .AccesoAreasRestingidas = env.AccesoAreasRestingidas});

    // Before the document's own handlers: an accepted quote is refused
    // before anything else runs.
    installHeaderEvents();
    SetHeaderWrite(TfwHeaderWrite::Alone);
    SetHeaderRepost(TfwHeaderRepost::BeforeLineChange);
    // The counter table is handed over as a lambda, so m_counters is read when a number is needed
    // and not while attaching.
    Attach(Cab, Lin, {QStringLiteral("Numero")},
        CounterNumbering(
            *this, [this] { return m_counters; }, [] { return int(ccAlquilerPresupuestos); }),
        QStringLiteral("Linea"), kQuoteLineStep);
    // Services have no check of their own beyond the accepted-quote refusal. The Defaults lambda
    // reads m_serviceRules when a row is created; the pointer is still null here and is set by
    // installLineRules below.
    TfwLineSet services;
    services.Lines = Servicios;
    services.LineNumberStep = kQuoteLineStep;
    services.Defaults = [this] { m_serviceRules->NewRowDefaults(Today()); };
    services.Check = [this] { return acceptedNotes(); };
    AddLineSet(services);
    installLineRules();

    // The user's centre at creation gives the first centre series and
    // warehouse.
    if (!m_env.CentroUsuario.trimmed().isEmpty()) {
        // With a blank user centre, or when the lookup fails, the series stays at its initial 1
        // and the warehouse stays empty.
        m_centres->Centro = m_env.CentroUsuario;
        if (m_centres->Execute(false)) {
            m_centreSeries = m_centres->Serie;
            m_centreWarehouse = m_centres->Almacen;
        }
    }
    installHeaderRules();
}

// Nothing is deleted by hand: the tables and helpers were created with this document as their
// owner.
TRentalQuoteDocument::~TRentalQuoteDocument() = default;

bool TRentalQuoteDocument::Accepted() const
{
    // An inactive or empty header counts as not accepted, and Estado is read only after both
    // tests. Any state above epEdicion protects the quote, not just one particular value.
    return Cab->Active() && !Cab->IsEmpty() && Cab->Estado->AsInteger() > epEdicion;
}

void TRentalQuoteDocument::CheckCreditForAcceptance()
{
    m_credit->Check(Cab->FraCliente->AsInteger(), Currency(), Ask);
}

void TRentalQuoteDocument::refuseAccepted()
{
    if (ShowMessageBar)
        ShowMessageBar(kAcceptedQuoteText);
    // Runs with or without a message bar, so the change is cancelled even when no text can be
    // shown.
    Abort();
}

// These handlers cover the header only; lines and services are refused through acceptedNotes.
void TRentalQuoteDocument::installHeaderEvents()
{
    dataset::DataSet *ds = Cab->DataSet();
    // Without an EditingNumber callback the user counts as not typing a number, so an accepted
    // quote is refused.
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) {
        // Typing another number moves to that quote.
        if (Accepted() && !(EditingNumber && EditingNumber()))
            refuseAccepted();
    });
    // Keeps the customer the quote had when editing began, with null as 0. The VenCliente check
    // compares against it to decide whether to ask for confirmation.
    ds->setEvent(DataSetEvent::AfterEdit, [this](dataset::DataSet &) {
        m_customerBefore = Cab->VenCliente->IsNull() ? 0 : Cab->VenCliente->AsInteger();
    });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        if (Accepted())
            refuseAccepted();
    });
}

// Relies on the field handlers: assigning Centro runs centreChanged, which may replace the series
// and the warehouse set just before.
void TRentalQuoteDocument::HeaderDefaults()
{
    const TCompanySettings settings = CompanySettings(Connection(), Context());
    Cab->Fecha->setAsDateTime(Today().startOfDay());
    // Must come before Centro. A user with a centre ends up with that centre's warehouse, one
    // without keeps the central warehouse; in the other order the central one would overwrite the
    // centre's.
    Cab->Almacen->setAsString(settings->AlmacenCentral);
    m_customerBefore = 0;
    Cab->Centro->setAsString(m_env.CentroUsuario);
    // The company's business group when no rental one is set.
    Cab->GrupoContable->setAsString(settings->GrupoContableNegoAlquiler);
}

void TRentalQuoteDocument::installHeaderRules()
{
    TdcALPresupuestosCab &cab = *Cab;
    // The series is fixed once the quote is being edited or already has a number, since the number
    // was drawn for that series.
    cab.Serie->OnValidate = [this](dataset::Field &) {
        if (Cab->State() == DataSetState::Edit || !blankField(Cab->Numero))
            RaiseStop(QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. "));
    };
    // Works one way only: choosing the exempt series sets the exempt regime, but leaving that
    // series does not restore the earlier one.
    cab.Serie->OnChange = [this](dataset::Field &field) {
        if (field.AsInteger() == CompanySettings(Connection(), Context())->SerieIVAExento)
            Cab->RegimenIVA->setAsInteger(kExento);
    };
    // Stores the centre's series and warehouse in members, which centreChanged reads afterwards. A
    // blank centre is accepted and leaves both as they were.
    cab.Centro->OnValidate = [this](dataset::Field &field) {
        if (blankField(&field))
            return;
        m_centres->Centro = field.AsString();
        if (m_centres->Execute(true)) {
            m_centreSeries = m_centres->Serie;
            m_centreWarehouse = m_centres->Almacen;
        }
    };
    cab.Centro->OnChange = [this](dataset::Field &) { centreChanged(); };
    // Confirmation is asked only outside insertion and only for a real change. If the quote was
    // opened with customer 120, typing 120 again passes silently, while 135 asks and a refusal
    // aborts the change.
    cab.VenCliente->OnValidate = [this](dataset::Field &field) {
        const int customer = field.IsNull() ? 0 : field.AsInteger();
        if (Cab->State() != DataSetState::Insert && customer != m_customerBefore
            && !AskYes(Ask, QStringLiteral("¿Confirma el cambio de Cliente para este documento?"), 2))
            Abort();
        m_customers->SelectByPKOrRaise(customer);
        // The credit checked is that of whoever pays. Customer 120 with FacturarA 300 checks 300;
        // with FacturarA 0 it checks 120 itself.
        if (CompanySettings(Connection(), Context())->AvisaLimiteCredito) {
            m_customers->CheckUseInDocument();
            const int invoiced = m_customers->FacturarA->AsInteger();
            m_credit->Check(invoiced != 0 ? invoiced : customer, Currency(), Ask);
        }
    };
    cab.VenCliente->OnChange = [this](dataset::Field &) { customerChanged(); };
    // The key joins the quote's customer and the address code, so a code that belongs only to
    // another customer is refused.
    cab.EnvCodigo->OnValidate = [this](dataset::Field &field) {
        if (!blankField(&field))
            m_shipTo->SelectByPKOrRaise(QVariantList {Cab->VenCliente->AsInteger(), field.AsString()});
    };
    cab.EnvCodigo->OnChange = [this](dataset::Field &) { addressChanged(); };
    cab.FormaPago->OnValidate = [this](dataset::Field &field) {
        if (!blankField(&field))
            m_payment->SelectByPKOrRaise(field.AsString());
    };
    // Brings in the payment method's rental deposit. Setting Fianza fires its own handler below,
    // so changing the method can also produce the warning about the lines.
    cab.FormaPago->OnChange = [this](dataset::Field &field) {
        if (!blankField(&field) && m_payment->SelectByPK(field.AsString()))
            Cab->Fianza->setValue(m_payment->FianzaAlquiler->Value());
    };
    // The lines are not updated from here, so the user is told to look at them when a stored quote
    // already has some.
    cab.Fianza->OnChange = [this](dataset::Field &) {
        if (Cab->State() != DataSetState::Insert && Lin->Active() && !Lin->IsEmpty())
            Tell(Ask, QStringLiteral("Revisar la Fianza en las líneas"));
    };
    cab.Proyecto->OnValidate = [this](dataset::Field &field) {
        if (blankField(&field))
            return;
        m_projects->SelectByPKOrRaise(field.AsString());
        m_projects->CheckNotFinished();
    };
    cab.Proyecto->OnChange = [this](dataset::Field &) { projectChanged(); };
    cab.NIF->OnValidate = [this](dataset::Field &field) { taxIdTyped(field); };
    cab.EntregaNIF->OnValidate = [this](dataset::Field &field) { taxIdTyped(field); };
    cab.EntregaNIF->OnChange = [this](dataset::Field &field) { storeTaxId(field); };
    // Normalising inside storeTaxId writes the field and re-enters this handler; the inner call
    // stops at m_normalising. The outer call then goes on with the normalised text, so the
    // duplicate search and the delivery identifier both use that form, and the search runs once.
    cab.NIF->OnChange = [this](dataset::Field &field) {
        storeTaxId(field);
        if (m_copyingCustomer || m_normalising || blankField(&field))
            return;
        duplicateTaxIds()->Execute(field.AsString(), Cab->VenCliente->AsInteger(), Ask);
        if (blankField(Cab->EntregaNIF))
            Cab->EntregaNIF->setValue(field.Value());
    };
    // Proposes the typed name for the delivery only while that field is blank, so a recipient
    // already entered is kept.
    cab.VenNombre->OnChange = [this](dataset::Field &field) {
        if (!m_copyingCustomer && blankField(Cab->EntregaNombre))
            Cab->EntregaNombre->setValue(field.Value());
    };
    cab.VenTelefono->OnChange = [this](dataset::Field &field) {
        if (!m_copyingCustomer && blankField(Cab->EntregaTelefono))
            Cab->EntregaTelefono->setValue(field.Value());
    };
}

void TRentalQuoteDocument::taxIdTyped(dataset::Field &field)
{
    // Only what the user types: copied identifiers are taken as they are.
    if (m_normalising || m_copyingCustomer)
        return;
    const QString text = field.AsString();
    // An unrecognised identifier is put to the user for confirmation rather than rejected
    // outright; a blank one passes without a question.
    if (!text.trimmed().isEmpty() && !ValidateTaxIdOfType(Cab->TipoNIF->AsInteger(), Cab->VenPais->AsString(), text))
        ConfirmFieldOrAbort(&field, QStringLiteral("no reconocido"), 2);
}

void TRentalQuoteDocument::storeTaxId(dataset::Field &field)
{
    if (m_normalising)
        return;
    // Clear and setAsString fire the field's handlers again, and this flag ends that recursion.
    // The rollback restores it even when a handler throws.
    const QScopedValueRollback<bool> normalising(m_normalising, true);
    const QString text = field.AsString();
    if (text.trimmed().isEmpty()) {
        if (!field.IsNull())
            field.Clear();
        return;
    }
    if (const QString normalised = NormalizeTaxId(text); normalised != text)
        field.setAsString(normalised);
}

void TRentalQuoteDocument::centreChanged()
{
    if (blankField(Cab->Centro))
        return;
    // Only a new quote follows the centre's series, because the Serie rule refuses a change while
    // editing. The warehouse below follows the centre in both cases.
    if (Cab->State() == DataSetState::Insert && Cab->Serie->AsInteger() != m_centreSeries) {
        Cab->Serie->setAsInteger(m_centreSeries);
        Cab->Numero->Clear();
    }
    Cab->Almacen->setAsString(m_centreWarehouse);
}

void TRentalQuoteDocument::customerChanged()
{
    // Stays set through the nested handlers that the copy triggers, so copied identifiers are not
    // questioned or searched for duplicates. It is restored even if the copy throws.
    const QScopedValueRollback<bool> copying(m_copyingCustomer, true);
    copyCustomer();
}

void TRentalQuoteDocument::copyCustomer()
{
    TdcALPresupuestosCab &cab = *Cab;
    const int customer = cab.VenCliente->IsNull() ? 0 : cab.VenCliente->AsInteger();
    // An unknown customer leaves the header as it stands.
    if (!m_customers->SelectByPK(customer))
        return;
    const TdcClientes &c = *m_customers;
    const TCompanySettings settings = CompanySettings(Connection(), Context());
    cab.VenNombre->setValue(c.Nombre->Value());
    cab.VenDirec1->setValue(c.DirFiscal1->Value());
    cab.VenDirec2->setValue(c.DirFiscal2->Value());
    cab.VenCPostal->setValue(c.CPostal->Value());
    cab.VenPoblacion->setValue(c.Poblacion->Value());
    cab.VenEstado->setValue(c.Estado->Value());
    cab.VenPais->setValue(c.Pais->Value());
    cab.VenResponsable->setValue(c.Responsable->Value());
    cab.VenTelefono->setValue(c.Telefono1->Value());
    // Must follow the Ven fields: this runs addressChanged, which falls back on them when the
    // customer has no default ship-to address. Set earlier, it would copy the previous customer's
    // address.
    cab.EnvCodigo->setValue(c.DirEnvio->Value());
    cab.Zona->setValue(c.Zona->Value());
    // The exempt series outranks the customer's own regime, in line with the Serie rule.
    cab.RegimenIVA->setAsInteger(
        cab.Serie->AsInteger() == settings->SerieIVAExento ? kExento : c.RegimenIVA->AsInteger());
    cab.FormaPago->setValue(c.FormaPago->Value());
    cab.CtaPago->setValue(c.CtaPago->Value());
    // A customer without a group keeps the one HeaderDefaults proposed.
    if (!blankField(c.GrupoContable))
        cab.GrupoContable->setValue(c.GrupoContable->Value());
    dataset::DataSet *cds = m_customers->DataSet();
    copyNamed(cds, "LibreClave1", cab.LibreClave1);
    copyNamed(cds, "LibreFecha1", cab.LibreFecha1);
    copyNamed(cds, "LibreEntero1", cab.LibreEntero1);
    copyNamed(cds, "LibreNumerico1", cab.LibreNumerico1);
    const int invoiced = c.FacturarA->AsInteger();
    cab.FraCliente->setAsInteger(invoiced != 0 ? invoiced : customer);
    // The customer's identifier is copied only when the customer is also the one invoiced. With
    // customer 120 and FacturarA 300, FraCliente becomes 300 and NIF is left as it was; with
    // FacturarA 0 or 120, FraCliente is 120 and NIF is copied.
    if (invoiced == 0 || invoiced == customer) {
        cab.NIF->setValue(c.NIF->Value());
        copyNamed(cds, "TipoNIF", cab.TipoNIF);
    }
    cab.TipoFra->setValue(c.TipoFra->Value());
    cab.Transportista->setValue(c.Transportista->Value());
    cab.Portes->setValue(c.Portes->Value());
    // With the setting at 1 the discount comes from the customer, with 0 from the latest contract
    // in copyLatestContract. Any other value leaves the discount untouched.
    if (settings->AlquilerDtoCliente == 1)
        cab.DtoCliente->setValue(c.Dto->Value());
    if (cab.State() == DataSetState::Insert && c.Serie->AsInteger() != 0) {
        cab.Serie->setAsInteger(c.Serie->AsInteger());
        cab.Numero->Clear();
    }
    // The counter-sale customer stands for many different people, so the delivery data of its last
    // contract would belong to somebody else.
    if (customer != 0 && customer != m_env.TPVClienteContado)
        copyLatestContract(customer);
}

// Runs last in the customer copy because it overwrites: the invoice type of the latest contract
// replaces the customer's. Nulls are copied too.
void TRentalQuoteDocument::copyLatestContract(int customer)
{
    TdcALContratosCab *last = latestContracts();
    // Takes a single row by descending date, the most recent contract. A customer with none keeps
    // the values copied so far.
    if (!last->SelectWhere(
            QStringLiteral("VenCliente"), 1, QStringLiteral("Fecha DESC"), customer, QStringLiteral("=")))
        return;
    TdcALPresupuestosCab &cab = *Cab;
    cab.EntregaNIF->setValue(last->EntregaNIF->Value());
    cab.EntregaNombre->setValue(last->EntregaNombre->Value());
    cab.EntregaTelefono->setValue(last->EntregaTelefono->Value());
    cab.TipoFra->setValue(last->TipoFra->Value());
    cab.DiasAfacturar->setValue(last->DiasAfacturar->Value());
    if (CompanySettings(Connection(), Context())->AlquilerDtoCliente == 0)
        cab.DtoCliente->setValue(last->DtoCliente->Value());
}

void TRentalQuoteDocument::addressChanged()
{
    TdcALPresupuestosCab &cab = *Cab;
    if (!blankField(cab.EnvCodigo)
        && m_shipTo->SelectByPK(QVariantList {cab.VenCliente->AsInteger(), cab.EnvCodigo->AsString()})) {
        const TdcClientesDirEnvio &a = *m_shipTo;
        cab.EnvNombre->setValue(a.Nombre->Value());
        cab.EnvDirec1->setValue(a.Direccion1->Value());
        cab.EnvDirec2->setValue(a.Direccion2->Value());
        cab.EnvCPostal->setValue(a.CPostal->Value());
        cab.EnvPoblacion->setValue(a.Poblacion->Value());
        cab.EnvEstado->setValue(a.Estado->Value());
        cab.EnvPais->setValue(a.Pais->Value());
        cab.EnvResponsable->setValue(a.Responsable->Value());
        return;
    }
    // A blank or unknown code means delivery to the customer's own address, taken from the header
    // as it stands now and not from the customer table.
    cab.EnvNombre->setValue(cab.VenNombre->Value());
    cab.EnvDirec1->setValue(cab.VenDirec1->Value());
    cab.EnvDirec2->setValue(cab.VenDirec2->Value());
    cab.EnvCPostal->setValue(cab.VenCPostal->Value());
    cab.EnvPoblacion->setValue(cab.VenPoblacion->Value());
    cab.EnvEstado->setValue(cab.VenEstado->Value());
    cab.EnvPais->setValue(cab.VenPais->Value());
    cab.EnvResponsable->setValue(cab.VenResponsable->Value());
}

void TRentalQuoteDocument::projectChanged()
{
    TdcALPresupuestosCab &cab = *Cab;
    if (blankField(cab.Proyecto) || !m_projects->SelectByPK(cab.Proyecto->AsString()))
        return;
    dataset::DataSet *p = m_projects->DataSet();
    // The customer goes first because its handler fills the payment method, carrier and carriage
    // terms. The project's non-blank values then replace them: a customer's method stays if the
    // project has none, and gives way if it has one.
    cab.VenCliente->setValue(m_projects->Cliente->Value());
    for (const auto &[name, to] :
        {std::pair {"Almacen", cab.Almacen}, std::pair {"ReferenciaCliente", cab.SuReferencia},
            std::pair {"FormaPago", cab.FormaPago}, std::pair {"Responsable", cab.EnvResponsable},
            std::pair {"Transportista", cab.Transportista}, std::pair {"Portes", cab.Portes}})
        copyNamed(p, name, to, TCopied::NotBlank);
    // The first address line decides whether the project has its own site address. Without it, the
    // address that came with the customer stays.
    const dataset::Field *direccion = p->FindField(QStringLiteral("Direccion1"));
    if (!direccion || direccion->AsString().trimmed().isEmpty())
        return;
    // Clear comes before the copy because the EnvCodigo handler refills the address from the
    // customer's data; done afterwards, it would wipe out the project's address.
    cab.EnvCodigo->Clear();
    // Always also writes nulls, so a part the project lacks, such as a second address line, does
    // not survive from the customer's address and mix with the new one.
    for (const auto &[name, to] : {std::pair {"Nombre", cab.EnvNombre}, std::pair {"Direccion1", cab.EnvDirec1},
             std::pair {"Direccion2", cab.EnvDirec2}, std::pair {"CPostal", cab.EnvCPostal},
             std::pair {"Poblacion", cab.EnvPoblacion}, std::pair {"Comunidad", cab.EnvEstado},
             std::pair {"Pais", cab.EnvPais}})
        copyNamed(p, name, to, TCopied::Always);
}

void TRentalQuoteDocument::installLineRules()
{
    m_lineRules = new TRentalLineRules(this, *Lin, *Cab);
    m_serviceRules = new TRentalServiceRules(this, *Servicios, *Cab);
    // A quote adds a new line's accessories without asking.
    m_lineRules->Ask
        = [this](const TfwRuleNote &note) { return note.Text == AccessoriesQuestion() ? 1 : AskNote(Ask, note); };
    m_serviceRules->Ask = [this](const TfwRuleNote &note) { return AskNote(Ask, note); };
    dataset::DataSet *ds = Lin->DataSet();
    // setEvent replaces a handler, so the one already there is captured and called first. If it
    // throws to refuse the operation, the rental rule's step does not run. Calling this before the
    // document installs its handlers would leave nothing to chain onto.
    const auto chain = [ds](DataSetEvent event, const std::function<void()> &step) {
        const dataset::DataSet::EventHandler previous = ds->event(event);
        ds->setEvent(event, [previous, step](dataset::DataSet &d) {
            if (previous)
                previous(d);
            step();
        });
    };
    chain(DataSetEvent::BeforeInsert, [this] { m_lineRules->BeforeInsert(); });
    chain(DataSetEvent::BeforeEdit, [this] { m_lineRules->BeforeEdit(); });
    chain(DataSetEvent::AfterPost, [this] { m_lineRules->AfterPost(); });
}

void TRentalQuoteDocument::LineDefaults()
{
    m_lineRules->NewLineDefaults();
}

// Empty notes mean the change is allowed.
TfwRuleNotes TRentalQuoteDocument::acceptedNotes() const
{
    TfwRuleNotes notes;
    if (Accepted())
        notes.Refuse(kAcceptedQuoteText);
    return notes;
}

TfwRuleNotes TRentalQuoteDocument::CheckLine()
{
    // An accepted quote returns here, before the line rules are run and their remembered state
    // changes.
    TfwRuleNotes notes = acceptedNotes();
    if (notes.Refused())
        return notes;
    // A quote takes no units out: the available stock is checked when it is
    // accepted. The line counts as adding nothing, so the contracts' check
    // only selects the product again and remembers a new line's
    // accessories; its stock question is not put.
    m_lineRules->BeforeEdit();
    m_lineRules->CheckLine();
    return notes;
}

TdcALContratosCab *TRentalQuoteDocument::latestContracts()
{
    // Created on first use and then reused. Each search moves the same component to another row,
    // so read the values needed before searching again.
    if (!m_contracts)
        m_contracts = TfwDataComponent::Create<TdcALContratosCab>(
            this, QStringLiteral("UltimoContrato"), &Connection(), Context());
    return m_contracts;
}

TkvBuscarNIFDuplicado *TRentalQuoteDocument::duplicateTaxIds()
{
    // Created only when a typed identifier first needs the duplicate search, then kept for later
    // ones.
    if (!m_duplicates)
        m_duplicates = new TkvBuscarNIFDuplicado(this, &Connection(), Context().Company);
    return m_duplicates;
}

} // namespace talvo::rental
