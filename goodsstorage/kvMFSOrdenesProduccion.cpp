/*
 * Drives the editing of a production order: a header, the input lines it consumes and the result
 * lines that close it. Data-set events and field rules react to what the user types, while the
 * document object numbers the order, checks outgoing stock and writes a billed storage period with
 * its line. Running sums live in a one-row memory data set that line posts adjust and reloads
 * recount. Closing and invoicing first pass the result check, then change the header under the
 * internal-update switch, which lifts the lock on closed and invoiced orders, and finally reload
 * the order as stored. The constructor must install the controller's handlers before it creates
 * the document.
 */
#include "goodsstorage/kvMFSOrdenesProduccion.h"

#include <QScopedValueRollback>
#include <cmath>
#include <utility>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/MFSOrderInvoicing.h"
#include "goodsstorage/MFSStockCheck.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/kvMFStocksCliente.h"
#include "goodsstorage/spMFS.h"
#include "masterdata/CounterCodes.h"
#include "masterdata/CounterNumbering.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmProductos.h"
#include "masterdata/qmCentros.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/Routines.h"

namespace talvo::goodsstorage {

using dataset::DataSetEvent;
using dataset::DataSetState;

namespace {

// Handed to the document as the step between line numbers, so successive lines run 10000, 20000,
// 30000.
constexpr int kLineStep = 10000;

// A field holding just spaces counts as blank, so a number or lot of spaces is treated like a
// missing one.
bool blank(const dataset::Field *field)
{
    return field->IsNull() || field->AsString().trimmed().isEmpty();
}

QString notFilled()
{
    return MFSNotFilledText();
}

// The cursor of a data set put back, with its controls, on every exit.
class TMFSKeepPosition final {
public:
    // The bookmark is taken before the caller moves the cursor, and controls are disabled so that
    // a scan does not scroll the grid.
    explicit TMFSKeepPosition(dataset::DataSet *ds)
        : m_ds(ds)
        , m_mark(ds->GetBookmark())
    {
        ds->DisableControls();
    }
    ~TMFSKeepPosition()
    {
        // An invalid mark, such as that of a row gone meanwhile, leaves the cursor where the scan
        // ended. The jump comes before the controls are enabled again, so the screen shows the
        // restored row at once.
        if (!m_mark.isNull() && m_ds->BookmarkValid(m_mark))
            m_ds->GotoBookmark(m_mark);
        m_ds->EnableControls();
    }
    // A copy would enable the controls a second time and unbalance the disable count.
    TMFSKeepPosition(const TMFSKeepPosition &) = delete;
    TMFSKeepPosition &operator=(const TMFSKeepPosition &) = delete;

private:
    dataset::DataSet *m_ds;
    dataset::Bookmark m_mark;
};

} // namespace

const QString TpcEdicionMFSOrdenesProduccion::OPCerradaText = QStringLiteral("OP CERRADA");
const QString TpcEdicionMFSOrdenesProduccion::OPFacturadaText = QStringLiteral("OP FACTURADA");
const QString TpcEdicionMFSOrdenesProduccion::NoRightText
    = QStringLiteral("No tiene permiso para realizar esta acción");
const QString TpcEdicionMFSOrdenesProduccion::NoResultLinesText = QStringLiteral("No lineas en la tabla de Resultado");
const QString TpcEdicionMFSOrdenesProduccion::InvoicedNoteText = QStringLiteral(
    "No es posible retroceder la Orden: su Albarán ya está facturado. Retroceda antes la factura del Albarán.");
const QString TpcEdicionMFSOrdenesProduccion::DeleteLineText = QStringLiteral("¿Borrar Línea?");

// Maps each command's caption to whether it is available in the given state. The range test needs
// the state constants to keep their numeric order from editing through printed and closed to
// invoiced. For a closed order and a user with the right, invoicing and stepping back are on,
// while closing and modifying are off.
QMap<QString, bool> MFSOrderCommandStates(int estado, bool accesoAreasRestingidas)
{
    return {{QStringLiteral("OP..."), true}, {QStringLiteral("Etiquetas..."), true},
        {QStringLiteral("Cerrar Orden..."), estado == kOPEdicion || estado == kOPImpresa},
        {QStringLiteral("Facturar Orden..."), estado >= kOPEdicion && estado <= kOPCerrada},
        {QStringLiteral("Retroceder Orden..."),
            accesoAreasRestingidas && (estado == kOPCerrada || estado == kOPFacturada)},
        {QStringLiteral("Modificar Orden..."), accesoAreasRestingidas && estado == kOPFacturada}};
}

// ---- the document

TMFSOrderDocument::TMFSOrderDocument(
    TpcEdicionMFSOrdenesProduccion &controller, TfwConnection &connection, const TfwContext &context)
    : TfwDocument(&controller, connection, context)
    , m_controller(controller)
{
    // The header is written by itself, and written again before a line change, so a line is not
    // stored under an order that has no row yet. The counters are passed as a function, which
    // delays creating them until a number is needed.
    SetHeaderWrite(TfwHeaderWrite::Alone);
    SetHeaderRepost(TfwHeaderRepost::BeforeLineChange);
    TfwNumbering numbering = CounterNumbering(
        *this, [this] { return m_controller.Contadores(); }, [] { return int(ccMFSOrdenProduccion); });
    // A first save refused for a missing column shows no number.
    numbering.RequiredBeforeNumber = true;
    Attach(controller.Cab, controller.Lin, {QStringLiteral("Numero")}, numbering, QStringLiteral("Linea"), kLineStep);
}

void TMFSOrderDocument::LineDefaults()
{
    // Starts a new line with the warehouse last set on a line, or the centre's when the order is
    // new; see the Almacen rule and the header's OnNewRecord.
    m_controller.Lin->Almacen->setAsString(m_controller.m_defaultWarehouse);
}

std::function<void()> TMFSOrderDocument::LineFollowUp(int set, TfwWriteKind kind)
{
    // Applies to writes of the first line set other than deletions; a deleted line bills no
    // storage time.
    if (set != 0 || kind == TfwWriteKind::Delete)
        return {};
    // Taking the period out of the member keeps it from being written again with a later line.
    std::optional<TMFSStoragePeriod> period = std::exchange(m_controller.m_pendingPeriod, std::nullopt);
    if (!period)
        return {};
    // The period is captured by value, so the returned step does not depend on the member that was
    // just emptied.
    return [storage = m_controller.Permanencia, p = *period] { storage->WritePeriod(p); };
}

TfwRuleNotes TMFSOrderDocument::CheckLine()
{
    // Runs the stock check first and the storage-time check second, because the second can ask the
    // user something and would be pointless for a refused line. The result of the second is parked
    // in m_pendingPeriod, where LineFollowUp collects it.
    const TdcMFSOrdenesProduccionLin &lin = *m_controller.Lin;
    const TdcMFSOrdenesProduccionCab &cab = *m_controller.Cab;
    // Clears what an earlier attempt left, so that a line refused now, or saved without billing,
    // cannot carry an old period along.
    m_controller.m_pendingPeriod.reset();
    TfwRuleNotes notes = MFSCheckOutgoingStock(*m_controller.StockPartida,
        {.Cliente = cab.Cliente->AsInteger(),
            .Producto = lin.Producto->AsString(),
            .Almacen = lin.Almacen->AsString(),
            .Partida = lin.Partida->AsString(),
            .Envase = lin.Envase->AsString(),
            .Unidades = lin.Unidades->AsCurrency(),
            .Cantidad = lin.Cantidad->AsCurrency()});
    // A line without a product or with zero units takes out nothing whose storage time could be
    // billed, so it ends here with the stock notes alone.
    if (notes.Refused() || lin.Producto->AsString().trimmed().isEmpty() || lin.Unidades->AsCurrency() == Currency())
        return notes;
    // The storage time of what the line takes out: the period, when the
    // user bills it, is written with the line, in its transaction.
    m_controller.m_pendingPeriod
        = m_controller.Permanencia->CheckStorageTime(cab.Cliente->AsInteger(), lin.Producto->AsString(),
            lin.Descripcion->AsString(), lin.Partida->AsString(), lin.Envase->AsString(), lin.Unidades->AsCurrency(),
            lin.Cantidad->AsCurrency(), cab.Fecha->AsDateTime(), cab.Numero->AsString(), m_controller.Ask);
    // CheckStorageTime is not given the warehouse, so it is filled in here before the period is
    // written.
    if (m_controller.m_pendingPeriod)
        m_controller.m_pendingPeriod->Almacen = lin.Almacen->AsString();
    return notes;
}

// ---- the internal-update switch

TMFSInternalUpdate::TMFSInternalUpdate(TpcEdicionMFSOrdenesProduccion &controller)
    : m_controller(controller)
    , m_was(controller.m_internal)
{
    // While the switch is on, the header's edit and delete handlers skip their refusal for closed
    // and invoiced orders.
    controller.m_internal = true;
}

TMFSInternalUpdate::~TMFSInternalUpdate()
{
    // Restores the former value instead of false, because the switch nests: invoice() holds it
    // while changeHeader() sets it again, and the inner one must not end the outer one.
    m_controller.m_internal = m_was;
}

// ---- construction

template<class T> T *TpcEdicionMFSOrdenesProduccion::lazy(T *&member, const char *name)
{
    // Built on first use and kept afterwards, with the controller as owner, so an order that needs
    // no such lookup does not pay for it. The member must start as null.
    if (!member) {
        TfwHourglass hourglass;
        member = TfwDataComponent::Create<T>(this, QString::fromLatin1(name), m_connection, Context());
    }
    return member;
}

TpcEdicionMFSOrdenesProduccion::TpcEdicionMFSOrdenesProduccion(
    QObject *owner, const TMFSOrderEnvironment &environment, TfwConnection *connection)
    : TfwProcedureComponent(owner)
    , m_env(environment)
    , m_connection(connection)
{
    // Without a connection from the caller the controller opens one of its own, which its parent
    // link destroys with it.
    if (!m_connection) {
        m_connection = new TfwConnection(this);
        m_connection->Open();
    }
    const TfwContext &context = Context();
    Cab = TfwDataComponent::Create<TdcMFSOrdenesProduccionCab>(this, QStringLiteral("Cab"), m_connection, context);
    Lin = TfwDataComponent::Create<TdcMFSOrdenesProduccionLin>(this, QStringLiteral("Lin"), m_connection, context);
    Resultado = TfwDataComponent::Create<TdcMFSOrdenesProduccionResultado>(
        this, QStringLiteral("Resultado"), m_connection, context);
    Almacenes = TfwDataComponent::Create<TdcAlmacenes>(this, QStringLiteral("Almacenes"), m_connection, context);
    StockPartida = new TkvGetStockPartida(this, context, m_connection);
    Permanencia = new TMFSPermanenciaProducto(this, context, m_connection);
    BuscarDatosCentro = new TkvBuscarDatosCentro(this, m_connection, context.Company);

    // The user's centre supplies the default series and warehouse. m_centreWarehouse keeps the
    // centre's own value, while m_defaultWarehouse drifts with the lines the user edits.
    m_defaultCentre = m_env.CentroUsuario.trimmed();
    if (!m_defaultCentre.isEmpty()) {
        BuscarDatosCentro->Centro = m_defaultCentre;
        if (BuscarDatosCentro->Execute(false)) {
            m_defaultSeries = BuscarDatosCentro->Serie;
            m_centreWarehouse = BuscarDatosCentro->Almacen;
            m_defaultWarehouse = BuscarDatosCentro->Almacen;
        } else {
            // A centre that is no row of Centros would stop every new order.
            m_defaultCentre.clear();
        }
    }
    // The sums must exist before the handlers and the document, since reopening lines writes to
    // them.
    createVariables();

    // The controller's handlers first: the document's run after them.
    installHeaderEvents();
    installHeaderRules();
    installLineEvents();
    installLineRules();
    // Created last, so m_document is still null while the rules are installed; the Numero rule
    // tests for that.
    m_document = new TMFSOrderDocument(*this, *m_connection, context);
}

TpcEdicionMFSOrdenesProduccion::~TpcEdicionMFSOrdenesProduccion() = default;

void TpcEdicionMFSOrdenesProduccion::createVariables()
{
    Variables = new TfwMemoryDataSet(this);
    Variables->setName(QStringLiteral("Variables"));
    // One table drives both the creation of the fields and their zeroing below. Merma gets the
    // margin format by its name, the others the quantity format.
    const struct {
        const char *name;
        const char *label;
    } fields[] = {{"SumaUnidades", "Suma Unidades"}, {"SumaCantidad", "Suma Cantidad"},
        {"SumaUnidadesResultado", "Suma Unidades Resultado"}, {"SumaCantidadResultado", "Suma Cantidad Resultado"},
        {"Merma", "Merma"}};
    for (const auto &f : fields) {
        // Four decimals match the precision of Currency, so storing a sum does not round it.
        auto *field = new dataset::BCDField(Variables);
        field->setFieldName(QString::fromLatin1(f.name));
        field->setSize(4);
        field->setDisplayLabel(QString::fromUtf8(f.label));
        field->setDisplayFormat(qstrcmp(f.name, "Merma") == 0 ? m_env.FmtMargen : m_env.FmtCantidad);
        field->setDataSet(Variables);
    }
    Variables->Open();
    // The one row stays in insert state: the window shows it read-only.
    Variables->Append();
    // Puts zeros in place of nulls, so the window shows 0 before any order is opened.
    for (const auto &f : fields)
        setVariable(f.name, Currency());
}

void TpcEdicionMFSOrdenesProduccion::setVariable(const char *name, Currency value)
{
    // Works without a call to Edit because the single row is left in insert state; posting that
    // row would break every later assignment.
    Variables->FieldByName(QString::fromLatin1(name))->setAsCurrency(value);
}

Currency TpcEdicionMFSOrdenesProduccion::variable(const char *name) const
{
    return Variables->FieldByName(QString::fromLatin1(name))->AsCurrency();
}

Currency TpcEdicionMFSOrdenesProduccion::SumaUnidades() const
{
    return variable("SumaUnidades");
}

Currency TpcEdicionMFSOrdenesProduccion::SumaCantidad() const
{
    return variable("SumaCantidad");
}

Currency TpcEdicionMFSOrdenesProduccion::SumaUnidadesResultado() const
{
    return variable("SumaUnidadesResultado");
}

Currency TpcEdicionMFSOrdenesProduccion::SumaCantidadResultado() const
{
    return variable("SumaCantidadResultado");
}

Currency TpcEdicionMFSOrdenesProduccion::Merma() const
{
    return variable("Merma");
}

TdcClientes *TpcEdicionMFSOrdenesProduccion::Clientes()
{
    return lazy(m_clientes, "Clientes");
}

TdcMFSProductos *TpcEdicionMFSOrdenesProduccion::MFSProductos()
{
    return lazy(m_mfsProductos, "MFSProductos");
}

TdcProductos *TpcEdicionMFSOrdenesProduccion::Productos()
{
    return lazy(m_productos, "Productos");
}

TdcMFSProcesos *TpcEdicionMFSOrdenesProduccion::Procesos()
{
    return lazy(m_procesos, "Procesos");
}

TdcContadores *TpcEdicionMFSOrdenesProduccion::Contadores()
{
    return lazy(m_contadores, "Contadores");
}

TdcMFSOrdenesProduccionCab *TpcEdicionMFSOrdenesProduccion::CabBusqueda()
{
    return lazy(m_cabBusqueda, "CabBusqueda");
}

int TpcEdicionMFSOrdenesProduccion::askOption(const QString &caption, const QString &text, const QStringList &options)
{
    // The last option is the "No", preselected; cancelling answers it too.
    TfwRuleNotes notes;
    // With two options the index of "No" is 1, so a cancelled question and an answer outside 0 to
    // 1 both come back as 1. Callers can therefore go on when the result is 0 and stop otherwise.
    const int no = int(options.size()) - 1;
    notes.Ask(text, options).Default(no).Cancelled(no).Shown(TfwRuleLook::Information, caption);
    const int answer = AskNote(Ask, notes.Notes().first());
    return answer < 0 || answer > no ? no : answer;
}

// ---- life cycle

void TpcEdicionMFSOrdenesProduccion::OpenOrder(const QVariant &key)
{
    // Unsaved header changes are dropped, not posted, before another order is loaded.
    if (Cab->IsEditing())
        Cab->Cancel();
    // Accepts a plain number or a composite key, of which the first value is used.
    Cab->SelectByPK(FirstKeyValue(key));
    ReopenLines();
}

void TpcEdicionMFSOrdenesProduccion::ReopenLines()
{
    // With no header row the lines are selected for an empty number, so the lines of the previous
    // order do not stay on screen.
    const QString numero = Cab->Active() && !Cab->IsEmpty() ? Cab->Numero->AsString() : QString();
    Lin->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    followHeader();
}

void TpcEdicionMFSOrdenesProduccion::followHeader()
{
    // The special change ends with the order it was set for.
    if (m_special && (!Cab->Active() || Cab->IsEmpty() || Cab->Numero->AsString() != m_specialNumber))
        SetSpecialEdit(false);
    RecountTotals();
}

void TpcEdicionMFSOrdenesProduccion::RecountTotals()
{
    // Full recount, used after a reload; between reloads the line events adjust the two sums by
    // differences. It leaves the cursor on the first line, which is why ReloadKeepingLine looks
    // for its line after this has run.
    Currency unidades;
    Currency cantidad;
    dataset::DataSet *lines = Lin->DataSet();
    if (lines->Active()) {
        lines->DisableControls();
        lines->First();
        while (!lines->Eof()) {
            unidades += Lin->Unidades->AsCurrency();
            cantidad += Lin->Cantidad->AsCurrency();
            lines->Next();
        }
        lines->First();
        lines->EnableControls();
    }
    // Also reached when the lines are closed, in which case both sums become zero.
    setVariable("SumaUnidades", unidades);
    setVariable("SumaCantidad", cantidad);
    RecountResultTotals();
}

void TpcEdicionMFSOrdenesProduccion::RecountResultTotals()
{
    // Reads the result lines afresh, so changes stored elsewhere, such as by a window of their
    // own, enter the sums. It then derives the loss percentage from them.
    const QString numero = Cab->Active() && !Cab->IsEmpty() ? Cab->Numero->AsString() : QString();
    Currency unidades;
    Currency cantidad;
    dataset::DataSet *results = Resultado->DataSet();
    results->DisableControls();
    Resultado->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), numero, QStringLiteral("="));
    // Relies on the selection just made leaving the cursor on the first row, so no First() is
    // needed before the loop.
    while (!results->Eof()) {
        unidades += Resultado->Unidades->AsCurrency();
        cantidad += Resultado->Cantidad->AsCurrency();
        results->Next();
    }
    results->First();
    results->EnableControls();
    setVariable("SumaUnidadesResultado", unidades);
    setVariable("SumaCantidadResultado", cantidad);
    // Stays zero when there is no net weight, which avoids a division by zero. Otherwise it is the
    // share of the net weight missing from the result, to four decimals: 760 out of 800 gives 100
    // - 95 = 5. A result heavier than the net weight gives a negative figure, for example 820 out
    // of 800 gives -2.5.
    Currency merma;
    const double pesoNeto = Cab->Active() ? Cab->PesoNeto->AsFloat() : 0.0;
    if (pesoNeto != 0.0)
        merma = Currency::fromDouble(std::round((100.0 - cantidad.toDouble() * 100.0 / pesoNeto) * 10000.0) / 10000.0);
    setVariable("Merma", merma);
}

