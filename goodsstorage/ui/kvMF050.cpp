/*
 * Shows one production order as a card above an editable grid of its input lines, and provides the
 * search window that finds such orders. Menus, popups and field buttons call into one controller,
 * which is handed the card as an IpcMFSOrderCard for messages, focus, pickers and invoice options.
 * Opening by key goes through the controller's OpenOrder, whether the key comes from the link, the
 * last record, the search or a typed number. Command actions are stored by caption while the menus
 * are built, and DataChanged later enables or disables them from the order's state.
 */
#include "goodsstorage/ui/kvMF050.h"

#include <QAction>
#include <QBoxLayout>
#include <QDateTime>
#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "goodsstorage/dmMFS.h"
#include "goodsstorage/ui/kvMF002.h"
#include "goodsstorage/ui/kvMF051.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo::goodsstorage {

namespace {

// Agreed between Find(), which sets it on the search window's link, and TkvMF060::RowChosen(),
// which then returns the key instead of opening a card.
const QString kLookupMode = QStringLiteral("LOOKUP");

// Gives an empty string when the header is closed or has no record, so callers can ask for the
// number without checking the dataset themselves.
QString orderNumber(const TdcMFSOrdenesProduccionCab *header)
{
    return header->Active() && !header->IsEmpty() ? header->Numero->AsString() : QString();
}

// A popup of the field's edit, its items in order ("-": a separator), the
// first one the default.
void fieldPopup(QWidget *owner, dataset::Field *field, const QList<QPair<QString, std::function<void()>>> &items)
{
    // A field without an annex gets no popup, and the call ends without an error.
    TfwFieldAnnex *annex = FieldAnnexOf(field);
    if (!annex)
        return;
    auto *menu = new QMenu(owner);
    bool first = true;
    // Separators skip the rest of the loop body and so leave "first" untouched: a leading "-"
    // would not use up the default. For the customer field the five items give Ficha as default, a
    // separator, the stocks, a separator and the CRM entry.
    for (const auto &[caption, run] : items) {
        if (caption == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        // The init-capture copies the function into the action, which has to outlive the item list
        // passed by the caller.
        QAction *action = menu->addAction(caption, owner, [run = run] { run(); });
        if (first)
            menu->setDefaultAction(action);
        first = false;
    }
    annex->PopupMenu = menu;
}

} // namespace

TkvMF050::TkvMF050(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

// The controller must exist before the menus, popups and grid are built, because their lambdas
// copy its pointer and the grid binds to its lines dataset.
void TkvMF050::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    SetModuleCaption(QStringLiteral("Orden Producción MFS"));
    const TkvRegistroEmpresa &settings = kvRegistroEmpresaActiva();
    // The session, the user's centre, the restricted-area right and the company's number formats
    // are passed in once here; updateCommands() later reads the right back from this environment.
    m_controller = new TpcEdicionMFSOrdenesProduccion(this,
        {.Context = SessionContext(),
            .CentroUsuario = State().UserCentre(),
            .AccesoAreasRestingidas = State().UserRights().restrictedAreaAccess,
            .FmtCantidad = settings.FmtCantidad,
            .FmtMargen = settings.FmtMargen});
    // The card passes itself as the interface the controller uses to talk to the window, so the
    // overrides in the IpcMFSOrderCard section answer for this order.
    m_controller->Card = this;
    m_controller->Ask = WindowAsk();
    // The resolver captures nothing and asks for the window's asker at each call, so it holds no
    // pointer to this card.
    m_controller->Document()->Resolver = [](const TfwRuleNotes &notes) { return AskNotes(WindowAsk(), notes); };

    TdcMFSOrdenesProduccionCab *header = m_controller->Cab;
    DataSets()->Add(header->DataSet());
    DataSets()->Add(m_controller->Lin->DataSet());
    // Variables is not a stored table of the order; it is added for the designer because the
    // Totales group of the default layout takes its fields from it.
    DesignDataSets()->Add(m_controller->Variables);
    SetMainDataSet(header->DataSet());
    SetDockMaster(header);
    SetCaptionFields(QStringLiteral("Numero;Nombre"));
    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    // The standard actions are tested for null before they are renamed and enabled, so a card
    // without them still gets built.
    if (actFind) {
        actFind->setText(QStringLiteral("Buscar... "));
        actFind->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
        actFind->setEnabled(true);
    }
    if (actGoTo) {
        actGoTo->setText(QStringLiteral("Ir a... "));
        actGoTo->setEnabled(true);
    }
    SetMFSFieldButton(header->Numero, [this] { Find(); });
    buildMenus();
    buildPopups();
    buildLinesGrid();
}

// Adds a menu entry and records it under its exact caption. The caption is the key that
// updateCommands() looks up, so changing a text here without changing it in MFSOrderCommandStates
// detaches the entry from its state rule. A second entry with the same caption would replace the
// first in the map.
QAction *TkvMF050::command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    m_commands.insert(caption, action);
    return action;
}

