/*
 * Puts up option sheets for production order tasks and passes what the user entered to the
 * manufacturing logic. A dialog builds its sheet and its logic object in mfOnCreate; Execute reads
 * the sheet back by node name and runs the logic under an hourglass. The outcome decides between a
 * message and opening the created document, and the number goes into Link()->ResultValue before
 * the dialog closes. Node names tie the two steps together, so a renamed node must also change
 * wherever it is looked up. The grid at the end runs no logic and opens the purchase order of the
 * chosen row.
 */
#include "manufacturing/ui/OrderDialogs.h"

#include <QFont>
#include <QPushButton>
#include <QScopedValueRollback>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/kvPR516PC.h"
#include "manufacturing/kvPR550D.h"
#include "manufacturing/kvPR550T.h"
#include "manufacturing/kvVE202OP.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"

namespace talvo::manufacturing {

namespace {

// Sets the modal result first, then closes by the route that fits how the form runs: with a result
// inside a modal loop, as a plain module otherwise. Callers fill Link()->ResultValue before this
// call, because the form is closing afterwards.
void closeDialogOk(TfwModuleForm *form)
{
    form->SetModalResult(mrOk);
    if (form->ModalLoop())
        form->CloseWithResult(mrOk);
    else
        form->CloseModule();
}

// The callers use the returned node without a null check, so the name must be one that the
// dialog's mfOnCreate added.
TfwDataSheetNode *dialogNode(const TfwDataSheet *sheet, const char *name)
{
    return sheet->FindNode(QString::fromLatin1(name));
}

QString dialogText(const TfwDataSheet *sheet, const char *name)
{
    return dialogNode(sheet, name)->GetValue().toString();
}

// The node may hold a date or a date with time; the time part is dropped, so 5 March 14:30 gives 5
// March. An empty node gives an invalid QDate, which goes on to the logic as it is.
QDate dialogDate(const TfwDataSheet *sheet, const char *name)
{
    const QVariant value = dialogNode(sheet, name)->GetValue();
    return value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
}

// Returns the node so that a caller can chain an initial value, as the purchase dialog does with
// the centre's warehouse.
TfwDataSheetNode *addWarehouseNode(TfwDataSheet *sheet, const QString &caption, const QString &name)
{
    TfwDataSheetNode *node = sheet->AddNode(caption, name, ntString);
    node->LookupClass = QStringLiteral("TluAlmacenes");
    return node;
}

} // namespace

// ---- TkvVE202OP

TkvVE202OP::TkvVE202OP(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

// Defined here and not in the header, where TOrderFromSalesLine is only forward declared: the
// unique_ptr needs the complete type to delete it. The other dialogs with a logic object do the
// same.
TkvVE202OP::~TkvVE202OP() = default;

void TkvVE202OP::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear Orden de Producción"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Fecha OP"), QStringLiteral("FechaOP"), ntDate)->SetValue(QDate::currentDate());
    addWarehouseNode(sheet, QStringLiteral("Almacen"), QStringLiteral("Almacen"));
    sheet->EndUpdate();
    // Its own connection, for as long as the window lives.
    m_connection = new TfwConnection(this);
    // The maker works on m_connection, so the connection has to be created first.
    m_maker = std::make_unique<TOrderFromSalesLine>(nullptr, m_connection, SessionContext());
}

// Prefills the warehouse from the third key element. A shorter key leaves the node as mfOnCreate
// made it.
void TkvVE202OP::ModuleShown()
{
    reports::TfwModuleOptionsForm::ModuleShown();
    const QVariantList key = Link()->KeyValue.toList();
    if (key.size() >= 3)
        dialogNode(DataSheet(), "Almacen")->SetValue(key.value(2).toString());
}

void TkvVE202OP::Execute()
{
    const QVariantList key = Link()->KeyValue.toList();
    {
        // The inner block destroys the hourglass before a message or a window appears.
        TfwHourglass hourglass;
        m_newNumber = m_maker->Create(key.value(0).toString(), key.value(1).toInt(), dialogDate(DataSheet(), "FechaOP"),
            dialogText(DataSheet(), "Almacen"));
    }
    if (m_newNumber.isEmpty())
        ShowInformation(NoKitsToProduceText());
    else
        OpenModuleWindow(QStringLiteral("TkvPR550"), m_newNumber, true);
    // Set in both cases: an empty result tells the opener that no order was made, although the
    // dialog closes with OK.
    Link()->ResultValue = m_newNumber;
    closeDialogOk(this);
}

