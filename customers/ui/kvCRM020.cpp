/*
 * Shows the pending and finished activities for a chosen salesman and due date. The card keeps one
 * parameter record in Insert state and docks two lists that take the same component as their
 * master and select their rows from it. An edit of the parameters reaches a list through
 * MainDataChange. When an activity card closes, the list that opened it raises a counter in the
 * shared record, and the card answers by relocating both lists.
 */
#include "customers/ui/kvCRM020.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>

#include "accounting/dmLDGTemporal.h"
#include "customers/CRMActivityLists.h"
#include "customers/CRMPlanning.h"
#include "customers/dmCRM.h"
#include "customers/ui/kvCRM003.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

// The parameter record has generic numbered fields. The card and the lists reach them through
// these three functions, so both sides agree on which slot holds what.
TfwStringField *salesmanField(TdcLDGTemporal *p)
{
    return p->Texto[0];
}

TfwDateTimeField *dueDateField(TdcLDGTemporal *p)
{
    return p->Fecha[0];
}

// A signal rather than data: nothing reads its value except to add one, and it is the change that
// triggers RelocateLists.
TfwIntegerField *refreshField(TdcLDGTemporal *p)
{
    return p->Entero[11];
}

} // namespace

// ---- TkvCRM020

TkvCRM020::TkvCRM020(QWidget *owner, bool embedded, QObject *master)
    : TfwMFDataRO(owner, embedded, master)
{
}

