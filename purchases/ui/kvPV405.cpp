/*
 * Shows the bills of one purchase invoice as the detail rows of an invoice component. mfOnCreate
 * decides which invoice component drives the window and hangs the bills on its data set, so a
 * change of invoice reruns SelectBills. Loading the window and returning from a bill's card go
 * through the same selection.
 */
#include "purchases/ui/kvPV405.h"

#include <QPointer>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/PurchaseInvoicingWindowRules.h"
#include "purchases/dmFacturasCompras.h"
#include "treasury/dmEfectos.h"

namespace talvo::purchases {

TkvPV405::TkvPV405(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvPV405::~TkvPV405() = default;

void TkvPV405::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Efectos"));
    TfwConnection *connection = nullptr;
    if (auto *given = qobject_cast<TdcFacturasCompras *>(Link()->Master.data())) {
        m_invoices = given;
        // Remembered so that LoadData leaves the opener's invoice on its current record.
        m_shared = true;
        SetSharedMaster(true);
        connection = given->Connection();
    } else {
        connection = new TfwConnection(this);
        connection->Open();
        m_invoices = TfwDataComponent::Create<TdcFacturasCompras>(
            this, QStringLiteral("FacturasCompras"), connection, SessionContext());
    }
    m_bills = TfwDataComponent::Create<TdcEfectos>(this, QStringLiteral("Efectos"), connection, SessionContext());
    // Must agree with the Cartera value 1 that SelectBills filters by.
    m_bills->SetCartera(1);
    m_bills->OnMasterChange = [this](TfwDataComponent &) { SelectBills(); };
    m_bills->SetMasterDataSet(m_invoices->DataSet());
    // A bill's own key is its number: nothing of the invoice's key goes into it.
    m_bills->SetMasterFields(QString());
    m_bills->OnNewRecord = [this](TfwDataComponent &) { FillNewPurchaseBill(*m_bills, *m_invoices); };
    DataSets()->Add(m_bills->DataSet());
    SetGridDataSet(m_bills->DataSet());
    SetMainDataSet(m_bills->DataSet());
    SetCaptionFields(QStringLiteral("Documento;Nombre"));
    SetDefaultColumns(QStringLiteral("FechaVto;TipoEfecto;ImportePdte;CALEstado"));
}

void TkvPV405::SelectBills()
{
    // The lists pair up by position: Cartera = 1 and Factura = the number of the current invoice,
    // sorted by FechaVto.
    m_bills->SelectWhere(QVariantList {QStringLiteral("Cartera"), QStringLiteral("Factura")}, 0,
        QStringLiteral("FechaVto"), QVariantList {1, m_invoices->Numero->Value()},
        QVariantList {QStringLiteral("="), QStringLiteral("=")});
}

void TkvPV405::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared) {
        const QVariant key = Link()->KeyValue;
        m_invoices->SelectByPK(FirstKeyValue(key));
    }
    SelectBills();
}

void TkvPV405::GridDblClick()
{
    dataset::DataSet *bills = m_bills->DataSet();
    // Pending edits are stored first, since the rows are read again once the card closes.
    SaveChanges();
    if (!bills->Active() || bills->IsEmpty())
        return;
    // Copied now, because the later reselect loses the current row.
    const int numero = m_bills->Numero->AsInteger();
    const QString cardClass
        = m_bills->Cartera->AsInteger() != 0 ? QStringLiteral("TkvCA401") : QStringLiteral("TkvCA601");
    // The guarded pointer turns null if the card is destroyed while it is shown, and Free is then
    // skipped.
    QPointer<TfwModuleForm> card = CreateModule(cardClass);
    card->Link()->KeyValue = numero;
    card->ShowModalWindow();
    if (card)
        card->Free();
    SelectBills();
    // Controls are held off so that the grid does not follow the cursor while it returns to the
    // opened bill.
    bills->DisableControls();
    bills->Locate(QStringLiteral("Numero"), numero, 0);
    bills->EnableControls();
}

} // namespace talvo::purchases
