/*
 * Runs a supply order through event handlers hung on its data components, so that a write to a
 * field or row passes the rules whether it comes from a screen or from code. TSupplyOrderCard owns
 * the order and hands it to TSupplyOrderLinks, which follows it as the master of the link rows.
 * Typing a value first validates it against a lookup component and then copies from the row that
 * lookup loaded. State changes go through setState, which alone may edit a processed order and
 * which writes a history row with each change. Planning and purchasing post the order first, then
 * feed the resulting document number back through AddLink.
 */
#include "manufacturing/kvPR590.h"

#include <QScopedValueRollback>
#include <QStringList>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "manufacturing/dmOrdenesAprovisionamiento.h"
#include "masterdata/dmAlmacenes.h"
#include "masterdata/dmClientes.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosConjuntos.h"
#include "masterdata/qmCentros.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/kvPV295.h"
#include "stock/kvStock.h"

namespace talvo {

using dataset::DataSetEvent;
using dataset::DataSetState;

namespace {

// Edit and Insert both count as unposted work, so a new order is posted by the same tests as a
// changed one.
bool supplyOrderEditing(const TfwDataComponent &dc)
{
    return dc.State() == DataSetState::Edit || dc.State() == DataSetState::Insert;
}

} // namespace

// ---- TSupplyOrderLinks

TSupplyOrderLinks::TSupplyOrderLinks(QObject *owner, TdcOrdenesAprovisionamiento *orden)
    : QObject(owner)
    , m_orden(orden)
{
    // The links are a companion of the order's component with the order's dataset as master, so
    // the order must exist first and outlive this object.
    Vinculos = orden->CreateCompanion<TdcOrdenesAprovisionamientoVinculos>(this, QStringLiteral("Vinculos"));
    Vinculos->SetDocumentLookups(true);
    Vinculos->SetMasterDataSet(orden->DataSet());
    Vinculos->SetMasterFields(QStringLiteral("Id"));
    // The order re-posted for a link change keeps the links as they are.
    Vinculos->OnMasterChange = [this](TfwDataComponent &) {
        // Either flag holds back the reselect: m_reposting covers the posts started in this class,
        // Reposting() those the links component runs. A reselect at that moment would replace the
        // rows while one of them is being inserted, edited or deleted.
        if (!m_reposting && !Vinculos->Reposting())
            SelectLinks();
    };
    installEvents();
}

TSupplyOrderLinks::~TSupplyOrderLinks() = default;

void TSupplyOrderLinks::SelectLinks()
{
    // A closed or empty order, or one whose Id is still null, is looked up as Id 0 instead of
    // reading a value that is not there.
    const qint64 id
        = m_orden->Active() && !m_orden->IsEmpty() && !m_orden->Id->IsNull() ? m_orden->Id->AsLargeInt() : 0;
    Vinculos->SelectWhere(QStringLiteral("Id"), 0, QStringLiteral("Documento"), id, QStringLiteral("="));
}

void TSupplyOrderLinks::installEvents()
{
    dataset::DataSet *ds = Vinculos->DataSet();
    // Insert, edit and delete of a link all repost the order first, so the order's own BeforeEdit
    // lock also guards its links.
    const auto repost = [this](dataset::DataSet &) { repostOrder(); };
    ds->setEvent(DataSetEvent::BeforeInsert, repost);
    ds->setEvent(DataSetEvent::BeforeEdit, repost);
    ds->setEvent(DataSetEvent::BeforeDelete, repost);
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        // The order can have gone back into edit since the link row was opened; it is posted
        // before the link, with the flag raised so that the row being posted is not reselected
        // away.
        if (supplyOrderEditing(*m_orden)) {
            const QScopedValueRollback<bool> reposting(m_reposting, true);
            m_orden->Post();
        }
    });
    // A new row takes the order's Id and a default kind: slOP when EsConjunto is 1, otherwise
    // slPedido. AddLink overwrites that kind afterwards.
    Vinculos->OnNewRecord = [this](TfwDataComponent &) {
        Vinculos->Id->setAsLargeInt(m_orden->Id->AsLargeInt());
        Vinculos->Tipo->setAsInteger(m_orden->EsConjunto->AsInteger() == 1 ? slOP : slPedido);
    };
    Vinculos->Documento->OnChange = [this](dataset::Field &) { documentChanged(); };
}

