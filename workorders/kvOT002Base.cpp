/*
 * Runs the rules of one workshop document card: a header, two line sets told apart by line type,
 * and lookups for customer, vehicle file, brand and centre that fill the header. Control enters
 * through dataset events and field events; a validator usually loads a lookup record, and the
 * change handler then copies from it into the header. Values the code writes fire the same
 * handlers, so shared flags separate them from what the user typed. The order of assignments
 * therefore matters in many methods, because one field's rule often reads or overwrites another
 * field.
 */
#include "workorders/kvOT002Base.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/TaxIdVerification.h"
#include "masterdata/CounterNumbering.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/qmCentros.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "sales/cCreditoDisponibleCliente.h"
#include "sales/kvVentasBuscar.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;
using dataset::Field;

namespace {

// Spaces alone count as empty, so a key padded with blanks is treated as no key.
bool blank(const Field *f)
{
    return f->IsNull() || f->AsString().trimmed().isEmpty();
}

} // namespace

const QString TpcOT002Base::ClaseIncorrectaText = QStringLiteral("Clase OT Incorrecta");
const QString TpcOT002Base::NumeroInexistenteText = QStringLiteral("Numero Inexistente: ");
const QString TpcOT002Base::SerieNumeradaText
    = QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. ");

// Gathers from the session and the company settings what the card's rules need, so that the
// controller reads them from one struct. The company is the caller's choice and is not taken from
// the session.
TWorkOrderCardEnvironment TWorkOrderCardEnvironment::OfSession(int company, const TkvRegistroEmpresa &settings)
{
    return {.Company = company,
        .User = SessionContext().User,
        .CentroUsuario = State().UserCentre(),
        .OTSerie = settings.OTSerie,
        .AlmacenCentral = settings.AlmacenCentral,
        .GrupoContableNegoTaller = settings.GrupoContableNegoTaller,
        .GrupoContableProd = settings.GrupoContableProd,
        .SerieIVAExento = settings.SerieIVAExento,
        .TPVClienteContado = settings.TPVClienteContado,
        .FileWord = WorkshopCaption(settings),
        .AccesoAreasRestingidas = State().UserRights().restrictedAreaAccess};
}

// Zero means the class has no counter. Both the numbering callback and the header's check before
// posting turn it into a stop, so a new class needs its case here before its documents can be
// numbered.
int WorkOrderCounterCode(int clase)
{
    switch (clase) {
    case otcCita:
        return 44;
    case otcPresupuesto:
        return 45;
    case otcOrden:
        return 43;
    default:
        return 0;
    }
}

// ---- the document

TWorkOrderDocument::TWorkOrderDocument(TpcOT002Base &controller, TfwConnection &connection, const TfwContext &context)
    : TfwDocument(&controller, connection, context)
    , m_controller(controller)
{
    SetHeaderWrite(TfwHeaderWrite::Alone);
    SetHeaderRepost(TfwHeaderRepost::BeforeLineChange);
    // The counter code is worked out from the header's class each time the callback runs, since
    // the class can still change after this object is built.
    TfwNumbering numbering = CounterNumbering(
        *this, [this] { return m_controller.Counters(); },
        [this] {
            const int code = WorkOrderCounterCode(m_controller.Header()->Clase->AsInteger());
            if (code == 0)
                RaiseStop(TpcOT002Base::ClaseIncorrectaText);
            return code;
        },
        false);
    numbering.RequiredBeforeNumber = true;
    Attach(controller.Header(), nullptr, {QStringLiteral("Clase"), QStringLiteral("Numero")}, numbering);
    // Both line sets use the same component type; the fixed TipoLinea value is what keeps
    // operations and products apart. The step of 10000 leaves unused numbers between neighbouring
    // lines.
    const auto set = [](TdcOTOrdenLin *lines, TWorkOrderLineRules &rules, int kind) {
        TfwLineSet s;
        s.Lines = lines;
        s.LineNumberStep = 10000;
        s.FixedValues = {{QStringLiteral("TipoLinea"), kind}};
        // The rules are held by reference and tested when called, so the controller may assign
        // them after the document exists, and an unset rule yields no notes. The rule structs must
        // outlive the line sets.
        s.Check = [&rules] { return rules.Check ? rules.Check() : TfwRuleNotes(); };
        s.Defaults = [&rules] {
            if (rules.Defaults)
                rules.Defaults();
        };
        s.Calculate = [&rules] {
            if (rules.Calculate)
                rules.Calculate();
        };
        return s;
    };
    AddLineSet(set(controller.Operations(), controller.OperationRules, otlOperacion));
    AddLineSet(set(controller.Products(), controller.ProductRules, otlProducto));
}

void TWorkOrderDocument::HeaderDefaults()
{
    m_controller.headerNewRecord();
}

// ---- the controller

