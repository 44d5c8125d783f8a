/*
 * Runs the rental contract card: it holds a contract's header, lines and services, applies the
 * rules while the user edits, and drives printing, confirming and finishing.
 * TRentalContractDocument joins the data components into one numbered document, while
 * TpcContratoAlquiler owns them and hangs its rules on the header's dataset and field events, so
 * assigning one field can set off several others. Validators load the related record, and the
 * change handlers then copy from it. Flags set for the length of a fill keep these cascades from
 * disturbing one another. Printing, confirming and finishing first save the card's grids, then
 * call out through Card or Billing, and reread the contract before judging its state.
 */
#include "rental/ContractCard.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "masterdata/CounterNumbering.h"
#include "masterdata/TaxIdVerification.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/qmCentros.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "rental/ContractBilling.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "sales/SalesFillers.h"
#include "sales/cCreditoDisponibleCliente.h"
#include "sales/kvVentasBuscar.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo::rental {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;
using dataset::Field;

namespace {

// Text made of spaces counts as blank, the same as null.
bool isBlankField(const Field *f)
{
    return f->IsNull() || f->AsString().trimmed().isEmpty();
}

// Drops the time, so comparisons are made by day. A null field gives an invalid QDate, which sorts
// before any valid date, so callers test for null or isValid() first.
QDate fieldDate(const Field *f)
{
    return f->IsNull() ? QDate() : f->AsDateTime().date();
}

} // namespace

// Ends in a space because numberChanged() appends the typed number directly to it.
const QString TpcContratoAlquiler::NumeroInexistenteText = QStringLiteral("Numero Inexistente: ");
const QString TpcContratoAlquiler::SerieNumeradaText
    = QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. ");
const QString TpcContratoAlquiler::BorrarText
    = QStringLiteral("No es posible Borrar una Contrato Vigente o Finalizado.");
const QString TpcContratoAlquiler::ModificarFinalizadoText
    = QStringLiteral("No es posible Modificar una Contrato Finalizado");
const QString TpcContratoAlquiler::ModificarVigenteText
    = QStringLiteral("Este Contrato esta Vigente. ¿Confirma que lo desea Modificar?");
const QString TpcContratoAlquiler::SinPermisoText
    = QStringLiteral("No tiene permisos para Modificar una Contrato Vigente o Finalizado.");
const QString TpcContratoAlquiler::ConfirmarText = QStringLiteral("¿Confirma el Contrato?");
const QString TpcContratoAlquiler::FacturarServiciosText = QStringLiteral("¿Desea Facturar ahora los Servicios?");
const QString TpcContratoAlquiler::RealquilerText
    = QStringLiteral("Nuevo Contrato por Realquiler:\r\n\r\nPor favor revise todos los campos del contrato y no "
                     "olvide fijar una nueva \"Fecha Prevista de Devolución\"");

// Gathers the settings and session rights that the rules later read from m_env.
TRentalContractEnvironment TRentalContractEnvironment::OfSession(int company, const TkvRegistroEmpresa &settings)
{
    // The rental group wins over the general one. A value of spaces counts as unset and falls back
    // to GrupoContableNego.
    const QString group = settings.GrupoContableNegoAlquiler.trimmed().isEmpty() ? settings.GrupoContableNego
                                                                                 : settings.GrupoContableNegoAlquiler;
    return {.Company = company,
        .User = SessionContext().User,
        .CentroUsuario = State().UserCentre(),
        .AlmacenCentral = settings.AlmacenCentral,
        .GrupoContableAlquiler = group,
        .SerieIVAExento = settings.SerieIVAExento,
        .AvisaLimiteCredito = settings.AvisaLimiteCredito,
        .TPVClienteContado = settings.TPVClienteContado,
        .AlquilerDtoCliente = settings.AlquilerDtoCliente,
        .AccesoAreasRestingidas = State().UserRights().restrictedAreaAccess};
}

// Wraps the billing process in callbacks, so the controller needs no knowledge of its class. The
// callbacks keep a plain pointer, so the process must outlive the returned structure.
TRentalContractBilling RentalContractBillingOf(TpuFacturacionContratos &process)
{
    TpuFacturacionContratos *p = &process;
    // Set before a callback can run. ShowNotices() is called from ShowResults below, which
    // ConfirmContract() of the controller reaches after rereading the contract.
    p->DeferNotices = true;
    return {.ConfirmContract =
                [p](const QString &numero, bool invoiceServices) {
                    // Empties the results first, so that a later ShowResults does not mix in those
                    // of an earlier run.
                    p->ClearResults();
                    p->ConfirmContract(numero, invoiceServices);
                },
        .ComputeClosingRentals
        = [p](const QString &numero, int hhmm, const QDate &date) { p->ComputeRentals(numero, hhmm, true, date); },
        .DeleteClosingRentals = [p](const QString &numero) { p->DeleteClosingRentals(numero); },
        .CreateClosingNote =
            [p](const QString &numero, const QDate &date) {
                p->ClearResults();
                p->CreateDeliveryNote(numero, true, date);
            },
        .ShowResults =
            [p] {
                p->ShowNotices();
                p->ShowResults();
            }};
}

// ---- the document

TRentalContractDocument::TRentalContractDocument(
    TpcContratoAlquiler &controller, TfwConnection &connection, const TfwContext &context)
    : TfwDocument(&controller, connection, context)
    , m_controller(controller)
{
    SetHeaderWrite(TfwHeaderWrite::Alone);
    SetHeaderRepost(TfwHeaderRepost::BeforeLineChange);
    TfwNumbering numbering = CounterNumbering(
        *this, [this] { return m_controller.Counters(); }, [] { return RentalContractCounter; }, false);
    numbering.RequiredBeforeNumber = true;
    // Takes the header and lines from the controller, and the services just below. The controller
    // must therefore have created these components before it constructs the document.
    Attach(controller.Header(), controller.Lines(), {QStringLiteral("Numero")}, numbering);
    TfwLineSet services;
    services.Lines = controller.Services();
    AddLineSet(services);
}

