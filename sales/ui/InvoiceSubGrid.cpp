/*
 * Ties a grid of detail rows to one sales invoice. CreateDetail first calls prepareInvoice, which
 * settles the invoice component and the connection, and then attachDetail, which links the detail
 * to that invoice. From then on LoadData and each master change go through SelectDetail.
 */
#include "sales/ui/InvoiceSubGrid.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/util/fwModuleOpener.h"
#include "sales/dmFacturasVentas.h"

namespace talvo::sales {

TkvInvoiceSubGrid::TkvInvoiceSubGrid(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvInvoiceSubGrid::~TkvInvoiceSubGrid() = default;

// Sets m_invoices and returns the connection for the detail, so it must run before attachDetail,
// which uses the invoice's dataset.
TfwConnection *TkvInvoiceSubGrid::prepareInvoice(bool ownDetailConnection)
{
    const auto newConnection = [this] {
        auto *connection = new TfwConnection(this);
        connection->Open();
        return connection;
    };
    // The cast gives null for a missing master or one of another type, and the window then reads
    // its own invoice.
    if (auto *given = qobject_cast<TdcFacturasVentas *>(Link()->Master.data())) {
        m_invoices = given;
        m_shared = true;
        SetSharedMaster(true);
        return ownDetailConnection ? newConnection() : given->Connection();
    }
    TfwConnection *connection = newConnection();
    m_invoices = TfwDataComponent::Create<TdcFacturasVentas>(
        this, QStringLiteral("FacturasVentas"), connection, SessionContext());
    // This connection is already the window's own, so ownDetailConnection makes no difference
    // here.
    return connection;
}

void TkvInvoiceSubGrid::attachDetail(TfwDataComponent *detail, const QString &order)
{
    m_detail = detail;
    m_order = order;
    m_detail->OnMasterChange = [this](TfwDataComponent &) { SelectDetail(); };
    m_detail->SetMasterDataSet(m_invoices->DataSet());
    DataSets()->Add(m_detail->DataSet());
    SetGridDataSet(m_detail->DataSet());
    SetMainDataSet(m_invoices->DataSet());
    SetCaptionFields(QStringLiteral("Numero;Nombre"));
}

void TkvInvoiceSubGrid::SelectDetail()
{
    m_detail->SelectWhere(QStringLiteral("Numero"), 0, m_order, m_invoices->Numero->Value(), QStringLiteral("="));
}

void TkvInvoiceSubGrid::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared invoice is left on the opener's current record; only an invoice of the window's own
    // is looked up by the link key.
    if (!m_shared) {
        const QVariant key = Link()->KeyValue;
        m_invoices->SelectByPK(FirstKeyValue(key));
    }
    SelectDetail();
}

} // namespace talvo::sales
