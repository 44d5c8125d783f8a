/*
 * Drives the editing of one container movement by hanging rules on the events of its data set.
 * Opening a movement, new or stored, leads through those events: defaults are filled by kind,
 * fields look up and copy their catalogue data, and a change, deletion or post is checked against
 * the container's other movements. Every write of the movement then passes through store, which
 * keeps the movement, the stock check and the linked entry of a transfer in one transaction. The
 * reading component m_others is shared by several steps, so its position holds only until the next
 * selection. Invoicing and its undo are handed to TpuFacturacion and followed by a reread.
 */
#include "customs/GdaMovementEditor.h"

#include <QScopedValueRollback>

#include "customs/GdaMovementRules.h"
#include "customs/dmGDA.h"
#include "customs/kvGD041.h"
#include "customs/qmGDA.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/data/fwWriteScope.h"
#include "goodsstorage/dmMFS.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::customs {

using dataset::DataSet;
using dataset::DataSetEvent;
using dataset::DataSetState;
using dataset::Field;

namespace {

// The rows stand in the order of TGdaMovementKind because GdaMovementKindInfo uses the enum value
// as an index: Salida is 1 and reads the second row. A kind added or moved in the enum needs the
// same change here.
const TGdaMovementKindInfo kGdaKinds[] = {
    {TGdaMovementKind::Entrada, "TkvGD031ME", "Movimento Entrada", kGDAEntrada, kGDAPropietario, "TkvGD031MEI", "",
        "TkvGD031IE", ""},
    {TGdaMovementKind::Salida, "TkvGD031MS", "Movimento Salida", kGDASalida, kGDADestinatario, "TkvGD031MSI",
        "TkvGD031MSSI", "", "TkvGD031MSIA"},
    {TGdaMovementKind::SalidaRPA, "TkvGD031MSR", "Movimento Salida RPA", kGDASalida, kGDARPA, "TkvGD031MSRI",
        "TkvGD031MSRSI", "", ""},
    {TGdaMovementKind::EntradaRPA, "TkvGD031MER", "Movimento Entrada RPA", kGDAEntrada, kGDARPA, "TkvGD031MERI",
        "TkvGD031MERSI", "TkvGD031IE", ""},
    {TGdaMovementKind::Traspaso, "TkvGD031MT", "Movimento de Traspaso", kGDASalida, kGDATraspaso, "TkvGD031MTI", "", "",
        ""},
};

// Text made only of spaces counts as blank, so such a code is not looked up.
bool gdaBlank(const Field *f)
{
    return f->IsNull() || f->AsString().trimmed().isEmpty();
}

// A null field gives an invalid QDateTime, which callers test with isValid instead of meeting a
// made-up date.
QDateTime gdaDateOf(const Field *f)
{
    return f->IsNull() ? QDateTime() : f->AsDateTime();
}

// Chains a handler after the component's own one.
void gdaAfter(DataSet *ds, DataSetEvent event, std::function<void()> handler)
{
    // The earlier handler is captured by value before it is replaced, since setting the event
    // would otherwise lose it. It runs first, so the editor's handler sees what the component has
    // already done, and does not run at all if the component's one throws.
    const DataSet::EventHandler previous = ds->event(event);
    ds->setEvent(event, [previous, handler = std::move(handler)](DataSet &set) {
        if (previous)
            previous(set);
        handler();
    });
}

} // namespace

const TGdaMovementKindInfo &GdaMovementKindInfo(TGdaMovementKind kind)
{
    return kGdaKinds[int(kind)];
}