// ---- TkvPR550D

TkvPR550D::TkvPR550D(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvPR550D::~TkvPR550D() = default;

// Builds the sheet with neutral defaults; LoadUserData finds its nodes by name and overwrites two
// of them, so they must exist before it runs.
void TkvPR550D::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Duplicar Orden de Producción"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Nueva Fecha"), QStringLiteral("Fecha"), ntDate)->SetValue(QDate::currentDate());
    sheet->AddNode(QStringLiteral("Incluir Consumo"), QStringLiteral("IncluirConsumo"), ntBoolean)->SetValue(false);
    TfwDataSheetNode *empresa
        = sheet->AddNode(QStringLiteral("Empresa Destino"), QStringLiteral("EmpresaDestino"), ntInteger);
    empresa->LookupClass = QStringLiteral("TluEmpresa");
    empresa->SetValue(0);
    sheet->EndUpdate();
    // Works on the session's connection, unlike the order and purchase dialogs, which open one of
    // their own.
    m_duplicate = std::make_unique<TOrderDuplicate>(
        nullptr, SessionConnection, SessionContext(), CurrentUserRights().groupName);
}

// Falls back to "0" when nothing is stored, which gives no consumption and company 0. The date is
// not restored, so it keeps the current day from mfOnCreate.
void TkvPR550D::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    dialogNode(DataSheet(), "IncluirConsumo")
        ->SetValue(ReadString(QStringLiteral("IncluirConsumo"), QStringLiteral("0")) == QLatin1String("1"));
    dialogNode(DataSheet(), "EmpresaDestino")
        ->SetValue(ReadString(QStringLiteral("EmpresaDestino"), QStringLiteral("0")).toInt());
}

// Writes the flag as "1" or "0" because LoadUserData compares with exactly "1"; any other text
// would read back as false.
void TkvPR550D::SaveUserData()
{
    reports::TfwModuleOptionsForm::SaveUserData();
    WriteString(QStringLiteral("IncluirConsumo"),
        dialogNode(DataSheet(), "IncluirConsumo")->GetValue().toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    WriteString(
        QStringLiteral("EmpresaDestino"), QString::number(dialogNode(DataSheet(), "EmpresaDestino")->AsInteger()));
}

void TkvPR550D::Execute()
{
    TOrderDuplicateRequest request;
    request.Numero = Link()->KeyValue.toString();
    request.Fecha = dialogDate(DataSheet(), "Fecha");
    request.IncluirConsumo = dialogNode(DataSheet(), "IncluirConsumo")->GetValue().toBool();
    request.EmpresaDestino = dialogNode(DataSheet(), "EmpresaDestino")->AsInteger();
    bool done = false;
    {
        TfwHourglass hourglass;
        // Run reports success through its return value and delivers the new order's number through
        // m_newNumber.
        done = m_duplicate->Run(request, m_newNumber);
    }
    // Failure shows the incidences. On success the target company decides: with current company 1,
    // a target of 3 only gives a message with the number, while a target of 1 opens the new order.
    if (!done) {
        m_duplicate->Incidences()->Show();
    } else if (const int target = m_duplicate->TargetCompany(request); target != int(CurrentCompany)) {
        ShowInformation(DuplicatedIntoCompanyText(m_newNumber, target));
    } else {
        OpenModuleWindow(QStringLiteral("TkvPR550"), m_newNumber, true);
    }
    Link()->ResultValue = m_newNumber;
    closeDialogOk(this);
}

// ---- TkvPR550T

TkvPR550T::TkvPR550T(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvPR550T::~TkvPR550T() = default;

// Proposes the current day and level 1; both warehouses start without a value. The process uses
// the session's connection.
void TkvPR550T::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear Traspaso Consumo Producción"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Fecha Traspaso"), QStringLiteral("FechaTraspaso"), ntDate)
        ->SetValue(QDate::currentDate());
    addWarehouseNode(sheet, QStringLiteral("Almacen Origen"), QStringLiteral("AlmacenOrigen"));
    addWarehouseNode(sheet, QStringLiteral("Almacen Destino"), QStringLiteral("AlmacenDestino"));
    sheet->AddNode(QStringLiteral("Nivel"), QStringLiteral("Nivel"), ntInteger)->SetValue(1);
    sheet->EndUpdate();
    m_process = std::make_unique<TConsumptionTransfer>(nullptr, SessionConnection, SessionContext());
}

