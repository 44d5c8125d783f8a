/*
 * Drives the editing of one production order. The constructor builds the header Cab and the
 * components around it, wires the header's events and field rules as lambdas, and only then
 * attaches the document. A changed field passes through OnValidate, which may stop it, and
 * OnChange, which fills the fields that depend on it, while guard flags keep those writes from
 * starting the rules again. The state commands save pending edits, check the period, ask, hand the
 * work to TkvProcesosOP and reload the order. The embedded line windows are reached through Card,
 * which may be null.
 */
#include "manufacturing/kvEdicionOrdenesProduccion.h"

#include <QVariantList>
#include <cmath>
#include <optional>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwUtilsNumbers.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvProcesosOP.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/CounterNumbering.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosConjuntos.h"
#include "masterdata/dmProductosUnidades.h"
#include "masterdata/dmProyectos.h"
#include "masterdata/qmCentros.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "platform/sql/SqlSession.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "stock/StockDocumentRules.h"
#include "stock/kvStock.h"

// The production order controller: what it owns and how it is wired, the
// order header as a document, the header's field rules and data-set events,
// and the commands on the order (states, cost, batch, kit code, menus).
namespace talvo {

using dataset::DataSetEvent;
using dataset::DataSetState;

namespace {

// Line number, within an order's output, of the row whose needed quantity follows the header.
// applyLaunchedUnits looks it up by order number and this value, and leaves the output alone when
// there is no such line.
constexpr int kPocOutputLine = 100000;
// The two codes are not interchangeable: the header's TipoDocumento is compared with 1, while the
// sales document is then looked up under the key (2, number).
constexpr int kPocSalesOrderDocument = 1; // TipoDocumento "Pedido Ventas"
constexpr int kPocSalesOrderType = 2; // the sales documents' TipoDoc of an order

// Trims before testing, so a field holding only spaces counts as blank, just like a null one.
bool pocBlankText(const dataset::Field *field)
{
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

// Makes fields writable for a scope and puts their read-only state back.
class TPocWritableFields final {
public:
    explicit TPocWritableFields(std::initializer_list<dataset::Field *> fields)
    {
        // Name each field once. A second entry for the same field would save the state already
        // cleared, and since states are put back in list order the field would stay writable.
        for (dataset::Field *f : fields) {
            m_saved.append({f, f->ReadOnly()});
            f->setReadOnly(false);
        }
    }
    // Runs when an exception leaves the scope too, so a failed post cannot leave locked header
    // fields open.
    ~TPocWritableFields()
    {
        for (const auto &[field, readOnly] : std::as_const(m_saved))
            field->setReadOnly(readOnly);
    }
    // A copy would put the saved states back a second time, when its own scope ended.
    TPocWritableFields(const TPocWritableFields &) = delete;
    TPocWritableFields &operator=(const TPocWritableFields &) = delete;

private:
    // The fields are borrowed, not owned, and must outlive the scope.
    QList<std::pair<dataset::Field *, bool>> m_saved;
};

} // namespace

const QString TpcEdicionOrdenesProduccion::AccesoRestringidoText = QStringLiteral("Acceso Restringido a esta O.P.");
const QString TpcEdicionOrdenesProduccion::OPLanzadaText = QStringLiteral("OP LANZADA");
const QString TpcEdicionOrdenesProduccion::OPCerradaText = QStringLiteral("OP CERRADA");
const QString TpcEdicionOrdenesProduccion::SinPermisoText
    = QStringLiteral("No tiene permisos para realizar esta acción.");

// ---- environment

TProductionOrderEnvironment TProductionOrderEnvironment::OfSession(int company, const TkvRegistroEmpresa &settings)
{
    // The rest of the controller takes the user's centre and rights from m_env and not from the
    // session, so a controller can be built for another environment without touching the session
    // state.
    const UserSessionRights &rights = State().UserRights();
    return {.Company = company,
        .CentroUsuario = State().UserCentre(),
        .AlmacenCentral = settings.AlmacenCentral,
        .AccesoAreasRestingidas = rights.restrictedAreaAccess,
        .Administrador = rights.isAdmin};
}

// ---- the document

TProductionOrderDocument::TProductionOrderDocument(
    TpcEdicionOrdenesProduccion &controller, TfwConnection &connection, const TfwContext &context)
    : TfwDocument(&controller, connection, context)
    , m_controller(controller)
{
    SetHeaderWrite(TfwHeaderWrite::Alone);
    // Uses controller.Cab at once, so the controller must have created its header before it builds
    // the document.
    Attach(controller.Cab, nullptr, {QStringLiteral("Numero")}, numbering());
}

// The counters are passed as a lambda, so Contadores() creates its component when a number is
// first needed and not while the document is being built.
TfwNumbering TProductionOrderDocument::numbering()
{
    // Production orders are numbered without the counters' chronology check.
    return CounterNumbering(
        *this, [this] { return m_controller.Contadores(); }, [] { return int(ccOrdenProduccion); }, false);
}

TfwRuleNotes TProductionOrderDocument::CheckPeriod(const QDate &date)
{
    return StockPeriodNotes(Connection(), Context().Company, date);
}

void TProductionOrderDocument::HeaderDefaults()
{
    m_controller.headerDefaults();
}

std::function<void()> TProductionOrderDocument::HeaderFollowUp(TfwWriteKind kind)
{
    // An empty function tells the document there is nothing to do after the write. The flag is set
    // by unitsChanged on a launched order, and it is left standing here because afterPost still
    // reads it to refresh the line windows before clearing it.
    if (kind != TfwWriteKind::Update || !m_controller.m_unidadesPendientes)
        return {};
    return [this] { m_controller.applyLaunchedUnits(); };
}

// ---- guards

TProductionOrderGuardScope::TProductionOrderGuardScope(
    TpcEdicionOrdenesProduccion &controller, TProductionOrderGuard guard)
    : m_controller(controller)
    , m_guard(guard)
{
    controller.SetGuard(guard, true);
}

// Passes false and not the state found on entry, so scopes of the same guard should not nest: the
// inner one would end the protection of the outer. That is why quantityChanged, unitsChanged,
// CheckKitCode and ApplyKitCode test their guard before they open a scope.
TProductionOrderGuardScope::~TProductionOrderGuardScope()
{
    m_controller.SetGuard(m_guard, false);
}

// ---- dates of batches

QDate AddShelfLife(const QDate &date, int value, int period)
{
    // An invalid date gives an invalid result, and AssignLot answers that by clearing the expiry
    // date.
    if (!date.isValid())
        return {};
    switch (period) {
    case slMeses:
        // Qt moves a day that does not exist back to the month's last one: 31 January 2024 plus
        // one month is 29 February 2024. Years behave the same way for 29 February.
        return date.addMonths(value);
    case slAnyos:
        return date.addYears(value);
    case slSemanas:
        // The cast makes the multiplication 64 bits wide, so a very large number of weeks does not
        // overflow int. Two weeks add 14 days.
        return date.addDays(qint64(value) * 7);
    case slDias:
        return date.addDays(value);
    default:
        // A period outside the four known ones yields no date rather than a guessed one.
        return {};
    }
}

QString JulianLot(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Two digits of the year and three of the day in the year, padded with zeros: 5 March 2024 is
    // day 31 + 29 + 5 = 65 and gives 24065. Orders with the same date therefore get the same lot.
    return QStringLiteral("%1%2")
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(date.dayOfYear(), 3, 10, QLatin1Char('0'));
}

// ---- construction

template<class T> T *TpcEdicionOrdenesProduccion::lazy(T *&member, const char *name)
{
    // The member comes in by reference, so the component created on the first call is kept and
    // later calls return that same one.
    if (!member)
        member = TfwDataComponent::Create<T>(this, QString::fromLatin1(name), m_connection, Context());
    return member;
}

TpcEdicionOrdenesProduccion::TpcEdicionOrdenesProduccion(
    QObject *owner, TfwConnection *connection, const TProductionOrderEnvironment &environment)
    : TfwProcedureComponent(owner)
    , m_connection(connection)
    , m_env(environment)
{
    const TfwContext context = Context();
    // The header comes first because the events, the field rules and the document are all attached
    // to it further down in this constructor.
    Cab = TfwDataComponent::Create<TdcOrdenesProduccionCab>(this, QStringLiteral("Cab"), connection, context);
    Componentes = TfwDataComponent::Create<TdcOrdenesProduccionCabComponentes>(
        this, QStringLiteral("Componentes"), connection, context);
    Productos = TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, context);
    ProductosConjuntos = TfwDataComponent::Create<TdcProductosConjuntos>(
        this, QStringLiteral("ProductosConjuntos"), connection, context);
    DocumentosVentasCab = TfwDataComponent::Create<sales::TdcDocumentosVentasCab>(
        this, QStringLiteral("DocumentosVentasCab"), connection, context);
    Clientes = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), connection, context);
    Proyectos = TfwDataComponent::Create<TdcProyectos>(this, QStringLiteral("Proyectos"), connection, context);
    Almacenes = TfwDataComponent::Create<TdcAlmacenes>(this, QStringLiteral("Almacenes"), connection, context);
    AlmacenActivo = new TkvAlmacenActivo(this, connection, m_env.Company);
    PeriodoProtegido = new TkvPeriodoProtegidoAlmacen2(this, connection);
    DatosConjunto = new TkvGetDatosConjunto(this, connection, m_env.Company);
    BuscarDatosCentro = new TkvBuscarDatosCentro(this, connection, m_env.Company);

    // A blank centre is not looked up at all. If the lookup fails, SerieCentro and
    // m_centroUsuarioConocido stay as they were, and headerDefaults then leaves new orders without
    // a centre.
    if (!m_env.CentroUsuario.trimmed().isEmpty()) {
        BuscarDatosCentro->Centro = m_env.CentroUsuario;
        if (BuscarDatosCentro->Execute(false)) {
            SerieCentro = BuscarDatosCentro->Serie;
            m_centroUsuarioConocido = true;
        }
    }
    // Starts with the series of the user's centre. The validation of Centro replaces it with the
    // series of the centre it finds, and the change handler of Centro reads it from here.
    m_serieCentroValidada = SerieCentro;

    // The controller's handlers first: the document's run after them.
    installHeaderEvents();
    installHeaderFieldRules();
    m_document = new TProductionOrderDocument(*this, *connection, context);
}

