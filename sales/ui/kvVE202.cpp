/*
 * Runs the quote and order card as one window class whose kind decides the caption, layout,
 * finder, menus and commands. Creation builds the controller first and then wires the card, the
 * menus and the field buttons to it. Menu commands either call the controller directly or go
 * through a window method that saves pending edits, opens another window and, in several cases,
 * refreshes the controller afterwards. UpdateCommands condenses the current record into a small
 * state, from which the enabled commands are worked out.
 */
#include "sales/ui/kvVE202.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/WebShopParams.h"
#include "masterdata/dmProductos.h"
#include "stock/dmMovimientos.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesCardCommands.h"
#include "sales/SalesTexts.h"
#include "sales/SalesWebOrders.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/DocumentCardLayouts.h"
#include "sales/ui/SalesCardSupport.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

namespace {

// Translates the shell's link kind into the one the sales commands use. The None case breaks
// instead of returning, so it shares the final return with a value that matches no case.
TSalesWebLink webLink()
{
    switch (ECommerceLinkKind()) {
    case TECommerceLinkKind::Ylos:
        return TSalesWebLink::Ylos;
    case TECommerceLinkKind::PrestaShop:
        return TSalesWebLink::PrestaShop;
    case TECommerceLinkKind::None:
        break;
    }
    return TSalesWebLink::None;
}

// The web shop service is optional. Without it the caller gets default settings, not a null to
// check for.
TECommerceLinkSettings linkSettings(int company)
{
    IECommerceLink *link = SalesDocumentServices().ECommerce.get();
    return link ? link->Settings(company) : TECommerceLinkSettings();
}

} // namespace

TkvSalesDocumentCard::TkvSalesDocumentCard(int kind, QWidget *owner, bool embedded, QObject *master)
    : TDocumentCardWindow(kind, owner, embedded, master)
{
}

// The order of steps matters: the controller must exist before SetUpCard takes its datasets, and
// before the menus and field buttons capture it or reach through it.
void TkvSalesDocumentCard::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_controller = new TpcEdicionDocumentosVentas(
        this, SessionConnection, TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
    TdcDocumentosVentasCab *cab = m_controller->Cab;
    // The header must know its kind early: UpdateCommands later reads it back from here, not from
    // the window.
    cab->SetTipoDoc(Kind());
    m_controller->Card = this;
    m_controller->SetAsk(WindowAsk());

    // The kind is part of the key because quotes and orders share the same header component, so a
    // number is looked up together with its kind.
    SetUpCard({.Document = m_controller->Document(),
        .LinesSource = m_controller->LinSource,
        .DesignDataSets
        = {m_controller->Variables, m_controller->Productos()->DataSet(), m_controller->ProductosStocks->DataSet()},
        .DockMaster = cab,
        .Caption = isOrder() ? QStringLiteral("Pedido Venta") : QStringLiteral("Presupuesto Venta"),
        .CaptionFields = QStringLiteral("Numero;VenNombre"),
        .KeyFields = QStringLiteral("TipoDoc;Numero"),
        .Layout = SalesDocumentCardLayout(Kind()),
        .Finder = isOrder() ? QStringLiteral("TkvVE201") : QStringLiteral("TkvVE101"),
        .Calls = documents::DocumentCardCallsOf(m_controller)});
    buildMenus();

    // Only the Ylos link puts a button on the web status and customer comment fields. Fields
    // without an annex are passed over. The handler reads the series and number when clicked, so
    // it acts on the document shown at that moment, not the one present at creation.
    if (isOrder() && webLink() == TSalesWebLink::Ylos)
        for (dataset::Field *field : std::initializer_list<dataset::Field *> {cab->WebEstatus, cab->ComentarioCliente})
            if (TfwFieldAnnex *annex = FieldAnnexOf(field))
                annex->OnButtonClick = [this](TfwFieldAnnex &) {
                    m_controller->ECommerceOrderState(m_controller->Cab->Serie->AsInteger(), Numero(), 0);
                };
    if (!isOrder()) {
        // Quotes have no production or purchase order.
        m_controller->Lin->NumeroOP->setVisible(false);
        m_controller->Lin->PedidoCompraNumero->setVisible(false);
    }
}

