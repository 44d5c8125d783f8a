/*
 * Runs the editing of a stock entry or exit document: one header, its lines and their running
 * totals. The controller creates the data components, hangs its rules on their dataset events and
 * field handlers, and then builds the document object, which numbers the header and writes header
 * and lines. Field rules fill dependent fields from master data, such as name, address, carrier,
 * series and description. For exits, posting a line first checks stock and storage time, and any
 * resulting period is parked in the controller until the document collects it as the line's
 * follow-up. Questions go through Ask and windows or pickers through Host, and the methods that
 * need Host do nothing without one.
 */
#include "goodsstorage/kvMFSEntradasSalidas.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwMemData.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/kvMFStocksCliente.h"
#include "goodsstorage/spMFS.h"
#include "masterdata/CounterNumbering.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmAuxiliares.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/qmCentros.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo::goodsstorage {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;
using dataset::Field;

namespace {

// Whitespace counts as blank, so a code of three spaces is treated like null. It trims as
// fieldText does: a field is blank exactly when fieldText returns an empty string.
bool blankField(const Field *f)
{
    return f->IsNull() || f->AsString().trimmed().isEmpty();
}

QString fieldText(const Field *f)
{
    return f->IsNull() ? QString() : f->AsString().trimmed();
}

} // namespace

const QString TpcEdicionMFSEntradasSalidas::NumeroInexistenteText = QStringLiteral("Numero Inexistente: ");
const QString TpcEdicionMFSEntradasSalidas::SerieNumeradaText
    = QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. ");
const QString TpcEdicionMFSEntradasSalidas::ImpresoText = QStringLiteral("¡Documento Impreso! ¿Desea Continuar?");
const QString TpcEdicionMFSEntradasSalidas::ImpresoCaption = QStringLiteral("Impreso");
const QString TpcEdicionMFSEntradasSalidas::NegativosText = QStringLiteral("No se admiten valores negativos");
const QString TpcEdicionMFSEntradasSalidas::CambioPartidaText = QStringLiteral("¿Confirma el cambio de Partida?");
const QString TpcEdicionMFSEntradasSalidas::BorrarLineaText = QStringLiteral("¿Borrar Línea?");
const QString TpcEdicionMFSEntradasSalidas::CeroText = QStringLiteral("es 0");
const QString TpcEdicionMFSEntradasSalidas::MismoClienteText
    = QStringLiteral("Solo es posible seleccionar procesos de un mismo cliente.");

// Takes the user and the centre from the running session once, while company and number format
// come from the caller. The controller keeps the result, so its defaults do not follow later
// session changes.
TMFSDocumentEnvironment TMFSDocumentEnvironment::OfSession(int company, const TkvRegistroEmpresa &settings)
{
    return {.Company = company,
        .User = SessionContext().User,
        .CentroUsuario = State().UserCentre(),
        .FmtCantidad = settings.FmtCantidad};
}

// ---- the document

TMFSEntradasSalidasDocument::TMFSEntradasSalidasDocument(
    TpcEdicionMFSEntradasSalidas &controller, TfwConnection &connection, const TfwContext &context)
    : TfwDocument(&controller, connection, context)
    , m_controller(controller)
{
    SetHeaderWrite(TfwHeaderWrite::Alone);
    SetHeaderRepost(TfwHeaderRepost::BeforeLineChange);
    // The numbering gets callbacks rather than values because neither answer is settled here: the
    // counters component is created on first use, and the document kind can still be set by
    // SetDocumentKind after this object exists.
    const TfwNumbering numbering = CounterNumbering(
        *this, [this] { return m_controller.Counters(); },
        [this] { return m_controller.DocumentKind() == kMFSSalida ? ccMFSSalidas : ccMFSEntradas; });
    Attach(controller.Header(), controller.Lines(), {QStringLiteral("Tipo"), QStringLiteral("Numero")}, numbering,
        QStringLiteral("Linea"), MFSLineStep);
}

void TMFSEntradasSalidasDocument::HeaderDefaults()
{
    m_controller.headerDefaults();
}

// Returns the work to be done along with a written line. Only an insert or update in line set 0
// can have one: the storage period that lineBeforePost left pending. An empty function means there
// is nothing to add.
std::function<void()> TMFSEntradasSalidasDocument::LineFollowUp(int set, TfwWriteKind kind)
{
    if (set != 0 || kind == TfwWriteKind::Delete)
        return {};
    return m_controller.takePendingPeriod();
}

// ---- the controller

