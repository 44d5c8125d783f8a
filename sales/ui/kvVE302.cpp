/*
 * Runs a delivery-note card: it builds the menus and turns each command into a call on the
 * controller or a module window opened with the note's number or customer. Creation makes the
 * controller first, hands its data sets and calls to the card base, and builds the menus last,
 * because all of these steps use the controller. Commands that open windows, print or export save
 * pending edits before they read the note. The line import and the duplicate refresh the
 * controller after their window closes. UpdateCommands reduces the shown note to a small state
 * from which the commands are enabled.
 */
#include "sales/ui/kvVE302.h"

#include <QCloseEvent>
#include <QMenu>
#include <QRegularExpression>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/DeliveryNoteCard.h"
#include "sales/SalesDocumentServices.h"
#include "sales/SalesTexts.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranesVentas.h"
#include "sales/DocumentCardLayouts.h"
#include "sales/ui/SalesCardSupport.h"
#include "sales/ui/kvVE302L.h"
#include "shell/core/CompanyParameters.h"
#include "stock/dmMovimientos.h"

namespace talvo::sales {

namespace {

const TCompanyParameter<bool> ExportarAlbaranSocio {QStringLiteral("ExportarAlbaranSocio")};

} // namespace

TkvVE302::TkvVE302(QWidget *owner, bool embedded, QObject *master)
    : TDocumentCardWindow(0, owner, embedded, master)
{
}

TkvVE302::~TkvVE302() = default;

void TkvVE302::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    // The controller has to exist before SetUpCard and buildMenus, since both dereference it at
    // once for the document, the data sets and the menu items.
    m_controller = new TpcEdicionAlbaranesVentas(this, SessionConnection,
        TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()),
        TDeliveryNoteSettings::Of(kvRegistroEmpresaActiva()));
    m_controller->Card = this;
    m_controller->SetAsk(WindowAsk());
    SetUpCard({.Document = m_controller->Document(),
        .LinesSource = m_controller->LinSource,
        .DesignDataSets
        = {m_controller->Variables, m_controller->Products()->DataSet(), m_controller->ProductosStocks->DataSet()},
        .DockMaster = m_controller,
        .Caption = QStringLiteral("Albarán Venta"),
        .CaptionFields = QStringLiteral("Numero;VenNombre"),
        .KeyFields = QStringLiteral("Numero"),
        .Layout = DeliveryNoteCardLayout(),
        .Finder = QStringLiteral("TkvVE301"),
        .Calls = documents::DocumentCardCallsOf(m_controller)});
    buildMenus();
}

// ---- menus

