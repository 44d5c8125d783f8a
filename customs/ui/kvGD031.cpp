/*
 * Builds the container card with its menus, the movements grid docked in it, the modal stock list
 * and the container search. The card owns one connection and one controller, and hands the
 * controller's container component to its child windows as master, so they share its current
 * record; a movements or stock window without such a master creates its own component and
 * connection. Commands save the card first where they depend on stored data, then act through the
 * controller or a child window. DataChanged afterwards sets the enabled commands, refreshes the
 * stock and lets the grid follow the container, which it recognises by the number it last loaded.
 */
#include "customs/ui/kvGD031.h"

#include <QMenu>

#include "customs/GDAContainer.h"
#include "customs/dmGDA.h"
#include "customs/qmGDA.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::customs {

namespace {

// Gives null for a missing master as well as for one of another type; the windows below take null
// as the sign to create a container component of their own.
TdcGDAContenedores *containerOf(QObject *master)
{
    return qobject_cast<TdcGDAContenedores *>(master);
}

// Returns 0 for a null, closed or empty component, so callers can treat 0 as "no container"
// without checking the data set themselves.
int currentNumber(const TdcGDAContenedores *containers)
{
    if (!containers || !containers->Active() || containers->IsEmpty())
        return 0;
    return containers->Numero->AsInteger();
}

} // namespace

// ---- the card