TpcEdicionOrdenesProduccion::~TpcEdicionOrdenesProduccion() = default;

TdcOrdenesProduccionCab *TpcEdicionOrdenesProduccion::CabBusqueda()
{
    return lazy(m_cabBusqueda, "CabBusqueda");
}

TdcOrdenesProduccionEnt *TpcEdicionOrdenesProduccion::Ent()
{
    return lazy(m_ent, "Ent");
}

TdcOrdenesProduccionCon *TpcEdicionOrdenesProduccion::Con()
{
    // Cannot go through lazy(): this component is created with the restricted-area right as well,
    // which lazy() has no way to pass.
    if (!m_con)
        m_con = TdcOrdenesProduccionCon::CreateWithRights(this, QStringLiteral("Con"), m_connection, Context(),
            {.AccesoAreasRestingidas = m_env.AccesoAreasRestingidas});
    return m_con;
}

TdcProductosUnidadesMed *TpcEdicionOrdenesProduccion::ProductosUnidadesMed()
{
    return lazy(m_productosUnidadesMed, "ProductosUnidadesMed");
}

TdcContadores *TpcEdicionOrdenesProduccion::Contadores()
{
    return lazy(m_contadores, "Contadores");
}

TkvProcesosOP *TpcEdicionOrdenesProduccion::Procesos()
{
    if (!m_procesos) {
        m_procesos = new TkvProcesosOP(this, m_connection, Context());
        // The lambda reads Ask when a question comes up, so a handler assigned to the controller
        // after this point is still the one used.
        m_procesos->Ask = [this](const TfwRuleNote &note) { return AskNote(Ask, note); };
    }
    return m_procesos;
}

// ---- the embedded windows

IpcProductionConsumption *TpcEdicionOrdenesProduccion::consumptionWindow() const
{
    if (!Card)
        return nullptr;
    // Returns the first embedded window that offers consumption and skips null entries. Callers
    // must test the result, since it is null without a Card or when no window matches.
    for (IpcProductionLines *lines : Card->EmbeddedLines())
        if (IpcProductionConsumption *consumption = lines ? lines->AsConsumption() : nullptr)
            return consumption;
    return nullptr;
}

IpcProductionOutput *TpcEdicionOrdenesProduccion::outputWindow() const
{
    if (!Card)
        return nullptr;
    for (IpcProductionLines *lines : Card->EmbeddedLines())
        if (IpcProductionOutput *output = lines ? lines->AsOutput() : nullptr)
            return output;
    return nullptr;
}

void TpcEdicionOrdenesProduccion::refreshEmbeddedLines()
{
    if (!Card)
        return;
    // Refreshes the embedded windows of both kinds, skipping null entries.
    for (IpcProductionLines *lines : Card->EmbeddedLines())
        if (lines)
            lines->RefreshLines();
}

int TpcEdicionOrdenesProduccion::askOption(
    const QString &caption, const QString &text, const QStringList &options, int preselected)
{
    TfwRuleNotes notes;
    // The last option is the "No"; cancelling answers it too.
    const int no = int(options.size()) - 1;
    // The chained calls configure the note held inside notes, and AskNote is given it from there.
    // The options must not be empty, because the index of the "No" is counted from their number.
    TfwRuleNote &note
        = notes.Ask(text, options).Default(preselected).Cancelled(no).Shown(TfwRuleLook::Information, caption);
    Q_UNUSED(note);
    const int answer = AskNote(Ask, notes.Notes().first());
    // An answer outside the list counts as "No". With three options no is 2, so both -1 and 3 come
    // back as 2, and callers need to handle only valid indexes.
    return answer < 0 || answer > no ? no : answer;
}

// ---- life cycle

void TpcEdicionOrdenesProduccion::LoadOrder(const QVariant &key)
{
    const QVariant numero = FirstKeyValue(key);
    // Whatever was being edited is discarded here, not saved. Commands that must keep it call
    // SavePendingEdits before they reach this method.
    if (Cab->IsEditing())
        Cab->Cancel();
    Cab->SelectByPK(numero);
    // An empty result unlocks the fields, and the && keeps Estado from being read when no order
    // was found.
    LockHeaderFields(!Cab->IsEmpty() && Cab->Estado->AsInteger() >= poLanzada);
    followSalesOrder();
    // Without a project the lookup is still run, with a blank key, so that the project of the
    // order shown before does not stay loaded.
    if (Cab->IsEmpty() || pocBlankText(Cab->Proyecto))
        Proyectos->SelectByPK(QString());
    else
        Proyectos->SelectByPK(Cab->Proyecto->Value());
    followKitProduct();
}

void TpcEdicionOrdenesProduccion::ReloadOrder()
{
    // The number is read before LoadOrder cancels an edit. With no order loaded a blank key is
    // passed, and the dependent components are selected again all the same.
    LoadOrder(Cab->Active() && !Cab->IsEmpty() ? Cab->Numero->Value() : QVariant(QString()));
}

void TpcEdicionOrdenesProduccion::NavigateOrder(int direction)
{
    // Navigate moves only the header, so the order is loaded again by its new number to bring the
    // sales order, project, kit and field locks along. If there is nowhere to go, the current
    // order stays and the user just gets a sound.
    if (Cab->Navigate(direction)) {
        LoadOrder(Cab->Numero->Value());
        return;
    }
    TfwRuleNotes notes;
    AskNote(Ask, notes.Refuse(QString()).Shown(TfwRuleLook::Sound));
}

void TpcEdicionOrdenesProduccion::GetDeleteConfirmation(dataset::DataSet *dataSet, QString &text)
{
    // For another data set the text is left untouched, so this method decides only about the
    // header.
    if (dataSet != Cab->DataSet())
        return;
    // Both checks abort with their own message, closed orders first. The sound and the Abort after
    // them catch a state that is not planned but that neither check stops.
    if (Cab->Estado->AsInteger() != poPlanificada) {
        CheckNotClosed();
        CheckNotLaunched();
        TfwRuleNotes notes;
        AskNote(Ask, notes.Refuse(QString()).Shown(TfwRuleLook::Sound));
        Abort();
    }
    text = QStringLiteral("¿Borrar la Cabecera?");
}

