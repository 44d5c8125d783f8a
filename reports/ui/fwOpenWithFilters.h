#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Opening a window by class name already filtered: the explorers' lines and
// the cards' commands hand a find or query screen its preset filters, or a
// line report its field filters, before it shows.
namespace talvo::reports {

struct TfwPresetFilter {
    QString Table;
    QString Field;
    QString Value;
};

// The window of `className` created under the hourglass, given `key` (when
// valid) and the filters, then shown (modally, freed afterwards, when
// asked). With `ignoreFilterErrors` a filter the window refuses is left out
// and the window opens anyway.
void OpenWindowWithFilters(const QString &className, const QVariant &key, const QList<TfwPresetFilter> &filters,
    bool modal, bool ignoreFilterErrors = false);

} // namespace talvo::reports
