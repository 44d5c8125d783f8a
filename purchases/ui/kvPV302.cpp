#include "purchases/ui/kvPV302.h"

#include <QBoxLayout>
#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/util/fwClass.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "purchases/PurchaseCardLayouts.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/dmFacturasCompras.h"
#include "purchases/ui/PurchaseCardSupport.h"
#include "purchases/ui/PurchaseNoteConversionWindows.h"
#include "purchases/ui/kvPV302C.h"
#include "purchases/ui/kvPV302P.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"
#include "stock/StockDocumentRules.h"
#include "stock/dmMovimientos.h"

namespace talvo::purchases {

namespace {

const QString kInsertar = QStringLiteral("Insertar");
const QString kDesdePedidos = QStringLiteral("Crear desde Pedidos Pendientes...");
const QString kFacturar = QStringLiteral("Facturar...");
const QString kModificarFacturado = QStringLiteral("Modificar Albarán Facturado");
const QString kCambiarSerie = QStringLiteral("Cambiar la Serie...");

} // namespace

TkvPV302::TkvPV302(QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
{
}

TkvPV302::~TkvPV302() = default;

QString TkvPV302::numero() const
{
    return m_controller->Cab->Numero->AsString();
}

void TkvPV302::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_controller = new TpcEdicionAlbaranesCompras(this, SessionConnection,
        TPurchaseNoteEnvironment::OfSession(SessionConnection, CurrentCompany, kvRegistroEmpresaActiva()));
    m_controller->Card = this;
    // What the note's rules put to the user: the stock entry's questions.
    m_controller->Document()->Resolver = AskStockNotes;
    TdcAlbaranesComprasCab *cab = m_controller->Cab;

    SetMainDataSet(cab->DataSet());
    DataSets()->Add(cab->DataSet());
    DataSets()->Add(m_controller->Lin->DataSet());
    DesignDataSets()->Add(m_controller->Variables);
    DesignDataSets()->Add(m_controller->Productos()->DataSet());
    DesignDataSets()->Add(m_controller->ProductosStocks->DataSet());
    DesignDataSets()->Add(m_controller->FacturasCompras->DataSet());
    SetDockMaster(cab);

    RememberRecord = true;
    KeyFieldNames = QStringLiteral("Numero");
    SetModuleCaption(QStringLiteral("Albarán Compra"));
    SetCaptionFields(QStringLiteral("Numero;ComNombre"));
    if (actFind)
        actFind->setEnabled(true);
    if (actGoTo)
        actGoTo->setEnabled(true);
    buildMenus();

    // The number's lookup button runs the card's own find.
    if (TfwFieldAnnex *annex = FieldAnnexOf(cab->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }

    auto *lineSource = new dataset::DataSource(this);
    lineSource->setDataSet(m_controller->Lin->DataSet());
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(lineSource);
    ApplyGridColumnLayout(PurchaseNoteCardLayout().Lines, m_grid);
    SetRoomBelowDesign(QSize(960, 360));
}

void TkvPV302::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

bool TkvPV302::BringsOwnLayout() const
{
    return PurchaseCardWithoutStoredLayout(*this);
}

QString TkvPV302::OwnLayoutText() const
{
    return BuildDefaultLayout();
}

QString TkvPV302::BuildDefaultLayout() const
{
    return BuildDescribedLayout(PurchaseNoteCardLayout());
}

// ---- menus

QAction *TkvPV302::command(QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    m_commands.insert(caption, action);
    return action;
}

void TkvPV302::buildMenus()
{
    TpcEdicionAlbaranesCompras *c = m_controller;
    AddPurchaseMenuItems(
        *this, AddMenu(QStringLiteral("&Proveedor"), QStringLiteral("MenuProveedor")), c->ProveedorMenu());
    AddPurchaseMenuItems(
        *this, AddMenu(QStringLiteral("&Producto"), QStringLiteral("MenuProducto")), c->ProductoMenu());

    QMenu *lines = AddMenu(QStringLiteral("&Líneas"), QStringLiteral("MenuLineas"));
    command(lines, kInsertar, QStringLiteral("Ctrl+Insert"), [c] { c->InsertLine(); });
    AddMenuSeparator(lines);
    command(lines, kDesdePedidos, QString(), [this] { fromPendingOrders(); });
    AddMenuSeparator(lines);
    AddMenuSeparator(lines);
    command(lines, QStringLiteral("Pedidos Ventas  Pendientes"), QString(),
        [c] { OpenPendingSalesOrders(c->Lin->Producto->AsString(), c->Lin->Almacen->AsString()); });
    command(lines, QStringLiteral("Ordenes Trabajo Pendientes"), QString(),
        [this, c] { OpenPendingWorkOrders(*this, c->Lin->Producto->AsString(), c->Lin->Almacen->AsString()); });

    QMenu *note = AddMenu(QStringLiteral("Albarán"), QStringLiteral("MenuAlbaran"));
    command(note, QStringLiteral("Nuevo"), QStringLiteral("F6"), [this] { AppendMainRecord(); });
    AddMenuSeparator(note);
    command(note, kFacturar, QStringLiteral("Ctrl+F"), [this] { InvoiceNote(); });
    command(note, kModificarFacturado, QString(), [this] { EditInvoicedNote(); });
    AddMenuSeparator(note);
    command(note, QStringLiteral("Impimir Albarán..."), QStringLiteral("Ctrl+I"), [this] { printNote(); });
    command(note, QStringLiteral("Impimir Etiquetas..."), QStringLiteral("Ctrl+E"), [this] { printLabels(); });
    AddMenuSeparator(note);
    command(note, kCambiarSerie, QString(), [c] { c->ChangeSeries(); });
    AddMenuSeparator(note);
    command(note, QStringLiteral("Crear Albarán de Venta..."), QString(),
        [this] { openConversion(QStringLiteral("TkvPV302AV")); });
    command(
        note, QStringLiteral("Crear Traspaso..."), QString(), [this] { openConversion(QStringLiteral("TkvPV302T")); });
    command(note, QStringLiteral("Crear Entrada en Empresa..."), QString(), [this] { CreateEntryInCompany(); });
}

void TkvPV302::updateCommands()
{
    TdcAlbaranesComprasCab *cab = m_controller->Cab;
    const bool onNote = cab->Active() && !cab->IsEmpty();
    const int estado = onNote ? cab->Estado->AsInteger() : 0;
    const bool inserting = !onNote || cab->State() == dataset::DataSetState::Insert;
    const UserSessionRights &rights = State().UserRights();
    const auto enable = [this](const QString &caption, bool on) {
        if (QAction *action = m_commands.value(caption))
            action->setEnabled(on);
    };
    enable(kInsertar, estado == 0);
    enable(kDesdePedidos, estado == 0);
    enable(kFacturar, estado != 2);
    enable(kModificarFacturado, estado == 2 && rights.isAdmin && rights.restrictedAreaAccess);
    enable(kCambiarSerie, estado <= 1 && !inserting);
}

// ---- commands

void TkvPV302::runWindow(const std::function<TfwModuleForm *()> &make)
{
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        SaveChanges();
        w = make();
    }
    ShowPurchaseWindowModal(w);
    TfwModuleDBForm::RefreshData();
}

void TkvPV302::printNote()
{
    runWindow([this] {
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvPV302I"), nullptr, false, TfwOpenOrigin::Program, this);
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(QStringLiteral("AlbaranesComprasCab"), QStringLiteral("Numero"), numero());
        return w;
    });
}

void TkvPV302::printLabels()
{
    runWindow([this] {
        TfwModuleForm *w = CreateModule(QStringLiteral("TkvPV302E"), nullptr, false, TfwOpenOrigin::Program, this);
        if (TfwFieldFilters *presets = PresetFiltersOf(w))
            presets->Add(
                QStringLiteral("AlbaranesComprasLin"), QStringLiteral("Numero"), m_controller->Lin->Numero->AsString());
        return w;
    });
}

void TkvPV302::openConversion(const QString &className)
{
    // The sales and transfer windows ask about an existing link and show
    // themselves; the entry window is shown here, the card asked already.
    TfwModuleForm *w = nullptr;
    {
        TfwHourglass hourglass;
        SaveChanges();
        w = CreateModule(className, nullptr, false, TfwOpenOrigin::Program, this);
    }
    try {
        if (auto *sales = qobject_cast<TkvPV302AV *>(w)) {
            sales->OpenFor(numero());
        } else if (auto *transfer = qobject_cast<TkvPV302T *>(w)) {
            transfer->OpenFor(numero());
        } else {
            if (auto *entry = qobject_cast<TkvPV302ED *>(w))
                entry->SetDeliveryNote(numero());
            w->ShowModuleModal();
        }
    } catch (...) {
        w->Free();
        throw;
    }
    w->Free();
    TfwModuleDBForm::RefreshData();
}

void TkvPV302::CreateEntryInCompany()
{
    const QString destino = m_controller->Cab->DestinoNumDoc->AsString();
    if (!destino.trimmed().isEmpty()
        && !ConfirmYes(QStringLiteral("Este albarán ya se vinculado con el documento: ") + destino
            + QStringLiteral(". ¿Desea continuar?")))
        return;
    openConversion(QStringLiteral("TkvPV302ED"));
}

void TkvPV302::fromPendingOrders()
{
    runWindow([this] {
        TdcAlbaranesComprasCab *cab = m_controller->Cab;
        auto *w = static_cast<TkvPV302P *>(
            CreateModule(QStringLiteral("TkvPV302P"), nullptr, false, TfwOpenOrigin::Program, this));
        w->SetNumero(numero());
        w->SetProveedor(cab->ComProveedor->AsInteger());
        w->SetAlmacen(cab->Almacen->AsString());
        return w;
    });
}

void TkvPV302::InvoiceNote()
{
    SaveChanges();
    m_controller->InvoiceDeliveryNote();
    updateCommands();
}

void TkvPV302::EditInvoicedNote()
{
    if (!ConfirmYesWarning(QStringLiteral("Para modificar un albarán facturado se recomienda retroceder primero la "
                                          "factura. ¿Confirma que de todas formas desea modificar este albarán sin "
                                          "retroceder la factura?"),
            QString(), 2))
        return;
    m_controller->AllowEditInvoiced();
}

void TkvPV302::NewForSupplier(int supplierCode)
{
    AppendMainRecord();
    m_controller->Cab->ComProveedor->setAsInteger(supplierCode);
}

// ---- framework slots

void TkvPV302::openNote(const QVariant &key)
{
    m_controller->OpenDocument(key);
    updateCommands();
}

void TkvPV302::LoadData()
{
    TfwMFData::LoadData();
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    // No note yet: the header and its lines open empty, ready for a new one.
    openNote(key.isValid() && !key.isNull() ? key : QVariant(QString()));
}

void TkvPV302::DataChanged()
{
    TfwMFData::DataChanged();
    updateCommands();
}

void TkvPV302::NavigateRecord(int direction)
{
    // The lines follow the header.
    if (!m_controller->Cab->Navigate(direction))
        WarningBeep();
    updateCommands();
}

void TkvPV302::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_controller->Refresh();
    updateCommands();
}