void TkvPR550T::Execute()
{
    const TfwDataSheet *sheet = DataSheet();
    // Designated initialisers must follow the order in which the struct declares its fields, so a
    // field moved there has to move here too.
    const TConsumptionTransferOptions options {.FechaTraspaso = dialogDate(sheet, "FechaTraspaso"),
        .AlmacenOrigen = dialogText(sheet, "AlmacenOrigen"),
        .AlmacenDestino = dialogText(sheet, "AlmacenDestino"),
        .Nivel = dialogNode(sheet, "Nivel")->AsInteger()};
    {
        TfwHourglass hourglass;
        m_transfer = m_process->Run(Link()->KeyValue.toString(), options);
    }
    // An empty number means that no transfer was created. A created transfer can still come with
    // incidences, which are shown before the transfer is opened.
    if (m_transfer.isEmpty()) {
        ShowInformation(NoPendingConsumptionText());
    } else {
        if (m_process->Incidences()->Count() > 0)
            m_process->Incidences()->Show();
        // This window is opened with a numeric key, so the text is converted; m_transfer itself
        // stays text for the opener.
        OpenModuleWindow(QStringLiteral("TkvPR335"), m_transfer.toInt(), true);
    }
    Link()->ResultValue = m_transfer;
    closeDialogOk(this);
}

// ---- TkvPR516PC

TkvPR516PC::TkvPR516PC(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvPR516PC::~TkvPR516PC() = default;

// m_orders is created before the sheet because the warehouse node takes its default from it, and
// the handlers below call it too.
void TkvPR516PC::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear Pedido de Compra"));
    SetButtonsKind(reports::bkDialog);
    // Its own connection: the proposals read on it, the line is written in
    // a transaction of its own.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_orders
        = std::make_unique<TPurchaseOrderFromComponent>(nullptr, m_connection, SessionContext(), State().UserCentre());
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), ntFloat);
    sheet->AddNode(QStringLiteral("Número O.P."), QStringLiteral("OP"), ntString);
    TfwDataSheetNode *proveedor = sheet->AddNode(QStringLiteral("Proveedor"), QStringLiteral("Proveedor"), ntString);
    proveedor->EditModule = QStringLiteral("TkvPV010");
    proveedor->ButtonStyle = 2;
    TfwDataSheetNode *pedido
        = sheet->AddNode(QStringLiteral("Pedido Compra"), QStringLiteral("PedidoCompra"), ntString);
    pedido->EditModule = QStringLiteral("TkvPV201");
    // The text for a new order is both a choice in the list and the starting value, so an
    // untouched dialog passes that text to Execute as its PedidoCompra.
    pedido->Items() << documents::TPurchaseOrderProposals::Nuevo;
    pedido->SetValue(documents::TPurchaseOrderProposals::Nuevo);
    addWarehouseNode(sheet, QStringLiteral("Almacén"), QStringLiteral("Almacen"))
        ->SetValue(m_orders->CentreWarehouse());
    sheet->EndUpdate();

    // Supplier and order influence each other: a new supplier proposes an order, and an entered
    // order may bring its own supplier. m_settingOrder breaks the circle. The handlers are
    // attached after the initial values, so setting those does not run them.
    proveedor->OnChange = [this](TfwDataSheetNode *n) {
        if (!m_settingOrder)
            dialogNode(DataSheet(), "PedidoCompra")
                ->SetValue(m_orders->Proposals().SuggestPurchaseOrder(n->GetValue().toString()));
    };
    // A key from the order finder keeps its order and shows its supplier.
    pedido->OnSetText = [this](TfwDataSheetNode *n, const QString &text) {
        TfwDataSheetNode *supplier = dialogNode(DataSheet(), "Proveedor");
        QString value = supplier->GetValue().toString();
        // value goes in as the current supplier and may come back as the supplier of the order
        // found, which is why it is compared with the node afterwards.
        const QString numero = m_orders->PurchaseOrderText(text, value);
        // Without this flag, changing the supplier below would make its OnChange replace the order
        // just entered with a suggestion. The rollback restores the old value however the handler
        // is left.
        const QScopedValueRollback guard(m_settingOrder, true);
        if (value != supplier->GetValue().toString())
            supplier->SetValue(value);
        n->SetValue(numero);
    };

    btnUser()->setText(QStringLiteral("Pedidos Pendientes"));
    // Stays disabled until ModuleShown finds pending orders for the product.
    btnUser()->setEnabled(false);
    btnUser()->show();
}