// ---- menus

void TkvSalesDocumentCard::buildMenus()
{
    // Commands that need nothing from the window capture this copy of the pointer; the others
    // capture the window. The copy stays valid because m_controller is set once, before the menus
    // are built, and is not replaced in this class.
    TpcEdicionDocumentosVentas *c = m_controller;
    const bool order = isOrder();

    QMenu *customer = AddMenu(QStringLiteral("&Cliente"), QStringLiteral("MenuCliente"));
    AddSalesMenuItems(*this, customer, c->MenuCliente());
    AddMenuSeparator(customer);
    QMenu *crm = AddSubMenu(QStringLiteral("CRM"), customer);
    // Edits are saved first so that the customer code read next is the stored one. Code 0 means no
    // customer has been entered, and then nothing opens.
    AddCommand(crm, QStringLiteral("Actividades Cliente..."), QString(), [this] {
        SavePendingEdits();
        if (m_controller->Cab->VenCliente->AsInteger() != 0)
            openCrm(QStringLiteral("TkvCRM002"), m_controller->Cab->VenCliente->AsInteger(), false);
    });
    AddMenuSeparator(crm);
    AddCommand(crm, QStringLiteral("Actividades Proyecto..."), QString(), [this] {
        SavePendingEdits();
        if (!m_controller->Cab->Proyecto->AsString().trimmed().isEmpty())
            openCrm(QStringLiteral("TkvCRM006"), m_controller->Cab->Proyecto->AsString(), false);
    });
    // Passes the header as master in place of a key, so the activities window takes the document
    // from the header itself. The two commands above do the opposite and pass a key without a
    // master.
    AddCommand(crm, order ? QStringLiteral("Actividades Pedido...") : QStringLiteral("Actividades Presupuesto..."),
        QString(), [this] {
            SavePendingEdits();
            openCrm(isOrder() ? QStringLiteral("TkvCRM007") : QStringLiteral("TkvCRM008"), QVariant(), true);
        });

    QMenu *product = AddMenu(QStringLiteral("&Producto"), QStringLiteral("MenuProducto"));
    AddSalesMenuItems(*this, product, c->MenuProducto());

    QMenu *lines = AddMenu(QStringLiteral("&Líneas"), QStringLiteral("MenuLineas"));
    if (!order)
        AddMenuSeparator(lines);
    AddCommand(lines, QStringLiteral("Insertar Línea"), QStringLiteral("Ctrl+Insert"), [c] { c->InsertLineHere(); });
    AddCommand(lines, QStringLiteral("Subir Línea"), QStringLiteral("Ctrl+1"), [c] { c->MoveLineUp(); });
    AddCommand(lines, QStringLiteral("Bajar Línea"), QStringLiteral("Ctrl+9"), [c] { c->MoveLineDown(); });
    AddMenuSeparator(lines);
    AddCommand(lines,
        order ? QStringLiteral("Importar de otro Pedido...") : QStringLiteral("Importar de otro Presupuesto..."),
        QString(), [this] { importLines(); });
    AddCommand(lines, QStringLiteral("Pegar desde Excel..."), QStringLiteral("Ctrl+Shift+V"),
        [c] { c->PasteFromSpreadsheet(); });
    AddMenuSeparator(lines);
    AddCommand(lines, QStringLiteral("Componentes Conjunto"), QString(), [c] { c->EditKitComponents(); });
    if (order) {
        AddCommand(lines, QStringLiteral("Crear Orden Producción"), QString(), [c] { c->ProductionOrderAction(); });
        AddMenuSeparator(lines);
        AddCommand(lines, QStringLiteral("Crear Pedido Compra"), QString(), [c] { c->CreatePurchaseOrder(); });
    }

    QMenu *doc
        = AddMenu(order ? QStringLiteral("Pedido") : QStringLiteral("&Presupuesto"), QStringLiteral("MenuDocumento"));
    AddCommand(doc, QStringLiteral("Nuevo"), QStringLiteral("F6"), [this] { AppendMainRecord(); });
    AddMenuSeparator(doc);
    AddCommand(doc, QStringLiteral("Duplicar"), QStringLiteral("Ctrl+D"), [this] { duplicate(); });
    AddMenuSeparator(doc);
    // A card builds just one of these two branches, so Ctrl+F can create a delivery note on an
    // order and convert a quote to an order without the shortcuts clashing. F9 is shared in the
    // same way in the print menu.
    if (order) {
        AddCommand(doc, QStringLiteral("Crear Albarán..."), QStringLiteral("Ctrl+F"), [this] {
            SavePendingEdits();
            m_controller->ServeOrderAndSync();
        });
        AddMenuSeparator(doc);
        AddCommand(doc, QStringLiteral("Ver Albaranes del Pedido"), QString(), [c] { c->ShowOrderDeliveryNotes(); });
        AddCommand(doc, QStringLiteral("Ver Presupuesto Origen"), QString(), [c] { c->ShowLinkedDocument(); });
        AddCommand(doc, QStringLiteral("Ver Pedido eCommerce"), QStringLiteral("Ctrl+Y"), [this] { viewWebOrder(); });
        // This is decided once, when the menu is built: a change of web link while the card is
        // open does not add or remove the command, although UpdateCommands reads the link afresh.
        if (webLink() == TSalesWebLink::Ylos)
            AddCommand(doc, QStringLiteral("Cambiar Estado en Web eCommerce"), QStringLiteral("Ctrl+W"),
                [this] { m_controller->ECommerceOrderState(m_controller->Cab->Serie->AsInteger(), Numero(), 0); });
        AddMenuSeparator(doc);
        AddCommand(doc, QStringLiteral("Calculo Necesidades"), QString(), [this] { needs(); });
        AddMenuSeparator(doc);
    } else {
        AddCommand(doc, QStringLiteral("Convertir a Pedido..."), QStringLiteral("Ctrl+F"), [this] {
            SavePendingEdits();
            m_controller->ConvertToOrder();
        });
        AddCommand(doc, QStringLiteral("Ver Pedido Destino"), QString(), [c] { c->ShowLinkedDocument(); });
        AddMenuSeparator(doc);
        AddCommand(
            doc, QStringLiteral("Archivos Vinculados "), QStringLiteral("Alt+F6"), [this] { openLinkedFiles(); });
        AddCommand(doc, QStringLiteral("Ver Albaranes"), QString(), [this] { openDeliveryNotes(); });
        AddMenuSeparator(doc);
        AddCommand(doc, QStringLiteral("Calculo Necesidades"), QString(), [this] { needs(); });
        AddMenuSeparator(doc);
        AddMenuSeparator(doc);
    }
    AddCommand(doc, QStringLiteral("Pasar a Histórico..."), QString(), [c] { c->PassToHistory(); });
    AddCommand(doc, QStringLiteral("Retroceder..."), QStringLiteral("Alt+F9"), [c] { c->RollBack(); });

    QMenu *print = AddMenu(QStringLiteral("&Imprimir"), QStringLiteral("MenuImprimir"));
    if (order) {
        AddCommand(print, QStringLiteral("Pedido..."), QStringLiteral("F9"), [this] {
            SavePendingEdits();
            m_controller->PrintOrder();
        });
        AddMenuSeparator(print);
        AddCommand(print, QStringLiteral("Etiquetas..."), QStringLiteral("Ctrl+E"), [this] { labels(); });
    } else {
        AddCommand(print, QStringLiteral("Presupuesto..."), QStringLiteral("F9"), [this] {
            SavePendingEdits();
            m_controller->PrintQuote();
        });
    }
}

