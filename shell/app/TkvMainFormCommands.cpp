// The main window's frame: status panels, tool bar and actions, the menu
// commands of the main menu window, the window list, service mode.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "framework/data/fwAudit.h"
#include "framework/data/fwDebug.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwExecut.h"
#include "shell/admin/DatabaseBackup.h"
#include "shell/admin/ui/TGN905.h"
#include "shell/admin/ui/TfwHelpForm.h"
#include "shell/app/TkvMainForm.h"
#include "shell/core/CompanyOpening.h"
#include "shell/core/MenuTree.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SessionState.h"
#include "shell/core/dmUsuarios.h"
#include "shell/ui/TfrmAccessoAreaRestringida.h"
#include "shell/ui/fwCreateBD.h"

using namespace talvo;

namespace {

// The system commands of the menu and the window each needs (none: a
// command of the main window itself).
struct TSystemCommand {
    const char *code;
    const char *window;
};
constexpr TSystemCommand kSystemCommands[] = {
    {"SI051", nullptr},
    {"SI052", nullptr},
    {"SI053", nullptr},
    {"SI054", "TkvActualizarBD"},
    {"SI055", nullptr},
    {"SI101", nullptr},
    {"SI102", nullptr},
    {"SI104", "TGN905"},
    {"SI105", "TGN906"},
    {"SI115", "TGN902"},
    {"SI200", nullptr},
    {"SI201", nullptr},
};

// Ctrl+A opens a company from anywhere but a list: a grid or list keeps it to
// select its rows (text boxes already keep their standard keys).
class TSelectAllKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride
            && static_cast<QKeyEvent *>(event)->matches(QKeySequence::SelectAll)
            && qobject_cast<QAbstractItemView *>(watched)) {
            event->accept();
            return true;
        }
        return false;
    }
};

// The main menu window carries Tag -1: it stays when the module windows close.
bool keptOnClose(const QMdiSubWindow *window)
{
    const QWidget *widget = window->widget();
    return widget && widget->property("Tag").toInt() == -1;
}

} // namespace