void TkvVE302::buildMenus()
{
    // The handlers below capture this pointer by value. They run long after this method has
    // returned, so capturing the local by reference would leave them with a dangling one.
    TpcEdicionAlbaranesVentas *c = m_controller;

    QMenu *customer = AddMenu(QStringLiteral("Cliente"), QStringLiteral("maCliente"));
    AddSalesMenuItems(*this, customer, c->MenuCliente());
    AddMenuSeparator(customer);
    QMenu *crm = AddSubMenu(QStringLiteral("CRM"), customer);
    AddCommand(crm, QStringLiteral("Actividades Cliente..."), QString(), [this] {
        SavePendingEdits();
        // The number is read after the save, so a customer typed just before is the one used. With
        // 0 no window opens.
        if (const int cliente = m_controller->Cab->VenCliente->AsInteger(); cliente != 0)
            OpenModuleWindow(QStringLiteral("TkvCRM002"), cliente, false);
    });
    AddMenuSeparator(crm);
    AddCommand(crm, QStringLiteral("Actividades Proyecto..."), QString(), [this] {
        SavePendingEdits();
        const QString proyecto = m_controller->Cab->Proyecto->AsString();
        if (!proyecto.trimmed().isEmpty())
            OpenModuleWindow(QStringLiteral("TkvCRM006"), proyecto, false);
    });
    AddCommand(crm, QStringLiteral("Actividades Albarán..."), QString(), [this] {
        SavePendingEdits();
        OpenModuleWindow(QStringLiteral("TkvCRM009"), Numero(), false);
    });
    AddMenuSeparator(customer);
    AddCommand(customer, QStringLiteral("Tarjeta Fidelización..."), QString(), [this] {
        SavePendingEdits();
        // This test is stricter than the one for the customer's activities: customer -1 would open
        // those but not the loyalty card.
        if (const int cliente = m_controller->Cab->VenCliente->AsInteger(); cliente > 0)
            OpenModuleWindow(QStringLiteral("TkvTAR010"),
                QVariantMap {{QStringLiteral("Mode"), QStringLiteral("ALBARAN")}, {QStringLiteral("Key"), cliente}},
                true);
    });

    QMenu *product = AddMenu(QStringLiteral("Producto"), QStringLiteral("maProducto"));
    AddSalesMenuItems(*this, product, c->MenuProducto());

    QMenu *lines = AddMenu(QStringLiteral("&Líneas"), QStringLiteral("maAcciones"));
    AddCommand(lines, QStringLiteral("Insertar"), QStringLiteral("Ctrl+Insert"), [c] { c->InsertLine(); });
    AddCommand(lines, QStringLiteral("Subir Línea"), QStringLiteral("Ctrl+1"), [c] { c->MoveLineUp(); });
    AddCommand(lines, QStringLiteral("Bajar Línea"), QStringLiteral("Ctrl+9"), [c] { c->MoveLineDown(); });
    AddMenuSeparator(lines);
    AddCommand(lines, QStringLiteral("Importar de otro Albarán..."), QString(), [this] { ImportLines(); });
    AddCommand(lines, QStringLiteral("Pegar desde Excel..."), QStringLiteral("Ctrl+Shift+V"),
        [c] { c->PasteFromSpreadsheet(); });
    AddCommand(lines, QStringLiteral("Importar de Lector..."), QString(), [this] { importFromReader(); });
    AddMenuSeparator(lines);
    AddCommand(lines, QStringLiteral("Componentes Conjunto"), QString(), [c] { c->ShowKitComponents(); });

    QMenu *note = AddMenu(QStringLiteral("Albarán"), QStringLiteral("maAlbaran"));
    AddCommand(note, QStringLiteral("Nuevo"), QStringLiteral("F6"), [this] { AppendMainRecord(); });
    AddMenuSeparator(note);
    AddCommand(note, QStringLiteral("Duplicar"), QStringLiteral("Ctrl+D"), [this] { Duplicate(); });
    AddMenuSeparator(note);
    AddCommand(note, QStringLiteral("Pendiente de Facturar..."), QString(), [this] { FindPendingToInvoice(); });
    AddMenuSeparator(note);
    AddCommand(note, QStringLiteral("Ver Pedido Origen"), QString(), [c] { c->ShowSourceOrder(); });
    AddCommand(note, QStringLiteral("Ver Presupuesto Origen"), QString(), [c] { c->ShowSourceQuote(); });
    AddCommand(note, QStringLiteral("Ver Pedido eCommerce"), QStringLiteral("Ctrl+Y"), [this] { ViewWebShopOrder(); });
    AddCommand(note, QStringLiteral("Ver Factura Destino"), QString(), [c] { c->ShowDestinationInvoice(); });
    AddMenuSeparator(note);
    AddCommand(note, QStringLiteral("Embalajes"), QStringLiteral("Alt+F6"), [this] { Packaging(); });
    AddMenuSeparator(note);
    AddCommand(note, QStringLiteral("Retroceder..."), QStringLiteral("Alt+F9"), [c] { c->RollBack(); });
    AddMenuSeparator(note);
    AddCommand(note, QStringLiteral("Cambiar la Serie..."), QString(), [c] { c->ChangeSeries(); });
    // The parameter is read once, while the menus are built, so changing it does not add or remove
    // the command on a card that is already open.
    if (ExportarAlbaranSocio()) {
        AddMenuSeparator(note);
        AddCommand(note, PartnerExportCaption(), QString(), [this] { ExportToPartner(); });
    }
    AddMenuSeparator(note);

    QMenu *print = AddMenu(QStringLiteral("&Imprimir"), QStringLiteral("maImprimir"));
    AddCommand(print, QStringLiteral("Albarán..."), QStringLiteral("F9"), [this] {
        SavePendingEdits();
        m_controller->PrintDeliveryNote();
    });
    AddMenuSeparator(print);
    AddCommand(print, QStringLiteral("Factura..."), QStringLiteral("F7"), [this] {
        SavePendingEdits();
        m_controller->PrintInvoice();
    });
    AddMenuSeparator(print);
    AddCommand(print, QStringLiteral("Etiquetas..."), QStringLiteral("Ctrl+E"), [this] { Labels(); });
}