TpcEdicionMFSEntradasSalidas::TpcEdicionMFSEntradasSalidas(
    QObject *owner, TfwConnection *connection, const TMFSDocumentEnvironment &environment)
    : TfwProcedureComponent(owner)
    , m_connection(connection)
    , m_env(environment)
{
    const TfwContext context = Context();
    m_header = TfwDataComponent::Create<TdcMFSEntradasSalidasCab>(
        this, QStringLiteral("MFSEntradasSalidasCab"), connection, context);
    m_lines = TfwDataComponent::Create<TdcMFSEntradasSalidasLin>(
        this, QStringLiteral("MFSEntradasSalidasLin"), connection, context);
    m_warehouses = TfwDataComponent::Create<TdcAlmacenes>(this, QStringLiteral("Almacenes"), connection, context);
    m_carriers
        = TfwDataComponent::Create<TdcTransportistas>(this, QStringLiteral("Transportistas"), connection, context);
    m_stock = new TkvGetStockPartida(this, context, connection);
    m_storageTime = new TMFSPermanenciaProducto(this, context, connection);
    m_centre = new TkvBuscarDatosCentro(this, connection, m_env.Company);

    // One-row memory table that holds the totals as ordinary fields, with label and display
    // format. The fields must be in place before Open(), and Append() then gives the single row
    // that RecountTotals and addToSums write to.
    m_variables = new TfwMemoryDataSet(this);
    m_variables->setName(QStringLiteral("Variables"));
    for (const char *name : {"SumaUnidades", "SumaCantidad"}) {
        auto *field = new dataset::BCDField(m_variables);
        field->setFieldName(QLatin1String(name));
        field->setSize(4);
        field->setDataSet(m_variables);
    }
    m_variables->Open();
    const QList<QPair<const char *, const char *>> labels
        = {{"SumaUnidades", "Suma Unidades"}, {"SumaCantidad", "Suma Cantidad"}};
    for (const auto &[name, label] : labels) {
        Field *field = m_variables->FieldByName(QLatin1String(name));
        field->setDisplayLabel(QString::fromUtf8(label));
        field->setDisplayFormat(m_env.FmtCantidad);
    }
    m_variables->Append();
    for (Field *field : {static_cast<Field *>(m_lines->Unidades), static_cast<Field *>(m_lines->Cantidad)})
        field->setDisplayFormat(m_env.FmtCantidad);

    // The controller's rules come first; the document's follow them on each
    // event, and the table's own hooks after both.
    installHeaderEvents();
    installHeaderRules();
    installLineEvents();
    installLineRules();
    // Until this assignment m_document is null while the header rules are already installed, which
    // is why the Numero rule tests the pointer before using it.
    m_document = new TMFSEntradasSalidasDocument(*this, *connection, context);

    // The user's centre supplies the starting series and warehouse. If the look-up fails,
    // construction goes on with the defaults as they were. A centre with series 0 counts as series
    // 1.
    if (!m_env.CentroUsuario.trimmed().isEmpty()) {
        m_centre->Centro = m_env.CentroUsuario;
        if (m_centre->Execute(false)) {
            m_centreKnown = true;
            m_defaultSeries = m_centre->Serie != 0 ? m_centre->Serie : 1;
            m_centreWarehouse = m_centre->Almacen;
        }
    }
    m_defaultWarehouse = m_centreWarehouse;
}

TpcEdicionMFSEntradasSalidas::~TpcEdicionMFSEntradasSalidas() = default;

TpcEdicionMFSEntradasSalidas *TpcEdicionMFSEntradasSalidas::Of(const QObject *master)
{
    return DocumentControllerOf<TpcEdicionMFSEntradasSalidas>(master);
}

// Starts from the session's context but puts the environment's company and user over it, so every
// component created here works on the company the controller was opened for.
TfwContext TpcEdicionMFSEntradasSalidas::Context() const
{
    TfwContext context = SessionContext();
    context.Company = m_env.Company;
    context.User = m_env.User;
    return context;
}

// Creates the table component at the first call and stores it through the reference, so later
// calls return the same object, still positioned on the row last selected. customerChanged relies
// on that to save a read. The component is owned by this controller.
template<class T> T *TpcEdicionMFSEntradasSalidas::lazy(T *&member, const char *table)
{
    if (!member) {
        TfwHourglass hourglass;
        member = TfwDataComponent::Create<T>(this, QLatin1String(table), m_connection, Context());
    }
    return member;
}

TdcContadores *TpcEdicionMFSEntradasSalidas::Counters()
{
    return lazy(m_counters, "Contadores");
}

// The kind steers key look-ups, the choice of counter and the exit checks, so it has to be set
// before a document is opened or numbered. It also switches the product field's button: exits pick
// from the customer's stock, other kinds open an edit module. Each branch clears what the other
// one sets, so changing the kind leaves no mixture behind.
void TpcEdicionMFSEntradasSalidas::SetDocumentKind(int kind)
{
    m_kind = kind;
    m_header->DocumentKind = quint8(kind);
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_lines->Producto)) {
        if (kind == kMFSSalida) {
            annex->EditModule.clear();
            annex->OnButtonClick = [this](TfwFieldAnnex &) { PickCustomerStock(); };
        } else {
            annex->EditModule = QStringLiteral("TkvMF010");
            annex->OnButtonClick = {};
        }
    }
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_lines->Partida))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { PickLot(); };
    for (Field *text : {static_cast<Field *>(m_header->Comentario), static_cast<Field *>(m_header->ProcesoDescripcion)})
        if (TfwFieldAnnex *annex = FieldAnnexOf(text))
            annex->OnButtonClick = [this, text](TfwFieldAnnex &) { EditText(text); };
}

// ---- opening, totals and navigation

