/*
 * Edits a supply order, with a grid of its linked documents and a grid of its state changes. The
 * windows work on a TSupplyOrderCard, which holds the datasets and rules: TkvPR590 creates one and
 * publishes it as dock master, and the grids take it from their link's master or build their own
 * and select the order of their key. Sharing the card keeps a grid on the same order as the window
 * that opened it. On the main card, LeaveCheck runs before the order is left.
 */
#include "manufacturing/ui/kvPR590.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "manufacturing/dmOrdenesAprovisionamiento.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/kvPR590.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/ui/kvPR550.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "reports/ui/fwModLRep.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

// The default layout docks the links window by this class name.
const QString kSupplyLinksWindow = QStringLiteral("TkvPR590L");

// The card of a window's master, or one of the window's own on its own
// connection (opened on the window's key).
TSupplyOrderCard *supplyCardFor(TfwModuleForm &window, bool &shared)
{
    // The cast gives null for a missing master and for one of another type, and both lead to a
    // card of the window's own. shared is only ever set to true here, so the caller must pass it
    // in as false.
    if (auto *given = qobject_cast<TSupplyOrderCard *>(window.Link()->Master.data())) {
        shared = true;
        return given;
    }
    // The connection has the window as parent and is opened before the card is built on it.
    auto *connection = new TfwConnection(&window);
    connection->Open();
    auto *card = new TSupplyOrderCard(&window, connection, SessionContext(), TProductionRights::OfSession());
    card->Ask = WindowAsk();
    return card;
}

} // namespace

// ---- TkvPR590

TkvPR590::TkvPR590(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

// The order counts: the card needs the open connection, and the data sets, dock master and menus
// all need the card.
void TkvPR590::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Orden Aprovisionamiento"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_card = new TSupplyOrderCard(this, m_connection, SessionContext(), TProductionRights::OfSession());
    m_card->Ask = WindowAsk();
    m_card->UserCentre = State().UserCentre();
    // A lock is announced in the message bar with a beep, so the user is not stopped by a dialog.
    m_card->OnLocked = [this](const QString &text) {
        ShowMessageBar(text);
        WarningBeep();
    };
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_card->Orden->Id))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    DataSets()->Add(m_card->Orden->DataSet());
    DataSets()->Add(m_card->Links->Vinculos->DataSet());
    SetMainDataSet(m_card->Orden->DataSet());
    SetCaptionFields(QStringLiteral("Id;CodProducto;DescripcionProducto"));
    // This is the object supplyCardFor finds as the master of a docked window.
    SetDockMaster(m_card);
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Id");
    buildMenus();
}

