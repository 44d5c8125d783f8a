#pragma once

#include <QList>

#include "framework/data/fwRuleNotes.h"

// What a data-editing window saves, cancels and asks about: the pending
// edits of the data sets it registered, with no window needed to decide.
namespace talvo {

namespace dataset {
class DataSet;
}

// Edit, insert or set-key state; a missing data set has no edits.
bool IsInEditState(const dataset::DataSet *ds);

// The registered data sets whose edits are the window's own: with a shared
// master (the first one belongs to the calling module) and others
// registered, all but the first.
QList<dataset::DataSet *> OwnEditedDataSets(const QList<dataset::DataSet *> &registered, bool sharedMaster);

// One of them is open and in edit state.
bool HasPendingEdit(const QList<dataset::DataSet *> &sets);
// One of them is open, in edit state and modified.
bool HasModifiedPendingEdit(const QList<dataset::DataSet *> &sets);
// From the last to the first, each one in edit state writes its edit buffer
// into the record, then posts it when modified and cancels it otherwise.
void PostEdits(const QList<dataset::DataSet *> &sets);
// Each one in edit state writes its edit buffer into the record.
void UpdateEditedRecords(const QList<dataset::DataSet *> &sets);
// From the last to the first, each one in edit state is cancelled.
void CancelEdits(const QList<dataset::DataSet *> &sets);
// The first open one in edit state writes its edit buffer into the record;
// whether that row was modified (false when none is in edit state).
bool FirstPendingEditModified(const QList<dataset::DataSet *> &sets);

// Before the rows of an editable result go away: with the data set editing
// or inserting, asks "¿Desea guardar los cambios pendientes?" (Yes, No,
// Cancel) through `ask`; Yes posts, No cancels the edit, Cancel answers
// false and the caller stops. True without a question when nothing is pending.
bool AskSavePending(dataset::DataSet *ds, const QString &caption, const TfwAsk &ask);

} // namespace talvo