void TSupplyOrderLinks::repostOrder()
{
    // Runs the order's edit lock, and gives a new order its Id before its
    // first link.
    const QScopedValueRollback<bool> reposting(m_reposting, true);
    Vinculos->RepostMaster();
}

// Checks the document just entered against the order's delivery date, then moves on to a fresh
// row. The m_appending guard stops re-entry while Append is running, and a null or empty document
// ends here, which also covers the Clear made below.
void TSupplyOrderLinks::documentChanged()
{
    if (m_appending || Vinculos->Documento->IsNull() || Vinculos->Documento->AsString().isEmpty())
        return;
    // A document that is not found counts as delivered earlier.
    const QDateTime delivery = Vinculos->DocumentDelivery(Vinculos->Tipo->AsInteger(), Vinculos->Documento->AsString());
    const QDateTime wanted = m_orden->FechaEntrega->AsDateTime();
    // The question comes up only for a strictly earlier document: with the order due on the 10th,
    // a document due on the 8th asks, while one due on the 10th passes.
    if (!delivery.isValid() || delivery < wanted) {
        TfwRuleNotes notes;
        notes
            .Confirm(QStringLiteral("La Fecha de Entrega de la Orden es superior a la Fecha de Entrega del documento "
                                    "a Vincular\r\n\r\n¿Confirma?"),
                2)
            .Shown(TfwRuleLook::Caution);
        // Answer 0 is a refusal: the document is emptied and Abort leaves the change, so no new
        // row is appended. The row itself stays open for another document.
        if (AskNote(Ask, notes.Notes().first()) == 0) {
            Vinculos->Documento->Clear();
            Abort();
        }
    }
    const QScopedValueRollback<bool> appending(m_appending, true);
    Vinculos->Append();
}

// Tipo has to be set before Documento, because setting Documento runs documentChanged, which looks
// the delivery date up by both. That handler also appends the next row, and when its question is
// refused the abort comes out through this method.
void TSupplyOrderLinks::AddLink(const QString &documento, int tipo)
{
    dropEmptyRow();
    Vinculos->Append();
    Vinculos->Tipo->setAsInteger(tipo);
    Vinculos->Documento->setAsString(documento);
}

void TSupplyOrderLinks::dropEmptyRow()
{
    // Only an inserted row with no document is cancelled; an inserted row that already names one
    // stays pending.
    if (Vinculos->State() == DataSetState::Insert && Vinculos->Documento->AsString().isEmpty())
        Vinculos->Cancel();
}

// This is more than a query: it cancels an open empty row first, so that a blank line in the grid
// does not count as a link.
bool TSupplyOrderLinks::HasLinks()
{
    dropEmptyRow();
    return Vinculos->Active() && !Vinculos->IsEmpty();
}

QString TSupplyOrderLinks::LinksText()
{
    dropEmptyRow();
    if (!Vinculos->Active() || Vinculos->IsEmpty())
        return QString();
    QStringList parts;
    Vinculos->DisableControls();
    // The walk below moves the cursor, so the current row is bookmarked and restored, with the
    // controls disabled meanwhile to keep the grid from following each step.
    const dataset::Bookmark at = Vinculos->DataSet()->GetBookmark();
    for (Vinculos->First(); !Vinculos->Eof(); Vinculos->Next())
        parts << Vinculos->Documento->AsString() + QStringLiteral(" (Fecha Entrega: ")
                + Vinculos->CALFechaEntrega->DisplayText() + QStringLiteral(")");
    Vinculos->DataSet()->GotoBookmark(at);
    Vinculos->EnableControls();
    return parts.join(QStringLiteral(", "));
}

// ---- TSupplyOrderCard