void TpcEdicionMFSEntradasSalidas::OpenDocument(const QVariant &key)
{
    // Accepts either a list {kind, number} or a bare number, which is taken as an entry: "15"
    // becomes {kMFSEntrada, "15"}. A short list or a blank number selects an empty number under
    // the controller's current kind.
    QVariantList pk;
    if (key.typeId() == QMetaType::QVariantList)
        pk = key.toList();
    else
        pk = {kMFSEntrada, key};
    if (pk.size() < 2 || pk.at(1).toString().trimmed().isEmpty())
        m_header->SelectByPK(QVariantList {m_kind, QString()});
    else
        m_header->SelectByPK(QVariantList {pk.at(0).toInt(), pk.at(1).toString().trimmed()});
    ReopenLines();
}

// Must follow every change of the header row, since lines, suggested lot and totals all belong to
// the document shown. The lot of the first line becomes the suggestion for new lines.
void TpcEdicionMFSEntradasSalidas::ReopenLines()
{
    m_document->ReadLines();
    if (m_lines->Active() && !m_lines->IsEmpty()) {
        m_lines->First();
        m_defaultLot = fieldText(m_lines->Partida);
    }
    RecountTotals();
}

// Adds up all lines from scratch and leaves the cursor on the first one, so it is meant for a
// freshly read document; single line changes go through addToSums, which does not move the cursor.
// With no lines both totals become zero.
void TpcEdicionMFSEntradasSalidas::RecountTotals()
{
    Currency unidades;
    Currency cantidad;
    if (m_lines->Active() && !m_lines->IsEmpty()) {
        m_lines->DisableControls();
        for (m_lines->First(); !m_lines->Eof(); m_lines->Next()) {
            unidades += m_lines->Unidades->AsCurrency();
            cantidad += m_lines->Cantidad->AsCurrency();
        }
        m_lines->First();
        m_lines->EnableControls();
    }
    m_variables->FieldByName(QStringLiteral("SumaUnidades"))->setAsCurrency(unidades);
    m_variables->FieldByName(QStringLiteral("SumaCantidad"))->setAsCurrency(cantidad);
}

// Applies a difference to the totals. Raising a line from 10 to 15 units arrives here as 5, and
// deleting a line of 10 arrives as -10.
void TpcEdicionMFSEntradasSalidas::addToSums(Currency unidades, Currency cantidad)
{
    Field *u = m_variables->FieldByName(QStringLiteral("SumaUnidades"));
    Field *q = m_variables->FieldByName(QStringLiteral("SumaCantidad"));
    u->setAsCurrency(u->AsCurrency() + unidades);
    q->setAsCurrency(q->AsCurrency() + cantidad);
}

Currency TpcEdicionMFSEntradasSalidas::SumaUnidades() const
{
    return m_variables->FieldByName(QStringLiteral("SumaUnidades"))->AsCurrency();
}

Currency TpcEdicionMFSEntradasSalidas::SumaCantidad() const
{
    return m_variables->FieldByName(QStringLiteral("SumaCantidad"))->AsCurrency();
}

bool TpcEdicionMFSEntradasSalidas::NavigateDocument(int direction)
{
    if (!m_header->Navigate(direction))
        return false;
    ReopenLines();
    return true;
}

// Gives the key in the {kind, number} form that OpenDocument accepts, or an invalid QVariant while
// the header is closed, empty or not yet numbered.
QVariant TpcEdicionMFSEntradasSalidas::DocumentKey() const
{
    if (!m_header->Active() || m_header->IsEmpty() || blankField(m_header->Numero))
        return {};
    return QVariantList {int(m_header->Tipo->AsInteger()), fieldText(m_header->Numero)};
}

int TpcEdicionMFSEntradasSalidas::LineCount() const
{
    return m_lines->Active() ? m_lines->DataSet()->RecordCount() : 0;
}

// ---- header events

void TpcEdicionMFSEntradasSalidas::installHeaderEvents()
{
    DataSet *ds = m_header->DataSet();
    // A line still being edited is posted before the header starts an insert or edit, so its
    // changes and checks are settled under the current header. If the post is refused, the
    // exception stops the header operation too.
    const auto postLine = [this](DataSet &) {
        if (m_lines->Active() && m_lines->IsEditing())
            m_lines->Post();
    };
    ds->setEvent(DataSetEvent::BeforeInsert, postLine);
    ds->setEvent(DataSetEvent::BeforeEdit, [this, postLine](DataSet &d) {
        postLine(d);
        CheckPrintedDocument();
    });
    ds->setEvent(DataSetEvent::AfterInsert, [this](DataSet &) {
        RecountTotals();
        if (m_kind == kMFSSalida && Host)
            Host->RunExitWizard();
    });
    // After a delete or cancel the header may stand on another row, so the lines are read again to
    // match it.
    ds->setEvent(DataSetEvent::AfterDelete, [this](DataSet &) { ReopenLines(); });
    ds->setEvent(DataSetEvent::AfterCancel, [this](DataSet &) { ReopenLines(); });
}

// Setting Centro runs that field's own rules, which refresh the default series and
// m_centreWarehouse. The warehouse default is therefore copied afterwards. The suggested lot is
// cleared so that a new document does not inherit one from the last.
void TpcEdicionMFSEntradasSalidas::headerDefaults()
{
    TdcMFSEntradasSalidasCab &h = *m_header;
    if (!m_env.CentroUsuario.trimmed().isEmpty())
        h.Centro->setValue(m_env.CentroUsuario);
    h.Tipo->setAsInteger(m_kind);
    m_defaultWarehouse = m_centreWarehouse;
    m_defaultLot.clear();
}

