#pragma once

class QObject;

// The preset field filters of a query, find, wizard or page-report window
// created by class name, for an opener that cannot include its header.
namespace talvo {

class TfwFieldFilters;

// None for a window that takes no preset filters.
TfwFieldFilters *PresetFiltersOf(QObject *window);

} // namespace talvo