void TRentalContractDocument::HeaderDefaults()
{
    // The defaults live in the controller because they depend on its environment and on the user's
    // centre.
    m_controller.headerNewRecord();
}

// ---- the controller

TpcContratoAlquiler::TpcContratoAlquiler(
    QObject *owner, TfwConnection *connection, const TRentalContractEnvironment &environment)
    : QObject(owner)
    , m_connection(connection)
    , m_env(environment)
{
    const TfwContext context = Context();
    m_header = TfwDataComponent::Create<TdcALContratosCab>(this, QStringLiteral("ALContratosCab"), connection, context);
    m_lines = TfwDataComponent::Create<TdcALContratosLin>(this, QStringLiteral("ALContratosLin"), connection, context);
    m_services = TfwDataComponent::Create<TdcALContratoServicios>(
        this, QStringLiteral("ALContratoServicios"), connection, context);
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
    m_customer = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, context);
    m_shipTo
        = TfwDataComponent::Create<TdcClientesDirEnvio>(this, QStringLiteral("ClientesDirEnvio"), connection, context);
    m_project
        = TfwDataComponent::Create<sales::TdcProyectosVentas>(this, QStringLiteral("Proyectos"), connection, context);
    m_payment = TfwDataComponent::Create<TdcFormasPago>(this, QStringLiteral("FormasPago"), connection, context);
    m_credit = new TcCreditoDisponibleCliente(this, connection, m_env.Company,
        {.TPVClienteContado = m_env.TPVClienteContado, .AccesoAreasRestingidas = m_env.AccesoAreasRestingidas});
    m_centre = new TkvBuscarDatosCentro(this, connection, m_env.Company);

    // The card's rules come first; the document's follow them on each event.
    installHeaderEvents();
    installFieldRules();
    // Created after the field rules are in place, which is why the Numero rule tests m_document
    // before asking it anything.
    m_document = new TRentalContractDocument(*this, *connection, context);

    // Reads the user's centre once for the defaults of new contracts. If it is blank or not found,
    // m_centreKnown is not set here and headerNewRecord() leaves Centro alone.
    if (!m_env.CentroUsuario.trimmed().isEmpty()) {
        m_centre->Centro = m_env.CentroUsuario;
        if (m_centre->Execute(false)) {
            m_centreKnown = true;
            // A series of 0 means the centre has none, and 1 is used. A centre with series 5 gives
            // 5, one with 0 gives 1.
            m_defaultSeries = m_centre->Serie != 0 ? m_centre->Serie : 1;
            m_defaultWarehouse = m_centre->Almacen;
        }
    }
}

TpcContratoAlquiler::~TpcContratoAlquiler() = default;

TpcContratoAlquiler *TpcContratoAlquiler::Of(const QObject *master)
{
    return DocumentControllerOf<TpcContratoAlquiler>(master);
}

// Starts from the session but puts the environment's company and user on top, so the components
// work for the company this controller was given.
TfwContext TpcContratoAlquiler::Context() const
{
    TfwContext context = SessionContext();
    context.Company = m_env.Company;
    context.User = m_env.User;
    return context;
}

void TpcContratoAlquiler::tell(const QString &text)
{
    Tell(Ask, text);
}

// False for a new contract that has no number yet, even though a row is being inserted. Callers
// that must accept that case test the Insert state as well, as SetShipTo() does.
bool TpcContratoAlquiler::HasContract() const
{
    return m_header->Active() && !m_header->IsEmpty() && !isBlankField(m_header->Numero);
}

// Gives an empty string when no row is loaded, so callers can test the number alone.
QString TpcContratoAlquiler::Numero() const
{
    return m_header->Active() && !m_header->IsEmpty() ? m_header->Numero->AsString().trimmed() : QString();
}

// Returns 0 when no row is loaded. Callers that need a real contract check HasContract() first.
int TpcContratoAlquiler::Estado() const
{
    return m_header->Active() && !m_header->IsEmpty() ? int(m_header->Estado->AsInteger()) : 0;
}

// Moves the card to a contract. A blank number is passed as a null key, and the lines are read
// after the header so that they belong to the row just selected.
void TpcContratoAlquiler::SelectContract(const QString &numero)
{
    m_header->SelectByPK(numero.trimmed().isEmpty() ? QVariant() : QVariant(numero.trimmed()));
    m_document->ReadLines();
}

void TpcContratoAlquiler::ReloadContract()
{
    SelectContract(Numero());
}

void TpcContratoAlquiler::NewContract()
{
    // Pending grid edits belong to the contract on screen, so they are saved before a new one
    // takes its place.
    saveGrids();
    m_document->NewDocument();
}

// Card is optional. Without one there are no grids to save and the controller still works.
void TpcContratoAlquiler::saveGrids()
{
    if (Card)
        Card->SavePendingEdits();
}

// ---- header events

void TpcContratoAlquiler::installHeaderEvents()
{
    DataSet *ds = m_header->DataSet();
    ds->setEvent(DataSetEvent::BeforeEdit, [this](DataSet &) { headerBeforeEdit(); });
    // Deleting skips the exemptions in headerBeforeEdit(): neither a running confirmation nor the
    // cursor in the number field lets it past the check.
    ds->setEvent(DataSetEvent::BeforeDelete, [this](DataSet &) { CheckChangeAllowed(true); });
}