TSupplyOrderCard::TSupplyOrderCard(
    QObject *owner, TfwConnection *connection, const TfwContext &context, const TProductionRights &rights)
    : QObject(owner)
    , m_connection(connection)
    , m_context(context)
    , m_rights(rights)
{
    // The order component comes first: the companions are created from it, and Links and both rule
    // installers use it straight away.
    Orden = TfwDataComponent::Create<TdcOrdenesAprovisionamiento>(
        this, QStringLiteral("OrdenesAprovisionamiento"), connection, context);
    Historial = Orden->CreateCompanion<TdcOrdenesAprovisionamientoHistorial>(this, QStringLiteral("Historial"));
    m_productos = Orden->CreateCompanion<TdcProductos>(this, QStringLiteral("SupplyProductos"));
    m_conjuntos = Orden->CreateCompanion<TdcProductosConjuntos>(this, QStringLiteral("SupplyConjuntos"));
    m_clientes = Orden->CreateCompanion<TdcClientes>(this, QStringLiteral("SupplyClientes"));
    m_almacenes = Orden->CreateCompanion<TdcAlmacenes>(this, QStringLiteral("SupplyAlmacenes"));
    m_almacenActivo = new TkvAlmacenActivo(this, connection, context.Company);
    m_centro = new TkvBuscarDatosCentro(this, connection, context.Company);
    Links = new TSupplyOrderLinks(this, Orden);
    // The lambda reads the card's Ask when a question is raised, so an Ask assigned after
    // construction also serves the links.
    Links->Ask = [this](const TfwRuleNote &note) { return AskNote(Ask, note); };
    installEvents();
    installFieldRules();
}

TSupplyOrderCard::~TSupplyOrderCard() = default;

QString TSupplyOrderCard::LockText(int estado)
{
    return QStringLiteral("No es posible modificar / borrar si esta ") + SupplyOrderStateText(estado);
}

void TSupplyOrderCard::installEvents()
{
    dataset::DataSet *ds = Orden->DataSet();
    // An order past soPendiente refuses the edit: the reason goes to OnLocked and Abort ends the
    // operation. setState raises m_changingState to get through.
    const auto lock = [this](dataset::DataSet &) {
        if (Orden->Estado->AsInteger() > soPendiente && !m_changingState) {
            if (OnLocked)
                OnLocked(LockText(Orden->Estado->AsInteger()));
            Abort();
        }
    };
    ds->setEvent(DataSetEvent::BeforeEdit, lock);
    // Being pending is not enough to delete. An order set to soTramitada and then back to
    // soPendiente passes the lock, but its history rows still stop the deletion, and the message
    // points to soCancelada instead.
    ds->setEvent(DataSetEvent::BeforeDelete, [this, lock](dataset::DataSet &set) {
        lock(set);
        if (HasHistory())
            RaiseStop(QStringLiteral("No es posible porque hay cambios de estado. NOTA: Puede dejarla en estado ")
                + SupplyOrderStateText(soCancelada));
    });
    ds->setEvent(DataSetEvent::BeforePost, [this](dataset::DataSet &) {
        // The database gives a new order the company's next Id.
        if (!Orden->Id->IsNull() && Orden->Id->AsLargeInt() <= 0)
            Orden->Id->Clear();
    });
    // Setting Centro here runs the Centro rules too, so a new order also receives the warehouse of
    // the user's centre.
    Orden->OnNewRecord = [this](TfwDataComponent &) {
        if (!UserCentre.isEmpty())
            Orden->Centro->setAsString(UserCentre);
    };
}

