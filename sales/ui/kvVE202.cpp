#include "sales/ui/kvVE202.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwPasteFromExcel.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/forms/data/fwMemData.h"
#include "masterdata/WebShopParams.h"
#include "masterdata/dmProductos.h"
#include "stock/dmMovimientos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "sales/SalesCardCommands.h"
#include "sales/SalesTexts.h"
#include "sales/SalesWebOrders.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/DocumentCardLayouts.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::sales {

namespace {

// Runs a modal window and frees it; its result.
int showModalAndFree(TfwModuleForm *form)
{
    int result = 0;
    try {
        result = form->ShowModuleModal();
    } catch (...) {
        form->Free();
        throw;
    }
    form->Free();
    return result;
}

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

TECommerceLinkSettings linkSettings(int company)
{
    IECommerceLink *link = SalesDocumentServices().ECommerce;
    return link ? link->Settings(company) : TECommerceLinkSettings();
}

} // namespace

TkvSalesDocumentCard::TkvSalesDocumentCard(int kind, QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
    , m_kind(kind)
{
}

TkvSalesDocumentCard::~TkvSalesDocumentCard() = default;

bool TkvSalesDocumentCard::isOrder() const
{
    return m_kind == sdkOrder;
}

QString TkvSalesDocumentCard::numero() const
{
    return m_controller->Cab->Numero->AsString();
}

void TkvSalesDocumentCard::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_controller = new TpcEdicionDocumentosVentas(
        this, SessionConnection, TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()));
    TdcDocumentosVentasCab *cab = m_controller->Cab;
    cab->SetTipoDoc(m_kind);
    m_controller->Card = this;

    SetMainDataSet(cab->DataSet());
    DataSets()->Add(cab->DataSet());
    DataSets()->Add(m_controller->Lin->DataSet());
    DesignDataSets()->Add(m_controller->Variables);
    DesignDataSets()->Add(m_controller->Productos()->DataSet());
    DesignDataSets()->Add(m_controller->ProductosStocks->DataSet());
    SetDockMaster(cab);

    RememberRecord = true;
    KeyFieldNames = QStringLiteral("TipoDoc;Numero");
    SetModuleCaption(isOrder() ? QStringLiteral("Pedido Venta") : QStringLiteral("Presupuesto Venta"));
    SetCaptionFields(QStringLiteral("Numero;VenNombre"));
    if (actFind)
        actFind->setEnabled(true);
    if (actGoTo)
        actGoTo->setEnabled(true);
    buildMenus();

    if (TfwFieldAnnex *annex = FieldAnnexOf(cab->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }
    if (isOrder() && webLink() == TSalesWebLink::Ylos)
        for (dataset::Field *field : std::initializer_list<dataset::Field *> {cab->WebEstatus, cab->ComentarioCliente})
            if (TfwFieldAnnex *annex = FieldAnnexOf(field))
                annex->OnButtonClick = [this](TfwFieldAnnex &) {
                    m_controller->ECommerceOrderState(m_controller->Cab->Serie->AsInteger(), numero(), 0);
                };
    if (!isOrder()) {
        // Quotes have no production or purchase order.
        m_controller->Lin->NumeroOP->setVisible(false);
        m_controller->Lin->PedidoCompraNumero->setVisible(false);
    }

    auto *lineSource = m_controller->LinSource;
    if (!lineSource) {
        lineSource = new dataset::DataSource(this);
        lineSource->setDataSet(m_controller->Lin->DataSet());
    }
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(lineSource);
    ApplyGridColumnLayout(SalesDocumentCardLayout(m_kind).Lines, m_grid);
    SetRoomBelowDesign(QSize(960, 360));
}

void TkvSalesDocumentCard::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

bool TkvSalesDocumentCard::BringsOwnLayout() const
{
    TfwDCFormStore *store = LayoutStore();
    return !store->SelectByPK(QVariantList {ClassName(), QStringLiteral("Form"), int(dkForm)})
        || store->Object->AsString().isEmpty();
}

QString TkvSalesDocumentCard::OwnLayoutText() const
{
    return BuildDefaultLayout();
}