// Fills a new header. The order matters, because several of these assignments fire field rules
// that write other fields.
void TpcContratoAlquiler::headerNewRecord()
{
    TdcALContratosCab &h = *m_header;
    // Also runs dateChanged(), which copies the date to PrimeraFechaFactura and clears
    // FechaExpiracion.
    h.Fecha->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    // A starting value. Setting Centro below runs centreChanged(), which replaces it with the
    // centre's warehouse, so this line must stay ahead of it.
    h.Almacen->setValue(m_env.AlmacenCentral);
    // The centre's rules give the series and the warehouse; a user centre
    // that is no row of Centros is left out.
    if (m_centreKnown)
        h.Centro->setValue(m_env.CentroUsuario);
    // Covers headers whose series was not set by the centre's rules, for example when the user has
    // no known centre.
    if (h.Serie->IsNull() || h.Serie->AsInteger() == 0)
        h.Serie->setAsInteger(m_defaultSeries);
    // Holds until a customer with a GrupoContable of its own is chosen, when fillFromCustomer()
    // replaces it.
    h.GrupoContable->setValue(m_env.GrupoContableAlquiler);
}

void TpcContratoAlquiler::headerBeforeEdit()
{
    // m_confirming is set by ConfirmContract(), so edits made while billing runs do not raise the
    // question about changing the contract.
    if (m_header->Estado->AsInteger() == ecEdicion || m_confirming)
        return;
    // The user is typing a number to move to another contract.
    if (Card && Card->IsActiveField(m_header->Numero))
        return;
    CheckChangeAllowed(false);
}

// Returns normally when the change may go on and leaves through Abort() when it may not. While
// editing at ecVigente, a user without restricted access is refused, and one with it must still
// answer yes. A deletion is refused for any state above ecEdicion, whatever the rights.
void TpcContratoAlquiler::CheckChangeAllowed(bool deleting)
{
    const int estado = int(m_header->Estado->AsInteger());
    if (estado <= ecEdicion)
        return;
    // The checks below have no return after refuse(), so they rely on Abort() leaving the method.
    // Without a card the refusal gives no message.
    const auto refuse = [this](const QString &text) {
        if (Card)
            Card->ShowMessageBar(text);
        Abort();
    };
    if (deleting)
        refuse(BorrarText);
    if (estado != ecVigente)
        refuse(ModificarFinalizadoText);
    if (!m_env.AccesoAreasRestingidas)
        refuse(SinPermisoText);
    if (!AskYes(Ask, ModificarVigenteText, 1))
        Abort();
}

QString TpcContratoAlquiler::DeleteConfirmation(bool header)
{
    return header ? QStringLiteral("¿Borrar Cabecera y Lineas?") : QStringLiteral("¿Borrar Línea?");
}

// ---- field rules

void TpcContratoAlquiler::installFieldRules()
{
    TdcALContratosCab &h = *m_header;
    // The document also writes Numero when it assigns one. SettingNumber() tells that apart from a
    // typed number, which would start a search.
    h.Numero->OnChange = [this](Field &) {
        if (!(m_document && m_document->SettingNumber()))
            numberChanged();
    };
    h.Serie->OnValidate = [this](Field &) { seriesValidate(); };
    h.Serie->OnChange = [this](Field &) { seriesChanged(); };
    h.Centro->OnValidate = [this](Field &) { centreValidate(); };
    h.Centro->OnChange = [this](Field &) { centreChanged(); };
    h.Fecha->OnChange = [this](Field &) { dateChanged(); };
    // The two date rules mirror each other: each compares by day and applies when both dates are
    // present. A start on the 10th with an end on the 10th passes, while an end on the 9th is
    // stopped.
    h.PrimeraFechaFactura->OnValidate = [this](Field &f) {
        if (!m_header->FechaExpiracion->IsNull() && !f.IsNull()
            && f.AsDateTime().date() > fieldDate(m_header->FechaExpiracion))
            RaiseStop(
                QStringLiteral("La Fecha de Inicio Contrato no puede ser superior a la fecha del Fin del contrato"));
    };
    h.FechaExpiracion->OnValidate = [this](Field &f) {
        if (!f.IsNull() && !m_header->PrimeraFechaFactura->IsNull()
            && f.AsDateTime().date() < fieldDate(m_header->PrimeraFechaFactura))
            RaiseStop(
                QStringLiteral("La Fecha de Fin Contrato no puede ser inferior a la fecha del Inicio del contrato"));
    };
    h.VenCliente->OnValidate = [this](Field &) { customerValidate(); };
    h.VenCliente->OnChange = [this](Field &) { customerChanged(); };
    h.VenNombre->OnChange = [this](Field &f) { copyToDelivery(&f, m_header->EntregaNombre); };
    h.NIF->OnChange = [this](Field &f) { copyToDelivery(&f, m_header->EntregaNIF); };
    h.VenTelefono->OnChange = [this](Field &f) { copyToDelivery(&f, m_header->EntregaTelefono); };
    h.EnvCodigo->OnValidate = [this](Field &) { shipToValidate(); };
    h.EnvCodigo->OnChange = [this](Field &) { shipToChanged(); };
    h.Proyecto->OnValidate = [this](Field &) { projectValidate(); };
    h.Proyecto->OnChange = [this](Field &) { projectChanged(); };
    h.VenCPostal->OnValidate = [this](Field &f) { postalCodeValidate(f, false); };
    h.EnvCPostal->OnValidate = [this](Field &f) { postalCodeValidate(f, true); };
    // Both tax ids go through the same handler, which formats them by the header's TipoNIF and
    // VenPais. The casts give the braced list one element type.
    for (Field *f : {static_cast<Field *>(h.NIF), static_cast<Field *>(h.EntregaNIF)})
        f->OnSetText = [this](Field &field, const QString &text) { taxIdSetText(field, text); };
    h.NIF->OnValidate = [this](Field &) { taxIdValidate(); };
    h.FormaPago->OnValidate = [this](Field &) { paymentValidate(); };
    h.FormaPago->OnChange = [this](Field &) { paymentChanged(); };
    h.Fianza->OnChange = [this](Field &) { depositChanged(); };
}