void TkvVE302::UpdateCommands()
{
    TdcAlbaranesVentasCab *cab = m_controller->AlbaranesVentasCab;
    // Active is tested before IsEmpty, so a closed data set is not asked for its rows. When
    // nothing is shown, Estado is 0 and the document numbers keep the defaults of the state.
    const bool shown = cab->Active() && !cab->IsEmpty();
    TDeliveryNoteCardState state;
    state.Estado = shown ? cab->Estado->AsInteger() : 0;
    // The insert state is taken outside the guard, so a new note is reported as such even while
    // the data set still counts as empty.
    state.Inserting = cab->State() == dataset::DataSetState::Insert;
    if (shown) {
        state.NumPedido = cab->NumPedido->AsString();
        state.NumPresupuesto = cab->NumPresupuesto->AsString();
        state.NumFactura = cab->NumFactura->AsString();
        state.HasECommerceId = !cab->eCommerceId->IsNull();
    }
    state.WebLink = WebShopLinkInUse();
    EnableCommands(DeliveryNoteCommandStates(state));
}

// ---- commands

void TkvVE302::ImportLines()
{
    TpcEdicionAlbaranesVentas *c = m_controller;
    // A save can leave the header or the lines in edit. The second test then ends the command, so
    // the import window does not open over unsaved changes and the later Refresh does not meet
    // them.
    if (c->Cab->IsEditing() || c->Lin->IsEditing()) {
        SavePendingEdits();
        if (c->Cab->IsEditing() || c->Lin->IsEditing())
            return;
    }
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE302L"));
    // The key is a pair in fixed order: the note's number first, then its customer.
    w->Link()->KeyValue = QVariantList {Numero(), c->Cab->VenCliente->AsInteger()};
    TLineImportResult result;
    // The result is copied out in the callback while the window is at hand, and the code after the
    // call uses only that copy.
    ShowModuleModalOwned(w, {}, [&](int) { result = TLineImportResult::Of(w->Link()->ResultValue); });
    // The refresh runs even if nothing was imported. It comes before ReapplyToLines so that the
    // reapplying starts from the lines as they now stand, and the result's flag says whether
    // prices are updated too.
    c->Refresh();
    if (result.Importado)
        c->ReapplyToLines(result.ActualizarTarifas);
}

void TkvVE302::Duplicate()
{
    TfwModuleForm *w = nullptr;
    {
        // The inner block ends the hourglass before the modal window is shown; without it the wait
        // cursor would stay on while the user fills in the options.
        TfwHourglass hourglass;
        SavePendingEdits();
        w = CreateModule(QStringLiteral("TkvVE302DU"));
        w->Link()->KeyValue = Numero();
    }
    ShowModuleModalOwned(w);
    // The card is refreshed whatever the outcome, because the window's result is not looked at
    // here.
    m_controller->Refresh();
}

void TkvVE302::Packaging()
{
    SavePendingEdits();
    // This window also gets the header data set as its master, besides the number as its key.
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE303"), m_controller->Cab);
    w->Link()->KeyValue = Numero();
    ShowModuleModalOwned(w);
}

void TkvVE302::Labels()
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        SavePendingEdits();
        w = CreateModule(QStringLiteral("TkvVE302ET"));
        // The preset limits the labels to the lines of this note. If the window has no preset
        // filters it still opens, just without that limit.
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(QStringLiteral("AlbaranesVentasLin"), QStringLiteral("Numero"), Numero());
    }
    ShowModuleModalOwned(w);
    TfwModuleDBForm::RefreshData();
}

void TkvVE302::ViewWebShopOrder()
{
    SavePendingEdits();
    const TWebShopOrderPages pages = WebShopOrderPages();
    switch (WebShopLinkInUse()) {
    case TSalesWebLink::PrestaShop:
        // This link finds the order by eCommerceId, so a null id stops the command before Value is
        // taken. The other link uses the order number and makes no such test.
        if (m_controller->AlbaranesVentasCab->eCommerceId->IsNull())
            throw EStop(QStringLiteral("Pedido no vinculado con PrestaShop"));
        pages.OpenWebShopOrderPage(m_controller->AlbaranesVentasCab->eCommerceId->Value());
        break;
    case TSalesWebLink::Ylos:
        pages.OpenYlosOrderPage(m_controller->AlbaranesVentasCab->NumPedido->AsString());
        break;
    case TSalesWebLink::None:
        break;
    }
}

