/*
 * Shows one production order's lines in a grid, with the order header as main data set. A derived
 * window calls openHeader before showLines, since the latter uses m_header; LoadData then selects
 * the order and calls selectLines. m_shared records whether the header belongs to the opener.
 */
#include "manufacturing/ui/ProductionLinesWindow.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmProduccion.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::manufacturing {

TkvProductionLinesWindow::TkvProductionLinesWindow(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvProductionLinesWindow::openHeader()
{
    if (auto *given = qobject_cast<TdcOrdenesProduccionCab *>(Link()->Master.data())) {
        m_header = given;
        m_shared = true;
        SetSharedMaster(true);
    } else {
        auto *connection = new TfwConnection(this);
        connection->Open();
        m_header = TfwDataComponent::Create<TdcOrdenesProduccionCab>(
            this, QStringLiteral("OrdenesProduccionCab"), connection, SessionContext());
    }
}

void TkvProductionLinesWindow::showLines(const QString &caption, const QString &columns, dataset::DataSet *lines)
{
    SetModuleCaption(caption);
    SetDefaultColumns(columns);
    DataSets()->Add(m_header->DataSet());
    DataSets()->Add(lines);
    SetMainDataSet(m_header->DataSet());
    SetGridDataSet(lines);
    SetGridMode(0);
    SetEditMode(0);
}

// Both fields lead to the same virtual PickBatch. A field without an annex is skipped and gets no
// button handler.
void TkvProductionLinesWindow::pickBatchFrom(dataset::Field *lote, dataset::Field *fechaCaducidad)
{
    for (dataset::Field *field : {lote, fechaCaducidad})
        if (TfwFieldAnnex *annex = FieldAnnexOf(field))
            annex->OnButtonClick = [this](TfwFieldAnnex &) { PickBatch(); };
}

// A shared header already stands on the opener's order and is not moved; an own one is positioned
// by the first key value. Lines are selected only if the header is open.
void TkvProductionLinesWindow::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared)
        m_header->SelectByPK(FirstKeyValue(Link()->KeyValue));
    if (m_header->Active())
        selectLines();
}

// Moves between orders, not lines, and beeps when the header cannot move.
void TkvProductionLinesWindow::NavigateRecord(int direction)
{
    if (!m_header->Navigate(direction))
        WarningBeep();
}

} // namespace talvo::manufacturing
