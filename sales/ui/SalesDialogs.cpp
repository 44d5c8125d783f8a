/*
 * Builds each dialog's sheet in mfOnCreate and calls a logic object from Execute. The duplicate
 * dialog reads its key from Link() only in Execute; the other two read it in ModuleShown, where
 * they create the logic object and fill in proposals, guarded so that a second showing keeps what
 * the user entered. The duplicate and purchase order dialogs put their result in
 * Link()->ResultValue before closeOk ends the window. Nodes are looked up by name, so the names
 * given to AddNode and FindNode have to match.
 */
#include "sales/ui/SalesDialogs.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwProcessUnit.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "sales/SalesDocumentDuplicate.h"
#include "sales/SalesPurchaseOrders.h"
#include "sales/SalesTexts.h"
#include "sales/SalesWebOrders.h"
#include "sales/ui/SalesDuplicateSheet.h"

namespace talvo::sales {

namespace {

// Ends the window with OK whichever way it was opened: inside a modal loop the result has to end
// the loop, otherwise the module is simply closed.
void closeOk(TfwModuleForm *form)
{
    form->SetModalResult(mrOk);
    if (form->ModalLoop())
        form->CloseWithResult(mrOk);
    else
        form->CloseModule();
}

TfwDataSheetNode *node(const TfwDataSheet *sheet, const char *name)
{
    return sheet->FindNode(QString::fromLatin1(name));
}

// The node is dereferenced unchecked, so `name` has to be one that mfOnCreate added.
QString nodeText(const TfwDataSheet *sheet, const char *name)
{
    return node(sheet, name)->GetValue().toString();
}

} // namespace

// ---- TkvVE202DU

TkvVE202DU::TkvVE202DU(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvVE202DU::~TkvVE202DU() = default;

void TkvVE202DU::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Duplicar Documento Venta"));
    SetButtonsKind(reports::bkDialog);
    AddDuplicateNodes(DataSheet());
    m_duplicate = std::make_unique<TSalesDocumentDuplicate>(
        nullptr, SessionConnection, CurrentCompany, CurrentUserId, CurrentUserRights().groupName);
}

// Runs after the nodes exist, since the remembered destination is written straight into them.
void TkvVE202DU::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    LoadDuplicateTarget(DataSheet(), *this);
}

void TkvVE202DU::SaveUserData()
{
    reports::TfwModuleOptionsForm::SaveUserData();
    SaveDuplicateTarget(DataSheet(), *this);
}

void TkvVE202DU::Execute()
{
    // value() yields an empty variant past the end, so a short key gives kind 0 or an empty number
    // instead of an out-of-range access.
    const QVariantList key = Link()->KeyValue.toList();
    const TDuplicateTarget target = ReadDuplicateTarget(DataSheet());
    TSalesDuplicateRequest request;
    request.TipoDoc = key.value(0).toInt();
    request.Numero = key.value(1).toString();
    request.Fecha = target.Fecha;
    request.SerieDestino = target.SerieDestino;
    request.Centro = target.Centro;
    request.EmpresaDestino = target.EmpresaDestino;
    bool done = false;
    {
        // The block ends the hourglass before any incidence window, message or card is shown.
        TfwHourglass hourglass;
        done = m_duplicate->Run(request, m_newNumber);
    }
    // A failed run shows its incidences and closes with Cancel, leaving ResultValue unset.
    if (!done) {
        m_duplicate->Incidences()->Show();
        CloseWithModalResult(this, mrCancel);
        return;
    }
    Link()->ResultValue = m_newNumber;
    const int targetCompany = m_duplicate->TargetCompany(request);
    closeOk(this);
    // The card is opened only for a document in the session's company; for another one the user
    // just gets its number and company.
    if (targetCompany != int(CurrentCompany)) {
        ShowInformation(QStringLiteral("Se ha creado el Documento: ") + m_newNumber + QStringLiteral(" en la Empresa: ")
            + QString::number(targetCompany));
        return;
    }
    OpenDuplicatedCard(request.TipoDoc == sdkQuote ? QStringLiteral("TkvVE102") : QStringLiteral("TkvVE202"),
        QVariantList {request.TipoDoc, m_newNumber}, false);
}

