/*
 * Fills a four-node sheet from a TOTPurchaseFromLine object and hands the sheet back to it when
 * the dialog is accepted. Supplier changes and typed order text go to that object at once, and
 * showValues then redraws the sheet from it; O.P. and quantity are picked up only by readValues,
 * at the start of Execute. mfOnCreate has to come before Prepare, because it creates both the
 * logic object and the nodes that showValues looks up by name.
 */
#include "workorders/ui/kvOT002CP.h"

#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/SessionState.h"
#include "workorders/PurchaseFromLine.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

TkvOT002CP::TkvOT002CP(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvOT002CP::~TkvOT002CP() = default;

void TkvOT002CP::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear Pedido de Compra"));
    SetButtonsKind(reports::bkDialog);
    // Its own connection: the purchase order is written in a transaction
    // of its own.
    m_logic = new TOTPurchaseFromLine(this, SessionContext());
    m_logic->UserCentre = State().UserCentre();
    // A master of another type, or none, makes the cast null, and Line is then left as the logic
    // object set it.
    if (auto *lines = qobject_cast<TdcOTOrdenLin *>(Link()->Master.data()))
        m_logic->Line = lines->DataSet();
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("O.P."), QStringLiteral("OP"), ntString);
    TfwDataSheetNode *supplier = sheet->AddNode(QStringLiteral("Proveedor"), QStringLiteral("Proveedor"), ntString);
    supplier->EditModule = QStringLiteral("TkvPV010");
    // A change arriving while showValues fills the sheet is ignored; otherwise the supplier would
    // be set again and showValues entered a second time.
    supplier->OnChange = [this](TfwDataSheetNode *node) {
        if (m_showing)
            return;
        m_logic->SetSupplier(node->GetValue().toString());
        showValues();
    };
    TfwDataSheetNode *order = sheet->AddNode(QStringLiteral("Pedido Compra"), QStringLiteral("PedidoCompra"), ntString);
    order->EditModule = QStringLiteral("TkvPV201");
    order->Items() << TOTPurchaseFromLine::NewOrder;
    order->SetValue(TOTPurchaseFromLine::NewOrder);
    // The text is interpreted by the logic, and the redraw then shows the resulting PurchaseOrder,
    // which need not be the text as typed.
    order->OnSetText = [this](TfwDataSheetNode *, const QString &text) {
        m_logic->SetPurchaseOrderText(text);
        showValues();
    };
    sheet->AddNode(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), ntFloat);
    sheet->EndUpdate();
}

void TkvOT002CP::Prepare(const QString &op, const QString &product, Currency pending)
{
    m_logic->OP = op;
    m_logic->SetProduct(product);
    m_logic->Cantidad = pending;
    showValues();
}

void TkvOT002CP::showValues()
{
    // The rollback restores the previous flag on every way out, an exception included, so the
    // supplier handler cannot stay muted.
    const QScopedValueRollback showing(m_showing, true);
    TfwDataSheet *sheet = DataSheet();
    sheet->NodeByName(QStringLiteral("OP"))->SetValue(m_logic->OP);
    TfwDataSheetNode *supplier = sheet->NodeByName(QStringLiteral("Proveedor"));
    // The list is replaced, not appended to, so suppliers of an earlier product do not linger.
    supplier->Items() = m_logic->SupplierItems;
    supplier->SetValue(m_logic->Supplier);
    sheet->NodeByName(QStringLiteral("PedidoCompra"))->SetValue(m_logic->PurchaseOrder);
    sheet->NodeByName(QStringLiteral("Cantidad"))->SetValue(m_logic->Cantidad.toDouble());
}

// Assigns the fields directly and bypasses SetSupplier and SetPurchaseOrderText, so accepting
// takes the sheet as it stands.
void TkvOT002CP::readValues()
{
    TfwDataSheet *sheet = DataSheet();
    m_logic->OP = sheet->NodeByName(QStringLiteral("OP"))->GetValue().toString();
    m_logic->Supplier = sheet->NodeByName(QStringLiteral("Proveedor"))->GetValue().toString();
    m_logic->PurchaseOrder = sheet->NodeByName(QStringLiteral("PedidoCompra"))->GetValue().toString();
    m_logic->Cantidad = Currency::fromDouble(sheet->NodeByName(QStringLiteral("Cantidad"))->GetValue().toDouble());
}

void TkvOT002CP::Execute()
{
    readValues();
    // Cleared first, so that OrderNumber does not return an earlier run's number if the logic
    // throws.
    m_number.clear();
    {
        // The inner block ends the hourglass before the warning below can appear.
        TfwHourglass hourglass;
        m_number = m_logic->Execute();
    }
    // An empty number means that no order was written: the dialog ends as cancelled and
    // ResultValue is not set.
    if (m_number.isEmpty()) {
        ShowWarning(TOTPurchaseFromLine::NothingCreatedText);
        SetModalResult(mrCancel);
        CloseModule();
        return;
    }
    Link()->ResultValue = m_number;
    CloseDialogWithOk(this);
}

} // namespace talvo::workorders