// Treats a typed number as a request to go to that contract, not as a renumbering. In Edit the
// change is cancelled and the typed contract opened, or a message shown if it does not exist. In
// Insert an existing number opens that contract, while an unknown one stays as the number of the
// new contract.
void TpcContratoAlquiler::numberChanged()
{
    TdcALContratosCab &h = *m_header;
    // Copied before anything else, because Cancel() discards what was typed in the field.
    const QString typed = h.Numero->AsString().trimmed();
    const DataSetState state = h.State();
    // An empty number in Insert is ignored. That happens when centreChanged() or
    // fillFromCustomer() clears it to change the series.
    if (state != DataSetState::Edit && !(state == DataSetState::Insert && !typed.isEmpty()))
        return;
    // A second header component does the lookup, so the row being edited is not disturbed. It is
    // created on first need and shared with fillFromCustomer().
    if (!m_second)
        m_second = TfwDataComponent::Create<TdcALContratosCab>(
            this, QStringLiteral("ALContratosCabNumero"), m_connection, Context());
    const bool found = m_second->SelectByPK(typed);
    m_second->Close();
    if (state == DataSetState::Edit) {
        h.Cancel();
        if (found) {
            SelectContract(typed);
            return;
        }
        tell(NumeroInexistenteText + typed);
        if (Card)
            Card->FocusField(h.Numero);
        return;
    }
    if (found) {
        h.Cancel();
        SelectContract(typed);
    }
}

// The series can change only outside Edit and while no number is set. Code that sets Serie on a
// new contract must clear Numero first or it is stopped here.
void TpcContratoAlquiler::seriesValidate()
{
    if (m_header->State() == DataSetState::Edit || !isBlankField(m_header->Numero))
        RaiseStop(SerieNumeradaText);
}

void TpcContratoAlquiler::seriesChanged()
{
    // A SerieIVAExento of 0 means none is configured. Without the first test, a contract with
    // series 0 would match it and get regime 2.
    if (m_env.SerieIVAExento != 0 && m_header->Serie->AsInteger() == m_env.SerieIVAExento)
        m_header->RegimenIVA->setAsInteger(2);
}

// Besides checking, this leaves the centre's series and warehouse in the default members, where
// centreChanged() picks them up. If the lookup returns false the previous defaults remain.
void TpcContratoAlquiler::centreValidate()
{
    if (isBlankField(m_header->Centro))
        return;
    m_centre->Centro = m_header->Centro->AsString();
    if (m_centre->Execute(true)) {
        m_defaultSeries = m_centre->Serie != 0 ? m_centre->Serie : 1;
        m_defaultWarehouse = m_centre->Almacen;
    }
}

void TpcContratoAlquiler::centreChanged()
{
    TdcALContratosCab &h = *m_header;
    if (isBlankField(h.Centro))
        return;
    // Only a new contract takes the centre's series, since seriesValidate() refuses the change in
    // Edit. Numero is cleared first for the same reason. The warehouse below follows the centre in
    // either state.
    if (h.State() == DataSetState::Insert && h.Serie->AsInteger() != m_defaultSeries) {
        h.Numero->Clear();
        h.Serie->setAsInteger(m_defaultSeries);
    }
    h.Almacen->setValue(m_defaultWarehouse);
}

// While the contract is still in editing, a new date restarts its period: the first invoice date
// follows it and the expiry is emptied. Later states keep their dates.
void TpcContratoAlquiler::dateChanged()
{
    TdcALContratosCab &h = *m_header;
    if (h.Estado->AsInteger() > ecEdicion)
        return;
    h.PrimeraFechaFactura->setValue(h.Fecha->Value());
    h.FechaExpiracion->Clear();
}

// ---- the customer

void TpcContratoAlquiler::customerValidate()
{
    TdcALContratosCab &h = *m_header;
    // Asks when a stored contract gets a different customer. New contracts are not asked, and a
    // refusal aborts before the new customer is loaded.
    if (h.State() != DataSetState::Insert && h.VenCliente->Value() != h.VenCliente->OldValue()
        && !AskYes(Ask, QStringLiteral("¿Confirma el cambio de Cliente para este documento?"), 2))
        Abort();
    m_customer->SelectByPKOrRaise(h.VenCliente->AsInteger());
    // This setting governs both checks below: when it is off, neither CheckUseInDocument() nor the
    // credit check runs.
    if (!m_env.AvisaLimiteCredito)
        return;
    m_customer->CheckUseInDocument();
    const int facturarA = int(m_customer->FacturarA->AsInteger());
    // The credit checked is that of the customer who is invoiced. Customer 45 with FacturarA 120
    // checks 120; with FacturarA 0 it checks 45.
    m_credit->Check(facturarA != 0 ? facturarA : int(h.VenCliente->AsInteger()), Currency(), Ask);
}

void TpcContratoAlquiler::customerChanged()
{
    // While this is set, copyToDelivery(), postalCodeValidate() and taxIdValidate() stand back,
    // because the values come from a stored customer and not from typing. The rollback restores
    // the flag even if a rule raises.
    const QScopedValueRollback<bool> filling(m_fillingFromCustomer, true);
    fillFromCustomer();
}