void TkvMF050::buildMenus()
{
    TpcEdicionMFSOrdenesProduccion *c = m_controller;

    QMenu *customer = AddMenu(QStringLiteral("&Cliente"), QStringLiteral("ClienteItem"));
    command(customer, QStringLiteral("Ficha"), QString(), [c] { c->ShowCustomerCard(); });
    AddMenuSeparator(customer);
    command(customer, QStringLiteral("Stocks por Cliente"), QString(), [c] { c->PickCustomerStock(); });
    AddMenuSeparator(customer);
    command(customer, QStringLiteral("CRM - Actividades..."), QString(), [c] { c->ShowCustomerCRM(); });

    QMenu *product = AddMenu(QStringLiteral("&Producto"), QStringLiteral("ProductoItem"));
    // Added directly and not through command(): its caption "Ficha" is already the key of the
    // customer's entry, and registering it too would overwrite that action in m_commands. As a
    // result this entry is not enabled or disabled by updateCommands().
    AddAction(QStringLiteral("Ficha"), product, 0, -1, QStringLiteral("ProductoFichaItem"), QString(),
        [c](QAction *) { c->ShowLineProductCard(); });

    QMenu *order = AddMenu(QStringLiteral("&OP"), QStringLiteral("OPItem"));
    // The class names are resolved when the entry is clicked, and each of the three windows
    // receives the order's header as its master through openDetail().
    command(order, QStringLiteral("Resultado"), QString(), [this] { openDetail(QStringLiteral("TkvMF051")); });
    command(order, QStringLiteral("Horas"), QString(), [this] { openDetail(QStringLiteral("TkvMF053")); });
    command(order, QStringLiteral("A Facturar"), QString(), [this] { openDetail(QStringLiteral("TkvMF052")); });

    QMenu *actions = AddMenu(QStringLiteral("Acci&ones"), QStringLiteral("AccionesItem"));
    command(actions, QStringLiteral("Nueva Orden"), QStringLiteral("F6"), [this] { AppendMainRecord(); });
    AddMenuSeparator(actions);
    command(actions, QStringLiteral("Cerrar Orden..."), QStringLiteral("Ctrl+F"), [c] { c->CloseOrder(); });
    command(actions, QStringLiteral("Facturar Orden..."), QStringLiteral("Alt+F"), [c] { c->InvoiceOrder(); });
    AddMenuSeparator(actions);
    command(actions, QStringLiteral("Retroceder Orden..."), QStringLiteral("Alt+F9"), [c] { c->StepBackOrder(); });
    AddMenuSeparator(actions);
    command(actions, QStringLiteral("Modificar Orden..."), QString(), [this] { ModifyOrder(); });
    AddMenuSeparator(actions);
    command(actions, QStringLiteral("Nuevo Control del Muestra..."), QString(), [this] { newSampleControl(); });

    QMenu *print = AddMenu(QStringLiteral("&Imprimir"), QStringLiteral("ImprimirItem"));
    // The order print filters on the header table, while the labels below filter on the results
    // table; both use the same order number.
    command(print, QStringLiteral("OP..."), QString(),
        [this] { openPrint(QStringLiteral("TkvMF050I"), QStringLiteral("MFSOrdenesProduccionCab")); });
    AddMenuSeparator(print);
    command(print, QStringLiteral("Etiquetas..."), QString(),
        [this] { openPrint(QStringLiteral("TkvMF051E"), QStringLiteral("MFSOrdenesProduccionResultado")); });
}

