/*
 * Runs the program's main window from installed services to released connection. FormCreate must
 * come first: it installs the services and loads the stored settings that StartUp then uses to
 * connect, log in, check the database, build the menu and show the first window. ConnectAndLogin
 * goes through connectServer and then openDatabase, which hands failures to recoverDatabase and
 * may create a database on the way. The steps share the session state behind State(), the one
 * connection in m_connection and the embedded server in m_local. Shutdown gives these up again,
 * connection before server.
 */
#include "shell/app/TkvMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "framework/data/fwDB.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/forms/ui/fwTaskForm.h"
#include "platform/sql/DbScript.h"
#include "platform/sql/LocalServer.h"
#include "platform/sql/SqlSession.h"
#include "shell/app/FrameworkServices.h"
#include "shell/app/Registrations.h"
#include "shell/core/BaseTables.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/dmAudit.h"
#include "shell/core/DatabaseCreation.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/ServerConnection.h"
#include "shell/core/ShellServices.h"
#include "shell/core/SessionState.h"
#include "shell/core/dmUsuarios.h"
#include "shell/ui/TSplashForm.h"
#include "shell/ui/TfrmServerConnect.h"
#include "shell/ui/TfwSystemInfoForm.h"
#include "shell/ui/TfwfrmAbout.h"

using namespace talvo;

TkvMainForm::TkvMainForm(QWidget *parent)
    : QMainWindow(parent)
    , m_mdi(new QMdiArea(this))
    , m_serverPanel(new QLabel(this))
{
    setWindowTitle(SessionState::DefaultApplicationTitle());
    setCentralWidget(m_mdi);
    resize(1024, 700);
    CreateFrame();
    CreateNotifications();
}

TkvMainForm::~TkvMainForm()
{
    // Closing the window while it is destroyed still reports window
    // activations; the action table is gone by then.
    disconnect(m_mdi, nullptr, this, nullptr);
    // The menu window never frees itself on closing.
    if (m_mainMenu)
        m_mainMenu->Free();
    WaitForChecks();
    // RunTALVOsql has normally called Shutdown already. The second call finds no connection and no
    // embedded server left, so those parts have nothing to release.
    Shutdown();
    // Freed last, because Shutdown still records the logout through AuditLogout.
    FreeAuditComponent();
}

// ShowMainWindow reads and SaveWindowPlace writes under this one key; a change here makes every
// user's stored window place unknown.
QString TkvMainForm::WindowPlaceKey()
{
    return QStringLiteral("\\Software\\TALVO\\TALVOSQL\\Modulos\\TkvMainForm");
}

void TkvMainForm::ShowMainWindow()
{
    const TfwApplicationRegistry registry(WindowPlaceKey());
    QRect bounds;
    // Bounds of another screen layout that no longer show are forgotten.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Stored bounds count only from 200 by 150 up and when some part falls on the combined area of
    // the screens. For example, 1024 by 100 is refused for its height, and a window at x = 2500 is
    // refused on a desktop 1920 wide. The size set in the constructor then stays.
    if (registry.RestoreBounds(bounds) && bounds.width() >= 200 && bounds.height() >= 150
        && (!screen || screen->virtualGeometry().intersects(bounds)))
        setGeometry(bounds);
    if (registry.ReadInteger(QStringLiteral("Maximizada"), 0) == 1)
        showMaximized();
    else
        show();
}

void TkvMainForm::SaveWindowPlace() const
{
    TfwApplicationRegistry registry(WindowPlaceKey());
    // A maximised window comes back maximised over its last normal bounds.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    // Without valid normal bounds the ones stored before are left as they are.
    if (normal.isValid())
        registry.SaveBounds(normal);
    registry.WriteInteger(QStringLiteral("Maximizada"), isMaximized() ? 1 : 0);
}

void TkvMainForm::closeEvent(QCloseEvent *event)
{
    // Starts as false so that an exception while the module windows are asked keeps the program
    // open, after its message, instead of closing over unsaved work.
    bool allowed = false;
    try {
        allowed = ModuleWindowsMayClose();
    } catch (...) {
        HandleApplicationException();
    }
    if (!allowed) {
        event->ignore();
        return;
    }
    // A window closed without being on screen does not overwrite the place the user last chose.
    if (isVisible())
        SaveWindowPlace();
    QMainWindow::closeEvent(event);
}