QString TkvSalesDocumentCard::BuildDefaultLayout() const
{
    return BuildDescribedLayout(SalesDocumentCardLayout(m_kind));
}

// ---- menus

QAction *TkvSalesDocumentCard::command(
    QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    m_commands.insert(caption, action);
    return action;
}

void TkvSalesDocumentCard::addItems(QMenu *menu, const QList<TSalesMenuItem> &items)
{
    for (const TSalesMenuItem &item : items) {
        if (item.Caption == QLatin1String("-")) {
            AddMenuSeparator(menu);
            continue;
        }
        QAction *action = AddAction(item.Caption, menu, 0, -1, QString(), QString(), [run = item.Action](QAction *) {
            if (run)
                run();
        });
        action->setEnabled(item.Enabled);
    }
}

void TkvSalesDocumentCard::buildMenus()
{
    TpcEdicionDocumentosVentas *c = m_controller;
    const bool order = isOrder();

    QMenu *customer = AddMenu(QStringLiteral("&Cliente"), QStringLiteral("MenuCliente"));
    addItems(customer, c->MenuCliente());
    AddMenuSeparator(customer);
    QMenu *crm = AddSubMenu(QStringLiteral("CRM"), customer);
    command(crm, QStringLiteral("Actividades Cliente..."), QString(), [this] {
        SavePendingEdits();
        if (m_controller->Cab->VenCliente->AsInteger() != 0)
            openCrm(QStringLiteral("TkvCRM002"), m_controller->Cab->VenCliente->AsInteger(), false);
    });
    AddMenuSeparator(crm);
    command(crm, QStringLiteral("Actividades Proyecto..."), QString(), [this] {
        SavePendingEdits();
        if (!m_controller->Cab->Proyecto->AsString().trimmed().isEmpty())
            openCrm(QStringLiteral("TkvCRM006"), m_controller->Cab->Proyecto->AsString(), false);
    });
    command(crm, order ? QStringLiteral("Actividades Pedido...") : QStringLiteral("Actividades Presupuesto..."),
        QString(), [this] {
            SavePendingEdits();
            openCrm(isOrder() ? QStringLiteral("TkvCRM007") : QStringLiteral("TkvCRM008"), QVariant(), true);
        });

    QMenu *product = AddMenu(QStringLiteral("&Producto"), QStringLiteral("MenuProducto"));
    addItems(product, c->MenuProducto());

    QMenu *lines = AddMenu(QStringLiteral("&Líneas"), QStringLiteral("MenuLineas"));
    if (!order)
        AddMenuSeparator(lines);
    command(lines, QStringLiteral("Insertar Línea"), QStringLiteral("Ctrl+Insert"), [c] { c->InsertLineHere(); });
    command(lines, QStringLiteral("Subir Línea"), QStringLiteral("Ctrl+1"), [c] { c->MoveLineUp(); });
    command(lines, QStringLiteral("Bajar Línea"), QStringLiteral("Ctrl+9"), [c] { c->MoveLineDown(); });
    AddMenuSeparator(lines);
    command(lines,
        order ? QStringLiteral("Importar de otro Pedido...") : QStringLiteral("Importar de otro Presupuesto..."),
        QString(), [this] { importLines(); });
    command(lines, QStringLiteral("Pegar desde Excel..."), QStringLiteral("Ctrl+Shift+V"),
        [c] { c->PasteFromSpreadsheet(); });
    AddMenuSeparator(lines);
    command(lines, QStringLiteral("Componentes Conjunto"), QString(), [c] { c->EditKitComponents(); });
    if (order) {
        command(lines, QStringLiteral("Crear Orden Producción"), QString(), [c] { c->ProductionOrderAction(); });
        AddMenuSeparator(lines);
        command(lines, QStringLiteral("Crear Pedido Compra"), QString(), [c] { c->CreatePurchaseOrder(); });
    }

    QMenu *doc
        = AddMenu(order ? QStringLiteral("Pedido") : QStringLiteral("&Presupuesto"), QStringLiteral("MenuDocumento"));
    command(doc, QStringLiteral("Nuevo"), QStringLiteral("F6"), [this] { AppendMainRecord(); });
    AddMenuSeparator(doc);
    command(doc, QStringLiteral("Duplicar"), QStringLiteral("Ctrl+D"), [this] { duplicate(); });
    AddMenuSeparator(doc);
    if (order) {
        command(doc, QStringLiteral("Crear Albarán..."), QStringLiteral("Ctrl+F"), [this] {
            SavePendingEdits();
            m_controller->ServeOrderAndSync();
        });
        AddMenuSeparator(doc);
        command(doc, QStringLiteral("Ver Albaranes del Pedido"), QString(), [c] { c->ShowOrderDeliveryNotes(); });
        command(doc, QStringLiteral("Ver Presupuesto Origen"), QString(), [c] { c->ShowLinkedDocument(); });
        command(doc, QStringLiteral("Ver Pedido eCommerce"), QStringLiteral("Ctrl+Y"), [this] { viewWebOrder(); });
        if (webLink() == TSalesWebLink::Ylos)
            command(doc, QStringLiteral("Cambiar Estado en Web eCommerce"), QStringLiteral("Ctrl+W"),
                [this] { m_controller->ECommerceOrderState(m_controller->Cab->Serie->AsInteger(), numero(), 0); });
        AddMenuSeparator(doc);
        command(doc, QStringLiteral("Calculo Necesidades"), QString(), [this] { needs(); });
        AddMenuSeparator(doc);
    } else {
        command(doc, QStringLiteral("Convertir a Pedido..."), QStringLiteral("Ctrl+F"), [this] {
            SavePendingEdits();
            m_controller->ConvertToOrder();
        });
        command(doc, QStringLiteral("Ver Pedido Destino"), QString(), [c] { c->ShowLinkedDocument(); });
        AddMenuSeparator(doc);
        command(doc, QStringLiteral("Archivos Vinculados "), QStringLiteral("Alt+F6"), [this] { openLinkedFiles(); });
        command(doc, QStringLiteral("Ver Albaranes"), QString(), [this] { openDeliveryNotes(); });
        AddMenuSeparator(doc);
        command(doc, QStringLiteral("Calculo Necesidades"), QString(), [this] { needs(); });
        AddMenuSeparator(doc);
        AddMenuSeparator(doc);
    }
    command(doc, QStringLiteral("Pasar a Histórico..."), QString(), [c] { c->PassToHistory(); });
    command(doc, QStringLiteral("Retroceder..."), QStringLiteral("Alt+F9"), [c] { c->RollBack(); });

    QMenu *print = AddMenu(QStringLiteral("&Imprimir"), QStringLiteral("MenuImprimir"));
    if (order) {
        command(print, QStringLiteral("Pedido..."), QStringLiteral("F9"), [this] {
            SavePendingEdits();
            m_controller->PrintOrder();
        });
        AddMenuSeparator(print);
        command(print, QStringLiteral("Etiquetas..."), QStringLiteral("Ctrl+E"), [this] { labels(); });
    } else {
        command(print, QStringLiteral("Presupuesto..."), QStringLiteral("F9"), [this] {
            SavePendingEdits();
            m_controller->PrintQuote();
        });
    }
}