TpcGdaMovementEditor::TpcGdaMovementEditor(
    QObject *owner, const TfwContext &context, TdcGDAContenedores *container, TGdaMovementKind kind)
    : TfwProcedureComponent(owner)
    , m_context(context)
    , m_kind(kind)
    , m_container(container)
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_movement
        = TfwDataComponent::Create<TdcGDAMovimientos>(this, QStringLiteral("GDAMovimientos"), m_connection, context);
    m_others = TfwDataComponent::Create<TdcGDAMovimientos>(
        this, QStringLiteral("GDAMovimientosConsulta"), m_connection, context);
    m_linked = TfwDataComponent::Create<TdcGDAMovimientos>(
        this, QStringLiteral("GDAMovimientosVinculado"), m_connection, context);
    m_headings = TfwDataComponent::Create<TdcGDAPartidasArencelarias>(
        this, QStringLiteral("GDAPartidasArencelarias"), m_connection, context);
    m_customers = TfwDataComponent::Create<TdcClientes>(this, QStringLiteral("Clientes"), m_connection, context);
    m_products = TfwDataComponent::Create<goodsstorage::TdcMFSProductos>(
        this, QStringLiteral("MFSProductos"), m_connection, context);
    m_stock = new TqpStockContenedorPorProducto(this, m_connection, context);
    // A container handed in is used as it stands, on whatever row its grid has chosen. Only
    // without one does the editor make its own, which has to be placed with SelectContainer before
    // a movement is opened.
    if (!m_container)
        m_container = TfwDataComponent::Create<TdcGDAContenedores>(
            this, QStringLiteral("GDAContenedores"), m_connection, context);
    // The rules come last because they reach into the movement's fields and events, and their
    // handlers use the components created above.
    installRules();
    installFieldRules();
}

TpcGdaMovementEditor::~TpcGdaMovementEditor() = default;

void TpcGdaMovementEditor::installRules()
{
    DataSet *ds = m_movement->DataSet();
    // Only OpenNew inserts; any other insert is dropped without a word.
    const DataSet::EventHandler beforeInsert = ds->event(DataSetEvent::BeforeInsert);
    // The editor's check runs before the component's own handler here, as it does for edit and
    // delete, so a refused operation leaves that handler uncalled. OnNewRecord and BeforePost are
    // chained the other way round.
    ds->setEvent(DataSetEvent::BeforeInsert, [this, beforeInsert](DataSet &set) {
        if (!m_appending)
            Abort();
        // The container is stored before its movement, so a failure to save it stops the insert
        // before a record exists.
        saveContainer();
        if (beforeInsert)
            beforeInsert(set);
    });
    gdaAfter(ds, DataSetEvent::OnNewRecord, [this] { newRecord(); });
    const DataSet::EventHandler beforeEdit = ds->event(DataSetEvent::BeforeEdit);
    ds->setEvent(DataSetEvent::BeforeEdit, [this, beforeEdit](DataSet &set) {
        beforeChange(false);
        if (beforeEdit)
            beforeEdit(set);
    });
    const DataSet::EventHandler beforeDelete = ds->event(DataSetEvent::BeforeDelete);
    ds->setEvent(DataSetEvent::BeforeDelete, [this, beforeDelete](DataSet &set) {
        beforeChange(true);
        if (beforeDelete)
            beforeDelete(set);
    });
    gdaAfter(ds, DataSetEvent::BeforePost, [this] { beforePost(); });
    // The write scope hands over the values about to be stored, in field index order, and the
    // function that stores them. Nothing is written until store calls that function. The kind
    // travels as an int, as the header declares it, and is cast back there.
    SetWriteScope(*m_movement, [this](TfwWriteKind kind, QList<QVariant> &values, const std::function<void()> &write) {
        store(int(kind), values, write);
    });
}