void TkvMainForm::ShowAbout()
{
    TfwfrmAbout about(this);
    about.Fill(State().ApplicationTitle(), State().DatabaseName());
    about.SetSystemInfoCallback([this] { ShowSystemInfo(); });
    about.exec();
}

void TkvMainForm::ShowSystemInfo()
{
    // Reading the server's version may take a moment.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The information is gathered while the form is constructed, so the wait cursor covers only
    // this line and is taken off before the form is shown for use.
    TfwSystemInfoForm info;
    QApplication::restoreOverrideCursor();
    info.exec();
}

// Asks the control RunTALVOsql hands over through SetStartControl; without one, no termination is
// ever requested. The start polls this between its steps and after each dialog.
bool TkvMainForm::terminateRequested() const
{
    return m_control.terminateRequested && m_control.terminateRequested();
}

// While on, a termination signal ends the process inside the signal handler, without Shutdown. It
// may therefore be on only around a wait that leaves nothing to clean up, and must be turned off
// on the failure path too.
void TkvMainForm::exitAtOnce(bool on)
{
    if (m_control.exitAtOnce)
        m_control.exitAtOnce(on);
}

void TkvMainForm::FormCreate(const QStringList &arguments)
{
    InstallFrameworkServices(statusBar(), mdiArea());
    CreateAuditComponent();
    RegisterProgramParts();
    LoadStartupSettings();
    const CommandLine cl = ParseCommandLine(arguments);
    // Written after LoadStartupSettings, whose defaults would otherwise replace the name given on
    // the command line.
    if (!cl.database.isEmpty())
        State().SetDatabaseName(cl.database);
    State().SetServiceMode(cl.serviceMode);
}

void TkvMainForm::LoadStartupSettings()
{
    SessionState &state = State();
    // The defaults go in first; the stored settings below then overwrite them.
    state.SetStartupDefaults();
    setWindowTitle(state.ApplicationTitle());
    QApplication::setApplicationDisplayName(state.ApplicationTitle());
    // Whatever database the command line names, the settings are those of
    // the default one: the key is formed before the command line is read.
    const InstallationSettings settings = ReadInstallationSettings(InstallationKey());
    state.SetConnectionSettings(settings.serverName, settings.userId, settings.password);
    state.SetServerTls(settings.tls);
    state.SetLastCompany(settings.lastCompany);
    state.SetLastLogin(settings.lastLogin);
}

QString TkvMainForm::ServerPanelText() const
{
    return m_serverPanel->text();
}

// Lets the windows repaint between blocking steps. A termination request is delivered here too,
// and during the start endOnRequest then ends the process from inside this call.
void TkvMainForm::processPendingEvents()
{
    QApplication::processEvents();
}

// False means the main loop must not run: the login was given up, a step failed (its error already
// shown) or termination was requested. The order matters, as everything after LoginLoop works on
// the connection it opened.
bool TkvMainForm::StartUp()
{
    processPendingEvents();
    try {
        if (!LoginLoop())
            return false;
        ShowUserLogin();
        CheckDatabaseVersion();
        LoadSecurityPolicy();
        BuildMenu();
        LoadUserRights();
        ShowStartWindow();
    } catch (...) {
        // With a termination requested the error is not shown, since a message box would wait for
        // an answer nobody is there to give.
        if (!terminateRequested())
            HandleApplicationException();
        return false;
    }
    return !terminateRequested();
}

void TkvMainForm::LoadSecurityPolicy()
{
    // The database's policy: the audit switches, the password rules and the
    // login attempts of every later check of this run.
    ReadSecurityPolicy(m_connection.get());
}

// Chooses one of three starts: service mode runs its modules with the toolbar hidden and the
// actions disabled, an open company gets the menu and the reminders, and otherwise the user is
// asked to open a company.
void TkvMainForm::ShowStartWindow()
{
    if (!State().Connected())
        return;
    if (State().ServiceMode()) {
        m_toolBar->hide();
        for (QAction *action : std::as_const(m_actions))
            action->setEnabled(false);
        RunServiceModules();
        return;
    }
    if (State().CompanyOpen()) {
        ShowMainMenu();
        m_reminderTimer->start();
    } else {
        Action(QStringLiteral("actOpenCompany"))->trigger();
    }
}

// For display only: the connection itself gets the name as stored, empty included.
QString TkvMainForm::serverDisplayName() const
{
    const QString name = State().ServerName();
    return name.isEmpty() ? QStringLiteral("(local)") : name;
}

