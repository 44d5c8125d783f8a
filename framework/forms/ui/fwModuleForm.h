#pragma once

#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;

// The base of every module window. A module window is a QWidget shown in one
// of four ways: as a child window (a QMdiSubWindow of the main window's
// QMdiArea), as a modal child window that runs its own event loop and blocks
// only its caller, as a modal dialog, or embedded in another window.
class QPrinter;

namespace talvo {

namespace dataset {
class DataSet;
}

class TSizeGripPanel;

// What an opener passes to a module window and what it hands back.
class TfwModuleLink final {
public:
    QVariant KeyValue;
    QVariant ResultValue;
    QPointer<QObject> Master;
    QString CallerValue;
    QString CallerClass;
    QString Command;

    QString KeyKind() const { return m_keyKind; }
    QString Mode() const { return m_mode; }
    QString ResultKind() const { return m_resultKind; }
    void SetKeyKind(const QString &v) { m_keyKind = v.toUpper(); }
    void SetMode(const QString &v) { m_mode = v.toUpper(); }
    void SetResultKind(const QString &v) { m_resultKind = v.toUpper(); }

private:
    QString m_keyKind;
    QString m_mode;
    QString m_resultKind;
};

class TfwToolBar : public QToolBar {
    Q_OBJECT
public:
    using QToolBar::QToolBar;
};

// The main window's area for child windows (set by the main window at start-up).
void SetMainMdiArea(QMdiArea *area);
QMdiArea *MainMdiArea();

// The shell's audit writer for module openings: company, user, caption, class name.
using TfwModuleOpenAuditor = std::function<void(int, int, const QString &, const QString &)>;
void SetModuleOpenAuditor(TfwModuleOpenAuditor auditor);

class TfwModuleForm : public QWidget {
    Q_OBJECT
public:
    // owner: the parent widget of an embedded window (none otherwise).
    explicit TfwModuleForm(QWidget *owner = nullptr, bool embedded = false, QObject *master = nullptr);
    ~TfwModuleForm() override;

    // The second construction step (mfOnCreate, LoadUserData, BuildToolBar):
    // run by the module opener right after the constructor.
    virtual void AfterConstruction();
    // Frees the window after saving its per-user settings. Use this (or
    // closing the window) rather than a plain delete.
    void Free();

    // Settings.
    bool EnterAsTab = true;
    bool CloseOnEscape = true;
    bool AuditOnOpen = true;
    int SizeMode = 0;
    quintptr HostData = 0;

    TfwModuleLink *Link() const { return m_link; }
    QString ModuleCaption() const { return m_moduleCaption; }
    void SetModuleCaption(const QString &caption);
    // The registered class name ("TkvVE302").
    QString ClassName() const;
    void SetClassName(const QString &name) { m_className = name; }

    // Where a module places its controls.
    QWidget *ClientArea() const { return m_client; }
    QMenu *ModuleMenu() const { return m_moduleMenu; }
    QList<QAction *> Actions() const { return m_actions; }
    QFrame *BottomBar() const { return m_bottomBar; }
    QFrame *MessageBar() const { return m_messageBar; }
    QLabel *MessageLabel() const { return m_messageLabel; }
    TfwToolBar *ToolBar() const { return m_toolBar; }
    QLabel *StatusImage() const { return m_statusImage; }
    TSizeGripPanel *SizeGrip() const { return m_sizeGrip; }
    QMdiSubWindow *SubWindow() const { return subWindow(); }

    bool Embedded() const { return m_embedded; }
    bool CreatedEmbedded() const { return m_createdEmbedded; }
    bool Shown() const { return m_shown; }
    bool ModalLoop() const { return m_modalLoop; }
    bool Constructing() const { return m_constructing; }
    bool FirstActivated() const { return m_firstActivated; }
    bool CloseWithCaller() const { return m_closeWithCaller; }
    QWidget *Caller() const { return m_caller; }
    QWidget *BlockingWindow() const { return m_blockingWindow; }
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }

    // Show operations.
    void ShowModule();
    int ShowModuleModal();
    int ShowModalWindow();
    void ShowEmbedded(QWidget *parent);
    void BringToFrontIfOpen();
    // Asks the window to close (as its close button does); false when it refused.
    bool CloseModule();
    // Sets the result and asks the window to close.
    void CloseWithResult(int result);