void TpcEdicionMFSOrdenesProduccion::NavigateOrder(int direction)
{
    // Moving away discards unsaved header changes, as OpenOrder does.
    if (Cab->IsEditing())
        Cab->Cancel();
    if (Cab->Navigate(direction)) {
        ReopenLines();
        return;
    }
    // At either end the order shown stays, and a note without text is answered with a sound alone.
    TfwRuleNotes notes;
    AskNote(Ask, notes.Refuse(QString()).Shown(TfwRuleLook::Sound));
}

void TpcEdicionMFSOrdenesProduccion::ReloadKeepingLine()
{
    // The line number is remembered instead of a bookmark, because the reload selects the lines
    // again and old bookmarks would not apply.
    const bool hasLine = Lin->Active() && !Lin->IsEmpty();
    const int linea = hasLine ? Lin->Linea->AsInteger() : 0;
    OpenOrder(Cab->Active() && !Cab->IsEmpty() ? Cab->Numero->Value() : QVariant(QString()));
    if (!hasLine)
        return;
    dataset::DataSet *lines = Lin->DataSet();
    lines->DisableControls();
    lines->First();
    // If the remembered line no longer exists, the search runs to the end and the cursor stays
    // there.
    while (!lines->Eof() && Lin->Linea->AsInteger() != linea)
        lines->Next();
    lines->EnableControls();
}