// Does nothing for another server or when this instance already has its embedded one. Both
// connection steps call it, because the user may switch to the embedded server between them.
void TkvMainForm::startEmbeddedServer()
{
    if (!IsEmbeddedServer(State().ServerName()) || m_local)
        return;
    sql::LocalServer::Options options;
    options.cancelRequested = [this] { return terminateRequested(); };
    auto local = std::make_unique<sql::LocalServer>(sql::LocalServer::defaultBaseDir(), options);
    local->start();
    TfwConnection::SetEmbeddedServerHost(local->socketDir());
    // Kept only after a successful start. If start throws, m_local stays null and the next attempt
    // begins afresh.
    m_local = std::move(local);
}

void TkvMainForm::ReleaseConnection()
{
    if (m_connection) {
        try {
            m_connection->Close();
        } catch (const std::exception &) {
            // A connection that cannot even close is dropped all the same.
        }
    }
    // Clearing this flag is what makes the loop in connectServer run again on the next login
    // attempt.
    State().SetConnected(false);
    // The session holds a bare pointer to this connection, so it is cleared before the object is
    // destroyed below. A different connection in the session is left alone.
    if (Session().Connection() == m_connection.get())
        State().SetConnection(nullptr);
    m_connection.reset();
}

// True only when the user is logged in. With blockUser the connection is opened just to block that
// login, and the result is false although the connection worked.
bool TkvMainForm::ConnectAndLogin(const QString &login, const QString &password, bool blockUser)
{
    State().SetConnectingLogin(login);
    ReleaseConnection();
    // Stays true on every return before the database is open, so that a connection given up can be
    // told from a refused login, both of which return false.
    m_connectGaveUp = true;
    if (!connectServer())
        return false;
    // Retry comes back after a database was created, another server was chosen or the user asked
    // to try again; each round reads the server and database from the session state anew.
    for (;;) {
        const DatabaseStep step = openDatabase();
        if (step == DatabaseStep::GiveUp)
            return false;
        if (step == DatabaseStep::Open)
            break;
    }
    m_connectGaveUp = false;
    State().SetConnection(m_connection.get());
    if (blockUser) {
        BlockUserByLogin(m_connection.get(), login);
        return false;
    }
    ShowStatus(QString());
    if (!CheckLoginOnConnection(login, password))
        return false;
    OpenCompanyAfterLogin();
    return true;
}

// Connects to the maintenance database rather than the program's own, so a failure here concerns
// the server or the login and a missing program database is left for openDatabase to find.
bool TkvMainForm::connectServer()
{
    const SessionState &state = State();
    while (!state.Connected()) {
        if (terminateRequested())
            return false;
        if (m_connection) {
            try {
                m_connection->Close();
            } catch (const std::exception &) {
                // Replaced below in any case.
            }
        }
        m_connection = std::make_unique<TfwConnection>();
        const QString server = serverDisplayName();
        QString reason;
        try {
            ShowStatus(QStringLiteral("Conectando con SQL Server ") + server);
            startEmbeddedServer();
            m_connection->SetDefaultDatabase(MaintenanceDatabase());
            m_connection->SetServerName(state.ServerName());
            m_connection->SetUserId(state.DatabaseLogin());
            m_connection->SetConnectionTimeout(ServerStepTimeoutSeconds);
            // Exiting at once is allowed only while this instance runs no embedded server, which
            // would otherwise be left without its Shutdown.
            exitAtOnce(!m_local);
            m_connection->Open();
            exitAtOnce(false);
            State().SetConnected(true);
            m_serverPanel->setText(server);
            break;
        } catch (const std::exception &e) {
            exitAtOnce(false);
            reason = QString::fromUtf8(e.what());
        }
        if (terminateRequested())
            return false;
        ShowStatus(QString());
        TfwOptionsDialog dialog;
        dialog.Caption = state.ApplicationTitle();
        dialog.DlgType = mtError;
        dialog.SetMessage(ServerUnreachableText(server, reason));
        dialog.Options = {
            QStringLiteral("&Reintentar"), QStringLiteral("&Salir"), QStringLiteral("&Conectar con otro Servidor SQL")};
        dialog.OptionIndex = 0;
        const bool ok = dialog.Execute();
        processPendingEvents();
        // Option 0 passes both tests and the loop tries again, 1 leaves, and 2 asks for another
        // server, where cancelling also gives up.
        if (!ok || dialog.OptionIndex == 1 || terminateRequested())
            return false;
        if (dialog.OptionIndex == 2 && !ChooseServer())
            return false;
    }
    return true;
}

