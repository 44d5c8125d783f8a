#include "purchases/ui/kvPV202.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPointer>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwFilterRules.h"
#include "framework/forms/ui/fwPickers.h"
#include "framework/util/fwClass.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBCtrls.h"
#include "framework/forms/ui/fwDesignForm.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "purchases/PurchaseCardLayouts.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/ui/PurchaseCardSupport.h"
#include "purchases/ui/kvPV202L.h"
#include "purchases/ui/kvPV296.h"
#include "shell/core/CompanyParameters.h"
#include "stock/dmMovimientos.h"

namespace talvo::purchases {

namespace {

bool editing(const TfwDataComponent *dc)
{
    return dc->State() == dataset::DataSetState::Edit || dc->State() == dataset::DataSetState::Insert;
}

} // namespace

TkvPurchaseDocumentCard::TkvPurchaseDocumentCard(int kind, QWidget *owner, bool embedded, QObject *master)
    : TfwMFData(owner, embedded, master)
    , m_kind(kind)
{
}

TkvPurchaseDocumentCard::~TkvPurchaseDocumentCard() = default;

bool TkvPurchaseDocumentCard::isOrder() const
{
    return m_kind == pdkOrder;
}

QString TkvPurchaseDocumentCard::numero() const
{
    return m_controller->Header->Numero->AsString();
}

void TkvPurchaseDocumentCard::mfOnCreate()
{
    TfwMFData::mfOnCreate();
    m_controller = new TpcEdicionDocumentosCompras(
        this, TPurchaseDocumentEnvironment::OfSession(CurrentCompany, kvRegistroEmpresaActiva()), SessionConnection);
    TdcDocumentosComprasCab *cab = m_controller->Header;
    cab->SetTipoDoc(m_kind);
    m_controller->Card = this;
    if (!isOrder()) {
        // On a quote the received quantities are what is to be ordered.
        m_controller->Lines->CantRecibida->setDisplayLabel(QStringLiteral("Cant. a Pedir"));
        m_controller->Lines->UnidadesRecibidas->setDisplayLabel(QStringLiteral("Unid. a Pedir"));
    }

    SetMainDataSet(cab->DataSet());
    DataSets()->Add(cab->DataSet());
    DataSets()->Add(m_controller->Lines->DataSet());
    DesignDataSets()->Add(m_controller->Variables);
    DesignDataSets()->Add(m_controller->GetProductos()->DataSet());
    DesignDataSets()->Add(m_controller->ProductStocks->DataSet());
    SetDockMaster(cab);

    RememberRecord = true;
    KeyFieldNames = QStringLiteral("TipoDoc;Numero");
    SetModuleCaption(isOrder() ? QStringLiteral("Pedido Compra") : QStringLiteral("Presupuesto Compra"));
    SetCaptionFields(QStringLiteral("Numero;ComNombre;Estado"));
    if (actFind)
        actFind->setEnabled(true);
    if (actGoTo)
        actGoTo->setEnabled(true);
    buildMenus();

    // The number's lookup button opens the card's own finder.
    if (TfwFieldAnnex *annex = FieldAnnexOf(cab->Numero)) {
        annex->EditModule.clear();
        annex->OnButtonClick = [this](TfwFieldAnnex &) { Find(); };
    }

    auto *lineSource = m_controller->LinesSource;
    if (!lineSource) {
        lineSource = new dataset::DataSource(this);
        lineSource->setDataSet(m_controller->Lines->DataSet());
    }
    m_grid = new TfwDBGrid(ClientArea());
    m_grid->setObjectName(QStringLiteral("GridLineas"));
    m_grid->SetDataSource(lineSource);
    ApplyGridColumnLayout(PurchaseDocumentCardLayout(m_kind).Lines, m_grid);
    SetRoomBelowDesign(QSize(960, 360));
}

void TkvPurchaseDocumentCard::AfterConstruction()
{
    TfwMFData::AfterConstruction();
    DesignPanel()->setMinimumHeight(DesignForm()->height());
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->addWidget(m_grid, 1);
}

bool TkvPurchaseDocumentCard::BringsOwnLayout() const
{
    return PurchaseCardWithoutStoredLayout(*this);
}

QString TkvPurchaseDocumentCard::OwnLayoutText() const
{
    return BuildDefaultLayout();
}

QString TkvPurchaseDocumentCard::BuildDefaultLayout() const
{
    return BuildDescribedLayout(PurchaseDocumentCardLayout(m_kind));
}

// ---- menus

QAction *TkvPurchaseDocumentCard::command(
    QMenu *menu, const QString &caption, const QString &shortcut, std::function<void()> run)
{
    QAction *action
        = AddAction(caption, menu, 0, -1, QString(), shortcut, [run = std::move(run)](QAction *) { run(); });
    m_commands.insert(caption, action);
    return action;
}

void TkvPurchaseDocumentCard::buildMenus()
{
    TpcEdicionDocumentosCompras *c = m_controller;
    const bool order = isOrder();

    AddPurchaseMenuItems(
        *this, AddMenu(QStringLiteral("&Proveedor"), QStringLiteral("MenuProveedor")), c->SupplierMenu());
    AddPurchaseMenuItems(*this, AddMenu(QStringLiteral("&Producto"), QStringLiteral("MenuProducto")), c->ProductMenu());

    QMenu *lines = AddMenu(QStringLiteral("&Líneas"), QStringLiteral("MenuLineas"));
    command(lines, QStringLiteral("Insertar"), QStringLiteral("Ctrl+Insert"), [c] { c->InsertLine(); });
    command(lines, order ? QStringLiteral("Copiar de otro Pedido...") : QStringLiteral("Copiar de Otro Presupuesto..."),
        QString(), [this] { copyLines(); });
    if (order) {
        AddMenuSeparator(lines);
        command(lines, QStringLiteral("Pedidos Ventas  Pendientes"), QString(), [this] { pendingSalesOrders(); });
        command(lines, QStringLiteral("Ordenes Trabajo Pendientes"), QString(), [this] { pendingWorkOrders(); });
    }

    QMenu *doc
        = AddMenu(order ? QStringLiteral("Pedido") : QStringLiteral("&Presupuesto"), QStringLiteral("MenuDocumento"));
    AddMenuSeparator(doc);
    command(doc, QStringLiteral("Nuevo"), QStringLiteral("F6"), [this] { AppendMainRecord(); });
    AddMenuSeparator(doc);
    command(doc, QStringLiteral("Imprimir..."), QStringLiteral("Ctrl+I"), [this] {
        SaveChanges();
        if (isOrder())
            m_controller->PrintOrder();
        else
            m_controller->PrintQuote();
    });
    AddMenuSeparator(doc);
    command(doc, order ? QStringLiteral("Crear Albarán...") : QStringLiteral("Crear Pedido..."),
        QStringLiteral("Ctrl+F"), [this] {
            SaveChanges();
            if (isOrder())
                m_controller->CreateDeliveryNote();
            else
                m_controller->CreateOrderFromQuote();
        });
    AddMenuSeparator(doc);
    command(doc, QStringLiteral("Pasar a Histórico..."), QString(), [c] { c->MoveToHistory(); });
    command(doc, QStringLiteral("Retroceder..."), QStringLiteral("Alt+F9"), [c] { c->RollBack(); });
    if (order) {
        AddMenuSeparator(doc);
        command(
            doc, QStringLiteral("Crear como Pedido de Venta en Empresa..."), QString(), [this] { copyToCompany(); });
    }
}

void TkvPurchaseDocumentCard::updateCommands()
{
    TdcDocumentosComprasCab *cab = m_controller->Header;
    const int estado = cab->Active() && !cab->IsEmpty() ? cab->Estado->AsInteger() : 0;
    const auto enable = [this](const QString &caption, bool on) {
        if (QAction *action = m_commands.value(caption))
            action->setEnabled(on);
    };
    enable(QStringLiteral("Retroceder..."), estado > 0);
    for (const QString &caption : {QStringLiteral("Pasar a Histórico..."),
             QStringLiteral("Crear como Pedido de Venta en Empresa..."), QStringLiteral("Insertar"),
             QStringLiteral("Copiar de otro Pedido..."), QStringLiteral("Copiar de Otro Presupuesto...")})
        enable(caption, estado < 2);
}

// ---- commands

void TkvPurchaseDocumentCard::copyLines()
{
    if (editing(m_controller->Header) || editing(m_controller->Lines)) {
        try {
            SaveChanges();
        } catch (const MessageError &) {
            return;
        }
        if (editing(m_controller->Header) || editing(m_controller->Lines))
            return;
    }
    auto *w = static_cast<TkvPV202L *>(CreateModule(QStringLiteral("TkvPV202L")));
    bool added = false;
    try {
        w->DocumentKind = m_kind;
        w->TargetNumber = numero();
        w->Supplier = m_controller->Header->ComProveedor->AsInteger();
        w->ShowModuleModal();
        added = w->Imported;
    } catch (...) {
        w->Free();
        throw;
    }
    w->Free();
    m_controller->Refresh();
    if (added)
        m_controller->ReapplyToLines(false);
}

void TkvPurchaseDocumentCard::pendingSalesOrders()
{
    OpenPendingSalesOrders(m_controller->Lines->Producto->AsString(), m_controller->Lines->Almacen->AsString());
}

void TkvPurchaseDocumentCard::pendingWorkOrders()
{
    OpenPendingWorkOrders(*this, m_controller->Lines->Producto->AsString(), m_controller->Lines->Almacen->AsString());
}

void TkvPurchaseDocumentCard::copyToCompany()
{
    QPointer<TkvPV296> dialog;
    {
        TfwHourglass hourglass;
        SaveChanges();
        CreateModuleOfClass<TkvPV296>(QStringLiteral("TkvPV296"), dialog, nullptr, false, this);
    }
    if (!dialog)
        return;
    try {
        dialog->Prepare(numero());
    } catch (...) {
        if (dialog)
            dialog->Free();
        throw;
    }
    if (dialog)
        dialog->Free();
    RefreshData();
}

// ---- framework slots

void TkvPurchaseDocumentCard::openNumber(const QVariant &number)
{
    m_controller->OpenDocument(QVariantList {m_kind, number});
    updateCommands();
}

void TkvPurchaseDocumentCard::LoadData()
{
    const QVariant key = HasLinkKey() ? Link()->KeyValue : LastKey;
    if (key.typeId() == QMetaType::QVariantList && key.toList().size() >= 2)
        m_controller->OpenDocument(key);
    else if (key.isValid() && !key.isNull() && key.typeId() != QMetaType::QVariantList)
        m_controller->OpenDocument(QVariantList {m_kind, key});
    else
        // No document yet: header and lines open empty, ready for a new one.
        m_controller->OpenDocument(QVariantList {m_kind, QString()});
    updateCommands();
}

void TkvPurchaseDocumentCard::DataChanged()
{
    TfwMFData::DataChanged();
    updateCommands();
}

void TkvPurchaseDocumentCard::NavigateRecord(int direction)
{
    if (m_controller->Header->Navigate(direction))
        m_controller->ReopenLines();
    else
        WarningBeep();
}

void TkvPurchaseDocumentCard::ReloadCardData()
{
    TfwMFData::ReloadCardData();
    m_controller->Refresh();
}

void TkvPurchaseDocumentCard::GetDeleteConfirmation(dataset::DataSet *ds, QString &text)
{
    m_controller->GetDeleteConfirmation(ds, text);
}

void TkvPurchaseDocumentCard::Find()
{
    SaveChanges();
    TfwModuleForm *find = CreateModule(isOrder() ? QStringLiteral("TkvPV201") : QStringLiteral("TkvPV101"));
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
    openNumber(result);
}

void TkvPurchaseDocumentCard::GoToKey()
{
    if (const std::optional<QString> typed = AskRecordToGoTo(numero()))
        openNumber(*typed);
    FocusActiveEditor(this);
}

// ---- IpcPurchaseDocumentCard

void TkvPurchaseDocumentCard::ShowMessageBar(const QString &text)
{
    TfwModuleForm::ShowMessageBar(text);
}

void TkvPurchaseDocumentCard::SavePendingEdits()
{
    SaveChanges();
}

bool TkvPurchaseDocumentCard::HasFocus(const dataset::Field *field) const
{
    return PurchaseCardEditHasFocus(*this, field);
}

void TkvPurchaseDocumentCard::FocusField(dataset::Field *field)
{
    if (!field || FocusPurchaseCardEdit(*this, field))
        return;
    if (field->dataSet() == m_controller->Lines->DataSet()) {
        m_grid->SetSelectedField(field);
        m_grid->setFocus();
    }
}

void TkvPurchaseDocumentCard::ShowStatus(const QString &text)
{
    TfwModuleStatusBar::Instance().ShowStatus(text);
}

QString TkvPurchaseDocumentCard::HeaderDeleteText(int lines)
{
    return HeaderDeleteConfirmText(lines);
}

// ---- the two kinds

TkvPV202::TkvPV202(QWidget *owner, bool embedded, QObject *master)
    : TkvPurchaseDocumentCard(pdkOrder, owner, embedded, master)
{
}

void TkvPV202::NewForSupplier(int supplierCode)
{
    AppendMainRecord();
    Controller()->Header->ComProveedor->setAsInteger(supplierCode);
}

TkvPV102::TkvPV102(QWidget *owner, bool embedded, QObject *master)
    : TkvPurchaseDocumentCard(pdkQuote, owner, embedded, master)
{
}

} // namespace talvo::purchases