void TpcEdicionMFSOrdenesProduccion::NewOrder()
{
    // A data set must be open before a row can be appended; selecting an empty key opens it. The
    // append then fires the header events that set the centre, empty the lines and start the
    // creation wizard.
    if (!Cab->Active())
        Cab->SelectByPK(QString());
    Cab->Append();
}

// ---- header events

void TpcEdicionMFSOrdenesProduccion::postPendingLines()
{
    // Called before the header is inserted, edited or deleted, so that a half-typed line is stored
    // while its own order is still current. A line that fails its checks raises from here and
    // stops the header's operation as well.
    dataset::DataSet *lines = Lin->DataSet();
    if (lines->Active() && dataset::DataSet::isEditState(lines->State()))
        lines->Post();
}

void TpcEdicionMFSOrdenesProduccion::installHeaderEvents()
{
    dataset::DataSet *ds = Cab->DataSet();
    // The open line has to be posted before the header leaves its order, or it would be left
    // without the header it belongs to.
    ds->setEvent(DataSetEvent::BeforeInsert, [this](dataset::DataSet &) { postPendingLines(); });
    ds->setEvent(DataSetEvent::OnNewRecord, [this](dataset::DataSet &) {
        if (!m_defaultCentre.isEmpty())
            Cab->Centro->setAsString(m_defaultCentre);
        // Goes back to the centre's warehouse, so a new order does not inherit the one last typed
        // on a line of the previous order.
        m_defaultWarehouse = m_centreWarehouse;
    });
    // The lines are reselected before the wizard runs, so it starts from the new order's empty
    // lines and zero sums. Without a window there is no wizard.
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        ReopenLines();
        if (Card)
            Card->RunCreationWizard();
    });
    ds->setEvent(DataSetEvent::BeforeEdit, [this](dataset::DataSet &) { headerBeforeEdit(); });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) { headerBeforePost(); });
    // Closed and invoiced orders cannot be deleted unless the internal switch or the special
    // change is on. The message bar gives the reason and Abort then cancels the deletion.
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        postPendingLines();
        if (m_internal || m_special)
            return;
        const int estado = Cab->Estado->AsInteger();
        if (estado == kOPCerrada || estado == kOPFacturada) {
            if (Card)
                Card->ShowMessageBar(estado == kOPCerrada ? OPCerradaText : OPFacturadaText);
            Abort();
        }
    });
    // A cancelled insert puts another order back on screen, so the lines and sums must follow it.
    ds->setEvent(DataSetEvent::AfterCancel, [this](dataset::DataSet &) { ReopenLines(); });
    ds->setEvent(DataSetEvent::AfterDelete, [this](dataset::DataSet &) { ReopenLines(); });
}