void TkvPR590::buildMenus()
{
    // The commands capture the dataset, not its values. Fields are read when a command runs, so it
    // acts on the order current at that moment.
    TdcOrdenesAprovisionamiento *o = m_card->Orden;
    // The step is copied into the action, as the std::function passed in is gone once the menu is
    // built.
    const auto command
        = [this](QMenu *menu, const QString &caption, const QString &shortcut, const std::function<void()> &step) {
              AddAction(caption, menu, 0, -1, QString(), shortcut, [step](QAction *) { step(); });
          };
    QMenu *product = AddMenu(QStringLiteral("Producto"), QStringLiteral("MenuAreaProducto"));
    command(product, QStringLiteral("Ficha"), QString(),
        [this, o] { openWindow(QStringLiteral("TkvPR002"), o->CodProducto->AsString()); });
    command(product, QStringLiteral("Histórico"), QString(), [this, o] {
        TfwModuleForm *w = nullptr;
        {
            // The inner block ends the hourglass before the window is shown; only creating and
            // filtering it counts as waiting.
            TfwHourglass hourglass;
            w = CreateModule(QStringLiteral("TkvPR002H"));
            if (auto *report = qobject_cast<reports::TfwModuleLinesReport *>(w))
                report->FieldFilters()->Add(
                    QStringLiteral("Movimientos"), QStringLiteral("Producto"), o->CodProducto->AsString());
            w->Link()->KeyValue = o->CodProducto->AsString();
        }
        w->ShowModule();
    });
    QMenu *stocks = AddMenu(QStringLiteral("Stocks"), QStringLiteral("MenuAreaStocks"));
    command(stocks, QStringLiteral("por Almacén"), QString(),
        [this, o] { openWindow(QStringLiteral("TkvPR032"), QVariantList {o->CodProducto->AsString()}, true); });
    command(stocks, QStringLiteral("Detalle por Día"), QString(),
        [this, o] { openWindow(QStringLiteral("TkvPR580D"), o->CodProducto->AsString()); });
    QMenu *production = AddMenu(QStringLiteral("Producción"), QStringLiteral("MenuAreaProduccion"));
    // The key is a date, which TkvPR585::LoadData turns into the selected day.
    command(production, QStringLiteral("Ver Calendario"), QString(),
        [this, o] { openWindow(QStringLiteral("TkvPR585"), o->FechaEntrega->AsDateTime()); });
    AddMenuSeparator(production);
    // The card decides what to plan and calls back with a request; openPlanCard shows the window
    // and returns the number and kit of the order made.
    command(production, QStringLiteral("Planificar"), QString(),
        [this] { m_card->Plan([this](const TSupplyPlanRequest &r) { return openPlanCard(r); }); });
    QMenu *purchases = AddMenu(QStringLiteral("Compras"), QStringLiteral("MenuAreaCompras"));
    command(purchases, QStringLiteral("Ver Pedidos Pendientes"), QString(), [this, o] {
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvPV201L"));
        // The presets narrow the list to this product and centre, and to documents up to the state
        // Impreso.
        if (auto *find = qobject_cast<TfwModuleFind *>(w)) {
            find->GetPresetFilters()->Add(
                QStringLiteral("DocumentosComprasLin"), QStringLiteral("Producto"), o->CodProducto->AsString());
            find->GetPresetFilters()->Add(
                QStringLiteral("DocumentosComprasCab"), QStringLiteral("Centro"), o->Centro->AsString());
            find->GetPresetFilters()->Add(
                QStringLiteral("DocumentosComprasCab"), QStringLiteral("Estado"), QStringLiteral("<=Impreso"));
        }
        w->ShowModule();
    });
    command(purchases, QStringLiteral("Crear Pedido"), QString(), [this] {
        // The window opens only when the card calls back with the number of the purchase order.
        m_card->CreatePurchaseOrder([this](const QString &numero) {
            openWindow(QStringLiteral("TkvPV202"), QVariantList {2, numero});
        });
    });
    QMenu *order = AddMenu(QStringLiteral("Orden"), QStringLiteral("MenuAreaOrden"));
    command(order, QStringLiteral("Nueva"), QStringLiteral("F6"), [this] { m_card->New(); });
    AddMenuSeparator(order);
    command(order, QStringLiteral("Cambiar Estado"), QString(), [this] { m_card->ChangeState(); });
    AddMenuSeparator(order);
    command(order, QStringLiteral("Histórico Cambios de Estado"), QString(), [this] {
        // Passing the card as master makes the history window share it, so no key has to be set.
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR590H"), m_card);
        ShowModuleModalOwned(w);
    });
}

// The key must be on the link before the window is shown, because loading reads it from there. The
// modal form returns after the window is closed, the other at once.
void TkvPR590::openWindow(const QString &className, const QVariant &key, bool modal)
{
    TfwModuleForm *w = CreateModule(className);
    w->Link()->KeyValue = key;
    if (modal)
        ShowModuleModalOwned(w);
    else
        w->ShowModule();
}

// Shows a new production order filled from the request and reports back what the user left in it.
// An empty result means that no card could be created or that it held no order on closing.
TSupplyPlanResult TkvPR590::openPlanCard(const TSupplyPlanRequest &request)
{
    TSupplyPlanResult result;
    auto *card = qobject_cast<TkvPR550 *>(CreateModule(QStringLiteral("TkvPR550")));
    if (!card)
        return result;
    card->Link()->SetMode(QStringLiteral("INSERT"));
    // Both callbacks hold references to locals of this method; that works because the modal call
    // does not return before the window has closed.
    ShowModuleModalOwned(
        card,
        [card, &request] {
            TdcOrdenesProduccionCab *cab = card->Controller()->Cab;
            cab->OpenAndAppend();
            cab->CodConjunto->setAsString(request.CodConjunto);
            cab->Centro->setAsString(request.Centro);
            cab->AlmacenProduccion->setAsString(request.AlmacenProduccion);
            cab->Cantidad->setAsCurrency(request.Cantidad);
            cab->Fecha->setAsDateTime(request.Fecha);
            cab->Comentario->setAsString(request.Comentario);
        },
        [card, &result](int) {
            // The card is read here, in the closing callback, while it still exists. The modal
            // result is not looked at: what decides is whether the dataset is open and has a row.
            TdcOrdenesProduccionCab *cab = card->Controller()->Cab;
            if (cab->Active() && !cab->IsEmpty()) {
                result.Numero = cab->Numero->AsString();
                result.CodConjunto = cab->CodConjunto->AsString();
            }
        });
    return result;
}