// The rules work in pairs: OnValidate loads the lookup row or rejects the value, and OnChange then
// copies from what was loaded. A change to one half has to keep the other in step.
void TSupplyOrderCard::installFieldRules()
{
    TdcOrdenesAprovisionamiento &o = *Orden;
    o.CodProducto->OnValidate = [this](dataset::Field &field) {
        const QString code = field.AsString().trimmed();
        if (code.isEmpty())
            m_productos->Close();
        else
            m_productos->SelectByPKOrRaise(code);
    };
    o.CodProducto->OnChange = [this](dataset::Field &field) {
        const QString code = field.AsString().trimmed();
        if (code.isEmpty())
            return;
        // m_productos is shared with CreatePurchaseOrder, so the loaded row may be missing or
        // belong to another product. The comparison ignores case, so "ab1" accepts a loaded "AB1"
        // without a second lookup.
        if (!m_productos->Active() || m_productos->IsEmpty()
            || m_productos->Codigo->AsString().compare(code, Qt::CaseInsensitive) != 0)
            m_productos->SelectByPKOrRaise(code);
        TdcOrdenesAprovisionamiento &o = *Orden;
        TdcProductos &p = *m_productos;
        o.DescripcionProducto->setAsString(p.Nombre->AsString());
        // The four attributes are copied even when null, so none is left over from the product
        // chosen before.
        o.Atributo1->setValue(p.Atributo1->Value());
        o.Atributo2->setValue(p.Atributo2->Value());
        o.Atributo3->setValue(p.Atributo3->Value());
        o.Atributo4->setValue(p.Atributo4->Value());
        // This flag is stored on the order and later decides the default link kind, whether Plan
        // is allowed and whether a purchase order needs confirming.
        o.EsConjunto->setAsInteger(isKit(code) ? 1 : 0);
        const std::pair<dataset::Field *, dataset::Field *> copies[]
            = {{o.LibreClave1, p.LibreClave1}, {o.LibreClave2, p.LibreClave2}, {o.LibreTexto1, p.LibreTexto1},
                {o.LibreFecha1, p.LibreFecha1}, {o.LibreEntero1, p.LibreEntero1}, {o.LibreNumerico1, p.LibreNumerico1}};
        // Unlike the attributes, these fields are copied only where the product has a value; a
        // null in the product leaves the order's own value in place.
        for (const auto &[to, from] : copies)
            if (!from->IsNull())
                to->setValue(from->Value());
    };
    // Two checks in turn: the warehouse has to be found, then m_almacenActivo gets to judge it. A
    // blank code skips both.
    o.Almacen->OnValidate = [this](dataset::Field &field) {
        const QString code = field.AsString().trimmed();
        if (code.isEmpty())
            return;
        m_almacenes->SelectByPKOrRaise(code);
        m_almacenActivo->Check(code);
    };
    o.Centro->OnValidate = [this](dataset::Field &field) {
        const QString code = field.AsString().trimmed();
        if (code.isEmpty())
            return;
        m_centro->Centro = code;
        if (!m_centro->Execute(false))
            throw EfwDCRecordNotFound::forKey({code}, QStringLiteral("Centros"));
        // Kept for the OnChange below, which runs after validation and has no other source for the
        // centre's warehouse.
        m_centreWarehouse = m_centro->Almacen;
    };
    o.Centro->OnChange = [this](dataset::Field &field) {
        if (field.AsString().trimmed().isEmpty())
            return;
        // A centre without a warehouse empties the order's, so the warehouse of the previous
        // centre does not stay behind.
        if (m_centreWarehouse.isEmpty())
            Orden->Almacen->Clear();
        else
            Orden->Almacen->setAsString(m_centreWarehouse);
    };
    // This lookup's result is not tested, unlike those for product and warehouse: a customer
    // number that finds nothing is not refused here, and OnChange then leaves the name blank.
    o.Cliente->OnValidate = [this](dataset::Field &field) {
        if (field.IsNull())
            m_clientes->Close();
        else
            m_clientes->SelectByPK(field.AsInteger());
    };
    o.Cliente->OnChange = [this](dataset::Field &field) {
        // The name is taken only when the loaded row is the very customer entered; a row left from
        // an earlier number gives an empty name.
        const bool found = !field.IsNull() && m_clientes->Active() && !m_clientes->IsEmpty()
            && m_clientes->Codigo->AsInteger() == field.AsInteger();
        Orden->ClienteNombre->setAsString(found ? m_clientes->Nombre->AsString() : QString());
    };
}

// A product is a kit when at least one row has its code as Conjunto. The answer comes from the
// table, not from a flag on the product.
bool TSupplyOrderCard::isKit(const QString &code)
{
    return m_conjuntos->SelectWhere(QStringLiteral("Conjunto"), 1, QString(), code, QStringLiteral("="));
}

// LeaveCheck has to run before Append, because it reads and may change the order being left. A
// closed dataset is opened on Id 0 first, since Append needs an active one.
void TSupplyOrderCard::New()
{
    LeaveCheck();
    if (!Orden->Active())
        Orden->SelectWhere(QStringLiteral("Id"), 0, QString(), 0, QStringLiteral("="));
    Orden->Append();
}

// Does not run LeaveCheck, as New does; a caller that leaves a loaded order has to call it
// beforehand.
bool TSupplyOrderCard::Select(qint64 id)
{
    return Orden->SelectByPK(id);
}