TkvGD031::TkvGD031(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

// The controller has to exist before the data sets are registered and before buildMenus, because
// the menu commands capture its container component.
void TkvGD031::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Contenedor"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_controller = new TpcGDAContenedor(this, *connection, SessionContext());
    // The controller reaches the window only through these callbacks, for its questions, its
    // message bar and the saving of pending changes.
    m_controller->Ask = WindowAsk();
    m_controller->ShowMessageBar = [this](const QString &text) { ShowMessageBar(text); };
    m_controller->SaveChanges = [this] { SaveChanges(); };
    TdcGDAContenedores *c = m_controller->Contenedores();
    DataSets()->Add(c->DataSet());
    DataSets()->Add(m_controller->Stock()->Query());
    SetMainDataSet(c->DataSet());
    SetCaptionFields(QStringLiteral("Numero;Matricula;Cliente;ClienteNombre"));
    SetDockMaster(c);
    if (actFind)
        actFind->setEnabled(true);
    // Clearing EditModule and setting the click handler makes the button in the number field start
    // the search.
    if (TfwFieldAnnex *annex = FieldAnnexOf(c->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    buildMenus();
}

// Registers the action under "menu title/caption", the key that Command() looks up. Only the
// direct menu counts: "Entrada" in the submenu "Nueva" of "Movimientos" becomes "Nueva/Entrada".
// Two commands with the same menu title and caption would share a key, and the later one would
// replace the earlier in the map.
QAction *TkvGD031::command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    // An accelerator mark in the menu title is removed, so the keys stay plain text.
    m_commands.insert(QString(menu->title()).remove(QLatin1Char('&')).trimmed() + QLatin1Char('/') + caption, action);
    return action;
}

// Does nothing when the module class is not registered. An invalid key leaves the link without a
// key value, and the window still opens.
void TkvGD031::openOn(const QString &className, const QVariant &key)
{
    if (!IsModuleClassRegistered(className))
        return;
    TfwModuleForm *w = CreateModule(className);
    // The key has to be in the link before ShowModule.
    if (key.isValid())
        w->Link()->KeyValue = key;
    w->ShowModule();
}

void TkvGD031::buildMenus()
{
    TdcGDAContenedores *c = m_controller->Contenedores();
    // Evaluated at each click, so it follows the container shown at that moment. Customer code 0
    // becomes an invalid QVariant, which openOn reads as "no key".
    const auto customer = [c] {
        const int code = c->Active() && !c->IsEmpty() ? c->Cliente->AsInteger() : 0;
        return code != 0 ? QVariant(code) : QVariant();
    };
    QMenu *customers = AddMenu(QStringLiteral("Cliente"), QStringLiteral("MenuCliente"));
    command(customers, QStringLiteral("Ficha"), QString(),
        [this, customer] { openOn(QStringLiteral("TkvVE002"), customer()); });
    AddMenuSeparator(customers);
    QMenu *crm = customers->addMenu(QStringLiteral("CRM"));
    // Saves first, so that the customer is read after pending input has been stored. Without a
    // customer nothing opens, whereas "Ficha" opens its window without a key.
    command(crm, QStringLiteral("Actividades Cliente..."), QString(), [this, customer] {
        SaveChanges();
        if (customer().isValid())
            openOn(QStringLiteral("TkvCRM002"), customer());
    });
    crm->addSeparator();
    // This window gets the container component itself as master instead of a key value.
    command(crm, QStringLiteral("Actividades Contenedor..."), QString(), [this, c] {
        SaveChanges();
        if (!IsModuleClassRegistered(QStringLiteral("TkvCRM015")))
            return;
        CreateModule(QStringLiteral("TkvCRM015"), c)->ShowModule();
    });

    QMenu *inspection = AddMenu(QStringLiteral("Inspección"), QStringLiteral("MenuInspeccion"));
    // The docked page is called by method name through the meta-object system. The name is
    // resolved at run time, so renaming the method still compiles but leaves this command without
    // effect. On the same thread the call is direct, so RefreshData runs after the invoicing has
    // ended.
    command(inspection, QStringLiteral("Facturar"), QString(), [this] {
        if (TfwModuleForm *w = dockModule(QStringLiteral("TkvGD031I")))
            QMetaObject::invokeMethod(w, "InvoiceInspections");
        RefreshData();
    });
    QMenu *billing = AddMenu(QStringLiteral("Facturación"), QStringLiteral("MenuFacturacion"));
    // Works like "Facturar" above, on the billing page; without that page docked only the refresh
    // remains.
    command(billing, QStringLiteral("Crear Albarán"), QString(), [this] {
        if (TfwModuleForm *w = dockModule(QStringLiteral("TkvGD031F")))
            QMetaObject::invokeMethod(w, "CreateDeliveryNote");
        RefreshData();
    });

    QMenu *container = AddMenu(QStringLiteral("Contenedor"), QStringLiteral("MenuContenedor"));
    command(container, QStringLiteral("Nuevo"), QStringLiteral("F6"), [this] { NewContainer(); });
    AddMenuSeparator(container);
    command(container, QStringLiteral("Documentos Adjuntos"), QStringLiteral("Alt+F6"), [this] {
        SaveChanges();
        // Each container has a folder named by its number: container 120 uses "GDA
        // Contenedores\120".
        OpenLinkedFilesFolder(
            QStringLiteral("GDA Contenedores\\") + QString::number(m_controller->Numero()), m_controller->Ask);
    });
    AddMenuSeparator(container);
    // DataChanged follows at once, because the deposit's new state decides which commands are
    // enabled.
    command(container, QStringLiteral("Finalizar Deposito"), QString(), [this] {
        m_controller->FinishDeposit();
        DataChanged();
    });
    command(container, QStringLiteral("Retroceder"), QString(), [this] {
        m_controller->ReopenDeposit();
        DataChanged();
    });
    AddMenuSeparator(container);
    command(container, QStringLiteral("Stock por Producto"), QString(), [this, c] {
        SaveChanges();
        ShowModuleModalOwned(CreateModule(QStringLiteral("TkvGD031S"), c));
    });

    QMenu *movements = AddMenu(QStringLiteral("Movimientos"), QStringLiteral("MenuMovimientos"));
    QMenu *fresh = movements->addMenu(QStringLiteral("Nueva"));
    // The entries of this submenu differ only in the window class; NewMovement does the saving,
    // checking and refreshing for them.
    command(fresh, QStringLiteral("Entrada"), QString(), [this] { NewMovement(QStringLiteral("TkvGD031ME")); });
    command(fresh, QStringLiteral("Salida"), QString(), [this] { NewMovement(QStringLiteral("TkvGD031MS")); });
    fresh->addSeparator();
    command(fresh, QStringLiteral("Salida RPA"), QString(), [this] { NewMovement(QStringLiteral("TkvGD031MSR")); });
    command(fresh, QStringLiteral("Entrada RPA"), QString(), [this] { NewMovement(QStringLiteral("TkvGD031MER")); });
    fresh->addSeparator();
    command(fresh, QStringLiteral("Traspaso"), QString(), [this] { NewMovement(QStringLiteral("TkvGD031MT")); });
    movements->addSeparator();
    // Same effect as choosing the current row in the docked grid.
    command(movements, QStringLiteral("Consultar"), QString(), [this] {
        if (TkvGD031M *grid = Movements())
            grid->SelectRow();
    });
}

// Compares class names without regard to case and returns null when no such page is docked, which
// callers must expect since the layout decides the pages.
TfwModuleForm *TkvGD031::dockModule(const QString &className) const
{
    for (TfwModuleForm *form : DockModules())
        if (form->ClassName().compare(className, Qt::CaseInsensitive) == 0)
            return form;
    return nullptr;
}

TkvGD031M *TkvGD031::Movements() const
{
    for (TfwModuleForm *form : DockModules())
        if (auto *grid = qobject_cast<TkvGD031M *>(form))
            return grid;
    return nullptr;
}

// The controller is null until mfOnCreate has built it; a call before that ends after the base
// class's part.
void TkvGD031::DataChanged()
{
    TfwMFData::DataChanged();
    if (!m_controller)
        return;
    const TGDAContainerCommands c = m_controller->Commands();
    // The paths must match the keys made by command() exactly, accents included. An unknown path
    // is skipped silently, so after changing a caption its path here needs the same change.
    const auto enable = [this](const char *path, bool on) {
        if (QAction *a = Command(QString::fromUtf8(path)))
            a->setEnabled(on);
    };
    enable("Inspección/Facturar", c.inspeccionFacturar);
    enable("Facturación/Crear Albarán", c.crearAlbaran);
    enable("Contenedor/Finalizar Deposito", c.finalizar);
    enable("Contenedor/Retroceder", c.retroceder);
    enable("Nueva/Entrada", c.nuevaEntrada);
    // One flag governs all four, "Entrada RPA" included; only the plain entry has its own.
    for (const char *path : {"Nueva/Salida", "Nueva/Salida RPA", "Nueva/Entrada RPA", "Nueva/Traspaso"})
        enable(path, c.nuevaSalida);
    m_controller->RefreshStock();
    // The grid reloads only if the container number differs from the one it last loaded.
    if (TkvGD031M *grid = Movements())
        grid->FollowContainer();
}

void TkvGD031::NewContainer()
{
    SaveChanges();
    AppendMainRecord();
}

// The order matters: pending input is saved, then the controller checks the container, and only
// then does a window open. With the grid docked, OpenMovement also reselects the rows and notifies
// the controller; the other branch has to make the AfterMovementWindow call itself.
void TkvGD031::NewMovement(const QString &className)
{
    SaveChanges();
    m_controller->CheckBeforeNewMovement();
    if (TkvGD031M *grid = Movements())
        grid->OpenMovement(className, 0);
    else if (IsModuleClassRegistered(className)) {
        TfwModuleForm *w = CreateModule(className, m_controller->Contenedores());
        ShowModuleModalOwned(w, [w] { w->Link()->SetMode(QStringLiteral("NUEVO")); }, {});
        m_controller->AfterMovementWindow();
    }
    DataChanged();
}

// Opens the search in LOOKUP mode and moves the card to the chosen container. Cancelling leaves
// `chosen` invalid and the card where it was.
void TkvGD031::Find()
{
    SaveChanges();
    if (!IsModuleClassRegistered(QStringLiteral("TkvGD030")))
        return;
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvGD030"));
    QVariant chosen;
    ShowModuleModalOwned(
        find,
        [&] {
            find->Link()->SetMode(QStringLiteral("LOOKUP"));
            find->Link()->CallerClass = ClassName();
        },
        [&](int modalResult) {
            // The result is copied into a local here, so nothing reads the search window once the
            // call has returned.
            if (modalResult == mrOk)
                chosen = find->Link()->ResultValue;
        });
    // The container number is the first value of the key.
    if (chosen.isValid())
        m_controller->SelectContainer(KeyValues(chosen).value(0));
}

void TkvGD031::LoadData()
{
    TfwMFData::LoadData();
    // A key handed over by the caller wins over the remembered one.
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    m_controller->SelectContainer(KeyValues(key).value(0));
    // The rest of the card expects an open container component, so if the selection left it
    // closed, a select on number 0 is made instead.
    if (!m_controller->Contenedores()->Active())
        m_controller->Contenedores()->SelectByPK(0);
}

// The stock comes from a query of its own, so refreshing the container does not bring it up to
// date.
void TkvGD031::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_controller->Contenedores()->Refresh();
    m_controller->RefreshStock();
}

