/*
 * Shows the CRM activities of one master row in a grid that cannot be edited in place. The class
 * name given to the constructor picks the list's description, which decides the master class, the
 * caption and the values of a new activity. A suitable master from the caller is shared; otherwise
 * the list makes its own and positions it by the link key. When the master moves, the activities
 * are selected again and the grid goes to the current one. Opening or adding an activity goes
 * through a temporary activity card, after which the list is refreshed.
 */
#include "customers/ui/kvCRM002.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

#include "framework/data/fwContext.h"
#include "customers/CRMActivityLists.h"
#include "customers/CRMPlanning.h"
#include "customers/dmCRM.h"
#include "customers/ui/kvCRM003.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "shell/core/SessionState.h"

namespace talvo {

namespace {

// Whether `object` is a component of the class (by its unqualified name).
bool isOfClass(const QObject *object, const QString &className)
{
    // The superclass chain is climbed so that a descendant of the class matches too. A null object
    // skips the loop and gives false.
    for (const QMetaObject *m = object ? object->metaObject() : nullptr; m; m = m->superClass()) {
        QString name = QString::fromLatin1(m->className());
        // Cuts the namespace: "talvo::TdcX" has its last colon at 6, so the name starts at 7 and
        // is "TdcX". Without a colon lastIndexOf gives -1 and the whole name is kept.
        name = name.mid(name.lastIndexOf(u':') + 1);
        if (name.compare(className, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// These are named arrays because a string literal cannot be a template argument. Each one makes a
// distinct TkvCRM002Of class and is also the name it is registered under, so the two cannot drift
// apart.
constexpr char kCRM002[] = "TkvCRM002";
constexpr char kCRM006[] = "TkvCRM006";
constexpr char kCRM007[] = "TkvCRM007";
constexpr char kCRM008[] = "TkvCRM008";
constexpr char kCRM009[] = "TkvCRM009";
constexpr char kCRM011[] = "TkvCRM011";
constexpr char kCRM012[] = "TkvCRM012";
constexpr char kCRM013[] = "TkvCRM013";
constexpr char kCRM014[] = "TkvCRM014";
constexpr char kCRM015[] = "TkvCRM015";
constexpr char kCRM017[] = "TkvCRM017";

} // namespace

TkvCRM002Base::TkvCRM002Base(QWidget *owner, bool embedded, QObject *master, const QString &listClass)
    : TfwModuleFormGrid(owner, embedded, master)
    , m_listClass(listClass)
    , m_list(FindCRMActivityList(listClass))
{
}

void TkvCRM002Base::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("CRM - Actividades"));
    SetDefaultColumns(QStringLiteral("FechaInicio;Vendedor;Tipo;Descripcion;Resultado;Evaluacion;Comentario;Estado"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_activities = TfwDataComponent::Create<TdcCRMActividades>(
        this, QStringLiteral("CRMActividades"), m_connection, SessionContext());
    SetGridDataSet(m_activities->DataSet());
    SetGridMode(1);
    SetEditMode(1);
    // Activities change only in their card.
    using E = dataset::DataSetEvent;
    // The handlers sit on this list's own data set. The activity card creates its own component,
    // so it can still insert and edit.
    for (const E event : {E::BeforeInsert, E::BeforeEdit})
        m_activities->DataSet()->setEvent(event, [](dataset::DataSet &) { Abort(); });
    QMenu *menu = AddMenu(QStringLiteral("&Actividad"), QStringLiteral("maActividad"));
    AddAction(QStringLiteral("Nueva"), menu, 0, -1, QStringLiteral("NuevaItem"), QStringLiteral("F6"),
        [this](QAction *) { guarded([this] { NewActivity(); }); });
    TfwDBGrid *grid = Grid();
    // With default drawing off, the grid leaves the cell text to drawCell, which therefore has to
    // paint it for every cell.
    grid->DefaultDrawing = false;
    grid->OnDrawColumnCell = [this](TfwCustomDBGrid &g, QPainter &p, const QRect &r, int, TColumn *column,
                                 TGridDrawState) { drawCell(g, p, r, column); };

    // The constructor only looks the list up. An unknown class is reported here, before m_list is
    // first dereferenced.
    if (!m_list)
        throw MessageError(QStringLiteral("No se encuentra la clase %1").arg(m_listClass));
    SetModuleCaption(CRMActivityListCaption(*m_list, kvRegistroEmpresaActiva().OTTipo));
    SetCaptionFields(m_list->captionFields);
    // A missing master, or one of another class, fails the name check and leads to an own master.
    // The static_cast relies on that check, so masterClass must name a TfwDataComponent
    // descendant.
    QObject *given = Link()->Master.data();
    if (isOfClass(given, m_list->masterClass))
        setMaster(static_cast<TfwDataComponent *>(given), true);
    else
        setMaster(CreateCRMListMaster(m_list->masterClass, this, m_connection, SessionContext()), false);
}

void TkvCRM002Base::setMaster(TfwDataComponent *master, bool shared)
{
    // The members are set before the handler is installed, because the handler dereferences
    // m_master and m_list whenever the master changes.
    m_master = master;
    m_shared = shared;
    if (shared)
        SetSharedMaster(true);
    m_activities->SetMasterDataSet(master->DataSet());
    m_activities->OnMasterChange = [this](TfwDataComponent &) {
        SelectCRMListActivities(*m_activities, *m_list, *m_master);
        GoToCurrentCRMActivity(*m_activities, QDate::currentDate());
    };
    DataSets()->Add(master->DataSet());
    DataSets()->Add(m_activities->DataSet());
    SetMainDataSet(master->DataSet());
}

void TkvCRM002Base::LoadData()
{
    TfwModuleFormGrid::LoadData();
    if (!m_shared) {
        // Only an own master is positioned by the link key. A shared one belongs to the caller,
        // and moving it would move the caller's window as well.
        const QVariant key = Link()->KeyValue;
        if (key.isValid() && !key.isNull())
            m_master->SelectByPK(key);
    }
    // Called explicitly because the master may not have moved: a shared one is left where it is,
    // and an own one stays put without a key.
    m_activities->MasterChanged();
}

void TkvCRM002Base::NavigateRecord(int direction)
{
    // Navigation steps through the masters, not the activities; the activity rows follow through
    // OnMasterChange.
    if (!m_master->Navigate(direction))
        WarningBeep();
}

void TkvCRM002Base::SelectRow()
{
    guarded([this] { OpenActivity(false); });
}

void TkvCRM002Base::ExecuteCommand(int code)
{
    if (code == 0) {
        guarded([this] { NewActivity(); });
        return;
    }
    TfwModuleFormGrid::ExecuteCommand(code);
}

void TkvCRM002Base::NewActivity()
{
    OpenActivity(true);
}

// Runs the card for a new activity or for the current row, then refreshes the list. Opening needs
// a current row, while a new activity can also be made from an empty list.
void TkvCRM002Base::OpenActivity(bool isNew)
{
    dataset::DataSet *rows = m_activities->DataSet();
    const bool any = rows->Active() && !rows->IsEmpty();
    if (!isNew && !any)
        return;
    // The number is kept because the refresh can lose the grid's place. With activity 57 current,
    // the list goes back to 57 afterwards, also when a new activity was added; from an empty list
    // the number is 0.
    const int current = any ? m_activities->Numero->AsInteger() : 0;
    WithActivityCard([this, isNew](TkvCRM003 &card) {
        if (isNew) {
            card.NewActivity(
                CRMListNewActivity(*m_list, *m_master, State().UserRights().crmUser, QDate::currentDate()));
        } else {
            // The key has to be set before the card is shown, since the card's LoadData reads it
            // from the link.
            card.Link()->KeyValue = m_activities->GetPKValues();
            card.ShowModuleModal();
        }
    });
    // The grid is not redrawn while rows are reloaded and searched. EnableControls must run once
    // on either path, or the grid would stay frozen after an exception.
    rows->DisableControls();
    try {
        m_activities->Refresh();
        GoToCRMActivity(*m_activities, current, QDate::currentDate());
    } catch (...) {
        rows->EnableControls();
        throw;
    }
    rows->EnableControls();
}

void TkvCRM002Base::drawCell(TfwCustomDBGrid &grid, QPainter &painter, const QRect &rect, TColumn *column)
{
    // The style reads fields of the activity row, so it is worked out only when there is one. The
    // text is drawn in either case.
    if (m_activities->Active() && !m_activities->IsEmpty()) {
        const TCRMRowStyle style = CRMActivityRowStyle(m_activities->Estado->AsInteger(),
            m_activities->Prioridad->AsInteger(), m_activities->FechaInicio->AsDateTime().date(), QDate::currentDate(),
            {.greyFinished = true, .boldPastPending = true});
        if (style.color.isValid())
            painter.setPen(style.color);
        if (style.bold) {
            QFont font = painter.font();
            font.setBold(true);
            painter.setFont(font);
        }
    }
    grid.DrawCellText(painter, rect, column);
}

void RegisterCRMActivityLists()
{
    RegisterCRMListMasters();
    // Each list opens under the catalogue code of the window it belongs to,
    // as the activity card does.
    const TfwModuleAccessRule card {TfwModuleAccess::Catalogue, QStringLiteral("CRM003"), {}};
    RegisterModuleClass<TkvCRM002Of<kCRM002>>(QLatin1String(kCRM002), card);
    RegisterModuleClass<TkvCRM002Of<kCRM006>>(QLatin1String(kCRM006), card);
    RegisterModuleClass<TkvCRM002Of<kCRM007>>(QLatin1String(kCRM007), card);
    RegisterModuleClass<TkvCRM002Of<kCRM008>>(QLatin1String(kCRM008), card);
    RegisterModuleClass<TkvCRM002Of<kCRM009>>(QLatin1String(kCRM009), card);
    RegisterModuleClass<TkvCRM002Of<kCRM011>>(QLatin1String(kCRM011), card);
    RegisterModuleClass<TkvCRM002Of<kCRM012>>(QLatin1String(kCRM012), card);
    RegisterModuleClass<TkvCRM002Of<kCRM013>>(QLatin1String(kCRM013), card);
    RegisterModuleClass<TkvCRM002Of<kCRM014>>(QLatin1String(kCRM014), card);
    RegisterModuleClass<TkvCRM002Of<kCRM015>>(QLatin1String(kCRM015), card);
    RegisterModuleClass<TkvCRM002Of<kCRM017>>(QLatin1String(kCRM017), card);
}

} // namespace talvo