void TkvMainForm::CreateFrame()
{
    statusBar()->setSizeGripEnabled(false);
    m_statusPanel = new QLabel(this);
    m_noticePanel = new QLabel(this);
    m_userPanel = new QLabel(this);
    m_serverPanel->setFixedWidth(240);
    m_serverPanel->setAlignment(Qt::AlignCenter);
    m_noticePanel->setFixedWidth(24);
    m_noticePanel->setFrameShape(QFrame::Panel);
    m_noticePanel->setFrameShadow(QFrame::Raised);
    m_userPanel->setFixedWidth(150);
    m_userPanel->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(m_statusPanel, 1);
    statusBar()->addPermanentWidget(m_serverPanel);
    statusBar()->addPermanentWidget(m_noticePanel);
    statusBar()->addPermanentWidget(m_userPanel);

    auto add = [this](const QString &name, const QString &caption, const QString &hint, const QKeySequence &key,
                   const std::function<void()> &run) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        action->setToolTip(hint.isEmpty() ? caption : hint);
        if (!key.isEmpty())
            action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, run] {
            try {
                run();
            } catch (...) {
                HandleApplicationException();
            }
        });
        addAction(action);
        m_actions.insert(name, action);
        return action;
    };
    auto command = [this, add](const QString &name, const QString &caption, const QString &hint, int code) {
        return add(name, caption, hint, {}, [this, code] { SendCommandToActiveWindow(code); });
    };
    command(QStringLiteral("actDataSetInsert"), QStringLiteral("Nuevo"), QStringLiteral("Nuevo (Ctrl+N)"), 0);
    command(QStringLiteral("actDataSetPost"), QStringLiteral("Guardar"), QStringLiteral("Guardar (Ctrl+G)"), 1);
    command(QStringLiteral("actDataSetDelete"), QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+Del)"), 2);
    command(QStringLiteral("actFind"), QStringLiteral("Buscar"), QStringLiteral("Buscar (Ctrl+B)"), 3);
    command(
        QStringLiteral("actRefresh"), QStringLiteral("Actualizar Datos"), QStringLiteral("Refrescar Datos (F5)"), 4);
    command(QStringLiteral("actUndo"), QStringLiteral("Deshacer"), QStringLiteral("Cancelar Cambios (Esc)"), 5);
    command(QStringLiteral("actGoto"), QStringLiteral("Ir a..."), QStringLiteral("Buscar por Clave(F8)"), 6);
    command(QStringLiteral("actDataSetFirst"), QString(), QStringLiteral("Primero"), 7);
    command(QStringLiteral("actDataSetPrior"), QStringLiteral("Previo"), QString(), 8);
    command(QStringLiteral("actDataSetNext"), QStringLiteral("Siguiente"), QString(), 9);
    command(QStringLiteral("actDataSetLast"), QStringLiteral("Último"), QString(), 10);
    command(QStringLiteral("actAuditoriaCambios"), QString(), QStringLiteral("Auditoria Cambios (Ctrl+F9)"), 15);
    add(QStringLiteral("EditCut1"), QStringLiteral("Cortar"), QStringLiteral("Cortar (Ctrl+X)"), {}, [] {
        if (QWidget *w = QApplication::focusWidget())
            QMetaObject::invokeMethod(w, "cut");
    });
    add(QStringLiteral("EditCopy1"), QStringLiteral("Copiar"), QStringLiteral("Copiar (Ctrl+C)"), {}, [] {
        if (QWidget *w = QApplication::focusWidget())
            QMetaObject::invokeMethod(w, "copy");
    });
    add(QStringLiteral("EditPaste1"), QStringLiteral("Pegar"), QStringLiteral("Pegar (Ctrl+V)"), {}, [] {
        if (QWidget *w = QApplication::focusWidget())
            QMetaObject::invokeMethod(w, "paste");
    });
    add(QStringLiteral("actShowMainMenu"), QStringLiteral("Menú Principal"), QString(), QKeySequence(Qt::Key_F12),
        [this] { ShowMainMenu(); });
    add(QStringLiteral("actWindowLst"), QStringLiteral("Ventanas"), QString(), {}, [this] { ShowWindowList(); });
    add(QStringLiteral("actNextWindow"), QStringLiteral("Ventana Siguiente"), QString(), {},
        [this] { m_mdi->activateNextSubWindow(); });
    add(QStringLiteral("actPriorWindow"), QStringLiteral("Ventana Anterior"), QString(), {},
        [this] { m_mdi->activatePreviousSubWindow(); });
    add(QStringLiteral("actCloseAllWindows"), QStringLiteral("Cerrar &Todas"), QString(), {}, [this] {
        TfwHourglass wait;
        if (ModuleWindowsMayClose())
            CloseModuleWindows();
    });
    const auto openCompany = [this] {
        RequireConnection();
        ChooseCompany();
    };
    add(QStringLiteral("actOpenCompany"), QStringLiteral("Abrir Empresa..."), QString(),
        QKeySequence(Qt::CTRL | Qt::Key_A), openCompany);
    qApp->installEventFilter(new TSelectAllKeeper(this));
    add(QStringLiteral("actCompany"), QStringLiteral("Cambiar de Empresa (Ctrl + A)"), QString(), {}, openCompany);
    add(QStringLiteral("actServerConnect"), QStringLiteral("Conectar con Servidor..."), QString(), {},
        [this] { ConnectServer(); });
    add(QStringLiteral("actServerDesconnect"), QStringLiteral("Desconectarse"), QString(), {},
        [this] { DisconnectServer(); });
    add(QStringLiteral("actSetUser"), QStringLiteral("Cambiar de Usuario..."), QString(),
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C), [this] { actSetUserExecute(); });
    add(QStringLiteral("actMostrarMonitorSQL"), QStringLiteral("Monitor SQL"), QString(),
        QKeySequence(Qt::CTRL | Qt::Key_F5), [] {
            fwTrace()->SetActive(true);
            fwTrace()->ShowMinimized();
        });
    add(QStringLiteral("actShowQuery"), QStringLiteral("Query Manager"), QString(), {}, [this] { StartQueryTool(); });
    add(QStringLiteral("actBackup"), QStringLiteral("Copia de Seguridad..."), QString(), {}, [this] { Backup(); });
    add(QStringLiteral("actRestore"), QStringLiteral("Restaurar Copia..."), QString(), {}, [this] { Restore(); });
    add(QStringLiteral("actHelp"), QStringLiteral("Ayuda"), QStringLiteral("Ayuda (F1)"), QKeySequence(Qt::Key_F1),
        [this] { ShowHelp(); });
    add(QStringLiteral("actHelpAbout"), QStringLiteral("Acerca de..."), QString(), {}, [this] { ShowAbout(); });
    add(QStringLiteral("actCargarFormulario"), QString(), QString(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F),
        [this] { OpenFormByName(QStringLiteral("TkvGN099")); });
    add(QStringLiteral("actUtilidades"), QString(), QString(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U),
        [this] { OpenFormByName(QStringLiteral("TkvGN101")); });
    add(QStringLiteral("actExitApplication"), QStringLiteral("&Salir"), QString(), {}, [this] {
        // A module window that keeps its changes keeps the program open.
        if (close())
            QApplication::quit();
    });

    m_toolBar = addToolBar(QStringLiteral("Herramientas"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar { background: white; }"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Action(QStringLiteral("actShowMainMenu"))->setIconText(QStringLiteral(" Menú"));
    Action(QStringLiteral("actDataSetDelete"))->setIconText(QStringLiteral(" Borrar"));
    Action(QStringLiteral("actCompany"))->setIconText(QStringLiteral(" Empresa"));
    for (const char *name : {"actShowMainMenu", "actWindowLst", "EditCut1", "EditCopy1", "EditPaste1", "actUndo",
             "actFind", "actDataSetDelete", "actDataSetPost", "actDataSetInsert", "actDataSetFirst", "actDataSetPrior",
             "actDataSetNext", "actDataSetLast", "actRefresh", "actCompany", "actAuditoriaCambios"})
        m_toolBar->addAction(Action(QLatin1String(name)));
    m_windowMenu = new QMenu(this);

    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { UpdateActions(); });
    UpdateActions();
}