TpcOT002Base::TpcOT002Base(QObject *owner, TfwConnection *connection, const TWorkOrderCardEnvironment &environment)
    : QObject(owner)
    , m_connection(connection)
    , m_env(environment)
{
    const TfwContext context = Context();
    m_header = TfwDataComponent::Create<TdcOTOrdenCab>(this, QStringLiteral("OTOrdenCab"), connection, context);
    m_header->SetClass(m_class);
    m_operations
        = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("OTOrdenLinOperaciones"), connection, context);
    m_products
        = TfwDataComponent::Create<TdcOTOrdenLin>(this, QStringLiteral("OTOrdenLinProductos"), connection, context);
    m_counters = TfwDataComponent::Create<TdcContadores>(this, QString(), connection, context);
    m_file = TfwDataComponent::Create<TdcOTExpedientes>(this, QStringLiteral("OTExpedientes"), connection, context);
    m_customer = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, context);
    m_shipTo
        = TfwDataComponent::Create<TdcClientesDirEnvio>(this, QStringLiteral("ClientesDirEnvio"), connection, context);
    m_brand = TfwDataComponent::Create<TdcOTMarcas>(this, QStringLiteral("OTMarcas"), connection, context);
    m_credit = new TcCreditoDisponibleCliente(this, connection, m_env.Company,
        {.TPVClienteContado = m_env.TPVClienteContado, .AccesoAreasRestingidas = m_env.AccesoAreasRestingidas});
    m_centre = new TkvBuscarDatosCentro(this, connection, m_env.Company);

    // The card's rules come first; the document's follow them on each event.
    installHeaderEvents();
    // The handlers are in place before the document exists, which is why the Numero rule tests
    // m_document before asking it anything.
    installFieldRules();
    m_document = new TWorkOrderDocument(*this, *connection, context);

    // The file is changed from the card only by its own situation update.
    for (DataSetEvent event : {DataSetEvent::BeforeInsert, DataSetEvent::BeforeEdit, DataSetEvent::BeforeDelete})
        m_file->DataSet()->setEvent(event, [this](DataSet &) {
            // Only code that sets m_bypass for the length of its own write gets past this; any
            // other insert, edit or delete through this component ends in Abort.
            if (!m_bypass)
                Abort();
        });

    // The user's centre is looked up once here. Only a successful lookup sets m_centreKnown, which
    // headerNewRecord requires before it writes Centro into a new document.
    if (!m_env.CentroUsuario.trimmed().isEmpty()) {
        m_centre->Centro = m_env.CentroUsuario;
        if (m_centre->Execute(false)) {
            m_centreKnown = true;
            m_defaultSeries = m_env.OTSerie;
            m_defaultWarehouse = m_centre->Almacen;
        }
    }
}

TpcOT002Base::~TpcOT002Base() = default;

TpcOT002Base *TpcOT002Base::Of(const QObject *master)
{
    return DocumentControllerOf<TpcOT002Base>(master);
}

// Starts from the session's context but puts the environment's company and user over it, so every
// component created here works for the company the card was built for, even if the session holds
// another.
TfwContext TpcOT002Base::Context() const
{
    TfwContext context = SessionContext();
    context.Company = m_env.Company;
    context.User = m_env.User;
    return context;
}

// Keeps m_class, used to build document keys, in step with the header component. No record is
// loaded here, so a document has to be selected afterwards.
void TpcOT002Base::SetDocumentClass(int clase)
{
    m_class = clase;
    m_header->SetClass(clase);
}

// A new header that has no number yet does not count as a document. Active is tested first so that
// fields are not read on a closed dataset.
bool TpcOT002Base::HasDocument() const
{
    return m_header->Active() && !m_header->IsEmpty() && !blank(m_header->Numero);
}

QString TpcOT002Base::Numero() const
{
    return m_header->Active() && !m_header->IsEmpty() ? m_header->Numero->AsString().trimmed() : QString();
}

void TpcOT002Base::tell(const QString &text)
{
    Tell(Ask, text, TfwRuleLook::Information);
}

// Expects a class and a number, either as a list of two or as that list wrapped in a list of one.
// Anything shorter, such as a null key, selects m_class with a null number.
void TpcOT002Base::SelectDocument(const QVariant &key)
{
    QVariantList pair = key.toList();
    // For example, a list whose single element is the list {class, number} is unwrapped here to
    // those two values.
    if (pair.size() == 1)
        pair = pair.first().toList();
    if (pair.size() < 2) {
        m_header->SelectByPK(QVariantList {m_class, QVariant()});
        return;
    }
    m_header->SelectByPK(QVariantList {pair.at(0), pair.at(1)});
    // A document of another class is announced and then left again, so the card does not stay on a
    // record that its rules were not set up for.
    if (!m_header->IsEmpty() && !m_header->Numero->IsNull() && m_header->Clase->AsInteger() != m_class) {
        tell(ClaseIncorrectaText);
        m_header->SelectByPK(QVariantList {m_class, QVariant()});
    }
}

// The number is read before selecting, because the selection replaces the record it comes from.
// With no number, the null key takes the short path of SelectDocument.
void TpcOT002Base::ReloadDocument()
{
    const QString numero = Numero();
    SelectDocument(numero.isEmpty() ? QVariant() : QVariant(QVariantList {m_class, numero}));
}

bool TpcOT002Base::NavigateDocument(int direction)
{
    return m_header->Navigate(direction);
}

// Pending grid edits belong to the document being left, so they are saved before the new one
// replaces it.
void TpcOT002Base::NewDocument()
{
    saveGrids();
    m_document->NewDocument();
}

void TpcOT002Base::saveGrids()
{
    forProducts([](IWorkOrderProductLines &lines) { lines.SavePendingEdits(); });
    forOperations([](IWorkOrderOperationLines &lines) { lines.SavePendingEdits(); });
}

// Without a card there are no grids, and the step is simply not run; this lets the controller work
// with no form attached. The operations variant behaves alike.
void TpcOT002Base::forProducts(const std::function<void(IWorkOrderProductLines &)> &step)
{
    if (!Card)
        return;
    for (IWorkOrderProductLines *lines : Card->ProductLines())
        step(*lines);
}

void TpcOT002Base::forOperations(const std::function<void(IWorkOrderOperationLines &)> &step)
{
    if (!Card)
        return;
    for (IWorkOrderOperationLines *lines : Card->OperationLines())
        step(*lines);
}

// ---- header events

