/*
 * Shows a memory list in a grid, taking it either from SetResultList or, on loading, from the
 * link's key.
 */
#include "framework/forms/ui/fwResultListGrid.h"

#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwModuleForm.h"

namespace talvo {

TfwResultListGrid::TfwResultListGrid(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TfwResultListGrid::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetCaptionFields(QString());
    SetEditMode(1);
    SetGridMode(1);
}

void TfwResultListGrid::SetResultList(TfwMemoryDataComponent *list)
{
    m_list = list;
    if (!list)
        return;
    SetSharedMaster(true);
    // Main and grid data set are the same, so the window's record is the grid's row.
    SetMainDataSet(list->DataSet());
    SetGridDataSet(list->DataSet());
}

void TfwResultListGrid::LoadData()
{
    // A list set earlier wins.
    if (!m_list && Link())
        if (auto *list = qobject_cast<TfwMemoryDataComponent *>(Link()->KeyValue.value<QObject *>())) {
            // Cleared so the base load does not meet an object pointer as key.
            Link()->KeyValue = QVariant();
            SetResultList(list);
        }
    TfwModuleFormGrid::LoadData();
}

} // namespace talvo
