#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// What the database update wizard ("Actualizar Base Datos") does once the
// revision blocks have run and the schema version changed: rebuild the
// views, keep a copy of the stored designs and bring the designs of the
// modules that changed back to their standard.
namespace talvo {

class TfwConnection;
class TfwScriptProgress;
struct TfwSessionValues;

// The folder "OLD" under the user's data folder (the program's folder may be
// read-only) and the copy of the designs of an old version in it.
QString OldDesignsFolder();
QString OldDesignsFile(int oldVersion);

// The steps after a change of version from `oldVersion`, in order: the
// views, the copy of the designs, then each module reset and the password
// migration ("EncryptUserPasswords") where the version asks for them.
QStringList StepsAfterVersionChange(int oldVersion);
inline const QString kRegenerateViewsStep = QStringLiteral("RegenerateViews");
inline const QString kSaveOldDesignsStep = QStringLiteral("SaveOldDesigns");
inline const QString kEncryptPasswordsStep = QStringLiteral("EncryptUserPasswords");

// Runs the steps on the session's `connection`; the views on a connection of
// their own made from `settings`. Each step is reported to `done` after it
// ran. An error stops the run and goes on to the caller.
void RunStepsAfterVersionChange(TfwConnection &connection, const TfwSessionValues &settings, int oldVersion,
    TfwScriptProgress *progress, const std::function<void(const QString &step)> &done = {});

} // namespace talvo