// Gives the card's fields their context menus and edit buttons. Several entries repeat menu
// commands, but they are not in m_commands, so the order's state does not disable them here.
void TkvMF050::buildPopups()
{
    TpcEdicionMFSOrdenesProduccion *c = m_controller;
    TdcMFSOrdenesProduccionCab *header = c->Cab;
    fieldPopup(this, header->Numero,
        {{QStringLiteral("Asignar Automático"), [c] { c->AssignNumber(); }},
            {QStringLiteral("Contadores..."), [c] { c->ShowCounters(); }}});
    fieldPopup(this, header->Cliente,
        {{QStringLiteral("Ficha"), [c] { c->ShowCustomerCard(); }}, {QStringLiteral("-"), {}},
            {QStringLiteral("Stocks por Cliente"), [c] { c->PickCustomerStock(); }}, {QStringLiteral("-"), {}},
            {QStringLiteral("CRM - Actividades..."), [c] { c->ShowCustomerCRM(); }}});
    fieldPopup(this, header->Partida,
        {{QStringLiteral("Asignar Automático"), [c] { c->AssignResultLot(); }},
            {QStringLiteral("Contadores..."), [c] { c->ShowCounters(); }}});
    fieldPopup(this, c->Lin->Producto, {{QStringLiteral("Ficha"), [c] { c->ShowLineProductCard(); }}});
    SetMFSFieldButton(header->Albaran, [c] { c->ShowDeliveryNote(); });
    // The casts give the braced list one element type, which the loop needs to deduce it. The
    // lambda copies "text", so each button edits its own field and not the last one of the loop.
    for (dataset::Field *text :
        {static_cast<dataset::Field *>(header->Comentario), static_cast<dataset::Field *>(header->ComentarioResultado),
            static_cast<dataset::Field *>(header->ProcesoDescripcion)})
        SetMFSFieldButton(text, [c, text] { c->EditComment(text); });
    SetMFSFieldButton(c->Lin->Producto, [c] { c->PickCustomerStock(); });
    SetMFSFieldButton(c->Lin->Partida, [c] { c->PickLineLot(); });
}

// Creates the grid of input lines but does not place it in the layout; AfterConstruction() does
// that once the design panel can be sized.
void TkvMF050::buildLinesGrid()
{
    auto *source = new dataset::DataSource(this);
    source->setDataSet(m_controller->Lin->DataSet());
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    // The grid reads through this data source, which the window owns, so it follows the
    // controller's lines dataset as orders are opened.
    m_grid->SetDataSource(source);
    // The inputs are typed into the card's grid.
    m_grid->SetOptions(m_grid->Options() | dgEditing | dgAlwaysShowEditor | dgTabs);
    ApplyGridColumnLayout({{.Field = QStringLiteral("Producto")}, {.Field = QStringLiteral("Descripcion")},
                              {.Field = QStringLiteral("Almacen")}, {.Field = QStringLiteral("Partida")},
                              {.Field = QStringLiteral("Envase")}, {.Field = QStringLiteral("Unidades")},
                              {.Field = QStringLiteral("Cantidad")}, {.Field = QStringLiteral("Comentario")}},
        m_grid);
    SetRoomBelowDesign(QSize(900, 260));
}

// The design panel is held to at least the height of its form, and the grid joins the layout with
// stretch 1, so spare height goes to the lines without squeezing the fields. If the client area
// has no box layout, the grid is left out of it.
void TkvMF050::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