void TpcGdaMovementEditor::installFieldRules()
{
    TdcGDAMovimientos &m = *m_movement;
    // Asks only when a stored movement is edited and the new value differs from the stored one. A
    // new movement, or a field put back to its stored value, raises no question. A "no" aborts the
    // change.
    const auto confirmedChange = [this](Field &field, const QString &question) {
        if (m_movement->State() != DataSetState::Edit || field.OldValue() == field.Value())
            return;
        if (!AskYes(Ask, question, 0))
            Abort();
    };
    // The lookup leaves m_products standing on the product found, and OnChange below takes the
    // name from that row without searching again. The two handlers therefore belong together; the
    // tariff heading and the recipient work the same way.
    m.Producto->OnValidate = [this, confirmedChange](Field &field) {
        confirmedChange(field, QStringLiteral("¿Confirma el cambio de Producto?"));
        if (!gdaBlank(&field))
            m_products->SelectByPKOrRaise(field.AsString());
    };
    m.Producto->OnChange = [this](Field &field) {
        if (!gdaBlank(&field))
            m_movement->ProductoNombre->setAsString(m_products->Nombre->AsString());
    };
    m.PartidaArencelaria->OnValidate = [this, confirmedChange](Field &field) {
        confirmedChange(field, QStringLiteral("¿Confirma el cambio de Partida Arencelaria?"));
        if (!gdaBlank(&field))
            m_headings->SelectByPKOrRaise(field.AsString());
    };
    m.PartidaArencelaria->OnChange = [this](Field &field) {
        if (!gdaBlank(&field))
            m_movement->PartidaArencelariaNombre->setAsString(m_headings->Descripcion->AsString());
    };
    // An empty or 0 code means no customer on file. It is neither looked up nor copied, so
    // recipient data already in the movement stays.
    m.DestinatarioCodigo->OnValidate = [this](Field &field) {
        if (field.IsNull() || field.AsInteger() == 0)
            return;
        m_customers->SelectByPKOrRaise(field.AsInteger());
        m_customers->CheckUseInDocument();
    };
    m.DestinatarioCodigo->OnChange = [this](Field &field) {
        if (field.IsNull() || field.AsInteger() == 0)
            return;
        const TdcClientes &c = *m_customers;
        TdcGDAMovimientos &mv = *m_movement;
        // The customer's data are copied into the movement's own fields, where they can be changed
        // for this movement without touching the customer.
        const std::pair<Field *, Field *> copies[] = {
            {mv.DestinatarioNombre, c.Nombre},
            {mv.DestinatarioDireccion, c.DirFiscal1},
            {mv.DestinatarioDireccion2, c.DirFiscal2},
            {mv.DestinatarioPoblacion, c.Poblacion},
            {mv.DestinatarioCP, c.CPostal},
            {mv.DestinatarioEstado, c.Estado},
            {mv.DestinatarioPais, c.Pais},
            {mv.DestinatarioResponsable, c.Responsable},
            {mv.DestinatarioTelefono, c.Telefono1},
        };
        for (const auto &[to, from] : copies)
            to->setValue(from->Value());
    };
    // Validation only asks about a tax number that is not recognised; the text itself is put into
    // its stored form in OnChange. Both handlers work it out from the text typed.
    m.ConductorNIF->OnValidate = [this](Field &field) {
        if (m_normalising)
            return;
        const TGdaTaxIdEntry entry = GdaDriverTaxId(field.AsString());
        if (!entry.recognised)
            ConfirmFieldOrAbort(&field, QStringLiteral("no reconocido"), 1);
    };
    m.ConductorNIF->OnChange = [this](Field &field) {
        if (m_normalising)
            return;
        const TGdaTaxIdEntry entry = GdaDriverTaxId(field.AsString());
        // Writing the field from inside its own OnChange would call both handlers again. The flag
        // makes them return at once, and the rollback clears it even when the assignment throws.
        const QScopedValueRollback<bool> normalising(m_normalising, true);
        if (entry.stored.isEmpty())
            field.Clear();
        else if (field.AsString() != entry.stored)
            field.setAsString(entry.stored);
    };
    if (m_kind == TGdaMovementKind::Salida) {
        // A request date fills the empty authorisation and movement dates.
        m.FechaSolicitudAutorizacion->OnChange = [this](Field &field) {
            if (field.IsNull())
                return;
            // The requested day is joined to the present time of day: a request for 5 March
            // entered at 10:42 fills 5 March 10:42. Dates already set are kept.
            const QDateTime filled(field.AsDateTime().date(), QTime::currentTime());
            for (Field *f :
                {static_cast<Field *>(m_movement->FechaAutorizado), static_cast<Field *>(m_movement->Fecha)})
                if (f->IsNull())
                    f->setAsDateTime(filled);
        };
    }
}