// ---- TkvVE202Y

TkvVE202Y::TkvVE202Y(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvVE202Y::~TkvVE202Y() = default;

void TkvVE202Y::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Cambiar Estado en web ylos"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *estado = sheet->AddNode(QStringLiteral("Nuevo Estado"), QStringLiteral("NuevoEstado"), ntList);
    // Execute compares the node's integer value with the wos constants, so the order of these
    // names has to follow those constants.
    estado->Items() = WebOrderStateNames();
    estado->SetValue(0);
    sheet->AddNode(TSalesWebOrderState::ObservacionesCaption, QStringLiteral("Observaciones"), ntString);
    sheet->EndUpdate();
}

// The key is handed in after creation: the sheet is filled when shown.
void TkvVE202Y::ModuleShown()
{
    reports::TfwModuleOptionsForm::ModuleShown();
    const QVariantList key = Link()->KeyValue.toList();
    // Without a full key nothing is prepared and Execute does nothing. Key [1, n] turns the
    // "Tramitado" proposal on, any other mode leaves it off; the flag must be set before Prepare
    // reads it.
    if (key.size() >= 2 && !m_prepared) {
        m_proposeTramitado = key.value(0).toInt() == 1;
        Prepare(key.value(1).toString());
    }
}

void TkvVE202Y::Prepare(const QString &numero)
{
    IYlosPlatform *platform = YlosPlatform().get();
    if (!platform)
        throw EStop(QStringLiteral("El enlace con la plataforma de comercio electrónico no está disponible."));
    IECommerceLink *link = SalesDocumentServices().ECommerce.get();
    // With no e-commerce link the state works on default settings, whereas a missing platform has
    // already stopped the dialog above.
    m_state = std::make_unique<TSalesWebOrderState>(
        nullptr, CurrentCompany, link ? link->Settings(CurrentCompany) : TECommerceLinkSettings(), *platform);
    m_state->Prepare(numero, m_proposeTramitado);
    m_prepared = true;
    // The proposals exist only once m_state->Prepare has run, so the sheet is filled last.
    DataSheet()->FindNode(QStringLiteral("NuevoEstado"))->SetValue(m_state->NuevoEstado);
    DataSheet()->FindNode(QStringLiteral("Observaciones"))->SetValue(m_state->Observaciones);
}

void TkvVE202Y::Execute()
{
    if (!m_state)
        return;
    const int estado = DataSheet()->FindNode(QStringLiteral("NuevoEstado"))->AsInteger();
    const QString texto = DataSheet()->FindNode(QStringLiteral("Observaciones"))->GetValue().toString();
    // The refusals keep the dialog open; a failure of the change closes it.
    if (estado == wosEspecial || (estado == wosTramitado && texto.trimmed().isEmpty())) {
        // Text of blanks only counts as empty for "Tramitado". This call stands outside the try
        // below, so an exception from it leaves the window and its modal result untouched.
        m_state->Accept(estado, texto);
        return;
    }
    try {
        TfwHourglass hourglass;
        m_state->Accept(estado, texto);
    } catch (...) {
        // The result is set to Cancel before rethrowing, so a modal caller gets Cancel while the
        // exception still travels on to be reported.
        SetModalResult(mrCancel);
        if (ModalLoop())
            CloseWithResult(mrCancel);
        throw;
    }
    closeOk(this);
}

// ---- TkvVE202OPC