// Moves the connection from the maintenance database to the program's own. Open leaves it
// connected; Retry asks the caller to call again; GiveUp ends the login attempt.
TkvMainForm::DatabaseStep TkvMainForm::openDatabase()
{
    const SessionState &state = State();
    if (terminateRequested())
        return DatabaseStep::GiveUp;
    m_connection->Close();
    ShowStatus(QStringLiteral("Conectando con Servidor SQL ") + state.DatabaseName() + QStringLiteral("..."));
    m_connection->SetConnectionTimeout(DatabaseStepTimeoutSeconds);
    m_connection->SetServerName(state.ServerName());
    m_connection->SetDefaultDatabase(state.DatabaseName());
    m_connection->SetUserId(state.DatabaseLogin());
    try {
        startEmbeddedServer();
        exitAtOnce(!m_local);
        m_connection->Open();
        exitAtOnce(false);
    } catch (const std::exception &e) {
        exitAtOnce(false);
        m_connection->Close();
        ShowStatus(QString());
        if (terminateRequested())
            return DatabaseStep::GiveUp;
        return recoverDatabase(QString::fromUtf8(e.what()));
    }
    // A database without its version was never finished: it is not opened.
    if (!databaseComplete()) {
        // Closed before the drop below: PostgreSQL refuses to drop a database that still has
        // sessions.
        m_connection->Close();
        ShowStatus(QString());
        if (!ConfirmYesWarning(sql::incompleteDatabaseMessage(state.DatabaseName()), QString(), 2))
            return DatabaseStep::GiveUp;
        sql::dropDatabase(StartupServerAddress(state.ServerName(), state.DatabaseLogin(), state.DatabasePassword(),
                              DatabaseStepTimeoutSeconds),
            state.DatabaseName());
        // A freshly created database is not used directly: Retry sends it through the same opening
        // and completeness check as any other.
        return createAndLoad() ? DatabaseStep::Retry : DatabaseStep::GiveUp;
    }
    AfterDatabaseConnect();
    m_serverPanel->setText(serverDisplayName());
    return DatabaseStep::Open;
}

// Other errors are passed on rather than answered with false, because false leads to the offer to
// drop the database.
bool TkvMainForm::databaseComplete()
{
    try {
        return !m_connection->ADOConnection().scalar(QStringLiteral("SELECT Version FROM _Properties")).isNull();
    } catch (const sql::SqlError &e) {
        // No _Properties at all: the script stopped before making it.
        if (e.sqlState() == QLatin1String("42P01"))
            return false;
        throw;
    }
}

TkvMainForm::DatabaseStep TkvMainForm::recoverDatabase(const QString &reason)
{
    const SessionState &state = State();
    // Only a database that is not there is offered creation. The driver
    // reports failures as text, so the server's catalogue decides.
    bool missing = false;
    try {
        missing = !sql::databaseExists(StartupServerAddress(state.ServerName(), state.DatabaseLogin(),
                                           state.DatabasePassword(), ServerStepTimeoutSeconds),
            state.DatabaseName());
    } catch (const std::exception &) {
        // The server cannot tell: treated as a refusal, never as a missing database.
    }
    TfwOptionsDialog dialog;
    dialog.Caption = state.ApplicationTitle();
    if (missing) {
        dialog.DlgType = mtInformation;
        dialog.SetMessage(MissingDatabaseText(serverDisplayName(), state.DatabaseName()));
        dialog.Options = {QStringLiteral("&Crear Nueva Base de Datos"), QStringLiteral("&Conectar con otro servidor"),
            QStringLiteral("&Salir")};
        // A new installation's usual answer; nothing is created before the
        // create-database dialog's own "Crear BD".
        dialog.OptionIndex = 0;
    } else {
        dialog.DlgType = mtError;
        dialog.SetMessage(ServerUnreachableText(serverDisplayName(), reason));
        dialog.Options = {
            QStringLiteral("&Reintentar"), QStringLiteral("&Salir"), QStringLiteral("&Conectar con otro Servidor SQL")};
        dialog.OptionIndex = 0;
    }
    const bool ok = dialog.Execute();
    processPendingEvents();
    if (!ok || terminateRequested())
        return DatabaseStep::GiveUp;
    // The two dialogs number their options differently: index 1 is another server when the
    // database is missing, but leaving when it was refused.
    if (missing) {
        switch (dialog.OptionIndex) {
        case 0:
            return createAndLoad() ? DatabaseStep::Retry : DatabaseStep::GiveUp;
        case 1:
            return ChooseServer() ? DatabaseStep::Retry : DatabaseStep::GiveUp;
        default:
            return DatabaseStep::GiveUp;
        }
    }
    switch (dialog.OptionIndex) {
    case 0:
        return DatabaseStep::Retry;
    case 2:
        return ChooseServer() ? DatabaseStep::Retry : DatabaseStep::GiveUp;
    default:
        return DatabaseStep::GiveUp;
    }
}

