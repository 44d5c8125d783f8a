/*
 * Finds, posts or cancels the unfinished edits in a list of data sets. The two Has functions only
 * look, while the others may move typed values into the record or end the edit. Lists are posted
 * and cancelled from last to first, so a master registered first is finished after the sets that
 * follow it.
 */
#include "framework/forms/core/fwPendingEdits.h"

#include "framework/data/fwRuleNotes.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

using dataset::DataSet;

namespace {

bool openAndEditing(const DataSet *ds)
{
    return ds && ds->Active() && IsInEditState(ds);
}

} // namespace

bool IsInEditState(const DataSet *ds)
{
    return ds && DataSet::isEditState(ds->State());
}

QList<DataSet *> OwnEditedDataSets(const QList<DataSet *> &registered, bool sharedMaster)
{
    // A shared master that is the only registered set is still returned, so its edits then count
    // as the window's own.
    if (sharedMaster && registered.size() > 1)
        return registered.mid(1);
    return registered;
}

bool HasPendingEdit(const QList<DataSet *> &sets)
{
    for (const DataSet *ds : sets)
        if (openAndEditing(ds))
            return true;
    return false;
}

bool HasModifiedPendingEdit(const QList<DataSet *> &sets)
{
    // This sees only changes that have reached the record; values still in an edit buffer count
    // after UpdateEditedRecords.
    for (const DataSet *ds : sets)
        if (openAndEditing(ds) && ds->Modified())
            return true;
    return false;
}

void PostEdits(const QList<DataSet *> &sets)
{
    for (qsizetype i = sets.size() - 1; i >= 0; --i) {
        DataSet *ds = sets[i];
        if (!IsInEditState(ds))
            continue;
        // This must come before Modified is read: otherwise a value still in the edit buffer would
        // not count and the row could be cancelled instead of posted.
        ds->UpdateRecord();
        if (ds->Modified())
            ds->Post();
        else
            ds->Cancel();
    }
}

void UpdateEditedRecords(const QList<DataSet *> &sets)
{
    for (DataSet *ds : sets)
        if (IsInEditState(ds))
            ds->UpdateRecord();
}

void CancelEdits(const QList<DataSet *> &sets)
{
    for (qsizetype i = sets.size() - 1; i >= 0; --i)
        if (IsInEditState(sets[i]))
            sets[i]->Cancel();
}

bool FirstPendingEditModified(const QList<DataSet *> &sets)
{
    for (DataSet *ds : sets) {
        if (openAndEditing(ds)) {
            // The first match decides alone; a later set is not examined even if this one turns
            // out unmodified.
            ds->UpdateRecord();
            return ds->Modified();
        }
    }
    return false;
}

bool AskSavePending(DataSet *ds, const QString &caption, const TfwAsk &ask)
{
    if (!ds || !ds->Active())
        return true;
    const dataset::DataSetState state = ds->State();
    // Narrower than IsInEditState: a set in set-key state passes without a question.
    if (state != dataset::DataSetState::Edit && state != dataset::DataSetState::Insert)
        return true;
    TfwRuleNotes notes;
    const int answer = AskNote(ask,
        notes.Confirm(QStringLiteral("¿Desea guardar los cambios pendientes?"))
            .Shown(TfwRuleLook::YesNoCancel, caption));
    if (answer == 1) {
        ds->Post();
        return true;
    }
    // Any answer other than 1 or 2 leaves the edit open and stops the caller.
    if (answer == 2) {
        ds->Cancel();
        return true;
    }
    return false;
}

} // namespace talvo