bool TSupplyOrderCard::HasHistory()
{
    // An order that has not been stored has no Id yet, and so no history to look for.
    if (Orden->Id->IsNull())
        return false;
    return Historial->SelectWhere(QStringLiteral("Id"), 1, QString(), Orden->Id->AsLargeInt(), QStringLiteral("="));
}

void TSupplyOrderCard::postPending()
{
    if (supplyOrderEditing(*Orden))
        Orden->Post();
}

// HasLinks is tested last because it cancels an open empty row; orders that are not pending or
// have no product return without touching the links. Any answer but 0 sets the order to
// soTramitada.
void TSupplyOrderCard::LeaveCheck()
{
    if (!Orden->Active() || Orden->IsEmpty())
        return;
    if (Orden->Estado->AsInteger() != soPendiente || Orden->CodProducto->AsString().isEmpty() || !Links->HasLinks())
        return;
    TfwRuleNotes notes;
    notes
        .Confirm(QStringLiteral("Hay Documentos Vinculados con esta Orden. ¿Desea cambiar a estado \"")
            + SupplyOrderStateText(soTramitada) + QStringLiteral("\"?"))
        .Shown(TfwRuleLook::Caution);
    if (AskNote(Ask, notes.Notes().first()) != 0)
        setState(soTramitada);
}

void TSupplyOrderCard::ChangeState()
{
    if (!m_rights.AccesoAreasRestingidas)
        RaiseStop(QStringLiteral("No tiene permiso para realizar esta acción"));
    // Posting first means the state read next is the stored one, and that unsaved field changes
    // are kept even if the question is cancelled.
    postPending();
    const int current = Orden->Estado->AsInteger();
    TfwRuleNotes notes;
    notes
        .Ask(QStringLiteral("Pasar la Orden de Aprovisionamiento ha estado:"),
            {SupplyOrderStateText(soPendiente), SupplyOrderStateText(soTramitada), SupplyOrderStateText(soCancelada)})
        .Default(current == soPendiente ? soTramitada : current)
        .Cancelled(-1);
    // The answer's position in the list is used directly as the new state, so the options must
    // stay in the order of the state values. A pending order is offered soTramitada as the
    // default; any other order is offered its current state, which changes nothing.
    const int chosen = AskNote(Ask, notes.Notes().first());
    // Cancelling changes nothing.
    if (chosen < soPendiente || chosen > soCancelada || chosen == current)
        return;
    setState(chosen);
}

// The order and its history row are written inside one transaction, committed only after both. The
// flag is restored on every way out, exceptions included, so the lock cannot stay open.
void TSupplyOrderCard::setState(int estado)
{
    const QScopedValueRollback<bool> changing(m_changingState, true);
    TfwTransaction transaction(*m_connection);
    // An order already in edit or insert is not opened again; its pending field changes are posted
    // together with the new state.
    if (Orden->State() == DataSetState::Browse)
        Orden->Edit();
    Orden->Estado->setAsInteger(estado);
    Orden->Post();
    // Comes after Post because a new order gets its Id there, and the history row is keyed by it.
    writeHistory();
    transaction.Commit();
}

// Each field gives its label, "=", its displayed text and "; ", and the links close the line. An
// order without links ends in "Documentos Vinculados=" with nothing after it.
QString TSupplyOrderCard::HistoryComment()
{
    QString text;
    for (dataset::Field *f : std::initializer_list<dataset::Field *> {
             Orden->CodProducto, Orden->FechaEntrega, Orden->Cantidad, Orden->Centro})
        text += f->DisplayLabel() + u'=' + f->DisplayText() + QStringLiteral("; ");
    return text + QStringLiteral("Documentos Vinculados=") + Links->LinksText();
}