void TpcContratoAlquiler::fillFromCustomer()
{
    TdcALContratosCab &h = *m_header;
    TdcClientes &c = *m_customer;
    const int cliente = int(h.VenCliente->AsInteger());
    // Reuses the record that customerValidate() loaded, and reads it again if another customer is
    // there. If it cannot be found, the contract stays as it was.
    if ((!c.Active() || c.IsEmpty() || c.Codigo->AsInteger() != cliente) && !c.SelectByPK(cliente))
        return;
    h.VenNombre->setValue(c.Nombre->Value());
    h.VenDirec1->setValue(c.DirFiscal1->Value());
    h.VenDirec2->setValue(c.DirFiscal2->Value());
    h.VenCPostal->setValue(c.CPostal->Value());
    h.VenPoblacion->setValue(c.Poblacion->Value());
    h.VenEstado->setValue(c.Estado->Value());
    h.VenPais->setValue(c.Pais->Value());
    h.VenResponsable->setValue(c.Responsable->Value());
    h.VenTelefono->setValue(c.Telefono1->Value());
    // Fires shipToChanged(), which copies the Ven fields into the Env fields when the code is
    // blank. The customer's address must therefore be in place before this line.
    h.EnvCodigo->setValue(c.DirEnvio->Value());
    h.Zona->setValue(c.Zona->Value());
    // The exempt series outranks the customer's own regime. With SerieIVAExento 9 and a contract
    // in series 9, RegimenIVA is 2 whatever the customer has.
    const bool exempt = m_env.SerieIVAExento != 0 && h.Serie->AsInteger() == m_env.SerieIVAExento;
    h.RegimenIVA->setValue(exempt ? QVariant(2) : c.RegimenIVA->Value());
    // Runs the payment rules too, so Fianza is taken from this payment method.
    h.FormaPago->setValue(c.FormaPago->Value());
    h.CtaPago->setValue(c.CtaPago->Value());
    if (!isBlankField(c.GrupoContable))
        h.GrupoContable->setValue(c.GrupoContable->Value());
    // These fields have the same names in both tables. Null ones are skipped, so a value already
    // on the contract survives.
    for (const char *name : {"LibreClave1", "LibreFecha1", "LibreEntero1", "LibreNumerico1"}) {
        const Field *from = c.DataSet()->FieldByName(QLatin1String(name));
        if (!from->IsNull())
            h.DataSet()->FieldByName(QLatin1String(name))->setValue(from->Value());
    }
    const int facturarA = int(c.FacturarA->AsInteger());
    // A FacturarA of 0 means the customer is invoiced directly, so FraCliente is never left at 0
    // for a real customer.
    h.FraCliente->setValue(facturarA != 0 ? facturarA : cliente);
    if (facturarA == cliente) {
        h.NIF->setValue(c.NIF->Value());
        h.TipoNIF->setValue(c.TipoNIF->Value());
    }
    h.TipoFra->setValue(c.TipoFra->Value());
    h.Transportista->setValue(c.Transportista->Value());
    h.Portes->setValue(c.Portes->Value());
    if (m_env.AlquilerDtoCliente == 1)
        h.DtoCliente->setValue(c.Dto->Value());
    // On a new contract the customer's series replaces the centre's. Numero goes first because
    // seriesValidate() refuses a change while it is filled.
    if (h.State() == DataSetState::Insert && c.Serie->AsInteger() != 0) {
        h.Numero->Clear();
        h.Serie->setAsInteger(c.Serie->AsInteger());
    }
    // These customers take nothing from an earlier contract, so the delivery fields are left as
    // they are.
    if (cliente == 0 || cliente == m_env.TPVClienteContado)
        return;
    // The delivery data of the customer's latest contract.
    if (!m_second)
        m_second = TfwDataComponent::Create<TdcALContratosCab>(
            this, QStringLiteral("ALContratosCabNumero"), m_connection, Context());
    if (m_second->SelectWhere(m_env.Company, QStringLiteral("VenCliente"), 1, QStringLiteral("Fecha DESC"), cliente,
            QStringLiteral("="))) {
        const TdcALContratosCab &last = *m_second;
        h.EntregaNIF->setValue(last.EntregaNIF->Value());
        h.EntregaNombre->setValue(last.EntregaNombre->Value());
        h.EntregaTelefono->setValue(last.EntregaTelefono->Value());
        // Overrides the TipoFra copied from the customer above: the latest contract has the last
        // word.
        h.TipoFra->setValue(last.TipoFra->Value());
        h.DiasAfacturar->setValue(last.DiasAfacturar->Value());
        // AlquilerDtoCliente picks the source of DtoCliente: 1 takes it from the customer, 0 from
        // the latest contract, and other values leave the field untouched.
        if (m_env.AlquilerDtoCliente == 0)
            h.DtoCliente->setValue(last.DtoCliente->Value());
    }
    m_second->Close();
}

// Delivery data follow the customer's name, tax id and phone when these are typed on a contract in
// editing. During a customer fill they are not copied, because fillFromCustomer() takes them from
// the latest contract.
void TpcContratoAlquiler::copyToDelivery(Field *from, Field *to)
{
    if (m_fillingFromCustomer || m_header->Estado->AsInteger() != ecEdicion)
        return;
    to->setValue(from->Value());
}

// ---- ship-to address, project, postal codes

void TpcContratoAlquiler::shipToValidate()
{
    if (isBlankField(m_header->EnvCodigo))
        return;
    // The key joins customer and code, so a code that exists only for another customer is refused.
    m_shipTo->SelectByPKOrRaise(QVariantList {m_header->VenCliente->AsInteger(), m_header->EnvCodigo->AsString()});
}