void TpcEdicionOrdenesProduccion::followKitProduct()
{
    const QString code = Cab->Active() && !Cab->IsEmpty() ? Cab->CodConjunto->AsString() : QString();
    // Productos is shared: the kit checks, Launch, AssignLot and ChangeKitCode move it as well.
    // Loading an order, starting a new one and cancelling an edit all come through here to bring
    // it back to the header's kit.
    Productos->SelectByPK(code);
    ProductosConjuntos->SelectWhere(QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"), code, QStringLiteral("="));
}

void TpcEdicionOrdenesProduccion::followSalesOrder()
{
    // Both parts are needed: a document number alone may belong to another kind of document, and
    // the type alone names no order.
    const bool linked = Cab->Active() && !Cab->IsEmpty() && Cab->TipoDocumento->AsInteger() == kPocSalesOrderDocument
        && !pocBlankText(Cab->Documento);
    if (linked)
        DocumentosVentasCab->SelectByPK(QVariantList {kPocSalesOrderType, Cab->Documento->AsString()});
    else
        DocumentosVentasCab->SelectByPK(QVariantList {kPocSalesOrderType, QString()});
}

// ---- header events

void TpcEdicionOrdenesProduccion::headerDefaults()
{
    Cab->AlmacenProduccion->setAsString(m_env.AlmacenCentral);
    // A user's centre that is no work centre (the default one of a user
    // without a centre, on a new installation) leaves the order without
    // one: validated, it would stop every new order before it starts.
    if (m_centroUsuarioConocido)
        Cab->Centro->setAsString(m_env.CentroUsuario);
    // beforePost refuses a header whose expected date is missing or earlier than Fecha, so a new
    // order starts with the two equal. A date that is already there is kept.
    if (Cab->FechaFinalizacionPrevista->IsNull())
        Cab->FechaFinalizacionPrevista->setValue(Cab->Fecha->Value());
}

void TpcEdicionOrdenesProduccion::installHeaderEvents()
{
    dataset::DataSet *ds = Cab->DataSet();
    // The order shown before may have left the header fields read-only, so they are opened before
    // the new row is filled in.
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &) {
        LockHeaderFields(false);
        if (m_preparationMode)
            Abort();
        // With no earlier date, the first date written to a new order cannot count as a change,
        // and dateChanged does not ask for a new lot.
        m_fechaAnterior = QDate();
        m_unidadesPendientes = false;
    });
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) { followKitProduct(); });
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { beforeEdit(); });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) { beforePost(); });
    ds->setEvent(DataSetEvent::AfterPost, [this](dataset::DataSet &) { afterPost(); });
    ds->setEvent(DataSetEvent::BeforeCancel,
        [this](dataset::DataSet &) { LockHeaderFields(Cab->Estado->AsInteger() > poPlanificada); });
    // During the edit the kit lookups may have followed a code that has now been dropped, so they
    // are put back on the header's value. The pending units go with the edit that produced them.
    ds->setEvent(DataSetEvent::AfterCancel, [this](dataset::DataSet &) {
        m_unidadesPendientes = false;
        followKitProduct();
    });
    // The state checks of GetDeleteConfirmation are repeated here, so a delete that did not pass
    // through the confirmation is stopped as well.
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        CheckNotClosed();
        CheckNotLaunched();
        // Without a linked-files folder the order has no files to leave
        // behind; a folder that still holds any stops the delete.
        if (!CompanyFolder(QLatin1String(kLinkedFilesFolderParameter)).trimmed().isEmpty())
            RemoveLinkedFilesFolder(QStringLiteral("OP/") + Cab->Numero->AsString());
    });
}

void TpcEdicionOrdenesProduccion::beforeEdit()
{
    // Keeps the date as it stood before the edit. The period check below uses it, and dateChanged
    // compares the new date with it.
    m_fechaAnterior = Cab->Fecha->IsNull() ? QDate() : Cab->Fecha->AsDateTime().date();
    m_unidadesPendientes = false;
    if (Cab->AccesoRestringido->AsInteger() == 1 && !m_env.AccesoAreasRestingidas) {
        if (Card)
            Card->ShowMessageBar(AccesoRestringidoText);
        Abort();
    }
    // The user is typing a number to move to another order.
    if (Card && Card->IsActiveField(Cab->Numero))
        return;
    // Tests the date the order already has, so an order lying in a protected period cannot be
    // opened for editing and then moved out of it.
    checkPeriod(m_fechaAnterior);
    // ChangeKitCode sets this guard after its own first edit has gone through the rules below, so
    // its later edit does not ask again.
    if (Cab->Estado->AsInteger() != poCerrada || Guarded(TProductionOrderGuard::SustituyendoConjunto))
        return;
    // Either right is enough, but in preparation mode a closed order is refused even to a user who
    // holds both.
    if ((!m_env.AccesoAreasRestingidas && !m_env.Administrador) || m_preparationMode)
        RaiseStop(QStringLiteral("Para modificar una OP Cerrada, el usuario debe pertenecer al grupo \"Admin\" o "
                                 "tener activado el \"Acceso a Areas Restringidas\"  "));
    const QString numero = Cab->Numero->AsString();
    if (m_cerradaConfirmada == numero)
        return;
    if (!AskYes(Ask, QStringLiteral("OP Cerrada. ¿Confirma que desea modificarla?"), 1))
        Abort();
    // Only the last confirmed number is remembered. Confirming order A and editing it again asks
    // once; confirming B in between makes A ask again.
    m_cerradaConfirmada = numero;
}

void TpcEdicionOrdenesProduccion::beforePost()
{
    // The number is taken as late as possible, so a new order cancelled before saving uses none,
    // unless the user asked for one from the number's menu. A number already typed is kept.
    if (Cab->State() == DataSetState::Insert && pocBlankText(Cab->Numero))
        AssignNumber();
    const QDate fecha = Cab->Fecha->IsNull() ? QDate() : Cab->Fecha->AsDateTime().date();
    const QDate prevista
        = Cab->FechaFinalizacionPrevista->IsNull() ? QDate() : Cab->FechaFinalizacionPrevista->AsDateTime().date();
    // Only days are compared, so equal dates pass: with Fecha on 10 May an expected date of 10 May
    // is accepted, while 9 May or an empty one is refused. The test is skipped when Fecha itself
    // is empty.
    if (fecha.isValid() && (!prevista.isValid() || fecha > prevista))
        RaiseFieldError(Cab->FechaFinalizacionPrevista,
            QStringLiteral("El valor de este campo no puede ser inferior al campo %1").arg(Cab->Fecha->DisplayLabel()),
            Cab->Numero);
}

void TpcEdicionOrdenesProduccion::afterPost()
{
    LockHeaderFields(Cab->Estado->AsInteger() > poPlanificada);
    if (m_unidadesPendientes) {
        // Line 100000 and the consumption were written with the header.
        m_unidadesPendientes = false;
        refreshEmbeddedLines();
    }
}

void TpcEdicionOrdenesProduccion::checkPeriod(const QDate &date)
{
    PeriodoProtegido->Check(m_env.Company, date);
}

void TpcEdicionOrdenesProduccion::LockHeaderFields(bool lock)
{
    // These fields define what is produced and at what price, so they close together once the
    // order has left the planned state. Code that must still write one of them goes through
    // TPocWritableFields.
    for (dataset::Field *field : std::initializer_list<dataset::Field *> {Cab->Tipo, Cab->Serie, Cab->CodConjunto,
             Cab->DescripcionConjunto, Cab->AlmacenProduccion, Cab->Lote, Cab->FechaCaducidad, Cab->Atributo1,
             Cab->Atributo2, Cab->Atributo3, Cab->Atributo4, Cab->UnidadMedida, Cab->Precio})
        field->setReadOnly(lock);
    // A launched order's quantity stays open: the consumption follows it.
    const bool quantities = lock && Cab->Estado->AsInteger() != poLanzada;
    // Three outcomes: unlocking opens both fields, locking a launched order leaves them open, and
    // locking a closed one makes them read-only. The two go together because a change to one is
    // written to the other.
    Cab->Unidades->setReadOnly(quantities);
    Cab->Cantidad->setReadOnly(quantities);
}

// ---- header field rules