void TpcOT002Base::installHeaderEvents()
{
    DataSet *ds = m_header->DataSet();
    ds->setEvent(DataSetEvent::BeforeEdit, [this](DataSet &) { headerBeforeEdit(); });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](DataSet &) { headerBeforeDelete(); });
    ds->setEvent(DataSetEvent::BeforePost, [this](DataSet &) { headerBeforePost(); });
    // Opening and moving both lead to the same handler, so the vehicle file follows the header
    // whichever way a record becomes current.
    ds->setEvent(DataSetEvent::AfterScroll, [this](DataSet &) { headerRecordChanged(); });
    ds->setEvent(DataSetEvent::AfterOpen, [this](DataSet &) { headerRecordChanged(); });
}

// Keeps m_file on the header's vehicle file, or on a null key when there is none. Clearing
// m_customerData stops edits made on one document from prompting a customer update on the next.
void TpcOT002Base::headerRecordChanged()
{
    const QString expediente = m_header->IsEmpty() ? QString() : m_header->Expediente->AsString().trimmed();
    m_file->SelectByPK(expediente.isEmpty() ? QVariant() : QVariant(expediente));
    m_customerData = false;
}

// Supplies the defaults when the document object asks for them. The central warehouse must be
// written before Centro, because the centre's change rule replaces it with that centre's own
// warehouse.
void TpcOT002Base::headerNewRecord()
{
    TdcOTOrdenCab &h = *m_header;
    h.Fecha->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    h.Almacen->setValue(m_env.AlmacenCentral);
    // The centre's rules give the series and the warehouse; a user centre
    // that is no row of Centros is left out, so that a new document can
    // still be started.
    if (m_centreKnown)
        h.Centro->setValue(m_env.CentroUsuario);
    // The centre's rule may already have set the series, in which case it is kept. This covers a
    // user without a known centre.
    if (h.Serie->IsNull())
        h.Serie->setAsInteger(m_defaultSeries);
    h.GrupoContable->setValue(m_env.GrupoContableNegoTaller);
    h.GrupoContableExpediente->setValue(m_env.GrupoContableProd);
}

// An empty result means the change may go on. The same Estado reads differently by class: 1 is a
// closed order, a quotation in the history or a processed appointment.
QString TpcOT002Base::ClosedChangeText(int clase, int estado)
{
    switch (clase) {
    case otcOrden:
        if (estado == 1)
            return QStringLiteral("No es posible modificar/borrar una OT Cerrada. Si desea modificarla primero debera "
                                  "retrocerderla.");
        if (estado >= 2)
            return QStringLiteral("No es posible modificar/borrar una OT en el Histórico.");
        break;
    case otcPresupuesto:
        if (estado == 1)
            return QStringLiteral("No es posible modificar/borrar una un Presupuesto en el Histórico.");
        break;
    case otcCita:
        if (estado == 1)
            return QStringLiteral("No es posible modificar/borrar una Cita Procesada.");
        if (estado >= 2)
            return QStringLiteral("No es posible modificar/borrar una Cita Anulada.");
        break;
    default:
        break;
    }
    return QString();
}

// Returns normally when the change is allowed; otherwise Abort ends the operation, so callers
// place it before any step with effects. The refusal also holds without a card, only the message
// bar is skipped.
void TpcOT002Base::RefuseClosedChange()
{
    const QString text = ClosedChangeText(m_header->Clase->AsInteger(), m_header->Estado->AsInteger());
    if (text.isEmpty())
        return;
    if (Card)
        Card->ShowMessageBar(text);
    Abort();
}

QString TpcOT002Base::DeleteConfirmation(bool header)
{
    return header ? QStringLiteral("¿Borrar Cabecera y Lineas?") : QStringLiteral("¿Borrar Línea?");
}

// Saves the grids even if the edit is then refused. State 0 is open, and m_bypass lets ChangePhase
// edit a closed document. The exception for the Numero field is harmless to a closed document
// because numberChanged cancels the edit once a number is typed.
void TpcOT002Base::headerBeforeEdit()
{
    saveGrids();
    if (m_header->Estado->AsInteger() == 0 || m_bypass)
        return;
    // The user is typing a number to move to another document.
    if (Card && Card->IsActiveField(m_header->Numero))
        return;
    RefuseClosedChange();
}

// The checks that can stop the delete come first and the folder removal last, so a refused delete
// leaves the folder in place.
void TpcOT002Base::headerBeforeDelete()
{
    RefuseClosedChange();
    // The test for a number below also matters for the path: with an empty number it would be just
    // "OT/", the parent of the order folders.
    forProducts([](IWorkOrderProductLines &lines) { lines.CheckNoLoadedProducts(); });
    // An empty folder of the order goes with it; one that still holds files
    // stops the delete. Without a linked-files folder there is none.
    if (m_header->Clase->AsInteger() == otcOrden && !Numero().isEmpty()
        && !CompanyFolder(QLatin1String(kLinkedFilesFolderParameter)).trimmed().isEmpty())
        RemoveLinkedFilesFolder(QStringLiteral("OT/") + Numero());
}