void TpcGdaMovementEditor::saveContainer()
{
    if (!m_container || !m_container->DataSet()->Active() || m_container->IsEmpty())
        return;
    // The container goes through Edit and Post even when nobody has changed it, so its own edit
    // and post rules run before each change to a movement. An inactive or empty container is
    // passed over.
    if (!m_container->IsEditing())
        m_container->Edit();
    m_container->Post();
}

int TpcGdaMovementEditor::nextLinea() const
{
    // The movements are sorted by Linea downwards, so the first row holds the highest number: 7
    // gives 8, and a container without movements gives 1. This moves m_others, so rows selected in
    // it earlier are gone afterwards.
    m_others->SelectWhere(
        QStringLiteral("Numero"), 1, QStringLiteral("Linea DESC"), m_container->Numero->Value(), QStringLiteral("="));
    return m_others->IsEmpty() ? 1 : m_others->Linea->AsInteger() + 1;
}

void TpcGdaMovementEditor::SelectContainer(int numero)
{
    m_container->SelectByPKOrRaise(numero);
}

void TpcGdaMovementEditor::OpenNew()
{
    // The BeforeInsert rule lets an insert through only while this flag is up. The rollback lowers
    // it again even when the defaults refuse the movement.
    const QScopedValueRollback<bool> appending(m_appending, true);
    m_movement->OpenAndAppend();
}

void TpcGdaMovementEditor::OpenExisting(int numero, int linea)
{
    m_movement->SelectByPKOrRaise(QVariantList {numero, linea});
}

// Runs after the component's own defaults. The order matters: the line number decides whether the
// container's goods are copied, and the settings of the kind come after that copy and may replace
// it.
void TpcGdaMovementEditor::newRecord()
{
    TdcGDAMovimientos &m = *m_movement;
    const TGdaMovementKindInfo &info = GdaMovementKindInfo(m_kind);
    const QDateTime now = QDateTime::currentDateTime();
    const int linea = nextLinea();
    m.Numero->setValue(m_container->Numero->Value());
    m.Linea->setAsInteger(linea);
    // The first movement takes over the whole of the container's goods and the present date. Later
    // ones start without these copies, since part of the goods may already have moved.
    if (linea == 1) {
        m.Fecha->setAsDateTime(now);
        const std::pair<Field *, Field *> copies[] = {
            {m.Producto, m_container->Producto},
            {m.ProductoNombre, m_container->ProductoNombre},
            {m.PartidaArencelaria, m_container->PartidaArencelaria},
            {m.PartidaArencelariaNombre, m_container->PartidaArencelariaNombre},
            {m.Envase, m_container->Envase},
            {m.Zona, m_container->Zona},
            {m.Bultos, m_container->Bultos},
            {m.Unidades, m_container->Unidades},
            {m.Cantidad, m_container->Cantidad},
            {m.CantidadBruta, m_container->CantidadBruta},
        };
        // Each code precedes its name in the list because assigning a code runs its OnChange,
        // which writes the catalogue name. The name copied afterwards replaces it, so the
        // container's wording is kept.
        for (const auto &[to, from] : copies)
            to->setValue(from->Value());
    }
    m.Tipo->setAsInteger(info.tipo);
    m.OrigenDestino->setAsInteger(info.origenDestino);
    switch (m_kind) {
    case TGdaMovementKind::Entrada:
    case TGdaMovementKind::Traspaso:
        m.Fecha->setAsDateTime(now);
        break;
    case TGdaMovementKind::Salida:
        break;
    case TGdaMovementKind::SalidaRPA:
        m.FechaSolicitudAutorizacion->setAsDateTime(now);
        break;
    case TGdaMovementKind::EntradaRPA: {
        m.Fecha->setAsDateTime(now);
        m.FechaSolicitudAutorizacion->setAsDateTime(now);
        // Collects the container's exits to RPA in line order, for ChooseRpaExit to name the one
        // this return comes from. A refusal raised here ends the insert before the movement is
        // filled in.
        m_others->SelectWhere(
            QStringList {QStringLiteral("Numero"), QStringLiteral("Tipo"), QStringLiteral("OrigenDestino")}, 0,
            QStringLiteral("Linea"), QVariantList {m_container->Numero->Value(), kGDASalida, kGDARPA},
            QStringList {QStringLiteral("="), QStringLiteral("="), QStringLiteral("=")});
        QList<TGdaRpaExit> exits;
        for (m_others->First(); !m_others->Eof(); m_others->Next())
            exits.append({m_others->Linea->AsInteger(), gdaDateOf(m_others->Fecha)});
        const TGdaRpaLink link = ChooseRpaExit(exits);
        if (!link.refusal.isEmpty())
            RaiseStop(link.refusal);
        m_others->Last();
        m.RPALineaSalida->setAsInteger(link.linea);
        m.PartidaArencelaria->setValue(m_others->PartidaArencelaria->Value());
        m.PartidaArencelariaNombre->setValue(m_others->PartidaArencelariaNombre->Value());
        // The product is left to be entered again. Its name needs a Clear of its own, because the
        // OnChange of a blank product does not touch the name.
        m.Producto->Clear();
        m.ProductoNombre->Clear();
        break;
    }
    }
}