void TpcEdicionMFSOrdenesProduccion::headerBeforeEdit()
{
    // The order of tests matters: typing in the number box has to be let through before the state
    // is looked at, otherwise nobody could move on from a closed order. Such an edit is not meant
    // to be stored, as moveToTypedNumber cancels it.
    postPendingLines();
    // The user is typing a number to move to another order.
    if (Card && Card->IsActiveField(Cab->Numero))
        return;
    if (m_internal || m_special)
        return;
    const int estado = Cab->Estado->AsInteger();
    if (estado != kOPCerrada && estado != kOPFacturada)
        return;
    if (Card)
        Card->ShowMessageBar(estado == kOPCerrada ? OPCerradaText : OPFacturadaText);
    Abort();
}

void TpcEdicionMFSOrdenesProduccion::headerBeforePost()
{
    // A new order's number comes with its first write (the document's
    // numbering, which refuses series 0).
    if (blank(Cab->Partida))
        assignResultLotAtPost();
}

void TpcEdicionMFSOrdenesProduccion::assignResultLotAtPost()
{
    // Leaves the lot blank when there are no lines or a line is open for editing. The second case
    // covers the header's repeated write before a line change, where a question would interrupt
    // the line.
    dataset::DataSet *lines = Lin->DataSet();
    if (!lines->Active() || lines->IsEmpty() || dataset::DataSet::isEditState(lines->State()))
        return;
    // Counts the changes of lot from one line to the next, ignoring case and outer spaces,
    // starting from blank. Lines with A, a, A give 1; A, B, A give 3; lines without a lot give 0.
    // The question below is asked for exactly 1.
    int count = 0;
    QString remembered;
    {
        // Its own block makes the cursor return to the user's line before the question appears.
        const TMFSKeepPosition keep(lines);
        lines->First();
        while (!lines->Eof()) {
            const QString lot = Lin->Partida->AsString().trimmed();
            if (lot.compare(remembered, Qt::CaseInsensitive) != 0) {
                ++count;
                remembered = lot;
            }
            lines->Next();
        }
    }
    // With no source lot, or with several, there is no single one to carry over, so the order's
    // own number becomes the result lot.
    if (count != 1) {
        Cab->Partida->setAsString(Cab->Numero->AsString());
        return;
    }
    TfwRuleNotes notes;
    TfwRuleNote &note = notes.Ask(QStringLiteral("Seleccione que número desea para la partida resultante"),
        {QStringLiteral("El mismo número que la Partida de Origen"), QStringLiteral("El número de O.P.")});
    // Shows the actual value under each option, so the user sees which lot results.
    note.Descriptions = {remembered, Cab->Numero->AsString()};
    // Option 0 is a choice here: cancelling answers -1.
    note.Default(0).Cancelled(-1).Shown(TfwRuleLook::Information, QStringLiteral("Partida Resultado"));
    // Cancelling must differ from both choices, hence the -1 that ends in Abort. That stops the
    // post, and the header stays open with its changes.
    const int answer = AskNote(Ask, notes.Notes().first());
    if (answer == 0)
        Cab->Partida->setAsString(remembered);
    else if (answer == 1)
        Cab->Partida->setAsString(Cab->Numero->AsString());
    else
        Abort();
}