// Asks before a printed document (Estado 1) is changed. No question is put while the user is in
// the Numero field, because a number typed there in an existing document means going to another
// document, as numberChanged shows.
void TpcEdicionMFSEntradasSalidas::CheckPrintedDocument()
{
    if (m_askingPrinted || (Host && Host->IsActiveField(m_header->Numero)))
        return;
    if (m_header->Estado->AsInteger() != 1)
        return;
    // The Edit() below fires BeforeEdit and so comes back into this method; the flag makes that
    // inner call return at once. The rollback also restores the flag when a refusal leaves through
    // Abort().
    const QScopedValueRollback<bool> asking(m_askingPrinted, true);
    if (!AskYes(Ask, ImpresoText, 2, TfwRuleLook::Usual, ImpresoCaption))
        Abort();
    // The state goes back to 0 in an edit and post of its own, before the user's edit begins.
    // Cancelling that later edit therefore does not bring the printed state back.
    m_header->Edit();
    m_header->Estado->setAsInteger(0);
    m_header->Post();
}

// ---- header field rules

void TpcEdicionMFSEntradasSalidas::installHeaderRules()
{
    TdcMFSEntradasSalidasCab &h = *m_header;
    // A number assigned by the document's own numbering is not something the user typed, so it
    // must not start a search for an existing document.
    h.Numero->OnChange = [this](Field &) {
        if (!(m_document && m_document->SettingNumber()))
            numberChanged();
    };
    // A number is drawn from the counter of its series, so the series is fixed once the document
    // is stored or has a number.
    h.Serie->OnValidate = [this](Field &) {
        if (m_header->State() == DataSetState::Edit || !blankField(m_header->Numero))
            RaiseStop(SerieNumeradaText);
    };
    // Validation runs before OnChange, so m_defaultSeries already belongs to the new centre when
    // the change rule below compares it. A centre that cannot be loaded aborts the assignment.
    h.Centro->OnValidate = [this](Field &) {
        if (blankField(m_header->Centro))
            return;
        m_centre->Centro = fieldText(m_header->Centro);
        if (!m_centre->Execute(true))
            Abort();
        m_defaultSeries = m_centre->Serie != 0 ? m_centre->Serie : 1;
        m_centreWarehouse = m_centre->Almacen;
        m_defaultWarehouse = m_centre->Almacen;
    };
    // Only a new document follows the centre's series, and nothing happens if the series is
    // already the right one.
    h.Centro->OnChange = [this](Field &) {
        TdcMFSEntradasSalidasCab &hd = *m_header;
        if (hd.State() != DataSetState::Insert || blankField(hd.Centro) || hd.Serie->AsInteger() == m_defaultSeries)
            return;
        hd.Serie->setAsInteger(m_defaultSeries);
        hd.Numero->Clear();
    };
    h.Cliente->OnValidate = [this](Field &) { customerValidate(); };
    h.Cliente->OnChange = [this](Field &) { customerChanged(); };
    // Delivery addresses are keyed by customer and code together, so the same code is checked
    // against the customer now in the header.
    h.EnvCodigo->OnValidate = [this](Field &) {
        if (blankField(m_header->EnvCodigo))
            return;
        lazy(m_shipTo, "ClientesDirEnvio")
            ->SelectByPKOrRaise(QVariantList {m_header->Cliente->AsInteger(), fieldText(m_header->EnvCodigo)});
    };
    h.EnvCodigo->OnChange = [this](Field &) { shipToChanged(); };
    h.Transportista->OnValidate = [this](Field &f) { m_carriers->SelectByPK(fieldText(&f)); };
    // The vehicle plate follows the carrier: an unknown or blank carrier empties it rather than
    // leaving the previous carrier's plate.
    h.Transportista->OnChange = [this](Field &f) {
        const bool found = !blankField(&f) && m_carriers->SelectByPK(fieldText(&f));
        m_header->Matricula->setValue(
            found ? m_carriers->DataSet()->FieldByName(QStringLiteral("Matricula"))->Value() : QVariant(QString()));
    };
    // One look-up serves both events: validation only checks that the process exists, and the
    // change then copies its name into the description.
    h.Proceso->OnValidate = [this](Field &) { processLookUp(false); };
    h.Proceso->OnChange = [this](Field &) { processLookUp(true); };
}

// Treats a typed number as a request to go to that document. In an existing document the edit is
// dropped and the other document is loaded, or the user is told that it does not exist. In a new
// document, an existing number replaces the insert with the stored document, while an unknown one
// simply stays as the new document's number.
void TpcEdicionMFSEntradasSalidas::numberChanged()
{
    TdcMFSEntradasSalidasCab &h = *m_header;
    // Copied now because Cancel() below puts the field back to its old value.
    const QString typed = fieldText(h.Numero);
    const DataSetState state = h.State();
    // A blank number in a new document is ignored, so clearing Numero when the series changes
    // triggers no search.
    if (state != DataSetState::Edit && !(state == DataSetState::Insert && !typed.isEmpty()))
        return;
    // The search uses a second header component, because selecting on m_header itself would move
    // the row that is being edited.
    if (!m_second)
        m_second = TfwDataComponent::Create<TdcMFSEntradasSalidasCab>(
            this, QStringLiteral("MFSEntradasSalidasCabNumero"), m_connection, Context());
    const bool found = m_second->SelectByPK(QVariantList {m_kind, typed});
    m_second->Close();
    if (state == DataSetState::Edit) {
        h.Cancel();
        if (found) {
            h.SelectByPKOrRaise(QVariantList {m_kind, typed});
            ReopenLines();
            return;
        }
        Tell(Ask, NumeroInexistenteText + typed);
        if (Host)
            Host->FocusField(h.Numero);
        return;
    }
    if (found) {
        h.Cancel();
        h.SelectByPKOrRaise(QVariantList {m_kind, typed});
        ReopenLines();
    }
}