void TkvSalesDocumentCard::updateCommands()
{
    TdcDocumentosVentasCab *cab = m_controller->Cab;
    const bool shown = cab->Active() && !cab->IsEmpty();
    TSalesCardState state;
    state.TipoDoc = cab->GetTipoDoc();
    state.Estado = shown ? cab->Estado->AsInteger() : 0;
    state.PresupuestoOrigen = shown ? cab->PresupuestoOrigen->AsString() : QString();
    state.WebLink = webLink();
    state.HasECommerceId = shown && !cab->eCommerceId->IsNull();
    const QMap<QString, bool> enabled = SalesCardCommandStates(state);
    for (auto it = enabled.cbegin(); it != enabled.cend(); ++it)
        if (QAction *action = m_commands.value(it.key()))
            action->setEnabled(it.value());
}

// ---- commands

void TkvSalesDocumentCard::importLines()
{
    const auto editing = [](const TfwDataComponent *dc) {
        return dc->State() == dataset::DataSetState::Edit || dc->State() == dataset::DataSetState::Insert;
    };
    if (editing(m_controller->Cab) || editing(m_controller->Lin)) {
        try {
            SavePendingEdits();
        } catch (const MessageError &) {
            return;
        }
        if (editing(m_controller->Cab) || editing(m_controller->Lin))
            return;
    }
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE202L"));
    w->Link()->KeyValue = QVariantList {numero(), m_kind, m_controller->Cab->VenCliente->AsInteger()};
    showModalAndFree(w);
    m_controller->Refresh();
}

