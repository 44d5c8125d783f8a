/*
 * Lists the sessions of the database server and acts on the selected one. mfOnCreate opens an
 * in-memory data set, shows it in a read-only grid and adds two actions; LoadData and ReloadData
 * fill it through LoadServerSessions. Both actions take the session id from the current row, and
 * ending a session reloads the list afterwards.
 */
#include "shell/admin/ui/TkvGN907.h"

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/admin/ServerSessions.h"

namespace talvo {

TkvGN907::TkvGN907(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvGN907::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    // The server is PostgreSQL: the caption does not name another product.
    SetModuleCaption(QStringLiteral("Sesiones Activas"));
    // The rows live in memory only, so the data set is opened empty here and filled later by
    // LoadData.
    m_sessions = TfwMemoryDataComponent::Create<TdcSesionesSQLServer>(this, QStringLiteral("dcSesionesSQLServer"));
    m_sessions->DataSet()->Open();
    SetMainDataSet(m_sessions->DataSet());
    SetGridDataSet(m_sessions->DataSet());
    SetDefaultColumns(QStringLiteral("ProgramName;DBName;HostName;CPUTime;BlockByID;Status;ID;LastBatch"));
    if (TfwDBGrid *grid = Grid())
        grid->SetReadOnly(true);
    QMenu *menu = AddMenu(QStringLiteral("Acciones"));
    AddAction(QStringLiteral("Mostrar Comando SQL.."), menu, 0, -1, QStringLiteral("actShowCommand"), QString(),
        [this](QAction *) { ShowSessionCommand(); });
    AddAction(QStringLiteral("Cerrar Sesión (Kill)..."), menu, 0, -1, QStringLiteral("actKill"), QString(),
        [this](QAction *) { KillSession(); });
}

void TkvGN907::LoadData()
{
    // Errors of the first load pass to the caller, whereas ReloadData hands them to
    // HandleApplicationException and returns normally.
    LoadServerSessions(m_sessions, Session().Connection());
}

void TkvGN907::ReloadData()
{
    try {
        LoadServerSessions(m_sessions, Session().Connection());
    } catch (...) {
        HandleApplicationException();
    }
}

void TkvGN907::ShowSessionCommand()
{
    dataset::DataSet *rows = m_sessions->DataSet();
    if (rows->IsEmpty())
        return;
    const QString command = ServerSessionCommand(rows->FieldByName(QStringLiteral("ID"))->AsInteger());
    // An empty command gets a warning of its own in place of an empty message box.
    if (command.isEmpty())
        ShowWarning(NoSessionCommandText());
    else
        ShowInformation(command);
}

void TkvGN907::KillSession()
{
    dataset::DataSet *rows = m_sessions->DataSet();
    if (rows->IsEmpty())
        return;
    // Read once before the question, so the session named in it is the one ended, whichever row is
    // current by then.
    const int id = rows->FieldByName(QStringLiteral("ID"))->AsInteger();
    // The result is not used, so this check can stop the method only by throwing. It stands before
    // the question so that a refused session is never asked about.
    CheckSessionOfProgram(rows->FieldByName(QStringLiteral("ProgramName"))->AsString(), ApplicationTitle());
    if (!ConfirmYes(CloseSessionQuestion(id)))
        return;
    KillServerSession(id);
    ReloadData();
}

} // namespace talvo