// Gathers what the enabling rules depend on. With a closed or empty header the state falls back to
// status 0, no source quote and no web order id, so the fields are not read when there is no
// record.
void TkvSalesDocumentCard::UpdateCommands()
{
    TdcDocumentosVentasCab *cab = m_controller->Cab;
    const bool shown = cab->Active() && !cab->IsEmpty();
    TSalesCardState state;
    state.TipoDoc = cab->GetTipoDoc();
    state.Estado = shown ? cab->Estado->AsInteger() : 0;
    state.PresupuestoOrigen = shown ? cab->PresupuestoOrigen->AsString() : QString();
    state.WebLink = webLink();
    state.HasECommerceId = shown && !cab->eCommerceId->IsNull();
    EnableCommands(SalesCardCommandStates(state));
}

// ---- commands

void TkvSalesDocumentCard::importLines()
{
    // The import works on the stored document, so it must not start over unsaved changes. Nothing
    // is saved when neither the header nor the lines are being edited.
    const auto editing = [](const TfwDataComponent *dc) { return dc->IsEditing(); };
    if (editing(m_controller->Cab) || editing(m_controller->Lin)) {
        try {
            SavePendingEdits();
        } catch (const MessageError &) {
            // A refused save ends the command here, leaving the user in the edit with the import
            // window unopened.
            return;
        }
        // A save can also return without an exception and still leave the header or the lines in
        // edit; that stops the import too.
        if (editing(m_controller->Cab) || editing(m_controller->Lin))
            return;
    }
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE202L"));
    // The order is number, kind, customer: order 1045 of customer 320 passes "1045", the order
    // kind and 320. The duplicate window takes its key the other way round, kind before number.
    w->Link()->KeyValue = QVariantList {Numero(), Kind(), m_controller->Cab->VenCliente->AsInteger()};
    ShowModuleModalOwned(w);
    // The lines may have changed behind the controller's back while the modal window was open, so
    // they are read again.
    m_controller->Refresh();
}