// ---- header field rules

void TpcEdicionMFSOrdenesProduccion::installHeaderRules()
{
    TdcMFSOrdenesProduccionCab &cab = *Cab;
    // A number set by the document's own numbering must not be taken for one typed by the user, or
    // the new order would start searching for itself.
    cab.Numero->OnChange = [this](dataset::Field &) {
        if (!(m_document && m_document->SettingNumber()))
            moveToTypedNumber();
    };
    // The number comes from the counter of the series, so the two may not drift apart: the series
    // is fixed once the order is stored or has a number.
    cab.Serie->OnValidate = [this](dataset::Field &) {
        if (Cab->State() == DataSetState::Edit || !blank(Cab->Numero))
            RaiseStop(QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. "));
    };
    // Validation runs before OnChange, so the series loaded here is the one the change rule below
    // compares with.
    cab.Centro->OnValidate = [this](dataset::Field &field) {
        if (blank(&field))
            return;
        BuscarDatosCentro->Centro = field.AsString();
        if (BuscarDatosCentro->Execute(true)) {
            m_defaultSeries = BuscarDatosCentro->Serie;
            m_centreWarehouse = BuscarDatosCentro->Almacen;
            m_defaultWarehouse = BuscarDatosCentro->Almacen;
        }
    };
    cab.Centro->OnChange = [this](dataset::Field &field) {
        if (blank(&field) || Cab->State() != DataSetState::Insert)
            return;
        // Clearing the number fires its own change rule, which ignores an empty number on a new
        // order, so this does not trigger a search.
        if (Cab->Serie->AsInteger() != m_defaultSeries) {
            // The number goes first: a numbered order refuses another series.
            Cab->Numero->Clear();
            Cab->Serie->setAsInteger(m_defaultSeries);
        }
    };
    cab.Cliente->OnValidate = [this](dataset::Field &field) {
        if (m_checkingCustomer)
            return;
        // Keeps the rule from running inside itself if the customer lookup leads to the field
        // being set again; the flag is restored on an exception too.
        const QScopedValueRollback<bool> checking(m_checkingCustomer, true);
        TfwHourglass hourglass;
        Clientes()->SelectByPKOrRaise(field.AsInteger());
        Clientes()->CheckUseInDocument();
    };
    // Uses the customer row that validation has just selected, without a second search. A null
    // customer empties the name.
    cab.Cliente->OnChange = [this](dataset::Field &field) {
        const bool found = !field.IsNull() && Clientes()->Active() && !Clientes()->IsEmpty();
        Cab->Nombre->setAsString(found ? Clientes()->Nombre->AsString() : QString());
    };
    cab.Proceso->OnValidate = [this](dataset::Field &field) {
        if (blank(&field))
            return;
        TfwHourglass hourglass;
        Productos()->SelectByPKOrRaise(field.AsString());
    };
    // The name comes from the product of that code, the tolerances from its process row. Both
    // tolerances are zeroed first, so a code without a process row does not keep those of the
    // previous one; a loss of exactly 0 is then the sole figure within tolerance.
    cab.Proceso->OnChange = [this](dataset::Field &field) {
        if (blank(&field))
            return;
        if (Productos()->SelectByPK(field.AsString()))
            Cab->ProcesoDescripcion->setAsString(Productos()->Nombre->AsString());
        Cab->PorcToleranciaMin->setAsFloat(0);
        Cab->PorcToleranciaMax->setAsFloat(0);
        if (Procesos()->SelectByPK(field.AsString())) {
            Cab->PorcToleranciaMin->setAsFloat(Procesos()->ToleranciaMin->AsFloat());
            Cab->PorcToleranciaMax->setAsFloat(Procesos()->ToleranciaMax->AsFloat());
        }
    };
    // The loss percentage depends on the net weight, so it is computed again on each change.
    cab.PesoNeto->OnChange = [this](dataset::Field &) { RecountResultTotals(); };
    // Net weight is the input quantity less the tare: 1000 with a tare of 25 gives 975. The
    // assignment fires the PesoNeto rule above, which refreshes the loss.
    cab.Tara->OnChange
        = [this](dataset::Field &field) { Cab->PesoNeto->setAsFloat(SumaCantidad().toDouble() - field.AsFloat()); };
}

void TpcEdicionMFSOrdenesProduccion::moveToTypedNumber()
{
    // The typed number is copied first because Cancel puts the stored one back. The search goes
    // through a second header component, so the order on screen keeps its place if nothing is
    // found.
    const QString number = Cab->Numero->AsString().trimmed();
    TdcMFSOrdenesProduccionCab *finder = CabBusqueda();
    if (Cab->State() == DataSetState::Edit) {
        // On a stored order, typing a number means moving and not renumbering, so the edit is
        // dropped whether or not the number exists. An unknown number is reported and the focus
        // returns to the box.
        Cab->Cancel();
        const bool exists = finder->SelectByPK(number);
        finder->Close();
        if (exists) {
            Cab->SelectByPKOrRaise(number);
            ReopenLines();
        } else {
            Tell(Ask, QStringLiteral("Numero Inexistente: ") + number);
            if (Card)
                Card->FocusField(Cab->Numero);
        }
    } else if (Cab->State() == DataSetState::Insert && !number.isEmpty()) {
        // On a new order an unknown number is left as typed. A known one abandons the new order
        // and shows the existing one.
        const bool exists = finder->SelectByPK(number);
        finder->Close();
        if (!exists)
            return;
        Cab->Cancel();
        Cab->SelectByPKOrRaise(number);
        ReopenLines();
    }
}

// ---- input lines

void TpcEdicionMFSOrdenesProduccion::installLineEvents()
{
    dataset::DataSet *ds = Lin->DataSet();
    // Removes the grid's sort and goes to the end, so that a new line follows the last one.
    ds->setEvent(DataSetEvent::BeforeInsert, [](dataset::DataSet &lines) { ClearSortAndGoLast(&lines); });
    // A new line has nothing stored yet, so its previous amounts are zero and its first post adds
    // its full amounts to the sums.
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        m_previousProduct.clear();
        m_previousUnits = Currency();
        m_previousQuantity = Currency();
        StockPartida->ClearPrevious();
    });
    // Remembers the line as stored. The amounts are needed for the sums after the post, and the
    // stock lookup is given the old product, warehouse, lot and package with them, since the user
    // may change any of these.
    ds->setEvent(DataSetEvent::AfterEdit, [this](dataset::DataSet &) {
        m_previousProduct = Lin->Producto->AsString();
        m_previousUnits = Lin->Unidades->AsCurrency();
        m_previousQuantity = Lin->Cantidad->AsCurrency();
        StockPartida->SetPrevious(Cab->Cliente->AsInteger(), Lin->Producto->AsString(), Lin->Almacen->AsString(),
            Lin->Partida->AsString(), Lin->Envase->AsString(), m_previousUnits, m_previousQuantity);
    });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) { lineBeforePost(); });
    ds->setEvent(DataSetEvent::AfterPost, [this](dataset::DataSet &) {
        // Replaces the old share of the line by the new one: with a sum of 100, a line going from
        // 30 to 45 gives 100 - 30 + 45 = 115.
        setVariable("SumaCantidad", SumaCantidad() - m_previousQuantity + Lin->Cantidad->AsCurrency());
        setVariable("SumaUnidades", SumaUnidades() - m_previousUnits + Lin->Unidades->AsCurrency());
        // The posted amounts become the previous ones, so another post of the same line does not
        // add the difference twice.
        m_previousUnits = Lin->Unidades->AsCurrency();
        m_previousQuantity = Lin->Cantidad->AsCurrency();
    });
    ds->setEvent(DataSetEvent::BeforeDelete, [this](dataset::DataSet &) {
        // Read before the deletion, because afterwards the fields belong to another line.
        m_previousUnits = Lin->Unidades->AsCurrency();
        m_previousQuantity = Lin->Cantidad->AsCurrency();
    });
    ds->setEvent(DataSetEvent::AfterDelete, [this](dataset::DataSet &) {
        setVariable("SumaCantidad", SumaCantidad() - m_previousQuantity);
        setVariable("SumaUnidades", SumaUnidades() - m_previousUnits);
        m_previousUnits = Currency();
        m_previousQuantity = Currency();
    });
    // The header moved: the special change ends with its order, and the
    // totals follow the lines the document selected for it.
    Lin->OnMasterChange = [this](TfwDataComponent &) { followHeader(); };
}