// Leaves the shared customer component on the row it has just checked, so customerChanged normally
// finds it there and need not read it again.
void TpcEdicionMFSEntradasSalidas::customerValidate()
{
    if (m_checkingCustomer)
        return;
    const QScopedValueRollback<bool> checking(m_checkingCustomer, true);
    TfwHourglass hourglass;
    TdcClientes *c = lazy(m_customers, "Clientes");
    c->SelectByPKOrRaise(m_header->Cliente->AsInteger());
    c->CheckUseInDocument();
}

void TpcEdicionMFSEntradasSalidas::customerChanged()
{
    TdcClientes *c = lazy(m_customers, "Clientes");
    const int cliente = int(m_header->Cliente->AsInteger());
    // Reads the customer only if the component stands on a different one. If the customer cannot
    // be found, name and address stay as they are.
    if ((!c->Active() || c->IsEmpty() || c->Codigo->AsInteger() != cliente) && !c->SelectByPK(cliente))
        return;
    m_header->Nombre->setValue(c->Nombre->Value());
    // Setting the delivery code runs its own rules, and shipToChanged then fills in the address.
    // The customer must already be in the header, since those rules look the address up by it.
    m_header->EnvCodigo->setValue(c->DirEnvio->Value());
}

// Fills the shipping block from the delivery address if a code is set, otherwise from the
// customer's fiscal data. A source without a carrier leaves the header's carrier untouched.
void TpcEdicionMFSEntradasSalidas::shipToChanged()
{
    TdcMFSEntradasSalidasCab &h = *m_header;
    const auto carrier = [&h](const Field *from) {
        if (blankField(from))
            return;
        try {
            h.Transportista->setValue(from->Value());
        } catch (const dataset::Abort &) {
            throw;
        } catch (...) {
            // A carrier the header cannot take is left out.
        }
    };
    if (!blankField(h.EnvCodigo)) {
        TdcClientesDirEnvio *a = lazy(m_shipTo, "ClientesDirEnvio");
        if (!a->SelectByPK(QVariantList {h.Cliente->AsInteger(), fieldText(h.EnvCodigo)}))
            return;
        h.EnvNombre->setValue(a->Nombre->Value());
        h.EnvDirec1->setValue(a->Direccion1->Value());
        h.EnvDirec2->setValue(a->Direccion2->Value());
        h.EnvCPostal->setValue(a->CPostal->Value());
        h.EnvPoblacion->setValue(a->Poblacion->Value());
        h.EnvEstado->setValue(a->Estado->Value());
        h.EnvPais->setValue(a->Pais->Value());
        h.EnvResponsable->setValue(a->Responsable->Value());
        carrier(a->Transportista);
        return;
    }
    TdcClientes *c = lazy(m_customers, "Clientes");
    if (!c->SelectByPK(h.Cliente->AsInteger()))
        return;
    h.EnvNombre->setValue(c->Nombre->Value());
    h.EnvDirec1->setValue(c->DirFiscal1->Value());
    h.EnvDirec2->setValue(c->DirFiscal2->Value());
    h.EnvCPostal->setValue(c->CPostal->Value());
    h.EnvPoblacion->setValue(c->Poblacion->Value());
    h.EnvEstado->setValue(c->Estado->Value());
    h.EnvPais->setValue(c->Pais->Value());
    h.EnvResponsable->setValue(c->Responsable->Value());
    h.EnvTelefono->setValue(c->Telefono1->Value());
    carrier(c->Transportista);
}

void TpcEdicionMFSEntradasSalidas::processLookUp(bool copyName)
{
    if (blankField(m_header->Proceso))
        return;
    TfwHourglass hourglass;
    TdcProductos *p = lazy(m_processes, "Productos");
    p->SelectByPKOrRaise(fieldText(m_header->Proceso));
    if (copyName)
        m_header->ProcesoDescripcion->setValue(p->Nombre->Value());
}

// The series decides which counter is used, so 0 is refused with an error. Only a document being
// inserted draws a number; a stored one keeps its own.
void TpcEdicionMFSEntradasSalidas::AssignNumber()
{
    if (m_header->Serie->AsInteger() == 0)
        RaiseFieldError(m_header->Serie, MFSNotFilledText(), m_header->Numero);
    if (m_header->State() != DataSetState::Insert)
        return;
    TfwHourglass hourglass;
    m_document->TakeNumber();
}

void TpcEdicionMFSEntradasSalidas::EditText(Field *field)
{
    if (!Host || !field)
        return;
    // Raising this flag makes CheckPrintedDocument return early, so an edit begun while the text
    // window is open does not put the printed question.
    const QScopedValueRollback<bool> open(m_askingPrinted, true);
    Host->EditText(field);
}

