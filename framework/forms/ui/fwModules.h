#pragma once

#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <functional>
#include <stdexcept>

#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwTaskForm.h"
#include "platform/core/MessageError.h"

class QObject;
class QWidget;

// Module windows are created by their registered class name, after the
// permission check.
namespace talvo {

class TfwModuleForm;

using TfwModuleFactory = std::function<TfwModuleForm *(QWidget *owner, bool embedded, QObject *master)>;

// Registers a window class by name (done once at start-up for every module class).
void RegisterModuleClass(
    const QString &className, TfwModuleFactory factory, const TfwModuleAccessRule &access = TfwModuleAccessRule());
template<class Form>
void RegisterModuleClass(const QString &className, const TfwModuleAccessRule &access = TfwModuleAccessRule())
{
    RegisterModuleClass(
        className, [](QWidget *owner, bool embedded, QObject *master) { return new Form(owner, embedded, master); },
        access);
}
bool IsModuleClassRegistered(const QString &className);

// Raised for a class name nobody registered.
class EClassNotFound : public MessageError {
public:
    explicit EClassNotFound(const QString &className);
};

// Puts the framework's dialogs behind the message functions and names the
// active child window in the error log (the main window calls it at start-up).
void InstallModuleFormServices();

// A new window of the class (not yet shown); raises EStop when refused.
TfwModuleForm *CreateModule(const QString &className, QObject *master = nullptr, bool embedded = false,
    TfwOpenOrigin origin = TfwOpenOrigin::Program, QWidget *owner = nullptr);
// The same for a class known to the code; `variable` holds the window while it is constructed.
template<class Form>
Form *CreateModuleOfClass(const QString &className, QPointer<Form> &variable, QObject *master = nullptr,
    bool embedded = false, QWidget *owner = nullptr);
// Puts the module windows behind OpenModuleWindow (framework/util/fwModuleOpener.h),
// through which code without windows opens them; the main window calls it at start-up.
void InstallModuleWindowOpener();

// CreateModule then ShowModule.
TfwModuleForm *OpenModule(const QString &className, TfwOpenOrigin origin = TfwOpenOrigin::Program);
// Shows a created window modally and frees it on every exit, throws included
// (unless it freed itself). `prepare` runs before it is shown; `closed` runs
// once it has closed, before it is freed, with its modal result (to read what
// the user chose), unless the window freed itself. The modal result.
int ShowModuleModalOwned(TfwModuleForm *form, const std::function<void()> &prepare = {},
    const std::function<void(int modalResult)> &closed = {});

// Ends a dialog with OK, whether it runs modally or not.
void CloseDialogWithOk(TfwModuleForm *form);

// The one process-wide object through which modules write the main window's
// status bar and drive the progress window of long operations.
class TfwModuleStatusBar final {
public:
    static TfwModuleStatusBar &Instance();

    void SetStatusBar(QStatusBar *bar);
    QStatusBar *StatusBar() const { return m_bar; }
    void ShowStatus(const QString &text);
    QString GetStatusText() const;
    void ShowServerName(const QString &server);
    void ShowUserName(const QString &user);

    void BeginProcess();
    void SetProcessTask(const QString &text);
    void SetProcessPhase(const QString &text);
    QString GetProcessPhase() const;
    void BeginProgress(int total);
    void StepProgress();
    int GetProgressTotal() const;
    void BeginProgress2(int total);
    void StepProgress2();
    void HideProcess();
    void ShowProcess();
    void EndProcess();
    TfwProcessDialog *ProcessDialog() const { return m_dialog; }
    // Calls of ShowStatus since the queue was last peeked.
    int callCounter() const { return m_calls; }

private:
    TfwModuleStatusBar() = default;
    QPointer<QStatusBar> m_bar;
    QPointer<TfwProcessDialog> m_dialog;
    int m_calls = 0;
};

// Status text for the life of a scope ("Leyendo Datos..."), cleared on every exit path.
class TfwStatusText final {
public:
    explicit TfwStatusText(const QString &text);
    ~TfwStatusText();
    TfwStatusText(const TfwStatusText &) = delete;
    TfwStatusText &operator=(const TfwStatusText &) = delete;
};

namespace detail {
// Names a new window and runs its second construction step; when that fails
// the window is freed and the error goes on.
void finishCreate(TfwModuleForm *form, const QString &className);
} // namespace detail

template<class Form>
Form *CreateModuleOfClass(
    const QString &className, QPointer<Form> &variable, QObject *master, bool embedded, QWidget *owner)
{
    TfwStatusText status(QStringLiteral("Cargando Módulo..."));
    TfwHourglass hourglass(true);
    CheckModulePermission(className);
    variable = new Form(owner, embedded, master);
    // A failure frees the window, which empties `variable`.
    detail::finishCreate(variable, className);
    return variable;
}

} // namespace talvo