// Checks run before anything is written, and the offer to update the customer comes last because
// it posts another record; a header that fails its checks never gets that far.
void TpcOT002Base::headerBeforePost()
{
    TdcOTOrdenCab &h = *m_header;
    const int clase = h.Clase->AsInteger();
    // Compares days, not times: a document dated 10 May 18:00 accepts a delivery on 10 May 09:00
    // but refuses one on 9 May. If either date is null, nothing is compared.
    const auto notBefore = [&h](TfwDateTimeField *later) {
        if (!later->IsNull() && !h.Fecha->IsNull() && h.Fecha->AsDateTime().date() > later->AsDateTime().date())
            RaiseFieldError(later,
                QStringLiteral("El valor de este campo no puede ser inferior al campo %1").arg(h.Fecha->DisplayLabel()),
                h.Numero);
    };
    if (clase == otcOrden)
        notBefore(h.FechaEntrega);
    if (clase == otcCita) {
        // 30 December 1899 is day zero of the OLE date format, so a date stored as 0 is treated as
        // not filled in, just like null.
        if (h.FechaPrevista->IsNull() || h.FechaPrevista->AsDateTime().date() <= QDate(1899, 12, 30))
            RaiseFieldError(h.FechaPrevista, QStringLiteral("Esta sin rellenar"), h.Numero);
        notBefore(h.FechaPrevista);
    }
    // Only a new document without a number still has to draw one, and that needs a series and a
    // class with a counter. One that already has a number skips both tests.
    if (h.State() == DataSetState::Insert && blank(h.Numero)) {
        if (h.Serie->AsInteger() == 0)
            RaiseFieldError(h.Serie, QStringLiteral("No puede quedarse sin rellenar."), h.Numero);
        if (WorkOrderCounterCode(clase) == 0)
            RaiseStop(ClaseIncorrectaText);
    }
    offerCustomerUpdate();
}

// Asks only if the user changed one of the watched name, address, contact or tax id fields. The
// flag is cleared before the question, so answering no does not bring it back at the next post
// unless a field changes again.
void TpcOT002Base::offerCustomerUpdate()
{
    TdcOTOrdenCab &h = *m_header;
    if (!m_customerData)
        return;
    m_customerData = false;
    if (h.VenCliente->AsInteger() == m_env.TPVClienteContado)
        return;
    if (!AskYes(Ask,
            QStringLiteral("¿Desea actualizar la ficha del cliente con los nuevos datos introducidos en esta orden?"),
            1))
        return;
    TdcClientes &c = *m_customer;
    // A customer that cannot be found raises here, inside the header's BeforePost, and so stops
    // the header from being posted too.
    c.SelectByPKOrRaise(h.VenCliente->AsInteger());
    c.Edit();
    c.Nombre->setValue(h.VenNombre->Value());
    c.DirFiscal1->setValue(h.VenDirec1->Value());
    c.DirFiscal2->setValue(h.VenDirec2->Value());
    c.CPostal->setValue(h.VenCPostal->Value());
    c.Poblacion->setValue(h.VenPoblacion->Value());
    c.Estado->setValue(h.VenEstado->Value());
    c.Pais->setValue(h.VenPais->Value());
    c.Responsable->setValue(h.VenResponsable->Value());
    c.Telefono1->setValue(h.VenTelefono->Value());
    c.EMail1->setValue(h.EMail->Value());
    c.NIF->setValue(h.NIF->Value());
    c.TipoNIF->setValue(h.TipoNIF->Value());
    c.Post();
}

// ---- field rules

void TpcOT002Base::installFieldRules()
{
    TdcOTOrdenCab &h = *m_header;
    h.Numero->OnChange = [this](Field &) {
        // Only a number the user typed moves: not one the document writes.
        if (!(m_document && m_document->SettingNumber()))
            numberChanged();
    };
    h.Centro->OnValidate = [this](Field &) { centreValidate(); };
    h.Centro->OnChange = [this](Field &) { centreChanged(); };
    h.Serie->OnValidate = [this](Field &) { seriesValidate(); };
    h.Serie->OnChange = [this](Field &) { seriesChanged(); };
    h.Fecha->OnChange = [this](Field &) { checkWarranty(); };
    h.Expediente->OnValidate = [this](Field &) { fileValidate(); };
    h.Expediente->OnChange = [this](Field &) { fileChanged(); };
    h.SituacionExpedienteFinal->OnChange = [this](Field &) { situationChanged(); };
    h.Matricula->OnValidate = [this](Field &) { plateValidate(); };
    h.Marca->OnChange = [this](Field &) { brandChanged(); };
    h.VenCliente->OnValidate = [this](Field &) { customerValidate(); };
    h.VenCliente->OnChange = [this](Field &) { customerChanged(); };
    h.TraCodigo->OnValidate = [this](Field &) { shipToValidate(); };
    h.TraCodigo->OnChange = [this](Field &) { shipToChanged(); };
    // These fields are copies of the customer's own data. A change by the user marks them for the
    // offer made at posting, while m_fillingFromCustomer keeps copies made by fillFromCustomer
    // from counting as changes.
    for (Field *f : QList<Field *> {h.VenNombre, h.VenDirec1, h.VenDirec2, h.VenCPostal, h.VenPoblacion, h.VenEstado,
             h.VenPais, h.VenResponsable, h.NIF, h.VenTelefono, h.EMail})
        f->OnChange = [this](Field &) {
            if (!m_fillingFromCustomer)
                m_customerData = true;
        };
    h.NIF->OnSetText = [this](Field &field, const QString &text) { nifSetText(field, text); };
    h.NIF->OnValidate = [this](Field &) { nifValidate(); };
}