// Saving first makes the copy start from what the user sees, since the other window receives only
// the kind and number and not the data.
void TkvSalesDocumentCard::duplicate()
{
    SavePendingEdits();
    OpenModuleWindow(QStringLiteral("TkvVE202DU"), QVariantList {Kind(), Numero()}, true);
    m_controller->Refresh();
}

void TkvSalesDocumentCard::openLinkedFiles()
{
    SavePendingEdits();
    // Quote 1045 uses the folder "Presupuestos Ventas/1045". A blank number would point at the
    // parent folder shared by the quotes, so nothing opens then.
    if (!Numero().trimmed().isEmpty())
        OpenLinkedFilesFolder(QStringLiteral("Presupuestos Ventas/") + Numero(), WindowAsk());
}

// The preset goes in before the window is shown, so that its first load is already filtered. A
// window that offers no preset filters opens without one. The two flags are independent: the
// delivery notes list uses neither, while the needs calculation uses both.
void TkvSalesDocumentCard::openWithPreset(const QString &className, const QString &table, const QString &field,
    const QString &value, bool modal, bool refresh)
{
    TfwModuleForm *w = nullptr;
    {
        // The inner block ends the wait cursor before the window is shown; otherwise it would stay
        // on for as long as a modal window is open.
        TfwHourglass hourglass;
        w = CreateModule(className);
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(table, field, value);
    }
    if (modal)
        ShowModuleModalOwned(w);
    else
        w->ShowModule();
    if (refresh)
        m_controller->Refresh();
}

void TkvSalesDocumentCard::openDeliveryNotes()
{
    SavePendingEdits();
    openWithPreset(QStringLiteral("TkvVE301"), QStringLiteral("AlbaranesVentasCab"), QStringLiteral("NumPresupuesto"),
        Numero(), false, false);
}