void TpcContratoAlquiler::shipToChanged()
{
    TdcALContratosCab &h = *m_header;
    // projectChanged() clears EnvCodigo and then writes the project's address. Without this
    // return, the clear would first copy the customer's address.
    if (m_fillingFromProject)
        return;
    // With no ship-to code, the goods go to the customer's own address.
    const bool own = isBlankField(h.EnvCodigo);
    if (!own && !m_shipTo->SelectByPK(QVariantList {h.VenCliente->AsInteger(), h.EnvCodigo->AsString()}))
        return;
    const QScopedValueRollback<bool> filling(m_fillingShipTo, true);
    const TdcClientesDirEnvio &a = *m_shipTo;
    // Each entry is the target, then its source in the ship-to record, then its source in the
    // customer's address. Which source is used depends on own.
    const QList<QPair<Field *, QPair<Field *, Field *>>> copies
        = {{h.EnvNombre, {a.Nombre, h.VenNombre}}, {h.EnvDirec1, {a.Direccion1, h.VenDirec1}},
            {h.EnvDirec2, {a.Direccion2, h.VenDirec2}}, {h.EnvCPostal, {a.CPostal, h.VenCPostal}},
            {h.EnvPoblacion, {a.Poblacion, h.VenPoblacion}}, {h.EnvEstado, {a.Estado, h.VenEstado}},
            {h.EnvPais, {a.Pais, h.VenPais}}, {h.EnvResponsable, {a.Responsable, h.VenResponsable}}};
    for (const auto &[to, from] : copies)
        to->setValue(own ? from.second->Value() : from.first->Value());
}

void TpcContratoAlquiler::SetShipTo(const QString &code)
{
    // A contract being inserted may have no number yet, so HasContract() alone would turn it away.
    if (!HasContract() && m_header->State() != DataSetState::Insert)
        return;
    // Opening the edit here runs headerBeforeEdit(), so a contract past editing gets its refusal
    // or question before the address changes.
    if (m_header->State() == DataSetState::Browse)
        m_header->Edit();
    m_header->EnvCodigo->setValue(code);
}

// Refuses unknown and finished projects. An empty code is allowed and closes the project record,
// so no earlier project stays loaded.
void TpcContratoAlquiler::projectValidate()
{
    const QString code = m_header->Proyecto->AsString().trimmed();
    if (code.isEmpty()) {
        m_project->Close();
        return;
    }
    m_project->SelectByPKOrRaise(code);
    m_project->CheckNotFinished();
}

void TpcContratoAlquiler::projectChanged()
{
    TdcALContratosCab &h = *m_header;
    const QString code = h.Proyecto->AsString().trimmed();
    if (code.isEmpty())
        return;
    sales::TdcProyectosVentas &p = *m_project;
    if ((!p.Active() || p.IsEmpty() || p.Codigo->AsString().trimmed() != code) && !p.SelectByPK(code))
        return;
    // Comes before the other copies because it runs the customer rules, which refill payment,
    // address and transport. The project's values below must be written over those.
    if (p.Cliente->AsInteger() != h.VenCliente->AsInteger())
        h.VenCliente->setAsInteger(p.Cliente->AsInteger());
    if (!isBlankField(p.Almacen))
        h.Almacen->setValue(p.Almacen->Value());
    if (h.State() == DataSetState::Browse)
        h.Edit();
    if (!isBlankField(p.ReferenciaCliente))
        h.SuReferencia->setValue(p.ReferenciaCliente->Value());
    if (!isBlankField(p.FormaPago))
        h.FormaPago->setValue(p.FormaPago->Value());
    // A project without an address keeps the contract's address, and its Transportista and Portes
    // are not taken either.
    if (isBlankField(p.Direccion1))
        return;
    // The first flag silences shipToChanged() for the Clear() below. With either flag set,
    // postalCodeValidate() does no lookup, so the project's town and province are kept as stored.
    const QScopedValueRollback<bool> filling(m_fillingFromProject, true);
    const QScopedValueRollback<bool> postal(m_fillingPostal, true);
    h.EnvCodigo->Clear();
    h.EnvNombre->setValue(p.Nombre->Value());
    h.EnvDirec1->setValue(p.Direccion1->Value());
    h.EnvDirec2->setValue(p.Direccion2->Value());
    h.EnvCPostal->setValue(p.CPostal->Value());
    h.EnvPoblacion->setValue(p.Poblacion->Value());
    h.EnvEstado->setValue(p.Comunidad->Value());
    h.EnvPais->setValue(p.Pais->Value());
    h.EnvResponsable->setValue(p.Responsable->Value());
    h.Transportista->setValue(p.Transportista->Value());
    h.Portes->setValue(p.Portes->Value());
}

// Completes town and province from a typed postal code. No match leaves the fields as they are,
// one match fills them, and several let the user choose. The flags skip this when an address is
// being copied whole.
void TpcContratoAlquiler::postalCodeValidate(Field &field, bool shipTo)
{
    if (m_fillingPostal || m_fillingShipTo || m_fillingFromCustomer || m_fillingFromProject)
        return;
    TdcALContratosCab &h = *m_header;
    Field *town = shipTo ? h.EnvPoblacion : h.VenPoblacion;
    Field *province = shipTo ? h.EnvEstado : h.VenEstado;
    Field *country = shipTo ? h.EnvPais : h.VenPais;
    const QString code = field.AsString().trimmed();
    if (code.isEmpty())
        return;
    if (!m_postal)
        m_postal = TfwDataComponent::Create<TdcCodigosPostales>(this, QString(), m_connection, Context());
    m_postal->SelectWhere(-1, QStringLiteral("Codigo"), 0, QStringLiteral("Pais"), code, QStringLiteral("="));
    const QScopedValueRollback<bool> filling(m_fillingPostal, true);
    const int found = m_postal->DataSet()->RecordCount();
    if (found <= 1) {
        if (found == 1) {
            DataSet *p = m_postal->DataSet();
            town->setValue(p->FieldByName(QStringLiteral("Poblacion"))->Value());
            province->setValue(p->FieldByName(QStringLiteral("Estado"))->Value());
            // A country already on the contract is kept; the one from the postal table only fills
            // a gap.
            if (isBlankField(country))
                country->setValue(p->FieldByName(QStringLiteral("Pais"))->Value());
        }
        m_postal->Close();
        return;
    }
    m_postal->Close();
    ChoosePostalCode(shipTo);
}

