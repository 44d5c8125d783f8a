#include "sales/ui/kvVE302.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QMenu>
#include <QRegularExpression>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/store/fwFormStore.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPasteFromExcel.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "sales/DeliveryNoteCard.h"
#include "sales/SalesDocumentServices.h"
#include "sales/SalesTexts.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/kvAlbaranesVentas.h"
#include "sales/DocumentCardLayouts.h"
#include "sales/ui/kvVE302L.h"
#include "shell/core/CompanyParameters.h"
#include "stock/dmMovimientos.h"

namespace talvo::sales {

namespace {

// Runs a modal window and frees it; its result.
int showNoteWindowModal(TfwModuleForm *form)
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

bool noteEditing(const TfwDataComponent *dc)
{
    return dc->State() == dataset::DataSetState::Edit || dc->State() == dataset::DataSetState::Insert;
}

const TCompanyParameter<bool> ExportarAlbaranSocio {QStringLiteral("ExportarAlbaranSocio")};

} // namespace

TkvVE302::TkvVE302(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvVE302::~TkvVE302() = default;

QString TkvVE302::numero() const
{
    return m_controller->Cab->Numero->AsString();
}

void TkvVE302::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_controller = new TpcEdicionAlbaranesVentas(this, SessionConnection,
        TSalesDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()),
        TDeliveryNoteSettings::Of(kvRegistroEmpresaActiva()));
    m_controller->Card = this;
    TdcAlbaranesVentasCab *cab = m_controller->AlbaranesVentasCab;

    SetMainDataSet(cab->DataSet());
    DataSets()->Add(cab->DataSet());
    DataSets()->Add(m_controller->Lin->DataSet());
    DesignDataSets()->Add(m_controller->Variables);
    DesignDataSets()->Add(m_controller->Products()->DataSet());
    DesignDataSets()->Add(m_controller->ProductosStocks->DataSet());
    SetDockMaster(m_controller);

    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    SetModuleCaption(QStringLiteral("Albarán Venta"));
    SetCaptionFields(QStringLiteral("Numero;VenNombre"));
    if (actFind)
        actFind->setEnabled(true);
    if (actGoTo)
        actGoTo->setEnabled(true);
    buildMenus();

    // The number's button finds a note instead of its lookup window.
    if (TfwFieldAnnex *annex = FieldAnnexOf(cab->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }

    auto *lineSource = m_controller->LinSource;
    if (!lineSource) {
        lineSource = new dataset::DataSource(this);
        lineSource->setDataSet(m_controller->Lin->DataSet());
    }
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(lineSource);
    ApplyGridColumnLayout(DeliveryNoteCardLayout().Lines, m_grid);
    SetRoomBelowDesign(QSize(960, 360));
}

void TkvVE302::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

bool TkvVE302::BringsOwnLayout() const
{
    TfwDCFormStore *store = LayoutStore();
    return !store->SelectByPK(QVariantList {ClassName(), QStringLiteral("Form"), int(dkForm)})
        || store->Object->AsString().isEmpty();
}

QString TkvVE302::OwnLayoutText() const
{
    return BuildDefaultLayout();
}

QString TkvVE302::BuildDefaultLayout() const
{
    return BuildDescribedLayout(DeliveryNoteCardLayout());
}

// ---- menus

QAction *TkvVE302::command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    m_commands.insert(caption, action);
    return action;
}

// The controller's popup items: caption and handler, never a shortcut.
void TkvVE302::addItems(QMenu *menu, const QList<TSalesMenuItem> &items)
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

