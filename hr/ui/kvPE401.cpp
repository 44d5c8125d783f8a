/*
 * Manages the time clock terminals: a grid that reads and sets their clocks, a picker that returns
 * terminal codes, and the status bar helpers for device work. The grid keeps one TZK object and
 * points it at the current row before it talks to a device; what the object reports reaches the
 * status bar through the hooks of ShowTimeClockProgress. The picker builds its query from a key, a
 * simple search or the designed filters, and lists active terminals only.
 */
#include "hr/ui/kvPE401.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "hr/PunchReception.h"
#include "hr/TimeClock.h"
#include "hr/dmPersonal.h"
#include "hr/ui/kvPE002.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::hr {

namespace {

// The terminals enter both query makers under this name, and columns, filters and the key column
// refer to them by it.
const QString kPickerTerminals = QStringLiteral("RHTerminales");

} // namespace

// The hooks capture nothing and look up the status bar at each call, so they do not depend on the
// lifetime of any window.
void ShowTimeClockProgress(TZK &zk)
{
    zk.OnStatus = [](const QString &text) { TfwModuleStatusBar::Instance().ShowStatus(text); };
    zk.OnTask = [](const QString &text) {
        TfwModuleStatusBar::Instance().SetProcessTask(text);
        // Lets the bar repaint while device work holds the thread. Other pending events run here
        // too, so user actions can arrive in the middle of a task.
        QCoreApplication::processEvents();
    };
    zk.OnStep = [] { TfwModuleStatusBar::Instance().StepProgress(); };
    zk.OnMessage = [](const QString &text) { ShowWarning(text); };
}

// The process display is put away during the assignment and brought back before returning, whether
// or not a user was assigned.
bool AssignTerminalUserOverProgress(int employee, int user, const QString &terminal, const QString &name)
{
    TfwModuleStatusBar::Instance().HideProcess();
    const bool assigned = AssignTerminalUser(employee, user, terminal, name);
    TfwModuleStatusBar::Instance().ShowProcess();
    return assigned;
}

// Opens the process before filling in its phase, task and steps. The destructor closes it, so the
// bar is released even when an exception leaves the scope.
TTerminalProgress::TTerminalProgress(const QString &phase, const QString &task, int steps)
{
    TfwModuleStatusBar &bar = TfwModuleStatusBar::Instance();
    bar.BeginProcess();
    bar.SetProcessPhase(phase);
    bar.SetProcessTask(task);
    bar.BeginProgress(steps);
}

TTerminalProgress::~TTerminalProgress()
{
    TfwModuleStatusBar::Instance().EndProcess();
}

// ---- the list

TkvPE401::TkvPE401(QWidget *owner, bool embedded, QObject *master)
    : TkvPETableGrid(owner, embedded, master)
{
}

TkvPETableGrid::Setup TkvPE401::GetSetup() const
{
    return {QStringLiteral("Terminales"), QStringLiteral("Codigo;Descripcion;Centro;IP;Contrasenya;Activa"),
        QStringLiteral("Codigo")};
}

TfwDataComponent *TkvPE401::MakeTable(TfwConnection *connection)
{
    return TfwDataComponent::Create<TdcRHTerminales>(this, QStringLiteral("Tabla"), connection, SessionContext());
}

// The cast holds because MakeTable creates exactly this class.
TdcRHTerminales *TkvPE401::Terminals() const
{
    return static_cast<TdcRHTerminales *>(Table());
}