QAction *TkvMainForm::Action(const QString &name) const
{
    return m_actions.value(name);
}

void TkvMainForm::UpdateActions()
{
    const QMdiSubWindow *active = m_mdi->activeSubWindow();
    const bool moduleActive = active && qobject_cast<TfwModuleForm *>(active->widget()) && !keptOnClose(active);
    Action(QStringLiteral("actDataSetInsert"))->setEnabled(moduleActive);
    Action(QStringLiteral("actDataSetDelete"))->setEnabled(moduleActive);
}

void TkvMainForm::ShowStatus(const QString &text)
{
    m_statusPanel->setText(text);
    if (TSplashForm *splash = Splash())
        splash->ShowStatus(text);
}

QString TkvMainForm::StatusText() const
{
    return m_statusPanel->text();
}

QString TkvMainForm::UserPanelText() const
{
    return m_userPanel->text();
}

void TkvMainForm::ShowUserLogin()
{
    m_userPanel->setText(m_userLogin);
}

void TkvMainForm::SendCommandToActiveWindow(int code)
{
    TfwHourglass wait;
    if (QMdiSubWindow *active = m_mdi->activeSubWindow())
        if (auto *form = qobject_cast<TfwModuleForm *>(active->widget()))
            RunModuleCommand(form, code);
}

void TkvMainForm::CloseModuleWindows()
{
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (!keptOnClose(*it))
            (*it)->close();
}

bool TkvMainForm::ModuleWindowsMayClose()
{
    for (QMdiSubWindow *window : m_mdi->subWindowList())
        if (auto *form = qobject_cast<TfwModuleForm *>(window->widget()))
            if (!keptOnClose(window) && !form->CanClose())
                return false;
    return true;
}

bool TkvMainForm::CloseChildWindows()
{
    CloseModuleWindows();
    QApplication::processEvents();
    int open = 0;
    for (QMdiSubWindow *window : m_mdi->subWindowList())
        if (window->isVisible())
            ++open;
    return open < 2;
}

void TkvMainForm::RequireConnection()
{
    if (!State().Connected())
        throw std::runtime_error("No hay ningúna conexión con el servidor");
}

void TkvMainForm::RequireCompany()
{
    if (!State().CompanyOpen())
        throw std::runtime_error("No hay ningúna Empresa abierta");
}

void TkvMainForm::BuildMenu()
{
    m_machinesEntry = BuildMenuTree(ModuleCatalogue(), ReadMenuSwitches(InstallationKey()));
    AdjustMenuTree();
}

