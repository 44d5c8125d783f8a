/*
 * Finds the preset filters of a window known just as a QObject: qobject_cast is tried against one
 * window class after another, and the first class that fits answers through its own accessor. A
 * null window fails each cast, so it ends at nullptr like a window of an unlisted class.
 */
#include "framework/forms/queries/fwPresetFilters.h"

#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/queries/fwModulePageReport.h"
#include "framework/forms/queries/fwModuleQuery.h"
#include "framework/forms/queries/fwModuleQueryBrowse.h"
#include "framework/forms/queries/fwModuleQueryWizard.h"

namespace talvo {

TfwFieldFilters *PresetFiltersOf(QObject *window)
{
    if (auto *w = qobject_cast<TfwModuleQuery *>(window))
        return w->GetPresetFilters();
    if (auto *w = qobject_cast<TfwModuleQueryBrowse *>(window))
        return w->GetPresetFilters();
    if (auto *w = qobject_cast<TfwModuleFind *>(window))
        return w->GetPresetFilters();
    if (auto *w = qobject_cast<TfwModuleQueryWizard *>(window))
        return w->GetPresetFilters();
    if (auto *w = qobject_cast<TfwCustomPageReportForm *>(window))
        return w->GetPresetFilters();
    // The windows of the layers above (the line reports) name their own.
    if (auto *w = qobject_cast<TfwModuleStoreForm *>(window))
        return w->PresetFieldFilters();
    return nullptr;
}

} // namespace talvo