void TSupplyOrderCard::writeHistory()
{
    const qint64 id = Orden->Id->AsLargeInt();
    const QString comment = HistoryComment();
    // Two changes of one order within a millisecond would share the key: the
    // later one is stamped just after the earlier.
    Historial->SelectWhere(QStringLiteral("Id"), 0, QStringLiteral("Fecha"), id, QStringLiteral("="));
    QDateTime last;
    if (!Historial->IsEmpty()) {
        Historial->Last();
        last = Historial->Fecha->AsDateTime();
    }
    Historial->Append();
    Historial->Id->setAsLargeInt(id);
    // With the last change at 10:00:00.500 and the new row stamped the same, it becomes
    // 10:00:00.501. A clock set back is handled alike, so the stamps keep rising.
    if (last.isValid() && Historial->Fecha->AsDateTime() <= last)
        Historial->Fecha->setAsDateTime(last.addMSecs(1));
    Historial->Estado->setAsInteger(Orden->Estado->AsInteger());
    Historial->Comentario->setAsString(comment);
    Historial->Post();
}

void TSupplyOrderCard::Plan(const std::function<TSupplyPlanResult(const TSupplyPlanRequest &)> &openCard)
{
    // The post gives a new order the Id quoted in the request's comment, and makes the stored
    // state the one tested. An order that is not pending returns without a message.
    postPending();
    if (Orden->Estado->AsInteger() != soPendiente)
        return;
    if (Orden->EsConjunto->AsInteger() != 1)
        RaiseStop(QStringLiteral("El producto de esta orden no es de un Conjunto"));
    const TSupplyPlanRequest request {.CodConjunto = Orden->CodProducto->AsString(),
        .Centro = Orden->Centro->AsString(),
        .AlmacenProduccion = Orden->Almacen->AsString(),
        .Cantidad = Orden->Cantidad->AsCurrency(),
        .Fecha = Orden->FechaEntrega->AsDateTime(),
        .Comentario = QStringLiteral("Orden Aprovisionamiento: ") + Orden->Id->AsString()};
    const TSupplyPlanResult result = openCard(request);
    // No number means that no production order came back. One for another kit is not offered
    // either, since it would not fulfil this order; case is ignored in the comparison.
    if (result.Numero.isEmpty() || result.CodConjunto.compare(request.CodConjunto, Qt::CaseInsensitive) != 0)
        return;
    if (AskYes(Ask, QStringLiteral("¿Asignar OP: ") + result.Numero + QStringLiteral(" a esta Orden?")))
        Links->AddLink(result.Numero, slOP);
}

void TSupplyOrderCard::CreatePurchaseOrder(const std::function<void(const QString &numero)> &openOrder)
{
    postPending();
    if (Orden->Estado->AsInteger() != soPendiente)
        return;
    if (Orden->EsConjunto->AsInteger() == 1
        && !AskYes(Ask, QStringLiteral("El producto de esta Orden es un Conjunto ¿Seguro que quiere crear un Pedido?")))
        return;
    const QString code = Orden->CodProducto->AsString();
    // The product is loaded again because its row is otherwise filled only when the code is typed;
    // an order opened from the database has not loaded it.
    m_productos->SelectByPKOrRaise(code);
    const int supplier = m_productos->PreveedorHabitual->AsInteger();
    if (supplier == 0)
        RaiseStop(QStringLiteral("Debe definir un Proveedor Habitual en la Ficha del Producto ") + code);
    purchases::TOrderLineArgs args;
    args.Supplier = supplier;
    args.Serie = 1;
    args.Fecha = QDate::currentDate();
    args.FechaEntrega = Orden->FechaEntrega->AsDateTime().date();
    args.Centro = Orden->Centro->AsString();
    args.Almacen = Orden->Almacen->AsString();
    args.Producto = code;
    args.Quantity = Orden->Cantidad->AsCurrency();
    args.Comentario = QStringLiteral("Orden Aprovisionamiento: ") + Orden->Id->AsString();
    QString numero;
    {
        // The block commits the purchase order and releases the appender before the link is made,
        // so that the delivery date lookup in AddLink has a stored order to find.
        TfwTransaction transaction(*m_connection);
        purchases::TkvPV295 appender(nullptr, m_connection, m_context);
        appender.AddOrderLine(args);
        numero = appender.NewOrderNumber;
        transaction.Commit();
    }
    if (numero.isEmpty())
        return;
    // When the earlier-delivery question is refused, the abort leaves from here and openOrder is
    // not called.
    Links->AddLink(numero, slPedido);
    if (openOrder)
        openOrder(numero);
}

} // namespace talvo