void TkvGD031::NavigateRecord(int direction)
{
    // Beeps when there is no record to move to in that direction; the stock is refreshed either
    // way.
    if (!m_controller->Contenedores()->Navigate(direction))
        WarningBeep();
    m_controller->RefreshStock();
}

// The movements page is part of every default layout, while the other pages appear only if their
// module class is registered.
QString TkvGD031::BuildDefaultLayout() const
{
    QList<TfwLayoutPage> pages {
        {.Name = QStringLiteral("PageMovimientos"),
            .Caption = QStringLiteral("Movimientos"),
            .Module = QStringLiteral("TkvGD031M")},
    };
    // The inspections, irregularities and billing lines join as they exist.
    const struct {
        const char *name, *caption, *module;
    } more[] = {{"PageInspecciones", "Inspecciones", "TkvGD031I"},
        {"PageIrregularidades", "Irregularidades", "TkvGD031N"}, {"PageFacturacion", "Facturación", "TkvGD031F"}};
    // Captions are converted from UTF-8 because "Facturación" carries an accent; the names and
    // classes are plain ASCII.
    for (const auto &m : more)
        if (IsModuleClassRegistered(QString::fromLatin1(m.module)))
            pages.append({.Name = QString::fromLatin1(m.name),
                .Caption = QString::fromUtf8(m.caption),
                .Module = QString::fromLatin1(m.module)});
    // The columns whose labels fit the standard layout's label column; the
    // rest stay for the user's own design.
    m_controller->Contenedores()->ReadColumnSizes();
    QStringList fields;
    for (const char *name :
        {"Numero", "Matricula", "Origen", "DVD", "NumeroReserva", "Cliente", "ClienteNombre", "Estado", "Situacion",
            "EstadoDocumentacion", "PartidaArencelaria", "Producto", "ProductoNombre", "Bultos", "Envase", "Unidades",
            "Cantidad", "CantidadBruta", "Valor", "Zona", "Tarifa", "ProcedenciaNombre", "Comentario"})
        fields << QString::fromLatin1(name);
    return AddStandardLayoutPages(BuildStandardCardLayout(*m_controller->Contenedores()->DataSet(), fields), pages);
}