TfwModule *TkvMainForm::MachinesMenuEntry() const
{
    return m_machinesEntry;
}

bool TkvMainForm::IsModuleAllowed(const QString &code) const
{
    return talvo::IsModuleAllowed(ModuleCatalogue(), code);
}

bool TkvMainForm::IsMenuEntryBuilt(const QString &code)
{
    if (code.isEmpty() || code == QLatin1String("GN900"))
        return true;
    if (code.startsWith(QLatin1String("SI"))) {
        for (const TSystemCommand &c : kSystemCommands)
            if (code == QLatin1String(c.code))
                return !c.window || IsModuleClassRegistered(QLatin1String(c.window));
        return false;
    }
    return IsModuleClassRegistered(ModuleClassOfCode(code));
}

void TkvMainForm::ExecuteMenuCommand(const TfwModule &entry)
{
    if (entry.Restricted)
        ConfirmRestrictedAreaAccess(m_userLogin);
    if (!entry.Permitted)
        return;
    if (m_mainMenu) {
        try {
            QApplication::processEvents();
            if (QMdiSubWindow *window = m_mainMenu->SubWindow())
                window->lower();
            QApplication::processEvents();
        } catch (const std::exception &) {
            // Only the window order was at stake.
        }
    }
    const QString code = entry.Code;
    if (code.startsWith(QLatin1String("SI"))) {
        AuditSystemCommand(entry);
        RunSystemCommand(code);
        return;
    }
    if (code == QLatin1String("GN900")) {
        Action(QStringLiteral("actOpenCompany"))->trigger();
        return;
    }
    RequireOpenCompany();
    const QString className = ModuleClassOfCode(code);
    ShowStatus(QStringLiteral("Cargando Módulo..."));
    struct ClearStatus {
        TkvMainForm *form;
        ~ClearStatus() { form->ShowStatus(QString()); }
    } clearStatus {this};
    TfwHourglass wait;
    OpenModule(className);
}

void TkvMainForm::AuditSystemCommand(const TfwModule &entry)
{
    // Written whatever the audit switches say: system commands are always recorded.
    const TfwSessionValues &values = Session().Values();
    AuditWriter().WriteEntry(qint16(values.CurrentCompany), qint16(values.CurrentUserId), true, entry.Caption,
        QString(), entry.Code, TAuditComponent::Delete);
}

void TkvMainForm::RunSystemCommand(const QString &code)
{
    if (code == QLatin1String("SI101"))
        EditCompanyData();
    else if (code == QLatin1String("SI102"))
        NewCompanyData(false);
    else if (code == QLatin1String("SI115"))
        ShowGeneralConfiguration();
    else if (code == QLatin1String("SI200"))
        Action(QStringLiteral("actSetUser"))->trigger();
    else if (code == QLatin1String("SI201"))
        ChangePassword(*m_connection);
    else if (code == QLatin1String("SI051"))
        Action(QStringLiteral("actServerConnect"))->trigger();
    else if (code == QLatin1String("SI052"))
        Action(QStringLiteral("actMostrarMonitorSQL"))->trigger();
    else if (code == QLatin1String("SI053"))
        Action(QStringLiteral("actShowQuery"))->trigger();
    else if (code == QLatin1String("SI054"))
        RunDatabaseUpdate();
    else if (code == QLatin1String("SI055"))
        ShowAbout();
    else if (code == QLatin1String("SI104"))
        Action(QStringLiteral("actBackup"))->trigger();
    else if (code == QLatin1String("SI105"))
        Action(QStringLiteral("actRestore"))->trigger();
}

void TkvMainForm::RunServiceModules()
{
    const TfwModulesCollection &catalogue = ModuleCatalogue();
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TfwModule *entry = catalogue.GetItem(i);
        if (entry->Permitted && !entry->Code.isEmpty() && IsMenuEntryBuilt(entry->Code))
            ExecuteMenuCommand(*entry);
    }
}

void TkvMainForm::ShowGeneralConfiguration()
{
    TfwHourglass wait;
    CloseChildWindows();
    TfwModuleForm *form = CreateModule(QStringLiteral("TGN902"));
    form->ShowModalWindow();
    form->Free();
}

void TkvMainForm::Backup()
{
    TfwHourglass wait;
    TfwModuleForm *form = CreateModule(QStringLiteral("TGN905"));
    form->ShowModalWindow();
    form->Free();
}

