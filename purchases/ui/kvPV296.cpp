/*
 * Copies a purchase order into a sales order in two stages joined by m_orderNumber. PrepareValues
 * loads the order, asks about an existing link and fills the nodes that are still empty; Execute
 * checks the nodes, stores them as user data, makes the copy and reports its number. Execute
 * copies the order that PrepareValues stored, so that call must have returned true before it. A
 * copy made in the open company is also shown before the dialog closes.
 */
#include "purchases/ui/kvPV296.h"

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "purchases/PurchaseDocumentComponents.h"
#include "conversions/PurchaseOrderCompanyCopy.h"
#include "purchases/dmDocumentosCompras.h"

namespace talvo::purchases {

namespace {

// The name must be one that mfOnCreate gave to AddNode, because the callers use the returned node
// at once.
TfwDataSheetNode *node(TfwDataSheet *sheet, const char *name)
{
    return sheet->FindNode(QString::fromLatin1(name));
}

QDate dateOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

} // namespace

void TkvPV296::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear comp Pedido de Venta en Empresa"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *empresa
        = sheet->AddNode(QStringLiteral("Empresa Destino"), QStringLiteral("EmpresaDestino"), ntInteger);
    empresa->LookupClass = QStringLiteral("TluEmpresa");
    // 0 means that no company is chosen, and Execute then takes the open one.
    empresa->SetValue(0);
    sheet->AddNode(QStringLiteral("Cliente"), QStringLiteral("Cliente"), ntInteger)->SetValue(0);
    sheet->AddNode(QStringLiteral("Fecha"), QStringLiteral("Fecha"), ntDate)->SetValue(QDate::currentDate());
    TfwDataSheetNode *serie = sheet->AddNode(QStringLiteral("Serie"), QStringLiteral("Serie"), ntList);
    // The value of this node is a list index: 0 for the empty entry, 1 for A, 26 for Z.
    // PrepareValues treats 0 as not filled.
    serie->Items() << QString();
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        serie->Items() << QString(QLatin1Char(letter));
    serie->SetValue(0);
    sheet->AddNode(QStringLiteral("Almacen"), QStringLiteral("Almacen"), ntString)->SetValue(QString());
    sheet->EndUpdate();
    sheet->FullExpand();
}

void TkvPV296::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    TfwDataSheet *sheet = DataSheet();
    // A value never stored reads as 0, which PrepareValues can then fill for Cliente and Serie.
    // The date is not restored, so the dialog starts from the current day.
    for (const char *name : {"EmpresaDestino", "Cliente", "Serie"})
        node(sheet, name)->SetValue(ReadString(QString::fromLatin1(name), QStringLiteral("0")).toInt());
    node(sheet, "Almacen")->SetValue(ReadString(QStringLiteral("Almacen"), QString()));
}

bool TkvPV296::PrepareValues(const QString &orderNumber)
{
    // Owner of the order component for the length of this method, so the early return below
    // releases it too.
    QObject owner;
    auto &order
        = *TfwDataComponent::Create<TdcDocumentosComprasCab>(&owner, QString(), SessionConnection, SessionContext());
    order.SetTipoDoc(pdkOrder);
    // An order that cannot be selected raises here, before the question and before any node
    // changes.
    order.SelectByPKOrRaise(QVariantList {int(pdkOrder), orderNumber});
    const QString linked = order.NReferencia->AsString();
    if (!linked.isEmpty()
        && !ConfirmYes(QStringLiteral("Este Pedido de compra ya esta vinculado con el Pedido de Venta: ") + linked
            + QStringLiteral(". ¿Desea continuar?")))
        return false;
    // Stored only after the question, so a refusal leaves the previous order number and the nodes
    // as they were.
    m_orderNumber = orderNumber;
    TfwDataSheet *sheet = DataSheet();
    // Values already in the sheet win over those of the order. A Serie of 3 stays 3, while 0 takes
    // the order's Serie; the same test is made for Cliente, and for Almacen with an empty text.
    if (node(sheet, "Cliente")->AsInteger() == 0)
        node(sheet, "Cliente")->SetValue(order.ComProveedor->AsInteger());
    if (node(sheet, "Almacen")->GetValue().toString().isEmpty())
        node(sheet, "Almacen")->SetValue(order.Almacen->AsString());
    if (node(sheet, "Serie")->AsInteger() == 0)
        node(sheet, "Serie")->SetValue(order.Serie->AsInteger());
    return true;
}

bool TkvPV296::Prepare(const QString &orderNumber)
{
    if (!PrepareValues(orderNumber))
        return false;
    ShowModuleModal();
    return true;
}

void TkvPV296::Execute()
{
    reports::TfwModuleOptionsForm::Execute();
    TfwDataSheet *sheet = DataSheet();
    TPurchaseOrderCopy copy;
    copy.Cliente = node(sheet, "Cliente")->AsInteger();
    // Tested before anything is stored or copied.
    if (copy.Cliente == 0)
        RaiseStop(QStringLiteral("Debe llenar el campo ") + QStringLiteral("Cliente"));
    const int chosen = node(sheet, "EmpresaDestino")->AsInteger();
    // With 0 in the node and company 4 open, the target becomes 4; a chosen 7 stays 7.
    copy.TargetCompany = chosen != 0 ? chosen : int(CurrentCompany);
    {
        // The company is loaded only so that an unknown code raises before the copy starts. The
        // record itself is not used and goes with this block.
        QObject owner;
        TfwDataComponent::Create<TdcEmpresa>(&owner, QString(), SessionConnection, SessionContext())
            ->SelectByPKOrRaise(QVariantList {copy.TargetCompany});
    }
    copy.Fecha = dateOf(node(sheet, "Fecha")->GetValue());
    copy.Serie = node(sheet, "Serie")->AsInteger();
    copy.Almacen = node(sheet, "Almacen")->GetValue().toString();
    // Stored before the copy, so the choices are kept even if copying fails. EmpresaDestino is
    // written from the node and not from copy.TargetCompany: a 0 stays 0 and will mean whichever
    // company is open next time.
    for (const char *name : {"EmpresaDestino", "Cliente", "Serie"})
        WriteString(QString::fromLatin1(name), QString::number(node(sheet, name)->AsInteger()));
    WriteString(QStringLiteral("Almacen"), copy.Almacen);

    {
        // The hourglass lasts only for this block, so it is gone when the message appears.
        TfwHourglass hourglass;
        m_salesNumber = CopyPurchaseOrderToCompany(SessionConnection, SessionContext(), m_orderNumber, copy);
    }
    ShowInformation(QStringLiteral("Se ha creado el Pedido de Venta: ") + m_salesNumber
        + QStringLiteral(" en la empresa ") + QString::number(copy.TargetCompany));
    // The new number belongs to the target company, so the order is opened only when that is also
    // the company of this session.
    if (copy.TargetCompany == int(CurrentCompany)) {
        if (OpenSalesOrder) {
            OpenSalesOrder(m_salesNumber);
        } else {
            TfwModuleForm *card = CreateModule(QStringLiteral("TkvVE202"));
            card->Link()->KeyValue = m_salesNumber;
            ShowModuleModalOwned(card);
        }
    }
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

} // namespace talvo::purchases
