#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSystemTrayIcon;
class QThread;
class QTimer;
class QToolBar;

namespace talvo {
class TAuditComponent;
class TdcEmpresa;
class TfwConnection;
class TfwModule;
class TfwModuleForm;
class TdcNotifications;
struct TCRMCheckResult;
namespace sql {
class LocalServer;
}
} // namespace talvo

// How a start in progress learns that the program is asked to end.
struct TkvStartControl {
    std::function<bool()> terminateRequested;
    // While on, a termination request ends the process at once: the start
    // waits on a configured server and has nothing to clean up.
    std::function<void(bool on)> exitAtOnce;
};

// How the company window ended.
struct TkvCompanyWindowResult {
    bool saved = false;
    bool structureChanged = false; // analytics, chart levels or sub-account length
    bool deleted = false;
};

// What the main window itself shows of the open company's settings.
struct TkvCompanyLook {
    int desktopColour = 0; // ColorEscritorio
    int machineKind = 0; // OTTipo
    bool plantProtection = false; // ControlarProductosFitosanitarios
};

// The program's main window: an MDI area that module windows open in, and
// the start-up from launch to an open database. Each start-up step is a
// virtual slot so that the later steps fill in without touching the order.
class TkvMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TkvMainForm(QWidget *parent = nullptr);
    ~TkvMainForm() override;
    QMdiArea *mdiArea() const { return m_mdi; }

    void SetStartControl(TkvStartControl control) { m_control = std::move(control); }
    // Services, installation settings, then the command line (without the program).
    void FormCreate(const QStringList &arguments);
    // The start-up sequence; false when the program is to end.
    bool StartUp();
    // Closes the session connection; stops the embedded server when no other
    // instance of the program uses it.
    void Shutdown();
    // Shows the window where and as large as the last run left it (its
    // first run: the default size).
    void ShowMainWindow();
    // The window's place for the next run ("Modulos\TkvMainForm": Position
    // and Maximizada).
    void SaveWindowPlace() const;
    static QString WindowPlaceKey();

    // The status text, mirrored into the splash window while it exists.
    void ShowStatus(const QString &text);
    // "Cambiar de Usuario..." (Ctrl+Alt+C): another login in the running
    // program; a failure closes the main window.
    void actSetUserExecute();
    QString ServerPanelText() const;
    // The About window (modal) and the system-information dialog it opens.
    void ShowAbout();
    void ShowSystemInfo();
    talvo::TfwConnection *Connection() const { return m_connection.get(); }
    // The session's audit writer, bound to the session connection.
    static talvo::TAuditComponent &AuditWriter();

    // The frame and the menu commands (TkvMainFormCommands.cpp).
    QAction *Action(const QString &name) const;
    QString StatusText() const;
    QString UserPanelText() const;
    // Runs an entry of the main menu window: restricted-area check,
    // permission, system command, company chooser or module window.
    void ExecuteMenuCommand(const talvo::TfwModule &entry);
    // Whether this program holds the window or command behind a menu code:
    // a system command, the company chooser, or a registered module window.
    // The menu shows any other entry greyed, and it never runs.
    static bool IsMenuEntryBuilt(const QString &code);
    void SendCommandToActiveWindow(int code);
    // Closes every module window but the main menu window, last first.
    void CloseModuleWindows();
    void RequireConnection();
    void RequireCompany();
    // Whether the current user may open the module of the code.
    bool IsModuleAllowed(const QString &code) const;
    // Service mode: every permitted catalogue entry with a code, in order.
    void RunServiceModules();
    // The window-list popup, rebuilt; its items as texts ("-" a separator).
    void ShowWindowList();
    QStringList WindowListItems() const;
    // The outside query tool: the database key's QueryApp\Path, else a setting.
    QString QueryToolPath() const;
    // Ctrl+Alt+F / Ctrl+Alt+U: any window by class name, for administrators.
    void OpenFormByName(const QString &defaultClassName);
    // "Ayuda" (F1): the help window over the active window (none: the help
    // of no window); nothing while the help window itself is active.
    void ShowHelp();

    // Notifications (TkvMainFormNotifications.cpp).
    // Shows a balloon and the pending sign; stored in the list unless the
    // same one is still pending (or `store` is off).
    void AddNotification(
        const QString &title, const QString &text, int company, const QString &module, bool force, bool store);
    void SetNotificationPending(bool pending);
    bool NotificationPending() const { return m_notificationPending; }
    QString NoticePanelText() const { return m_noticeText; }
    // The list window, unless it is the active one.
    void ShowNotifications();
    void ReminderTimerTick();
    void StartCRMTimer();
    void CRMTimerTick();
    void StartCRMCheck();
    // The check's result, in the user-interface thread.
    void CRMCheckDone(const talvo::TCRMCheckResult &result);
    // Waits for the running checks (each has its own time-outs).
    void WaitForChecks();
    talvo::TdcNotifications *Notifications() const { return m_notifications; }
    QTimer *ReminderTimer() const { return m_reminderTimer; }
    QTimer *CRMTimer() const { return m_crmTimer; }
    QSystemTrayIcon *TrayIcon() const { return m_tray; }

    // The company (TkvMainFormCompany.cpp).
    // Opens the company for the session; false when refused or failed.
    bool OpenCompany(int company);
    // After the company window saved: the open company's values read again
    // on a connection of its own.
    void ReloadCompany();
    // Shows the no-company error and aborts when no company is open.
    void RequireOpenCompany();
    // "Abrir Empresa..." (Ctrl+A): the chooser until a company opens or it is cancelled.
    void ChooseCompany();
    // The company the next start opens (EmpresaActiva).
    void SaveActiveCompany(int company);
    // "SI054": the database update wizard, modal.
    void RunDatabaseUpdate();
    // $BBGGRR; 0 is the system's workspace colour.
    void SetDesktopColour(int colour);
    int DesktopColour() const { return m_desktopColour; }