// ---- the movements

TkvGD031M::TkvGD031M(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Works in two ways: on the card's container component and connection when that is the master,
// otherwise on its own. The movements use the same connection as the container in both cases.
void TkvGD031M::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Movimientos"));
    m_containers = containerOf(Link()->Master.data());
    TfwConnection *connection = nullptr;
    if (m_containers) {
        SetSharedMaster(true);
        connection = m_containers->Connection();
    } else {
        connection = new TfwConnection(this);
        connection->Open();
        m_containers = TfwDataComponent::Create<TdcGDAContenedores>(
            this, QStringLiteral("GDAContenedores"), connection, SessionContext());
    }
    m_lines = TfwDataComponent::Create<TdcGDAMovimientos>(
        this, QStringLiteral("GDAMovimientos"), connection, SessionContext());
    // Read-only: every change is dropped silently.
    dataset::DataSet *ds = m_lines->DataSet();
    for (const dataset::DataSetEvent e : {dataset::DataSetEvent::BeforeInsert, dataset::DataSetEvent::BeforeEdit,
             dataset::DataSetEvent::BeforePost, dataset::DataSetEvent::BeforeDelete})
        ds->setEvent(e, [](dataset::DataSet &) { Abort(); });
    DataSets()->Add(m_containers->DataSet());
    DataSets()->Add(ds);
    // The container is the main data set though the grid shows the movements, so that
    // MainDataChange reports moves to another container.
    SetMainDataSet(m_containers->DataSet());
    SetGridDataSet(ds);
    SetDefaultColumns(QStringLiteral(
        "Fecha;Tipo;OrigenDestino;ProductoNombre;Bultos;Unidades;Envase;Cantidad;Almacen;Zona;Facturado"));
    SetEditMode(1);
    SetGridMode(1);
}