// ---- line events

void TpcEdicionMFSEntradasSalidas::installLineEvents()
{
    DataSet *ds = m_lines->DataSet();
    ds->setEvent(DataSetEvent::BeforeInsert, [](DataSet &d) { ClearSortAndGoLast(&d); });
    // New lines start with the warehouse and lot last used in this document, which the change
    // rules of those two fields keep up to date.
    m_lines->OnNewRecord = [this](TfwDataComponent &) {
        m_lines->Almacen->setValue(m_defaultWarehouse);
        m_lines->Partida->setValue(m_defaultLot);
    };
    // A new line has contributed nothing yet. With the previous amounts at zero, AfterPost adds
    // the full amounts, and with no previous product the first code entered counts as a change.
    ds->setEvent(DataSetEvent::AfterInsert, [this](DataSet &) {
        m_prevUnidades = Currency();
        m_prevCantidad = Currency();
        m_prevProducto.clear();
        m_stock->ClearPrevious();
    });
    // Records the line as it stood before the edit, both for the totals and for m_stock, whose
    // check on an exit then knows the line's earlier product, place and amounts.
    ds->setEvent(DataSetEvent::AfterEdit, [this](DataSet &) {
        const TdcMFSEntradasSalidasLin &l = *m_lines;
        m_prevProducto = fieldText(l.Producto);
        m_prevUnidades = l.Unidades->AsCurrency();
        m_prevCantidad = l.Cantidad->AsCurrency();
        m_stock->SetPrevious(int(m_header->Cliente->AsInteger()), m_prevProducto, fieldText(l.Almacen),
            fieldText(l.Partida), fieldText(l.Envase), m_prevUnidades, m_prevCantidad);
    });
    ds->setEvent(DataSetEvent::BeforePost, [this](DataSet &) { lineBeforePost(); });
    // Only the difference goes into the totals. Going from 10 to 15 adds 5; the new amounts then
    // become the previous ones, so a further post at 12 adds -3 instead of counting from 10 again.
    ds->setEvent(DataSetEvent::AfterPost, [this](DataSet &) {
        addToSums(m_lines->Unidades->AsCurrency() - m_prevUnidades, m_lines->Cantidad->AsCurrency() - m_prevCantidad);
        m_prevUnidades = m_lines->Unidades->AsCurrency();
        m_prevCantidad = m_lines->Cantidad->AsCurrency();
    });
    // The amounts are read before the delete because afterwards the cursor no longer stands on the
    // deleted line.
    ds->setEvent(DataSetEvent::BeforeDelete, [this](DataSet &) {
        m_delUnidades = m_lines->Unidades->AsCurrency();
        m_delCantidad = m_lines->Cantidad->AsCurrency();
    });
    ds->setEvent(DataSetEvent::AfterDelete, [this](DataSet &) { addToSums(-m_delUnidades, -m_delCantidad); });
    ds->setEvent(DataSetEvent::AfterCancel, [this](DataSet &) { m_pendingPeriod = {}; });
}

// Checks a line in a fixed order: confirmation of zero amounts, then for exits the stock check,
// then the storage time. Any refusal leaves by exception and stops the post. A line without a
// product skips all of it.
void TpcEdicionMFSEntradasSalidas::lineBeforePost()
{
    // Cleared first, so that a period from an earlier attempt that was never written cannot be
    // saved along with this line.
    m_pendingPeriod = {};
    TdcMFSEntradasSalidasLin &l = *m_lines;
    if (blankField(l.Producto))
        return;
    // Zero is allowed if confirmed, and each amount asks for itself: a line with both at zero puts
    // two questions. Any answer other than 1 aborts the post.
    for (Field *amount : {static_cast<Field *>(l.Unidades), static_cast<Field *>(l.Cantidad)}) {
        if (amount->AsCurrency() != Currency())
            continue;
        TfwRuleNotes notes;
        notes.Confirm(FieldErrorText(amount, CeroText), 1).Shown(TfwRuleLook::OkCancel);
        if (AskNote(Ask, notes.Notes().first()) != 1)
            Abort();
    }
    if (m_kind != kMFSSalida)
        return;
    const TMFSOutgoingLine line {.Cliente = int(m_header->Cliente->AsInteger()),
        .Producto = fieldText(l.Producto),
        .Almacen = fieldText(l.Almacen),
        .Partida = fieldText(l.Partida),
        .Envase = fieldText(l.Envase),
        .Unidades = l.Unidades->AsCurrency(),
        .Cantidad = l.Cantidad->AsCurrency()};
    // Stock comes before the storage time, so the user is not asked about a line that would be
    // refused anyway.
    const TfwRuleNotes refusal = MFSCheckOutgoingStock(*m_stock, line);
    if (refusal.Refused())
        RaiseStop(refusal.RefusalText());
    // The question is put now; the period is written with the line, in its
    // transaction, so that a line refused after it leaves none.
    const std::optional<TMFSStoragePeriod> period
        = m_storageTime->CheckStorageTime(line.Cliente, line.Producto, l.Descripcion->AsString(), line.Partida,
            line.Envase, line.Unidades, line.Cantidad, m_header->Fecha->AsDateTime(), fieldText(m_header->Numero), Ask);
    // The period is captured by value, since the local optional is gone by the time the function
    // runs.
    if (period)
        m_pendingPeriod = [check = m_storageTime, p = *period] { check->WritePeriod(p); };
}