void TpcContratoAlquiler::ChoosePostalCode(bool shipTo)
{
    TdcALContratosCab &h = *m_header;
    TRentalPostalChoice choice;
    Field *code = shipTo ? h.EnvCPostal : h.VenCPostal;
    // Without a card, or if no choice is made, the address stays untouched.
    if (!Card || !Card->ChoosePostalCode(code->AsString().trimmed(), choice))
        return;
    // Writing the code runs postalCodeValidate() again, which would find the same several matches
    // and ask once more. Called from there the flag is already set, and the rollback puts back
    // that earlier value.
    const QScopedValueRollback<bool> filling(m_fillingPostal, true);
    if (h.State() == DataSetState::Browse)
        h.Edit();
    Field *country = shipTo ? h.EnvPais : h.VenPais;
    code->setValue(choice.Codigo);
    (shipTo ? h.EnvPoblacion : h.VenPoblacion)->setValue(choice.Poblacion);
    (shipTo ? h.EnvEstado : h.VenEstado)->setValue(choice.Provincia);
    if (isBlankField(country))
        country->setValue(choice.Pais);
}

// ---- tax id, payment and deposit

void TpcContratoAlquiler::taxIdSetText(Field &field, const QString &text)
{
    SetTypedTaxId(field, int(m_header->TipoNIF->AsInteger()), m_header->VenPais->AsString(), text);
}

// A tax id copied from the customer record is not checked for duplicates; one typed by hand is.
// The customer's code goes along with it to the search.
void TpcContratoAlquiler::taxIdValidate()
{
    if (m_fillingFromCustomer || isBlankField(m_header->NIF))
        return;
    if (!m_nif)
        m_nif = new TkvBuscarNIFDuplicado(this, m_connection, m_env.Company);
    m_nif->Execute(m_header->NIF->AsString(), int(m_header->VenCliente->AsInteger()), Ask);
}

void TpcContratoAlquiler::VerifyTaxId()
{
    VerifyTaxIdWithAgency(
        int(m_header->TipoNIF->AsInteger()), m_header->NIF->AsString(), m_header->VenNombre->AsString(), false);
}

void TpcContratoAlquiler::paymentValidate()
{
    if (!isBlankField(m_header->FormaPago))
        m_payment->SelectByPKOrRaise(m_header->FormaPago->AsString().trimmed());
}

// The payment method decides the deposit. Writing Fianza fires depositChanged(), which may remind
// the user about the lines.
void TpcContratoAlquiler::paymentChanged()
{
    const QString code = m_header->FormaPago->AsString().trimmed();
    if (code.isEmpty())
        return;
    if ((!m_payment->Active() || m_payment->IsEmpty() || m_payment->Codigo->AsString().trimmed() != code)
        && !m_payment->SelectByPK(code))
        return;
    m_header->Fianza->setAsInteger(m_payment->FianzaAlquiler->AsInteger());
}

// Only a reminder: the lines are not changed here. A contract still being inserted gets none.
void TpcContratoAlquiler::depositChanged()
{
    if (m_header->State() != DataSetState::Insert && HasLines())
        tell(QStringLiteral("Revisar la Fianza en las líneas"));
}

// ---- lines

bool TpcContratoAlquiler::HasLines()
{
    const QString numero = Numero();
    if (numero.isEmpty())
        return false;
    auto *lines = TfwDataComponent::Create<TdcALContratosLin>(this, QString(), m_connection, Context());
    const bool any
        = lines->SelectWhere(m_env.Company, QStringLiteral("Numero"), 1, QString(), numero, QStringLiteral("="));
    delete lines;
    return any;
}