// Loads the rows even if the number is unchanged; -1 asks for no particular line.
void TkvGD031M::LoadData()
{
    TfwModuleFormGrid::LoadData();
    Reselect(-1);
}

void TkvGD031M::MainDataChange(dataset::Field *)
{
    FollowContainer();
}

// Avoids a query for each change within the same container. With 120 loaded, an edit in container
// 120 does nothing, while a move to 121 reselects. The initial -1 differs from the 0 of "no
// container", so the first call loads too.
void TkvGD031M::FollowContainer()
{
    if (currentNumber(m_containers) != m_numero)
        Reselect(-1);
}

void TkvGD031M::Reselect(int linea)
{
    m_numero = currentNumber(m_containers);
    m_lines->SelectWhere(
        QStringLiteral("Numero"), 0, QStringLiteral("Linea"), currentNumber(m_containers), QStringLiteral("="));
    if (linea == 0)
        m_lines->Last();
    else if (linea > 0)
        m_lines->DataSet()->Locate(QStringLiteral("Linea"), linea, 0);
}

void TkvGD031M::OpenMovement(const QString &className, int linea)
{
    const int numero = currentNumber(m_containers);
    if (numero == 0 || !IsModuleClassRegistered(className))
        return;
    TfwModuleForm *w = CreateModule(className, m_containers);
    ShowModuleModalOwned(w,
        [w, numero, linea] {
            if (linea == 0)
                w->Link()->SetMode(QStringLiteral("NUEVO"));
            else
                w->Link()->KeyValue = QVariantList {numero, linea};
        },
        {});
    // After a new movement this lands on the last row, otherwise back on the line that was opened.
    Reselect(linea);
    // The container component's parent is the controller only when it belongs to a card; under any
    // other parent there is no controller to notify.
    if (auto *controller = qobject_cast<TpcGDAContenedor *>(m_containers->parent()))
        controller->AfterMovementWindow();
}

void TkvGD031M::SelectRow()
{
    // Leaves early on an empty grid or a row without number, before the fields below are read.
    if (!m_lines->Active() || m_lines->IsEmpty() || m_lines->Numero->IsNull())
        return;
    // A transfer's entry opens its transfer on the initial exit.
    if (m_lines->Tipo->AsInteger() == kGDAEntrada && m_lines->OrigenDestino->AsInteger() == kGDATraspaso
        && !m_lines->TraspasoVinculado->IsNull())
        m_lines->DataSet()->Locate(QStringLiteral("Linea"), m_lines->TraspasoVinculado->AsInteger(), 0);
    OpenMovement(GDAMovementWindowClass(m_lines->Tipo->AsInteger(), m_lines->OrigenDestino->AsInteger()),
        m_lines->Linea->AsInteger());
}