void TkvSalesDocumentCard::duplicate()
{
    SavePendingEdits();
    OpenModuleWindow(QStringLiteral("TkvVE202DU"), QVariantList {m_kind, numero()}, true);
    m_controller->Refresh();
}

void TkvSalesDocumentCard::openLinkedFiles()
{
    SavePendingEdits();
    if (!numero().trimmed().isEmpty())
        OpenLinkedFilesFolder(QStringLiteral("Presupuestos Ventas/") + numero());
}

void TkvSalesDocumentCard::openWithPreset(const QString &className, const QString &table, const QString &field,
    const QString &value, bool modal, bool refresh)
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        w = CreateModule(className);
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(table, field, value);
    }
    if (modal)
        showModalAndFree(w);
    else
        w->ShowModule();
    if (refresh)
        m_controller->Refresh();
}

void TkvSalesDocumentCard::openDeliveryNotes()
{
    SavePendingEdits();
    openWithPreset(QStringLiteral("TkvVE301"), QStringLiteral("AlbaranesVentasCab"), QStringLiteral("NumPresupuesto"),
        numero(), false, false);
}

void TkvSalesDocumentCard::needs()
{
    SavePendingEdits();
    openWithPreset(isOrder() ? QStringLiteral("TkvVE221D") : QStringLiteral("TkvVE221P"),
        QStringLiteral("DocumentosVentasCab"), QStringLiteral("Numero"), numero(), true, true);
}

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
    showModalAndFree(w);
    m_controller->Refresh();
}

void TkvSalesDocumentCard::viewWebOrder()
{
    SavePendingEdits();
    switch (webLink()) {
    case TSalesWebLink::PrestaShop:
        OpenPrestaShopOrder(WebShopParamsOf(kvRegistroEmpresaActiva()), m_controller->Cab->eCommerceId->Value());
        break;
    case TSalesWebLink::Ylos:
        OpenYlosOrder(numero(), linkSettings(m_controller->Environment().Company));
        break;
    case TSalesWebLink::None:
        break;
    }
}

void TkvSalesDocumentCard::openCrm(const QString &className, const QVariant &key, bool withMaster)
{
    TfwModuleForm *w = CreateModule(className, withMaster ? m_controller->Cab : nullptr);
    if (key.isValid())
        w->Link()->KeyValue = key;
    w->ShowModule();
}

void TkvSalesDocumentCard::NewForCustomer(int cliente)
{
    AppendMainRecord();
    m_controller->Cab->VenCliente->setAsInteger(cliente);
}

// ---- framework slots

void TkvSalesDocumentCard::LoadData()
{
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    if (key.typeId() == QMetaType::QVariantList && key.toList().size() >= 2)
        m_controller->OpenDocument(key);
    else if (key.isValid() && !key.isNull() && key.typeId() != QMetaType::QVariantList)
        m_controller->OpenDocument(QVariantList {m_kind, key});
    else
        // No document yet: the header and its lines open empty, ready for a new one.
        m_controller->OpenDocument(QVariantList {m_kind, QString()});
    updateCommands();
    m_loaded = true;
    askPricesOnce();
}

void TkvSalesDocumentCard::FirstActivate()
{
    TfwMFData::FirstActivate();
    m_activated = true;
    askPricesOnce();
}

// The window may be activated before its document is loaded: the question
// waits for both, and comes once.
void TkvSalesDocumentCard::askPricesOnce()
{
    if (!m_activated || !m_loaded || m_pricesAsked)
        return;
    m_pricesAsked = true;
    if (!isOrder() || !HasLinkKey()
        || Link()->Mode().compare(QLatin1String("RecalcularTarifas"), Qt::CaseInsensitive) != 0
        || numero().trimmed().isEmpty())
        return;
    m_controller->ReapplyAll(ConfirmYes(QStringLiteral("¿Desea actualizar los precios en las líneas?")));
}