void TkvVE302::buildMenus()
{
    TpcEdicionAlbaranesVentas *c = m_controller;

    QMenu *customer = AddMenu(QStringLiteral("Cliente"), QStringLiteral("maCliente"));
    addItems(customer, c->MenuCliente());
    AddMenuSeparator(customer);
    QMenu *crm = AddSubMenu(QStringLiteral("CRM"), customer);
    command(crm, QStringLiteral("Actividades Cliente..."), QString(), [this] {
        SavePendingEdits();
        if (const int cliente = m_controller->Cab->VenCliente->AsInteger(); cliente != 0)
            OpenModuleWindow(QStringLiteral("TkvCRM002"), cliente, false);
    });
    AddMenuSeparator(crm);
    command(crm, QStringLiteral("Actividades Proyecto..."), QString(), [this] {
        SavePendingEdits();
        const QString proyecto = m_controller->Cab->Proyecto->AsString();
        if (!proyecto.trimmed().isEmpty())
            OpenModuleWindow(QStringLiteral("TkvCRM006"), proyecto, false);
    });
    command(crm, QStringLiteral("Actividades Albarán..."), QString(), [this] {
        SavePendingEdits();
        OpenModuleWindow(QStringLiteral("TkvCRM009"), numero(), false);
    });
    AddMenuSeparator(customer);
    command(customer, QStringLiteral("Tarjeta Fidelización..."), QString(), [this] {
        SavePendingEdits();
        if (const int cliente = m_controller->Cab->VenCliente->AsInteger(); cliente > 0)
            OpenModuleWindow(QStringLiteral("TkvTAR010"),
                QVariantMap {{QStringLiteral("Mode"), QStringLiteral("ALBARAN")}, {QStringLiteral("Key"), cliente}},
                true);
    });

    QMenu *product = AddMenu(QStringLiteral("Producto"), QStringLiteral("maProducto"));
    addItems(product, c->MenuProducto());

    QMenu *lines = AddMenu(QStringLiteral("&Líneas"), QStringLiteral("maAcciones"));
    command(lines, QStringLiteral("Insertar"), QStringLiteral("Ctrl+Insert"), [c] { c->InsertLine(); });
    command(lines, QStringLiteral("Subir Línea"), QStringLiteral("Ctrl+1"), [c] { c->MoveLineUp(); });
    command(lines, QStringLiteral("Bajar Línea"), QStringLiteral("Ctrl+9"), [c] { c->MoveLineDown(); });
    AddMenuSeparator(lines);
    command(lines, QStringLiteral("Importar de otro Albarán..."), QString(), [this] { ImportLines(); });
    command(lines, QStringLiteral("Pegar desde Excel..."), QStringLiteral("Ctrl+Shift+V"),
        [c] { c->PasteFromSpreadsheet(); });
    command(lines, QStringLiteral("Importar de Lector..."), QString(), [this] { importFromReader(); });
    AddMenuSeparator(lines);
    command(lines, QStringLiteral("Componentes Conjunto"), QString(), [c] { c->ShowKitComponents(); });

    QMenu *note = AddMenu(QStringLiteral("Albarán"), QStringLiteral("maAlbaran"));
    command(note, QStringLiteral("Nuevo"), QStringLiteral("F6"), [this] { AppendMainRecord(); });
    AddMenuSeparator(note);
    command(note, QStringLiteral("Duplicar"), QStringLiteral("Ctrl+D"), [this] { Duplicate(); });
    AddMenuSeparator(note);
    command(note, QStringLiteral("Pendiente de Facturar..."), QString(), [this] { FindPendingToInvoice(); });
    AddMenuSeparator(note);
    command(note, QStringLiteral("Ver Pedido Origen"), QString(), [c] { c->ShowSourceOrder(); });
    command(note, QStringLiteral("Ver Presupuesto Origen"), QString(), [c] { c->ShowSourceQuote(); });
    command(note, QStringLiteral("Ver Pedido eCommerce"), QStringLiteral("Ctrl+Y"), [this] { ViewWebShopOrder(); });
    command(note, QStringLiteral("Ver Factura Destino"), QString(), [c] { c->ShowDestinationInvoice(); });
    AddMenuSeparator(note);
    command(note, QStringLiteral("Embalajes"), QStringLiteral("Alt+F6"), [this] { Packaging(); });
    AddMenuSeparator(note);
    command(note, QStringLiteral("Retroceder..."), QStringLiteral("Alt+F9"), [c] { c->RollBack(); });
    AddMenuSeparator(note);
    command(note, QStringLiteral("Cambiar la Serie..."), QString(), [c] { c->ChangeSeries(); });
    if (ExportarAlbaranSocio()) {
        AddMenuSeparator(note);
        command(note, PartnerExportCaption(), QString(), [this] { ExportToPartner(); });
    }
    AddMenuSeparator(note);

    QMenu *print = AddMenu(QStringLiteral("&Imprimir"), QStringLiteral("maImprimir"));
    command(print, QStringLiteral("Albarán..."), QStringLiteral("F9"), [this] {
        SavePendingEdits();
        m_controller->PrintDeliveryNote();
    });
    AddMenuSeparator(print);
    command(print, QStringLiteral("Factura..."), QStringLiteral("F7"), [this] {
        SavePendingEdits();
        m_controller->PrintInvoice();
    });
    AddMenuSeparator(print);
    command(print, QStringLiteral("Etiquetas..."), QStringLiteral("Ctrl+E"), [this] { Labels(); });
}