void TkvPE401::mfOnCreate()
{
    TkvPETableGrid::mfOnCreate();
    // Created and hooked up before the menus whose actions use it.
    m_zk = new TZK(this);
    ShowTimeClockProgress(*m_zk);
    QMenu *sdk = AddMenu(QStringLiteral("SDK"), QStringLiteral("SDKMenu"));
    AddAction(QStringLiteral("Versión"), sdk, 0, -1, QStringLiteral("VersionItem"), QString(),
        [this](QAction *) { ShowSDKVersion(); });
    AddMenuSeparator(sdk);
    AddAction(QStringLiteral("Registrar"), sdk, 0, -1, QStringLiteral("RegistrarItem"), QString(),
        [this](QAction *) { ShowRegisterHelp(); });
    QMenu *terminal = AddMenu(QStringLiteral("Terminal"), QStringLiteral("TerminalMenu"));
    AddAction(QStringLiteral("Hora en Terminal"), terminal, 0, -1, QStringLiteral("HoraTerminalItem"), QString(),
        [this](QAction *) { CheckTerminalTime(); });
    AddMenuSeparator(terminal);
    AddAction(QStringLiteral("Sincronizar Hora en Todos"), terminal, 0, -1, QStringLiteral("SincronizarTodosItem"),
        QString(), [this](QAction *) { SyncAllTerminals(); });
}

void TkvPE401::LoadData()
{
    TkvPETableGrid::LoadData();
    // Opened on a terminal (from the reception's list): stand on it.
    const QVariant key = Link()->KeyValue;
    // The base has loaded the rows by now, which Locate needs. Without a key, or with an empty
    // one, the grid stays where the load left it.
    if (key.isValid() && !key.toString().isEmpty())
        Terminals()->DataSet()->Locate(QStringLiteral("Codigo"), key);
}

void TkvPE401::ShowSDKVersion()
{
    const QString version = m_zk->GetSDKVersion();
    ShowInformation(QStringLiteral("Versión SDK: ") + version);
}

void TkvPE401::ShowRegisterHelp()
{
    // Nothing is registered by hand on this platform: the terminals need
    // their driver installed.
    ShowInformation(QStringLiteral("Para poder registrar la clase tiene que tener derechos de administrador.\r\n"
                                   "Para registrarla instale en este equipo el controlador de los terminales de"
                                   " fichaje."));
}

// Copies the values of the current row; m_zk does not follow the cursor, so this must be called
// again after each move.
void TkvPE401::aimAtCurrent()
{
    m_zk->IP = Terminals()->IP->AsString().trimmed();
    m_zk->TerminalName = Terminals()->Descripcion->AsString().trimmed();
}

// Raises instead of returning a flag, so a caller gets past it only with an active terminal that
// has an IP. An IP of blanks counts as none.
void TkvPE401::requireActiveTerminal()
{
    if (Terminals()->IP->AsString().trimmed().isEmpty() || Terminals()->Activa->AsInteger() != 1)
        RaiseStop(QStringLiteral("Terminal No Activa o sin número de IP"));
}

void TkvPE401::CheckTerminalTime()
{
    requireActiveTerminal();
    const QString name = Terminals()->Descripcion->AsString();
    QDateTime deviceTime;
    QDateTime computerTime;
    {
        // The block ends the hourglass before the dialog opens. The computer's time is taken right
        // after the terminal answers, so the two times shown lie close together.
        TfwHourglass hourglass;
        aimAtCurrent();
        deviceTime = m_zk->GetDeviceTime();
        computerTime = QDateTime::currentDateTime();
    }
    TfwOptionsDialog dialog;
    dialog.Caption = name;
    dialog.SetMessage(
        QStringLiteral("La Hora en el Terminal de ") + name + QStringLiteral(" es ") + DateTimeToStr(deviceTime));
    dialog.Options = {QStringLiteral("&Dejar Hora Actual del Terminal: "),
        QStringLiteral("&Sincronizar con la Hora del Ordenador: ")};
    dialog.OptionsDesc = {DateTimeToStr(deviceTime), DateTimeToStr(computerTime)};
    // Leaving the terminal's clock alone is the default; only an accepted dialog with option 1
    // goes on to change it.
    dialog.OptionIndex = 0;
    if (!dialog.Execute() || dialog.OptionIndex != 1)
        return;
    // The dialog has run its own event loop since the first check, so the row is tested and aimed
    // at afresh.
    requireActiveTerminal();
    {
        TfwHourglass hourglass;
        aimAtCurrent();
        m_zk->SyncDeviceTime();
        // Read back from the terminal, so the message shows the time the device now holds.
        deviceTime = m_zk->GetDeviceTime();
    }
    ShowInformation(QStringLiteral("La Hora ha sido Sincronizada: ") + DateTimeToStr(deviceTime), name);
}