void TkvVE302::importFromReader()
{
    const std::optional<QString> read = MessageService()->inputText(
        QStringLiteral("Importar de Lector"), QStringLiteral("Códigos leídos"), QString());
    // Cancelling gives no value and ends here, whereas accepting an empty text goes on with an
    // empty list.
    if (!read)
        return;
    // A run of blanks, line breaks and semicolons counts as one separator, and empty parts are
    // dropped. The text "A1; B2", a line break and "A1" gives A1, B2, A1: order and repeats are
    // kept, so a code read twice arrives twice.
    m_controller->ImportFromReader(read->split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts));
}

void TkvVE302::ExportToPartner()
{
    SavePendingEdits();
    // The lines are built before the question because it states how many there are. Refusing it,
    // or leaving the file dialog without a path, ends the command with nothing written.
    const QStringList lines = PartnerExportLines(*m_controller->AlbaranesVentasCab, *m_controller->AlbaranesVentasLin);
    if (!ConfirmYes(PartnerExportQuestion(int(lines.size()))))
        return;
    TfwFileRequest request;
    request.kind = TfwFileRequest::Save;
    request.fileName = ReadString(PartnerFileValueName(), PartnerDefaultFileName());
    request.filter = QStringLiteral("Archivos (*.txt)|*.txt");
    request.defaultExt = QStringLiteral("txt");
    const std::optional<QString> path = MessageService()->chooseFile(request);
    if (!path || path->isEmpty())
        return;
    {
        TfwHourglass hourglass;
        // A failed write leaves by exception, which also restores the cursor as the hourglass goes
        // out of scope.
        if (!WritePartnerExportFile(*path, lines))
            throw EStop(QStringLiteral("No se ha podido escribir el fichero ") + *path);
    }
    // The path is remembered only after a successful write, so a failed export keeps the earlier
    // one as the next proposal.
    WriteString(PartnerFileValueName(), *path);
}

void TkvVE302::NewForCustomer(int cliente)
{
    // The new record must come first; otherwise the customer would be set on the note currently
    // shown.
    AppendMainRecord();
    m_controller->Cab->VenCliente->setAsInteger(cliente);
}

// ---- framework slots

// A note the duplicate opened asks once about its prices.
void TkvVE302::FirstShownAndLoaded()
{
    // The question needs all three: a link key, the command RecalcularTarifas in whatever case,
    // and a number that is not blank. A card opened in another way skips it.
    if (!HasLinkKey() || Link()->Command.compare(QLatin1String("RecalcularTarifas"), Qt::CaseInsensitive) != 0
        || Numero().trimmed().isEmpty())
        return;
    // Answering no does not skip the call: the lines are reapplied either way, and the answer only
    // decides the argument about prices.
    m_controller->ReapplyToLines(ConfirmYes(QStringLiteral("¿Desea actualizar los precios en las líneas?")));
}

void TkvVE302::closeEvent(QCloseEvent *event)
{
    TfwMFData::closeEvent(event);
    // The base may refuse the close. The customer display is closed only once the event is
    // accepted, so a card that stays open keeps it.
    if (event->isAccepted())
        m_controller->CloseCustomerDisplay();
}

void TkvVE302::FindPendingToInvoice()
{
    // The preset is "<" followed by the text of the third state (index 2), so the search asks for
    // the states below that one. Reordering or shortening the state list would change what this
    // command finds.
    const QString preset = QStringLiteral("<") + DeliveryNoteStateItems().at(2);
    FindWith([&preset](TfwModuleForm *find) {
        if (TfwFieldFilters *presets = PresetFiltersOf(find))
            presets->Add(QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Estado"), preset);
    });
}

bool TkvVE302::PasteFromSpreadsheet(documents::TSpreadsheetPasteRequest &request)
{
    return RunSpreadsheetPaste(this, request);
}

} // namespace talvo::sales