// Describes the card's initial arrangement as four captioned groups followed by two full-width
// comment rows, and lets BuildDescribedLayout() turn that into the layout text. The column sizes
// are read first so they are available by then.
QString TkvMF050::BuildDefaultLayout() const
{
    m_controller->Cab->ReadColumnSizes();
    // Rows name no table when their fields belong to the main dataset; the totals pass this name
    // so that their fields are looked up in Variables instead.
    const QString totals = QStringLiteral("Variables");
    TfwCardLayoutDescription card;
    card.Groups = {
        {.Caption = QStringLiteral("Orden"),
            .Rows = {CardLayoutRow({"Numero", "Serie"}), CardLayoutRow({"Fecha", "Estado"}),
                CardLayoutRow({"Centro", "Grupo"}), CardLayoutRow({"Albaran"})}},
        {.Caption = QStringLiteral("Cliente"),
            .Rows = {CardLayoutRow({"Cliente"}), CardLayoutRow({"Nombre"}), CardLayoutRow({"SuReferencia"}),
                CardLayoutRow({"Proceso"}), CardLayoutRow({"ProcesoDescripcion"})}},
        {.Caption = QStringLiteral("Resultado"),
            .Rows = {CardLayoutRow({"Partida"}), CardLayoutRow({"Tara", "PesoNeto"}),
                CardLayoutRow({"FechaInicio", "FechaFin", "Horas"}),
                CardLayoutRow({"PorcToleranciaMin", "PorcToleranciaMax"}), CardLayoutRow({"PorcMerma", "Resultado"})}},
        {.Caption = QStringLiteral("Totales"),
            .Rows = {CardLayoutRow({"SumaUnidades", "SumaCantidad"}, totals),
                CardLayoutRow({"SumaUnidadesResultado", "SumaCantidadResultado"}, totals),
                CardLayoutRow({"Merma"}, totals)}},
    };
    card.Rows = {CardLayoutRow({"Comentario"}), CardLayoutRow({"ComentarioResultado"})};
    // Marks the last cell of each comment row to fill; this relies on both rows having been built
    // with at least one field just above.
    card.Rows[0].last().Fill = true;
    card.Rows[1].last().Fill = true;
    return BuildDescribedLayout(card);
}

void TkvMF050::openDetail(const QString &className)
{
    TfwModuleForm *w = nullptr;
    {
        // The inner scope ends the hourglass before the modal window starts, so the busy cursor
        // covers just the creation and not the user's work.
        TfwHourglass hourglass;
        // Passing the header as master makes the detail window share it: TkvMFSOrderDetailGrid
        // recognises its type and works on this same order instead of loading another.
        w = CreateModule(className, m_controller->Cab);
    }
    ShowModuleModalOwned(w);
    // The detail windows can change rows the card shows or totals, so the card is refreshed after
    // they close.
    RefreshData();
}

void TkvMF050::openPrint(const QString &className, const QString &table)
{
    // Pending edits are saved before the print window opens, since that window gets just the order
    // number and has to read the rest from the database.
    SaveChanges();
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(className);
        // PresetFiltersOf() may return null, in which case the window opens without the order
        // number filled in.
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(table, QStringLiteral("Numero"), orderNumber(m_controller->Cab));
    }
    ShowModuleModalOwned(w);
    RefreshData();
}

// Works in the open card and does not save: the switch, the edit state and the stamps are set
// here, and the changes are stored with the next save of the header.
void TkvMF050::ModifyOrder()
{
    TdcMFSOrdenesProduccionCab *header = m_controller->Cab;
    if (!header->Active() || header->IsEmpty())
        return;
    if (!AskYes(WindowAsk(),
            QStringLiteral("¿Confirma que desea modificar esta Orden?\r\n\r\nATENCION: UTILIZE ESTA OPCIÓN SOLO EN "
                           "CASOS DE EXTREMA NECESIDAD, YA QUE, SEGUN QUE CAMBIOS EFECTUE ESTOS NO SE VERAN "
                           "REFLEJADOS EN LOS DOCUMENTOS DE PRODUCCION, ENTREGA, VENTAS..."),
            2))
        return;
    // The switch is on before Edit() is called, so whatever reacts to the start of the edit
    // already sees a special change.
    m_controller->SetSpecialEdit(true);
    // The header may already be in edit because the user was typing; Edit() is called just when it
    // is not.
    if (!header->IsEditing())
        header->Edit();
    m_controller->SetSpecialEdit(true);
    header->LibreEntero1->setAsInteger(m_controller->Context().User);
    header->LibreFecha1->setValue(QDateTime::currentDateTime());
}

