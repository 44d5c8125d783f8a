#pragma once

#include <QPointer>

#include "ecommerce/ylosSyncBase.h"
#include "ecommerce/ylosWindowRuns.h"

namespace talvo {
class TkvIncidencias;
}

// What the windows give the synchronisation jobs: the open company's setup,
// their questions in message boxes, and the product master's online push.
namespace talvo::ecommerce {

// The open company's context and link settings with the connections given
// (none: the job makes its own).
TylosSyncSetup SessionSyncSetup(TYlosConnection *platform, TfwConnection *program);

// The question before overwriting a record in the message box with Yes,
// No, Cancel, No to all and Yes to all (Esc: Cancel).
TylosAnswer ConfirmOverwriteInWindow(const QString &question);
// Puts the job's questions in the program's boxes.
void AskInWindows(TylosSyncBase &job);

// Installs the product job as the product master's online push, while
// OnLineProductos is on (the back-office pages of the link stay as they are).
void RegisterYlosProductLink();

// One run of a link window: its incidence list (made hidden), the progress
// window of its steps and the common end.
class TylosWindowRun final {
public:
    // `statusInMainBar`: the jobs' status texts also go to the main status bar.
    explicit TylosWindowRun(bool statusInMainBar = false);
    ~TylosWindowRun();
    TylosWindowRun(const TylosWindowRun &) = delete;
    TylosWindowRun &operator=(const TylosWindowRun &) = delete;

    const TylosRunView &View() const { return m_view; }
    TkvIncidencias *Incidences() const { return m_incidences; }
    // The end of a run: without rows `message` as information; else the list
    // on its first error row (after its last row when none), modally.
    void Finish(const QString &message);
    // After an error: the rows collected so far, modally, when there are any.
    void ShowCollected();

private:
    void showList();
    QPointer<TkvIncidencias> m_incidences;
    TylosRunView m_view;
};

} // namespace talvo::ecommerce