TkvVE202OPC::TkvVE202OPC(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvVE202OPC::~TkvVE202OPC() = default;

void TkvVE202OPC::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear Pedido de Compra"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *lineas
        = sheet->AddNode(QStringLiteral("Línea de Pedido"), QStringLiteral("LineaPedido"), ntString);
    lineas->Items() << TSalesPurchaseOrders::TodasLasLineas << TSalesPurchaseOrders::LineaSeleccionada;
    // LineaSeleccionada is preset, so one order line is the default scope and all lines a
    // deliberate choice.
    lineas->ButtonStyle = 2;
    lineas->SetValue(TSalesPurchaseOrders::LineaSeleccionada);
    TfwDataSheetNode *proveedor
        = sheet->AddNode(TSalesPurchaseOrders::ProveedorCaption, QStringLiteral("Proveedor"), ntString);
    proveedor->EditModule = QStringLiteral("TkvPV010");
    proveedor->ButtonStyle = 2;
    TfwDataSheetNode *pedido
        = sheet->AddNode(QStringLiteral("Pedido Compra"), QStringLiteral("PedidoCompra"), ntString);
    pedido->EditModule = QStringLiteral("TkvPV201");
    pedido->Items() << TSalesPurchaseOrders::Nuevo;
    pedido->SetValue(TSalesPurchaseOrders::Nuevo);
    sheet->EndUpdate();

    // Choosing a supplier proposes a purchase order for it. Nothing is proposed before ModuleShown
    // has created m_orders, nor while the order field itself is being set.
    proveedor->OnChange = [this](TfwDataSheetNode *n) {
        if (m_orders && !m_settingOrder)
            DataSheet()
                ->FindNode(QStringLiteral("PedidoCompra"))
                ->SetValue(m_orders->SuggestPurchaseOrder(n->GetValue().toString()));
    };
    pedido->OnSetText = [this](TfwDataSheetNode *n, const QString &text) {
        bool clearSupplier = false;
        const QString value = TSalesPurchaseOrders::PurchaseOrderText(text, clearSupplier);
        // Clearing the supplier can fire its OnChange, which would write a suggestion into the
        // order field. The flag blocks that until the handler returns, also on an exception, so
        // the text just entered wins.
        const QScopedValueRollback guard(m_settingOrder, true);
        if (clearSupplier)
            DataSheet()->FindNode(QStringLiteral("Proveedor"))->SetValue(QString());
        n->SetValue(value);
    };
}

void TkvVE202OPC::ModuleShown()
{
    reports::TfwModuleOptionsForm::ModuleShown();
    // m_orders doubles as the "already filled" mark. It is set only after the service check, so a
    // showing that threw there is tried again in full on the next one.
    if (m_orders)
        return;
    const QVariantList key = Link()->KeyValue.toList();
    m_numero = key.value(0).toString();
    m_linea = key.value(1).toInt();
    IPurchaseOrderLines *lines = PurchaseOrderLines().get();
    if (!lines)
        throw EStop(QStringLiteral("La creación de pedidos de compra no está disponible."));
    m_orders = std::make_unique<TSalesPurchaseOrders>(nullptr, SessionConnection, CurrentCompany, *lines);
    SuggestSuppliers(key.value(2).toString());
}

// Needs m_orders. Each choice overwrites the one before, so with choices A and B the field ends on
// B; with no choices it keeps its value.
void TkvVE202OPC::SuggestSuppliers(const QString &producto)
{
    const TSalesPurchaseOrders::TSuggestion s = m_orders->SuggestSuppliers(producto);
    TfwDataSheetNode *proveedor = DataSheet()->FindNode(QStringLiteral("Proveedor"));
    proveedor->Items() = s.Choices;
    for (const QString &choice : s.Choices)
        proveedor->SetValue(choice);
}

void TkvVE202OPC::Execute()
{
    TfwDataSheet *sheet = DataSheet();
    bool nothingPending = false;
    {
        TfwHourglass hourglass;
        // Accept reports through nothingPending that there was nothing to create. That is not
        // treated as a failure: the user is told, and the dialog still returns m_result and closes
        // with OK.
        m_result = m_orders->Accept(m_numero, m_linea, nodeText(sheet, "LineaPedido"), nodeText(sheet, "Proveedor"),
            nodeText(sheet, "PedidoCompra"), nothingPending);
    }
    if (nothingPending)
        ShowInformation(QStringLiteral("No hay nada pendiente de Crear"));
    Link()->ResultValue = m_result;
    closeOk(this);
}

} // namespace talvo::sales
