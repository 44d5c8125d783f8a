#pragma once

#include "ecommerce/ylosSyncBase.h"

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

} // namespace talvo::ecommerce