// The values follow the member order of TGdaStockPick. The texts share one type, so two of them
// swapped would still compile. Zona is passed as a variant, which keeps an unset zone apart from
// zone 0.
TGdaStockPick GdaStockPickOf(const TqpStockContenedorPorProducto &stock)
{
    using Q = TqpStockContenedorPorProducto;
    const auto text = [&stock](Q::Column c) { return stock.Field(c)->AsString(); };
    const auto number = [&stock](Q::Column c) { return stock.Field(c)->AsFloat(); };
    return {text(Q::Producto), text(Q::ProductoNombre), text(Q::PartidaArencelaria), text(Q::PartidaArencelariaNombre),
        text(Q::Almacen), text(Q::Envase), text(Q::Ubicacion), stock.Field(Q::Zona)->Value(), number(Q::Bultos),
        number(Q::Unidades), number(Q::Cantidad)};
}

// These are the kinds whose Tipo in kGdaKinds is kGDASalida: what leaves must already be in the
// container's stock.
bool TpcGdaMovementEditor::PicksFromStock() const
{
    return m_kind == TGdaMovementKind::Salida || m_kind == TGdaMovementKind::SalidaRPA
        || m_kind == TGdaMovementKind::Traspaso;
}

void TpcGdaMovementEditor::TakeStockRow(const TGdaStockPick &row)
{
    TdcGDAMovimientos &m = *m_movement;
    // The state is noted before Edit can change it. On a stored movement that is not yet being
    // edited, Edit also runs beforeChange, which may refuse or ask.
    const bool inserting = m.State() == DataSetState::Insert;
    if (!m.IsEditing())
        m.Edit();
    m.Producto->setAsString(row.producto);
    m.ProductoNombre->setAsString(row.productoNombre);
    m.PartidaArencelaria->setAsString(row.partidaArencelaria);
    m.PartidaArencelariaNombre->setAsString(row.partidaArencelariaNombre);
    // A stored movement takes only the product and the heading from the row. Its warehouse,
    // location and quantities are its own and stay; a new movement starts with all that the stock
    // row holds.
    if (!inserting)
        return;
    m.Almacen->setAsString(row.almacen);
    m.Zona->setValue(row.zona);
    m.Bultos->setValue(row.bultos);
    m.Envase->setAsString(row.envase);
    m.Unidades->setValue(row.unidades);
    m.Cantidad->setValue(row.cantidad);
    m.Ubicacion->setAsString(row.ubicacion);
}