// ---- the stock per product

TkvGD031S::TkvGD031S(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Takes over the caller's container like the movements grid. The stock query is not tied to the
// grid here, as it is opened only in LoadData.
void TkvGD031S::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Stock por Producto"));
    m_containers = containerOf(Link()->Master.data());
    TfwConnection *connection = m_containers ? m_containers->Connection() : nullptr;
    if (!m_containers) {
        connection = new TfwConnection(this);
        connection->Open();
        m_containers = TfwDataComponent::Create<TdcGDAContenedores>(
            this, QStringLiteral("GDAContenedores"), connection, SessionContext());
    } else {
        SetSharedMaster(true);
    }
    m_stock = new TqpStockContenedorPorProducto(this, connection, SessionContext());
    DataSets()->Add(m_containers->DataSet());
    SetMainDataSet(m_containers->DataSet());
    SetCaptionFields(QStringLiteral("Numero;Matricula;ClienteNombre"));
    SetEditMode(1);
    SetGridMode(1);
    AddOkMenu();
}

void TkvGD031S::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A key is used only for the window's own container component; selecting on a shared one would
    // move the caller's record.
    if (HasLinkKey() && !containerOf(Link()->Master.data()))
        m_containers->SelectByPK(KeyValues(Link()->KeyValue).value(0));
    m_stock->Open(currentNumber(m_containers));
    SetGridDataSet(m_stock->Query());
}

// Closes with OK only when there is a row to pick; the caller can then read it through Stock().
void TkvGD031S::SelectRow()
{
    if (m_stock->Query()->Active() && !m_stock->Query()->IsEmpty())
        CloseWithResult(mrOk);
}

// ---- the search

namespace {

// These names tie the design together: sources, columns, filters, order and the join in BuildQuery
// must all use the same ones.
const QString kContainers = QStringLiteral("GDAContenedores");
const QString kCustomers = QStringLiteral("Clientes");

} // namespace

TkvGD030::TkvGD030(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvGD030::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Buscar Contenedores"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_containers = TfwDataComponent::Create<TdcGDAContenedores>(this, kContainers, connection, SessionContext());
    m_customers = TfwDataComponent::Create<TdcClientes>(this, kCustomers, connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_containers, kContainers);
    design->Sources().Add(m_customers, kCustomers);
    design->SetConnection(connection);
    // The defaults go in only if the design has no columns yet, so an existing design keeps its
    // own columns, filters and order.
    if (design->Cols().Count() == 0) {
        for (const char *f :
            {"Numero", "Matricula", "Cliente", "ClienteNombre", "Estado", "Situacion", "ProductoNombre", "DVD"})
            design->Cols().Add(kContainers, QLatin1String(f));
        for (const char *f : {"Numero", "Matricula", "Cliente", "ClienteNombre", "Estado", "Situacion", "Producto"})
            design->Filters().Add(kContainers, QLatin1String(f));
        design->Filters().Add(kCustomers, QStringLiteral("NIF"));
        design->Order().Add(kContainers, QStringLiteral("Numero"));
    }
    RunMaker()->SetConnection(connection);
}

void TkvGD030::BuildQuery()
{
    // A container without customer is found too.
    RunDesign(m_containers, [](TfwQueryMaker &run) {
        // Links the container's Cliente to the customer's Codigo, which makes the customer's NIF
        // available as a filter.
        run.Joins().Add(kContainers, QStringLiteral("Cliente"), kCustomers, QStringLiteral("Codigo"), jtLeft);
    });
}

// Under Find's LOOKUP mode the caller expects the row as the link's result value; otherwise the
// named card opens.
void TkvGD030::RowChosen()
{
    PickRowOrOpenCard(*this, QStringLiteral("TkvGD031"));
}

} // namespace talvo::customs
