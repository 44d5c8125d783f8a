/*
 * Runs the production order card: a host class sets up the connection, the controller and the link
 * to the docked windows, and the card adds menus, record loading and layout. The controller holds
 * the order's data and carries out launching, closing and costing. Menu commands call it, forward
 * a step to the docked windows through IpcProductionLines, or open another window through
 * openWindow. Whenever data changes, the commands are brought back in step with the order shown.
 * createController must run before anything that uses m_controller.
 */
#include "manufacturing/ui/kvPR550.h"

#include <QApplication>
#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/ui/ShopFloorCards.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProyectos.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/dmDocumentosVentas.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// The layout and AfterShowModule both use this name, so the window docked is also the one searched
// for later.
const QString kConsumptionWindow = QStringLiteral("TkvPR550C");
const QString kOutputWindow = QStringLiteral("TkvPR550E");

} // namespace

// The module itself is tried first, then its descendants at any depth, and the first match wins. A
// null module gives null, so the result of a dock search can be passed in unchecked.
IpcProductionLines *ProductionLinesOf(TfwModuleForm *module)
{
    if (!module)
        return nullptr;
    if (auto *lines = dynamic_cast<IpcProductionLines *>(module))
        return lines;
    for (QObject *child : module->findChildren<QObject *>())
        if (auto *lines = dynamic_cast<IpcProductionLines *>(child))
            return lines;
    return nullptr;
}

// Docked modules without the interface are skipped, so the list can be shorter than the set of
// docks, or empty. It is rebuilt on each call and holds plain pointers that it does not own.
QList<IpcProductionLines *> DockedProductionLines(const TfwMFData &card)
{
    QList<IpcProductionLines *> list;
    for (TfwModuleForm *module : card.DockModules())
        if (IpcProductionLines *lines = ProductionLinesOf(module))
            list << lines;
    return list;
}

