#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "framework/util/fwAreaServices.h"

// What the shell's logic calls but its windows, the main window or another
// area supply; each member says who fills it. The shell's own session state
// (SessionState.h) and the company's stored parameters stay where they are.
// The call-backs' types are declared here, the headers of their readers
// (Notifications.h, RestrictedArea.h, DatabaseCreation.h, Routines.h,
// fwBDScript.h) name them.
namespace talvo {

class TfwConnection;
struct CreateDatabaseRequest;
struct TCRMCheckResult;
struct TfwSessionValues;

// The CRM area's overdue-activity check (Notifications.h).
using TCRMOverdueCheck = std::function<TCRMCheckResult(const TfwSessionValues &session, const QString &crmUser)>;
// Where a notification goes (Notifications.h).
using TNotificationSink = std::function<void(
    const QString &title, const QString &text, int company, const QString &module, bool force, bool store)>;
// True when a holder of the restricted-area right authorised the step.
using TRestrictedAreaAuthoriser = std::function<bool()>;
// True when the database was created and recorded its version.
using CreateDatabaseDialog = std::function<bool(const CreateDatabaseRequest &request)>;
// The window EditTextDialog runs: true when accepted, the edited text in `edited`.
using TEditTextRunner
    = std::function<bool(const QString &caption, const QString &text, bool enterInsertsLines, QString *edited)>;
// The editor of a help text: caption and stored text in, the text on OK out.
using THelpTextEditor = std::function<std::optional<QString>(const QString &caption, const QString &text)>;
// Imports the report definitions of `fileName` into a new database.
using TReportDefinitionsImport = std::function<void(TfwConnection &connection, const QString &fileName)>;

struct TShellServices {
    // Customers (RegisterArea): the CRM's overdue-activity check. Empty: no check runs.
    TCRMOverdueCheck crmOverdueCheck;
    // The main window, when it starts: where notifications go. Empty: nothing is shown.
    TNotificationSink notificationSink;
    // Tests: whether the user holds the restricted-area right. Empty: the session's rights.
    std::function<bool()> restrictedAreaRightReader;
    // The shell's windows (InstallRestrictedAreaDialog): the authorisation
    // dialog. Empty: a user without the right is stopped.
    TRestrictedAreaAuthoriser restrictedAreaAuthoriser;
    // The shell's registration: the create-database dialog of the start-up.
    // Empty: the database comes from the script beside the program.
    CreateDatabaseDialog createDatabaseDialog;
    // The shell's windows (InstallTextDialogs): the free-text window of
    // EditTextDialog. Empty: nothing is accepted.
    TEditTextRunner editTextRunner;
    // Tests: the help window's text editor (TfwHelpForm). Empty: the rich-text window.
    THelpTextEditor helpTextEditor;
    // The program (InstallFrameworkServices): the report-definitions import
    // of a new database ("TalvoReports.xml"). Empty: skipped.
    TReportDefinitionsImport reportDefinitionsImport;
    // Point of sale (RegisterArea): run each time the main window has opened
    // its connection to the program's database (at start and on every
    // reconnection); the excursion area checks its tables. Empty: nothing runs.
    std::function<void(TfwConnection &connection)> afterDatabaseConnect;
    // The program: whether the installation's warehouse-system switch is on. Empty: off.
    std::function<bool()> mecaluxIntegrationReader;
    // Tests: the iteration count for new password hashes (PasswordHash.h), to
    // keep them quick. 0: the setting.
    int passwordHashIterations = 0;
};

using ShellServices = TfwAreaServices<TShellServices>;

} // namespace talvo