void TkvMainForm::Restore()
{
    TfwHourglass wait;
    TfwModuleForm *form = CreateModule(QStringLiteral("TGN906"));
    int result = mrCancel;
    QString file;
    try {
        result = form->ShowModalWindow();
        if (auto *restore = qobject_cast<TGN906 *>(form))
            file = restore->FileName();
    } catch (...) {
        form->Free();
        throw;
    }
    form->Free();
    if (result != mrOk)
        return;
    // The restore needs the database free: the company closes and the
    // session lets its connection go (the audit writer with it).
    const TfwSessionValues settings = Session().Snapshot();
    CloseModuleWindows();
    State().SetCompanyOpen(false);
    ReleaseConnection();
    try {
        TfwProcessWindowProgress progress;
        RestoreDatabase(settings, file, &progress);
    } catch (const std::exception &e) {
        // The program goes on without a connection: the user reconnects.
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    ShowInformation(RestoreFinishedText());
    close();
    QApplication::quit();
}

void TkvMainForm::ConnectServer()
{
    if (ChooseServer())
        ShowStatus(QString());
}

void TkvMainForm::DisconnectServer()
{
    CloseModuleWindows();
    State().SetCompanyOpen(false);
    ReleaseConnection();
    m_serverPanel->clear();
}

void TkvMainForm::ShowHelp()
{
    const QMdiSubWindow *active = m_mdi->activeSubWindow();
    QWidget *target = active ? active->widget() : nullptr;
    if (qobject_cast<TfwHelpForm *>(target))
        return;
    TfwHourglass wait;
    TfwModuleForm *help = CreateModule(QStringLiteral("TfwHelpForm"), target);
    help->ShowModule();
}

void TkvMainForm::ShowWindowList()
{
    m_windowMenu->clear();
    m_windowList.clear();
    for (QMdiSubWindow *window : m_mdi->subWindowList()) {
        if (!window->isVisible())
            continue;
        QAction *item = m_windowMenu->addAction(window->windowTitle());
        const int position = int(m_windowList.size());
        m_windowList.append(window);
        connect(item, &QAction::triggered, this, [this, position] {
            if (position < m_windowList.size() && m_windowList.at(position))
                m_mdi->setActiveSubWindow(m_windowList.at(position));
        });
    }
    if (m_windowList.size() > 1) {
        m_windowMenu->addSeparator();
        QAction *all = m_windowMenu->addAction(QStringLiteral("Cerrar Todas"));
        connect(all, &QAction::triggered, Action(QStringLiteral("actCloseAllWindows")), &QAction::trigger);
    }
    if (!isVisible())
        return;
    QWidget *button = m_toolBar->widgetForAction(Action(QStringLiteral("actWindowLst")));
    const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
    m_windowMenu->popup(at);
}

QStringList TkvMainForm::WindowListItems() const
{
    QStringList items;
    for (QAction *item : m_windowMenu->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return items;
}

QString TkvMainForm::QueryToolPath() const
{
    const QString path = TfwApplicationRegistry(InstallationKey() + QStringLiteral("\\QueryApp"))
                             .ReadString(QStringLiteral("Path"), QString());
    return path.isEmpty() ? DefaultQueryTool() : path;
}

QString TkvMainForm::DefaultQueryTool()
{
    // A setting of the installation; the historic name by default.
    return TfwApplicationRegistry(InstallationKey())
        .ReadString(QStringLiteral("QueryToolProgram"), QStringLiteral("fwSQLQuery.exe"));
}

void TkvMainForm::StartQueryTool()
{
    const QString program = QueryToolPath().left(255);
    if (!Desktop()->StartDetached(program, {}))
        Desktop()->ShowError(QStringLiteral("No se puede ejecutar: ") + program);
}

void TkvMainForm::OpenFormByName(const QString &defaultClassName)
{
    // Any window at all can be named here: administrators only.
    if (!IsAdminGroup(m_userGroup))
        throw EStop(QStringLiteral("Permiso Denegado para el Módulo: ") + defaultClassName);
    QString className = defaultClassName;
    if (!InputText(QStringLiteral("Formulario"), QStringLiteral("Formulario"), className))
        return;
    TfwModuleForm *form = CreateModule(className.trimmed());
    form->ShowModule();
}