void TkvPR590::LoadData()
{
    TfwMFData::LoadData();
    // In mode "INSERT" the window starts on an appended row and any key is ignored.
    if (Link()->Mode() == QLatin1String("INSERT")) {
        m_card->Orden->OpenAndAppend();
        return;
    }
    // A key on the link wins over the remembered LastKey. With neither, the conversion gives 0.
    const QVariant key = FirstKeyValue(HasLinkKey() ? Link()->KeyValue : LastKey);
    // When the order cannot be selected, a query on Id 0 is run instead, in place of leaving the
    // dataset as it was.
    if (!m_card->Select(key.toLongLong()))
        m_card->Orden->SelectWhere(QStringLiteral("Id"), 0, QString(), 0, QStringLiteral("="));
}

void TkvPR590::Find()
{
    // No result is tested, so LeaveCheck can hold the user on the order only by throwing; the
    // steps below then do not run. The same holds in NavigateRecord and CanClose.
    m_card->LeaveCheck();
    TfwModuleForm *list = CreateModule(QStringLiteral("TkvPR591"));
    list->Link()->SetMode(QStringLiteral("LOOKUP"));
    // The list's result is read in the closing callback, and any ending other than mrOk keeps the
    // current order.
    ShowModuleModalOwned(list, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            m_card->Select(FirstKeyValue(list->Link()->ResultValue).toLongLong());
    });
    FocusActiveEditor(this);
}

void TkvPR590::NavigateRecord(int direction)
{
    m_card->LeaveCheck();
    // Navigate returning false means it did not move; the beep is the only sign of that.
    if (!m_card->Orden->Navigate(direction))
        WarningBeep();
}

bool TkvPR590::CanClose()
{
    // The base is asked first; if it refuses, the order's own check is not run.
    if (!TfwMFData::CanClose())
        return false;
    m_card->LeaveCheck();
    return true;
}

void TkvPR590::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_card->Orden->Refresh();
}

QString TkvPR590::BuildDefaultLayout() const
{
    TdcOrdenesAprovisionamiento *o = m_card->Orden;
    o->ReadColumnSizes();
    // The names given together share one line of the card: Id and Estado stand side by side,
    // FechaOrden stands alone. They must match the dataset's field names.
    const auto row = [](std::initializer_list<const char *> fields) {
        TfwCardLayoutRow items;
        for (const char *f : fields)
            items.append({.Field = QString::fromLatin1(f)});
        return items;
    };
    TfwCardLayoutDescription card;
    card.Groups = {
        {.Caption = QStringLiteral("Orden"),
            .Rows = {row({"Id", "Estado"}), row({"FechaOrden"}), row({"FechaEntrega"}), row({"Centro"}),
                row({"Almacen"}), row({"CodVendedor"})}},
        {.Caption = QStringLiteral("Producto"),
            .Rows = {row({"CodProducto"}), row({"DescripcionProducto"}), row({"Cantidad", "EsConjunto"}),
                row({"Cliente"}), row({"ClienteNombre"})}},
    };
    card.Rows = {row({"Motivo"}), row({"Comentario"})};
    // Applies to the last item of the last row, now Comentario. A row added after it would take
    // over the fill.
    card.Rows.last().last().Fill = true;
    return AddBottomDockPanels(BuildDescribedLayout(card),
        {{.Name = QStringLiteral("DockVinculos"), .Module = kSupplyLinksWindow, .Height = 200}});
}

// ---- TkvPR590L

TkvPR590L::TkvPR590L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPR590L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // Must come first, as everything below uses the card and m_shared tells whether it belongs to
    // another window.
    m_card = supplyCardFor(*this, m_shared);
    if (m_shared)
        SetSharedMaster(true);
    SetModuleCaption(QStringLiteral("Ordenes Aprovisionamiento Vinculos"));
    SetDefaultColumns(QStringLiteral("Documento;Tipo;CALFecha;CALFechaEntrega;CALEstado;"));
    DataSets()->Add(m_card->Orden->DataSet());
    DataSets()->Add(m_card->Links->Vinculos->DataSet());
    // The main dataset is the order while the grid shows its links, so record navigation moves
    // between orders and not between grid rows.
    SetMainDataSet(m_card->Orden->DataSet());
    SetGridDataSet(m_card->Links->Vinculos->DataSet());
    SetGridMode(0);
    if (TfwFieldAnnex *annex = FieldAnnexOf(m_card->Links->Vinculos->Documento)) {
        // The window to open depends on the link's type, which one fixed module name cannot
        // express; pickDocument chooses it instead.
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { pickDocument(); };
    }
}

void TkvPR590L::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared card already stands on its order and must not be moved from here. Either way the
    // links are then selected for the card's current order.
    if (!m_shared)
        m_card->Select(FirstKeyValue(Link()->KeyValue).toLongLong());
    m_card->Links->SelectLinks();
}