// True when there is no number or no line, since nothing contradicts it. A blank product, an
// unknown one or a Tipo other than 2 makes it false and ends the loop: with types 2, 1, 2 the
// third line is not read.
bool TpcContratoAlquiler::AllLinesAreServices()
{
    const QString numero = Numero();
    if (numero.isEmpty())
        return true;
    auto *lines = TfwDataComponent::Create<TdcALContratosLin>(this, QString(), m_connection, Context());
    auto *products = TfwDataComponent::Create<TdcALProductos>(this, QString(), m_connection, Context());
    bool all = true;
    lines->SelectWhere(
        m_env.Company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    for (lines->First(); all && !lines->Eof(); lines->Next()) {
        const QString product = lines->Producto->AsString().trimmed();
        all = !product.isEmpty() && products->SelectByPK(product) && products->Tipo->AsInteger() == 2;
    }
    delete lines;
    delete products;
    return all;
}

// Counts stored rows, so callers save the grids beforehand.
int TpcContratoAlquiler::countServices()
{
    const QString numero = Numero();
    if (numero.isEmpty())
        return 0;
    auto *services = TfwDataComponent::Create<TdcALContratoServicios>(this, QString(), m_connection, Context());
    services->SelectWhere(m_env.Company, QStringLiteral("Numero"), 0, QString(), numero, QStringLiteral("="));
    const int count = services->DataSet()->RecordCount();
    delete services;
    return count;
}

// Returns one message per problem; an empty list means the delivery data are complete.
QStringList TpcContratoAlquiler::MissingDeliveryData() const
{
    const TdcALContratosCab &h = *m_header;
    QStringList missing;
    const QDate fecha = fieldDate(h.Fecha);
    const QDate prevista = fieldDate(h.FechaPrevDevolucion);
    // A missing return date is reported like an early one. Leaving on the 10th, a return on the
    // 10th passes and one on the 9th does not. Without a contract date nothing is compared.
    if (fecha.isValid() && (!prevista.isValid() || fecha > prevista))
        missing << QStringLiteral("La Fecha Prevista de Devolución es inferior a la Fecha del Contrato");
    for (const Field *f : {static_cast<const Field *>(h.EntregaNombre), static_cast<const Field *>(h.EntregaNIF),
             static_cast<const Field *>(h.EntregaTelefono), static_cast<const Field *>(h.ServidoPor)})
        if (isBlankField(f))
            missing << f->DisplayLabel() + QStringLiteral(": Esta sin rellenar");
    return missing;
}

// ---- print, confirm, finish

void TpcContratoAlquiler::PrintContract()
{
    TfwHourglass hourglass;
    saveGrids();
    if (!HasContract())
        return;
    const QString numero = Numero();
    // The checks belong to the first print, before the contract is in force. Reprinting a later
    // one goes straight to the card.
    if (Estado() < ecVigente) {
        // A contract made up of services needs no delivery data, so the question is skipped.
        if (!AllLinesAreServices()) {
            const QStringList missing = MissingDeliveryData();
            if (!missing.isEmpty()) {
                QStringList entries;
                for (const QString &m : missing)
                    entries << QStringLiteral("· ") + m;
                if (!AskYes(Ask, entries.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n¿Desea Continuar?"), 1))
                    return;
            }
        }
        // The exit readings of every line whose product has meters.
        if (Card) {
            auto *lines = TfwDataComponent::Create<TdcALContratosLin>(this, QString(), m_connection, Context());
            auto *meters = TfwDataComponent::Create<TdcALProductosContadores>(this, QString(), m_connection, Context());
            bool ok = true;
            lines->SelectWhere(
                m_env.Company, QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
            for (lines->First(); ok && !lines->Eof(); lines->Next()) {
                const QString product = lines->Producto->AsString().trimmed();
                if (product.isEmpty()
                    || !meters->SelectWhere(
                        m_env.Company, QStringLiteral("Codigo"), 1, QString(), product, QStringLiteral("=")))
                    continue;
                // A false answer ends the loop and, after the temporary components are deleted,
                // the whole print. The contract then stays unconfirmed.
                ok = Card->CaptureExitMeters(numero, int(lines->Linea->AsInteger()));
            }
            delete lines;
            delete meters;
            if (!ok)
                return;
        }
    }
    const bool prepared = Card ? Card->PrintContract(numero) : false;
    // Rereads the row so that the state tested below is the stored one, in case it changed during
    // printing.
    SelectContract(numero);
    // A first print leads on to confirmation, which still asks the user. Without a card prepared
    // is false, so nothing is confirmed.
    if (prepared && Estado() < ecVigente)
        ConfirmContract();
}

// Contracts with TipoContrato 1 invoice their services without asking. Others are asked only if
// they have services, and with none the answer is no.
bool TpcContratoAlquiler::askInvoiceServices()
{
    if (m_header->TipoContrato->AsInteger() == 1)
        return true;
    if (countServices() == 0)
        return false;
    return AskYes(Ask, FacturarServiciosText, 1);
}

void TpcContratoAlquiler::ConfirmContract()
{
    saveGrids();
    if (!HasContract() || Estado() != ecEdicion || !AskYes(Ask, ConfirmarText, 1))
        return;
    TfwHourglass hourglass;
    // Checks FraCliente, the customer who receives the invoice, before billing has changed
    // anything.
    m_credit->Check(int(m_header->FraCliente->AsInteger()), Currency(), Ask);
    const QScopedValueRollback<bool> confirming(m_confirming, true);
    const QString numero = Numero();
    // Asked before billing starts, so the process runs without waiting for this answer.
    const bool invoiceServices = askInvoiceServices();
    try {
        if (Billing.ConfirmContract)
            Billing.ConfirmContract(numero, invoiceServices);
    } catch (...) {
        // Billing may have failed partway, so the card shows what is stored before the error goes
        // on to the caller.
        SelectContract(numero);
        throw;
    }
    // Reread before the results are shown, so the card behind them already has the new state.
    SelectContract(numero);
    if (Billing.ShowResults)
        Billing.ShowResults();
}

void TpcContratoAlquiler::FinishContract()
{
    saveGrids();
    if (!HasContract() || Estado() != ecVigente)
        return;
    // Checked again here, since the customer may have changed since the contract was made.
    m_customer->SelectByPKOrRaise(m_header->VenCliente->AsInteger());
    m_customer->CheckUseInDocument();
    const QString numero = Numero();
    {
        // The inner block ends the hourglass before the return report and the closing message.
        TfwHourglass hourglass;
        if (Card)
            Card->RunFinish(numero, m_header->EntregaNombre->AsString(), AllLinesAreServices());
        SelectContract(numero);
    }
    // The reread state tells whether the finish went through. If the user left it halfway, or
    // there is no card, the method stops here.
    if (Estado() != ecFinalizado)
        return;
    if (Card)
        Card->PrintReturnReport(numero);
    // A following contract means the rental goes on under a new number. It is read now because
    // OpenContract() may move the card to another row.
    const QString next = m_header->NumeroSiguiente->AsString().trimmed();
    if (next.isEmpty())
        return;
    if (Card)
        Card->OpenContract(next);
    // Shown after the new contract is opened, so the user has before them the fields the message
    // asks them to check.
    Tell(Ask, RealquilerText, TfwRuleLook::Information);
}

} // namespace talvo::rental