// Common to edit and delete. It runs before the data set changes state, so the fields still hold
// the stored values on which DecideMovementChange rules. A refusal raises its message, a
// confirmation answered no aborts, and any other decision lets the change go on.
void TpcGdaMovementEditor::beforeChange(bool deleting)
{
    saveContainer();
    TdcGDAMovimientos &m = *m_movement;
    TGdaMovementValues stored;
    stored.tipo = m.Tipo->AsInteger();
    stored.origenDestino = m.OrigenDestino->AsInteger();
    stored.fecha = gdaDateOf(m.Fecha);
    stored.facturado = m.Facturado->AsInteger();
    stored.traspasoVinculado = m.TraspasoVinculado->AsInteger();
    const TGdaChangeDecision d = DecideMovementChange(stored, deleting);
    if (d.step == TGdaChangeStep::Refuse)
        RaiseStop(d.refusal);
    if (d.step == TGdaChangeStep::Confirm && !AskYes(Ask, kGdaConfirmChange, 1))
        Abort();
    // The linked entry of a transfer is made again when the change is
    // stored (inside its transaction), so a cancelled change keeps both.
}

// Gathers the movement's values and its surroundings into plain structures and lets
// FirstMovementRefusal judge them, so the checks themselves need no data set. Only the first
// refusal is shown, and it stops the post.
void TpcGdaMovementEditor::beforePost()
{
    TdcGDAMovimientos &m = *m_movement;
    TGdaMovementValues v;
    v.linea = m.Linea->AsInteger();
    v.tipo = m.Tipo->AsInteger();
    v.origenDestino = m.OrigenDestino->AsInteger();
    v.fecha = gdaDateOf(m.Fecha);
    v.fechaSolicitudAutorizacion = gdaDateOf(m.FechaSolicitudAutorizacion);
    v.fechaAutorizado = gdaDateOf(m.FechaAutorizado);
    v.producto = m.Producto->AsString();
    v.partidaArencelaria = m.PartidaArencelaria->AsString();
    v.ubicacion = m.Ubicacion->AsString();
    v.bultos = m.Bultos->AsFloat();
    v.unidades = m.Unidades->AsFloat();
    v.cantidad = m.Cantidad->AsFloat();
    v.almacenOrigenDestino = m.AlmacenOrigenDestino->AsString();
    // Whether a zone was given is read from null and not from its number, so zone 0 counts as
    // given.
    v.almacenOrigenDestinoZonaSet = !m.AlmacenOrigenDestinoZona->IsNull();
    v.almacenOrigenDestinoUbicacion = m.AlmacenOrigenDestinoUbicacion->AsString();
    v.operarioControl = m.OperarioControl->AsInteger();
    v.operarios = m.Operarios->AsString();
    v.transportista = m.Transportista->AsString();
    v.matricula = m.Matricula->AsString();
    v.conductor = m.Conductor->AsString();
    v.conductorNIF = m.ConductorNIF->AsString();
    v.dvdSalida = m.DVDSalida->AsString();
    v.destinatarioNombre = m.DestinatarioNombre->AsString();
    v.destinatarioDireccion = m.DestinatarioDireccion->AsString();
    v.destinatarioPoblacion = m.DestinatarioPoblacion->AsString();
    v.destinatarioCP = m.DestinatarioCP->AsString();

    TGdaMovementSetting s;
    s.containerOrigen = m_container->Origen->AsInteger();
    m_others->SelectWhere(QStringLiteral("Numero"), 0, QStringLiteral("Linea"), m.Numero->Value(), QStringLiteral("="));
    for (m_others->First(); !m_others->Eof(); m_others->Next()) {
        // The movement's own stored row is among those read and is skipped; otherwise an edited
        // movement would be compared with its earlier self.
        if (m_others->Linea->AsInteger() == v.linea)
            continue;
        const QDateTime fecha = gdaDateOf(m_others->Fecha);
        // Finds the latest date among the other movements, passing over empty ones: 3 March, none
        // and 9 March give 9 March. With no dated movement latestOther stays invalid.
        if (fecha.isValid() && (!s.latestOther.isValid() || fecha > s.latestOther))
            s.latestOther = fecha;
        if (m_others->Tipo->AsInteger() == kGDAEntrada && m_others->OrigenDestino->AsInteger() == kGDARPA)
            s.rpaReturns.append(
                {m_others->Linea->AsInteger(), m_others->Producto->AsString(), gdaDateOf(m_others->FechaAutorizado)});
    }
    if (const std::optional<TGdaRefusal> r = FirstMovementRefusal(v, s)) {
        // A refusal without a field concerns the movement as a whole. One with a field is tied to
        // that field, and "%s" in its text becomes the display label of the field named in
        // labelOf, which need not be the same one.
        if (r->field.isEmpty())
            RaiseStop(r->message);
        QString text = r->message;
        if (!r->labelOf.isEmpty())
            text.replace(QStringLiteral("%s"), m.DataSet()->FieldByName(r->labelOf)->DisplayLabel());
        RaiseFieldError(m.DataSet()->FieldByName(r->field), text, m.Linea);
    }
}

