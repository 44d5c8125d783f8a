#pragma once

#include <QString>
#include <functional>

#include "framework/data/fwRuleNotes.h"
#include "framework/util/fwAreaServices.h"

// What the customisation area calls but the program's windows (or the shell)
// supply; each member says who fills it. Tests replace a member through
// CustomisationServices::Replace.
class QDialog;
class QObject;
class QWidget;

namespace talvo {

class TScriptFileGate;
class TScriptRunMonitor;
class TkvCustomerQueryLineReport;
namespace reports {
class TLineReport;
}
namespace script {
class Environment;
}

// What the program gives the script host at start-up: how to open a module
// window (with its permission check), which module window is active, the
// application object scripts see, and the windows' asks through which a
// script's ShowMessage, Confirm, OpenDialog and SelectFolder reach the user.
// Unset parts do nothing / give nothing (a question is answered no, a
// dialog cancelled).
struct TScriptHostServices {
    std::function<void(const QString &className)> openModule {};
    std::function<QString()> activeModuleClass {};
    QObject *application = nullptr;
    TfwAsk ask {};
    TfwAskFile askFile {};
};

// The preview of a customer report's screen runs: `show` opens it on the
// engine report with the report's drill-down menu and returns it; `close`
// closes it.
struct TkvCustomerReportPreviewHooks {
    std::function<QObject *(TkvCustomerQueryLineReport &report, reports::TLineReport &engine)> show;
    std::function<void(QObject *preview)> close;
};

struct TCustomisationServices {
    // The shell (shell/app): the script host's services.
    TScriptHostServices scriptHost;
    // The script windows (customisation/script/ui): the visual classes of
    // scripts, added to the environment before the text-file classes and
    // after the session's; read once, at the first compile.
    std::function<void(script::Environment &)> scriptImportsBeforeTextFile;
    std::function<void(script::Environment &)> scriptImportsAfterSession;
    // The script windows (customisation/script/ui): the monitor of a run
    // that lasts. Null: nobody is asked and the run goes on.
    TScriptRunMonitor *scriptRunMonitor = nullptr;
    // Tests: called with the run monitor's window each time one is shown
    // (to press "Detener").
    std::function<void(QDialog *window)> scriptRunWindowShown;
    // Tests: the program's main window, which a script's Application.MainForm
    // shows and Application.Terminate asks to close. Empty: the first
    // visible main window.
    std::function<QWidget *()> scriptMainWindow;
    // Tests: the file gate every script file access goes through. Null: the
    // program's own gate.
    TScriptFileGate *scriptFileGate = nullptr;
    // The customer reports' windows (customisation/ui): the preview of
    // screen runs. Empty: a screen run shows nothing.
    TkvCustomerReportPreviewHooks customerReportPreview;
};

using CustomisationServices = TfwAreaServices<TCustomisationServices>;

} // namespace talvo
