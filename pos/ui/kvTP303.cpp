/*
 * Ties the counter window to a delivery-note controller: it creates the controller, hands its data
 * to the document card and turns menu commands, grid moves and tile taps into calls on it. The
 * docked tile window reaches the sale through AddProductFromTile and PassThroughCash, which pass
 * the controller on to functions of the same names in talvo::pos. Work that depends on the note
 * first saves pending edits in several commands, and UpdateCommands is called after steps that may
 * change the invoice number. The width of the tile panel is kept with the user's data.
 */
#include "pos/ui/kvTP303.h"

#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/queries/fwQueryViewUi.h"
#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/ui/fwFieldPopups.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "masterdata/dmProductos.h"
#include "stock/dmMovimientos.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "pos/CounterSale.h"
#include "pos/kvVE302E.h"
#include "pos/ui/kvTP303T.h"
#include "pos/ui/kvVE302FS.h"
#include "sales/SalesDocumentServices.h"
#include "sales/SalesTexts.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranesVentas.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/RestrictedArea.h"
#include "shell/core/Routines.h"

namespace talvo::pos {

namespace {

const QString kDockWidthValue = QStringLiteral("fwDockPanelButtonsWidth");

} // namespace

// The controller is not made here: m_controller stays null until mfOnCreate.
TkvTP303::TkvTP303(QWidget *owner, bool embedded, QObject *master)
    : TDocumentCardWindow(0, owner, embedded, master)
{
}

TkvTP303::~TkvTP303() = default;

void TkvTP303::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    // The controller comes first because SetUpCard, the menus and the field handlers below all
    // take objects from it. Its point-of-sale mode and its Ask are set before the card receives
    // its document.
    m_controller = new sales::TpcEdicionAlbaranesVentas(this, SessionConnection,
        sales::TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()),
        sales::TDeliveryNoteSettings::Of(kvRegistroEmpresaActiva()));
    m_controller->Card = this;
    m_controller->SetPOSMode(true);
    m_controller->SetAsk(WindowAsk());
    SetUpCard({.Document = m_controller->Document(),
        .LinesSource = m_controller->LinSource,
        .DesignDataSets
        = {m_controller->Variables, m_controller->Products()->DataSet(), m_controller->ProductosStocks->DataSet()},
        .DockMaster = m_controller,
        .Caption = QStringLiteral("TPV"),
        .CaptionFields = QStringLiteral("Numero;VenNombre"),
        .KeyFields = QStringLiteral("Numero"),
        .Layout = CounterSaleCardLayout(),
        .Finder = QStringLiteral("TkvVE301"),
        .Calls = documents::DocumentCardCallsOf(m_controller)});
    // Must follow the creation of the controller, as buildMenus copies the pointer into its
    // commands.
    buildMenus();

    // The invoice's number: its button finds a note by its invoice, its
    // popup opens the invoice.
    sales::TdcAlbaranesVentasCab *cab = m_controller->AlbaranesVentasCab;
    if (TfwFieldAnnex *annex = FieldAnnexOf(cab->NumFactura)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { FindByInvoice(); };
    }
    SetFieldPopup(*this, cab->NumFactura, {{QStringLiteral("Ficha"), [this] { m_controller->ShowInvoice(); }}});

    // Without a lines grid or its selection model, no column-exit rule is connected.
    if (TfwDBGrid *grid = LinesGrid(); grid && grid->selectionModel()) {
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, grid](const QModelIndex &current, const QModelIndex &previous) {
                // Only a change of column counts. Going from column 2 to column 3 reports the
                // field of column 2; going down a row within column 2 reports nothing, nor does
                // the first cell entered, which has no previous one.
                if (!previous.isValid() || current.column() == previous.column())
                    return;
                // A column without a field has no rule to run. The name is copied into the delayed
                // call, so that call does not need the field pointer later.
                const dataset::Field *left = grid->ColumnField(grid->ColumnAt(previous.column()));
                if (!left)
                    return;
                // After the grid has finished its own move; a refused line is
                // shown as the program shows errors, never leaving the event.
                RunAfterEvent(this, [this, name = left->FieldName()] {
                    try {
                        LinesColExit(name);
                    } catch (...) {
                        HandleApplicationException(std::current_exception());
                    }
                });
            });
    }
}

void TkvTP303::AfterConstruction()
{
    TDocumentCardWindow::AfterConstruction();
    // The panel exists once the layout is in place.
    if (layout::TfwDockPanel *panel = buttonsPanel())
        panel->setFixedWidth(DockPanelButtonsWidth(m_dockWidth));
}

// Adds the tile panel to the right of the card's own layout. The name given here is the one
// buttonsPanel searches for, so the two must stay the same.
QString TkvTP303::BuildDefaultLayout() const
{
    return AddRightDockPanel(TDocumentCardWindow::BuildDefaultLayout(),
        {.Name = QLatin1String(kDockPanelButtonsName),
            .Module = QLatin1String(kTileWindowClass),
            .Width = kDockPanelButtonsDefaultWidth},
        kDockPanelButtonsMinimumHeight);
}