void TkvVE302::updateCommands()
{
    TdcAlbaranesVentasCab *cab = m_controller->AlbaranesVentasCab;
    const bool shown = cab->Active() && !cab->IsEmpty();
    TDeliveryNoteCardState state;
    state.Estado = shown ? cab->Estado->AsInteger() : 0;
    state.Inserting = cab->State() == dataset::DataSetState::Insert;
    if (shown) {
        state.NumPedido = cab->NumPedido->AsString();
        state.NumPresupuesto = cab->NumPresupuesto->AsString();
        state.NumFactura = cab->NumFactura->AsString();
        state.HasECommerceId = !cab->eCommerceId->IsNull();
    }
    state.WebLink = WebShopLinkInUse();
    const QMap<QString, bool> enabled = DeliveryNoteCommandStates(state);
    for (auto it = enabled.cbegin(); it != enabled.cend(); ++it)
        if (QAction *action = m_commands.value(it.key()))
            action->setEnabled(it.value());
}

// ---- commands

void TkvVE302::ImportLines()
{
    TpcEdicionAlbaranesVentas *c = m_controller;
    if (noteEditing(c->Cab) || noteEditing(c->Lin)) {
        SavePendingEdits();
        if (noteEditing(c->Cab) || noteEditing(c->Lin))
            return;
    }
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE302L"));
    w->Link()->KeyValue = QVariantList {numero(), c->Cab->VenCliente->AsInteger()};
    TLineImportResult result;
    try {
        w->ShowModuleModal();
        result = TLineImportResult::Of(w->Link()->ResultValue);
    } catch (...) {
        w->Free();
        throw;
    }
    w->Free();
    c->Refresh();
    if (result.Importado)
        c->ReapplyToLines(result.ActualizarTarifas);
}

void TkvVE302::Duplicate()
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        SavePendingEdits();
        w = CreateModule(QStringLiteral("TkvVE302DU"));
        w->Link()->KeyValue = numero();
    }
    showNoteWindowModal(w);
    m_controller->Refresh();
}

void TkvVE302::Packaging()
{
    SavePendingEdits();
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvVE303"), m_controller->Cab);
    w->Link()->KeyValue = numero();
    showNoteWindowModal(w);
}

void TkvVE302::Labels()
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        SavePendingEdits();
        w = CreateModule(QStringLiteral("TkvVE302ET"));
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(QStringLiteral("AlbaranesVentasLin"), QStringLiteral("Numero"), numero());
    }
    showNoteWindowModal(w);
    TfwModuleDBForm::RefreshData();
}

void TkvVE302::ViewWebShopOrder()
{
    SavePendingEdits();
    const TWebShopOrderPages &pages = WebShopOrderPages();
    switch (WebShopLinkInUse()) {
    case TSalesWebLink::PrestaShop:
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
    if (!read)
        return;
    m_controller->ImportFromReader(read->split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts));
}

void TkvVE302::ExportToPartner()
{
    SavePendingEdits();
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
        if (!WritePartnerExportFile(*path, lines))
            throw EStop(QStringLiteral("No se ha podido escribir el fichero ") + *path);
    }
    WriteString(PartnerFileValueName(), *path);
}