// In Edit, a typed number means a move: the edit is cancelled and the document opened, or reported
// as missing. In Insert, an existing number drops the new record and opens the old one, while an
// unknown number stays as the new document's number. An empty number in Insert is ignored, as
// happens when the centre or customer rules clear it.
void TpcOT002Base::numberChanged()
{
    TdcOTOrdenCab &h = *m_header;
    // Read before any Cancel, which discards the typed value.
    const QString typed = h.Numero->AsString().trimmed();
    const DataSetState state = h.State();
    if (state != DataSetState::Edit && !(state == DataSetState::Insert && !typed.isEmpty()))
        return;
    // A second header component does the lookup, so m_header is not moved while it is still being
    // edited. It is created on first use and then kept.
    if (!m_second)
        m_second = TfwDataComponent::Create<TdcOTOrdenCab>(
            this, QStringLiteral("OTOrdenCabNumero"), m_connection, Context());
    const bool found = m_second->SelectByPK(QVariantList {m_class, typed});
    m_second->Close();
    if (state == DataSetState::Edit) {
        h.Cancel();
        if (found) {
            SelectDocument(QVariantList {m_class, typed});
            return;
        }
        Tell(Ask, NumeroInexistenteText + typed);
        if (Card)
            Card->FocusField(h.Numero);
        return;
    }
    if (found) {
        h.Cancel();
        SelectDocument(QVariantList {m_class, typed});
    }
}

// Refreshes the defaults that centreChanged writes next, so it has to run first. If Execute
// returns false, the previous defaults stay.
void TpcOT002Base::centreValidate()
{
    if (blank(m_header->Centro))
        return;
    m_centre->Centro = m_header->Centro->AsString();
    if (m_centre->Execute(true)) {
        m_defaultSeries = m_env.OTSerie;
        m_defaultWarehouse = m_centre->Almacen;
    }
}

void TpcOT002Base::centreChanged()
{
    TdcOTOrdenCab &h = *m_header;
    if (blank(h.Centro))
        return;
    // The number has to be cleared before the series is set, because seriesValidate refuses any
    // series change on a numbered document. It also refuses in Edit, hence the limit to Insert.
    if (h.State() == DataSetState::Insert && h.Serie->AsInteger() != m_defaultSeries) {
        h.Numero->Clear();
        h.Serie->setAsInteger(m_defaultSeries);
    }
    h.Almacen->setValue(m_defaultWarehouse);
}

// The number is drawn for a series, so the series is fixed once a number exists, and also for any
// document opened for editing.
void TpcOT002Base::seriesValidate()
{
    if (m_header->State() == DataSetState::Edit || !blank(m_header->Numero))
        RaiseStop(SerieNumeradaText);
}

void TpcOT002Base::seriesChanged()
{
    // A SerieIVAExento of 0 means none is configured; without that test, a document with series 0
    // would match it and be given regime 2.
    if (m_env.SerieIVAExento != 0 && m_header->Serie->AsInteger() == m_env.SerieIVAExento)
        m_header->RegimenIVA->setAsInteger(2);
}

// ---- the customer

void TpcOT002Base::CheckCustomerCredit()
{
    // Checks the customer who is invoiced, who may differ from the one in VenCliente.
    m_credit->Check(m_header->FraCliente->AsInteger(), Currency(), Ask);
}

// Runs before the header takes over the customer's data, so declining the question or failing a
// check leaves the copied fields untouched. The question appears only when an existing document
// gets a different customer.
void TpcOT002Base::customerValidate()
{
    TdcOTOrdenCab &h = *m_header;
    if (m_customerChange)
        return;
    if (h.State() == DataSetState::Edit && h.VenCliente->Value() != h.VenCliente->OldValue()
        && !AskYes(Ask, QStringLiteral("¿Confirma el cambio de Cliente para este documento?"), 2))
        Abort();
    m_customer->SelectByPKOrRaise(h.VenCliente->AsInteger());
    m_customer->CheckUseInDocument();
    // Credit is checked for whoever pays. Customer 120 with FacturarA 300 is checked as 300; with
    // FacturarA 0 it is checked as 120.
    const int facturarA = m_customer->FacturarA->AsInteger();
    m_credit->Check(facturarA != 0 ? facturarA : h.VenCliente->AsInteger(), Currency(), Ask);
}

// The header is filled first and posted afterwards by spreadCustomerChange, so the new customer's
// data is saved together with the code. A new document is not posted here.
void TpcOT002Base::customerChanged()
{
    TdcOTOrdenCab &h = *m_header;
    if (m_customerChange)
        return;
    fillFromCustomer();
    if (h.State() != DataSetState::Insert && h.VenCliente->Value() != h.VenCliente->OldValue())
        spreadCustomerChange();
}