void TkvPE401::SyncAllTerminals()
{
    if (!ConfirmYes(QStringLiteral("¿Sincronizar todos los terminales con la Hora actual del Ordenador?")))
        return;
    {
        TfwHourglass hourglass;
        TdcRHTerminales *t = Terminals();
        // Walks the grid's own table, since aimAtCurrent reads the row the loop stands on.
        // Unusable rows are skipped, not raised as in requireActiveTerminal, so they do not end
        // the round: of three terminals with one inactive, two are set.
        for (t->First(); !t->Eof(); t->Next()) {
            if (t->IP->AsString().trimmed().isEmpty() || t->Activa->AsInteger() != 1)
                continue;
            aimAtCurrent();
            m_zk->SyncDeviceTime();
        }
    }
    ShowInformation(QStringLiteral("La Hora ha sido Sincronizada."));
}

// ---- the picker

void TkvPE401M::mfOnCreate()
{
    TfwModuleFind::mfOnCreate();
    SetModuleCaption(QStringLiteral("Seleccionar Terminales"));
    m_terminals
        = TfwDataComponent::Create<TdcRHTerminales>(this, kPickerTerminals, SessionConnection, SessionContext());
    // Both makers need the source: the design one holds the view's columns and filters, the run
    // one is what BuildQuery opens.
    for (TfwQueryMaker *maker : {DesignMaker(), RunMaker()})
        maker->Sources().Add(m_terminals);
    RunMaker()->KeyCols().Add(kPickerTerminals, QStringLiteral("Codigo"));
    SetMultiSelect(true);
    AddSelectMenu()->setText(QStringLiteral("Conforme"));
}

void TkvPE401M::DefineStandardView()
{
    for (const char *f : {"Codigo", "Descripcion"}) {
        DesignMaker()->Cols().Add(kPickerTerminals, QLatin1String(f));
        DesignMaker()->Filters().Add(kPickerTerminals, QLatin1String(f));
    }
    DesignMaker()->Order().Add(kPickerTerminals, QStringLiteral("Descripcion"));
}

void TkvPE401M::BuildQuery()
{
    TfwModuleFind::BuildQuery();
    TfwQueryMaker *run = RunMaker();
    // One criterion applies: the link key wins over the simple search, and that over the designed
    // filters.
    if (HasLinkKey())
        run->Filters().Add(kPickerTerminals, QStringLiteral("Codigo"))->Expression = Link()->KeyValue.toString();
    else if (SimpleMode())
        AddSimpleSearchFilter(TerminalSearchCondition(GetSearchText()));
    else
        CopyDesignFilters();
    // Added in all three cases, so even a terminal named by the link key is listed only while
    // active.
    run->Filters().Add(kPickerTerminals, QStringLiteral("Activa"))->Expression = QStringLiteral("1");
    CopyDesignColumns();
    // SelectedCodes and Confirm read this column, so it is added when the view leaves it out; the
    // test keeps it from appearing twice.
    if (!run->Cols().Find(kPickerTerminals, QStringLiteral("Codigo")))
        run->Cols().Add(kPickerTerminals, QStringLiteral("Codigo"));
    run->PrepareQuery(false);
    run->Open();
}

QString TkvPE401M::SelectedCodes()
{
    return SelectedColumnValues(QStringLiteral("Codigo"));
}

void TkvPE401M::Confirm()
{
    AcceptSelectedColumnValues(QStringLiteral("Codigo"));
}

} // namespace talvo::hr