void TkvPV302::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    m_controller->DeleteConfirmText(ds, text);
}

void TkvPV302::Find()
{
    SaveChanges();
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvPV301"));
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
    openNote(result);
}

void TkvPV302::GoToKey()
{
    if (const std::optional<QString> typed = AskRecordToGoTo(numero()))
        openNote(*typed);
    FocusActiveEditor(this);
}

// ---- IpcPurchaseNoteCard

void TkvPV302::ShowMessageBar(const QString &text)
{
    TfwModuleForm::ShowMessageBar(text);
}

void TkvPV302::ShowInformation(const QString &text)
{
    talvo::ShowInformation(text);
}

void TkvPV302::SavePendingEdits()
{
    SaveChanges();
}

void TkvPV302::RefreshData()
{
    TfwModuleDBForm::RefreshData();
}

bool TkvPV302::HasFocus(const dataset::Field *field) const
{
    return PurchaseCardEditHasFocus(*this, field);
}

void TkvPV302::FocusField(dataset::Field *field)
{
    if (!field || FocusPurchaseCardEdit(*this, field))
        return;
    if (field->dataSet() == m_controller->Lin->DataSet()) {
        m_grid->SetSelectedField(field);
        m_grid->setFocus();
    }
}

void TkvPV302::ShowStatus(const QString &text)
{
    TfwModuleStatusBar::Instance().ShowStatus(text);
}

bool TkvPV302::AskInvoiceData(QString &numeroFactura, QDate &fecha)
{
    auto *w = static_cast<TkvPV302C *>(
        CreateModule(QStringLiteral("TkvPV302C"), nullptr, false, TfwOpenOrigin::Program, this));
    w->SetNumeroFactura(numeroFactura);
    w->SetFechaFactura(fecha);
    bool ok = false;
    try {
        ok = w->ShowModuleModal() == mrOk;
        if (ok) {
            numeroFactura = w->NumeroFactura();
            fecha = w->FechaFactura();
        }
    } catch (...) {
        w->Free();
        throw;
    }
    w->Free();
    return ok;
}

void TkvPV302::ShowNewInvoice(const QString &numFactura)
{
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPV402"), nullptr, false, TfwOpenOrigin::Program, this);
    w->Link()->KeyValue = numFactura;
    w->Link()->CallerValue = QStringLiteral("Facturando");
    ShowPurchaseWindowModal(w);
}

QString TkvPV302::HeaderDeleteText(int lines)
{
    return HeaderDeleteConfirmText(lines);
}

} // namespace talvo::purchases