// The kind picks the window class, while the filter itself carries only the document number.
void TkvSalesDocumentCard::needs()
{
    SavePendingEdits();
    openWithPreset(isOrder() ? QStringLiteral("TkvVE221D") : QStringLiteral("TkvVE221P"),
        QStringLiteral("DocumentosVentasCab"), QStringLiteral("Numero"), Numero(), true, true);
}

// Sets up the window itself instead of calling openWithPreset, because labels need two filters,
// kind and number, and that helper adds just one. Both values come from the lines component, not
// the header.
void TkvSalesDocumentCard::labels()
{
    SavePendingEdits();
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(QStringLiteral("TkvVE202E"));
        if (TfwFieldFilters *presets = PresetFiltersOf(w)) {
            presets->Add(QStringLiteral("DocumentosVentasLin"), QStringLiteral("TipoDoc"),
                m_controller->Lin->TipoDoc->AsString());
            presets->Add(
                QStringLiteral("DocumentosVentasLin"), QStringLiteral("Numero"), m_controller->Lin->Numero->AsString());
        }
    }
    ShowModuleModalOwned(w);
    m_controller->Refresh();
}

// The two shops identify an order differently: PrestaShop by the web id kept in the header, Ylos
// by the document's own number together with the company's link settings. With no link the command
// does nothing beyond saving.
void TkvSalesDocumentCard::viewWebOrder()
{
    SavePendingEdits();
    switch (webLink()) {
    case TSalesWebLink::PrestaShop:
        OpenPrestaShopOrder(WebShopParamsOf(kvRegistroEmpresaActiva()), m_controller->Cab->eCommerceId->Value());
        break;
    case TSalesWebLink::Ylos:
        OpenYlosOrder(Numero(), linkSettings(m_controller->Environment().Company));
        break;
    case TSalesWebLink::None:
        break;
    }
}

// An invalid key means none was given, and the window's link is then left untouched. The key has
// to be set before the window is shown, since that is when it is used to load.
void TkvSalesDocumentCard::openCrm(const QString &className, const QVariant &key, bool withMaster)
{
    TfwModuleForm *w = CreateModule(className, withMaster ? m_controller->Cab : nullptr);
    if (key.isValid())
        w->Link()->KeyValue = key;
    w->ShowModule();
}

// Appending comes first so that the customer lands on the new record and does not overwrite the
// one on show.
void TkvSalesDocumentCard::NewForCustomer(int cliente)
{
    AppendMainRecord();
    m_controller->Cab->VenCliente->setAsInteger(cliente);
}

// ---- framework slots

// An order the duplicate opened asks once about its prices.
void TkvSalesDocumentCard::FirstShownAndLoaded()
{
    // The question is asked only for an order opened by key in the recalculation mode and with a
    // number loaded. The mode is compared without regard to case.
    if (!isOrder() || !HasLinkKey()
        || Link()->Mode().compare(QLatin1String("RecalcularTarifas"), Qt::CaseInsensitive) != 0
        || Numero().trimmed().isEmpty())
        return;
    // Both answers lead to ReapplyAll: the answer is its argument and does not decide whether it
    // runs.
    m_controller->ReapplyAll(ConfirmYes(QStringLiteral("¿Desea actualizar los precios en las líneas?")));
}

bool TkvSalesDocumentCard::PasteFromSpreadsheet(documents::TSpreadsheetPasteRequest &request)
{
    return RunSpreadsheetPaste(this, request);
}

// ---- the two kinds

TkvVE202::TkvVE202(QWidget *owner, bool embedded, QObject *master)
    : TkvSalesDocumentCard(sdkOrder, owner, embedded, master)
{
}

// Differs from the order card only in the kind passed up; the shared class derives the rest from
// it.
TkvVE102::TkvVE102(QWidget *owner, bool embedded, QObject *master)
    : TkvSalesDocumentCard(sdkQuote, owner, embedded, master)
{
}

} // namespace talvo::sales