void TpcEdicionMFSOrdenesProduccion::lineBeforePost()
{
    // A line without a product, such as one of plain text, may be saved with zero amounts and no
    // question.
    if (blank(Lin->Producto))
        return;
    const QString zero = QStringLiteral("es 0");
    // Zero is unusual but allowed: the user is asked, and refusing stops the post.
    if (Lin->Unidades->AsCurrency() == Currency())
        ConfirmFieldOrAbort(Lin->Unidades, zero, 1);
    if (Lin->Cantidad->AsCurrency() == Currency())
        ConfirmFieldOrAbort(Lin->Cantidad, zero, 1);
}

void TpcEdicionMFSOrdenesProduccion::installLineRules()
{
    TdcMFSOrdenesProduccionLin &lin = *Lin;
    lin.Producto->OnValidate = [this](dataset::Field &field) {
        if (blank(&field) || m_lookingUpProduct)
            return;
        TfwHourglass hourglass;
        MFSProductos()->SelectByPKOrRaise(field.AsString());
    };
    // Runs when the product changes and has two effects: the description is copied from the
    // product, and both amounts go back to zero because they belonged to the other product. Code
    // that sets several fields must therefore set the product first.
    lin.Producto->OnChange = [this](dataset::Field &field) {
        const QString code = field.AsString();
        if (!m_lookingUpProduct && !code.trimmed().isEmpty()) {
            const QScopedValueRollback<bool> lookingUp(m_lookingUpProduct, true);
            // An unchanged code does not overwrite a description the user has edited on the line.
            if (MFSProductos()->SelectByPK(code) && code != m_previousProduct)
                Lin->Descripcion->setAsString(MFSProductos()->Nombre->AsString());
        }
        m_previousProduct = code;
        Lin->Cantidad->setAsCurrency(Currency());
        Lin->Unidades->setAsCurrency(Currency());
    };
    // Shared by units and quantity. Zero passes here and is asked about when the line is posted.
    const auto notNegative = [](dataset::Field &field) {
        if (field.AsCurrency() < Currency())
            RaiseStop(QStringLiteral("No se admiten valores negativos"));
    };
    lin.Unidades->OnValidate = notNegative;
    lin.Cantidad->OnValidate = notNegative;
    lin.Almacen->OnValidate = [this](dataset::Field &field) { Almacenes->SelectByPKOrRaise(field.AsString()); };
    // The warehouse just accepted becomes the default for the next new line of this order.
    lin.Almacen->OnChange = [this](dataset::Field &field) { m_defaultWarehouse = field.AsString(); };
}

void TpcEdicionMFSOrdenesProduccion::applyPick(const TMFSPickedLot &picked, bool withProduct)
{
    // The fields are set in a fixed order. The product goes first, as its rule clears the amounts;
    // units and quantity go last, so the picked figures survive. Each assignment passes the field
    // rules, and the line stays open for the user to post.
    if (!Lin->IsEditing())
        Lin->Edit();
    if (withProduct)
        Lin->Producto->setAsString(picked.SelectedProduct);
    Lin->Almacen->setAsString(picked.SelectedWarehouse);
    Lin->Partida->setAsString(picked.SelectedLot);
    Lin->Envase->setAsString(picked.SelectedPackage);
    Lin->Unidades->setAsCurrency(picked.SelectedUnits);
    Lin->Cantidad->setAsCurrency(picked.SelectedQuantity);
}

void TpcEdicionMFSOrdenesProduccion::PickCustomerStock()
{
    if (!Card)
        return;
    // The picker may return any product of the customer, so the product is applied too. A
    // cancelled picker leaves the line as it was.
    TMFSPickedLot picked;
    TMFSPickerFilter filter;
    filter.CustomerFilter = Cab->Cliente->AsInteger();
    filter.CustomerName = Cab->Nombre->AsString();
    {
        TfwHourglass hourglass;
        if (!Card->PickStock(TMFSStockPicker::Kind::ByCustomer, filter, picked))
            return;
    }
    applyPick(picked, true);
}