void TkvMF050::newSampleControl()
{
    SaveChanges();
    TpcEdicionMFSOrdenesProduccion *c = m_controller;
    // An order without input lines is allowed: the product, description and lot then go over as
    // empty strings and the quantity as a zero Currency.
    const bool line = c->Lin->Active() && !c->Lin->IsEmpty();
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPR545"));
    w->Link()->SetMode(QStringLiteral("2"));
    // The values are positional, so their order matters: order number, customer, product,
    // description, lot, quantity. The last one is wrapped with fromValue because Currency is not a
    // built-in QVariant type.
    w->Link()->KeyValue = QVariantList {orderNumber(c->Cab), c->Cab->Cliente->AsInteger(),
        line ? c->Lin->Producto->AsString() : QString(), line ? c->Lin->Descripcion->AsString() : QString(),
        line ? c->Lin->Partida->AsString() : QString(),
        QVariant::fromValue(line ? c->Lin->Cantidad->AsCurrency() : Currency())};
    ShowModuleModalOwned(w);
    ReloadData();
}

// ---- IpcMFSOrderCard

void TkvMF050::ShowMessageBar(const QString &text)
{
    // The qualified name is required: a plain call would reach this override again and recurse
    // without end.
    TfwMFData::ShowMessageBar(text);
}

bool TkvMF050::IsActiveField(const dataset::Field *field) const
{
    return CardFieldHasFocus(*this, field);
}

void TkvMF050::FocusField(dataset::Field *field)
{
    FocusCardField(*this, field);
}

void TkvMF050::SavePendingEdits()
{
    SaveChanges();
}

// Does nothing when the wizard's class is not registered, so the new order simply stays open in
// the card.
void TkvMF050::RunCreationWizard()
{
    // The wizard takes the new order's header and lines from the controller.
    if (IsModuleClassRegistered(QStringLiteral("TkvMF057")))
        ShowModuleModalOwned(CreateModule(QStringLiteral("TkvMF057"), m_controller));
}

// Both references are in-out or out values that change just on mrOk; after a cancel the caller
// still has its own series and date, and the result is false.
bool TkvMF050::AskInvoiceOptions(int &serie, QDate &fecha)
{
    TfwModuleForm *options = CreateModule(QStringLiteral("TkvMF050A"), m_controller);
    // The date travels as a QDateTime because the option window's property holds one. An invalid
    // time with a valid date becomes midnight, so 5 March goes in as 5 March 00:00 and date()
    // gives 5 March back.
    options->setProperty("Fecha", QDateTime(fecha, QTime()));
    bool accepted = false;
    ShowModuleModalOwned(options, {}, [&](int modalResult) {
        accepted = modalResult == mrOk;
        if (!accepted)
            return;
        serie = options->property("Serie").toInt();
        fecha = options->property("Fecha").toDateTime().date();
    });
    return accepted;
}

bool TkvMF050::PickStock(TMFSStockPicker::Kind kind, const TMFSPickerFilter &filter, TMFSPickedLot &picked)
{
    TfwModuleForm *w = CreateModule(
        kind == TMFSStockPicker::Kind::ByCustomer ? QStringLiteral("TkvMF002C") : QStringLiteral("TkvMF002F"));
    // The cast yields null if the created window is not a stock picker. The window is then still
    // shown, but its result counts as not accepted and "picked" stays as the caller passed it.
    auto *picker = qobject_cast<TkvMFStockPicker *>(w);
    if (picker)
        picker->Filter = filter;
    bool accepted = false;
    ShowModuleModalOwned(w, {}, [&](int modalResult) {
        accepted = modalResult == mrOk && picker;
        if (accepted)
            picked = picker->Picked;
    });
    return accepted;
}

// ---- framework hooks

void TkvMF050::LoadData()
{
    // The base loads first, then the order is chosen: a key given by the opener wins over the last
    // one remembered by the card.
    TfwMFData::LoadData();
    m_controller->OpenOrder(HasLinkKey() ? Link()->KeyValue : LastKey);
}

void TkvMF050::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    // Reopens the order by its own number, so the header and its lines are read again and the card
    // stays on the same record.
    m_controller->OpenOrder(orderNumber(m_controller->Cab));
}

void TkvMF050::NavigateRecord(int direction)
{
    m_controller->NavigateOrder(direction);
}

void TkvMF050::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    // Deleting a line has its own fixed question. Any other dataset gets the header's text, which
    // includes the number of lines, counted as 0 when the lines dataset is closed.
    if (ds == m_controller->Lin->DataSet()) {
        text = TpcEdicionMFSOrdenesProduccion::DeleteLineText;
        return;
    }
    const dataset::DataSet *lines = m_controller->Lin->DataSet();
    text = HeaderDeleteConfirmText(lines->Active() ? lines->RecordCount() : 0);
}