void TkvVE302::NewForCustomer(int cliente)
{
    AppendMainRecord();
    m_controller->Cab->VenCliente->setAsInteger(cliente);
}

// ---- framework slots

void TkvVE302::LoadData()
{
    TfwMFData::LoadData();
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    if (key.isValid() && !key.isNull())
        m_controller->OpenDocument(key);
    else
        // No note yet: the header and its lines open empty, ready for a new one.
        m_controller->OpenDocument(QString());
    updateCommands();
    m_loaded = true;
    askPricesOnce();
}

void TkvVE302::FirstActivate()
{
    TfwMFData::FirstActivate();
    m_activated = true;
    askPricesOnce();
}

// The window may be activated before its note is loaded: the question waits
// for both, and comes once.
void TkvVE302::askPricesOnce()
{
    if (!m_activated || !m_loaded || m_pricesAsked)
        return;
    m_pricesAsked = true;
    if (!HasLinkKey() || Link()->Command.compare(QLatin1String("RecalcularTarifas"), Qt::CaseInsensitive) != 0
        || numero().trimmed().isEmpty())
        return;
    m_controller->ReapplyToLines(ConfirmYes(QStringLiteral("¿Desea actualizar los precios en las líneas?")));
}

void TkvVE302::DataChanged()
{
    TfwMFData::DataChanged();
    updateCommands();
}

void TkvVE302::NavigateRecord(int direction)
{
    if (m_controller->Cab->Navigate(direction)) {
        m_controller->ReopenLines();
        updateCommands();
    } else {
        WarningBeep();
    }
}

void TkvVE302::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_controller->Refresh();
    updateCommands();
}

void TkvVE302::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    m_controller->GetDeleteConfirmation(ds, text);
}

void TkvVE302::closeEvent(QCloseEvent *event)
{
    TfwMFData::closeEvent(event);
    if (event->isAccepted())
        m_controller->CloseCustomerDisplay();
}

void TkvVE302::openNote(const QVariant &key)
{
    m_controller->OpenDocument(key);
    updateCommands();
}

void TkvVE302::findWith(const QString &presetExpression)
{
    SavePendingEdits();
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvVE301"));
    QVariant result;
    int answer = 0;
    try {
        find->Link()->SetMode(QStringLiteral("LOOKUP"));
        find->Link()->CallerClass = ClassName();
        if (!presetExpression.isEmpty())
            if (TfwFieldFilters *presets = PresetFiltersOf(find))
                presets->Add(QStringLiteral("AlbaranesVentasCab"), QStringLiteral("Estado"), presetExpression);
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
    openNote(result);
}

void TkvVE302::Find()
{
    findWith(QString());
}

void TkvVE302::FindPendingToInvoice()
{
    findWith(QStringLiteral("<") + DeliveryNoteStateItems().at(2));
}

void TkvVE302::GoToKey()
{
    if (const std::optional<QString> typed = AskRecordToGoTo(numero()))
        openNote(*typed);
    FocusActiveEditor(this);
}

// ---- IpcSalesDocumentCard

void TkvVE302::ShowMessageBar(const QString &text)
{
    TfwModuleForm::ShowMessageBar(text);
}

void TkvVE302::SavePendingEdits()
{
    SaveChanges();
}

void TkvVE302::RefreshData()
{
    TfwModuleDBForm::RefreshData();
}

bool TkvVE302::HasFocus(const dataset::Field *field) const
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *edit = qobject_cast<TfwDBEdit *>(w))
            return field && edit->BoundField() == field && isAncestorOf(edit);
    return false;
}

void TkvVE302::FocusField(dataset::Field *field)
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

void TkvVE302::ShowStatus(const QString &text)
{
    TfwModuleStatusBar::Instance().ShowStatus(text);
}

QString TkvVE302::ReadUserString(const QString &name, const QString &defaultValue)
{
    return ReadString(name, defaultValue);
}

void TkvVE302::WriteUserString(const QString &name, const QString &value)
{
    WriteString(name, value);
}

bool TkvVE302::PasteFromSpreadsheet(TSalesPasteRequest &request)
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

} // namespace talvo::sales