void TpcEdicionMFSOrdenesProduccion::PickLineLot()
{
    if (!Card)
        return;
    TMFSPickedLot picked;
    TMFSPickerFilter filter;
    // Narrowed to the line's product and the order's customer. The product is not set again
    // afterwards, which also keeps the line's description.
    filter.ProductFilter = Lin->Producto->AsString();
    filter.ProductName = Lin->Descripcion->AsString();
    filter.CustomerFilter = Cab->Cliente->AsInteger();
    {
        TfwHourglass hourglass;
        if (!Card->PickStock(TMFSStockPicker::Kind::ByProduct, filter, picked))
            return;
    }
    applyPick(picked, false);
}

// ---- popups and buttons

void TpcEdicionMFSOrdenesProduccion::ShowCounters()
{
    OpenModuleWindow(QStringLiteral("TkvGN031"), QVariantList {int(ccMFSOrdenProduccion), Cab->Serie->AsInteger()});
}

void TpcEdicionMFSOrdenesProduccion::ShowCustomerCard()
{
    // Without a customer the window is opened with no key; the activities window below is not
    // opened at all in that case.
    const int cliente = Cab->Cliente->AsInteger();
    OpenModuleWindow(QStringLiteral("TkvVE002"), cliente != 0 ? QVariant(cliente) : QVariant());
}

void TpcEdicionMFSOrdenesProduccion::ShowCustomerCRM()
{
    const int cliente = Cab->Cliente->AsInteger();
    if (cliente != 0)
        OpenModuleWindow(QStringLiteral("TkvCRM002"), cliente);
}

void TpcEdicionMFSOrdenesProduccion::ShowLineProductCard()
{
    if (Lin->Active() && !blank(Lin->Producto))
        OpenModuleWindow(QStringLiteral("TkvMF002"), Lin->Producto->AsString());
}

void TpcEdicionMFSOrdenesProduccion::ShowDeliveryNote()
{
    if (!blank(Cab->Albaran))
        OpenModuleWindow(QStringLiteral("TkvVE302"), Cab->Albaran->AsString());
}

void TpcEdicionMFSOrdenesProduccion::EditComment(dataset::Field *field)
{
    // Other fields go through the normal edit rules, so on a closed or invoiced order they are
    // refused unless the special change is on.
    if (field != Cab->Comentario) {
        ShowFieldTextForm(field->dataSet(), field->FieldName(), true);
        return;
    }
    // The comment of a closed or invoiced order can still be changed.
    {
        // Confined to its block, so the exemption ends with the text window. Saving afterwards
        // still works, because the state is tested when an edit begins and not when it is posted.
        const TMFSInternalUpdate internal(*this);
        ShowFieldTextForm(field->dataSet(), field->FieldName(), true);
    }
    if (Card)
        Card->SavePendingEdits();
}

// ---- commands

void TpcEdicionMFSOrdenesProduccion::AssignNumber()
{
    // Series 0 is refused even on a stored order, while a number is taken just for a new one.
    if (Cab->Serie->AsInteger() == 0)
        RaiseFieldError(Cab->Serie, notFilled(), Cab->Numero);
    if (Cab->State() != DataSetState::Insert)
        return;
    TfwHourglass hourglass;
    m_document->TakeNumber();
}

void TpcEdicionMFSOrdenesProduccion::AssignResultLot()
{
    if (Lin->Active() && !Lin->IsEmpty() && !blank(Lin->Partida)
        && !AskYes(Ask, QStringLiteral("¿Confirma el cambio de Partida?"), 1))
        return;
    TfwHourglass hourglass;
    // Entering edit comes before drawing the number: on a closed order it aborts here, and no lot
    // number is used up.
    if (!Cab->IsEditing())
        Cab->Edit();
    QString number;
    Contadores()->NextNumber(
        ccMFSPartida, 0, Cab->Fecha->AsDateTime().date(), false, QString(), Context().Company, number);
    Cab->Partida->setAsString(number);
    Cab->Post();
}

void TpcEdicionMFSOrdenesProduccion::changeHeader(const std::function<void()> &change)
{
    // Single way for the commands to write to a locked header. If the header was already being
    // edited, those pending changes are posted along with this one.
    const TMFSInternalUpdate internal(*this);
    if (!Cab->IsEditing())
        Cab->Edit();
    try {
        change();
        Cab->Post();
    } catch (...) {
        // Drops the half-made change, so the header does not stay in edit state after a failure,
        // and passes the error on.
        if (Cab->IsEditing())
            Cab->Cancel();
        throw;
    }
}

void TpcEdicionMFSOrdenesProduccion::thenReload(const std::function<void()> &step)
{
    try {
        step();
    } catch (...) {
        // The order is shown as stored whatever the step left; the step's
        // own error is the one reported.
        try {
            ReloadKeepingLine();
        } catch (...) {
        }
        // Rethrows the step's exception; one raised by the reload was swallowed by the inner
        // handler.
        throw;
    }
    ReloadKeepingLine();
}

void TpcEdicionMFSOrdenesProduccion::CheckResult()
{
    // The checks below need current sums, so the result lines are read again first. Then follow
    // the refusals, the question on weight, and the storing of loss and classification. Both
    // closing and invoicing must pass here.
    RecountResultTotals();
    if (Resultado->IsEmpty())
        RaiseStop(NoResultLinesText);
    // A net weight under 1 counts as not filled in.
    if (Cab->PesoNeto->AsFloat() < 1)
        RaiseFieldError(Cab->PesoNeto, notFilled(), Cab->Numero);
    // A result lighter than the net weight taken in is asked about; an
    // equal or heavier one passes.
    const Currency pesoNeto = Currency::fromDouble(Cab->PesoNeto->AsFloat());
    if (SumaCantidadResultado() < pesoNeto
        && !AskYes(
            Ask, QStringLiteral("El Peso del Resultado es Inferior al Peso Neto de la Entrada. ¿Es Correcto?"), 1))
        Abort();
    if (!(Cab->Horas->AsFloat() > 0))
        RaiseFieldError(Cab->Horas, notFilled(), Cab->Numero);
    // Classifies the loss against the tolerances, bounds included: with 2 to 6, a loss of 5 or 6
    // is foreseen and 7 is not. It goes through changeHeader because an order being invoiced may
    // already be closed.
    changeHeader([this] {
        const double merma = Merma().toDouble();
        Cab->PorcMerma->setAsFloat(merma);
        Cab->Resultado->setAsInteger(kOPImprevisto);
        if (Cab->PorcToleranciaMin->AsFloat() <= merma && merma <= Cab->PorcToleranciaMax->AsFloat())
            Cab->Resultado->setAsInteger(kOPPrevisto);
    });
    // Tested after the classification is stored, so the user who is sent to the comment field can
    // already see the result that calls for an explanation.
    if (Cab->Resultado->AsInteger() == kOPImprevisto && blank(Cab->ComentarioResultado))
        RaiseFieldError(Cab->ComentarioResultado, notFilled(), Cab->Numero);
}

