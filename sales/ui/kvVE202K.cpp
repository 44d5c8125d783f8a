/*
 * Shows the delivery notes of one sales order in a grid, with the order header as master. The
 * header is either the opener's own component or one loaded here from the link's key. mfOnCreate
 * ties the two data sets together, LoadData finds the order, and selectNotes filters the notes,
 * both on load and when the master changes.
 */
#include "sales/ui/kvVE202K.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesTexts.h"
#include "sales/dmAlbaranesVentas.h"
#include "sales/dmDocumentosVentas.h"

namespace talvo::sales {

TkvVE202K::TkvVE202K(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvVE202K::~TkvVE202K() = default;

void TkvVE202K::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Albaranes del Pedido"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_notes = TfwDataComponent::Create<TdcAlbaranesVentasCab>(
        this, QStringLiteral("AlbaranesVentasCab"), m_connection, SessionContext());
    if (auto *given = qobject_cast<TdcDocumentosVentasCab *>(Link()->Master.data())) {
        // The card's header: the caller's to close and save.
        m_orders = given;
        m_shared = true;
        SetSharedMaster(true);
    } else {
        m_orders = TfwDataComponent::Create<TdcDocumentosVentasCab>(
            this, QStringLiteral("DocumentosVentasCab"), m_connection, SessionContext());
        m_orders->SetTipoDoc(sdkOrder);
    }
    // The handler is set before the master is attached, so a change signalled by the attachment
    // already finds it.
    m_notes->OnMasterChange = [this](TfwDataComponent &) { selectNotes(); };
    m_notes->SetMasterDataSet(m_orders->DataSet());
    DataSets()->Add(m_notes->DataSet());
    SetGridDataSet(m_notes->DataSet());
    SetMainDataSet(m_orders->DataSet());
    SetCaptionFields(QStringLiteral("Numero;VenNombre"));
    SetDefaultColumns(QStringLiteral("Numero;Fecha;Estado;Comentario;"));
    SetEditMode(1);
    SetGridMode(1);
}

// Without a current order the filter still runs, on customer 0 and a null number, so it does not
// keep the values of an earlier order.
void TkvVE202K::selectNotes()
{
    const bool order = m_orders->Active() && !m_orders->IsEmpty();
    m_notes->SelectWhere(CurrentCompany, QStringList {QStringLiteral("VenCliente"), QStringLiteral("NumPedido")}, 0,
        QStringLiteral("Numero"),
        QVariantList {order ? m_orders->VenCliente->Value() : QVariant(0),
            order ? m_orders->Numero->Value() : QVariant(QString())},
        QStringList {QStringLiteral("="), QStringLiteral("=")});
}

// A key of two or more entries is taken as kind and number; any other valid key is the bare
// number, paired with sdkOrder. A shared header is already on its record, so just the notes are
// selected.
void TkvVE202K::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared) {
        const QVariantList key = Link()->KeyValue.toList();
        if (key.size() >= 2)
            m_orders->SelectByPK(QVariantList {key.value(0), key.value(1)});
        else if (Link()->KeyValue.isValid())
            m_orders->SelectByPK(QVariantList {sdkOrder, Link()->KeyValue});
    }
    selectNotes();
}

void TkvVE202K::SelectRow()
{
    if (m_notes->Active() && !m_notes->IsEmpty())
        OpenModuleWindow(QStringLiteral("TkvVE302"), m_notes->Numero->Value());
}

// Moves the order, not the grid row; the notes follow through OnMasterChange. A shared header is
// the opener's own component.
void TkvVE202K::NavigateRecord(int direction)
{
    if (!m_orders->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::sales