void TkvSalesDocumentCard::DataChanged()
{
    TfwMFData::DataChanged();
    updateCommands();
}

void TkvSalesDocumentCard::NavigateRecord(int direction)
{
    if (m_controller->Cab->Navigate(direction))
        m_controller->ReopenLines();
    else
        WarningBeep();
}

void TkvSalesDocumentCard::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_controller->Refresh();
}

void TkvSalesDocumentCard::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    m_controller->GetDeleteConfirmation(ds, text);
}

void TkvSalesDocumentCard::Find()
{
    SavePendingEdits();
    TfwModuleForm *find = CreateModule(isOrder() ? QStringLiteral("TkvVE201") : QStringLiteral("TkvVE101"));
    QVariant result;
    int answer = 0;
    try {
        find->Link()->SetMode(QStringLiteral("LOOKUP"));
        find->Link()->CallerClass = ClassName();
        answer = find->ShowModuleModal();
        result = find->Link()->ResultValue;
    } catch (...) {
        find->Free();
        throw;
    }
    find->Free();
    if (answer != mrOk || !result.isValid() || result.isNull())
        return;
    if (result.typeId() == QMetaType::QVariantList)
        result = result.toList().value(0);
    m_controller->OpenDocument(QVariantList {m_kind, result});
    updateCommands();
}

void TkvSalesDocumentCard::GoToKey()
{
    if (const std::optional<QString> typed = AskRecordToGoTo(numero())) {
        m_controller->OpenDocument(QVariantList {m_kind, *typed});
        updateCommands();
    }
    FocusActiveEditor(this);
}

// ---- IpcSalesDocumentCard

void TkvSalesDocumentCard::ShowMessageBar(const QString &text)
{
    TfwModuleForm::ShowMessageBar(text);
}

void TkvSalesDocumentCard::SavePendingEdits()
{
    SaveChanges();
}

void TkvSalesDocumentCard::RefreshData()
{
    TfwModuleDBForm::RefreshData();
}

bool TkvSalesDocumentCard::HasFocus(const dataset::Field *field) const
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *edit = qobject_cast<TfwDBEdit *>(w))
            return field && edit->BoundField() == field && isAncestorOf(edit);
    return false;
}

void TkvSalesDocumentCard::FocusField(dataset::Field *field)
{
    if (!field)
        return;
    for (TfwDBEdit *edit : findChildren<TfwDBEdit *>())
        if (edit->BoundField() == field) {
            edit->setFocus();
            return;
        }
    if (field->dataSet() == m_controller->Lin->DataSet()) {
        m_grid->SetSelectedField(field);
        m_grid->setFocus();
    }
}

void TkvSalesDocumentCard::ShowStatus(const QString &text)
{
    TfwModuleStatusBar::Instance().ShowStatus(text);
}

QString TkvSalesDocumentCard::ReadUserString(const QString &name, const QString &defaultValue)
{
    return ReadString(name, defaultValue);
}

void TkvSalesDocumentCard::WriteUserString(const QString &name, const QString &value)
{
    WriteString(name, value);
}

bool TkvSalesDocumentCard::PasteFromSpreadsheet(TSalesPasteRequest &request)
{
    TfwFormPasteFromExcel dialog(this);
    dialog.DefaultColumns = request.DefaultColumns;
    dialog.PastedColumns = request.PastedColumns;
    dialog.DataSet = request.Target;
    dialog.IgnoredColumns = request.IgnoredColumns;
    dialog.IgnoredNote = request.IgnoredNote;
    const bool accepted = dialog.Execute();
    request.PastedColumns = dialog.PastedColumns;
    return accepted;
}

// ---- the two kinds

TkvVE202::TkvVE202(QWidget *owner, bool embedded, QObject *master)
    : TkvSalesDocumentCard(sdkOrder, owner, embedded, master)
{
}

TkvVE102::TkvVE102(QWidget *owner, bool embedded, QObject *master)
    : TkvSalesDocumentCard(sdkQuote, owner, embedded, master)
{
}

} // namespace talvo::sales