void TkvPR590L::NavigateRecord(int direction)
{
    if (!m_card->Orden->Navigate(direction))
        WarningBeep();
}

// Lets the user pick the document of a link from the list that fits its type, and writes the
// chosen number into the row.
void TkvPR590L::pickDocument()
{
    TdcOrdenesAprovisionamiento *o = m_card->Orden;
    TdcOrdenesAprovisionamientoVinculos *v = m_card->Links->Vinculos;
    // A row without a type on a pending order is taken as no link yet, so a new one is appended.
    // In any other state nothing is appended.
    if (v->Tipo->IsNull() && o->Estado->AsInteger() == soPendiente)
        v->Append();
    // Read after the append, so that a new row's type decides and not that of the row before.
    const bool production = v->Tipo->AsInteger() == slOP;
    TfwModuleForm *w = CreateModule(production ? QStringLiteral("TkvPR511") : QStringLiteral("TkvPV201L"));
    w->Link()->SetMode(QStringLiteral("LOOKUP"));
    // Both lists are limited to the order's product and centre. Production orders must also be
    // below Cerrada, purchase documents at most Impreso.
    if (auto *find = qobject_cast<TfwModuleFind *>(w)) {
        TfwFieldFilters *presets = find->GetPresetFilters();
        if (production) {
            const QString head = QStringLiteral("OrdenesProduccionCab");
            presets->Add(head, QStringLiteral("CodConjunto"), o->CodProducto->AsString());
            presets->Add(head, QStringLiteral("Centro"), o->Centro->AsString());
            presets->Add(head, QStringLiteral("Estado"), QStringLiteral("<Cerrada"));
        } else {
            presets->Add(
                QStringLiteral("DocumentosComprasLin"), QStringLiteral("Producto"), o->CodProducto->AsString());
            presets->Add(QStringLiteral("DocumentosComprasCab"), QStringLiteral("Centro"), o->Centro->AsString());
            presets->Add(QStringLiteral("DocumentosComprasCab"), QStringLiteral("Estado"), QStringLiteral("<=Impreso"));
        }
    }
    ShowModuleModalOwned(w, {}, [w, v](int modalResult) {
        if (modalResult != mrOk)
            return;
        // Edit is needed only from Browse; a row just appended is already open for writing.
        // Cancelling the list returns earlier and leaves the row as it was.
        if (v->State() == dataset::DataSetState::Browse)
            v->Edit();
        v->Documento->setAsString(FirstKeyValue(w->Link()->ResultValue).toString());
    });
}

void TkvPR590L::GridDblClick()
{
    TdcOrdenesAprovisionamientoVinculos *v = m_card->Links->Vinculos;
    // Without an open, filled row that names a document there is nothing to open.
    if (!v->Active() || v->IsEmpty() || v->Documento->AsString().isEmpty())
        return;
    const bool production = v->Tipo->AsInteger() == slOP;
    TfwModuleForm *w = CreateModule(production ? QStringLiteral("TkvPR550") : QStringLiteral("TkvPV202"));
    // The two windows take different keys: a production order is found by its number alone, a
    // purchase document by a list of two values ending in the number.
    w->Link()->KeyValue
        = production ? QVariant(v->Documento->AsString()) : QVariant(QVariantList {2, v->Documento->AsString()});
    w->ShowModule();
}

// ---- TkvPR590H

TkvPR590H::TkvPR590H(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPR590H::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // Opened from the card's menu this is the card itself, so the history follows the order shown
    // there; on its own the window builds a card and LoadData selects by key.
    m_card = supplyCardFor(*this, m_shared);
    SetModuleCaption(QStringLiteral("Ordenes de Aprovisionamiento: Histórico de Cambios de Estado"));
    SetDefaultColumns(QStringLiteral("Fecha;Estado;Usuario;Comentario;"));
    DataSets()->Add(m_card->Historial->DataSet());
    SetMainDataSet(m_card->Historial->DataSet());
    SetGridDataSet(m_card->Historial->DataSet());
    SetGridMode(1);
    SetEditMode(1);
}

void TkvPR590H::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared)
        m_card->Select(FirstKeyValue(Link()->KeyValue).toLongLong());
    // A closed or empty order dataset has no Id to read, so 0 is used and the history query still
    // runs.
    const qint64 id = m_card->Orden->Active() && !m_card->Orden->IsEmpty() ? m_card->Orden->Id->AsLargeInt() : 0;
    m_card->Historial->SelectWhere(QStringLiteral("Id"), 0, QStringLiteral("Fecha"), id, QStringLiteral("="));
}

} // namespace talvo