// Expects m_connection closed, with the server and user openDatabase gave it. Creates the
// database, fills the base tables and the first company's data, and closes again so that
// openDatabase can start over. False only when the creation dialog does not succeed; errors while
// loading go up to the caller.
bool TkvMainForm::createAndLoad()
{
    if (!CreateDatabase())
        return false;
    const SessionState &state = State();
    m_connection->SetDefaultDatabase(state.DatabaseName());
    m_connection->SetConnectionTimeout(DatabaseStepTimeoutSeconds);
    m_connection->Open();
    LoadBaseTables(*m_connection);
    NewCompanyData(true);
    m_connection->Close();
    return true;
}

bool TkvMainForm::CreateDatabase()
{
    const SessionState &state = State();
    CreateDatabaseRequest request;
    request.databaseName = state.DatabaseName();
    request.server = StartupServerAddress(
        state.ServerName(), state.DatabaseLogin(), state.DatabasePassword(), DatabaseStepTimeoutSeconds);
    return ShowCreateDatabaseDialog(request);
}

void TkvMainForm::LoadBaseTables(TfwConnection &connection)
{
    TfwProcessDialog progress(this);
    // On the stack: closing it (a window manager's close) must not delete it.
    progress.setAttribute(Qt::WA_DeleteOnClose, false);
    progress.SetTask(QStringLiteral("Cargando Tablas Básicas..."));
    progress.SetPhase(QString());
    progress.BeginProgress(5);
    progress.ShowModal();
    // Closes the progress window on every way out, an exception from the loading included.
    // Declared after the dialog, so it is destroyed before it.
    struct CloseProgress {
        TfwProcessDialog &dialog;
        ~CloseProgress() { dialog.CloseTask(); }
    } closeProgress {progress};
    // The namespace is needed: inside this class the plain name means this method. The bar
    // advances when a task is announced, not when it ends.
    talvo::LoadBaseTables(connection, talvo::WindowAsk(), [&progress](const QString &task) {
        progress.StepProgress();
        progress.SetTask(task);
    });
}

void TkvMainForm::AfterDatabaseConnect()
{
    // What the areas do on a new connection (the excursion sales check theirs).
    if (const auto hook = ShellServices::Get(&TShellServices::afterDatabaseConnect))
        hook(*m_connection);
}

// On cancel nothing changes. On acceptance the new server is put in the session and stored for
// later starts, but not connected: the caller's next round does that. The database name is shown
// but not read back.
bool TkvMainForm::ChooseServer()
{
    SessionState &state = State();
    TfrmServerConnect dialog(this);
    dialog.SetServerName(state.ServerName());
    dialog.SetPassword(state.DatabasePassword());
    dialog.SetUserId(state.DatabaseLogin());
    dialog.SetDatabaseName(state.DatabaseName());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    state.SetConnectionSettings(dialog.ServerName(), dialog.UserId(), dialog.Password());
    SetNotificationPending(false);
    // Takes the password before the user, the reverse of SetConnectionSettings above.
    StoreServerSettings(InstallationKey(), dialog.ServerName(), dialog.Password(), dialog.UserId());
    return true;
}

// Called at the normal end, by the destructor and on a termination request in the middle of a
// dialog. The logout is recorded while the connection still exists, and the connection is released
// before the server it may be using stops.
void TkvMainForm::Shutdown()
{
    AuditLogout();
    ClearCompanySettings();
    ReleaseConnection();
    if (m_local) {
        try {
            m_local->stop();
        } catch (const std::exception &) {
            // The server is left to the next instance, which adopts it.
        }
        // Dropped even when stopping failed, so a later call does not try again.
        m_local.reset();
    }
}