// Searches by object name through all levels of children. The result is null while the layout is
// not yet built or when it has no such panel, so callers have to check it.
layout::TfwDockPanel *TkvTP303::buttonsPanel() const
{
    return findChild<layout::TfwDockPanel *>(QLatin1String(kDockPanelButtonsName));
}

// ---- menus

void TkvTP303::buildMenus()
{
    sales::TpcEdicionAlbaranesVentas *c = m_controller;
    // Every command but a new sale, the invoice and the settings first saves
    // what is being typed.
    const auto saving = [this](std::function<void()> run) {
        // The returned command owns its copy of run, since it is called from the menu long after
        // buildMenus has returned.
        return [this, run = std::move(run)] {
            SavePendingEdits();
            run();
        };
    };

    QMenu *cash = AddMenu(QStringLiteral("Caja"), QStringLiteral("maCaja"));
    // The tag comes back from the action's data when the item is chosen: "Proceso" calls
    // OpenCashModule(3). The inner lambda therefore holds only the window and nothing local to
    // buildMenus.
    const auto cashItem = [&](const char *caption, int tag) {
        AddAction(QString::fromUtf8(caption), cash, tag, -1, QString(), QString(),
            [this](QAction *action) { OpenCashModule(action->data().toInt()); });
    };
    cashItem("Cobro", 1);
    cashItem("Pago", 2);
    AddMenuSeparator(cash);
    cashItem("Proceso", 3);
    AddMenuSeparator(cash);
    cashItem("Pendiente Arquear", 4);
    cashItem("Arqueo", 5);

    QMenu *tpv = AddMenu(QStringLiteral("TPV"), QStringLiteral("maTPV"));
    AddCommand(tpv, QStringLiteral("Nueva Venta"), QStringLiteral("F6"), [this] { AppendMainRecord(); });
    AddMenuSeparator(tpv);
    AddCommand(tpv, QStringLiteral("Ver Factura"), QString(), [c] { c->ShowInvoice(); });
    AddMenuSeparator(tpv);
    AddCommand(tpv, QStringLiteral("Pendiente de Facturar..."), QString(), [this] { FindPendingToInvoice(); });
    AddMenuSeparator(tpv);
    AddCommand(tpv, QStringLiteral("Configurar Botones"), QString(), [this] { ConfigureButtons(); });
    AddCommand(tpv, QStringLiteral("Configurar TPV"), QString(), [this] { ConfigurePOS(); });

    QMenu *actions = AddMenu(QStringLiteral("Acciones"), QStringLiteral("maImprimir"));
    // The caption is also the key runPrintAction compares. A caption changed only here would match
    // none of its tests and end in the last branch, the simplified invoice.
    const auto printItem = [&](const char *caption, const char *shortcut) {
        const QString action = QString::fromUtf8(caption);
        AddCommand(actions, action, QLatin1String(shortcut), saving([this, action] { runPrintAction(action); }));
    };
    printItem("Pasar por Caja", "F7");
    AddMenuSeparator(actions);
    printItem("Imprimir Albarán...", "F9");
    AddMenuSeparator(actions);
    printItem("Imprimir Factura...", "Ctrl+F");
    AddMenuSeparator(actions);
    printItem("Imprimir Factura Simplificada", "");
}

// Enables "Ver Factura" only for a loaded note whose invoice number is not blank. Active() and
// IsEmpty() are tested first, so the field is read only when there is a record.
void TkvTP303::UpdateCommands()
{
    sales::TdcAlbaranesVentasCab *cab = m_controller->AlbaranesVentasCab;
    const bool shown = cab->Active() && !cab->IsEmpty();
    EnableCommand(QStringLiteral("Ver Factura"), shown && !cab->NumFactura->AsString().trimmed().isEmpty());
}

// ---- commands

void TkvTP303::OpenCashModule(int tag)
{
    SavePendingEdits();
    const QString className = CashModuleClass(tag);
    // A tag without a class opens nothing, though the pending edits have been saved by then.
    if (className.isEmpty())
        return;
    OpenModuleWindow(className);
}

void TkvTP303::runPrintAction(const QString &action)
{
    if (action == QLatin1String("Pasar por Caja"))
        talvo::pos::PassThroughCash(*m_controller);
    else if (action == QLatin1String("Imprimir Albarán..."))
        m_controller->PrintDeliveryNote();
    else if (action == QLatin1String("Imprimir Factura..."))
        m_controller->PrintInvoice();
    else
        PrintSimplifiedInvoice(*m_controller);
    // Lets "Ver Factura" follow the invoice number in case the action has changed it. An action
    // that throws skips this.
    UpdateCommands();
}

// Called by the tile window's "CAJA" tile. It saves the pending edits itself, while the menu item
// gets that from its wrapper in buildMenus. The full name is needed in the call, because the plain
// one would find this member instead of the function.
void TkvTP303::PassThroughCash()
{
    SavePendingEdits();
    talvo::pos::PassThroughCash(*m_controller);
    UpdateCommands();
}

void TkvTP303::AddProductFromTile(const QString &producto, Currency units)
{
    talvo::pos::AddProductFromTile(*m_controller, producto, units);
}