// Hands the pending period over once. A moved-from std::function has an unspecified state, so the
// member is emptied explicitly and a second call returns nothing.
std::function<void()> TpcEdicionMFSEntradasSalidas::takePendingPeriod()
{
    std::function<void()> period = std::move(m_pendingPeriod);
    m_pendingPeriod = {};
    return period;
}

// ---- line field rules

void TpcEdicionMFSEntradasSalidas::installLineRules()
{
    TdcMFSEntradasSalidasLin &l = *m_lines;
    l.Producto->OnValidate = [this](Field &f) {
        if (m_lookingUpProduct || blankField(&f))
            return;
        TfwHourglass hourglass;
        lazy(m_products, "MFSProductos")->SelectByPKOrRaise(fieldText(&f));
    };
    // The comparison must come before m_prevProducto is updated, or the description would never be
    // copied. Amounts go back to zero at every product change, so code that fills a line has to
    // set the product before units and quantity.
    l.Producto->OnChange = [this](Field &f) {
        productLookUp(fieldText(&f) != m_prevProducto);
        m_prevProducto = fieldText(&f);
        m_lines->Cantidad->setAsCurrency(Currency());
        m_lines->Unidades->setAsCurrency(Currency());
    };
    l.Envase->OnValidate = [this](Field &) {
        if (m_prevProducto.isEmpty())
            return;
        TfwHourglass hourglass;
        lazy(m_products, "MFSProductos")->SelectByPKOrRaise(m_prevProducto);
    };
    // The previous product usually equals the current one here, so changing the package checks the
    // product again but keeps a description the user has edited.
    l.Envase->OnChange = [this](Field &) { productLookUp(fieldText(m_lines->Producto) != m_prevProducto); };
    l.Almacen->OnValidate = [this](Field &f) {
        if (!blankField(&f))
            m_warehouses->SelectByPKOrRaise(fieldText(&f));
    };
    // Clearing the warehouse also clears the suggestion, whereas a cleared lot, in the rule below,
    // leaves the last lot as the suggestion for the next line.
    l.Almacen->OnChange = [this](Field &f) { m_defaultWarehouse = fieldText(&f); };
    l.Partida->OnChange = [this](Field &f) {
        if (!blankField(&f))
            m_defaultLot = fieldText(&f);
    };
    // Null and zero pass here; zero is questioned only when the line is posted.
    for (Field *amount : {static_cast<Field *>(l.Unidades), static_cast<Field *>(l.Cantidad)})
        amount->OnValidate = [](Field &f) {
            if (!f.IsNull() && f.AsCurrency() < Currency())
                RaiseStop(NegativosText);
        };
}

void TpcEdicionMFSEntradasSalidas::productLookUp(bool copyName)
{
    const QString code = fieldText(m_lines->Producto);
    if (code.isEmpty())
        return;
    // While this is raised, the product's OnValidate skips its own look-up, so the shared
    // component is not selected a second time in the middle of this one.
    const QScopedValueRollback<bool> looking(m_lookingUpProduct, true);
    TfwHourglass hourglass;
    TdcMFSProductos *p = lazy(m_products, "MFSProductos");
    p->SelectByPKOrRaise(code);
    if (copyName)
        m_lines->Descripcion->setValue(p->Nombre->Value());
}

// Gives the line a new lot number from the lot counter, dated by the document. Replacing an
// existing lot needs confirmation. The number also becomes the suggestion for following lines
// through the field's change rule.
void TpcEdicionMFSEntradasSalidas::AssignLot()
{
    TdcMFSEntradasSalidasLin &l = *m_lines;
    if (!l.Active())
        return;
    if (!blankField(l.Partida) && !AskYes(Ask, CambioPartidaText, 1))
        return;
    TfwHourglass hourglass;
    // The line is opened for editing before the counter is asked, so a refused edit ends the
    // method without drawing a number.
    if (l.State() == DataSetState::Browse) {
        if (l.IsEmpty())
            l.Append();
        else
            l.Edit();
    }
    QString number;
    Counters()->NextNumber(
        ccMFSPartida, 0, m_header->Fecha->AsDateTime().date(), false, QString(), m_env.Company, number);
    l.Partida->setValue(number);
}

// Puts a picked lot into the current line, opening or adding one if needed. The product goes first
// because its change rule sets both amounts to zero; assigned later, it would wipe the picked
// units and quantity.
void TpcEdicionMFSEntradasSalidas::applyPick(const TMFSPickedLot &picked, bool withProduct)
{
    TdcMFSEntradasSalidasLin &l = *m_lines;
    if (l.State() == DataSetState::Browse) {
        if (l.IsEmpty())
            l.Append();
        else
            l.Edit();
    }
    if (withProduct)
        l.Producto->setValue(picked.SelectedProduct);
    l.Almacen->setValue(picked.SelectedWarehouse);
    l.Partida->setValue(picked.SelectedLot);
    l.Envase->setValue(picked.SelectedPackage);
    l.Unidades->setAsCurrency(picked.SelectedUnits);
    l.Cantidad->setAsCurrency(picked.SelectedQuantity);
}