TkvProductionOrderHost::TkvProductionOrderHost(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

void TkvProductionOrderHost::createController(const QString &captionFields)
{
    // The card works on a connection of its own, which is opened before the controller receives
    // it.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_controller = new TpcEdicionOrdenesProduccion(
        this, m_connection, TProductionOrderEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
    // These callbacks are set before any order is loaded, since loading starts later, from
    // LoadData.
    m_controller->Card = this;
    m_controller->Ask = WindowAsk();
    m_controller->AskText = WindowAskText();
    // The ask callback is fetched when a question comes up, not captured now.
    m_controller->Document()->Resolver = [](const TfwRuleNotes &notes) { return AskNotes(WindowAsk(), notes); };

    TdcOrdenesProduccionCab *header = m_controller->Cab;
    DataSets()->Add(header->DataSet());
    SetMainDataSet(header->DataSet());
    // These three go to the design data sets only; the header is the one data set added to the
    // card's own list here.
    DesignDataSets()->Add(m_controller->DocumentosVentasCab->DataSet());
    DesignDataSets()->Add(m_controller->Proyectos->DataSet());
    DesignDataSets()->Add(m_controller->Productos->DataSet());
    SetDockMaster(header);
    SetCaptionFields(captionFields);
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    if (actGoTo)
        actGoTo->setEnabled(true);
    // The number's button finds an order instead of opening its table.
    if (TfwFieldAnnex *annex = FieldAnnexOf(header->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
}

QAction *TkvProductionOrderHost::command(
    QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    // The wrapper drops the QAction argument, so commands can be written as functions without
    // parameters.
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    // The caption doubles as the key by which updateCommands finds the action. A caption reworded
    // here has to be reworded in ProductionOrderCommandStates too, or its state is no longer
    // applied.
    m_commands.insert(caption, action);
    return action;
}

// Pending edits are posted once, before the first step, so that the docked windows act on what the
// user has typed. Docked lines that are not consumption are passed over, and with none docked
// nothing further happens.
void TkvProductionOrderHost::forward(const std::function<void(IpcProductionConsumption &)> &step)
{
    UpdatePendingRecords();
    for (IpcProductionLines *lines : EmbeddedLines())
        if (IpcProductionConsumption *consumption = lines->AsConsumption())
            step(*consumption);
}

// An empty string stands for no order, either because the header is closed or because it has no
// record.
QString TkvProductionOrderHost::numero() const
{
    const TdcOrdenesProduccionCab *header = m_controller->Cab;
    return header->Active() && !header->IsEmpty() ? header->Numero->AsString() : QString();
}

void TkvProductionOrderHost::ReloadData()
{
    // The order is fetched again first, so the base class's reload works on the fresh record.
    m_controller->ReloadOrder();
    TfwMFData::ReloadData();
}

void TkvProductionOrderHost::GoToKey()
{
    // No value means there is no order to go to: the current one stays, and only the focus is put
    // back.
    if (const std::optional<QString> typed = AskRecordToGoTo(numero()))
        m_controller->LoadOrder(*typed);
    FocusActiveEditor(this);
}

void TkvProductionOrderHost::ShowMessageBar(const QString &text)
{
    // The explicit base class name keeps this from calling itself.
    TfwMFData::ShowMessageBar(text);
}

void TkvProductionOrderHost::ShowInformation(const QString &text)
{
    Tell(WindowAsk(), text, TfwRuleLook::Information);
}

bool TkvProductionOrderHost::IsActiveField(const dataset::Field *field) const
{
    return CardFieldHasFocus(*this, field);
}

void TkvProductionOrderHost::FocusField(dataset::Field *field)
{
    FocusCardField(*this, field);
}

void TkvProductionOrderHost::SavePendingEdits()
{
    SaveChanges();
}

QList<IpcProductionLines *> TkvProductionOrderHost::EmbeddedLines()
{
    return DockedProductionLines(*this);
}

// ---- the order card

TkvPR550::TkvPR550(QWidget *owner, bool embedded, QObject *master)
    : TkvProductionOrderHost(owner, embedded, master)
{
}

void TkvPR550::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Orden de Producción"));
    // This comes before buildMenus, which asks the controller for the entries of its first menu.
    createController(QStringLiteral("Numero;CodConjunto;DescripcionConjunto;Estado"));
    if (actFind) {
        actFind->setText(QStringLiteral("Buscar..."));
        actFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        actFind->setEnabled(true);
    }
    buildMenus();
}

void TkvPR550::buildMenus()
{
    TpcEdicionOrdenesProduccion *c = m_controller;

    QMenu *kit = AddMenu(QStringLiteral("Conjunto"), QStringLiteral("ConjuntoItem"));
    // The controller supplies these entries, with a caption of "-" standing for a separator. They
    // are not added to m_commands, so updateCommands does not touch them and they keep the enabled
    // state given here.
    for (const TProductionMenuItem &item : c->CodConjuntoMenu()) {
        if (item.Caption == QLatin1String("-")) {
            AddMenuSeparator(kit);
            continue;
        }
        // The action is copied into the handler, so it does not depend on the temporary list of
        // items. An entry without one does nothing when chosen.
        QAction *action = AddAction(item.Caption, kit, 0, -1, QString(), item.Shortcut, [run = item.Action](QAction *) {
            if (run)
                run();
        });
        action->setEnabled(item.Enabled);
    }

    QMenu *customer = AddMenu(QStringLiteral("Cliente"), QStringLiteral("ClienteItem"));
    command(customer, QStringLiteral("Ficha"), QString(), [this] {
        // The customer is read when the command runs, not when the menu is built, so it belongs to
        // the order then on screen.
        openWindow(
            {.ClassName = QStringLiteral("TkvVE002"), .Key = m_controller->Cab->Cliente->AsInteger(), .Modal = false});
    });
    AddMenuSeparator(customer);
    QMenu *crm = customer->addMenu(QStringLiteral("CRM"));
    command(crm, QStringLiteral("Actividades Cliente..."), QString(), [this] {
        // Saving comes first, so the customer read next is the one stored with the order. A
        // customer of 0 counts as none and opens nothing.
        SaveChanges();
        const int cliente = m_controller->Cab->Cliente->AsInteger();
        if (cliente != 0)
            openWindow({.ClassName = QStringLiteral("TkvCRM002"), .Key = cliente, .Modal = false});
    });
    AddMenuSeparator(crm);
    command(crm, QStringLiteral("Actividades OP..."), QString(), [this] {
        openWindow(
            {.ClassName = QStringLiteral("TkvCRM017"), .HeaderAsMaster = true, .Modal = false, .SaveFirst = true});
    });

    QMenu *order = AddMenu(QStringLiteral("O.P."), QStringLiteral("OPItem"));
    command(order, QStringLiteral("Nueva "), QStringLiteral("F6"), [this] { AppendMainRecord(); });
    AddMenuSeparator(order);
    command(order, QStringLiteral("Lanzar ..."), QStringLiteral("Alt+L"), [this] {
        // The right is checked before the controller is called, so a user without it gets the stop
        // message and the order is not launched.
        checkRestrictedRight();
        m_controller->Launch();
    });
    command(order, QStringLiteral("Cerrar ..."), QStringLiteral("Alt+F"), [this] {
        checkRestrictedRight();
        // Edits still open in the card and its docks are posted first, so that closing works on
        // the full data.
        UpdatePendingRecords();
        m_controller->Close();
    });
    AddMenuSeparator(order);
    // The action is registered under its unconfirmed wording, which remains its key even after
    // updateCommands has changed the visible text.
    command(order, ConfirmationCaption(TOrderConfirmation::Preparation, false), QString(),
        [this] { ToggleConfirmation(TOrderConfirmation::Preparation); });
    command(order, ConfirmationCaption(TOrderConfirmation::Process, false), QString(),
        [this] { ToggleConfirmation(TOrderConfirmation::Process); });
    AddMenuSeparator(order);
    command(order, QStringLiteral("Ordenes Aprovisionamiento Vinculadas"), QStringLiteral("Alt+P"), [this] {
        openWindow({.ClassName = QStringLiteral("TkvPR591A"),
            .PresetTable = QStringLiteral("OrdenesAprovisionamientoVinculos"),
            .PresetField = QStringLiteral("Documento")});
    });
    AddMenuSeparator(order);
    command(order, QStringLiteral("Archivos Vinculados"), QStringLiteral("Alt+F6"), [this] {
        // Saving first lets a new order be stored before its number is used. The folder is named
        // after that number, so order 1250 gives OP\1250; without a number nothing is opened.
        SaveChanges();
        if (!numero().isEmpty())
            OpenLinkedFilesFolder(QStringLiteral("OP\\") + numero(), WindowAsk());
    });
    AddMenuSeparator(order);
    command(order, QStringLiteral("Marcajes ..."), QStringLiteral("Alt+M"),
        [this] { openWindow({.ClassName = QStringLiteral("TkvPR550M"), .HeaderAsMaster = true, .SaveFirst = true}); });
    command(order, QStringLiteral("Recalcular Coste ..."), QStringLiteral("F9"), [this] {
        {
            // The busy cursor covers the calculation only; the refresh that shows the new costs
            // runs after it is restored.
            TfwHourglass hourglass;
            m_controller->DistributeCost();
        }
        RefreshData();
    });
    AddMenuSeparator(order);
    command(order, QStringLiteral("Palets..."), QString(), [this] {
        UpdatePendingRecords();
        // Only docked lines that offer the output interface take part. The refresh afterwards
        // picks up what the pallet windows changed.
        for (IpcProductionLines *lines : EmbeddedLines())
            if (IpcProductionOutput *output = lines->AsOutput())
                output->ShowPallets();
        RefreshData();
    });
    AddMenuSeparator(order);
    command(order, QStringLiteral("Retroceder ..."), QStringLiteral("Alt+F9"), [this] {
        checkRestrictedRight();
        m_controller->UndoLaunchOrClose();
    });
    AddMenuSeparator(order);
    command(order, QStringLiteral("Duplicar ..."), QString(), [this] {
        // The order is saved before the window opens, so the copy starts from stored data, and the
        // card is refreshed once the window closes.
        openWindow(
            {.ClassName = QStringLiteral("TkvPR550D"), .Key = numero(), .SaveFirst = true, .RefreshAfter = true});
    });

    QMenu *consumption = AddMenu(QStringLiteral("Consumo"), QStringLiteral("ConsumoItem"));
    command(consumption, QStringLiteral("Ficha"), QString(),
        [this] { forward([](IpcProductionConsumption &c) { c.ShowProductCard(); }); });
    command(consumption, QStringLiteral("Explorar"), QString(),
        [this] { forward([](IpcProductionConsumption &c) { c.ShowExplorer(); }); });
    AddMenuSeparator(consumption);
    command(consumption, QStringLiteral("Extracto"), QString(),
        [this] { forward([](IpcProductionConsumption &c) { c.ShowExtract(); }); });
    AddMenuSeparator(consumption);
    command(consumption, QStringLiteral("Asignar Línea"), QStringLiteral("Ctrl+K"),
        [this] { forward([](IpcProductionConsumption &c) { c.AssignLine(); }); });
    AddMenuSeparator(consumption);
    command(consumption, QStringLiteral("Duplicar Línea"), QStringLiteral("Ctrl+D"),
        [this] { forward([](IpcProductionConsumption &c) { c.DuplicateLine(); }); });
    command(consumption, QStringLiteral("Insertar Línea"), QString(),
        [this] { forward([](IpcProductionConsumption &c) { c.InsertLine(); }); });
    AddMenuSeparator(consumption);
    command(consumption, QStringLiteral("Stocks"), QStringLiteral("Ctrl+S"),
        [this] { m_controller->ShowConsumptionStocks(); });
    command(consumption, QStringLiteral("Imprimir Etiqueta Stock..."), QString(),
        [this] { forward([](IpcProductionConsumption &c) { c.PrintStockLabels(); }); });
    command(consumption, QStringLiteral("Crear Pedido Compra"), QStringLiteral("Ctrl+P"),
        [this] { forward([](IpcProductionConsumption &c) { c.CreatePurchaseOrder(); }); });
    command(consumption, QStringLiteral("Crear Traspaso"), QString(), [this] {
        openWindow(
            {.ClassName = QStringLiteral("TkvPR550T"), .Key = numero(), .SaveFirst = true, .RefreshAfter = true});
    });
    AddMenuSeparator(consumption);
    command(consumption, QStringLiteral("Importar de Lector"), QString(),
        [this] { forward([](IpcProductionConsumption &c) { c.ImportFromReader(); }); });

    QMenu *print = AddMenu(QStringLiteral("&Imprimir"), QStringLiteral("ImprimirItem"));
    command(print, QStringLiteral("Orden Producción"), QString(), [this] {
        // The preset restricts the printout to the order shown, by filtering Numero in
        // OrdenesProduccionCab. Saving first makes it print the current edits.
        openWindow({.ClassName = QStringLiteral("TkvPR510P"),
            .PresetTable = QStringLiteral("OrdenesProduccionCab"),
            .PresetField = QStringLiteral("Numero"),
            .SaveFirst = true,
            .RefreshAfter = true});
    });
    AddMenuSeparator(print);
    command(print, QStringLiteral("Necesidades Componentes..."), QString(), [this] {
        // Only a launched order opens this window; in any other state the command ends without a
        // message.
        if (m_controller->Cab->Estado->AsInteger() == poLanzada)
            openWindow({.ClassName = QStringLiteral("TkvPR583_OP"), .Key = numero()});
    });
    AddMenuSeparator(print);
    command(print, QStringLiteral("Resultado"), QString(), [this] {
        openWindow({.ClassName = QStringLiteral("TkvPR510E"),
            .PresetTable = QStringLiteral("OrdenesProduccionCab"),
            .PresetField = QStringLiteral("Numero"),
            .SaveFirst = true,
            .RefreshAfter = true});
    });
    AddMenuSeparator(print);
    command(print, QStringLiteral("Etiquetas del Resultado..."), QStringLiteral("Ctrl+E"), [this] {
        // The filter is on OrdenesProduccionEnt, not on the header table the other two printouts
        // use.
        openWindow({.ClassName = QStringLiteral("TkvPR550ET"),
            .PresetTable = QStringLiteral("OrdenesProduccionEnt"),
            .PresetField = QStringLiteral("Numero"),
            .SaveFirst = true,
            .RefreshAfter = true});
    });
}

// Called first in the commands that need the right, so the stop is raised before anything is saved
// or changed.
void TkvPR550::checkRestrictedRight() const
{
    if (!m_controller->Environment().AccesoAreasRestingidas)
        RaiseStop(ProductionOrderNoRightText());
}

// Works in a fixed order: save, create, set key and filters, show. The key and filters have to be
// there before the window is shown. RefreshAfter takes effect only for modal windows, because a
// window shown without waiting returns before the user has done anything in it.
void TkvPR550::openWindow(const TOpen &open)
{
    if (open.SaveFirst)
        SaveChanges();
    TfwModuleForm *w = nullptr;
    {
        // The hourglass covers creation and setup, and is released before the window is shown.
        TfwHourglass hourglass;
        w = CreateModule(open.ClassName, open.HeaderAsMaster ? m_controller->Cab : nullptr);
        if (open.Key.isValid())
            w->Link()->KeyValue = open.Key;
        if (!open.PresetTable.isEmpty())
            if (TfwFieldFilters *presets = PresetFiltersOf(w))
                presets->Add(open.PresetTable, open.PresetField, numero());
    }
    if (!open.Modal) {
        w->ShowModule();
        return;
    }
    ShowModuleModalOwned(w);
    if (open.RefreshAfter)
        RefreshData();
}

void TkvPR550::ToggleConfirmation(TOrderConfirmation kind)
{
    TdcOrdenesProduccionCab *header = m_controller->Cab;
    if (!header->Active() || header->IsEmpty())
        return;
    // The present state decides the wording of the question, so the user is asked to confirm or to
    // withdraw the confirmation as the case may be.
    const bool confirmed = OrderConfirmed(*header, kind);
    if (!AskYes(WindowAsk(), ConfirmationQuestion(kind, confirmed), 0, TfwRuleLook::Caution))
        return;
    // The user and the current time go with the change. It is saved at once, and updateCommands
    // then switches the menu text to match.
    ToggleOrderConfirmation(*header, kind, CurrentUserId, QDateTime::currentDateTime());
    SaveChanges();
    updateCommands();
}

// ---- framework slots

void TkvPR550::LoadData()
{
    TfwMFData::LoadData();
    // A card opened to add an order has nothing to load.
    if (Link()->Mode() == QLatin1String("INSERT"))
        return;
    if (!HasLinkKey()) {
        // Opened without a key, the card goes back to the record remembered in LastKey.
        m_controller->LoadOrder(FirstKeyValue(LastKey));
        return;
    }
    const QVariant key = Link()->KeyValue;
    // A key can be a list whose second element is a product. With ("1250", " ABC "), the
    // consumption windows are told to locate ABC, and the whole list still goes to LoadOrder. A
    // plain value or a list of one skips this step.
    if (key.typeId() == QMetaType::QVariantList && key.toList().size() >= 2) {
        const QString product = key.toList().at(1).toString().trimmed();
        // The product is passed on before the order is loaded, so the lines already know it when
        // their data arrives.
        for (IpcProductionLines *lines : EmbeddedLines())
            if (IpcProductionConsumption *consumption = lines->AsConsumption())
                consumption->SetLocateProduct(product);
    }
    m_controller->LoadOrder(key);
}

void TkvPR550::NavigateRecord(int direction)
{
    m_controller->NavigateOrder(direction);
}

void TkvPR550::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    m_controller->GetDeleteConfirmation(ds, text);
}

void TkvPR550::DataChanged()
{
    TfwMFData::DataChanged();
    updateCommands();
}

void TkvPR550::updateCommands()
{
    const TdcOrdenesProduccionCab *header = m_controller->Cab;
    const bool shown = header->Active() && !header->IsEmpty();
    // With no order shown, the commands are set as for a planned order without restriction, and
    // the fields of an empty header are not read.
    const int estado = shown ? header->Estado->AsInteger() : poPlanificada;
    const bool restricted = shown && header->AccesoRestringido->AsInteger() == 1;
    const QMap<QString, bool> states
        = ProductionOrderCommandStates(estado, restricted, m_controller->Environment().AccesoAreasRestingidas);
    // Captions without a registered action are skipped, and actions the map does not mention keep
    // their present state.
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        if (QAction *action = m_commands.value(it.key()))
            action->setEnabled(it.value());
    // The lookup uses the unconfirmed caption because that is the registered key; the text set may
    // be either wording.
    for (TOrderConfirmation kind : {TOrderConfirmation::Preparation, TOrderConfirmation::Process})
        if (QAction *action = m_commands.value(ConfirmationCaption(kind, false)))
            action->setText(ConfirmationCaption(kind, shown && OrderConfirmed(*header, kind)));
}

void TkvPR550::AfterShowModule()
{
    TfwMFData::AfterShowModule();
    // If the consumption window is not docked, the search gives null and the mode is not set.
    if (IpcProductionLines *lines = ProductionLinesOf(FindDockModule(kConsumptionWindow)))
        lines->SetPreparationMode(m_controller->PreparationMode());
}

void TkvPR550::Find()
{
    // Edits are saved before the search, since choosing an order replaces the one on the card.
    SaveChanges();
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPR511"));
    // In this mode TkvPR511 returns the key of the accepted row instead of opening another card.
    find->Link()->SetMode(QStringLiteral("LOOKUP"));
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    // A finder closed without a choice leaves the current order loaded.
    if (chosen.isValid() && !chosen.isNull())
        m_controller->LoadOrder(chosen);
}

QString TkvPR550::BuildDefaultLayout() const
{
    // The method is const, but the header is reached through a pointer, so its column sizes can
    // still be read in. That has to happen before the layout is built, because the widths come
    // from them.
    TdcOrdenesProduccionCab *header = m_controller->Cab;
    // The edits take the widths of the table's columns.
    header->ReadColumnSizes();
    const auto row = [](std::initializer_list<const char *> fields) { return CardLayoutRow(fields); };
    TfwCardLayoutDescription card;
    card.Groups = {
        {.Caption = QStringLiteral("Orden"),
            .Rows = {row({"Numero", "Serie"}), row({"Fecha"}), row({"FechaFinalizacionPrevista"}), row({"Estado"})}},
        {.Caption = QStringLiteral("Conjunto"),
            .Rows = {row({"CodConjunto"}), row({"DescripcionConjunto"}), row({"AlmacenProduccion"}),
                row({"Cantidad", "UnidadMedida"}), row({"Lote", "FechaCaducidad"})}},
    };
    card.Rows = {row({"Documento", "Descripcion"}), row({"Comentario"})};
    // The last field of the last row, Comentario, is the one marked to fill. A row added after it
    // would take over that role.
    card.Rows.last().last().Fill = true;
    return AddBottomDockPanels(BuildDescribedLayout(card),
        {{.Name = QStringLiteral("DockHoras"), .Module = QStringLiteral("TkvPR550H"), .Height = 128},
            {.Name = QStringLiteral("DockIncidencias"), .Module = QStringLiteral("TkvPR550I"), .Height = 128},
            {.Name = QStringLiteral("DockResultado"), .Module = kOutputWindow, .Height = 140},
            {.Name = QStringLiteral("DockConsumo"), .Module = kConsumptionWindow, .Height = 190}});
}

} // namespace talvo