protected:
    virtual void LoadStartupSettings();
    // Steps 2 to 8 of the start-up.
    virtual bool LoginLoop();
    virtual void ShowUserLogin();
    virtual void CheckDatabaseVersion();
    virtual void LoadSecurityPolicy();
    virtual void BuildMenu();
    virtual void ConnectServer();
    virtual void DisconnectServer();
    virtual void Backup();
    virtual void Restore();
    virtual void ShowGeneralConfiguration();
    virtual void StartQueryTool();
    // The audit entry every system command writes.
    void AuditSystemCommand(const talvo::TfwModule &entry);
    void RunSystemCommand(const QString &code);
    bool ModuleWindowsMayClose();
    static QString DefaultQueryTool();
    virtual void LoadUserRights();
    virtual void ShowStartWindow();

    // Reaches the server and the program's database (then, in later steps, the login).
    virtual bool ConnectAndLogin(const QString &login, const QString &password, bool blockUser);
    // The server dialog; on OK its values go to the session and the settings.
    virtual bool ChooseServer();
    // The create-database dialog; true when the database was created.
    virtual bool CreateDatabase();
    virtual void LoadBaseTables(talvo::TfwConnection &connection);
    virtual void NewCompanyData(bool create);
    virtual void AfterDatabaseConnect();
    void ReleaseConnection();

    // The login (TkvMainFormLogin.cpp).
    // The login window: true with the typed values, false when cancelled.
    virtual bool AskLogin(QString &login, QString &password);
    // The password dialog of the user's own change; false when cancelled.
    virtual bool RunOwnPasswordDialog(bool hasPassword, QString &newPassword);
    // Lets the current user set a new password; false when not done.
    virtual bool ChangePassword(talvo::TfwConnection &connection);
    bool CheckUserAndLoadRights();
    void LoadBasicRights();
    void AuditLogout();
    // The login check once connected: the typed login and password against the users.
    bool CheckLoginOnConnection(const QString &login, const QString &password);

    // The company steps (TkvMainFormCompany.cpp).
    // After an accepted login: the remembered company if the group may open
    // it, else the first one it may; none ends the program.
    virtual void OpenCompanyAfterLogin();
    // Reads the company row and its settings into the session; whether the row exists.
    virtual bool LoadCompany(talvo::TfwConnection &connection);
    // Closes the module windows; false when one refuses.
    virtual bool CloseChildWindows();
    // The company term and the areas a company setting shows in the catalogue.
    virtual void AdjustMenuTree();
    // The company chooser, modal: the chosen company or nothing when cancelled.
    virtual std::optional<int> RunCompanyChooser();
    // The main menu window, once a company is open.
    virtual void ShowMainMenu();
    // "SI101": the company window for the open company.
    virtual void EditCompanyData();
    // The company window, modal: editing the open company or creating one.
    virtual TkvCompanyWindowResult RunCompanyWindow(bool create, bool newDatabase);
    virtual void SetMainMenuTitle(const QString &title);
    // Copies the company row and its settings into the session.
    virtual TkvCompanyLook LoadCompanySettings(talvo::TdcEmpresa &company);
    // The workshop's machines sub-area the menu builder handed back; null before the menu.
    virtual talvo::TfwModule *MachinesMenuEntry() const;
    // The user's group, as the login read it.
    const QString &UserGroup() const { return m_userGroup; }

private:
    bool terminateRequested() const;
    void exitAtOnce(bool on);
    void startEmbeddedServer();
    QString serverDisplayName() const;
    bool connectServer();
    enum class DatabaseStep { Open, Retry, GiveUp };
    DatabaseStep openDatabase();
    DatabaseStep recoverDatabase(const QString &reason);
    bool databaseComplete();
    bool createAndLoad();
    void processPendingEvents();

    void CreateFrame();
    void CreateNotifications();
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Closing the window asks every module window first, as closing each
    // one does; one that keeps its changes keeps the program open.
    void closeEvent(QCloseEvent *event) override;
    void UpdateActions();

    QMdiArea *m_mdi;
    QLabel *m_serverPanel;
    QLabel *m_statusPanel = nullptr;
    QLabel *m_noticePanel = nullptr;
    QLabel *m_userPanel = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_windowMenu = nullptr;
    QHash<QString, QAction *> m_actions;
    QList<QPointer<QMdiSubWindow>> m_windowList;
    QPointer<talvo::TfwModuleForm> m_mainMenu;
    talvo::TfwModule *m_machinesEntry = nullptr;
    talvo::TdcNotifications *m_notifications = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QTimer *m_reminderTimer = nullptr;
    QTimer *m_crmTimer = nullptr;
    int m_reminderTag = 0;
    int m_crmTag = 1;
    bool m_notificationPending = false;
    QString m_noticeText;
    QList<QPointer<QThread>> m_checks;
    TkvStartControl m_control;
    std::unique_ptr<talvo::sql::LocalServer> m_local;
    std::unique_ptr<talvo::TfwConnection> m_connection;

    // The last ConnectAndLogin ended because the user gave up on the server or database.
    bool m_connectGaveUp = false;
    QString m_userLogin;
    QString m_userGroup;
    bool m_loginAudited = false;
    bool m_fullUserRecord = false;
    bool m_scrambledPasswords = false;
    // What the login knew of the typed password (never the text itself).
    int m_loginPasswordScore = 0;
    int m_desktopColour = 0;
    TkvCompanyLook m_companyLook;
    bool m_loginPasswordEmpty = true;
    // The own password change under way is forced by the login checks.
    bool m_passwordChangeForced = false;
};