void TkvMF050::DataChanged()
{
    // Commands are updated after the base has handled the change, as the order's state may differ
    // from before.
    TfwMFData::DataChanged();
    updateCommands();
}

void TkvMF050::updateCommands()
{
    const TdcMFSOrdenesProduccionCab *header = m_controller->Cab;
    const bool shown = header->Active() && !header->IsEmpty();
    // With no order shown the commands follow the rules of an order in edition.
    const int estado = shown ? header->Estado->AsInteger() : kOPEdicion;
    const QMap<QString, bool> states
        = MFSOrderCommandStates(estado, m_controller->Environment().AccesoAreasRestingidas);
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        if (QAction *action = m_commands.value(it.key()))
            action->setEnabled(it.value());
}

void TkvMF050::Find()
{
    // Pending edits are saved first, because choosing another order replaces the record in the
    // card.
    SaveChanges();
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvMF060"));
    find->Link()->SetMode(kLookupMode);
    QVariant chosen;
    ShowModuleModalOwned(find, {}, [&](int modalResult) {
        if (modalResult == mrOk)
            chosen = find->Link()->ResultValue;
    });
    // "chosen" is still invalid after a cancel, and a null key is refused too, so the current
    // order then stays open.
    if (chosen.isValid() && !chosen.isNull())
        m_controller->OpenOrder(chosen);
}

void TkvMF050::GoToKey()
{
    // The current number is offered as the starting text. Without an answer nothing is opened, but
    // the focus returns to the active editor in both cases.
    if (const std::optional<QString> typed = AskRecordToGoTo(orderNumber(m_controller->Cab)))
        m_controller->OpenOrder(QVariantList {*typed});
    FocusActiveEditor(this);
}

// ---- TkvMF060

TkvMF060::TkvMF060(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleQuery(owner, embedded, master)
{
}

void TkvMF060::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Buscar Ordenes de Producción MFS"));
    auto *connection = new TfwConnection(this);
    connection->Open();
    m_orders = TfwDataComponent::Create<TdcMFSOrdenesProduccionCab>(
        this, QStringLiteral("MFSOrdenesProduccionCab"), connection, SessionContext());
    TfwQueryMaker *design = DesignMaker();
    design->Sources().Add(m_orders, QStringLiteral("MFSOrdenesProduccionCab"));
    design->SetConnection(connection);
    // The default columns, filters and order are added just when the design has no columns yet, so
    // a design already present is kept as it is.
    if (design->Cols().Count() == 0) {
        for (const char *f : {"Numero", "Fecha", "Cliente", "Nombre", "Proceso", "ProcesoDescripcion", "Estado"})
            design->Cols().Add(QStringLiteral("MFSOrdenesProduccionCab"), QLatin1String(f));
        for (const char *f : {"Numero", "Fecha", "Cliente", "Nombre", "Proceso", "Estado"})
            design->Filters().Add(QStringLiteral("MFSOrdenesProduccionCab"), QLatin1String(f));
        design->Order().Add(QStringLiteral("MFSOrdenesProduccionCab"), QStringLiteral("Numero"));
    }
    // The running query has a maker of its own besides the design one, and both need the
    // connection.
    RunMaker()->SetConnection(connection);
}

void TkvMF060::BuildQuery()
{
    RunDesign(m_orders);
}

void TkvMF060::RowChosen()
{
    TfwQuery *result = RunMaker()->QueryData();
    if (!result || !result->Active() || result->IsEmpty())
        return;
    const QVariant key = FirstKeyValue(RunMaker()->KeyCols().FieldValues());
    // A modal or lookup search hands the key to its caller through the link and closes with mrOk,
    // which is what Find() waits for. Otherwise the search stays open and the order appears in a
    // card window of its own.
    if (ModalLoop() || Link()->Mode() == kLookupMode) {
        Link()->ResultValue = key;
        CloseWithResult(mrOk);
        return;
    }
    OpenModuleWindow(QStringLiteral("TkvMF050"), key);
}

} // namespace talvo::goodsstorage