void TkvCRM020::mfOnCreate()
{
    TfwMFDataRO::mfOnCreate();
    SetModuleCaption(QStringLiteral("CRM - Actividades Pendientes"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_activities = TfwDataComponent::Create<TdcCRMActividades>(
        this, QStringLiteral("CRMActividades"), m_connection, SessionContext());
    m_parameters
        = TfwDataComponent::Create<TdcLDGTemporal>(this, QStringLiteral("LDGTemporal"), m_connection, SessionContext());
    // All the generic fields are hidden first; the due date and the salesman are then shown again
    // below.
    for (dataset::Field *f : m_parameters->DataSet()->Fields())
        f->setVisible(false);
    TfwDateTimeField *due = dueDateField(m_parameters);
    due->setDisplayLabel(QStringLiteral("Fecha Vencimiento"));
    due->setVisible(true);
    if (TfwFieldAnnex *annex = FieldAnnexOf(due))
        annex->OnButtonClick = [this](TfwFieldAnnex &) { guarded([this] { ChooseDueDate(); }); };
    TfwStringField *salesman = salesmanField(m_parameters);
    salesman->setDisplayLabel(QStringLiteral("Vendedor"));
    salesman->setVisible(true);
    if (TfwFieldAnnex *annex = FieldAnnexOf(salesman))
        annex->LookupListClassName = QStringLiteral("TluVendedores");
    // The user's rule is read anew at each validation instead of being captured once when the form
    // is created.
    salesman->OnValidate
        = [](dataset::Field &field) { CheckCRMSalesman(CRMSalesmanRule(State().UserRights()), field.AsString()); };
    // Remembers the last salesman, trimmed, so that LoadData and ReloadData can write it into the
    // record again.
    salesman->OnChange = [this](dataset::Field &field) { m_salesman = field.AsString().trimmed(); };
    refreshField(m_parameters)->OnChange = [this](dataset::Field &) { RelocateLists(); };
    // Until another salesman is chosen, the card starts with the user's own.
    m_salesman = State().UserRights().crmUser;

    DataSets()->Add(m_parameters->DataSet());
    SetMainDataSet(m_parameters->DataSet());
    // The docked lists receive this component as Link()->Master and so read the very record edited
    // here.
    SetDockMaster(m_parameters);

    QMenu *menu = AddMenu(QStringLiteral("Actividades"), QStringLiteral("maActividades"));
    AddAction(QStringLiteral("Nueva"), menu, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        [this](QAction *) { guarded([this] { NewActivity(); }); });
    AddMenuSeparator(menu);
    AddAction(QStringLiteral("Imprimir Pendientes"), menu, 0, -1, QStringLiteral("ImprimirItem"), QString(),
        [this](QAction *) { guarded([this] { PrintPending(); }); });
}

QString TkvCRM020::BuildDefaultLayout() const
{
    const QString text = BuildStandardCardLayout(*m_parameters->DataSet(),
        QStringList {salesmanField(m_parameters)->FieldName(), dueDateField(m_parameters)->FieldName()});
    // The two lists go below the parameters, in the design area.
    const int height = 260;
    // The module names are the class names that Pending and Finished look up; a change here must
    // be made there too.
    return AddBottomDockPanels(text,
        {{.Name = QStringLiteral("DockFinalizadas"), .Module = QStringLiteral("TkvCRM020F"), .Height = height},
            {.Name = QStringLiteral("DockPendientes"), .Module = QStringLiteral("TkvCRM020A"), .Height = height}});
}

// Null when no such list is docked, so callers test the result before using it.
TkvCRM020List *TkvCRM020::Pending() const
{
    return qobject_cast<TkvCRM020List *>(FindDockModule(QStringLiteral("TkvCRM020A")));
}

TkvCRM020List *TkvCRM020::Finished() const
{
    return qobject_cast<TkvCRM020List *>(FindDockModule(QStringLiteral("TkvCRM020F")));
}

void TkvCRM020::LoadData()
{
    TfwMFDataRO::LoadData();
    // A record already in Insert state keeps the values entered; only otherwise is a new one
    // appended. The due date starts as today at midnight: opened at 14:35, it still holds 00:00.
    if (m_parameters->State() != dataset::DataSetState::Insert) {
        m_parameters->OpenAndAppend();
        dueDateField(m_parameters)->setAsDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        salesmanField(m_parameters)->setAsString(m_salesman);
    }
}

void TkvCRM020::ReloadData()
{
    TfwMFDataRO::ReloadData();
    // The chosen salesman again: both lists select anew.
    if (m_parameters->State() == dataset::DataSetState::Insert)
        salesmanField(m_parameters)->setAsString(m_salesman);
    for (TkvCRM020List *list : {Pending(), Finished()})
        if (list)
            list->Relocate();
}

void TkvCRM020::ExecuteCommand(int code)
{
    if (code == 0) {
        guarded([this] { NewActivity(); });
        return;
    }
    // Code 4 refreshes the card only while the parameters are the active data set; in any other
    // case it goes on to the base, as do the codes not handled here.
    if (code == 4 && GetActiveDataSet() == m_parameters->DataSet()) {
        RefreshData();
        return;
    }
    TfwMFDataRO::ExecuteCommand(code);
}

void TkvCRM020::NewActivity()
{
    // Goes through the pending list, which fills in the chosen salesman and has both lists
    // refreshed afterwards. Without that list nothing happens.
    if (TkvCRM020List *pending = Pending())
        pending->OpenActivity(true);
}

void TkvCRM020::PrintPending()
{
    if (TkvCRM020List *pending = Pending())
        pending->GridPanel()->PrintGrid();
}

void TkvCRM020::ChooseDueDate()
{
    // Closing the calendar without a choice leaves the due date as it was.
    if (const std::optional<QDate> chosen = PickCRMDate(dueDateField(m_parameters)->AsDateTime().date()))
        dueDateField(m_parameters)->setAsDateTime(QDateTime(*chosen, QTime(0, 0)));
}

void TkvCRM020::RelocateLists()
{
    for (TkvCRM020List *list : {Pending(), Finished()})
        if (list)
            list->Relocate();
}

// ---- TkvCRM020List

TkvCRM020List::TkvCRM020List(QWidget *owner, bool embedded, QObject *master, bool finished)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_finished(finished)
{
}

void TkvCRM020List::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(m_finished ? QStringLiteral("Actividades Finalizadas") : QStringLiteral("Actividades Pendientes"));
    SetDefaultColumns(m_finished
            ? QStringLiteral("FechaInicio;Vendedor;Tipo;Descripcion;Resultado;Evaluacion;Comentario;")
            : QStringLiteral("FechaInicio;HoraInicio;Descripcion;Tipo;Medio;ClienteNombre;ContactoNombre;"
                             "ContactoTelefono1;ContactoTelefono2;ContactoTelefono3;Evaluacion;Comentario;Resultado;"
                             "ContactoDepartamento;"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_activities = TfwDataComponent::Create<TdcCRMActividades>(
        this, QStringLiteral("CRMActividades"), m_connection, SessionContext());
    // A master of this type comes from the card and is shared with it. Without one the list
    // creates its own parameters, and selectRows does nothing until they hold a record with a due
    // date.
    auto *given = qobject_cast<TdcLDGTemporal *>(Link()->Master.data());
    if (given) {
        m_parameters = given;
        SetSharedMaster(true);
    } else {
        m_parameters = TfwDataComponent::Create<TdcLDGTemporal>(
            this, QStringLiteral("LDGTemporal"), m_connection, SessionContext());
    }
    m_activities->SetMasterDataSet(m_parameters->DataSet());
    DataSets()->Add(m_parameters->DataSet());
    DataSets()->Add(m_activities->DataSet());
    SetMainDataSet(m_parameters->DataSet());
    SetGridDataSet(m_activities->DataSet());
    SetGridMode(1);
    SetEditMode(1);
    using E = dataset::DataSetEvent;
    // Aborting both events keeps the grid from adding or editing rows in place; that is done in
    // the activity card, through OpenActivity.
    for (const E event : {E::BeforeInsert, E::BeforeEdit})
        m_activities->DataSet()->setEvent(event, [](dataset::DataSet &) { Abort(); });
    TfwDBGrid *grid = Grid();
    // With default drawing off, drawCell must paint the text of each cell itself.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column,
                                 TGridDrawState) { drawCell(g, p, r, column); };
}

void TkvCRM020List::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_activities->MasterChanged();
    selectRows();
}

// Returns without selecting, leaving the rows as they are, while the parameters are closed, empty
// or lack a due date. The salesman may be empty and is passed on as such.
void TkvCRM020List::selectRows()
{
    const dataset::DataSet *p = m_parameters->DataSet();
    if (!p->Active() || p->IsEmpty() || dueDateField(m_parameters)->IsNull())
        return;
    const QString salesman = salesmanField(m_parameters)->AsString().trimmed();
    const QDate due = dueDateField(m_parameters)->AsDateTime().date();
    if (m_finished)
        SelectCRMFinishedActivities(*m_activities, salesman, due);
    else
        SelectCRMPendingActivities(*m_activities, salesman, due);
}

void TkvCRM020List::MainDataChange(dataset::Field *field)
{
    TfwModuleFormGrid::MainDataChange(field);
    // While this list raises the counter itself, the change is ignored here, because the card's
    // OnChange already relocates it.
    if (!m_busy)
        selectRows();
}

// Selects again but keeps the user's place. With the cursor on Numero 120, it returns to 120 if
// that activity is still listed; if it has left the list, the cursor goes to the first row.
void TkvCRM020List::Relocate()
{
    dataset::DataSet *rows = m_activities->DataSet();
    // 0 stands for no current row, in which case no Locate is tried.
    const int numero = rows->Active() && !rows->IsEmpty() ? m_activities->Numero->AsInteger() : 0;
    rows->DisableControls();
    try {
        selectRows();
        if (rows->Active() && !(numero != 0 && rows->Locate(QStringLiteral("Numero"), numero)))
            rows->First();
    } catch (...) {
        // Controls must be enabled again on this exit too, or the grid would stay frozen after a
        // failed selection.
        rows->EnableControls();
        throw;
    }
    rows->EnableControls();
}

void TkvCRM020List::SelectRow()
{
    guarded([this] { OpenActivity(false); });
}

void TkvCRM020List::NavigateRecord(int direction)
{
    // Moves through the parameter component, not through the activities in the grid, and beeps
    // when it cannot move.
    if (!m_parameters->Navigate(direction))
        WarningBeep();
}

void TkvCRM020List::OpenActivity(bool isNew)
{
    dataset::DataSet *rows = m_activities->DataSet();
    // Opening an existing activity needs a current row; a new one can be entered in an empty list.
    if (!isNew && (!rows->Active() || rows->IsEmpty()))
        return;
    const QString salesman = salesmanField(m_parameters)->AsString().trimmed();
    // Taken before the card is shown, so it names the row that was current when the user opened
    // it.
    const QVariant key = isNew ? QVariant() : m_activities->GetPKValues();
    const auto refresh = [this] {
        // The rollback restores m_busy on every exit, so an exception cannot leave the list deaf
        // to later parameter changes.
        const QScopedValueRollback<bool> busy(m_busy, true);
        TfwIntegerField *counter = refreshField(m_parameters);
        // Going from 3 to 4, say, fires the field's OnChange, through which the card relocates
        // both lists; a finished activity can so move from one to the other.
        counter->setAsInteger(counter->AsInteger() + 1);
    };
    try {
        WithActivityCard([isNew, &salesman, &key](TkvCRM003 &card) {
            if (isNew) {
                card.NewActivity({.vendedor = salesman});
            } else {
                card.Link()->KeyValue = key;
                card.ShowModuleModal();
            }
        });
    } catch (...) {
        // The card may have saved something before it failed, so the lists are refreshed before
        // the exception goes on.
        refresh();
        throw;
    }
    refresh();
}

void TkvCRM020List::drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column)
{
    if (m_activities->Active() && !m_activities->IsEmpty()) {
        // The dates are passed invalid and both options are off, so only state and priority vary
        // the style. Just its colour is used, and an invalid colour leaves the pen unchanged.
        const TCRMRowStyle style = CRMActivityRowStyle(m_activities->Estado->AsInteger(),
            m_activities->Prioridad->AsInteger(), QDate(), QDate(), {.greyFinished = false, .boldPastPending = false});
        if (style.color.isValid())
            painter.setPen(style.color);
    }
    grid.DrawCellText(painter, rect, column);
}

TkvCRM020A::TkvCRM020A(QWidget *owner, bool embedded, QObject *master)
    : TkvCRM020List(owner, embedded, master, false)
{
}

TkvCRM020F::TkvCRM020F(QWidget *owner, bool embedded, QObject *master)
    : TkvCRM020List(owner, embedded, master, true)
{
}

} // namespace talvo