void TpcOT002Base::fillFromCustomer()
{
    TdcOTOrdenCab &h = *m_header;
    TdcClientes &c = *m_customer;
    // The validator normally leaves the right customer loaded, and then no second read is needed.
    // If the customer cannot be found, the header is left as it is.
    if (!c.Active() || c.IsEmpty() || c.Codigo->AsInteger() != h.VenCliente->AsInteger())
        if (!c.SelectByPK(h.VenCliente->AsInteger()))
            return;
    {
        // Without this flag, each copied field would look like user input and the post would offer
        // to write the customer's own data back to it. The scope restores the flag even if an
        // assignment raises.
        const QScopedValueRollback<bool> filling(m_fillingFromCustomer, true);
        h.VenNombre->setValue(c.Nombre->Value());
        h.VenDirec1->setValue(c.DirFiscal1->Value());
        h.VenDirec2->setValue(c.DirFiscal2->Value());
        h.VenCPostal->setValue(c.CPostal->Value());
        h.VenPoblacion->setValue(c.Poblacion->Value());
        h.VenEstado->setValue(c.Estado->Value());
        h.VenPais->setValue(c.Pais->Value());
        h.VenResponsable->setValue(c.Responsable->Value());
        h.VenTelefono->setValue(c.Telefono1->Value());
        h.EMail->setValue(c.EMail1->Value());
    }
    h.Zona->setValue(c.Zona->Value());
    h.DtoCliente->setValue(c.Dto->Value());
    // A customer without a group keeps the one already in the header, which for a new document is
    // the default from headerNewRecord.
    if (!blank(c.GrupoContable))
        h.GrupoContable->setValue(c.GrupoContable->Value());
    // The exempt series takes precedence over the customer's own regime, with the same value 2
    // that seriesChanged writes.
    const bool exempt = m_env.SerieIVAExento != 0 && h.Serie->AsInteger() == m_env.SerieIVAExento;
    h.RegimenIVA->setValue(exempt ? QVariant(2) : c.RegimenIVA->Value());
    for (const char *name :
        {"LibreClave1", "LibreClave2", "LibreTexto1", "LibreTexto2", "LibreFecha1", "LibreEntero1", "LibreNumerico1"}) {
        const Field *from = c.DataSet()->FieldByName(QLatin1String(name));
        // A null at the customer does not wipe a value the document already holds.
        if (!from->IsNull())
            h.DataSet()->FieldByName(QLatin1String(name))->setValue(from->Value());
    }
    // Customer 50 with FacturarA 0 or 50 is invoiced to itself. With FacturarA 70, FraCliente
    // becomes 70 and customer 50's tariff, currency and payment terms go only into blank fields.
    const int facturarA = c.FacturarA->AsInteger();
    h.FraCliente->setValue(facturarA != 0 ? facturarA : h.VenCliente->AsInteger());
    // Invoiced to itself, the customer's tax id and terms are the
    // document's; invoiced to another, its terms only fill what the document
    // does not hold yet.
    const bool itself = facturarA == 0 || facturarA == h.VenCliente->AsInteger();
    if (itself) {
        // Here the flag also makes nifValidate skip its search for duplicates, since the tax id
        // comes from the customer's own record.
        const QScopedValueRollback<bool> filling(m_fillingFromCustomer, true);
        h.NIF->setValue(c.NIF->Value());
        h.TipoNIF->setValue(c.TipoNIF->Value());
    }
    for (const auto &[from, to] : QList<QPair<Field *, Field *>> {
             {c.Tarifa, h.Tarifa}, {c.Moneda, h.Moneda}, {c.FormaPago, h.FormaPago}, {c.CtaPago, h.CtaPago}})
        if (itself || blank(to))
            to->setValue(from->Value());
    h.TipoFra->setValue(c.TipoFra->Value());
    h.AgrupaAlbaranes->setValue(c.AgruparAlbaranes->Value());
    // A customer's own series replaces the default on a new document; 0 means it has none. The
    // number is cleared first to satisfy seriesValidate, and setting the series fires
    // seriesChanged, which may replace the regime written above.
    if (h.State() == DataSetState::Insert && c.Serie->AsInteger() != 0) {
        h.Numero->Clear();
        h.Serie->setAsInteger(c.Serie->AsInteger());
    }
}

// Posts the header before touching the lines, so they are brought in line with a customer that is
// already saved. While it runs, m_customerChange keeps the customer rules from asking or filling
// again.
void TpcOT002Base::spreadCustomerChange()
{
    const QScopedValueRollback<bool> changing(m_customerChange, true);
    TfwHourglass hourglass;
    try {
        m_header->Post();
    } catch (...) {
        // A failed post undoes the header edit and passes the error on, so the line updates below
        // are not reached.
        m_header->Cancel();
        throw;
    }
    forProducts([](IWorkOrderProductLines &lines) { lines.SyncCustomerToInvoice(); });
    forOperations([](IWorkOrderOperationLines &lines) { lines.PropagateInvoiceCustomer(); });
}

// The typed text is handed over with the tax id type and country the header holds at that moment.
void TpcOT002Base::nifSetText(Field &field, const QString &text)
{
    SetTypedTaxId(field, m_header->TipoNIF->AsInteger(), m_header->VenPais->AsString(), text);
}

// The search also receives the document's customer code. Its helper object is created on first use
// and reused.
void TpcOT002Base::nifValidate()
{
    if (m_fillingFromCustomer || blank(m_header->NIF))
        return;
    if (!m_nif)
        m_nif = new TkvBuscarNIFDuplicado(this, m_connection, m_env.Company);
    m_nif->Execute(m_header->NIF->AsString(), m_header->VenCliente->AsInteger(), Ask);
}

void TpcOT002Base::VerifyTaxId()
{
    VerifyTaxIdWithAgency(
        m_header->TipoNIF->AsInteger(), m_header->NIF->AsString(), m_header->VenNombre->AsString(), false);
}

void TpcOT002Base::shipToValidate()
{
    if (blank(m_header->TraCodigo))
        return;
    // An address code is looked up under its customer, so the key needs both, and VenCliente must
    // be set before TraCodigo.
    m_shipTo->SelectByPKOrRaise(QVariantList {m_header->VenCliente->AsInteger(), m_header->TraCodigo->AsString()});
}