// The order is fixed: the old linked entry goes, the movement is written, the stock is checked,
// the new linked entry is made, and only then is all of it committed. An exception at any step
// leaves before Commit.
void TpcGdaMovementEditor::store(int kindValue, QList<QVariant> &values, const std::function<void()> &write)
{
    const auto kind = TfwWriteKind(kindValue);
    // The transaction must be this method's own, so that its Commit covers exactly these steps;
    // one already open on the connection is refused.
    if (m_connection->InTransaction())
        RaiseStop(kGdaTransactionInProgress);
    const auto value = [this, &values](const Field *f) { return values.value(f->Index()); };
    TdcGDAMovimientos &m = *m_movement;
    const int numero = value(m.Numero).toInt();
    const int linea = value(m.Linea).toInt();
    const bool transferExit = value(m.Tipo).toInt() == kGDASalida && value(m.OrigenDestino).toInt() == kGDATraspaso;
    TfwTransaction transaction(*m_connection);
    // An edited transfer loses its linked entry and gets a new one below, so the entry follows
    // every changed value. The link is taken from the old value where there is one, as that names
    // the entry actually stored; 0 means there is none.
    if (transferExit && kind != TfwWriteKind::Insert) {
        const QVariant stored
            = m.TraspasoVinculado->OldValue().isValid() ? m.TraspasoVinculado->OldValue() : value(m.TraspasoVinculado);
        if (stored.toInt() > 0)
            deleteLinkedEntry(numero, stored.toInt());
    }
    if (transferExit && kind != TfwWriteKind::Delete)
        values[m.TraspasoVinculado->Index()] = linea + 1;
    write();
    // The stock is read on the same connection, inside the transaction, so it already counts the
    // uncommitted write or deletion. For a transfer it is read before the new linked entry exists.
    m_stock->Open(numero);
    if (!m_stock->StockCuadra())
        RaiseStop(kGdaStockMismatch);
    if (transferExit && kind != TfwWriteKind::Delete)
        createLinkedEntry(values);
    transaction.Commit();
}

void TpcGdaMovementEditor::deleteLinkedEntry(int numero, int linea)
{
    // The editor's rules hang on m_movement only, so deleting or posting through m_linked asks
    // nothing and does not enter store a second time. An entry that is no longer there is passed
    // over.
    if (m_linked->SelectByPK(QVariantList {numero, linea}) && !m_linked->IsEmpty())
        m_linked->Delete();
}

void TpcGdaMovementEditor::createLinkedEntry(const QList<QVariant> &exit)
{
    TdcGDAMovimientos &m = *m_movement;
    TdcGDAMovimientos &e = *m_linked;
    e.OpenAndAppend();
    // Starts as a copy of the exit, matched by field name. The position in Fields is also the
    // position in the stored values, so both are walked together; fields that are not plain data
    // or are read-only are left out.
    const QList<Field *> &from = m.DataSet()->Fields();
    for (qsizetype i = 0; i < from.size() && i < exit.size(); ++i) {
        Field *to = e.DataSet()->FindField(from.at(i)->FieldName());
        if (to && from.at(i)->Kind() == dataset::FieldKind::Data && !to->ReadOnly())
            to->setValue(exit.at(i));
    }
    const auto was = [&m, &exit](const Field *f) { return exit.value(f->Index()); };
    const int linea = was(m.Linea).toInt();
    e.Tipo->setAsInteger(kGDAEntrada);
    e.TraspasoVinculado->setAsInteger(linea);
    e.Linea->setAsInteger(linea + 1);
    // The two ends are crossed: where the exit left from becomes the entry's origin, and the
    // exit's destination becomes the place where the goods now are. These assignments must follow
    // the copy, which put the exit's own values there.
    e.AlmacenOrigenDestino->setValue(was(m.Almacen));
    e.AlmacenOrigenDestinoZona->setValue(was(m.Zona));
    e.AlmacenOrigenDestinoUbicacion->setValue(was(m.Ubicacion));
    e.Almacen->setValue(was(m.AlmacenOrigenDestino));
    e.Zona->setValue(was(m.AlmacenOrigenDestinoZona));
    e.Ubicacion->setValue(was(m.AlmacenOrigenDestinoUbicacion));
    e.Post();
}