// The lot picker is limited to the line's product, so the product is not written back. If the
// picker returns false, the line stays untouched.
void TpcEdicionMFSEntradasSalidas::PickLot()
{
    if (!Host)
        return;
    TMFSPickerFilter filter;
    filter.ProductFilter = fieldText(m_lines->Producto);
    filter.ProductName = m_lines->Active() ? m_lines->Descripcion->AsString() : QString();
    filter.CustomerFilter = int(m_header->Cliente->AsInteger());
    TMFSPickedLot picked;
    if (Host->PickLot(filter, picked))
        applyPick(picked, false);
}

// Here the user chooses among all the customer's stock, so the product comes with the pick and is
// written as well.
void TpcEdicionMFSEntradasSalidas::PickCustomerStock()
{
    if (!Host)
        return;
    TMFSPickerFilter filter;
    filter.CustomerFilter = int(m_header->Cliente->AsInteger());
    filter.CustomerName = m_header->Nombre->AsString();
    TMFSPickedLot picked;
    if (Host->PickCustomerStock(filter, picked))
        applyPick(picked, true);
}

// ---- the exit wizard's lines

void TpcEdicionMFSEntradasSalidas::CreateExit(const QList<TMFSExitRow> &rows)
{
    if (rows.isEmpty())
        return;
    const int cliente = rows.first().Cliente;
    // All rows are compared with the first before anything is touched, because a document has a
    // single customer. A mixed selection thus stops with header and lines unchanged.
    for (const TMFSExitRow &row : rows)
        if (row.Cliente != cliente)
            RaiseStop(MismoClienteText);
    // Re-enables the controls in its destructor, so the screen comes back to life even if a rule
    // raises halfway through the rows.
    struct Controls {
        TfwDataComponent *header;
        TfwDataComponent *lines;
        Controls(TfwDataComponent *h, TfwDataComponent *l)
            : header(h)
            , lines(l)
        {
            header->DisableControls();
            lines->DisableControls();
        }
        ~Controls()
        {
            lines->EnableControls();
            header->EnableControls();
        }
    } controls(m_header, m_lines);
    TdcMFSEntradasSalidasCab &h = *m_header;
    if (h.State() == DataSetState::Browse) {
        if (h.IsEmpty())
            m_document->NewDocument();
        else
            h.Edit();
    }
    h.Fecha->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    // The customer is set before the lines because each line's stock and storage checks read it
    // from the header. Setting it also fills in name and delivery address.
    h.Cliente->setAsInteger(cliente);
    TdcMFSEntradasSalidasLin &l = *m_lines;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TMFSExitRow &row = rows.at(i);
        l.Append();
        // Lines are numbered in steps: the first row gets MFSLineStep, the second twice that, and
        // so on.
        l.Linea->setAsInteger(int(MFSLineStep * (i + 1)));
        l.Producto->setValue(row.Producto);
        l.Almacen->setValue(row.Almacen);
        l.Partida->setValue(row.Partida);
        l.Envase->setValue(row.Envase);
        l.Unidades->setAsCurrency(row.Unidades);
        l.Cantidad->setAsCurrency(row.Cantidad);
        // Each post goes through the same checks as a typed line, questions included, and adds its
        // amounts to the totals.
        l.Post();
    }
}

// ---- the popups' windows

void TpcEdicionMFSEntradasSalidas::OpenCustomerCard()
{
    if (!Host)
        return;
    // Without a customer the card opens with no key, whereas the activities window below does not
    // open at all.
    const int cliente = m_header->Active() ? int(m_header->Cliente->AsInteger()) : 0;
    Host->OpenWindow(QStringLiteral("TkvVE002"), cliente != 0 ? QVariant(cliente) : QVariant(), false);
}

void TpcEdicionMFSEntradasSalidas::OpenCustomerActivities()
{
    const int cliente = m_header->Active() ? int(m_header->Cliente->AsInteger()) : 0;
    if (Host && cliente != 0)
        Host->OpenWindow(QStringLiteral("TkvCRM002"), cliente, false);
}

void TpcEdicionMFSEntradasSalidas::OpenProductCard()
{
    if (!Host)
        return;
    const QString code = m_lines->Active() ? fieldText(m_lines->Producto) : QString();
    Host->OpenWindow(QStringLiteral("TkvMF002"), code.isEmpty() ? QVariant() : QVariant(code), false);
}

void TpcEdicionMFSEntradasSalidas::OpenProcessCard()
{
    if (!Host)
        return;
    const QString code = m_header->Active() ? fieldText(m_header->Proceso) : QString();
    Host->OpenWindow(QStringLiteral("TkvPR002"), code.isEmpty() ? QVariant() : QVariant(code), false);
}

void TpcEdicionMFSEntradasSalidas::OpenCounters()
{
    if (!Host)
        return;
    // The same choice of counter as in the document's numbering, so the window shows the counter
    // this document draws from; the two have to be changed together.
    const int code = m_kind == kMFSSalida ? ccMFSSalidas : ccMFSEntradas;
    Host->OpenWindow(QStringLiteral("TkvGN031"), QVariantList {code, int(m_header->Serie->AsInteger())}, true);
}

} // namespace talvo::goodsstorage