// A blank code means delivery to the customer's own address, taken from the header's customer
// fields. A code that is not found leaves the delivery fields unchanged.
void TpcOT002Base::shipToChanged()
{
    TdcOTOrdenCab &h = *m_header;
    const bool own = blank(h.TraCodigo);
    if (!own && !m_shipTo->SelectByPK(QVariantList {h.VenCliente->AsInteger(), h.TraCodigo->AsString()}))
        return;
    const TdcClientesDirEnvio &a = *m_shipTo;
    // Each entry holds the target and its two possible sources: TraNombre takes Nombre from the
    // address record, or VenNombre when the code is blank.
    const QList<QPair<Field *, QPair<Field *, Field *>>> copies = {{h.TraNombre, {a.Nombre, h.VenNombre}},
        {h.TraDirec1, {a.Direccion1, h.VenDirec1}}, {h.TraDirec2, {a.Direccion2, h.VenDirec2}},
        {h.TraCPostal, {a.CPostal, h.VenCPostal}}, {h.TraPoblacion, {a.Poblacion, h.VenPoblacion}},
        {h.TraEstado, {a.Estado, h.VenEstado}}, {h.TraPais, {a.Pais, h.VenPais}},
        {h.TraResponsable, {a.Responsable, h.VenResponsable}}, {h.TraTelefono, {a.Telefono1, h.VenTelefono}}};
    for (const auto &[to, from] : copies)
        to->setValue(own ? from.second->Value() : from.first->Value());
}

// Opens the header for editing if needed and lets the field's rules copy the address. The change
// is not posted here, and nothing happens without a document unless one is being entered.
void TpcOT002Base::SetShipTo(const QString &code)
{
    if (!HasDocument() && m_header->State() != DataSetState::Insert)
        return;
    if (m_header->State() == DataSetState::Browse)
        m_header->Edit();
    m_header->TraCodigo->setValue(code);
}

// ---- the vehicle or machine file

void TpcOT002Base::CheckPrintable()
{
    // Applies only to open orders with a vehicle file; anything else passes at once.
    TdcOTOrdenCab &h = *m_header;
    if (h.Clase->AsInteger() != otcOrden || h.Estado->AsInteger() != 0 || blank(h.Expediente))
        return;
    m_file->SelectByPKOrRaise(h.Expediente->AsString().trimmed());
    const qint64 km = m_file->Km->AsInteger();
    // A reading of 0 on the file means there is nothing to compare with. With 50000 on the file,
    // an order showing 48000 is refused and one showing 50000 passes.
    if (km != 0 && h.KM->AsInteger() < km)
        RaiseFieldError(h.KM, QStringLiteral(" no puede ser inferior al de la ficha"), h.Numero);
}

// The last day still counts: an end of 10 May covers a document of 10 May but not of 11 May.
// Without an end date there is no warranty; without a document date, any valid end is enough.
bool TpcOT002Base::InWarranty() const
{
    const QDate end = m_header->FechaFinGarantia->IsNull() ? QDate() : m_header->FechaFinGarantia->AsDateTime().date();
    const QDate date = m_header->Fecha->IsNull() ? QDate() : m_header->Fecha->AsDateTime().date();
    return end.isValid() && (!date.isValid() || end >= date);
}

void TpcOT002Base::checkWarranty()
{
    const bool in = InWarranty();
    // The message appears only when the result differs from the stored flag, so the comparison has
    // to come before the flag is written.
    if (in != (m_header->EnGarantia->AsInteger() == 1))
        tell(in ? m_env.FileWord + QStringLiteral("con Garantia Vigente")
                : m_env.FileWord
                    + QStringLiteral(
                        " sin Garantia Vigente. Revise que las líneas el Cliente a Facturar sea el correcto"));
    m_header->EnGarantia->setAsInteger(in ? 1 : 0);
}

// Clearing the field also empties m_file, so data of the previous vehicle is not taken for the
// current one.
void TpcOT002Base::fileValidate()
{
    const QString id = m_header->Expediente->AsString().trimmed();
    if (id.isEmpty()) {
        m_file->SelectByPK(QVariant());
        return;
    }
    m_file->SelectByPKOrRaise(id);
    m_file->CheckWarnings(Ask, m_env.AccesoAreasRestingidas);
}

// Copies the vehicle file into the header, then its customer. Clearing the field copies nothing,
// so values taken over earlier remain.
void TpcOT002Base::fileChanged()
{
    TdcOTOrdenCab &h = *m_header;
    const QString id = h.Expediente->AsString().trimmed();
    if (id.isEmpty())
        return;
    TdcOTExpedientes &f = *m_file;
    if ((!f.Active() || f.IsEmpty() || f.ID->AsString() != id) && !f.SelectByPK(id))
        return;
    h.Descripcion->setValue(f.Descripcion->Value());
    {
        // The plate cannot normally be changed once a vehicle file is set; this flag lets the
        // file's own plate through plateValidate.
        const QScopedValueRollback<bool> filling(m_fillingFromFile, true);
        h.Matricula->setValue(f.Matricula->Value());
    }
    h.TipoExpediente->setValue(f.Tipo->Value());
    h.SituacionExpedienteInicio->setValue(f.Situacion->Value());
    h.Marca->setValue(f.Marca->Value());
    h.Modelo->setValue(f.Modelo->Value());
    h.CodigoModelo->setValue(f.CodigoModelo->Value());
    h.Version->setValue(f.Version->Value());
    h.Color->setValue(f.Color->Value());
    // Must come before the checkWarranty call below, which reads this date. A file without an end
    // date leaves the header's value alone.
    if (!f.FechaFinGarantia->IsNull())
        h.FechaFinGarantia->setValue(f.FechaFinGarantia->Value());
    h.KM->setValue(f.Km->Value());
    h.Proyecto->setValue(f.Proyecto->Value());
    checkWarranty();
    h.GrupoContableExpediente->setValue(f.GrupoContable->Value());
    const int cliente = f.Cliente->AsInteger();
    const QVariant direccion = f.Direccion->Value();
    if (cliente != 0) {
        // A temporary component tests whether the customer exists, because customerValidate would
        // raise on a missing one and break off the copying. It also leaves m_customer on its
        // current record.
        TdcClientes *probe = TfwDataComponent::Create<TdcClientes>(this, QString(), m_connection, Context());
        const bool exists = probe->SelectByPK(cliente);
        delete probe;
        if (exists)
            h.VenCliente->setAsInteger(cliente);
        // Written after VenCliente, because the address is looked up under that customer, and a
        // blank address copies the customer fields just filled in.
        h.TraCodigo->setValue(direccion);
    }
}