// Works with CanUndoInvoicing as a pair: Facturado 0 allows invoicing, 1 allows its undo, and any
// other value neither. Both also need the container to be in the state kGDAEnDeposito.
bool TpcGdaMovementEditor::CanInvoice() const
{
    return !m_movement->IsEmpty() && m_movement->Facturado->AsInteger() == 0
        && m_container->Estado->AsInteger() == kGDAEnDeposito;
}

bool TpcGdaMovementEditor::CanUndoInvoicing() const
{
    return !m_movement->IsEmpty() && m_movement->Facturado->AsInteger() == 1
        && m_container->Estado->AsInteger() == kGDAEnDeposito;
}

bool TpcGdaMovementEditor::ConfirmInvoicing()
{
    return !m_movement->IsEmpty() && AskYes(Ask, QStringLiteral("¿Confirma Facturación?"), 1);
}

int TpcGdaMovementEditor::InvoiceMovement()
{
    if (m_movement->IsEmpty())
        return 0;
    const int numero = m_movement->Numero->AsInteger();
    const int linea = m_movement->Linea->AsInteger();
    // Only the day counts for billing: a movement of 14:35 is billed as of 00:00 of the same date.
    const QDateTime day(m_movement->Fecha->AsDateTime().date(), QTime(0, 0));
    int lines = 0;
    try {
        TpuFacturacion billing(nullptr, m_connection, m_context, Ask);
        lines = billing.InvoiceMovement(numero, linea, day);
    } catch (...) {
        Reread();
        throw;
    }
    Reread();
    return lines;
}

bool TpcGdaMovementEditor::UndoInvoicing()
{
    if (m_movement->IsEmpty())
        return false;
    // The state is checked before the question, so nobody is asked to confirm an undo that would
    // be refused.
    if (m_movement->Facturado->AsInteger() != 1)
        RaiseStop(QStringLiteral("Este movimiento no esta facturado"));
    if (!AskYes(Ask, QStringLiteral("¿Confirma el retroceso de la Facturación?"), 1))
        return false;
    bool undone = false;
    try {
        TpuFacturacion billing(nullptr, m_connection, m_context, Ask);
        undone = billing.UndoMovementInvoicing(m_movement->Numero->AsInteger(), m_movement->Linea->AsInteger());
    } catch (...) {
        Reread();
        throw;
    }
    Reread();
    // The success message comes after the reread, when the movement already shows its new state,
    // and only if the undo reports that it was done.
    if (undone)
        Tell(Ask, QStringLiteral("Retroceso Finalizado correctamente"), TfwRuleLook::Information);
    return undone;
}

void TpcGdaMovementEditor::Reread()
{
    // A movement still being inserted has no stored row to return to and is left alone, with what
    // has been typed.
    if (m_movement->IsEmpty() || m_movement->DataSet()->State() == DataSetState::Insert)
        return;
    const QVariantList key {m_movement->Numero->Value(), m_movement->Linea->Value()};
    // A pending edit is cancelled and its changes are lost; the stored row is then selected by the
    // key taken beforehand.
    if (m_movement->DataSet()->IsEditing())
        m_movement->Cancel();
    m_movement->SelectByPK(key);
}

} // namespace talvo::customs