void TpcEdicionOrdenesProduccion::installHeaderFieldRules()
{
    TdcOrdenesProduccionCab &cab = *Cab;

    cab.Numero->OnChange = [this](dataset::Field &) {
        // Only a number the user typed moves: not one the document writes.
        if (!(m_document && m_document->SettingNumber()))
            moveToTypedNumber();
    };
    // AssignNumber needs the series before it can take a number, so the series stays fixed once
    // there is one, and also while a stored order is being edited.
    cab.Serie->OnValidate = [this](dataset::Field &) {
        if (Cab->State() == DataSetState::Edit || !pocBlankText(Cab->Numero))
            RaiseStop(QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. "));
    };
    cab.Centro->OnValidate = [this](dataset::Field &field) {
        if (pocBlankText(&field))
            return;
        BuscarDatosCentro->Centro = field.AsString();
        if (BuscarDatosCentro->Execute(true))
            m_serieCentroValidada = BuscarDatosCentro->Serie;
    };
    // Only a new order takes over the series of its centre; a stored one keeps the series it was
    // numbered under. Blanking the centre leaves the series alone.
    cab.Centro->OnChange = [this](dataset::Field &field) {
        if (pocBlankText(&field) || Cab->State() != DataSetState::Insert)
            return;
        // With series 1 on the order and 2 on the centre, the number is cleared and the series
        // becomes 2. Clearing the number runs moveToTypedNumber, which does nothing for a blank
        // number on a new order.
        if (Cab->Serie->AsInteger() != m_serieCentroValidada) {
            // The number goes first: a numbered order refuses another series.
            Cab->Numero->Clear();
            Cab->Serie->setAsInteger(m_serieCentroValidada);
        }
    };
    cab.Fecha->OnValidate = [this](dataset::Field &) { validateDate(); };
    cab.Fecha->OnChange = [this](dataset::Field &) { dateChanged(); };
    // ChangeKitCode writes the code under SustituyendoConjunto, having checked the product itself.
    // For other changes HasComponents queries the stored components, and a new order skips that
    // query.
    cab.CodConjunto->OnValidate = [this](dataset::Field &field) {
        if (Guarded(TProductionOrderGuard::SustituyendoConjunto))
            return;
        if (Cab->State() != DataSetState::Insert && HasComponents())
            RaiseStop(QStringLiteral(
                "No es posible modificar el Código del Conjunto porque la línea ya tiene desglosado los componentes. "
                "Si lo desea puede borrar los componentes para ello haga clic en \"Conjunto\" y después en "
                "\"Componentes\""));
        if (!pocBlankText(&field))
            CheckKitCode(field.AsString());
    };
    // Under the replacement guard nothing is copied from the product, so ChangeKitCode changes the
    // code and description and leaves price, unit and attributes as they are.
    cab.CodConjunto->OnChange = [this](dataset::Field &) {
        if (Guarded(TProductionOrderGuard::SustituyendoConjunto))
            return;
        TfwHourglass hourglass;
        ApplyKitCode();
    };
    // A unit is valid only for a given product, so changing it checks the kit again. When
    // ApplyKitCode sets the unit itself, both handlers return at once on the CambiandoConjunto
    // guard.
    cab.UnidadMedida->OnValidate = [this](dataset::Field &) { CheckKitCode(Cab->CodConjunto->AsString()); };
    cab.UnidadMedida->OnChange = [this](dataset::Field &) { ApplyKitCode(); };
    cab.AlmacenProduccion->OnValidate = [this](dataset::Field &field) {
        const QString code = field.AsString();
        Almacenes->SelectByPKOrRaise(code);
        // An unknown warehouse has already been refused by the lookup above. Only the stop raised
        // for an inactive one is caught, to replace its text with a message that names the
        // warehouse.
        try {
            AlmacenActivo->Check(code);
        } catch (const EStop &) {
            RaiseStop(QStringLiteral("Almacén Inactivo. \r\n\r\nNo se permiten movimientos de Compra, Venta y "
                                     "Producción en el Almacén: ")
                + code + QStringLiteral("."));
        }
    };
    cab.Cantidad->OnChange = [this](dataset::Field &) { quantityChanged(); };
    cab.Unidades->OnChange = [this](dataset::Field &) { unitsChanged(); };
    // While a kit is being applied the amount is not recalculated here, because ApplyKitCode does
    // it once at its end.
    cab.Precio->OnChange = [this](dataset::Field &) {
        if (!Guarded(TProductionOrderGuard::CambiandoConjunto))
            RecalcImporte();
    };
    // Null and zero both mean no customer and are accepted. Another number must exist, or the
    // lookup raises.
    cab.Cliente->OnValidate = [this](dataset::Field &field) {
        if (!field.IsNull() && field.AsInteger() != 0)
            Clientes->SelectByPKOrRaise(field.AsInteger());
        else
            Clientes->SelectByPK(0);
    };
    // Relies on the validation having moved Clientes to this customer. It overwrites Descripcion
    // each time, blanking it when there is no customer.
    cab.Cliente->OnChange = [this](dataset::Field &field) {
        const bool found = !field.IsNull() && field.AsInteger() != 0 && Clientes->Active() && !Clientes->IsEmpty();
        Cab->Descripcion->setAsString(found ? Clientes->Nombre->AsString() : QString());
    };
    // The guard is set while a sales order fills the header. Without it, writing the project would
    // replace the customer just taken from the sales order with the project's own.
    cab.Proyecto->OnChange = [this](dataset::Field &field) {
        Proyectos->SelectByPK(field.AsString());
        if (Guarded(TProductionOrderGuard::CambiandoPedido) || pocBlankText(&field))
            return;
        if (Proyectos->Active() && !Proyectos->IsEmpty())
            Cab->Cliente->setValue(Proyectos->Cliente->Value());
    };
    cab.Documento->OnChange = [this](dataset::Field &field) {
        const TProductionOrderGuardScope changing(*this, TProductionOrderGuard::CambiandoPedido);
        // Clearing the type makes the test below fail, so a blank document also unloads the sales
        // order shown before.
        if (pocBlankText(&field))
            Cab->TipoDocumento->Clear();
        if (Cab->TipoDocumento->AsInteger() != kPocSalesOrderDocument) {
            DocumentosVentasCab->SelectByPK(QVariantList {kPocSalesOrderType, QString()});
            return;
        }
        DocumentosVentasCab->SelectByPK(QVariantList {kPocSalesOrderType, field.AsString()});
        if (DocumentosVentasCab->IsEmpty())
            return;
        // Each of these writes runs the rules of its own field. A number with no matching sales
        // order returned earlier and leaves customer and project as they were.
        Cab->Cliente->setValue(DocumentosVentasCab->VenCliente->Value());
        Cab->Proyecto->setValue(DocumentosVentasCab->Proyecto->Value());
    };
}

void TpcEdicionOrdenesProduccion::moveToTypedNumber()
{
    const QString number = Cab->Numero->AsString().trimmed();
    // The search uses a separate component, so Cab and its edit are not disturbed until it is
    // known what to do.
    TdcOrdenesProduccionCab *finder = CabBusqueda();
    // Declared once the finder exists, so the finder is closed on each way out, exceptions
    // included.
    struct CloseFinder {
        TdcOrdenesProduccionCab *dc;
        ~CloseFinder() { dc->Close(); }
    } closeFinder {finder};
    // On a stored order a typed number means "go to", never "renumber". The edit is cancelled
    // first, even when the number turns out not to exist, and the number was copied beforehand
    // because the cancel restores the field.
    if (Cab->State() == DataSetState::Edit) {
        Cab->Cancel();
        if (finder->SelectByPK(number)) {
            LoadOrder(number);
        } else {
            Tell(Ask, QStringLiteral("Numero Inexistente: ") + number);
            if (Card)
                Card->FocusField(Cab->Numero);
        }
    } else if (Cab->State() == DataSetState::Insert && !number.isEmpty() && finder->SelectByPK(number)) {
        // The number typed on a new order already exists, so the new order is dropped and the
        // existing one loaded. A number that is not found stays in the field as the new order's
        // own.
        Cab->Cancel();
        LoadOrder(number);
    }
}

void TpcEdicionOrdenesProduccion::validateDate()
{
    // A new order has no stored date or movements to protect, so its date is not questioned.
    if (Cab->State() != DataSetState::Edit)
        return;
    if (Cab->Estado->AsInteger() == poCerrada)
        RaiseStop(QStringLiteral("No es posible modificar la fecha una vez la orden esta Cerrada."));
    const QDate fecha = Cab->Fecha->IsNull() ? QDate() : Cab->Fecha->AsDateTime().date();
    if (!AskYes(Ask,
            QStringLiteral("¿Confirma el cambio de Fecha a ") + Cab->Fecha->DisplayText() + QStringLiteral("?"), 2,
            TfwRuleLook::Caution))
        Abort();
    // Moving the date past existing movements takes a second confirmation and then the
    // restricted-area right, which is tested last. With consumption on 12 May, a move to 15 May
    // asks again, and a move to 12 May does not.
    if (NoLinesDatedBefore(fecha))
        return;
    if (!AskYes(Ask,
            QStringLiteral("Esta OP ya tiene movimientos con con fecha inferior. ¿Confirma el cambio de Fecha?"), 2,
            TfwRuleLook::Caution))
        Abort();
    if (!m_env.AccesoAreasRestingidas)
        RaiseStop(SinPermisoText);
}

void TpcEdicionOrdenesProduccion::dateChanged()
{
    const QDate fecha = Cab->Fecha->IsNull() ? QDate() : Cab->Fecha->AsDateTime().date();
    const QDate prevista
        = Cab->FechaFinalizacionPrevista->IsNull() ? QDate() : Cab->FechaFinalizacionPrevista->AsDateTime().date();
    // The expected date follows Fecha only if it was missing or equal to the old date. Going from
    // 10 to 12 May, an expected 10 May becomes 12 May, while an expected 20 May stays.
    if (!prevista.isValid() || prevista == m_fechaAnterior)
        Cab->FechaFinalizacionPrevista->setValue(Cab->Fecha->Value());
    // The old date is kept in a local and the member updated first, because AssignLot may edit and
    // post the header. A second change in the same edit is then compared with the latest date, not
    // the stored one.
    const QDate anterior = m_fechaAnterior;
    m_fechaAnterior = fecha;
    if (fecha != anterior && anterior.isValid() && !pocBlankText(Cab->Lote)) {
        // Unless the user cancels its question, AssignLot posts the header, so changing the date
        // of an order that has a lot also saves the order. The output lines are aligned after
        // that.
        AssignLot();
        if (IpcProductionOutput *output = outputWindow())
            output->AlignDatesToOrder();
    }
}

void TpcEdicionOrdenesProduccion::quantityChanged()
{
    // Writing Unidades below would run unitsChanged, which would write back to this field. The
    // guard shared by the two methods breaks that circle.
    if (Guarded(TProductionOrderGuard::CambiandoCantidad))
        return;
    const TProductionOrderGuardScope changing(*this, TProductionOrderGuard::CambiandoCantidad);
    CheckNotLinkedToOrder(false);
    Cab->Unidades->setValue(Cab->Cantidad->Value());
    RecalcImporte();
}

void TpcEdicionOrdenesProduccion::unitsChanged()
{
    if (Guarded(TProductionOrderGuard::CambiandoCantidad))
        return;
    // Opened before the first write, so setting Cantidad does not come back here through
    // quantityChanged.
    const TProductionOrderGuardScope changing(*this, TProductionOrderGuard::CambiandoCantidad);
    CheckNotLinkedToOrder(false);
    Cab->Cantidad->setValue(Cab->Unidades->Value());
    RecalcImporte();
    // A launched order's output and consumption follow its quantity once
    // the header is written, in the same transaction (HeaderFollowUp): a
    // cancelled edit leaves them as they are.
    if (Cab->Estado->AsInteger() == poLanzada)
        m_unidadesPendientes = true;
}

void TpcEdicionOrdenesProduccion::applyLaunchedUnits()
{
    const QString numero = Cab->Numero->AsString();
    const Currency unidades = Cab->Unidades->AsCurrency();
    TdcOrdenesProduccionEnt *ent = Ent();
    // Asks for at most one row, the order's output line with the fixed number.
    ent->SelectWhere(QStringList {QStringLiteral("Numero"), QStringLiteral("Linea")}, 1, QString(),
        QVariantList {numero, kPocOutputLine}, QStringList {QStringLiteral("="), QStringLiteral("=")});
    // Having no such line is not an error: the consumption is still reassigned below.
    if (!ent->IsEmpty()) {
        ent->Edit();
        try {
            ent->CantidadNecesaria->setAsCurrency(unidades);
            ent->UnidadesNecesarias->setAsCurrency(unidades);
            ent->Post();
        } catch (...) {
            // Takes the component out of edit mode before the error goes on to the header's write,
            // so the next use of this shared component does not find a row half changed.
            ent->Cancel();
            throw;
        }
    }
    try {
        // Only EAbort is taken as the user's refusal. Other exceptions pass through to the write
        // of the header.
        Procesos()->ReassignConsumption(numero, unidades);
    } catch (const EAbort &) {
        // The user kept the consumption as it is: the order's quantity and
        // its output line are still written.
    }
}

void TpcEdicionOrdenesProduccion::RecalcImporte()
{
    Cab->CalcImporte();
}

void TpcEdicionOrdenesProduccion::CheckNotLinkedToOrder(bool deleting)
{
    if (Cab->TipoDocumento->AsInteger() != kPocSalesOrderDocument || pocBlankText(Cab->Documento))
        return;
    const QString documento = Cab->Documento->AsString();
    // The flag picks the message only: both branches stop the operation, and an order without a
    // linked sales order has already returned.
    if (deleting)
        RaiseStop(QStringLiteral("No es posible Borrar: ") + Cab->CodConjunto->AsString()
            + QStringLiteral(" porque esta vinculada con el Pedido: ") + documento);
    RaiseStop(QStringLiteral("No es posible modificar este campo porque esta línea esta vinculada con el Pedido: ")
        + documento);
}

void TpcEdicionOrdenesProduccion::CheckNotLaunched()
{
    // Without a Card the operation is still aborted, just without the text in the message bar.
    if (Cab->Estado->AsInteger() != poLanzada)
        return;
    if (Card)
        Card->ShowMessageBar(OPLanzadaText);
    Abort();
}

void TpcEdicionOrdenesProduccion::CheckNotClosed()
{
    // A state above launched counts as closed here, so a new state placed after launched would be
    // refused as well.
    if (Cab->Estado->AsInteger() <= poLanzada)
        return;
    if (Card)
        Card->ShowMessageBar(OPCerradaText);
    Abort();
}

bool TpcEdicionOrdenesProduccion::NoLinesDatedBefore(const QDate &date)
{
    // Without a valid date there is nothing to compare, and the answer is the same as for an order
    // with no earlier lines.
    if (!date.isValid())
        return true;
    // The limit is the start of the day and the comparison is strict, so for 12 May a line dated
    // 12 May at 08:00 does not count as earlier.
    const sql::SqlParams params {{QStringLiteral("Empresa"), m_env.Company},
        {QStringLiteral("Numero"), Cab->Numero->AsString()}, {QStringLiteral("Fecha"), date.startOfDay()}};
    sql::SqlSession &session = m_connection->ADOConnection();
    for (const char *table : {"OrdenesProduccionEnt", "OrdenesProduccionCon"}) {
        // A table name cannot be bound as a parameter, so it comes from the literal list in the
        // loop, while the values are bound.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table)
            + QStringLiteral(" WHERE Empresa = :Empresa AND Numero = :Numero AND Fecha < :Fecha");
        if (session.scalar(sql, params).toInt() > 0)
            return false;
    }
    return true;
}

void TpcEdicionOrdenesProduccion::CheckKitCode(const QString &code)
{
    // Both the kit code and its unit lead here. A check already running is not started again, and
    // the values ApplyKitCode writes are not checked a second time.
    if (Guarded(TProductionOrderGuard::ComprobandoConjunto) || Guarded(TProductionOrderGuard::CambiandoConjunto))
        return;
    const TProductionOrderGuardScope checking(*this, TProductionOrderGuard::ComprobandoConjunto);
    Productos->SelectByPKOrRaise(code);
    // A product without components is only reported; the order may still be made for it.
    if (!Productos->IsKit())
        Tell(Ask,
            code + QStringLiteral(" - ") + Productos->Nombre->AsString() + QStringLiteral("\r\n")
                + QStringLiteral("No tiene componentes"));
    Productos->CheckUseInDocument();
    const QString unidad = Cab->UnidadMedida->AsString();
    // A blank unit or the base unit passes. Another one must exist under the key of product and
    // unit, otherwise the lookup raises.
    if (!unidad.trimmed().isEmpty() && unidad != Productos->UnidadMedidaBase->AsString())
        ProductosUnidadesMed()->SelectByPKOrRaise(QVariantList {code, unidad});
}

void TpcEdicionOrdenesProduccion::ApplyKitCode()
{
    // Writing the unit below runs this method again through the handler of UnidadMedida, and the
    // guard turns that second call away.
    if (Guarded(TProductionOrderGuard::SustituyendoConjunto) || Guarded(TProductionOrderGuard::CambiandoConjunto))
        return;
    const QString code = Cab->CodConjunto->AsString();
    if (code.trimmed().isEmpty())
        return;
    const TProductionOrderGuardScope applying(*this, TProductionOrderGuard::CambiandoConjunto);
    // Recalculates the amount however the method ends from here on, even when the product is not
    // found. It is declared after the guard and so destroyed before it, which means the
    // recalculation runs with the guard still set.
    struct Recalc {
        TpcEdicionOrdenesProduccion *controller;
        ~Recalc() { controller->RecalcImporte(); }
    } recalc {this};
    Productos->SelectByPKOrRaise(code);
    Cab->DescripcionConjunto->setAsString(Productos->Nombre->AsString());
    Cab->Atributo1->setValue(Productos->Atributo1->Value());
    Cab->Atributo2->setValue(Productos->Atributo2->Value());
    Cab->Atributo3->setValue(Productos->Atributo3->Value());
    Cab->Atributo4->setValue(Productos->Atributo4->Value());
    // The attributes above are overwritten even with nulls, so those of the previous kit do not
    // linger. The free fields are copied only when the product has a value, so what the user
    // entered survives otherwise.
    const auto copyWhenSet = [](dataset::Field *target, const dataset::Field *source) {
        if (!source->IsNull())
            target->setValue(source->Value());
    };
    copyWhenSet(Cab->LibreClave1, Productos->LibreClave1);
    copyWhenSet(Cab->LibreClave2, Productos->LibreClave2);
    copyWhenSet(Cab->LibreTexto1, Productos->LibreTexto1);
    copyWhenSet(Cab->LibreFecha1, Productos->LibreFecha1);
    copyWhenSet(Cab->LibreEntero1, Productos->LibreEntero1);
    copyWhenSet(Cab->LibreNumerico1, Productos->LibreNumerico1);
    // A unit the user chose among the kit's units is kept; without one the
    // kit's base unit.
    const QString unidad = Cab->UnidadMedida->AsString();
    // The lookup runs only for a unit that is neither blank nor the base one. A unit left over
    // from the previous kit that this product does not have fails it and is replaced by the base
    // unit.
    const bool kitUnit = !unidad.trimmed().isEmpty() && unidad != Productos->UnidadMedidaBase->AsString()
        && ProductosUnidadesMed()->SelectByPK(QVariantList {code, unidad});
    if (!kitUnit)
        Cab->UnidadMedida->setValue(Productos->UnidadMedidaBase->Value());
    Cab->Precio->setValue(Productos->CALCosteNeto->Value());
}

// ---- state commands

void TpcEdicionOrdenesProduccion::Launch()
{
    // Comes first so that the checks and the launch below work on what the user sees and not on an
    // older stored row.
    if (Card)
        Card->SavePendingEdits();
    checkPeriod(Cab->Fecha->AsDateTime().date());
    // Checked before the question, so the user does not confirm a launch that would then be
    // refused.
    if (Cab->Cantidad->AsCurrency() == Currency())
        RaiseFieldError(Cab->Cantidad, QStringLiteral("No puede ser 0"), Cab->Numero);
    Productos->SelectByPKOrRaise(Cab->CodConjunto->AsString());
    const int answer = askOption(QStringLiteral("Lanzar Orden"),
        QStringLiteral("¿Confirma el Lanzamiento de esta Orden?"),
        {QStringLiteral("&Si, Lanzar"),
            QStringLiteral("&Si, Lanzar y asignar automaticamente el consumo y las entradas"), QStringLiteral("&No")},
        0);
    // The answers follow the order of the options: 0 launches, 1 launches and assigns the lines, 2
    // is "No", which a cancelled question gives as well.
    if (answer == 2)
        return;
    const QString numero = Cab->Numero->AsString();
    {
        // The inner block limits the wait cursor to the launch itself.
        TfwHourglass hourglass;
        Procesos()->Launch(numero);
    }
    // Reloaded before the lines are assigned, so the header already shows the launched state when
    // the windows do their work.
    ReloadOrder();
    if (answer != 1)
        return;
    if (IpcProductionConsumption *consumption = consumptionWindow())
        consumption->AssignAll();
    if (IpcProductionOutput *output = outputWindow())
        output->AssignAll();
    // A second reload, because the assignments above came after the first.
    ReloadOrder();
}

void TpcEdicionOrdenesProduccion::Close()
{
    if (Card)
        Card->SavePendingEdits();
    checkPeriod(Cab->Fecha->AsDateTime().date());
    if (askOption(QStringLiteral("Cerrar Orden"), QStringLiteral("¿Confirma el Cierre de la Orden de Producción?"),
            {QStringLiteral("&Si, Cerrar"), QStringLiteral("&No")}, 0)
        != 0)
        return;
    const QString numero = Cab->Numero->AsString();
    // On a failure the scope is unwound before the handler runs, so the transaction has already
    // ended and the reload shows the order as it is stored.
    try {
        TfwHourglass hourglass;
        // The windows are asked before the transaction starts, so an objection from one of them
        // stops the closing before the cost has been written.
        if (Card)
            for (IpcProductionLines *lines : Card->EmbeddedLines())
                if (lines)
                    lines->CheckBeforeClose();
        // The cost spread over the output and the new state are one piece
        // of work: an order is never left launched with its cost spread.
        TfwTransaction transaction(*m_connection);
        // The prices are written while the order is still launched; the state changes only after
        // that, and Commit covers both.
        DistributeCost();
        Procesos()->Close(numero);
        transaction.Commit();
    } catch (...) {
        // The lines posted before the failure are shown as they are stored.
        ReloadOrder();
        throw;
    }
    ReloadOrder();
}

void TpcEdicionOrdenesProduccion::UndoLaunchOrClose()
{
    if (Card)
        Card->SavePendingEdits();
    checkPeriod(Cab->Fecha->AsDateTime().date());
    // Only the closed state leads to undoing a close, so a closed order goes back one step at a
    // time and needs a second call to undo its launch.
    const bool closed = Cab->Estado->AsInteger() == poCerrada;
    const int answer = closed ? askOption(QStringLiteral("Anular Cierre"),
                           QStringLiteral("¿Dese anular el cierre de esta Orden de Producción?"),
                           {QStringLiteral("&Si, Anular Cierre"), QStringLiteral("&No")}, 1)
                              : askOption(QStringLiteral("Anular Lanzamiento"),
                                  QStringLiteral("¿Dese anular el lanzamiento de esta Orden de Producción?"),
                                  {QStringLiteral("&Si, Anular Lanzamiento"), QStringLiteral("&No")}, 1);
    // Here the preselected option is "No", unlike in Launch and Close, so a hasty confirmation
    // changes nothing.
    if (answer != 0)
        return;
    try {
        undoState(closed);
    } catch (...) {
        ReloadOrder();
        throw;
    }
    ReloadOrder();
}

void TpcEdicionOrdenesProduccion::undoState(bool closed)
{
    const QString numero = Cab->Numero->AsString();
    TfwHourglass hourglass;
    // Undoing a close changes the state through Procesos() alone and does not clear the lines.
    if (closed) {
        Procesos()->UndoClose(numero);
        return;
    }
    TdcOrdenesProduccionCon *con = Con();
    con->SelectWhere(QStringList {QStringLiteral("Numero")}, 0, QStringLiteral("Linea"), QVariantList {numero},
        QStringList {QStringLiteral("=")});
    // The whole consumption is examined before anything is cleared, so a line linked to a transfer
    // stops the undo with the lines still intact.
    for (con->First(); !con->Eof(); con->Next())
        if (!pocBlankText(con->NumeroTraspaso))
            RaiseStop(QStringLiteral("No es posible continuar porque en Consumo el producto \"")
                + con->Producto->AsString() + QStringLiteral(" ") + con->Descripcion->AsString()
                + QStringLiteral("\" esta vinculado a un traspaso. Si desea continuar debera desvincular-los"));
    con->Close();
    // The lines are cleared through the windows that show them, output first and then consumption,
    // and the state is undone last. Where a window is missing its step is skipped.
    if (IpcProductionOutput *output = outputWindow())
        output->ClearOutput();
    if (IpcProductionConsumption *consumption = consumptionWindow())
        consumption->ClearConsumption();
    Procesos()->UndoLaunch(numero);
}

void TpcEdicionOrdenesProduccion::DistributeCost()
{
    const QString numero = Cab->Numero->AsString();
    TdcOrdenesProduccionEnt *ent = Ent();
    ent->SelectWhere(QStringList {QStringLiteral("Numero")}, 0, QStringLiteral("Linea"), QVariantList {numero},
        QStringList {QStringLiteral("=")});
    if (ent->IsEmpty())
        return;
    ent->First();
    const QString producto = ent->Producto->AsString();
    Currency cantidad;
    // One price can be worked out only for one product, so each line is compared with the first,
    // ignoring case. A different product ends the method with a notice, and as the prices are
    // written in a later loop none has been changed by then.
    for (; !ent->Eof(); ent->Next()) {
        if (ent->Producto->AsString().compare(producto, Qt::CaseInsensitive) != 0) {
            Tell(Ask,
                QStringLiteral("AVISO: Esta O.P. tiene más de dos productos producidos por lo que no se podrá "
                               "calcular automaticamente el Coste de Producción"));
            return;
        }
        cantidad += RoundCurrency(4, ent->Cantidad->AsCurrency());
    }
    // The total is the divisor below, so zero must not get through, and a negative one would give
    // a price of the wrong sign.
    if (cantidad <= Currency())
        return;
    TdcOrdenesProduccionCon *con = Con();
    con->SelectWhere(QStringList {QStringLiteral("Numero")}, 0, QStringLiteral("Linea"), QVariantList {numero},
        QStringList {QStringLiteral("=")});
    Currency coste;
    for (con->First(); !con->Eof(); con->Next())
        coste += RoundCurrency(4, con->Importe->AsCurrency());
    con->Close();
    // Raw values are amounts times Scale, and dividing one by another cancels it, so the cost is
    // multiplied by Scale once more. A cost of 150 over 40 units gives 3.75 times Scale, the raw
    // form of 3.75. Long double keeps the product from overflowing an integer, and llround rounds
    // to the nearest raw unit.
    const Currency precio = Currency::fromRaw(std::llround(
        static_cast<long double>(coste.raw()) * Currency::Scale / static_cast<long double>(cantidad.raw())));
    // Each line gets the same price and its own amount. The price is rounded, so with a cost of
    // 100 over 3 units the amounts may not add up exactly to the cost.
    for (ent->First(); !ent->Eof(); ent->Next()) {
        ent->Edit();
        try {
            ent->Precio->setAsCurrency(precio);
            ent->CalcImporte();
            ent->Post();
        } catch (...) {
            ent->Cancel();
            throw;
        }
    }
}

// ---- components

bool TpcEdicionOrdenesProduccion::HasComponents()
{
    // Besides answering, this leaves Componentes loaded with the order's own rows, which
    // CopyKitComponents then appends to. Without an order the search uses a blank number.
    const QString numero = Cab->Active() && !Cab->IsEmpty() ? Cab->Numero->AsString() : QString();
    Componentes->SelectWhere(QStringList {QStringLiteral("Numero")}, 0, QStringLiteral("LineaComponente"),
        QVariantList {numero}, QStringList {QStringLiteral("=")});
    return !Componentes->IsEmpty();
}

void TpcEdicionOrdenesProduccion::CopyKitComponents()
{
    // An order that already has components is left alone, so calling this twice does not duplicate
    // them.
    const QString code = Cab->CodConjunto->AsString();
    if (code.trimmed().isEmpty() || HasComponents())
        return;
    const QString numero = Cab->Numero->AsString();
    ProductosConjuntos->SelectWhere(QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"), code, QStringLiteral("="));
    // The components are stored together or not at all. A partial set would make HasComponents
    // true, and the remaining rows would never be copied.
    TfwTransaction transaction(*m_connection);
    for (ProductosConjuntos->First(); !ProductosConjuntos->Eof(); ProductosConjuntos->Next()) {
        const QString elemento = ProductosConjuntos->Elemento->AsString();
        // Fetches the element's name and attributes before the row is opened, so a failure here
        // leaves no half-filled row behind.
        DatosConjunto->Execute(elemento);
        Componentes->Append();
        try {
            Componentes->Numero->setAsString(numero);
            Componentes->LineaComponente->setValue(ProductosConjuntos->Linea->Value());
            Componentes->Producto->setAsString(elemento);
            Componentes->UnidadMedida->setValue(ProductosConjuntos->UnidadMedida->Value());
            // The quantity is the one in the kit's definition, not multiplied by the order's
            // units: 2 per kit is stored as 2 for an order of 50.
            Componentes->Cantidad->setValue(ProductosConjuntos->Cantidad->Value());
            Componentes->Descripcion->setAsString(DatosConjunto->Nombre);
            Componentes->Atributo1->setAsString(DatosConjunto->Atributo1);
            Componentes->Atributo2->setAsString(DatosConjunto->Atributo2);
            Componentes->Atributo3->setAsString(DatosConjunto->Atributo3);
            Componentes->Atributo4->setAsString(DatosConjunto->Atributo4);
            Componentes->AccesoRestringido->setValue(ProductosConjuntos->AccesoRestringido->Value());
            Componentes->Imprimir->setValue(ProductosConjuntos->Imprimir->Value());
            Componentes->Explosionar->setValue(ProductosConjuntos->Explosionar->Value());
            Componentes->NoIncluirEnCoste->setValue(ProductosConjuntos->NoIncluirEnCoste->Value());
            Componentes->MinutosParaProceso->setValue(ProductosConjuntos->MinutosParaProceso->Value());
            Componentes->Post();
        } catch (...) {
            Componentes->Cancel();
            throw;
        }
    }
    transaction.Commit();
}

void TpcEdicionOrdenesProduccion::ShowComponents()
{
    if (Card)
        Card->SavePendingEdits();
    // Only an order not yet launched gets its components copied from the kit. A launched one
    // without components is shown as it is.
    if (!HasComponents() && Cab->Estado->AsInteger() < poLanzada)
        CopyKitComponents();
    OpenModuleWindow(QStringLiteral("TkvPR550DC"), Cab->Numero->Value(), true);
}

// ---- numbering and batch

void TpcEdicionOrdenesProduccion::AssignNumber()
{
    // Tested before the state, so a missing series is reported whatever the state of the header.
    if (Cab->Serie->AsInteger() == 0)
        RaiseFieldError(Cab->Serie, QStringLiteral("No puede quedarse sin rellenar."), Cab->Numero);
    // A stored order already has its number, so the menu entry does nothing there.
    if (Cab->State() != DataSetState::Insert)
        return;
    // The document writes the number itself, and the handler of Numero ignores changes while
    // SettingNumber() is true, so this does not start a move to another order.
    m_document->TakeNumber();
}

void TpcEdicionOrdenesProduccion::LoteButton()
{
    if (Cab->Estado->AsInteger() == poCerrada)
        RaiseStop(QStringLiteral("No es posible modificar el Lote cuando la orden esta Cerrada."));
    // A blank lot is filled without asking; only replacing one needs the confirmation.
    if (pocBlankText(Cab->Lote) || AskYes(Ask, QStringLiteral("¿Desea sustituir el número actual?"), 2))
        AssignLot();
}

void TpcEdicionOrdenesProduccion::AssignLot()
{
    TfwRuleNotes notes;
    notes
        .Ask(QStringLiteral("¿Metodo para Calcular Número de Lote?"),
            {QStringLiteral("Contador de la Tabla de Contadores"), QStringLiteral("Dia Juliano Anual")})
        .Default(1)
        .Cancelled(-1)
        .Shown(TfwRuleLook::Information, QStringLiteral("Asignar Número Lote"));
    const int method = AskNote(Ask, notes.Notes().first());
    // Cancelling gives -1, which matches neither method, so nothing is touched.
    if (method != 0 && method != 1)
        return;
    // Both fields are read-only once the order is launched, yet a lot can still be assigned then.
    // The scope lasts to the end of the method, so it covers the post as well.
    const TPocWritableFields writable {Cab->Lote, Cab->FechaCaducidad};
    // Opening the edit runs beforeEdit, so a restricted order or one in a protected period stops
    // here, before a number is taken from the counter. A new or already open row is used as it is.
    if (Cab->State() == DataSetState::Browse)
        Cab->Edit();
    const QDate fecha = Cab->Fecha->AsDateTime().date();
    if (method == 0) {
        QString lote;
        Contadores()->NextNumber(
            ccLoteProduccion, Cab->Serie->AsInteger(), fecha, false, QString(), m_env.Company, lote);
        Cab->Lote->setAsString(lote);
    } else {
        Cab->Lote->setAsString(JulianLot(fecha));
    }
    const QString code = Cab->CodConjunto->AsString();
    // A product without a shelf life leaves the expiry date alone. With one, an order of 10 May
    // and a life of 2 weeks expires on 24 May.
    if (!code.trimmed().isEmpty() && Productos->SelectByPK(code) && Productos->VidaUtilValor->AsInteger() > 0) {
        const QDate caducidad
            = AddShelfLife(fecha, Productos->VidaUtilValor->AsInteger(), Productos->VidaUtilPeriodo->AsInteger());
        if (caducidad.isValid())
            Cab->FechaCaducidad->setValue(caducidad.startOfDay());
        else
            Cab->FechaCaducidad->Clear();
    }
    // Saves the whole header, a new order included, so the rules of beforePost apply. The output
    // window takes the lot over only once it is stored.
    Cab->Post();
    if (IpcProductionOutput *output = outputWindow())
        output->ApplyOrderLot();
}

// ---- kit code replacement

void TpcEdicionOrdenesProduccion::ChangeKitCode()
{
    if (Card)
        Card->SavePendingEdits();
    // A launched or closed order is put in edit first: its edit rules
    // (restricted, period, closed order) refuse the change early.
    const bool edited = Cab->Estado->AsInteger() > poPlanificada && Cab->State() == DataSetState::Browse;
    if (edited)
        Cab->Edit();
    // Cancels only the edit opened above; one the user already had open stays open.
    const auto leave = [this, edited] {
        if (edited && Cab->IsEditing())
            Cab->Cancel();
    };
    if (Cab->Estado->AsInteger() > poPlanificada
        && !AskYes(Ask,
            QStringLiteral("ATENCIÓN: Esta opción cambiara el Código de Conjunto pero SIN cambiar los códigos de "
                           "los productos en Consumo!!\r\n\r\n¿Seguro que desea continuar?"),
            2, TfwRuleLook::Caution)) {
        leave();
        return;
    }
    // The member AskText hides the function of the same name, hence the talvo:: qualifier. No
    // value means the dialog was cancelled, and a blank text is treated the same way.
    const std::optional<QString> typed = talvo::AskText(AskText,
        {.Caption = QStringLiteral("Modificar Código"), .Prompt = QStringLiteral("Nuevo Código"), .Value = QString()});
    if (!typed || typed->trimmed().isEmpty()) {
        leave();
        return;
    }
    const QString code = *typed;
    try {
        Productos->SelectByPKOrRaise(code);
        if (!Productos->IsKit())
            RaiseStop(code + QStringLiteral(". No es un Conjunto"));
    } catch (...) {
        leave();
        throw;
    }
    // Copied now because Productos is shared and may move while the header is being written. The
    // code is that of the product found, not the text typed.
    const QString codigo = Productos->Codigo->AsString();
    const QString nombre = Productos->Nombre->AsString();
    // Kept so that the handler can reload the right order whatever state the failure leaves the
    // header in.
    const QString numero = Cab->Numero->AsString();

    // Opened outside the try block, so the rules for the kit code stay quiet while a failed change
    // is cancelled and reloaded as well.
    const TProductionOrderGuardScope replacing(*this, TProductionOrderGuard::SustituyendoConjunto);
    TdcOrdenesProduccionEnt *ent = Ent();
    try {
        // Ends together with the transaction when the block is left, so the field states are back
        // before the handler reloads the order and sets the locks for its state.
        const TPocWritableFields writable {Cab->CodConjunto, Cab->DescripcionConjunto};
        TfwTransaction transaction(*m_connection);
        if (Cab->State() == DataSetState::Browse)
            Cab->Edit();
        Cab->CodConjunto->setAsString(codigo);
        Cab->DescripcionConjunto->setAsString(nombre);
        Cab->Post();
        ent->SelectWhere(QStringList {QStringLiteral("Numero")}, 0, QStringLiteral("Linea"), QVariantList {numero},
            QStringList {QStringLiteral("=")});
        for (ent->First(); !ent->Eof(); ent->Next()) {
            // Lines that already carry the new code are skipped. The others take it over whatever
            // product they had, with their quantities and prices not set here.
            if (ent->Producto->AsString().compare(code, Qt::CaseInsensitive) == 0)
                continue;
            ent->Edit();
            ent->Producto->setAsString(codigo);
            ent->Descripcion->setAsString(nombre);
            ent->Post();
        }
        transaction.Commit();
    } catch (...) {
        // Undone by now: the header shows the order as it is stored again.
        if (ent->IsEditing())
            ent->Cancel();
        if (Cab->IsEditing())
            Cab->Cancel();
        ent->Close();
        LoadOrder(numero);
        throw;
    }
    ent->Close();
    ReloadOrder();
}

// ---- other windows

void TpcEdicionOrdenesProduccion::PickDateFromCalendar()
{
    const QVariant chosen = OpenModuleWindow(
        QStringLiteral("TkvPR585"), QVariantList {Cab->Fecha->Value(), Cab->CodConjunto->AsString()}, true);
    // On a closed order the calendar can be opened, but a chosen date is ignored.
    if (chosen.isNull() || Cab->Estado->AsInteger() >= poCerrada)
        return;
    const QDateTime fecha = FirstKeyValue(chosen).toDateTime();
    if (!fecha.isValid())
        return;
    if (Cab->State() == DataSetState::Browse)
        Cab->Edit();
    // Only the day is kept, set to midnight. The assignment goes through the rules of Fecha, so on
    // a stored order the user still has to confirm the change.
    Cab->Fecha->setValue(QDateTime(fecha.date(), QTime(0, 0)));
}

void TpcEdicionOrdenesProduccion::ShowSalesOrder()
{
    if (Cab->TipoDocumento->AsInteger() != kPocSalesOrderDocument || pocBlankText(Cab->Documento))
        return;
    OpenModuleWindow(QStringLiteral("TkvVE202"), QVariantList {kPocSalesOrderType, Cab->Documento->AsString()}, false);
}

void TpcEdicionOrdenesProduccion::SetPreparationMode(bool value)
{
    // The flag outlives this call: while it is set, BeforeInsert aborts new orders and beforeEdit
    // refuses closed ones.
    m_preparationMode = value;
    if (!Card)
        return;
    // Tells each consumption window, not just the first one that consumptionWindow would return.
    for (IpcProductionLines *lines : Card->EmbeddedLines())
        if (IpcProductionConsumption *consumption = lines ? lines->AsConsumption() : nullptr)
            consumption->SetPreparationMode(value);
}

void TpcEdicionOrdenesProduccion::ShowConsumptionStocks()
{
    if (IpcProductionConsumption *consumption = consumptionWindow())
        consumption->ShowStocks();
}

// ---- popup menus

QList<TProductionMenuItem> TpcEdicionOrdenesProduccion::NumeroMenu()
{
    // The actions capture this and read the header when they are chosen, so the controller must
    // outlive the menu, and the series used is the one current at that moment.
    return {
        {.Caption = QStringLiteral("Asignar Automático"), .Default = true, .Action = [this] { AssignNumber(); }},
        {.Caption = QStringLiteral("Contadores..."),
            .Action =
                [this] {
                    OpenModuleWindow(QStringLiteral("TkvGN031"),
                        QVariantList {int(ccOrdenProduccion), Cab->Serie->AsInteger()}, false);
                }},
    };
}

QList<TProductionMenuItem> TpcEdicionOrdenesProduccion::CodConjuntoMenu()
{
    // Captured by value in the actions but evaluated on each choice, so a menu built earlier still
    // opens the windows for the kit the header has now.
    const auto kit = [this] { return Cab->CodConjunto->AsString(); };
    QList<TProductionMenuItem> items {
        {.Caption = QStringLiteral("Ficha"),
            .Action = [this, kit] { OpenModuleWindow(QStringLiteral("TkvPR002"), kit(), false); }},
        {.Caption = QStringLiteral("Imagen"),
            .Action = [this, kit] { OpenModuleWindow(QStringLiteral("TkvPR008I"), kit(), false); }},
        {.Caption = QStringLiteral("Explorar"),
            .Action =
                [this, kit] {
                    OpenModuleWindow(QStringLiteral("TkvPR011"),
                        QVariantList {kit(), Cab->AlmacenProduccion->AsString(), Cab->Lote->AsString()}, false);
                }},
        {.Caption = QStringLiteral("-")},
        {.Caption = QStringLiteral("Extracto"),
            .Shortcut = QStringLiteral("F3"),
            .Action =
                [this, kit] {
                    OpenModuleWindow(
                        QStringLiteral("TkvPR030"), QVariantList {kit(), Cab->AlmacenProduccion->AsString()}, true);
                }},
        {.Caption = QStringLiteral("-")},
        {.Caption = QStringLiteral("Componentes"), .Default = true, .Action = [this] { ShowComponents(); }},
        {.Caption = QStringLiteral("Stocks"),
            .Action = [this, kit] { OpenModuleWindow(QStringLiteral("TkvPR032"), kit(), false); }},
        {.Caption = QStringLiteral("Stocks por Lotes"),
            .Action = [this, kit] { OpenModuleWindow(QStringLiteral("TkvPR002F"), kit(), false); }},
        {.Caption = QStringLiteral("-")},
        {.Caption = QStringLiteral("Histórico"),
            .Action = [this, kit] { OpenModuleWindow(QStringLiteral("TkvPR002H"), kit(), false); }},
    };
    // Changing the code is offered only to users with the restricted-area right. ChangeKitCode
    // does not test that right for a planned order, so this condition is what limits it there.
    if (m_env.AccesoAreasRestingidas) {
        items.append({.Caption = QStringLiteral("-")});
        items.append({.Caption = QStringLiteral("Modificar Código"), .Action = [this] { ChangeKitCode(); }});
    }
    return items;
}

QList<TProductionMenuItem> TpcEdicionOrdenesProduccion::DocumentoMenu()
{
    return {{.Caption = QStringLiteral("Ver Documento"), .Default = true, .Action = [this] { ShowSalesOrder(); }}};
}

} // namespace talvo
