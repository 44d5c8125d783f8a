/*
 * Shows the analysis values of one purchase delivery-note line in an editable grid. The line set
 * is either borrowed from the window's master or created here and placed on the line of the key.
 * The values hang from that line set as a detail, and their master-change handler opens them for
 * the line that is current. The components and the handler must exist before LoadData runs,
 * because it asks for the values straight away.
 */
#include "purchases/ui/kvPV302A.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/PurchaseLineAnalysis.h"
#include "purchases/dmAlbaranesCompras.h"

namespace talvo::purchases {

// Members are initialised in the order the class declares them, so m_lin must stay declared ahead
// of m_shared, which reads it. A missing master, or one of another type, gives null and so a line
// set of its own.
TkvPV302A::TkvPV302A(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_lin(qobject_cast<TdcAlbaranesComprasLin *>(master))
    , m_shared(m_lin != nullptr)
{
}

TkvPV302A::~TkvPV302A() = default;

void TkvPV302A::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Análisis Compra"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_analysis = TfwDataComponent::Create<TdcAlbaranesComprasLinAnalisis>(
        this, QStringLiteral("Analisis"), m_connection, SessionContext());
    if (m_shared)
        SetSharedMaster(true);
    else
        m_lin = TfwDataComponent::Create<TdcAlbaranesComprasLin>(
            this, QStringLiteral("Lin"), m_connection, SessionContext());
    m_analysis->SetMasterDataSet(m_lin->DataSet());
    m_analysis->OnMasterChange
        = [this](TfwDataComponent &) { OpenPurchaseLineAnalysis(*m_analysis, *m_lin, CurrentCompany); };
    // The values typed here are plain readings: the component's own insert
    // and post processing (field rules, checks, audit, scripts) is left out.
    dataset::DataSet *values = m_analysis->DataSet();
    if (auto *query = qobject_cast<TfwDataQuery *>(values)) {
        query->SetEventHandler(dataset::DataSetEvent::BeforeInsert, [](quint8) {});
        query->SetEventHandler(dataset::DataSetEvent::BeforePost, [](quint8) {});
    }

    DataSets()->Add(values);
    SetGridDataSet(values);
    // The grid edits the values, but the main data set is the line's, which is where the caption's
    // product and description come from.
    SetMainDataSet(m_lin->DataSet());
    SetCaptionFields(QStringLiteral("Producto;Descripcion"));
    SetDefaultColumns(QStringLiteral("Analisis;Valor"));
}

void TkvPV302A::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared) {
        const QVariantList key = Link()->KeyValue.toList();
        m_lin->SelectByPKInCompany(CurrentCompany, key.size() >= 2 ? key : QVariantList {QString(), 0});
    }
    // With the line set closed there is no current line, so the values are left alone.
    if (m_lin->Active())
        m_analysis->MasterChanged();
}

void TkvPV302A::NavigateRecord(int direction)
{
    // Moves between the note's lines, not between the rows of the grid, and beeps when Navigate
    // reports that it did not move.
    if (!m_lin->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::purchases