// Call it after mfOnCreate, which creates m_orders and the supplier node, and before the window is
// shown, since ModuleShown checks pending orders for m_producto.
void TkvPR516PC::SetProduct(const QString &producto)
{
    m_producto = producto;
    const auto suggestion = m_orders->Proposals().SuggestSuppliers(producto);
    TfwDataSheetNode *proveedor = dialogNode(DataSheet(), "Proveedor");
    proveedor->Items() = suggestion.Choices;
    // Sets the choices one after another, so the last one remains: A and B leave B. Without
    // choices the current supplier stays.
    for (const QString &choice : suggestion.Choices)
        proveedor->SetValue(choice);
}

// Replaces the centre's warehouse that mfOnCreate proposed.
void TkvPR516PC::SetWarehouse(const QString &almacen)
{
    dialogNode(DataSheet(), "Almacen")->SetValue(almacen);
}

// The name comes from the opener, so an unknown one is ignored here, where dialogNode would hand
// back a null pointer.
void TkvPR516PC::SetNodeValue(const QString &name, const QVariant &value)
{
    if (TfwDataSheetNode *node = DataSheet()->FindNode(name))
        node->SetValue(value);
}

// Enables the button and makes it bold only if the product has pending orders, so the opener must
// have set the product by now.
void TkvPR516PC::ModuleShown()
{
    reports::TfwModuleOptionsForm::ModuleShown();
    if (m_orders->HasPendingOrders(m_producto)) {
        btnUser()->setEnabled(true);
        QFont font = btnUser()->font();
        font.setBold(true);
        btnUser()->setFont(font);
    }
}

void TkvPR516PC::DoUserButtonClick(QObject *sender)
{
    Q_UNUSED(sender);
    OpenModuleWindow(QStringLiteral("TkvPV202X"), QVariantList {int(CurrentCompany), m_producto, QString(), 0}, true);
}

// The product comes from m_producto, as the sheet has no node for it; all other values come from
// the sheet. An empty quantity reads as 0 and is passed on.
void TkvPR516PC::Execute()
{
    const TfwDataSheet *sheet = DataSheet();
    TComponentPurchaseRequest request;
    request.Producto = m_producto;
    request.Cantidad = Currency::fromDouble(dialogNode(sheet, "Cantidad")->GetValue().toDouble());
    request.OP = dialogText(sheet, "OP");
    request.Proveedor = dialogText(sheet, "Proveedor");
    request.PedidoCompra = dialogText(sheet, "PedidoCompra");
    request.Almacen = dialogText(sheet, "Almacen");
    {
        TfwHourglass hourglass;
        // The supplier's caption goes along as a separate argument, because the request carries
        // only the node's value.
        m_result = m_orders->Execute(request, dialogNode(sheet, "Proveedor")->GetCaption());
    }
    if (m_result.isEmpty())
        ShowInformation(NothingToCreateText());
    else
        OpenModuleWindow(QStringLiteral("TkvPV202"), QVariantList {2, m_result}, true);
    // The leading 2 in the key above matches the one in TkvPR516Lista::SelectRow; both open the
    // same window and must keep the same key layout.
    Link()->ResultValue = m_result;
    closeDialogOk(this);
}

// ---- TkvPR516Lista

TkvPR516Lista::TkvPR516Lista(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// Shows the data set of the list it is handed and creates none. With no link or a master of
// another type, no data set is attached and SelectRow does nothing.
void TkvPR516Lista::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Pedidos Creados"));
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
    SetDefaultColumns(QStringLiteral("NoPedido"));
    if (TfwDBGrid *grid = Grid()) {
        grid->SetFixedColor(TColor(14540253));
        grid->SetColor(TColor(15329769));
    }
    if (auto *list = qobject_cast<TdcListaPedidos *>(Link() ? Link()->Master.data() : nullptr)) {
        SetSharedMaster(true);
        SetMainDataSet(list->DataSet());
        SetGridDataSet(list->DataSet());
    }
}

// Returns quietly without an open, filled list, because there would be no current row to read
// NoPedido from.
void TkvPR516Lista::SelectRow()
{
    dataset::DataSet *list = MainDataSet();
    if (!list || !list->Active() || list->IsEmpty())
        return;
    OpenModuleWindow(
        QStringLiteral("TkvPV202"), QVariantList {2, list->FieldByName(QStringLiteral("NoPedido"))->Value()}, true);
}

} // namespace talvo::manufacturing