void TkvTP303::LinesColExit(const QString &column)
{
    talvo::pos::LinesColExit(*m_controller, column);
}

void TkvTP303::FindPendingToInvoice()
{
    // The filter text is "<" followed by the third state item, index 2, so it depends on the order
    // of DeliveryNoteStateItems.
    const QString estado = QStringLiteral("<") + sales::DeliveryNoteStateItems().at(2);
    const QString serie = SeriesLetter(m_controller->NoteSettings().SerieTPV);
    // The lambda refers to estado and serie of this call, so it is valid only while this method
    // runs. With no series configured, no series filter is added.
    FindWith([&estado, &serie](TfwModuleForm *find) {
        if (TfwFieldFilters *presets = PresetFiltersOf(find)) {
            presets->Add(QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Estado"), estado);
            if (!serie.isEmpty())
                presets->Add(QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Serie"), serie);
        }
    });
}

// Lets the user pick an invoice in a modal search, then opens the delivery note that belongs to
// it. The search is limited to the point-of-sale series when there is one.
void TkvTP303::FindByInvoice()
{
    SavePendingEdits();
    const QString serie = SeriesLetter(m_controller->NoteSettings().SerieTPV);
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvVE401"));
    QVariant chosen;
    // The first callback prepares the search window and the second copies its result as it closes,
    // so find is not touched after this call.
    const int answer = ShowModuleModalOwned(
        find,
        [&] {
            find->Link()->SetMode(QStringLiteral("LOOKUP"));
            find->Link()->CallerClass = ClassName();
            if (TfwFieldFilters *presets = PresetFiltersOf(find); presets && !serie.isEmpty())
                presets->Add(QStringLiteral("FacturasVentas"), QStringLiteral("Serie"), serie);
        },
        [&](int) { chosen = find->Link()->ResultValue; });
    // Cancelling, or closing without a value, keeps the current note.
    if (answer != mrOk || !chosen.isValid() || chosen.isNull())
        return;
    // A list result is reduced to its first value. An empty list gives an invalid value, which
    // toString turns into an empty text.
    if (chosen.typeId() == QMetaType::QVariantList)
        chosen = chosen.toList().value(0);
    const QString numero = NoteOfInvoice(*m_controller->Cab->Connection(), CurrentCompany, chosen.toString());
    if (!numero.isEmpty())
        OpenNumber(numero);
}

// The access check comes before the settings are read. They reach the controller only if
// EditOptions returns true, so a cancelled dialog changes nothing in the running sale.
void TkvTP303::ConfigurePOS()
{
    RequireRestrictedAreaAccess();
    TfwHourglass hourglass;
    TVE302E settings(kvRegistroEmpresaActiva().Nombre);
    // The changed settings take effect at once, the customer display included.
    if (EditOptions(settings))
        m_controller->ApplyPOSSettings(settings.ControllerSettings());
}

void TkvTP303::ConfigureButtons()
{
    RequireRestrictedAreaAccess();
    SavePendingEdits();
    ShowModuleModalOwned(CreateModule(QStringLiteral("TkvOv010G")));
    // The templates may have been edited in the modal window, so each docked tile window is loaded
    // again, whatever the answer was; the cast passes over other docked modules.
    for (TfwModuleForm *docked : DockModules())
        if (auto *tiles = qobject_cast<TkvTP303T *>(docked))
            tiles->LoadTiles();
}

// ---- framework slots

void TkvTP303::LoadData()
{
    TDocumentCardWindow::LoadData();
    // Opened with a key, the window shows that note; without one it continues or starts a sale.
    // The commands are updated last because they depend on the note that results.
    if (!HasLinkKey())
        ContinueOrStartSale(*m_controller);
    UpdateCommands();
}

void TkvTP303::LoadUserData()
{
    TDocumentCardWindow::LoadUserData();
    // m_dockWidth is applied to the panel in AfterConstruction; the default width stands in when
    // nothing is stored.
    m_dockWidth = ReadInteger(kDockWidthValue, kDockPanelButtonsDefaultWidth);
}

void TkvTP303::SaveUserData()
{
    TDocumentCardWindow::SaveUserData();
    // Without a panel nothing is written, so the width stored earlier remains.
    if (layout::TfwDockPanel *panel = buttonsPanel())
        WriteInteger(kDockWidthValue, panel->width());
}

// A note another window opened to reprice asks once about its prices.
void TkvTP303::FirstShownAndLoaded()
{
    if (!HasLinkKey() || Link()->Command.compare(QLatin1String("RecalcularTarifas"), Qt::CaseInsensitive) != 0
        || Numero().trimmed().isEmpty())
        return;
    // The call is made for either answer: a "no" reaches the controller as false.
    m_controller->ReapplyToLines(ConfirmYes(QStringLiteral("¿Desea actualizar los precios en las líneas?")));
}

void TkvTP303::closeEvent(QCloseEvent *event)
{
    // The base class decides whether the window may close, so the event is examined only
    // afterwards. A refused close leaves the customer display as it is.
    TDocumentCardWindow::closeEvent(event);
    if (event->isAccepted())
        m_controller->ShowDisplayWelcome();
}

} // namespace talvo::pos