void TpcEdicionMFSOrdenesProduccion::CloseOrder()
{
    CheckResult();
    if (Cab->Estado->AsInteger() > kOPImpresa)
        return;
    // Pending edits are saved before the question, so the order is closed with what the screen
    // shows.
    if (Card)
        Card->SavePendingEdits();
    if (askOption(QStringLiteral("Cerrar Orden"), QStringLiteral("¿Dese Cerrar esta Orden de Producción?"),
            {QStringLiteral("&Si, Cerrar"), QStringLiteral("&No")})
        != 0)
        return;
    // The reload afterwards also brings back the line the user was on.
    thenReload([this] {
        TfwHourglass hourglass;
        changeHeader([this] { Cab->Estado->setAsInteger(kOPCerrada); });
    });
}

void TpcEdicionMFSOrdenesProduccion::InvoiceOrder()
{
    CheckResult();
    // A closed order may be invoiced, and so may one still in editing or printed; closing first is
    // not required.
    if (Cab->Estado->AsInteger() >= kOPFacturada)
        return;
    if (Card)
        Card->SavePendingEdits();
    // Starting values for the dialog, which changes them by reference. Without a window nobody can
    // confirm them, so nothing is invoiced.
    int serie = 1;
    QDate fecha = QDate::currentDate();
    if (!Card || !Card->AskInvoiceOptions(serie, fecha))
        return;
    thenReload([this, serie, &fecha] { invoice(serie, fecha); });
}

void TpcEdicionMFSOrdenesProduccion::invoice(int serie, const QDate &fecha)
{
    TfwHourglass hourglass;
    // Held during the creation of the delivery note as well as the header change that follows.
    const TMFSInternalUpdate internal(*this);
    QString failure;
    // The warehouse is that of the current input line, or empty when there are no lines.
    const QString albaran = CreateDeliveryNote(*m_connection, Context(),
        {.Orden = Cab->Numero->AsString(),
            .Serie = serie,
            .Fecha = fecha,
            .Almacen = Lin->Active() && !Lin->IsEmpty() ? Lin->Almacen->AsString() : QString()},
        failure, Ask);
    // An empty number means no delivery note was made: the order keeps its state, and a message
    // appears just when a reason was given.
    if (albaran.isEmpty()) {
        if (!failure.isEmpty())
            Tell(Ask, failure);
        return;
    }
    // State and note number are written in one post, so an order does not become invoiced without
    // its note. The note's window opens after that.
    changeHeader([this, &albaran] {
        Cab->Estado->setAsInteger(kOPFacturada);
        Cab->Albaran->setAsString(albaran);
    });
    OpenModuleWindow(QStringLiteral("TkvVE302"), albaran);
}

int TpcEdicionMFSOrdenesProduccion::deliveryNoteState(const QString &numero)
{
    // Gives -1 when the company has no such delivery note, which lets StepBackOrder go on if the
    // note was deleted earlier.
    TfwQuery query;
    query.SetDBConnection(m_connection);
    query.SQL() << QStringLiteral(
        "SELECT Estado FROM AlbaranesVentasCab WHERE Empresa = :PARAM_EMPRESA AND Numero = :PARAM_NUMERO");
    query.ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(Context().Company);
    query.ParamByName(QStringLiteral("PARAM_NUMERO"))->setValue(numero);
    query.Open();
    return query.IsEmpty() ? -1 : query.FieldByName(QStringLiteral("Estado"))->AsInteger();
}

void TpcEdicionMFSOrdenesProduccion::StepBackOrder()
{
    // Checked here as well as by the window's menu: any caller is refused alike.
    if (!m_env.AccesoAreasRestingidas)
        RaiseStop(NoRightText);
    const int estado = Cab->Estado->AsInteger();
    // An order in editing or printed has nothing to undo.
    if (estado <= kOPImpresa)
        return;
    if (Card)
        Card->SavePendingEdits();
    // An invoiced delivery note would be billed twice by a second invoicing.
    const QString note = Cab->Albaran->AsString().trimmed();
    if (estado == kOPFacturada && !note.isEmpty() && deliveryNoteState(note) > 1)
        RaiseStop(InvoicedNoteText);
    // Chooses the wording; the change itself is the same for both states.
    const bool closed = estado == kOPCerrada;
    const int answer = closed ? askOption(QStringLiteral("Anular Cierre"),
                           QStringLiteral("¿Dese anular el cierre de esta Orden de Producción?"),
                           {QStringLiteral("&Si, Anular Cierre"), QStringLiteral("&No")})
                              : askOption(QStringLiteral("Anular Facturación"),
                                  QStringLiteral("¿Dese anular la Facturación de esta Orden de Producción?"),
                                  {QStringLiteral("&Si, Anular Facturación"), QStringLiteral("&No")});
    if (answer != 0)
        return;
    // Filled inside the change, before the field is cleared, because the question about deleting
    // the note comes after the reload.
    QString remembered;
    thenReload([this, &remembered] {
        TfwHourglass hourglass;
        changeHeader([this, &remembered] {
            remembered = Cab->Albaran->AsString().trimmed();
            // An invoiced order returns straight to printed, without stopping at closed. Its note
            // number, classification and loss are cleared, since the next closing or invoicing
            // works them out again.
            Cab->Estado->setAsInteger(kOPImpresa);
            Cab->Albaran->Clear();
            Cab->Resultado->setAsInteger(kOPSinClasificar);
            Cab->PorcMerma->setAsFloat(0);
        });
    });
    // The note is not deleted here; a yes opens its window. A closed order without a note is not
    // asked about.
    if (!remembered.isEmpty()
        && AskYes(Ask, QStringLiteral("¿Desea Borrar ahora el Albarán ") + remembered + QStringLiteral("?"), 1))
        OpenModuleWindow(QStringLiteral("TkvVE302"), remembered);
}

void TpcEdicionMFSOrdenesProduccion::SetSpecialEdit(bool on)
{
    // The right is needed to switch the special change on, but not off, because followHeader
    // switches it off by itself.
    if (on && !m_env.AccesoAreasRestingidas)
        RaiseStop(NoRightText);
    m_special = on;
    // Ties the special change to this order: as soon as another number is shown, followHeader ends
    // it.
    if (on)
        m_specialNumber = Cab->Active() && !Cab->IsEmpty() ? Cab->Numero->AsString() : QString();
    else
        m_specialNumber.clear();
}

} // namespace talvo::goodsstorage