// With a vehicle file set, the plate belongs to that file and is refused here. Otherwise the plate
// is used to find the file; when none is found the user is told, but the typed plate is kept.
void TpcOT002Base::plateValidate()
{
    TdcOTOrdenCab &h = *m_header;
    if (m_fillingFromFile)
        return;
    if (!blank(h.Expediente))
        RaiseStop(QStringLiteral("No es posible modificar el campo \"") + h.Matricula->DisplayLabel()
            + QStringLiteral("\" desde aqui."));
    const QString plate = h.Matricula->AsString().trimmed();
    if (plate.isEmpty())
        return;
    // Searching with a separate component leaves m_file where it is. The id and caption are read
    // before it is deleted, since both are needed afterwards.
    TdcOTExpedientes *files = TfwDataComponent::Create<TdcOTExpedientes>(
        this, QStringLiteral("OTExpedientesMatricula"), m_connection, Context());
    const bool found = files->SelectWhere(
        m_env.Company, QStringLiteral("Matricula"), 1, QStringLiteral("ID"), plate, QStringLiteral("="));
    const QString id = found ? files->ID->AsString() : QString();
    const QString caption = files->GetCaption();
    delete files;
    // Setting the file fires its own rules, which copy the vehicle's data, including the plate,
    // into the header.
    if (found)
        h.Expediente->setValue(id);
    else
        Tell(Ask, EfwDCRecordNotFound::forKey({plate}, caption).message());
}

// Offers to carry the order's final situation over to the vehicle file. The file is selected again
// for the comparison, and a difference in upper or lower case alone is no change.
void TpcOT002Base::situationChanged()
{
    TdcOTOrdenCab &h = *m_header;
    const QString id = h.Expediente->AsString().trimmed();
    if (id.isEmpty() || !m_file->SelectByPK(id))
        return;
    const QString now = m_file->Situacion->AsString();
    const QString wanted = h.SituacionExpedienteFinal->AsString();
    if (now.compare(wanted, Qt::CaseInsensitive) == 0)
        return;
    if (!AskYes(Ask,
            QStringLiteral("Actualmente en la ficha, la situación es \"") + now
                + QStringLiteral("\"\r\n¿Desea cambiarla a \"") + wanted + QStringLiteral("\""),
            2, TfwRuleLook::Caution, m_env.FileWord))
        return;
    if (Card)
        Card->SavePendingEdits();
    // Opens the block on editing m_file for this one write; the scope closes it again even if the
    // post fails.
    const QScopedValueRollback<bool> bypass(m_bypass, true);
    m_file->Edit();
    m_file->Situacion->setValue(wanted);
    m_file->Post();
}

// When the brand is blank or unknown, the warranty fields are reset to zero, so those of the
// previous brand do not remain.
void TpcOT002Base::brandChanged()
{
    TdcOTOrdenCab &h = *m_header;
    const bool found = !blank(h.Marca) && m_brand->SelectByPK(h.Marca->AsString());
    h.ClienteGarantia->setValue(found ? m_brand->CodigoGarantia->AsInteger() : 0);
    h.ProveedorGarantia->setValue(found ? m_brand->CodigoProveedor->AsInteger() : 0);
    h.CodigoClienteInterno->setValue(found ? m_brand->CodigoClienteInterno->AsInteger() : 0);
    h.PrecioManodeObraGarantia->setAsCurrency(found ? m_brand->PrecioManodeObraGarantia->AsCurrency() : Currency());
}

// ---- phase

QString TpcOT002Base::PhaseText(int phase)
{
    // An index outside the list gives an empty text instead of an error.
    return OTEntregadoTexts().value(phase);
}

// The position of a phase in the list is the value stored in Entregado, so reordering the texts
// would change the meaning of saved documents.
void TpcOT002Base::ChangePhase()
{
    if (!HasDocument())
        return;
    const QStringList phases = OTEntregadoTexts();
    const int current = m_header->Entregado->AsInteger();
    TfwRuleNotes notes;
    notes.Ask(QStringLiteral("Seleccione la Nueva Fase"), phases)
        .Default(current)
        .Cancelled(-1)
        .Shown(TfwRuleLook::Information, QStringLiteral("Fase O.T. ") + Numero());
    // Cancelling gives -1, which the range test below turns into no change, as does choosing the
    // current phase.
    const int chosen = AskNote(Ask, notes.Notes().first());
    if (chosen < 0 || chosen >= phases.size() || chosen == current)
        return;
    // Only a step back needs confirming: from phase 3 to 1 the user is asked, from 1 to 3 not.
    if (chosen < current
        && !AskYes(
            Ask, QStringLiteral("¿Confirma el cambio de fase a \"") + phases.at(chosen) + QStringLiteral("\""), 1))
        return;
    // Lets the phase of a closed document change, since headerBeforeEdit otherwise refuses it. The
    // checks in headerBeforePost still apply.
    const QScopedValueRollback<bool> bypass(m_bypass, true);
    // A header already being edited is used as it stands, so its other unsaved changes are posted
    // together with the phase.
    if (m_header->State() == DataSetState::Browse)
        m_header->Edit();
    m_header->Entregado->setAsInteger(chosen);
    m_header->Post();
    if (Card)
        Card->SavePendingEdits();
}

} // namespace talvo::workorders
