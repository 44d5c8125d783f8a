/*
 * Lists the delivery notes linked to a work order in a read-only grid and opens the chosen one.
 * The header is either the one passed in as master, shared with the window that opened this one,
 * or a table made here and filled from the link's key. When the header changes, the links select
 * their notes again.
 */
#include "workorders/ui/kvOT002A.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "workorders/dmOT.h"
#include "workorders/kvOTCerrar.h"

namespace talvo::workorders {

TkvOT002A::TkvOT002A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

TkvOT002A::~TkvOT002A() = default;

void TkvOT002A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("OT Albaranes"));
    SetDefaultColumns(QStringLiteral("Albaran;CALCliente;CALEstado"));
    SetCaptionFields(QStringLiteral("Numero"));
    m_links = TfwDataComponent::Create<TdcOTOrdenAlbaranes>(
        this, QStringLiteral("OTOrdenAlbaranes"), SessionConnection, SessionContext());
    // The cast gives null both for no master and for a master of another type, so either case gets
    // its own header table, set to the work-order class.
    if (auto *given = qobject_cast<TdcOTOrdenCab *>(Link()->Master.data())) {
        // The card's header: the card's to close.
        m_header = given;
        m_shared = true;
        SetSharedMaster(true);
    } else {
        m_header = TfwDataComponent::Create<TdcOTOrdenCab>(
            this, QStringLiteral("OTOrdenCab"), SessionConnection, SessionContext());
        m_header->SetClass(otcOrden);
    }
    // Set before the master is attached, so that a change raised by attaching it already finds the
    // handler.
    m_links->OnMasterChange = [this](TfwDataComponent &) { SelectWorkOrderNotes(*m_links, *m_header); };
    m_links->SetMasterDataSet(m_header->DataSet());
    MakeWorkOrderNotesReadOnly(*m_links);
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(m_links->DataSet());
    SetMainDataSet(m_header->DataSet());
    SetGridDataSet(m_links->DataSet());
    SetEditMode(1);
    SetGridMode(1);
}

void TkvOT002A::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // A shared header already stands on its record, and selecting here would move the other
    // window's document as well.
    if (!m_shared && Link()->KeyValue.isValid())
        m_header->SelectByPK(Link()->KeyValue);
    // Asked for directly because a shared header was not moved above, so the links cannot count on
    // a change to make them select.
    m_links->MasterChanged();
}

void TkvOT002A::NavigateRecord(int direction)
{
    // With a shared header this moves the record of the opening window too, since both use the
    // same object.
    if (!m_header->Navigate(direction))
        WarningBeep();
}

void TkvOT002A::SelectRow()
{
    TfwModuleFormGrid::SelectRow();
    if (m_links->Active() && !m_links->IsEmpty())
        OpenModuleWindow(QStringLiteral("TkvVE302"), m_links->Albaran->Value(), true);
}

} // namespace talvo::workorders