    // Menu, actions and tool bar.
    QMenu *AddMenu(const QString &caption, const QString &name = QString());
    QMenu *AddSubMenu(const QString &caption, QMenu *parent, const QString &name = QString());
    QAction *AddMenuItem(const QString &caption, QMenu *parent, int tag = 0, int imageIndex = -1,
        const QString &name = QString(), const QString &shortcut = QString());
    QAction *AddPopupMenuItem(const QString &caption, QMenu *popup, int tag = 0, int imageIndex = -1,
        const QString &name = QString(), const QString &shortcut = QString());
    void AddMenuSeparator(QMenu *item);
    void AddPopupSeparator(QMenu *popup);
    QAction *AddAction(const QString &caption, QMenu *parent, int tag, int imageIndex, const QString &name,
        const QString &shortcut, std::function<void(QAction *)> onExecute);
    void BuildToolBar();

    void ShowMessageBar(const QString &text);
    QString GetMessageBarText() const;
    void ShowProperties();
    void CopyWindowToClipboard();
    // Asks for a printer (printer-setup dialog) and prints the window's image
    // on it, scaled to the page; nothing when the dialog is cancelled.
    void PrintWindowImage();
    // The printer-setup step; tests replace it to print without a screen.
    // It returns no printer when the user cancels.
    using PrinterSetup = std::function<std::unique_ptr<QPrinter>(QWidget *parent)>;
    static void SetPrinterSetup(PrinterSetup setup);
    bool EscapeCloseAllowed() { return CanCloseOnEscape(); }
    void SetCloseWithCaller(bool on);

    // Caller blocking (a modal child blocks the module window that opened it).
    void BlockCaller();
    void UnblockCaller();

    // Virtual operations.
    virtual void PrepareShow() { }
    virtual void LoadUserData() { }
    virtual void SaveUserData() { }
    virtual void UpdateCaption();
    virtual void SetDefaultBounds() { }
    virtual bool CanCloseOnEscape() { return true; }
    virtual void MessageBarClick() { }
    virtual void ExecuteCommand(int code);
    virtual void HandleAction(QAction *) { }
    virtual void mfOnCreate() { }
    virtual void BeforeDestroy() { }
    virtual void ModuleShown() { }
    virtual void BeforeShowModule() { }
    virtual void AfterShowModule() { }
    virtual void Find() { }
    virtual void FindNext() { }
    virtual void GoToKey() { }
    virtual void FirstActivate() { }
    // The platform's close query: may the window close now?
    virtual bool CanClose() { return true; }
    // Places a window shown as a child or on its own (not embedded).
    virtual void PlaceWindow() { }

signals:
    void closed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Runs a user command; what it throws goes to the program's error handling.
    void guarded(const std::function<void()> &step);

private:
    friend void SetBlockingWindow(TfwModuleForm *form, TfwModuleForm *blocker);
    void attachToArea(bool modal);
    void release();
    void teardown();
    void activated();
    void refuseActivation();
    QString windowName() const;

    TfwModuleLink *m_link;
    QString m_moduleCaption;
    QString m_className;
    QMenu *m_moduleMenu;
    QList<QAction *> m_actions;
    QFrame *m_messageBar;
    QLabel *m_messageLabel;
    QWidget *m_client;
    QFrame *m_bottomBar;
    QWidget *m_toolBarPanel;
    TfwToolBar *m_toolBar;
    QLabel *m_statusImage;
    TSizeGripPanel *m_sizeGrip = nullptr;
    // Held as a widget: while the sub-window is being destroyed (this form
    // goes with its children) it is no QMdiSubWindow any more.
    QPointer<QWidget> m_subWindow;
    QMdiSubWindow *subWindow() const;
    QPointer<QWidget> m_savedActiveControl;
    QList<QPointer<QWidget>> m_disabledByBlock;
    QPointer<QWidget> m_caller;
    QPointer<TfwModuleForm> m_blockingWindow;
    bool m_embedded = false;
    bool m_createdEmbedded = false;
    bool m_firstActivated = false;
    bool m_shown = false;
    bool m_closeWithCaller = false;
    bool m_modalLoop = false;
    bool m_constructing = true;
    bool m_tornDown = false;
    bool m_destroying = false;
    bool m_blocked = false;
    bool m_showingModal = false;
    int m_modalResult = 0;
};

// Makes `blocker` the window that blocks `form` (none: unblock).
void SetBlockingWindow(TfwModuleForm *form, TfwModuleForm *blocker);
// The active module window: the main window's active child, else the active top-level module window.
TfwModuleForm *ActiveModuleForm();
// A command of the main window's record tool bar, for the active child window.
void RunModuleCommand(TfwModuleForm *form, int code);
// After a command: the window's active edit gets its whole text selected; its
// active grid, when it always shows its editor, opens the editor again.
// Errors of this step are ignored.
void FocusActiveEditor(TfwModuleForm *form);

// Window commands 7 to 10 on a grid's records: first, prior, next, last,
// when the data set is open.
void MoveByCommand(dataset::DataSet *ds, int code);

} // namespace talvo
