/*
 * Creates a window by class name, passes it a key and preset filters while it is still hidden,
 * then shows it modally or not. The filters go to what PresetFiltersOf finds or, failing that, to
 * the field filters of a line report.
 */
#include "reports/ui/fwOpenWithFilters.h"

#include <exception>

#include "framework/forms/core/fwCursor.h"
#include "framework/forms/queries/fwPresetFilters.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "reports/ui/fwModLRep.h"

namespace talvo::reports {

void OpenWindowWithFilters(const QString &className, const QVariant &key, const QList<TfwPresetFilter> &filters,
    bool modal, bool ignoreFilterErrors)
{
    TfwModuleForm *w = nullptr;
    {
        // The block ends the hourglass before the window shows, so a modal window does not run
        // under it.
        TfwHourglass hourglass;
        w = CreateModule(className);
        if (key.isValid())
            w->Link()->KeyValue = key;
        TfwFieldFilters *presets = PresetFiltersOf(w);
        if (!presets)
            if (auto *report = qobject_cast<TfwModuleLinesReport *>(w))
                presets = report->FieldFilters();
        if (presets)
            for (const TfwPresetFilter &f : filters) {
                // With the flag set, a refused second filter of three still leaves the first and
                // third applied.
                if (!ignoreFilterErrors) {
                    presets->Add(f.Table, f.Field, f.Value);
                    continue;
                }
                try {
                    presets->Add(f.Table, f.Field, f.Value);
                } catch (const std::exception &) {
                    // The window opens with the filters it took.
                }
            }
    }
    if (modal)
        ShowModuleModalOwned(w);
    else
        w->ShowModule();
}

} // namespace talvo::reports
